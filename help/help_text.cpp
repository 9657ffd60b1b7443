// The help text split into its lines (LF or CR LF line ends).
#include "help/help_text.h"

std::vector<std::string> HelpTextLines() {
    std::vector<std::string> lines;
    std::string line;
    for (std::size_t i = 0; i < kHelpTextSize; i++) {
        char c = static_cast<char>(kHelpTextBytes[i]);
        if (c == '\n') {
            lines.push_back(line);
            line.clear();
        } else if (c != '\r') {
            line += c;
        }
    }
    if (!line.empty()) lines.push_back(line);
    return lines;
}
