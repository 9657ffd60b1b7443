// Flood fills: up to a border colour (solid or tiled) and through one colour. The area
// is found on bit masks first, 64 pixels a word: a row's reached pixels spread along
// their runs of open pixels by whole words at once (an addition carries a seed to the
// right end of its run; shifts by 1, 2, 4 .. 32 take it to the left end) and pass to
// the rows above and below by an AND with their open pixels. A row is looked at again
// only where a neighbour gained pixels, so the fill ends on any picture, costs about
// the same with many holes as without, and follows a maze corridor by corridor. Then
// the reached pixels are painted, 64 or 8 at a time.
#include <algorithm>
#include <bit>
#include <cstring>
#include <string>
#include <vector>
#include "platform/graphics.h"
#include "platform/graphics_internal.h"

namespace {

// Which pixels belong to the area: those not of the border colour, or those of the
// area's own colour.
struct AreaRule {
    bool byBorder;
    uint8_t colour;
};

constexpr int kRowWords = kScreenWidth / 64;
constexpr uint64_t kAll = ~uint64_t(0);

// Row y of the screen is entry y + 1 (the entries above and below the screen stay
// empty, so a row's neighbours need no bounds test); bit x % 64 of word x / 64 is
// pixel x. open: the pixels of the area, worked out when the fill first needs the
// row (built). reached: those the fill has reached. pending: the words of the row
// whose neighbours gained pixels since the row was last looked at; a row with
// pending words is on the stack of rows to look at.
uint64_t open[kScreenHeight + 2][kRowWords];
uint64_t reached[kScreenHeight + 2][kRowWords];
bool built[kScreenHeight + 2];
uint16_t pending[kScreenHeight + 2];

// 8 pixels at a time: a byte of the xor with the colour is 0 where the pixel has it.
// Where no byte has its top bit set (pixels are 0-15), adding 0x7F sets the top bit
// of every other byte, and one multiplication gathers the 8 top bits; a row with
// other bytes is judged by a slower test that holds for any byte.
void BuildRow(int y, AreaRule rule) {
    constexpr uint64_t kLow7 = 0x7F7F7F7F7F7F7F7FULL, kTop = 0x8080808080808080ULL;
    constexpr uint64_t kGather = 0x0002040810204081ULL;
    uint64_t colour = 0x0101010101010101ULL * rule.colour, flip = rule.byBorder ? 0 : kAll;
    uint64_t* row = open[y + 1];
    const uint8_t* px = TheMachine().vram[y];
    uint64_t high = 0;
    for (int i = 0; i < kRowWords; i++) {
        uint64_t bits = 0;
#pragma GCC unroll 8
        for (int k = 0; k < 8; k++) {
            uint64_t v;
            std::memcpy(&v, px + 64 * i + 8 * k, 8);
            high |= v;
            uint64_t other = ((v ^ colour) + kLow7) & kTop;   // top bit: not the colour
            bits |= ((other * kGather) >> 56) << (8 * k);
        }
        row[i] = bits ^ flip;
    }
    if (high & kTop)
        for (int i = 0; i < kRowWords; i++) {
            uint64_t bits = 0;
            for (int k = 0; k < 8; k++) {
                uint64_t v;
                std::memcpy(&v, px + 64 * i + 8 * k, 8);
                v ^= colour;
                uint64_t other = (((v & kLow7) + kLow7) | v) & kTop;
                bits |= ((other * kGather) >> 56) << (8 * k);
            }
            row[i] = bits ^ flip;
        }
    built[y + 1] = true;
}

// The seeds g spread towards bit 0 through the open bits p (each step doubles the
// distance covered).
inline uint64_t SpreadDown(uint64_t g, uint64_t p) {
    g |= p & (g >> 1), p &= p >> 1;
    g |= p & (g >> 2), p &= p >> 2;
    g |= p & (g >> 4), p &= p >> 4;
    g |= p & (g >> 8), p &= p >> 8;
    g |= p & (g >> 16), p &= p >> 16;
    return g | (p & (g >> 32));
}

// The run of open bits that ends at bit 63, and the one that starts at bit 0.
inline uint64_t TopRun(uint64_t o) { return ~o ? ~(kAll >> std::countl_zero(~o)) : kAll; }
inline uint64_t BottomRun(uint64_t o) { return o & ~(o + 1); }

// The rows still to look at, each with the side it was reached from (1: from above).
struct Todo {
    int16_t y, from;
};

struct Walk {
    // A row taken up at once by the walk leaves its entry behind (with nothing
    // pending), so a row may stand more than once.
    std::vector<Todo> stack;
    int y1 = kScreenHeight, y2 = -1;   // the rows built
    AreaRule rule;

