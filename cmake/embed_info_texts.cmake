# Writes the text files of DIR into the C++ file OUT as one table of byte strings, so
# that the program carries its prose: cmake -DDIR=... -DOUT=... -P embed_info_texts.cmake
file(GLOB files "${DIR}/*.txt")
list(SORT files)
set(entries "")
foreach(f ${files})
  get_filename_component(name "${f}" NAME_WE)
  file(READ "${f}" hex HEX)
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "\\\\x\\1" bytes "${hex}")
  string(APPEND entries "    {\"${name}\", \"${bytes}\"},\n")
endforeach()
file(WRITE "${OUT}"
"// Generated from ${DIR} by cmake/embed_info_texts.cmake; edit the text files.
#include <cstring>
#include <string>

namespace {
struct InfoEntry {
    const char* name;
    const char* text;
};
const InfoEntry kInfoEntries[] = {
${entries}};
}  // namespace

const char* InfoText(const std::string& name) {
    for (const InfoEntry& e : kInfoEntries)
        if (name == e.name) return e.text;
    return \"\";
}
")
