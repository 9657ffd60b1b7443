// BIN art: character and attribute pairs without a header, rows as wide as the SAUCE
// record says (its FileType byte holds half the width), 160 without one.
#include "frontends/convert/cells.h"

namespace {

constexpr int kDefaultWidth = 160;
constexpr int kBinaryText = 5;   // the SAUCE data type of BIN files

int WidthOf(const SauceInfo& sauce, const ArtOptions& options) {
    if (options.columns > 0) return options.columns;
    if (sauce.present && sauce.dataType == kBinaryText && sauce.fileType > 0)
        return 2 * sauce.fileType;
    return kDefaultWidth;
}

}  // namespace

ArtError ReadBin(const std::string& bytes, const ArtOptions& options, CellGrid& grid) {
    grid = CellGrid{};
    grid.sauce = ReadSauce(bytes);
    int width = WidthOf(grid.sauce, options);
    size_t size = grid.sauce.dataEnd;
    if (width > kArtMaxColumns) return ArtError::kTooWide;
    if (size % 2) return ArtError::kBinHalfCell;
    if (size == 0) return ArtError::kBinEmpty;
    long cells = long(size / 2), rows = (cells + width - 1) / width;
    if (rows > kArtMaxLines) return ArtError::kTooLong;
    if (rows * width > kArtMaxCells) return ArtError::kTooManyCells;
    bool ice = options.ice || (grid.sauce.present && (grid.sauce.flags & 1));
    grid.width = grid.used = width;
    grid.height = int(rows);
    grid.cells.assign(size_t(rows) * width, Cell{});
    for (long i = 0; i < cells; i++) {
        uint8_t ch = bytes[2 * i], attribute = bytes[2 * i + 1];
        int bg = attribute >> 4;
        grid.cells[i] = Cell{ch, uint8_t(attribute & 15), uint8_t(ice ? bg : bg & 7), 0};
    }
    return ArtError::kNone;
}
