// The texts of what can be wrong with a file of art, in one table; the limits they
// name are the readers' (cells.h).
#include "frontends/convert/cells.h"

namespace {

// Turns an ArtError into a fixed English phrase by searching a constant table of code and text
// pairs. The phrases carry no file name, so a caller that wants one has to add it.
struct ErrorText {
    ArtError error;
    const char* text;
};

// Rows are found by their code, not by position, so their order is free. The limits are spelled
// out inside the strings and do not follow a change to the readers' constants.
constexpr ErrorText kTexts[] = {
    {ArtError::kNone, ""},
    {ArtError::kFileTooLarge, "larger than 128 MB, the most that is read"},
    {ArtError::kTooWide, "wider than 1000 columns, the most that is read"},
    {ArtError::kTooLong, "longer than 100000 lines, the most that is read"},
    {ArtError::kTooManyCells, "more than 8000000 cells, the most that is read"},
    {ArtError::kLongEscape, "an escape sequence runs on for more than 256 bytes"},
    {ArtError::kTooMuchWork, "clears and erases more than 64000000 cells, the most that is drawn"},
    {ArtError::kNoCharacters, "holds no characters"},
    {ArtError::kNotXbin, "not an XBin file (no XBIN header)"},
    {ArtError::kXbinNoSize, "damaged XBin file (its header gives no width or height)"},
    {ArtError::kXbinFontHeight, "damaged XBin file (a font higher than 32 pixels)"},
    {ArtError::kXbinCutInPalette, "damaged XBin file (cut short in its palette)"},
    {ArtError::kXbinCutInFont, "damaged XBin file (cut short in its font)"},
    {ArtError::kXbinCutInImage, "damaged XBin file (cut short in its image)"},
    {ArtError::kXbinRunPastEnd, "damaged XBin file (a run goes past its last cell)"},
    {ArtError::kBinHalfCell, "damaged BIN file (it ends inside a cell)"},
    {ArtError::kBinEmpty, "damaged BIN file (it holds no cells)"},
};

}  // namespace

// The pointer returned is to a string literal, so it stays valid for the whole run and must not be
// freed. kNone gives an empty text, not null.
const char* ArtErrorText(ArtError error) {
    for (const ErrorText& e : kTexts)
        if (e.error == error) return e.text;
    // Reached by a code with no row above, so a new ArtError shows this general text until it gets
    // its own.
    return "damaged file";
}
