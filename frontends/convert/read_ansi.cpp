// ANSI text read into cells the way the art scene's renderers read it: CP437 (or UTF-8)
// characters at a cursor that wraps after the last column at once, as on DOS, SGR
// colours and the cursor moves; the SAUCE record gives the width and the iCE flag.
#include <algorithm>
#include "ansi/ansi_writer.h"
#include "frontends/convert/cells.h"

namespace {

constexpr long kLargestNumber = 1000000000;   // parameters saturate here
constexpr int kMostParameters = 64;
constexpr uint8_t kEndOfText = 26;

// ANSI counts red, green, blue from bit 0; the EGA counts blue, green, red.
constexpr int kHueOfAnsi[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// The colours of xterm's 256: the 16 first, a 6 x 6 x 6 cube, 24 greys.
int ColourOf256(long n) {
    if (n < 16) return kHueOfAnsi[n & 7] + (n & 8);
    if (n < 232) {
        static const int kLevel[6] = {0, 95, 135, 175, 215, 255};
        n -= 16;
        return NearestEga(kLevel[n / 36], kLevel[n / 6 % 6], kLevel[n % 6]);
    }
    int grey = 8 + 10 * int(n - 232);
    return NearestEga(grey, grey, grey);
}

int Channel(long v) { return int(std::min(v, 255L)); }

struct Pen {
    int fg = 7, bg = 0;   // colours of SGR 30-37/90-97 and 40-47/100-107, or nearest
    bool bold = false, blink = false, inverse = false;
};

class Reader {
public:
    Reader(CellGrid& grid, int columns, bool ice) : grid_(grid), columns_(columns), ice_(ice) {
        grid_.width = columns;
        grid_.height = grid_.used = 0;
        grid_.cells.clear();
    }

    ArtError Read(const std::string& text);

private:
    CellGrid& grid_;
    const int columns_;
    const bool ice_;
    int row_ = 0, column_ = 0, savedRow_ = 0, savedColumn_ = 0;
    int rows_ = 0;   // rows allocated in the grid
    long work_ = 0;  // cells made, cleared and erased so far
    Pen pen_;
    ArtError error_ = ArtError::kNone;

    Cell PenCell(uint8_t ch) const;
    bool Work(long cells);
    bool Reach(int row);
    void Put(uint8_t ch);
    void MoveTo(long row, long column);
    void Tab();
    void Erase(long how);
    void ClearScreen();
    void Sgr(const std::vector<long>& p);
    void Sequence(char final, const std::vector<long>& p);
    size_t Escape(const std::string& text, size_t at);
};

// The cell the pen writes: bold brightens the foreground, blink the background only in
// iCE colours (else it is a dark background, as on DOS); inverse swaps them as the
// renderers do, the foreground keeping the brightness of bold.
Cell Reader::PenCell(uint8_t ch) const {
    int fg = pen_.fg | (pen_.bold ? 8 : 0), bg = pen_.bg | (pen_.blink && ice_ ? 8 : 0);
    if (pen_.inverse) {
        int f = bg | (fg & 8);
        bg = fg & 7;
        fg = f;
    }
    return Cell{ch, uint8_t(fg), uint8_t(bg), 0};
}

// Counts cells touched; false with the error past the limit.
bool Reader::Work(long cells) {
    work_ += cells;
    if (work_ <= kArtMaxCellWork) return true;
    error_ = ArtError::kTooMuchWork;
    return false;
}

// Room in the grid down to the row; false with the error past the limits.
bool Reader::Reach(int row) {
    if (row >= kArtMaxLines) {
        error_ = ArtError::kTooLong;
        return false;
    }
    if (long(row + 1) * columns_ > kArtMaxCells) {
        error_ = ArtError::kTooManyCells;
        return false;
    }
    if (row >= rows_) {
        rows_ = std::max(row + 1, std::min(2 * rows_, kArtMaxLines));
        if (long(rows_) * columns_ > kArtMaxCells) rows_ = row + 1;
        if (!Work(long(rows_) * columns_ - long(grid_.cells.size()))) return false;
        grid_.cells.resize(size_t(rows_) * columns_);
    }
    return true;
}

// A character at the cursor. The cursor may stand behind the last column (moved
// there): the character then starts the next line. After the last column the line
// wraps at once.
void Reader::Put(uint8_t ch) {
    if (column_ >= columns_) row_++, column_ = 0;
    if (!Reach(row_)) return;
    grid_.At(column_, row_) = PenCell(ch);
    grid_.height = std::max(grid_.height, row_ + 1);
    grid_.used = std::max(grid_.used, column_ + 1);
    if (++column_ == columns_) row_++, column_ = 0;
}

// Held at the top and left; the cursor may go one past the last column.
void Reader::MoveTo(long row, long column) {
    row = std::max(row, 0L);
    if (row >= kArtMaxLines) {
        error_ = ArtError::kTooLong;
        return;
    }
    row_ = int(row);
    column_ = int(std::clamp(column, 0L, long(columns_)));
}

void Reader::Tab() { column_ = std::min(columns_, (column_ / 8 + 1) * 8); }

// ESC [ K: blanks in the pen's colours from the cursor to the end of the line (0),
// from the start to the cursor (1) or the whole line (2).
void Reader::Erase(long how) {
    if (column_ >= columns_ || how > 2 || !Reach(row_)) return;
    int from = how == 0 ? column_ : 0, to = how == 1 ? column_ + 1 : columns_;
    if (!Work(to - from)) return;
    for (int c = from; c < to; c++) grid_.At(c, row_) = PenCell(' ');
    grid_.height = std::max(grid_.height, row_ + 1);
    grid_.used = std::max(grid_.used, to);   // the blanks show the pen's background
}

// ESC [ 2 J: an empty screen, the cursor at its top left.
void Reader::ClearScreen() {
    if (!Work(long(grid_.cells.size()))) return;
    grid_.cells.clear();
    grid_.height = grid_.used = 0;
    rows_ = row_ = column_ = 0;
}

void Reader::Sgr(const std::vector<long>& p) {
    if (p.empty()) {
        pen_ = Pen{};
        return;
    }
    for (size_t i = 0; i < p.size(); i++) {
        long n = p[i];
        if (n == 0) pen_ = Pen{};
        else if (n == 1) pen_.bold = true;
        else if (n == 5) pen_.blink = true;
        else if (n == 7) pen_.inverse = true;
        else if (n == 22) pen_.bold = false;
        else if (n == 25) pen_.blink = false;
        else if (n == 27) pen_.inverse = false;
        else if (n >= 30 && n <= 37) pen_.fg = kHueOfAnsi[n - 30];
        else if (n == 39) pen_.fg = 7;
        else if (n >= 40 && n <= 47) pen_.bg = kHueOfAnsi[n - 40];
        else if (n == 49) pen_.bg = 0;
        else if (n >= 90 && n <= 97) pen_.fg = kHueOfAnsi[n - 90] + 8;
        else if (n >= 100 && n <= 107) pen_.bg = kHueOfAnsi[n - 100] + 8;
        else if ((n == 38 || n == 48) && i + 1 < p.size()) {
            int& target = n == 38 ? pen_.fg : pen_.bg;
            if (p[i + 1] == 5 && i + 2 < p.size()) {
                if (p[i + 2] < 256) target = ColourOf256(p[i + 2]);
                i += 2;
            } else if (p[i + 1] == 2 && i + 4 < p.size()) {
                target = NearestEga(Channel(p[i + 2]), Channel(p[i + 3]), Channel(p[i + 4]));
                i += 4;
            } else {
                i++;
            }
        }
    }
}

void Reader::Sequence(char final, const std::vector<long>& p) {
    long first = p.empty() ? 0 : p[0];
    long count = std::max(first, 1L);
    switch (final) {
    case 'A': MoveTo(row_ - count, column_); break;
    case 'B': MoveTo(long(row_) + count, column_); break;
    case 'C': MoveTo(row_, long(column_) + count); break;
    case 'D': MoveTo(row_, std::min(column_, columns_) - count); break;
    case 'H':
    case 'f': MoveTo(first - 1, (p.size() > 1 ? p[1] : 1) - 1); break;
    case 's': savedRow_ = row_, savedColumn_ = column_; break;
    case 'u': row_ = savedRow_, column_ = savedColumn_; break;
    case 'J':
        if (first == 2) ClearScreen();
        break;
    case 'K': Erase(first); break;
    case 'm': Sgr(p); break;
    case 't':   // 24-bit colour of older editors: 0 background, 1 foreground, then RGB
        if (p.size() == 4 && (first == 0 || first == 1))
            (first == 1 ? pen_.fg : pen_.bg) =
                NearestEga(Channel(p[1]), Channel(p[2]), Channel(p[3]));
        break;
    default: break;   // any other sequence changes nothing
    }
}

// The escape sequence that starts at text[at] (ESC [); returns where the text goes on.
// Parameters are numbers separated by ';' or ':'; a sequence with a private marker or
// intermediate bytes is skipped whole; one broken off by a byte that can not stand in
// a sequence ends before that byte.
size_t Reader::Escape(const std::string& text, size_t at) {
    size_t start = at;
    at += 2;
    std::vector<long> params;
    long value = 0;
    bool digits = false, private_ = false, intermediate = false;
    for (; at < text.size(); at++) {
        if (at - start > size_t(kArtMaxEscapeBytes)) {
            error_ = ArtError::kLongEscape;
            return text.size();
        }
        unsigned char b = text[at];
        if (b >= '0' && b <= '9' && !intermediate) {
            value = std::min(kLargestNumber, value * 10 + (b - '0'));
            digits = true;
        } else if ((b == ';' || b == ':') && !intermediate) {
            if (params.size() < size_t(kMostParameters)) params.push_back(value);
            value = 0, digits = false;
        } else if (b >= 0x3C && b <= 0x3F && !intermediate) {
            private_ = true;
        } else if (b >= 0x20 && b <= 0x2F) {
            intermediate = true;
        } else if (b >= 0x40 && b <= 0x7E) {
            if (digits || !params.empty())
                if (params.size() < size_t(kMostParameters)) params.push_back(value);
            if (!private_ && !intermediate) Sequence(char(b), params);
            return at + 1;
        } else {
            return at;
        }
    }
    return at;
}

ArtError Reader::Read(const std::string& text) {
    for (size_t at = 0; at < text.size() && error_ == ArtError::kNone;) {
        uint8_t b = text[at];
        if (b == kEndOfText) break;
        if (b == 27) {
            if (at + 1 < text.size() && text[at + 1] == '[') at = Escape(text, at);
            else at++;   // a lone ESC is not drawn
            continue;
        }
        at++;
        if (b == '\n') row_++, column_ = 0;
        else if (b == '\r') continue;
        else if (b == '\t') Tab();
        else Put(b);
        if (row_ >= kArtMaxLines) error_ = ArtError::kTooLong;
    }
    if (error_ != ArtError::kNone) return error_;
    if (grid_.height == 0) return ArtError::kNoCharacters;
    grid_.cells.resize(size_t(grid_.height) * columns_);
    return ArtError::kNone;
}

// The editor's signature line (for art of 41 to 79 columns) at the end of the text.
size_t TextWithoutTag(const std::string& text) {
    size_t end = text.size();
    if (end < 2) return end;
    size_t lineStart = text.rfind("\r\n", end - 3);
    lineStart = lineStart == std::string::npos ? 0 : lineStart + 2;
    std::string last = text.substr(lineStart);
    for (int width = 41; width <= kAnsiMaxWidth; width++)
        if (last == AnsiTagLine(width)) return lineStart;
    return end;
}

// The width a line wraps after: --columns, else the SAUCE record's for character art,
// else 80.
int ColumnsOf(const SauceInfo& sauce, const ArtOptions& options) {
    if (options.columns > 0) return options.columns;
    bool character = sauce.present && sauce.dataType == 1 && sauce.fileType <= 2;
    return character && sauce.width > 0 ? sauce.width : 80;
}

}  // namespace

ArtError ReadAnsi(const std::string& bytes, const ArtOptions& options, CellGrid& grid,
                  std::string& note) {
    SauceInfo sauce = ReadSauce(bytes);
    int columns = ColumnsOf(sauce, options);
    if (columns > kArtMaxColumns) return ArtError::kTooWide;
    std::string text = bytes.substr(0, sauce.dataEnd);
    text = text.substr(0, std::min(text.find(char(kEndOfText)), text.size()));
    if (LooksLikeUtf8(text)) {
        long missing, blanked;
        text = Utf8ToCp437Text(text, missing, blanked);
        if (missing > 0)
            note = "UTF-8 text: " + std::to_string(missing) + " characters that CP437 lacks, " +
                   std::to_string(missing - blanked) + " taken to the nearest block, " +
                   std::to_string(blanked) + " to blanks";
    }
    if (options.dropEditorTag) text.resize(TextWithoutTag(text));
    bool ice = options.ice || (sauce.present && (sauce.flags & 1));
    Reader reader(grid, columns, ice);
    ArtError error = reader.Read(text);
    grid.sauce = sauce;
    return error;
}
