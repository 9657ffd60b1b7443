// The editor as a web page: the working folder that the page mounted from the
// browser's storage, the data files built in, the clock of the page's address, then
// the editor until it ends; and the functions that the page and its testing hook
// call while the editor sleeps.
#include <emscripten.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cstdio>
#include <string>
#include "core/commands.h"
#include "frontends/shared/state_json.h"
#include "frontends/web/web.h"
#include "platform/cp437.h"
#include "platform/machine.h"
#include "platform/services.h"
#include "platform/textscreen.h"

namespace {

// Where the page mounts the folder it keeps in IndexedDB, and where the data files lie.
const char* const kWorkingFolder = "/pxm";
const char* const kDataFolder = "/data";

std::string lastError;
std::string lastState;
std::string lastText;

}  // namespace

extern "C" {

// Appends a key script to the keys still to come; 0 and the message at web_error on
// a script that does not parse.
EMSCRIPTEN_KEEPALIVE int web_keys(const char* script) {
    ScriptText check = ScriptOfString(script);
    if (!CheckScriptText(check, lastError)) return 0;
    AppendHookScript(ScriptOfString(script));
    return 1;
}

EMSCRIPTEN_KEEPALIVE const char* web_error() { return lastError.c_str(); }

// One key from the page's keyboard: the named key of a key script ("Up", "F1",
// "Enter") or one Unicode character, typed as its CP437 byte. 0 for neither.
EMSCRIPTEN_KEEPALIVE int web_key(const char* name, int codePoint) {
    std::string key;
    if (*name) {
        if (!KeyOfTokenName(name, key)) return 0;
    } else if (codePoint >= 32 && codePoint < 127) {
        key.assign(1, char(codePoint));
    } else {
        for (int b = 128; b < 256 && key.empty(); b++)
            if (kCp437Unicode[b] == uint32_t(codePoint)) key.assign(1, char(b));
        if (key.empty()) return 0;
    }
    DeliverKey(key);
    return 1;
}

EMSCRIPTEN_KEEPALIVE int web_idle() { return EditorIdle() ? 1 : 0; }

// The 640 x 350 logical screen, a byte a pixel.
EMSCRIPTEN_KEEPALIVE const uint8_t* web_screen() { return &TheMachine().vram[0][0]; }

EMSCRIPTEN_KEEPALIVE const char* web_state() {
    lastState = EditorStateJson();
    return lastState.c_str();
}

// The shown text page as 25 lines of 80 characters, UTF-8.
EMSCRIPTEN_KEEPALIVE const char* web_text() {
    lastText = TextPageAsUtf8(TheMachine().shownPage);
    return lastText.c_str();
}

}  // extern "C"

int main() {
    // New files keep their read bits, which the stored folder takes over on reload.
    umask(022);
    mkdir(kWorkingFolder, 0755);
    if (chdir(kWorkingFolder) != 0) std::perror(kWorkingFolder);
    SetDataDirectory(kDataFolder);
    long long startMs = (long long)web_start_time_ms();
    StartWebClock(startMs);
    Randomize(double(startMs) / 1000.0);
    int status = RunPixmonger();
    CloseAllFiles();
    PresentFrame(true);
    web_ended(status);
    return status;
}