    const uint64_t* Open(int y) {
        if (!built[y + 1]) {
            BuildRow(y, rule);
            y1 = std::min(y1, y), y2 = std::max(y2, y);
        }
        return open[y + 1];
    }

    // Spreads the seeds s (open, not yet reached, in words lo..hi) of row y over their
    // whole runs of open pixels into g, and returns the words gained (lo..hi widened
    // to left..right). Each word spreads its own seeds: o + s clears every seeded run
    // from its first seed to its end, the shifts reach back to its start. Then runs go
    // on across words: one that reaches bit 63 into the next word's bottom run, one
    // that reaches bit 0 into the previous word's top run. The reached pixels are
    // always whole runs, so all that is spread is new.
    [[gnu::always_inline]] unsigned Spread(int y, const uint64_t* s, uint64_t* g, int& lo, int& hi) {
        const uint64_t* o = open[y + 1];
        uint64_t* r = reached[y + 1];
        for (int i = lo; i <= hi; i++) {
            uint64_t x = s[i];
            g[i] = x | (((o[i] + x) ^ o[i]) & o[i]);
            if ((x >> 1) & o[i] & ~g[i]) g[i] |= SpreadDown(x, o[i]);   // open left of a seed
        }
        for (int i = lo; i < hi; i++)
            if (g[i] >> 63 & o[i + 1] & ~g[i + 1] & 1) g[i + 1] |= BottomRun(o[i + 1]);
        for (int i = hi; i > lo; i--)
            if (g[i] & o[i - 1] >> 63 & ~g[i - 1] >> 63 & 1) g[i - 1] |= TopRun(o[i - 1]);
        while (hi < kRowWords - 1 && g[hi] >> 63 & o[hi + 1] & ~r[hi + 1] & 1)
            hi++, g[hi] = BottomRun(o[hi]);
        while (lo > 0 && g[lo] & o[lo - 1] >> 63 & ~r[lo - 1] >> 63 & 1)
            lo--, g[lo] = TopRun(o[lo]);
        unsigned words = 0;
        for (int i = lo; i <= hi; i++) {
            r[i] |= g[i];
            words |= unsigned(g[i] != 0) << i;
        }
        return words;
    }

    // Row y is to be looked at where its neighbour gained the pixels g (words
    // lo..hi), unless it is known already that they open nothing new there.
    [[gnu::always_inline]] void Push(int y, int from, const uint64_t* g, int lo, int hi, unsigned words) {
        if (y < 0 || y >= kScreenHeight) return;
        if (built[y + 1]) {
            const uint64_t *o = open[y + 1], *r = reached[y + 1];
            uint64_t any = 0;
            for (int i = lo; i <= hi; i++) any |= g[i] & o[i] & ~r[i];
            if (!any) return;
        }
        if (!pending[y + 1]) stack.push_back({int16_t(y), int16_t(from)});
        pending[y + 1] |= uint16_t(words);
    }

