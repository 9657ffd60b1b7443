// pixmonger: the editor in an SDL window. Takes --help, --version and --in DIR (the
// folder to work in, made when missing; the desktop entry gives ~/Pixmonger), finds
// its data files from where the binary lies and runs the editor.
#include <unistd.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include "core/commands.h"
#include "dialogs/dialogs.h"
#include "platform/host.h"
#include "platform/services.h"
#include "platform/textscreen.h"
#include "platform/work_folder.h"

namespace {

const char* const kUsage = "usage: pixmonger [--in DIR | --help | --version]\n";
const char* const kHelp =
    "usage: pixmonger [--in DIR | --help | --version]\n"
    "Pixmonger, a keyboard-driven pixel-art editor for a 16-colour EGA page.\n"
    "It works in the current directory: PXM3.CFG, pictures and ANSI files are read\n"
    "and written there. Press H or ? in the editor for its help.\n"
    "Alt+Enter switches between the window and full screen.\n"
    "  --in DIR    work in DIR instead, made when missing; a leading ~ is the home\n"
    "              folder (the desktop menu starts it with --in ~/Pixmonger)\n"
    "  --help      this text\n"
    "  --version   the version\n"
    "The manual page: man pixmonger\n";
const char* const kVersion = "pixmonger " PIXMONGER_VERSION "\n";

// Reads --in DIR (or --in=DIR) into folder, "" without it; 0, or the exit status of a
// usage error, told on standard error.
int ParseOptions(int argc, char** argv, std::string& folder) {
    int next = 1;
    std::string a = argc > 1 ? argv[1] : "";
    if (a == "--in" && argc > 2) folder = argv[2], next = 3;
    else if (a.rfind("--in=", 0) == 0) folder = a.substr(5), next = 2;
    if ((a == "--in" || next > 1) && folder.empty()) {
        std::fprintf(stderr, "pixmonger: --in needs a folder\n%s", kUsage);
        return 2;
    }
    if (next < argc) {
        std::fprintf(stderr, "pixmonger: unknown option %s\n%s", argv[next], kUsage);
        return 2;
    }
    return 0;
}

// The EGA message on standard output, in its colours only on a terminal, and on
// standard error what was missing.
void TellNoDisplay() {
    PrintText(kNoEgaMessage, true);
    if (isatty(STDOUT_FILENO)) EchoTextScreen();
    else std::printf("%s\n", kNoEgaMessage);
    std::fflush(stdout);
    std::string named;
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
        const char* value = std::getenv(name);
        if (value && *value) named += std::string(named.empty() ? "" : ", ") + name + "=" + value;
    }
    if (named.empty())
        std::fputs("pixmonger: no display found: neither DISPLAY nor WAYLAND_DISPLAY is set\n",
                   stderr);
    else
        std::fprintf(stderr, "pixmonger: no display found: %s can not be reached\n",
                     named.c_str());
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
    std::string folder;
    if (int status = ParseOptions(argc, argv, folder)) return status;
    SetDataDirectory(DataDirectoryBesideProgram());
    // Without a window there is no screen for the start-up question either, so the
    // missing display is told before the editor starts instead of after it.
    if (!HostHasDisplay()) {
        TellNoDisplay();
        return 1;
    }
    std::string error;
    if (!folder.empty() && !EnterWorkFolder(ExpandHome(folder), error)) {
        std::fprintf(stderr, "pixmonger: %s\n", error.c_str());
        return 1;
    }
    return RunPixmonger();
}
