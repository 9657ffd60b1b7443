// M: asks the nine settings anew and rewrites PXM3.CFG; they count from the next
// start or the next Kill Pikcher.
#include "config/config_file.h"
#include "core/commands.h"
#include "core/editor_state.h"
#include "dialogs/dialogs.h"

void ModifyConfig() {
    static const struct { const char* label; int min, max; } kPrompts[9] = {
        {"New Page Color:", 0, 15},
        {"Cursor Style:", 1, 3},
        {"Startup Cursor Color:", 0, 15},
        {"Menyew Text Color:", 0, 15},
        {"Menyew Background Color:", 0, 15},
        {"Status Bar (1=On 0=Off):", 0, 1},
        {"Pixmonger Tag (1=On 0=Off):", 0, 1},
        {"Screen Width:", 2, 320},
        {"Screen Hite:", 2, 350},
    };
    SetMenuLines({"Modify Your Config File?(Y/N) "});
    MenuBox(1, 50, 20);
    std::string key = WaitForKey();
    RestorePage();
    if (key != "y" && key != "Y") return;
    int values[9];
    for (int i = 0; i < 9; i++) {
        values[i] = NumberPrompt(kPrompts[i].label, kPrompts[i].min, kPrompts[i].max, 20, 50,
                                 kConfigKeys[i].factory);
        RestorePage();
    }
    if (!WriteConfigFile(values)) {
        ShowError(1);   // a read-only folder or file, a full disk: the old file stands
        return;
    }
    SetMenuLines({"Config File Modified.  Next", "seshun will begin with thoze",
                  "changez.  Uze 'K' to reset ", "yer seshun with yer new    ",
                  "config file.               ", "  Press a key to continyew."});
    MenuBox(6, 20, 20);
    WaitForKey();
    RestorePage();
}
