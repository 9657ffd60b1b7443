// The names of the colours and of the filling rules, as the status view shows them.
#include "core/commands.h"

std::string ColorName(int index) {
    static const char* const kNames[16] = {
        "Black", "Dark Blu", "Green", "Cyan", "Red", "Purple", "Brown", "Grey",
        "Dark Grey", "Blu", "Brite Green", "Brite Cyan", "Pink", "Brite Purple",
        "Yellow", "Wite"};
    return index >= 0 && index < 16 ? kNames[index] : "";
}

std::string FillRuleName(int rule) {
    switch (rule) {
    case 1: return "Fill Till Boarder Color (Solid)";
    case 2: return "Fill Till Boarder Color (Pattern)";
    case 3: return "Fill Till Any Other Color (Solid)";
    }
    return "";
}
