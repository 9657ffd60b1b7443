// The overwrite question: asked only when the named file exists and is not empty.
#include "core/editor_state.h"
#include "dialogs/dialogs.h"
#include "platform/services.h"

int ConfirmOverwrite(const std::string& name) {
    CloseAllFiles();
    // A new name is left to the writer, which makes the file only once it is whole; an
    // existing file is opened for writing, so a write-protected one fails here.
    if (!FileExists(name)) return 0;
    if (!Trapped(OpenFile(1, name, kBinary))) return 0;
    int result = 0;
    if (FileLength(1) != 0) {
        SetMenuLines({"File Exists!  Overrite?(Y/N) "});
        MenuBox(1, 50, 140);
        std::string key = WaitForKey();
        result = key == "y" || key == "Y" ? 0 : -1;
    }
    CloseFile(1);
    return result;
}
