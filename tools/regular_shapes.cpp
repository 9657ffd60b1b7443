// Regular shapes (R): a circle, ellipse or arc, a line, a box or a block drawn once
// from numbers typed into prompts.
#include "core/commands.h"
#include "core/editor_state.h"
#include "dialogs/dialogs.h"
#include "platform/graphics.h"
#include "tools/tool_support.h"

namespace {

// Degrees to radians as the shape tools have always converted them.
constexpr float kDegreesPerRadian = 57.324f;
// The eccentricity that gives equal half-axes.
constexpr float kRoundEccentricity = 55.0f;

// Window position of every prompt of this command.
constexpr int kPromptX = 20, kPromptY = 150;

int ShapeMenu()
{
    static const char* const items[4] = {"Circle  ", "Line    ", "Box     ", "Block   "};
    ItemMenu(items, 4, 120, 120);
    int choice = ChooseItem(4, 19, 19);
    RestorePage();
    return choice;
}

int Ask(const char* label, int min, int max, double deflt, bool restore)
{
    int value = NumberPrompt(label, min, max, kPromptX, kPromptY, deflt);
    if (restore) RestorePage();
    return value;
}

void Circle()
{
    int x = Ask("X Midpoint:", 0, 320, ed.pageRight / 2.0, false);
    int y = Ask("Y Midpoint:", 0, 350, ed.pageBottom / 2.0, true);
    int radius = Ask("Radius:", 1, 500, 10, true);
    int colour = Ask("Color:", 0, 15, 0, true);
    int startDegrees = Ask("Starting Point (Degrees):", 0, 360, 0, true);
    int endDegrees = Ask("Ending Point (Degrees):", 0, 360, 360, true);
    int eccentricity = Ask("Ecentricity:", 1, 999, 50, true);
    float start = startDegrees / kDegreesPerRadian;
    float end = endDegrees / kDegreesPerRadian;
    float aspect = eccentricity / kRoundEccentricity;
    DrawEllipse(x, y, radius, colour, start, end, aspect);
}

// Line, Box and Block: two end points in any order and a colour.
void StraightShape(int choice)
{
    int x1 = Ask("Endpoint 1 X:", 0, 320, 0, false);
    int y1 = Ask("Endpoint 1 Y:", 0, 350, 0, false);
    int x2 = Ask("Endpoint 2 X:", 0, 320, ed.pageRight, false);
    int y2 = Ask("Endpoint 2 Y:", 0, 350, ed.pageBottom, true);
    int colour = Ask("Color:", 0, 15, 0, true);
    if (choice == 2) DrawLine(x1, y1, x2, y2, colour, -1);
    else if (choice == 3) DrawBox(x1, y1, x2, y2, colour, -1);
    else FillBox(x1, y1, x2, y2, colour);
}

}  // namespace

void RegularShapes()
{
    int choice = ShapeMenu();
    if (choice == 1) Circle();
    else if (choice >= 2 && choice <= 4) StraightShape(choice);
}
