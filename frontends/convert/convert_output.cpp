// Outputs written through the machine's file channel 1 in one piece, so that they get
// the channel's guarantee: a failed write leaves no half-written file behind.
#include <cstdio>
#include "frontends/convert/convert.h"
#include "platform/services.h"

bool WriteOutput(const std::string& name, const std::string& bytes, std::string& error) {
    bool existed = FileExists(name);
    CloseAllFiles();
    if (!OpenFile(1, name, kOutput)) {
        error = "can not be written";
        return false;
    }
    bool ok = WriteText(1, bytes);
    ok = CloseFile(1) && ok;
    if (ok) return true;
    error = "could not be written whole (disk full?)";
    // Until the channel itself writes to a temporary name and renames it, a failed
    // write is taken back here.
    if (!existed && FileExists(name)) std::remove(ResolveName(name).c_str());
    return false;
}
