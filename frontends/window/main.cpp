// pixmonger: the editor in an SDL window. Takes --help and --version and nothing else,
// finds its data files beside the binary and runs the editor.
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

namespace {

const char* const kUsage = "usage: pixmonger [--help | --version]\n";
const char* const kHelp =
    "usage: pixmonger [--help | --version]\n"
    "Pixmonger, a keyboard-driven pixel-art editor for a 16-colour EGA page.\n"
    "It works in the current directory; press H or ? in the editor for its help.\n"
    "Alt+Enter switches between the window and full screen.\n";
const char* const kVersion = "pixmonger 3.0\n";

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
    if (argc > 1) {
        std::fprintf(stderr, "pixmonger: unknown option %s\n%s", argv[1], kUsage);
        return 2;
    }
    SetDataDirectory(DataDirectoryBesideProgram());
    // Without a window there is no screen for the start-up question either, so the
    // missing display is told before the editor starts instead of after it.
    if (!HostHasDisplay()) {
        TellNoDisplay();
        return 1;
    }
    return RunPixmonger();
}
