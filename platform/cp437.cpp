// CP437 bytes to Unicode and UTF-8, for the text screen dumps and messages printed
// to standard output.
#include "platform/cp437.h"
#include <algorithm>
#include <array>
#include <utility>

uint32_t Cp437ToUnicode(unsigned char c) { return kCp437Unicode[c]; }

std::string Cp437ToUtf8(unsigned char c) {
    uint32_t u = c == 0 ? 0x20 : kCp437Unicode[c];
    std::string s;
    if (u < 0x80) {
        s += char(u);
    } else if (u < 0x800) {
        s += char(0xC0 | (u >> 6));
        s += char(0x80 | (u & 0x3F));
    } else {
        s += char(0xE0 | (u >> 12));
        s += char(0x80 | ((u >> 6) & 0x3F));
        s += char(0x80 | (u & 0x3F));
    }
    return s;
}

std::string Cp437TextToUtf8(const std::string& text) {
    std::string s;
    for (unsigned char c : text) s += Cp437ToUtf8(c);
    return s;
}

namespace {

// (Unicode, byte) for every byte above 127 and every symbol below 32, sorted.
struct ReverseTable {
    std::array<std::pair<uint32_t, uint8_t>, 161> entries;
    ReverseTable() {
        size_t n = 0;
        for (int c = 0; c < 256; c++)
            if (c < 32 || c > 126) entries[n++] = {kCp437Unicode[c], uint8_t(c)};
        std::sort(entries.begin(), entries.end());
    }
};

// The next character of UTF-8 text from at (moved past it); false when the bytes there
// are not a well-formed character (overlong forms and surrogates too).
bool NextUtf8(const std::string& text, size_t& at, uint32_t& u) {
    unsigned char b = text[at];
    int more = b < 0x80 ? 0 : (b >> 5) == 6 ? 1 : (b >> 4) == 14 ? 2 : (b >> 3) == 30 ? 3 : -1;
    if (more < 0 || at + more >= text.size()) return false;
    u = more == 0 ? b : b & (0x3F >> more);
    for (int i = 1; i <= more; i++) {
        unsigned char c = text[at + i];
        if ((c >> 6) != 2) return false;
        u = u << 6 | (c & 0x3F);
    }
    static const uint32_t kLeast[4] = {0, 0x80, 0x800, 0x10000};
    if (u < kLeast[more] || u > 0x10FFFF || (u >= 0xD800 && u <= 0xDFFF)) return false;
    at += more + 1;
    return true;
}

}  // namespace

int UnicodeToCp437(uint32_t u) {
    if (u == 0 || (u >= 0x20 && u <= 0x7E)) return int(u);
    static const ReverseTable table;
    auto it = std::lower_bound(table.entries.begin(), table.entries.end(),
                               std::make_pair(u, uint8_t(0)));
    if (it == table.entries.end() || it->first != u) return -1;
    return it->second;
}

bool NextUtf8Character(const std::string& text, size_t& at, uint32_t& u) {
    return NextUtf8(text, at, u);
}

bool Utf8TextToCp437(const std::string& text, std::string& out) {
    out.clear();
    for (size_t at = 0; at < text.size();) {
        uint32_t u;
        if (!NextUtf8(text, at, u)) return false;
        int c = UnicodeToCp437(u);
        if (c <= 0) return false;
        out += char(c);
    }
    return true;
}
