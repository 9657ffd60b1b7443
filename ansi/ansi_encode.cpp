// A whole picture encoded as an ANSI file in one piece, two pixel rows a text line:
// what the editor's converters write and what pixmonger-convert writes.
#include <cstring>
#include <string>
#include "ansi/ansi_writer.h"

std::string EncodeAnsi(const AnsiPixels& pixels, const AnsiStyle& style) {
    const int width = pixels.width;
    const size_t lineEnd = std::strlen(kAnsiLineEnd);
    std::string tag = style.tag && width > 40 ? AnsiTagLine(width) : "";
    std::string out(size_t(pixels.lines) * (size_t(width) * kAnsiCellBytes + lineEnd) +
                        tag.size(), '\0');
    char* at = out.data();
    for (int j = 0; j < pixels.lines; j++) {
        const int8_t* top = pixels.rows.data() + size_t(2 * j) * width;
        const int8_t* bottom = top + width;
        AnsiLineState line;
        if (style.ice)
            for (int k = 0; k < width; k++) at = PutIceCell(at, line, top[k], bottom[k], style.small);
        else if (style.small)
            for (int k = 0; k < width; k++) at = PutAnsiCell(at, line, top[k], bottom[k], true);
        else
            for (int k = 0; k < width; k++) at = PutAnsiCell(at, line, top[k], bottom[k], false);
        std::memcpy(at, kAnsiLineEnd, lineEnd);
        at += lineEnd;
    }
    std::memcpy(at, tag.data(), tag.size());
    at += tag.size();
    out.resize(size_t(at - out.data()));
    return out;
}
