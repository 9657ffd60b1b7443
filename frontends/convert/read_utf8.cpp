// ANSI text written in UTF-8 by today's editors and terminals: told from CP437 text,
// and brought back to CP437 bytes, a character that CP437 lacks taken to the nearest
// block or else to a blank. Escape sequences and line ends are ASCII and pass as they
// are.
#include "frontends/convert/cells.h"
#include "platform/cp437.h"

namespace {

bool IsBlockOrBox(uint32_t u) { return u >= 0x2500 && u <= 0x259F; }

bool HasByteOrderMark(const std::string& text) { return text.compare(0, 3, "\xEF\xBB\xBF") == 0; }

// Which quarters of the cell a block covers: bit 0 top left, 1 top right, 2 bottom
// left, 3 bottom right.
int QuartersOfQuadrant(uint32_t u) {
    static const int kQuarters[10] = {4, 8, 1, 13, 9, 7, 11, 2, 6, 14};   // U+2596-U+259F
    return kQuarters[u - 0x2596];
}

// The CP437 block nearest to a block element CP437 lacks, or -1 for other characters:
// an eighth block becomes the half block on its side, a quadrant block the block that
// differs from it in the fewest quarters.
int NearestBlock(uint32_t u) {
    if (u >= 0x2581 && u <= 0x2587) return 220;   // lower eighths
    if (u >= 0x2589 && u <= 0x258F) return 221;   // left eighths
    if (u == 0x2594) return 223;                  // upper eighth
    if (u == 0x2595) return 222;                  // right eighth
    if (u < 0x2596 || u > 0x259F) return -1;
    struct Block { int ch, quarters; };
    static const Block kBlocks[] = {{220, 12}, {223, 3}, {221, 5}, {222, 10}, {219, 15}, {' ', 0}};
    int q = QuartersOfQuadrant(u), best = ' ', fewest = 5;
    for (Block b : kBlocks) {
        int differ = __builtin_popcount(unsigned(b.quarters ^ q));
        if (differ < fewest) fewest = differ, best = b.ch;
    }
    return best;
}

}  // namespace

bool LooksLikeUtf8(const std::string& text) {
    if (HasByteOrderMark(text)) return true;
    bool blocks = false;
    for (size_t at = 0; at < text.size();) {
        uint32_t u;
        if (!NextUtf8Character(text, at, u)) return false;
        blocks = blocks || IsBlockOrBox(u);
    }
    return blocks;
}

std::string Utf8ToCp437Text(const std::string& text, long& missing, long& blanked) {
    std::string out;
    out.reserve(text.size());
    missing = blanked = 0;
    size_t at = HasByteOrderMark(text) ? 3 : 0;
    while (at < text.size()) {
        uint32_t u;
        if (!NextUtf8Character(text, at, u)) {   // a stray byte in a file with a mark
            at++;
            missing++, blanked++;
            out += ' ';
            continue;
        }
        int c = u < 0x80 ? int(u) : UnicodeToCp437(u);
        if (c < 0) {
            c = NearestBlock(u);
            missing++;
            if (c < 0) c = ' ', blanked++;
        }
        out += char(c);
    }
    return out;
}
