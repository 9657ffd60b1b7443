// Reading the text pixel maps that the sprite sheet and the icon are drawn from.
#include "assets/pixel_map.h"
#include <fstream>

bool ReadMap(const std::string& path, PixelMap& map) {
    std::ifstream in(path);
    if (!in) return false;
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line[0] == '#') continue;
        std::vector<int> row;
        for (char c : line) {
            if (c == '\r') continue;
            if (c == '.') row.push_back(-1);
            else if (c >= '0' && c <= '9') row.push_back(c - '0');
            else if (c >= 'A' && c <= 'F') row.push_back(c - 'A' + 10);
            else return false;
        }
        map.push_back(row);
    }
    return true;
}
