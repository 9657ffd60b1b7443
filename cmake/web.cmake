# The web page (frontends/web): built with emscripten into build-web/ beside the
# sources, in a build tree of its own that this build configures and drives, once the
# native generators have made the fonts, texts and pictures it takes in. Without
# emscripten the page is left out and its test says so and skips.
option(PIXMONGER_WEB "Build the web page with emscripten" ON)
set(PIXMONGER_WEB_OUT ${CMAKE_SOURCE_DIR}/build-web CACHE PATH "Folder of the finished web page")
find_program(EMCMAKE emcmake)
find_program(NODE node)

set(WEB_BUILT OFF)
if(PIXMONGER_WEB AND EMCMAKE)
  set(WEB_BUILT ON)
  set(WEB_TREE ${CMAKE_BINARY_DIR}/web-tree)
  # Debian's emcc runs its JavaScript optimiser with node, which finds acorn here.
  # The build tree runs its own make, outside the jobserver of this one.
  set(WEB_ENV ${CMAKE_COMMAND} -E env --unset=MAKEFLAGS --unset=MFLAGS NODE_PATH=/usr/share/nodejs)
  add_custom_command(
    OUTPUT ${WEB_TREE}/CMakeCache.txt
    COMMAND ${WEB_ENV} ${EMCMAKE} ${CMAKE_COMMAND} -S ${CMAKE_SOURCE_DIR}/frontends/web
            -B ${WEB_TREE} -DCMAKE_BUILD_TYPE=Release
            -DPIXMONGER_SOURCE_DIR=${CMAKE_SOURCE_DIR}
            -DPIXMONGER_NATIVE_BUILD=${CMAKE_BINARY_DIR}
            -DPIXMONGER_WEB_OUT=${PIXMONGER_WEB_OUT}
            -DPIXMONGER_WERROR=${PIXMONGER_WERROR} > ${CMAKE_BINARY_DIR}/web-configure.log
    DEPENDS ${CMAKE_SOURCE_DIR}/frontends/web/CMakeLists.txt ${CMAKE_BINARY_DIR}/CMakeCache.txt
    COMMENT "Configuring the web page with emscripten")
  include(ProcessorCount)
  ProcessorCount(WEB_JOBS)
  add_custom_target(web ALL
    COMMAND ${WEB_ENV} ${CMAKE_COMMAND} --build ${WEB_TREE} -j${WEB_JOBS}
    DEPENDS ${WEB_TREE}/CMakeCache.txt ${ROM_FONTS_CPP} ${INFO_TEXTS_CPP} ${HELP_TEXT_CPP}
    COMMENT "Building the web page into ${PIXMONGER_WEB_OUT}")
  add_dependencies(web title_picture sprite_sheet)
endif()

# The page in headless chromium against pixmonger-headless; it skips where the page
# was not built. A build without the page (-DPIXMONGER_WEB=OFF) has no such test.
if(NODE AND (WEB_BUILT OR NOT EMCMAKE))
  add_test(NAME WebPage
    COMMAND ${NODE} ${CMAKE_SOURCE_DIR}/tests/web/web_page_test.js
            --page ${PIXMONGER_WEB_OUT} --headless $<TARGET_FILE:pixmonger-headless>
            --built ${WEB_BUILT})
  # Chromium runs several processes.
  set_tests_properties(WebPage PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 300 PROCESSORS 2)
endif()
