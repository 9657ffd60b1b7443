// The 80 x 25 colour text screen: eight pages of character and attribute bytes, the
// print cursor of each page, and the switch between text and graphics.
#include <cstdio>
#include <cstring>
#include "platform/cp437.h"
#include "platform/host.h"
#include "platform/machine.h"
#include "platform/textscreen.h"

namespace {

// A character printed into column 80 leaves the cursor there; the next character
// wraps first. So a full last row does not scroll the page. The wrap is pending only
// while the cursor still stands where it was set (a machine reset moves the cursor).
bool wrapFlag[kTextPages] = {};
int wrapRow[kTextPages] = {};

bool WrapPending(int page) {
    const Machine& m = TheMachine();
    return wrapFlag[page] && m.cursorRow[page] == wrapRow[page] &&
           m.cursorCol[page] == kTextColumns - 1;
}

int Clamp(int v, int lo, int hi) { return v < lo ? lo : v > hi ? hi : v; }

void Changed() {
    MarkDisplayChanged();
    HostTick(false);
}

// The attribute byte of the current colours: fg 16-31 blink.
uint8_t CurrentAttribute() {
    const Machine& m = TheMachine();
    return uint8_t((m.textFg & 15) | (m.textBg & 7) << 4 | (m.textFg & 16 ? 0x80 : 0));
}

void ClearPage(int page, uint8_t attr) {
    Machine& m = TheMachine();
    for (auto& row : m.text[page])
        for (TextCell& cell : row) cell = TextCell{32, attr};
    m.cursorRow[page] = m.cursorCol[page] = 0;
    wrapFlag[page] = false;
}

// Cursor of the active page to the start of the next row; past row 25 the page scrolls.
void NewLine() {
    Machine& m = TheMachine();
    int p = m.activePage;
    wrapFlag[p] = false;
    m.cursorCol[p] = 0;
    if (m.cursorRow[p] < kTextRows - 1) {
        m.cursorRow[p]++;
        return;
    }
    std::memmove(&m.text[p][0], &m.text[p][1], sizeof(m.text[p][0]) * (kTextRows - 1));
    for (TextCell& cell : m.text[p][kTextRows - 1]) cell = TextCell{32, CurrentAttribute()};
}

// EGA colour number to the ANSI colour number of the same hue.
const int kAnsiHue[8] = {0, 4, 2, 6, 1, 5, 3, 7};

std::string SgrOf(uint8_t attr) {
    int fg = attr & 15, bg = attr >> 4 & 7;
    std::string s = "\x1b[0;";
    if (attr & 0x80) s += "5;";
    s += std::to_string((fg & 8 ? 90 : 30) + kAnsiHue[fg & 7]) + ";" +
         std::to_string(40 + kAnsiHue[bg]) + "m";
    return s;
}

bool IsBlankCell(const TextCell& cell) {
    return (cell.ch == 32 || cell.ch == 0 || cell.ch == 255) && (cell.attr & 0x70) == 0;
}

}  // namespace

bool EnterGraphicsScreen() {
    if (!HostHasDisplay()) return false;
    Machine& m = TheMachine();
    m.graphicsOn = true;
    m.videoMode = kModeGraphics640;
    std::memset(m.vram, 0, sizeof m.vram);
    m.displayStartX = m.displayStartY = 0;
    MarkDirty(0, 0, 639, 349);
    Changed();
    return true;
}

void EnterTextScreen(int activePage, int shownPage) {
    Machine& m = TheMachine();
    if (m.graphicsOn || m.videoMode != kModeText80) {
        for (int p = 0; p < kTextPages; p++) ClearPage(p, 7);
    }
    m.graphicsOn = false;
    m.videoMode = kModeText80;
    m.blanked = false;
    m.activePage = Clamp(activePage, 0, kTextPages - 1);
    m.shownPage = Clamp(shownPage, 0, kTextPages - 1);
    Changed();
}

void SetTextPages(int activePage, int shownPage) {
    Machine& m = TheMachine();
    m.activePage = Clamp(activePage, 0, kTextPages - 1);
    m.shownPage = Clamp(shownPage, 0, kTextPages - 1);
    Changed();
}

void TextColor(int fg, int bg) {
    Machine& m = TheMachine();
    m.textFg = Clamp(fg, 0, 31);
    m.textBg = Clamp(bg, 0, 15);
}

void ClearTextPage() {
    ClearPage(TheMachine().activePage, CurrentAttribute());
    Changed();
}

void Locate(int row, int col) {
    Machine& m = TheMachine();
    m.cursorRow[m.activePage] = Clamp(row, 1, kTextRows) - 1;
    m.cursorCol[m.activePage] = Clamp(col, 1, kTextColumns) - 1;
    wrapFlag[m.activePage] = false;
}

void PrintText(const std::string& text, bool lineEnd) {
    Machine& m = TheMachine();
    int p = m.activePage;
    uint8_t attr = CurrentAttribute();
    for (unsigned char c : text) {
        if (WrapPending(p)) NewLine();
        m.text[p][m.cursorRow[p]][m.cursorCol[p]] = TextCell{c, attr};
        if (m.cursorCol[p] < kTextColumns - 1)
            m.cursorCol[p]++;
        else {
            wrapFlag[p] = true;
            wrapRow[p] = m.cursorRow[p];
        }
    }
    if (lineEnd) NewLine();
    Changed();
}

std::string TextPageAsUtf8(int page) {
    const Machine& m = TheMachine();
    page = Clamp(page, 0, kTextPages - 1);
    std::string s;
    for (const auto& row : m.text[page]) {
        for (const TextCell& cell : row) s += Cp437ToUtf8(cell.ch);
        s += '\n';
    }
    return s;
}

std::string TextPageAsAnsi(int page) {
    const Machine& m = TheMachine();
    page = Clamp(page, 0, kTextPages - 1);
    int lastRow = -1;   // rows after the last one with something on them are left out
    for (int r = 0; r < kTextRows; r++)
        for (const TextCell& cell : m.text[page][r])
            if (!IsBlankCell(cell)) lastRow = r;
    std::string s;
    for (int r = 0; r <= lastRow; r++) {
        int end = kTextColumns;
        while (end > 0 && IsBlankCell(m.text[page][r][end - 1])) end--;
        int attr = -1;
        for (int c = 0; c < end; c++) {
            const TextCell& cell = m.text[page][r][c];
            if (cell.attr != attr) s += SgrOf(cell.attr);
            attr = cell.attr;
            s += Cp437ToUtf8(cell.ch);
        }
        if (attr != -1) s += "\x1b[0m";
        s += '\n';
    }
    return s;
}

void EchoTextScreen() {
    std::fputs(TextPageAsAnsi(TheMachine().shownPage).c_str(), stdout);
    std::fflush(stdout);
}
