# The version, installing, and the files a desktop and a package need.
#
# The version is the project's (project(... VERSION) in CMakeLists.txt): the programs'
# --version, the manual pages and the AppStream metadata take it from here, and a test
# holds debian/changelog to it. Installed, the programs lie in bin/ and find their data
# in share/pixmonger from there (the path between the two is built in, not the prefix),
# so the tree can be installed under any prefix and moved.
include(GNUInstallDirs)

set(PIXMONGER_RELEASE_DATE "2026-12-19")   # the day this version was released
target_compile_definitions(pixmonger_editor PUBLIC PIXMONGER_VERSION="${PROJECT_VERSION}")
file(RELATIVE_PATH PIXMONGER_DATA_FROM_BIN "${CMAKE_INSTALL_FULL_BINDIR}"
     "${CMAKE_INSTALL_FULL_DATADIR}/pixmonger")
target_compile_definitions(pixmonger_editor PRIVATE
  PIXMONGER_DATA_FROM_BIN="${PIXMONGER_DATA_FROM_BIN}")

# The programs and their data.
foreach(program pixmonger pixmonger-headless pixmonger-convert)
  if(TARGET ${program})
    install(TARGETS ${program} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  endif()
endforeach()
install(FILES ${DATA_FILES} ${TITLE_PICTURE} ${SPRITE_SHEET}
        DESTINATION ${CMAKE_INSTALL_DATADIR}/pixmonger)
install(FILES docs/key-scripts.md DESTINATION ${CMAKE_INSTALL_DOCDIR})
# A Debian package carries the licence in its copyright file instead.
option(PIXMONGER_INSTALL_LICENSE "Install LICENSE with the documentation" ON)
if(PIXMONGER_INSTALL_LICENSE)
  install(FILES LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR})
endif()

# Manual pages, section 1, with the version, its date and the install folders filled in.
set(PIXMONGER_MAN_DATE "${PIXMONGER_RELEASE_DATE}")
set(PIXMONGER_MAN_DATADIR "${CMAKE_INSTALL_FULL_DATADIR}/pixmonger")
set(PIXMONGER_MAN_DOCDIR "${CMAKE_INSTALL_FULL_DOCDIR}")
foreach(page pixmonger pixmonger-headless pixmonger-convert)
  configure_file(docs/man/${page}.1.in ${CMAKE_BINARY_DIR}/man/${page}.1 @ONLY)
  install(FILES ${CMAKE_BINARY_DIR}/man/${page}.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endforeach()

# The desktop entry, its icon and the AppStream metadata.
set(PIXMONGER_APP_ID invalid.pixmonger.pixmonger)
install(FILES assets/desktop/pixmonger.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
configure_file(assets/desktop/${PIXMONGER_APP_ID}.metainfo.xml.in
               ${CMAKE_BINARY_DIR}/${PIXMONGER_APP_ID}.metainfo.xml @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/${PIXMONGER_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# The icon: the pixel map assets/icon/pixmonger.txt made into PNG files at every size
# a whole multiple of it, in the icon theme's layout under build/icons.
set(ICON_SIZES 16 32 48 64 128 256)
set(ICON_MAP ${CMAKE_SOURCE_DIR}/assets/icon/pixmonger.txt)
set(ICON_FILES)
foreach(size ${ICON_SIZES})
  list(APPEND ICON_FILES ${CMAKE_BINARY_DIR}/icons/${size}x${size}/apps/pixmonger.png)
endforeach()
add_executable(make_icons assets/make_icons.cpp assets/pixel_map.cpp assets/still_host.cpp)
target_link_libraries(make_icons PRIVATE pixmonger_editor PNG::PNG)
add_custom_command(
  OUTPUT ${ICON_FILES}
  COMMAND make_icons ${ICON_MAP} ${CMAKE_BINARY_DIR}/icons pixmonger ${ICON_SIZES}
  DEPENDS make_icons ${ICON_MAP}
  COMMENT "Drawing the icon")
add_custom_target(icons ALL DEPENDS ${ICON_FILES})
foreach(size ${ICON_SIZES})
  install(FILES ${CMAKE_BINARY_DIR}/icons/${size}x${size}/apps/pixmonger.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()

# The test of the installed tree installs the build into a folder of its own.
target_compile_definitions(pixmonger_tests PRIVATE
  CMAKE_BIN="${CMAKE_COMMAND}" BUILD_DIR="${CMAKE_BINARY_DIR}")
add_dependencies(pixmonger_tests icons)
if(PIXMONGER_INSTALL_LICENSE)
  target_compile_definitions(pixmonger_tests PRIVATE LICENSE_INSTALLED)
endif()
