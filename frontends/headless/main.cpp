// pixmonger-headless: the editor on the emulated machine, driven by a key script, with
// the screen, the display, the text page and the editor state dumped at the end.
#include <unistd.h>
#include <cstdio>
#include <cstring>
#include "core/commands.h"
#include "frontends/headless/headless.h"
#include "platform/machine.h"
#include "platform/scripted_machine.h"
#include "platform/services.h"
#include "platform/work_folder.h"

namespace {

const char* const kUsage =
    "usage: pixmonger-headless [--keys FILE] [--time HH:MM:SS] [--tail N]\n"
    "                          [--screen FILE] [--window FILE] [--text FILE] [--state FILE]\n"
    "                          [--in DIR]\n"
    "       pixmonger-headless --help | --version\n";
const char* const kHelp =
    "Runs Pixmonger on its emulated machine with the keys of a script, in the current\n"
    "directory, and writes what it shows at the end:\n"
    "  --keys FILE       the key script; without it no key is pressed\n"
    "  --time HH:MM:SS   the time of day at the start (12:00:00); it seeds the random numbers\n"
    "  --tail N          empty polls after the last key before the run ends (1)\n"
    "  --screen FILE     the 640 x 350 logical screen as a PPM\n"
    "  --window FILE     what the display shows, as a PPM\n"
    "  --text FILE       the shown text page as UTF-8\n"
    "  --state FILE      the editor state as JSON\n"
    "  --in DIR          run in DIR (made when missing; a leading ~ is the home folder);\n"
    "                    the script and dump FILEs stay relative to where it started\n"
    "  --help, -h        this text\n"
    "  --version         the version\n"
    "A FILE of - is standard output. The key script language is described in\n"
    "docs/key-scripts.md, installed as share/doc/pixmonger/key-scripts.md; the manual\n"
    "page: man pixmonger-headless\n";
const char* const kVersion = "pixmonger-headless " PIXMONGER_VERSION "\n";

struct Options {
    std::string keys, screen, window, text, state, folder;
    long long startMs = 12LL * 3600 * 1000;
    int tail = 1;
};

int Usage(const std::string& message) {
    std::fprintf(stderr, "pixmonger-headless: %s\n%s", message.c_str(), kUsage);
    return 2;
}

// "HH:MM:SS" to ms since midnight, or -1.
long long ParseTime(const std::string& t) {
    int h, m, s;
    char tail;
    if (t.size() != 8 || std::sscanf(t.c_str(), "%2d:%2d:%2d%c", &h, &m, &s, &tail) != 3 ||
        t[2] != ':' || t[5] != ':')
        return -1;
    if (h < 0 || h > 23 || m < 0 || m > 59 || s < 0 || s > 59) return -1;
    return ((h * 60LL + m) * 60 + s) * 1000;
}

bool ParseCount(const std::string& t, int& n) {
    if (t.empty() || t.size() > 9 || t.find_first_not_of("0123456789") != std::string::npos)
        return false;
    n = std::stoi(t);
    return true;
}

// Reads the options; returns 0, or the exit status of a usage error.
int ParseOptions(int argc, char** argv, Options& o) {
    if (argc < 2) {   // nothing to run: say how
        std::fputs(kUsage, stderr);
        return 2;
    }
    for (int i = 1; i < argc; i++) {
        std::string name = argv[i], value;
        size_t eq = name.find('=');
        if (name == "--help" || name == "-h") {
            std::fputs(kUsage, stdout);
            std::fputs(kHelp, stdout);
            std::exit(0);
        } else if (name == "--version") {
            std::fputs(kVersion, stdout);
            std::exit(0);
        } else if (name.rfind("--", 0) != 0) {
            return Usage("unknown option " + name);
        } else if (eq != std::string::npos) {
            value = name.substr(eq + 1);
            name = name.substr(0, eq);
        } else if (i + 1 < argc) {
            value = argv[++i];
        } else {
            return Usage("option " + name + " needs a value");
        }
        if (name == "--keys") o.keys = value;
        else if (name == "--screen") o.screen = value;
        else if (name == "--window") o.window = value;
        else if (name == "--text") o.text = value;
        else if (name == "--state") o.state = value;
        else if (name == "--in") {
            if (value.empty()) return Usage("option --in needs a folder");
            o.folder = value;
        }
        else if (name == "--time") {
            o.startMs = ParseTime(value);
            if (o.startMs < 0) return Usage("bad time " + value + " (HH:MM:SS)");
        } else if (name == "--tail") {
            if (!ParseCount(value, o.tail)) return Usage("bad tail " + value);
        } else {
            return Usage("unknown option " + name);
        }
    }
    return 0;
}

int ScriptFaultStatus(const std::string& path, const std::string& error) {
    std::fprintf(stderr, "pixmonger-headless: %s: %s\n", path.c_str(), error.c_str());
    return 2;
}

// Opens the key script, read through once for faults before the editor starts; it is
// read again, a piece at a time, as the keys are played.
int LoadScript(const std::string& path, KeyScript& script) {
    if (path.empty()) return 0;
    ScriptText text;
    std::string error;
    if (!OpenScriptFile(path, text, error)) {
        if (error.empty()) return Usage("can not read the key script " + path);
        return ScriptFaultStatus(path, error);
    }
    script.texts.push_back(std::move(text));
    return 0;
}

bool Dumped(const std::string& path, bool written) {
    if (path.empty() || written) return true;
    std::fprintf(stderr, "pixmonger-headless: can not write %s\n", path.c_str());
    return false;
}

// The dumps asked for; 2 when one can not be written.
int WriteDumps(const Options& o) {
    bool ok = Dumped(o.screen, o.screen.empty() || WriteScreenDump(o.screen));
    ok = Dumped(o.window, o.window.empty() || WriteWindowDump(o.window)) && ok;
    ok = Dumped(o.text, o.text.empty() || WriteTextDump(o.text)) && ok;
    ok = Dumped(o.state, o.state.empty() || WriteStateDump(o.state)) && ok;
    return ok ? 0 : 2;
}

// A dump's name as seen from the folder the driver started in, for a run in another.
void KeepFromHere(std::string& path, const std::string& here) {
    if (!path.empty() && path != "-" && path[0] != '/') path = here + "/" + path;
}

// Into the folder of --in, the dumps still named from where the driver started; 0, or 2.
int EnterFolder(Options& o) {
    if (o.folder.empty()) return 0;
    char here[4096];
    if (!getcwd(here, sizeof here)) return Usage("can not tell the current directory");
    for (std::string* path : {&o.screen, &o.window, &o.text, &o.state}) KeepFromHere(*path, here);
    std::string error;
    if (!EnterWorkFolder(ExpandHome(o.folder), error)) return Usage(error);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    KeyScript script;
    if (int status = ParseOptions(argc, argv, o)) return status;
    if (int status = LoadScript(o.keys, script)) return status;
    if (int status = EnterFolder(o)) return status;
    SetDataDirectory(DataDirectoryBesideProgram());
    StartHeadlessHost(std::move(script), o.tail, o.startMs);
    Randomize(double(o.startMs) / 1000.0);
    int status = 0;
    try {
        status = RunPixmonger();
    } catch (const EndOfRun&) {
        status = 0;
    }
    CloseAllFiles();
    std::fflush(stdout);
    int dumpStatus = WriteDumps(o);
    // A script changed under the run after it was checked: the run ended at the fault.
    if (!ScriptFault().empty()) return ScriptFaultStatus(o.keys, ScriptFault());
    return dumpStatus ? dumpStatus : status;
}
