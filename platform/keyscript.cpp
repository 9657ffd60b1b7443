// The key-script reader shared by the headless driver and the test host: a script's
// text read a piece at a time, parsed a step at a time and played one entry a poll.
#include "platform/keyscript.h"

#include <sys/stat.h>
#include <cctype>
#include "platform/cp437.h"

namespace {

struct NamedKey {
    const char* name;
    const char* key;   // bytes of the key string
    int length;
};

const NamedKey kNamedKeys[] = {
    {"Up", "\0H", 2},    {"Down", "\0P", 2}, {"Left", "\0K", 2}, {"Right", "\0M", 2},
    {"Home", "\0G", 2},  {"End", "\0O", 2},  {"PgUp", "\0I", 2}, {"PgDn", "\0Q", 2},
    {"Ins", "\0R", 2},   {"Del", "\0S", 2},
    {"F1", "\0;", 2},    {"F2", "\0<", 2},   {"F3", "\0=", 2},   {"F4", "\0>", 2},
    {"F5", "\0?", 2},    {"F6", "\0@", 2},   {"F7", "\0A", 2},   {"F8", "\0B", 2},
    {"F9", "\0C", 2},    {"F10", "\0D", 2},
    {"Enter", "\r", 1},  {"Esc", "\x1b", 1}, {"Bksp", "\b", 1},  {"Tab", "\t", 1},
    {"Space", " ", 1},   {"lt", "<", 1},
};

bool SameName(const std::string& a, const char* b) {
    size_t i = 0;
    for (; i < a.size() && b[i]; i++)
        if (std::tolower((unsigned char)a[i]) != std::tolower((unsigned char)b[i])) return false;
    return i == a.size() && !b[i];
}

bool AllDigits(const std::string& s) {
    if (s.empty()) return false;
    for (unsigned char c : s)
        if (!std::isdigit(c)) return false;
    return true;
}

// Length of the UTF-8 sequence that starts with byte c (1 for a stray byte).
size_t SequenceLength(const std::string& text, size_t at) {
    unsigned char c = text[at];
    size_t n = c < 0xC0 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
    if (n == 1 || at + n > text.size()) return 1;
    for (size_t i = 1; i < n; i++)
        if ((text[at + i] & 0xC0) != 0x80) return 1;
    return n;
}

// The CP437 key of one character of the script (UTF-8 at text[at], n bytes long).
bool KeyOfCharacter(const std::string& text, size_t at, size_t n, std::string& key) {
    unsigned char c = text[at];
    if (n == 1) {   // ASCII, or a stray byte taken as it stands
        key.assign(1, char(c));
        return true;
    }
    uint32_t u = c & (0xFF >> (n + 1));
    for (size_t i = 1; i < n; i++) u = u << 6 | (text[at + i] & 0x3F);
    for (int b = 1; b < 256; b++)
        if (kCp437Unicode[b] == u) {
            key.assign(1, char(b));
            return true;
        }
    return false;
}

// A key name inside a token: a token name, <0xNN>'s form, or one character.
bool KeyOfName(const std::string& name, std::string& key) {
    if (KeyOfTokenName(name, key)) return true;
    size_t n = name.empty() ? 0 : SequenceLength(name, 0);
    return n > 0 && n == name.size() && KeyOfCharacter(name, 0, n, key);
}

// Parses the inside of one <...> token into a step.
bool ParseToken(const std::string& inside, ScriptStep& step) {
    if (inside.size() > 4 && SameName(inside.substr(0, 4), "idle") && inside[4] == ' ') {
        size_t p = inside.find_first_not_of(' ', 4);
        std::string n = p == std::string::npos ? "" : inside.substr(p);
        if (!AllDigits(n) || n.size() > 9) return false;
        step = {"", std::stol(n)};
        return true;
    }
    size_t star = inside.rfind('*');
    if (star != std::string::npos && star > 0 && AllDigits(inside.substr(star + 1))) {
        std::string n = inside.substr(star + 1);
        if (n.size() > 9) return false;
        step.count = std::stol(n);
        return KeyOfName(inside.substr(0, star), step.key);
    }
    step.count = 1;
    return KeyOfName(inside, step.key);
}

}  // namespace

bool KeyOfTokenName(const std::string& name, std::string& key) {
    for (const NamedKey& k : kNamedKeys)
        if (SameName(name, k.name)) {
            key.assign(k.key, k.length);
            return true;
        }
    if (name.size() >= 3 && name.size() <= 4 && name[0] == '0' &&
        (name[1] == 'x' || name[1] == 'X')) {
        int v = 0;
        for (size_t i = 2; i < name.size(); i++) {
            int c = std::tolower((unsigned char)name[i]);
            if (!std::isxdigit(c)) return false;
            v = v * 16 + (std::isdigit(c) ? c - '0' : c - 'a' + 10);
        }
        key.assign(1, char(v));
        return true;
    }
    return false;
}

