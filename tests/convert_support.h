// What the converter's tests share: a terminal model that reads an ANSI text line back
// into the colours each cell shows, runs of pixmonger-convert in the test's folder, and
// pictures of EGA colours as RGB bytes.
#pragma once
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>
#include "frontends/convert/convert.h"
#include "platform/machine.h"

// The colours a terminal shows for each cell of one text line (SGR 0, 1, 5, 30-37,
// 40-47; blink as a bright background when ice is set, else ignored).
struct ShownCell { int top, bottom; };
inline std::vector<ShownCell> ShowLine(const std::string& text, bool ice) {
    static const int kHue[8] = {0, 4, 2, 6, 1, 5, 3, 7};   // ANSI order to screen colours
    int fg = 7, bg = 0;
    bool bold = false, blink = false;
    std::vector<ShownCell> cells;
    for (size_t i = 0; i < text.size(); i++) {
        unsigned char c = text[i];
        if (c == 27 && i + 1 < text.size() && text[i + 1] == '[') {
            size_t end = text.find('m', i);
            std::string params = text.substr(i + 2, end - i - 2);
            if (params.empty()) params = "0";
            std::stringstream in(params);
            std::string p;
            while (std::getline(in, p, ';')) {
                int n = p.empty() ? 0 : std::stoi(p);
                if (n == 0) fg = 7, bg = 0, bold = blink = false;
                else if (n == 1) bold = true;
                else if (n == 5) blink = true;
                else if (n >= 30 && n <= 37) fg = kHue[n - 30];
                else if (n >= 40 && n <= 47) bg = kHue[n - 40];
            }
            i = end;
            continue;
        }
        if (c == '\r' || c == '\n') continue;
        int f = fg + (bold ? 8 : 0), b = bg + (ice && blink ? 8 : 0);
        if (c == ' ') cells.push_back({b, b});
        else if (c == 219) cells.push_back({f, f});
        else if (c == 223) cells.push_back({f, b});
        else if (c == 220) cells.push_back({b, f});
        else cells.push_back({-1, -1});
    }
    return cells;
}

// The text lines of an ANSI file (each up to its CR LF).
inline std::vector<std::string> AnsiLines(const std::string& file) {
    std::vector<std::string> lines;
    size_t at = 0;
    while (at < file.size()) {
        size_t end = file.find("\r\n", at);
        if (end == std::string::npos) break;
        lines.push_back(file.substr(at, end - at));
        at = end + 2;
    }
    return lines;
}

struct ConvertRun {
    int status = -1;
    std::string errors;   // standard error
};

// Runs pixmonger-convert with the arguments in the current folder, after a shell
// prefix when one is given (a time limit, a file size limit).
inline ConvertRun RunConvertUnder(const std::string& prefix, const std::string& args) {
    std::string command = (prefix.empty() ? "" : prefix + " ") + CONVERT_BIN + " " + args +
                          " >convert.out 2>convert.err";
    ConvertRun run;
    int raw = std::system(command.c_str());
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    std::ifstream in("convert.err", std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    run.errors = s.str();
    std::remove("convert.out");
    std::remove("convert.err");
    return run;
}

// Runs pixmonger-convert with the arguments in the current folder.
inline ConvertRun RunConvert(const std::string& args) { return RunConvertUnder("", args); }

// A picture's pixels as RGB bytes, three a pixel, in the EGA colours.
inline std::vector<uint8_t> RgbOf(const Picture& p) {
    std::vector<uint8_t> rgb;
    for (uint8_t c : p.pixels)
        for (int shift : {16, 8, 0}) rgb.push_back(uint8_t(kEgaPalette[c] >> shift));
    return rgb;
}
