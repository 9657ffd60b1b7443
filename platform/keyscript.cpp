// The key-script parser shared by the headless driver and the test host, and the
// cursor that plays a parsed script one entry at a time.
#include "platform/keyscript.h"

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

bool ParseKeyScript(const std::string& text, std::vector<ScriptStep>& steps,
                    std::string& error) {
    steps.clear();
    int line = 1;
    size_t i = text.rfind("\xEF\xBB\xBF", 0) == 0 ? 3 : 0;   // a byte-order mark is no key
    while (i < text.size()) {
        char c = text[i];
        if (c == '\n' || c == '\r') {   // line ends are no keys
            if (c == '\n' || i + 1 >= text.size() || text[i + 1] != '\n') line++;
            i++;
            continue;
        }
        ScriptStep step;
        if (c == '<') {
            size_t close = text.find_first_of(">\r\n", i + 1);
            if (close == std::string::npos || text[close] != '>') {
                size_t end = close == std::string::npos ? text.size() : close;
                error = "unterminated token " + text.substr(i, end - i) + " on line " +
                        std::to_string(line);
                return false;
            }
            std::string inside = text.substr(i + 1, close - i - 1);
            if (!ParseToken(inside, step)) {
                error = "unknown token <" + inside + "> on line " + std::to_string(line);
                return false;
            }
            i = close + 1;
        } else {
            size_t n = SequenceLength(text, i);
            if (!KeyOfCharacter(text, i, n, step.key)) {
                error = "character " + text.substr(i, n) + " on line " + std::to_string(line) +
                        " is not on the keyboard";
                return false;
            }
            i += n;
        }
        if (step.count > 0) steps.push_back(step);
    }
    return true;
}

bool ScriptUsedUp(const KeyScript& script) { return script.step >= script.steps.size(); }

bool NextScriptEntry(KeyScript& script, std::string& key) {
    if (ScriptUsedUp(script)) return false;
    const ScriptStep& s = script.steps[script.step];
    key = s.key;
    if (++script.done >= s.count) {
        script.step++;
        script.done = 0;
    }
    return true;
}