    // Looks at the given words of row y, reached from the side from: pixels open
    // there whose neighbour above or below is reached (only pending words can have
    // any). What they gain is spread; the row they came from is pushed, and the walk
    // goes on at once in the row away from it.
    void Visit(int y, int from, unsigned words) {
        for (;;) {
            const uint64_t* o = Open(y);
            const uint64_t *r = reached[y + 1], *above = reached[y], *below = reached[y + 2];
            uint64_t s[kRowWords], g[kRowWords];
            int lo = kRowWords, hi = -1;
            for (int i = std::countr_zero(words), last = 31 - std::countl_zero(words); i <= last; i++) {
                s[i] = (above[i] | below[i]) & o[i] & ~r[i];
                if (s[i]) lo = std::min(lo, i), hi = i;
            }
            if (hi < 0) return;
            words = Spread(y, s, g, lo, hi);
            Push(y - from, -from, g, lo, hi, words);
            y += from;
            if (y < 0 || y >= kScreenHeight) return;
            words |= pending[y + 1];
            pending[y + 1] = 0;
        }
    }

    void Run() {
        while (!stack.empty()) {
            Todo t = stack.back();
            stack.pop_back();
            unsigned words = pending[t.y + 1];
            pending[t.y + 1] = 0;
            if (words) Visit(t.y, t.from, words);
        }
    }
};

// Finds the area around (x, y) in reached; returns the rows to paint (y1 > y2 when
// (x, y) is not in the area).
std::pair<int, int> FindArea(int x, int y, AreaRule rule) {
    static Walk walk;
    walk.stack.clear(), walk.y1 = kScreenHeight, walk.y2 = -1, walk.rule = rule;
    Machine& m = TheMachine();
    if (!OnScreen(x, y)) return {walk.y1, walk.y2};
    if (rule.byBorder ? m.vram[y][x] == rule.colour : m.vram[y][x] != rule.colour)
        return {walk.y1, walk.y2};
    std::memset(reached, 0, sizeof reached);
    std::memset(built, 0, sizeof built);
    std::memset(pending, 0, sizeof pending);
    // The start spreads along its row; then both neighbouring rows are looked at.
    walk.Open(y);
    uint64_t s[kRowWords], g[kRowWords];
    int lo = x / 64, hi = x / 64;
    s[lo] = uint64_t(1) << (x % 64);
    unsigned words = walk.Spread(y, s, g, lo, hi);
    walk.Push(y - 1, -1, g, lo, hi, words);
    walk.Push(y + 1, 1, g, lo, hi, words);
    walk.Run();
    return {walk.y1, walk.y2};
}

// The byte mask of 8 pixels from 8 bits: byte k is 0xFF where bit k is set.
struct ByteMasks {
    uint64_t of[256];
    constexpr ByteMasks() : of() {
        for (int b = 0; b < 256; b++)
            for (int k = 0; k < 8; k++)
                if (b >> k & 1) of[b] |= uint64_t(0xFF) << (8 * k);
    }
};
constexpr ByteMasks kByteMasks;

// Paints the reached pixels of rows y1..y2 with a raster function and returns the
// box they cover. colours(y) gives the row's colours, one byte a pixel. Words wholly
// reached are combined 8 pixels at a time (a run of them copied at once when
// replacing); the others byte by byte of the mask.
template <int kFunction, typename Colours>
ChangedArea PaintArea(int y1, int y2, Colours colours) {
    auto combine = [](uint64_t old, uint64_t colour, uint64_t mask) {
        switch (kFunction) {
            case kAnd: return old & (colour | ~mask);
            case kOr: return old | (colour & mask);
            case kXor: return old ^ (colour & mask);
            default: return (old & ~mask) | (colour & mask);
        }
    };
    ChangedArea area;
    Machine& m = TheMachine();
    for (int y = y1; y <= y2; y++) {
        const uint64_t* r = reached[y + 1];
        const uint8_t* c = colours(y);
        uint8_t* px = m.vram[y];
        int first = -1, last = -1;
        for (int i = 0; i < kRowWords; i++) {
            uint64_t bits = r[i];
            if (!bits) continue;
            if (first < 0) first = 64 * i + std::countr_zero(bits);
            if (bits == kAll) {
                int end = i + 1;
                while (end < kRowWords && r[end] == kAll) end++;
                if (kFunction == kReplace) std::memcpy(px + 64 * i, c + 64 * i, 64 * (end - i));
                else
                    for (int at = 64 * i; at < 64 * end; at += 8) {
                        uint64_t old, colour;
                        std::memcpy(&old, px + at, 8);
                        std::memcpy(&colour, c + at, 8);
                        uint64_t now = combine(old, colour, kAll);
                        std::memcpy(px + at, &now, 8);
                    }
                i = end - 1;
                last = 64 * end - 1;
                continue;
            }
            last = 64 * i + 63 - std::countl_zero(bits);
            for (int k = 0; k < 8; k++, bits >>= 8) {
                uint8_t b = uint8_t(bits);
                if (!b) continue;
                int at = 64 * i + 8 * k;
                uint64_t old, colour;
                std::memcpy(&old, px + at, 8);
                std::memcpy(&colour, c + at, 8);
                uint64_t now = combine(old, colour, kByteMasks.of[b]);
                std::memcpy(px + at, &now, 8);
            }
        }
        if (first >= 0) area.Add(first, y, last, y);
    }
    return area;
}

// The same colour all along a row.
const uint8_t* SolidRow(int colour) {
    static uint8_t row[kScreenWidth];
    std::memset(row, colour, sizeof row);
    return row;
}

}  // namespace

