// CP437 bytes to Unicode and UTF-8, for the text screen dumps and messages printed
// to standard output.
#include "platform/cp437.h"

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
