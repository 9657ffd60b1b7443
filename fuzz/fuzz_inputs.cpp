// libFuzzer target for what comes from outside: configuration files, key scripts and
// block files holding images. The first byte picks the reader; nothing may crash,
// write past a buffer or leave a field outside its range.
#include <unistd.h>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>
#include "core/commands.h"
#include "core/editor_state.h"
#include "platform/graphics.h"
#include "platform/keyscript.h"
#include "platform/services.h"
#include "tests/support/test_host.h"

namespace {

void WriteBytes(const char* name, const uint8_t* data, size_t size) {
    FILE* f = std::fopen(name, "wb");
    if (!f) std::abort();
    std::fwrite(data, 1, size, f);
    std::fclose(f);
}

void Check(bool ok) {
    if (!ok) std::abort();
}

void FuzzConfig(const uint8_t* data, size_t size) {
    WriteBytes("pxm3.cfg", data, size);
    StartTestMachine("n", 0);
    SetInitialValues(true);
    try {
        ReadConfig(false);
    } catch (const OutOfKeys&) {
    }
    Check(ed.pageColor >= 0 && ed.pageColor <= 15);
    Check(ed.cursorStyle >= 1 && ed.cursorStyle <= 3);
    Check(ed.menuBackColor >= 1 && ed.menuBackColor <= 15);
    Check(ed.pageRight >= 2 && ed.pageRight <= 319);
    Check(ed.pageBottom >= 2 && ed.pageBottom <= 349);
    Check(ed.statusBarOn == 0 || ed.statusBarOn == -1);
}

void FuzzKeyScript(const uint8_t* data, size_t size) {
    std::vector<ScriptStep> steps;
    std::string error;
    ParseKeyScript(std::string(reinterpret_cast<const char*>(data), size), steps, error);
}

// A block file loaded into a small buffer, then drawn as both kinds of image at a
// place taken from the data.
void FuzzImageFile(const uint8_t* data, size_t size) {
    if (size < 2) return;
    int x = data[0] * 3 - 100, y = data[1] * 2 - 100;
    WriteBytes("image.pic", data + 2, size - 2);
    ImageBuffer buf = MakeBuffer(8, 0, 63);
    if (LoadMemoryBlock("image.pic", buf, 0)) {
        PutImage(x, y, buf, 0, data[0] % 5);
        PutPlanes(0, x, y, buf, 0);
        PutImage(0, 0, buf, 5, kPutCopy);
        PutPlanes(0, 0, 0, buf, 60);
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    char dir[] = "/tmp/pixmonger-fuzz-XXXXXX";
    if (!mkdtemp(dir) || chdir(dir) != 0) std::abort();
    AllocateBuffers();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    switch (data[0] % 3) {
    case 0: FuzzConfig(data + 1, size - 1); break;
    case 1: FuzzKeyScript(data + 1, size - 1); break;
    case 2: FuzzImageFile(data + 1, size - 1); break;
    }
    return 0;
}
