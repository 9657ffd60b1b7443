// The text pixel maps of assets/ (the fool's poses, the pencil, the icon): one
// character a pixel, 0-9 and A-F an EGA colour, '.' clear; lines starting with # are
// comments.
#pragma once
#include <string>
#include <vector>

// Rows of colours, -1 where the picture is clear.
using PixelMap = std::vector<std::vector<int>>;

// Reads a map; false when the file is missing or holds a character that is neither.
bool ReadMap(const std::string& path, PixelMap& map);
