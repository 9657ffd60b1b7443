// The window front end's key strings and frame geometry. The test binary does not link
// the window program, so the two SDL-free files are compiled in here.
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>
#include "frontends/window/window_frame.cpp"
#include "frontends/window/window_keys.cpp"

namespace {

// Builds the two-byte string of a key without a character of its own: a zero byte, then the code.
// The zero is made as a one-character std::string because a plain literal such as "\0H" would end
// at its first byte. Ext('H') has length 2.
std::string Ext(char c) { return std::string(1, '\0') + c; }

// One key press with the string it must give. An empty expected string means the press gives
// nothing by itself, as for letters, which arrive as typed text.
struct KeyCase {
    const char* name;
    SDL_Scancode scancode;
    SDL_Keycode sym;
    // KMOD bits held during the press. With 0, NumLock is off, so the keypad digits must act as
    // cursor keys.
    uint16_t mod;
    // A std::string and not a char pointer, so that the leading zero byte of the Ext strings is
    // kept and compared.
    std::string expected;
};

// The rows fix how modifiers count: Shift, NumLock and right Alt leave a cursor key as it is,
// while Ctrl and left Alt silence the keys tried with them. On the keypad NumLock decides: 8 gives
// Up without it and no string with it, since the digit then comes as text. The last row pairs the
// keypad 7 scancode with the Home keysym and must still give Home.
TEST(WindowKeys, KeyPressesGiveTheStringsOfTheKeyboardQueue) {
    const KeyCase cases[] = {
        {"Up", SDL_SCANCODE_UP, SDLK_UP, 0, Ext('H')},
        {"Down", SDL_SCANCODE_DOWN, SDLK_DOWN, 0, Ext('P')},
        {"Left", SDL_SCANCODE_LEFT, SDLK_LEFT, 0, Ext('K')},
        {"Right", SDL_SCANCODE_RIGHT, SDLK_RIGHT, 0, Ext('M')},
        {"Home", SDL_SCANCODE_HOME, SDLK_HOME, 0, Ext('G')},
        {"End", SDL_SCANCODE_END, SDLK_END, 0, Ext('O')},
        {"PgUp", SDL_SCANCODE_PAGEUP, SDLK_PAGEUP, 0, Ext('I')},
        {"PgDn", SDL_SCANCODE_PAGEDOWN, SDLK_PAGEDOWN, 0, Ext('Q')},
        {"Ins", SDL_SCANCODE_INSERT, SDLK_INSERT, 0, Ext('R')},
        {"Del", SDL_SCANCODE_DELETE, SDLK_DELETE, 0, Ext('S')},
        {"F1", SDL_SCANCODE_F1, SDLK_F1, 0, Ext(';')},
        {"F2", SDL_SCANCODE_F2, SDLK_F2, 0, Ext('<')},
        {"F3", SDL_SCANCODE_F3, SDLK_F3, 0, Ext('=')},
        {"F10", SDL_SCANCODE_F10, SDLK_F10, 0, Ext('D')},
        {"F11 has no key", SDL_SCANCODE_F11, SDLK_F11, 0, ""},
        {"Enter", SDL_SCANCODE_RETURN, SDLK_RETURN, 0, "\r"},
        {"keypad Enter", SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER, KMOD_NUM, "\r"},
        {"Esc", SDL_SCANCODE_ESCAPE, SDLK_ESCAPE, 0, "\x1b"},
        {"Backspace", SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE, 0, "\b"},
        {"Tab", SDL_SCANCODE_TAB, SDLK_TAB, 0, "\t"},
        {"Shift+Right", SDL_SCANCODE_RIGHT, SDLK_RIGHT, KMOD_LSHIFT, Ext('M')},
        {"Right with NumLock", SDL_SCANCODE_RIGHT, SDLK_RIGHT, KMOD_NUM, Ext('M')},
        {"AltGr+Up", SDL_SCANCODE_UP, SDLK_UP, KMOD_RALT, Ext('H')},
        {"Ctrl+Up", SDL_SCANCODE_UP, SDLK_UP, KMOD_LCTRL, ""},
        {"Alt+F1", SDL_SCANCODE_F1, SDLK_F1, KMOD_LALT, ""},
        {"Ctrl+Enter", SDL_SCANCODE_RETURN, SDLK_RETURN, KMOD_RCTRL, ""},
        {"letters come as text", SDL_SCANCODE_A, SDLK_a, 0, ""},
        {"space comes as text", SDL_SCANCODE_SPACE, SDLK_SPACE, 0, ""},
        {"keypad 8 is Up", SDL_SCANCODE_KP_8, SDLK_KP_8, 0, Ext('H')},
        {"keypad 2 is Down", SDL_SCANCODE_KP_2, SDLK_KP_2, 0, Ext('P')},
        {"keypad 4 is Left", SDL_SCANCODE_KP_4, SDLK_KP_4, 0, Ext('K')},
        {"keypad 6 is Right", SDL_SCANCODE_KP_6, SDLK_KP_6, 0, Ext('M')},
        {"keypad 7 is Home", SDL_SCANCODE_KP_7, SDLK_KP_7, 0, Ext('G')},
        {"keypad 1 is End", SDL_SCANCODE_KP_1, SDLK_KP_1, 0, Ext('O')},
        {"keypad 9 is PgUp", SDL_SCANCODE_KP_9, SDLK_KP_9, 0, Ext('I')},
        {"keypad 3 is PgDn", SDL_SCANCODE_KP_3, SDLK_KP_3, 0, Ext('Q')},
        {"keypad 0 is Ins", SDL_SCANCODE_KP_0, SDLK_KP_0, 0, Ext('R')},
        {"keypad . is Del", SDL_SCANCODE_KP_PERIOD, SDLK_KP_PERIOD, 0, Ext('S')},
        {"keypad 5 is nothing", SDL_SCANCODE_KP_5, SDLK_KP_5, 0, ""},
        {"keypad 8 with NumLock types", SDL_SCANCODE_KP_8, SDLK_KP_8, KMOD_NUM, ""},
        {"keypad . with NumLock types", SDL_SCANCODE_KP_PERIOD, SDLK_KP_PERIOD, KMOD_NUM, ""},
        {"keypad Home keysym", SDL_SCANCODE_KP_7, SDLK_HOME, 0, Ext('G')},
    };
    for (const KeyCase& c : cases)
        EXPECT_EQ(WindowKeyString(c.scancode, c.sym, c.mod), c.expected) << c.name;
}

// The input is UTF-8. A character without a usable code page byte is dropped and the text after it
// goes on, as "ab" shows. Symbols whose byte would be a control code are dropped too, or typing an
// arrow symbol would act as Esc. Literals such as "\xAC" "b" are split because b is a hex digit
// and would be taken into the escape.
TEST(WindowKeys, TypedTextBecomesCp437) {
    const struct {
        const char* text;
        std::string expected;
    } cases[] = {
        {"a", "a"},
        {"Az09 ~", "Az09 ~"},
        {"<>[]", "<>[]"},
        {"\xC3\xA9", "\x82"},                   // é
        {"\xC3\xBC\xC3\x9F", "\x81\xE1"},       // ü ß
        {"\xE2\x96\x88", "\xDB"},               // full block
        {"\xC2\xA0", "\xFF"},                   // no-break space
        {"a\xE2\x82\xAC" "b", "ab"},            // € is not in the code page
        {"\xE2\x98\xBA", ""},                   // ☺ would be byte 1
        {"\xE2\x86\x90", ""},                   // ← would be Esc
        {"\xE2\x8C\x82", ""},                   // ⌂ would be byte 127
        {"\xC3", ""},                           // cut short
        {"\xFF" "a", "a"},                      // not UTF-8
        {"\x80" "b", "b"},                      // stray continuation byte
        {"\xF0\x9F\x98\x80" "c", "c"},          // outside the code page
    };
    for (const auto& c : cases) EXPECT_EQ(TypedTextToCp437(c.text), c.expected) << c.text;
}

// The side that runs out first sets the scale. At 1280 x 720 the height allows 720 * 4 / 3 = 960
// columns, leaving (1280 - 960) / 2 = 160 on each side. At 641 x 480 the one spare column halves
// to an offset of 0. A window of size 0 still gives a 1 x 1 area, so neither side becomes zero.
TEST(WindowFrame, PictureAreaIsTheLargestCentredFourByThree) {
    const struct {
        int w, h, x, y, aw, ah;
    } cases[] = {
        {960, 720, 0, 0, 960, 720},
        {1280, 720, 160, 0, 960, 720},      // bars left and right
        {800, 800, 0, 100, 800, 600},       // bars above and below
        {1920, 1080, 240, 0, 1440, 1080},
        {641, 480, 0, 0, 640, 480},
        {1, 1, 0, 0, 1, 1},
        {0, 0, 0, 0, 1, 1},
    };
    for (const auto& c : cases) {
        FrameRect a = FitPictureArea(c.w, c.h);
        EXPECT_EQ(a.x, c.x) << c.w << "x" << c.h;
        EXPECT_EQ(a.y, c.y) << c.w << "x" << c.h;
        EXPECT_EQ(a.w, c.aw) << c.w << "x" << c.h;
        EXPECT_EQ(a.h, c.ah) << c.w << "x" << c.h;
    }
}

// Every window pixel shows a picture pixel, in order, and first[] finds them again.
void ExpectConsistentSpan(int n, int size) {
    // of[i] is the picture pixel shown at window pixel i; first[p] is the window pixel where
    // picture pixel p begins.
    std::vector<int> of, first;
    MapPixelSpan(n, size, of, first);
    // A failed ASSERT returns from this helper only, before the indexing below could run past a
    // short vector; the caller goes on with its next span.
    ASSERT_EQ(int(of.size()), n);
    ASSERT_EQ(int(first.size()), size + 1);
    // When the picture is reduced, some of its pixels have no window pixel, so the edges are not
    // promised to show.
    if (n >= size) {   // enlarged: the edge pixels show
        EXPECT_EQ(of.front(), 0);
        EXPECT_EQ(of.back(), size - 1);
    }
    for (int i = 1; i < n; i++) EXPECT_LE(of[i - 1], of[i]);
    // The extra last entry closes the range of the last picture pixel, so first[p + 1] can be read
    // for every p.
    EXPECT_EQ(first[size], n);
    for (int p = 0; p < size; p++) {
        // The range is empty when picture pixel p is not shown, and then nothing is compared.
        for (int i = first[p]; i < first[p + 1]; i++) EXPECT_EQ(of[i], p);
        // The window pixel before the range must belong to an earlier picture pixel, which proves
        // that first[p] is the earliest one. At 0 there is none before it, and the index would be
        // -1.
        if (first[p] > 0) {
            EXPECT_LT(of[first[p] - 1], p);
        }
    }
}

TEST(WindowFrame, PixelMapsCoverEveryWindowPixel) {
    // Window size, then picture size: whole and broken enlargements, then reductions, down to a
    // single window pixel for 200 lines.
    const int spans[][2] = {{960, 320}, {720, 200}, {720, 350}, {720, 400}, {1440, 640},
                            {777, 320}, {320, 640}, {120, 400}, {1, 200}};
    for (const auto& s : spans) {
        SCOPED_TRACE(std::to_string(s[0]) + " window pixels, " + std::to_string(s[1]));
        ExpectConsistentSpan(s[0], s[1]);
    }
}

TEST(WindowFrame, UpscaledPixelsAreEvenWhereTheScaleIsWhole) {
    std::vector<int> of, first;
    MapPixelSpan(960, 320, of, first);
    for (int p = 0; p < 320; p++) EXPECT_EQ(first[p + 1] - first[p], 3) << p;
    MapPixelSpan(720, 200, of, first);   // 3.6 lines: 3 or 4 each
    for (int p = 0; p < 200; p++) {
        int lines = first[p + 1] - first[p];
        EXPECT_TRUE(lines == 3 || lines == 4) << p;
    }
}

// Two frames of one byte a pixel that start out equal. Set touches only the new one, so the old
// one stays the reference for the comparison.
struct Picture {
    int w, h;
    std::vector<uint8_t> now, was;
    // w and h are declared before the vectors and so are set first; the vector sizes depend on
    // that order.
    Picture(int width, int height) : w(width), h(height), now(w * h, 7), was(w * h, 7) {}
    void Set(int x, int y) { now[y * w + x] = 12; }
    // Lends a buffer of max rectangles and cuts it to the number returned.
    std::vector<FrameRect> Rects(int max = 32) {
        std::vector<FrameRect> out(max);
        out.resize(ChangedTileRects(now.data(), was.data(), w, h, out.data(), max));
        return out;
    }
};

bool Covers(const FrameRect& r, int x, int y) {
    // The right and bottom edges are exclusive: x = 16 with w = 16 covers columns 16 to 31.
    return x >= r.x && x < r.x + r.w && y >= r.y && y < r.y + r.h;
}

TEST(WindowFrame, ChangedRectanglesAreTheChangedTiles) {
    Picture same(320, 200);
    EXPECT_TRUE(same.Rects().empty());

    Picture one(320, 200);
    // Pixel (17, 33) lies in tile column 1 and tile row 2, so the rectangle starts at (16, 32).
    one.Set(17, 33);
    auto r = one.Rects();
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].x, 16); EXPECT_EQ(r[0].y, 32); EXPECT_EQ(r[0].w, 16); EXPECT_EQ(r[0].h, 16);

    Picture edge(640, 350);   // the last tile row is 14 lines high
    edge.Set(639, 349);
    r = edge.Rects();
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].x, 624); EXPECT_EQ(r[0].y, 336); EXPECT_EQ(r[0].w, 16); EXPECT_EQ(r[0].h, 14);

    Picture apart(320, 200);  // the cursor and the clock: two rectangles, not one box
    apart.Set(5, 5);
    apart.Set(300, 190);
    EXPECT_EQ(apart.Rects().size(), 2u);

    Picture column(320, 200); // a tall line joins into one rectangle
    for (int y = 10; y < 120; y++) column.Set(100, y);
    r = column.Rects();
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].x, 96); EXPECT_EQ(r[0].y, 0); EXPECT_EQ(r[0].w, 16); EXPECT_EQ(r[0].h, 128);

    Picture scattered(320, 200);  // more pieces than allowed: the whole picture
    // Each point lies two tile columns and one tile row from the last, so no two tiles touch: ten
    // pieces against a limit of four.
    for (int i = 0; i < 10; i++) scattered.Set(i * 32, i * 16);
    r = scattered.Rects(4);
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].x, 0); EXPECT_EQ(r[0].y, 0); EXPECT_EQ(r[0].w, 320); EXPECT_EQ(r[0].h, 200);
}

