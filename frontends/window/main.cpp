// pixmonger: the editor in an SDL window. Takes --help and --version and nothing else,
// finds its data files beside the binary and runs the editor.
#include <sys/stat.h>
#include <unistd.h>
#include <cstdio>
#include <cstring>
#include <string>
#include "core/commands.h"
#include "dialogs/dialogs.h"
#include "platform/host.h"
#include "platform/services.h"
#include "platform/textscreen.h"

namespace {

const char* const kUsage = "usage: pixmonger [--help | --version]\n";
const char* const kHelp =
    "usage: pixmonger [--help | --version]\n"
    "Pixmonger, a keyboard-driven pixel-art editor for a 16-colour EGA page.\n"
    "It works in the current directory; press H or ? in the editor for its help.\n"
    "Alt+Enter switches between the window and full screen.\n";
const char* const kVersion = "pixmonger 3.0\n";

std::string ProgramDirectory() {
    char path[4096];
    ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0) return ".";
    std::string p(path, size_t(n));
    size_t slash = p.rfind('/');
    return slash == std::string::npos ? "." : p.substr(0, slash);
}

bool IsDirectory(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// data/ beside the binary in the build tree, share/pixmonger under the install prefix.
std::string DataDirectory() {
    std::string dir = ProgramDirectory();
    std::string installed = dir + "/../share/pixmonger";
    if (!IsDirectory(dir + "/data") && IsDirectory(installed)) return installed;
    return dir + "/data";
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
        std::fputs(kHelp, stdout);
        return 0;
    }
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        std::fputs(kVersion, stdout);
        return 0;
    }
    if (argc > 1) {
        std::fprintf(stderr, "pixmonger: unknown option %s\n%s", argv[1], kUsage);
        return 2;
    }
    SetDataDirectory(DataDirectory());
    // Without a window there is no screen for the start-up question either, so the
    // missing display is told before the editor starts instead of after it.
    if (!HostHasDisplay()) {
        PrintText(kNoEgaMessage, true);
        EchoTextScreen();
        return 1;
    }
    return RunPixmonger();
}
