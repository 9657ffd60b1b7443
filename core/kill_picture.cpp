// K: start afresh with an empty page and the settings of the configuration file.
#include "core/commands.h"
#include "core/editor_state.h"
#include "dialogs/dialogs.h"
#include "platform/graphics.h"

void KillPicture() {
    SetMenuLines({"Kill Curent Pikcher?(Y/N)"});
    MenuBox(1, 50, 140);
    std::string key = WaitForKey();
    if (key != "y" && key != "Y") {
        RestorePage();
        return;
    }
    ConfigurationStep(true);
    FillBox(0, 0, 639, 349, 0);
    FillBox(0, 0, ed.pageRight, ed.pageBottom, ed.pageColor);
    CaptureImage(0, 0, ed.pageRight, ed.pageBottom, undoImage, 0);
    CaptureImage(0, ed.statusBarY, 319, ed.statusBarY + 19, statusBarBackground, 1);
    if (ed.errorCode != 0) ShowError(ed.errorCode);   // a config file that could not be made
}