namespace {

// Reads the next piece of the file onto the buffer, dropping the parsed part first
// once it is the larger half.
void ReadPiece(ScriptText& t) {
    if (!t.file) {
        t.ended = true;
        return;
    }
    if (t.at > 0 && t.at >= t.buffer.size() / 2) {
        t.buffer.erase(0, t.at);
        t.at = 0;
    }
    size_t old = t.buffer.size();
    t.buffer.resize(old + t.piece);
    size_t n = std::fread(t.buffer.data() + old, 1, t.piece, t.file.get());
    t.buffer.resize(old + n);
    if (n < t.piece) t.ended = true;
}

// Reads until need bytes stand from at on, or the text has ended.
void Fill(ScriptText& t, size_t need) {
    while (!t.ended && t.buffer.size() - t.at < need) ReadPiece(t);
}

// Where the token that starts at `at` ends: its '>' or the line end that cuts it off,
// or npos at the end of the text.
size_t FindTokenEnd(ScriptText& t) {
    size_t searched = 1;   // bytes from at on that hold none of them
    for (;;) {
        size_t end = t.buffer.find_first_of(">\r\n", t.at + searched);
        if (end != std::string::npos || t.ended) return end;
        searched = t.buffer.size() - t.at;
        ReadPiece(t);
    }
}

// The step of the token at `at` (one <...>), with at moved past it.
bool ReadToken(ScriptText& t, ScriptStep& step, std::string& error) {
    size_t close = FindTokenEnd(t);
    const std::string& text = t.buffer;
    if (close == std::string::npos || text[close] != '>') {
        size_t end = close == std::string::npos ? text.size() : close;
        error = "unterminated token " + text.substr(t.at, end - t.at) + " on line " +
                std::to_string(t.line);
        return false;
    }
    std::string inside = text.substr(t.at + 1, close - t.at - 1);
    if (!ParseToken(inside, step)) {
        error = "unknown token <" + inside + "> on line " + std::to_string(t.line);
        return false;
    }
    t.at = close + 1;
    return true;
}

}  // namespace

ScriptText ScriptOfString(std::string text) {
    ScriptText t;
    t.buffer = std::move(text);
    t.ended = true;
    return t;
}

int ReadScriptStep(ScriptText& t, ScriptStep& step, std::string& error) {
    if (!t.started) {   // a byte-order mark is no key
        t.started = true;
        Fill(t, 3);
        if (t.buffer.compare(t.at, 3, "\xEF\xBB\xBF") == 0) t.at += 3;
    }
    for (;;) {
        Fill(t, 4);   // the longest character, and a CR with what follows it
        if (t.at >= t.buffer.size()) return 0;
        const std::string& text = t.buffer;
        char c = text[t.at];
        if (c == '\n' || c == '\r') {   // line ends are no keys
            if (c == '\n' || t.at + 1 >= text.size() || text[t.at + 1] != '\n') t.line++;
            t.at++;
            continue;
        }
        step = ScriptStep{};
        if (c == '<') {
            if (!ReadToken(t, step, error)) return -1;
        } else {
            size_t n = SequenceLength(text, t.at);
            if (!KeyOfCharacter(text, t.at, n, step.key)) {
                error = "character " + text.substr(t.at, n) + " on line " +
                        std::to_string(t.line) + " is not on the keyboard";
                return -1;
            }
            t.at += n;
        }
        if (step.count > 0) return 1;
    }
}

bool CheckScriptText(ScriptText& text, std::string& error) {
    ScriptStep step;
    int got;
    while ((got = ReadScriptStep(text, step, error)) > 0) {}
    return got == 0;
}

bool ParseKeyScript(const std::string& text, std::vector<ScriptStep>& steps,
                    std::string& error) {
    steps.clear();
    ScriptText t = ScriptOfString(text);
    ScriptStep step;
    int got;
    while ((got = ReadScriptStep(t, step, error)) > 0) steps.push_back(step);
    return got == 0;
}

namespace {

// A copy of a file that can be read once only (a pipe) in a temporary file, read from
// its start; null when it can not be made.
FILE* RereadableCopy(FILE* in) {
    FILE* copy = std::tmpfile();
    if (!copy) return nullptr;
    char piece[1 << 16];
    size_t n;
    while ((n = std::fread(piece, 1, sizeof piece, in)) > 0)
        if (std::fwrite(piece, 1, n, copy) != n) break;
    if (std::ferror(in) || std::ferror(copy) || std::fflush(copy) != 0 ||
        std::fseek(copy, 0, SEEK_SET) != 0) {
        std::fclose(copy);
        return nullptr;
    }
    return copy;
}

}  // namespace

bool OpenScriptFile(const std::string& path, ScriptText& text, std::string& error) {
    error.clear();
    struct stat st;
    if (stat(path.c_str(), &st) != 0 || S_ISDIR(st.st_mode)) return false;
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    if (!S_ISREG(st.st_mode)) {
        FILE* copy = RereadableCopy(f);
        std::fclose(f);
        if (!copy) return false;
        f = copy;
    }
    text = ScriptText{};
    text.file.reset(f);
    if (!CheckScriptText(text, error)) return false;
    if (std::fseek(f, 0, SEEK_SET) != 0) return false;
    std::unique_ptr<FILE, ScriptFileCloser> file = std::move(text.file);
    text = ScriptText{};
    text.file = std::move(file);
    return true;
}

bool ScriptUsedUp(KeyScript& script) {
    while (script.left == 0) {
        if (script.texts.empty() || !script.error.empty()) return true;
        int got = ReadScriptStep(script.texts.front(), script.step, script.error);
        if (got < 0) return true;
        if (got == 0) script.texts.pop_front();
        else script.left = script.step.count;
    }
    return false;
}

bool NextScriptEntry(KeyScript& script, std::string& key) {
    if (ScriptUsedUp(script)) return false;
    key = script.step.key;
    script.left--;
    return true;
}
