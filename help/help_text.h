// The built-in help text: the bytes of assets/help/HELP.TXT, compiled in at build time,
// and the text split into its lines.
#pragma once
#include <cstddef>
#include <string>
#include <vector>

extern const unsigned char kHelpTextBytes[];
extern const std::size_t kHelpTextSize;

// The lines of the help text, CP437, without line ends.
std::vector<std::string> HelpTextLines();