// Checks both directions on random pictures: no changed pixel is left out, and no unchanged tile
// is included.
TEST(WindowFrame, ChangedRectanglesCoverEveryChangeAndOnlyChangedTiles) {
    std::mt19937 random(7);
    const int sizes[][2] = {{320, 200}, {640, 350}, {640, 400}};
    for (const auto& s : sizes) {
        for (int round = 0; round < 40; round++) {
            Picture p(s[0], s[1]);
            // One to twelve points, at least one so that the result can't be empty. Points may
            // coincide, which only makes fewer changes.
            int changes = 1 + int(random() % 12);
            for (int i = 0; i < changes; i++) p.Set(random() % p.w, random() % p.h);
            auto rects = p.Rects();
            ASSERT_FALSE(rects.empty());
            for (int y = 0; y < p.h; y++)
                for (int x = 0; x < p.w; x++) {
                    if (p.now[y * p.w + x] == p.was[y * p.w + x]) continue;
                    bool covered = false;
                    for (const FrameRect& r : rects) covered = covered || Covers(r, x, y);
                    ASSERT_TRUE(covered) << x << "," << y;
                }
            // The whole-picture answer naturally holds unchanged tiles, so the second check does
            // not apply to it.
            if (rects.size() == 1 && rects[0].w == p.w && rects[0].h == p.h) continue;
            // Each tile inside a rectangle holds a change: nothing is sent for nothing.
            for (const FrameRect& r : rects)
                for (int ty = r.y; ty < r.y + r.h; ty += kFrameTile)
                    for (int tx = r.x; tx < r.x + r.w; tx += kFrameTile) {
                        bool changed = false;
                        for (int y = ty; y < std::min(ty + kFrameTile, p.h); y++)
                            for (int x = tx; x < std::min(tx + kFrameTile, p.w); x++)
                                changed = changed || p.now[y * p.w + x] != p.was[y * p.w + x];
                        EXPECT_TRUE(changed) << tx << "," << ty;
                    }
        }
    }
}

}  // namespace
