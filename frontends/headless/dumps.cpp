// The dumps of the scripted driver: the logical screen and the displayed picture as
// binary PPMs in the EGA palette, the shown text page as UTF-8, EditorState as JSON
// (frontends/shared/state_json.cpp).
// Each is written whole or not at all, as the editor's own files are.
#include <cstdio>
#include <vector>
#include "frontends/headless/headless.h"
#include "frontends/shared/state_json.h"
#include "platform/file_writing.h"
#include "platform/machine.h"
#include "platform/textscreen.h"

namespace {

// "-" is standard output.
bool WriteBytes(const std::string& path, const std::string& bytes) {
    if (path == "-")
        return std::fwrite(bytes.data(), 1, bytes.size(), stdout) == bytes.size() &&
               std::fflush(stdout) == 0;
    return ReplaceFileWith(path, bytes);
}

// A P6 image of palette indices.
bool WritePpm(const std::string& path, const uint8_t* pixels, int width, int height) {
    std::string out = "P6\n" + std::to_string(width) + " " + std::to_string(height) + "\n255\n";
    out.reserve(out.size() + size_t(width) * height * 3);
    for (long i = 0; i < long(width) * height; i++) {
        uint32_t rgb = kEgaPalette[pixels[i] & 15];
        out += char(rgb >> 16 & 0xFF);
        out += char(rgb >> 8 & 0xFF);
        out += char(rgb & 0xFF);
    }
    return WriteBytes(path, out);
}

}  // namespace

bool WriteScreenDump(const std::string& path) {
    return WritePpm(path, &TheMachine().vram[0][0], 640, 350);
}

bool WriteWindowDump(const std::string& path) {
    std::vector<uint8_t> pixels(640 * 400);
    int width = 0, height = 0;
    RenderDisplay(pixels.data(), &width, &height);
    return WritePpm(path, pixels.data(), width, height);
}

bool WriteTextDump(const std::string& path) {
    return WriteBytes(path, TextPageAsUtf8(TheMachine().shownPage));
}

bool WriteStateDump(const std::string& path) {
    return WriteBytes(path, EditorStateJson());
}
