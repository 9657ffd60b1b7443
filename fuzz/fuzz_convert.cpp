// libFuzzer target for the converter's readers: PNGs and Bitmap and Bitplane picture
// files from outside. The first byte picks the reader; nothing may crash, and what is
// read must be a picture of EGA colours within the screen that converts to ANSI.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include "core/editor_state.h"
#include "frontends/convert/convert.h"
#include "tests/support/test_host.h"

namespace {

void Check(bool ok) {
    if (!ok) std::abort();
}

void CheckPicture(const Picture& p, int maxWidth, int maxHeight) {
    Check(p.width >= 1 && p.height >= 1 && p.width <= maxWidth && p.height <= maxHeight);
    Check(p.pixels.size() == size_t(p.width) * p.height);
    for (uint8_t c : p.pixels) Check(c < 16);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool started = (StartTestMachine("", 0), AllocateBuffers(), true);
    (void)started;
    if (size == 0) return 0;
    std::string bytes(reinterpret_cast<const char*>(data + 1), size - 1);
    Picture picture;
    std::string error;
    if (data[0] % 3 == 0) {
        int w, h;
        std::vector<uint8_t> rgb;
        if (!DecodePng(bytes, w, h, rgb, error)) return 0;
        MapToEga(w, h, rgb, Dither(data[0] / 8 % 3), picture);
        Check(picture.pixels.size() == size_t(w) * h);
        return 0;
    }
    bool planes = data[0] % 3 == 2;
    FILE* f = std::fopen("fuzz.pic", "wb");
    if (!f) std::abort();
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
    if (!ReadPictureFile("fuzz.pic", planes, picture, error)) return 0;
    CheckPicture(picture, 640, 350);
    if (picture.width <= kAnsiMaxWidth) {
        ConvertOptions options;
        options.ice = data[0] & 4;
        Check(!AnsiFileOf(picture, options).empty());
    }
    return 0;
}