void FloodFill(int x, int y, int colour, int border) {
    ChangedArea area;
    auto [y1, y2] = FindArea(x, y, {true, uint8_t(border & 15)});
    if (y1 <= y2) {
        const uint8_t* row = SolidRow(colour & 15);
        area = PaintArea<kReplace>(y1, y2, [&](int) { return row; });
    }
    FinishDrawing(area);
}

// Tile rows are 4 bytes (planes 1, 2, 4, 8), bit 7 = column 0; pixel (x, y) takes row
// y mod rows and column x mod 8, so the tile lines up with the screen.
void FloodFillTiled(int x, int y, const std::string& tile, int border) {
    ChangedArea area;
    int rows = int(tile.size() / 4);
    auto [y1, y2] = rows > 0 ? FindArea(x, y, {true, uint8_t(border & 15)}) : std::pair(1, 0);
    if (y1 <= y2) {
        std::vector<uint8_t> colours(rows * 8);
        for (int r = 0; r < rows; r++)
            for (int c = 0; c < 8; c++)
                for (int p = 0; p < 4; p++)
                    if (uint8_t(tile[r * 4 + p]) & (0x80 >> c)) colours[r * 8 + c] |= 1 << p;
        // The tile's rows laid out along the whole screen width.
        static std::vector<uint8_t> pattern;
        pattern.resize(size_t(rows) * kScreenWidth);
        for (int r = 0; r < rows; r++)
            for (int px = 0; px < kScreenWidth; px++) pattern[r * kScreenWidth + px] = colours[r * 8 + (px & 7)];
        area = PaintArea<kReplace>(y1, y2, [&](int py) { return &pattern[(py % rows) * kScreenWidth]; });
    }
    FinishDrawing(area);
}

void FillUntilOther(int function, int colour, int x, int y) {
    ChangedArea area;
    Machine& m = TheMachine();
    if (OnScreen(x, y) && m.vram[y][x] != (colour & 15)) {
        auto [y1, y2] = FindArea(x, y, {false, m.vram[y][x]});
        const uint8_t* row = SolidRow(colour & 15);
        auto colours = [&](int) { return row; };
        switch (function & 24) {
            case kAnd: area = PaintArea<kAnd>(y1, y2, colours); break;
            case kOr: area = PaintArea<kOr>(y1, y2, colours); break;
            case kXor: area = PaintArea<kXor>(y1, y2, colours); break;
            default: area = PaintArea<kReplace>(y1, y2, colours); break;
        }
    }
    FinishDrawing(area);
}
