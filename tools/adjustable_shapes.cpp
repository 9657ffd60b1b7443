// Adjustable shapes (A): the menu of the four interactive tools and the work buffer
// they borrow for the run of the command.
#include "core/commands.h"
#include "core/editor_state.h"
#include "dialogs/dialogs.h"
#include "platform/buffers.h"
#include "platform/graphics.h"
#include "tools/tool_support.h"

namespace {

// The stretched shapes save the background of their bounding rectangle, which may be
// the whole page: size workImage (8-byte elements) for a Bitmap image of the page.
int WorkImageLastElement()
{
    long bytes = BitmapImageSize(0, 0, 319, 349);
    long last = (bytes + 7) / 8 - 1;
    return last < 5000 ? 5000 : static_cast<int>(last);
}

int ToolMenu()
{
    static const char* const items[4] = {"Conecting Lines  ", "Curve            ",
                            "Rectangle        ", "Block            "};
    ItemMenu(items, 4, 190, 190);
    int choice = ChooseItem(4, 19, 19);
    RestorePage();
    return choice;
}

}  // namespace

void AdjustableShapes()
{
    // The trap stays armed for the stretched shapes and after the command.
    ArmTrap(2);
    if (!Trapped(ResizeBuffer(workImage, 0, WorkImageLastElement()))) {
        ShowError(2);
        ResizeBuffer(workImage, 0, 0);
        return;
    }
    int choice = ToolMenu();
    if (choice == 1) StretchShape(1);
    else if (choice == 2) CurveTool();
    else if (choice == 3) StretchShape(2);
    else if (choice == 4) StretchShape(3);
    ResizeBuffer(workImage, 0, 0);
}
