// A picture as the editor's ANSI file: pixel (x, y) is the top half of cell (x, y / 2)
// when y is even, the bottom half when odd (black below an odd last row); then the
// SAUCE record when asked for, its text in CP437.
#include <algorithm>
#include <cstring>
#include <ctime>
#include "ansi/ansi_writer.h"
#include "frontends/convert/convert.h"
#include "platform/cp437.h"

namespace {

void PutField(std::string& record, size_t at, size_t size, const std::string& text) {
    record.replace(at, std::min(size, text.size()), text.substr(0, size));
}

void PutNumber(std::string& record, size_t at, int bytes, long value) {
    for (int i = 0; i < bytes; i++) record[at + i] = char(value >> (8 * i) & 255);
}

// A --sauce field as CP437 within its size; false with the reason.
bool CheckField(std::string& text, const char* name, size_t size, std::string& error) {
    std::string cp437;
    if (!Utf8TextToCp437(text, cp437)) {
        error = std::string("--sauce: the ") + name + " holds a character that CP437 lacks";
        return false;
    }
    if (cp437.size() > size) {
        error = std::string("--sauce: the ") + name + " is longer than " + std::to_string(size) +
                " characters";
        return false;
    }
    text = cp437;
    return true;
}

}  // namespace

std::string Today() {
    std::time_t now = std::time(nullptr);
    char text[16] = "00000000";
    if (std::tm* t = std::localtime(&now)) std::strftime(text, sizeof text, "%Y%m%d", t);
    return text;
}

bool CheckSauceFields(ConvertOptions& options, std::string& error) {
    return CheckField(options.title, "title", 35, error) &&
           CheckField(options.author, "author", 20, error) &&
           CheckField(options.group, "group", 20, error);
}

std::string SauceRecord(const ConvertOptions& options, long fileSize, int width, int lines,
                        const std::string& date) {
    std::string record(128, '\0');
    PutField(record, 0, 7, "SAUCE00");
    PutField(record, 7, 35, std::string(35, ' '));
    PutField(record, 42, 20, std::string(20, ' '));
    PutField(record, 62, 20, std::string(20, ' '));
    PutField(record, 7, 35, options.title);
    PutField(record, 42, 20, options.author);
    PutField(record, 62, 20, options.group);
    PutField(record, 82, 8, date);
    PutNumber(record, 90, 4, fileSize);
    record[94] = 1;   // character
    record[95] = 1;   // ANSi
    // Art narrower than the screen is recorded as 80 wide: its lines end with CR LF
    // before the last column, and a viewer that wrapped at a narrower recorded width
    // would wrap each full line and then take the CR LF for an empty line.
    PutNumber(record, 96, 2, std::max(width, 80));
    PutNumber(record, 98, 2, lines);
    record[105] = options.ice ? 1 : 0;
    PutField(record, 106, 22, "IBM VGA");   // the font the art is drawn for
    return std::string(1, char(26)) + record;
}

std::string AnsiFileOf(const Picture& picture, const ConvertOptions& options) {
    AnsiPixels pixels;
    pixels.width = picture.width;
    pixels.lines = (picture.height + 1) / 2;
    pixels.rows.assign(size_t(2 * pixels.lines) * picture.width, 0);
    for (size_t i = 0; i < picture.pixels.size(); i++) pixels.rows[i] = int8_t(picture.pixels[i]);
    AnsiStyle style;
    style.small = options.small;
    style.tag = options.tag;
    style.ice = options.ice;
    std::string file = EncodeAnsi(pixels, style);
    if (!options.sauce) return file;
    int lines = pixels.lines + (options.tag && picture.width > 40 ? 1 : 0);
    return file + SauceRecord(options, long(file.size()), picture.width, lines, Today());
}
