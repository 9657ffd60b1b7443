// libFuzzer target for what comes from outside: configuration files, key scripts, block
// files drawn as images, pictures loaded with L, the system pictures, the backup file
// and file names looked up without regard to case. The first byte picks the reader;
// nothing may crash, write past a buffer or leave a field outside its range. The
// working directory is left as it was: each input runs in a folder of its own, removed
// when the process ends.
#include <fcntl.h>
#include <unistd.h>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>
#include "core/commands.h"
#include "core/editor_state.h"
#include "files/system_pictures.h"
#include "platform/graphics.h"
#include "platform/keyscript.h"
#include "platform/services.h"
#include "platform/textscreen.h"
#include "tests/support/blank_page.h"
#include "tests/support/test_host.h"

namespace {

std::string folder;   // where the inputs' files are written

void RemoveFolder() {
    std::error_code ignored;
    if (!folder.empty()) std::filesystem::remove_all(folder, ignored);
}

void WriteBytes(const char* name, const uint8_t* data, size_t size) {
    FILE* f = std::fopen(name, "wb");
    if (!f) std::abort();
    std::fwrite(data, 1, size, f);
    std::fclose(f);
}

void Check(bool ok) {
    if (!ok) std::abort();
}

bool InColours(int v) { return v >= 0 && v <= 15; }

void FuzzConfig(const uint8_t* data, size_t size) {
    WriteBytes("pxm3.cfg", data, size);
    StartTestMachine("n", 0);
    SetInitialValues(true);
    try {
        ReadConfig(false);
    } catch (const OutOfKeys&) {
    }
    Check(InColours(ed.pageColor));
    Check(ed.cursorStyle >= 1 && ed.cursorStyle <= 3);
    Check(ed.menuBackColor >= 1 && ed.menuBackColor <= 15);
    Check(ed.pageRight >= 2 && ed.pageRight <= 319);
    Check(ed.pageBottom >= 2 && ed.pageBottom <= 349);
    Check(ed.statusBarOn == 0 || ed.statusBarOn == -1);
}

// A key script parsed whole, and read in small pieces as the driver reads its file:
// both give the same steps and the same fault.
void FuzzKeyScript(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<ScriptStep> steps;
    std::string error;
    bool good = ParseKeyScript(text, steps, error);
    FILE* f = size > 0 ? fmemopen(text.data(), text.size(), "r") : nullptr;
    if (!f) return;
    ScriptText pieces;
    pieces.file.reset(f);
    pieces.piece = 1 + size % 5;
    ScriptStep step;
    std::string pieceError;
    size_t n = 0;
    int got;
    while ((got = ReadScriptStep(pieces, step, pieceError)) > 0) {
        Check(n < steps.size() && steps[n].key == step.key && steps[n].count == step.count);
        n++;
    }
    Check((got == 0) == good && pieceError == error && n == steps.size());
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

// The L command on a file: the first byte picks the menu item (or Esc), the next two
// the cursor.
void FuzzLoadPicture(const uint8_t* data, size_t size) {
    if (size < 3) return;
    WriteBytes("load.pic", data + 3, size - 3);
    int item = data[0] % 5;
    std::string keys = "load.pic<Enter>";
    keys += item == 0 ? "<Esc>" : "<Down*" + std::to_string(item - 1) + "><Enter>";
    StartBlankPage(keys + "xx", 5);
    ed.cursorX = int16_t(data[1] * 319 / 255);
    ed.cursorY = int16_t(data[2] * 349 / 255);
    try {
        LoadPicture();
    } catch (const OutOfKeys&) {
    }
    CloseAllFiles();
    Check(InColours(ed.drawColor));
    Check(FileExists("load.pic"));   // a file the load did not make is never deleted
}

// The system-picture reader into a buffer whose size the first byte picks; what it
// accepts is drawn in the hidden columns as the fool's sheet is.
void FuzzSystemPicture(const uint8_t* data, size_t size) {
    if (size < 1) return;
    WriteBytes("sys.pic", data + 1, size - 1);
    ImageBuffer buf = MakeBuffer(8, 0, 1 + data[0] * 4);
    if (LoadSystemPicture("sys.pic", buf)) PutPlanes(0, 320, 0, buf, 0);
}

// The backup file read into the snapshot, which is then put back on the page.
void FuzzBackup(const uint8_t* data, size_t size) {
    StartBlankPage("", 5);
    WriteBytes("Bakup.PIC", data, size);
    LoadBackup();
    RestorePage();
    Check(ed.errorCode == 0 || ed.errorCode == 8);
}

// Names, one a line, looked up among a few files of mixed case: a name found stands
// for a file that is there.
void FuzzNames(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    size_t at = 0;
    while (at <= text.size()) {
        size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        std::string name = text.substr(at, end - at);
        if (name.find('\0') == std::string::npos) {
            std::string path = ResolveName(name);
            if (FileExists(name)) Check(std::filesystem::exists(path));
        }
        at = end + 1;
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    char dir[] = "/tmp/pixmonger-fuzz-XXXXXX";
    if (!mkdtemp(dir)) std::abort();
    folder = dir;
    std::atexit(RemoveFolder);
    std::filesystem::create_directories(folder + "/Sub/Deeper");
    for (const char* name : {"PXM3.CFG", "Pic.X", "pic.x", "Sub/Deeper/Deep.Pic"})
        WriteBytes((folder + "/" + name).c_str(), reinterpret_cast<const uint8_t*>("x"), 1);
    AllocateBuffers();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    int back = open(".", O_RDONLY | O_DIRECTORY);
    if (back < 0 || chdir(folder.c_str()) != 0) std::abort();
    switch (data[0] % 7) {
    case 0: FuzzConfig(data + 1, size - 1); break;
    case 1: FuzzKeyScript(data + 1, size - 1); break;
    case 2: FuzzImageFile(data + 1, size - 1); break;
    case 3: FuzzLoadPicture(data + 1, size - 1); break;
    case 4: FuzzSystemPicture(data + 1, size - 1); break;
    case 5: FuzzBackup(data + 1, size - 1); break;
    case 6: FuzzNames(data + 1, size - 1); break;
    }
    if (fchdir(back) != 0) std::abort();
    close(back);
    return 0;
}
