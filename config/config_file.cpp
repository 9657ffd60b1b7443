// The configuration file PXM3.CFG: its keys, the factory file and its writer, and the
// number reader of its lines.
#include "config/config_file.h"
#include <cctype>
#include <cmath>
#include <cstdlib>
#include "platform/services.h"

// Turns the nine settings into lines of text and a line back into a number. An index into this
// table is also the index into the writer's values and the case number in ApplySetting, so the
// order must match in all of them. ReadSettingLine compares just two characters, so the first two
// letters of each name must stay distinct.
const ConfigKey kConfigKeys[9] = {
    {"SCREENCOLOR", "'Starting Bacground Color", 15},
    {"CURSORSTYLE", "'Cursor Style iz Dot Cursor", 1},
    {"DRAWINGCOLOR", "'Cursor Color startz az Black", 0},
    {"FOREGROUNDTEXT", "'Text Color for Menus", 15},
    {"BACKGROUNDTEXT", "'Background Color for Menus", 4},
    {"STATUSBAR", "'Status bar iz off", 0},
    {"PIXMONGERTAG", "'Pixmonger Tag iz on", 1},
    {"WIDTH", "'Screen Width iz 320", 320},
    {"HITE", "'Screen Hite iz 350", 350},
};

static const char* const kHeaderLines[7] = {
    "",
    "'   Yer very own personal Vexom CONFIG File.  Use this file to customize",
    "' Vexom Pixmonger seshunz.  To make changez, just use any text editor to",
    "' edit this file (Like EDIT that comes with DOS) and change tha numberz",
    "' after tha ekwul sines to yer liking.",
    "' You make take out any uv tha comments without affecting your set up.",
    "",
};

// Writes the header, then one line per setting; false if the open, a write or the close fails.
bool WriteConfigFile(const int values[9]) {
    if (!OpenFile(1, kConfigFileName, kOutput)) return false;
    bool ok = true;
    // WriteLine stands before ok, so a failed line doesn't stop the later ones from being tried.
    for (const char* line : kHeaderLines) ok = WriteLine(1, line) && ok;
    for (int i = 0; i < 9; i++) {
        std::string line = std::string(kConfigKeys[i].name) + "=" + std::to_string(values[i]);
        // Pads "WIDTH=320" from 9 to 32 characters; a longer line is not cut.
        if (line.size() < 32) line.resize(32, ' ');
        ok = WriteLine(1, line + kConfigKeys[i].comment) && ok;
    }
    // CloseFile comes first so that the channel is closed even after a failed write.
    return CloseFile(1) && ok;
}

double ConfigValue(const std::string& line) {
    size_t eq = line.find('=');
    if (eq == std::string::npos) return 0;
    size_t i = eq + 1;
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) i++;
    // The longest prefix that reads as a number: sign, digits, point, exponent.
    size_t start = i;
    if (i < line.size() && (line[i] == '+' || line[i] == '-')) i++;
    size_t digits = 0;
    while (i < line.size() && std::isdigit(static_cast<unsigned char>(line[i]))) i++, digits++;
    if (i < line.size() && line[i] == '.') {
        i++;
        while (i < line.size() && std::isdigit(static_cast<unsigned char>(line[i]))) i++, digits++;
    }
    // Digits on both sides of the point count: ".5" gives 0.5, but "-." gives 0.
    if (digits == 0) return 0;
    size_t mantissaEnd = i;
    if (i < line.size() && (line[i] == 'E' || line[i] == 'e' || line[i] == 'D' || line[i] == 'd')) {
        size_t j = i + 1;
        if (j < line.size() && (line[j] == '+' || line[j] == '-')) j++;
        size_t expStart = j;
        while (j < line.size() && std::isdigit(static_cast<unsigned char>(line[j]))) j++;
        // An exponent without digits is dropped, so "5E+" reads as 5.
        if (j > expStart) mantissaEnd = j;
    }
    std::string number = line.substr(start, mantissaEnd - start);
    // strtod doesn't know the D exponent: "1D2" becomes "1E2", 100.
    for (char& c : number)
        if (c == 'D' || c == 'd') c = 'E';
    double v = std::strtod(number.c_str(), nullptr);
    // An overflow such as "1E999" comes back as 1e9, keeping its sign.
    return std::isfinite(v) ? v : (v > 0 ? 1e9 : -1e9);
}
