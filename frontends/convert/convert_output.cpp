// Outputs written through the machine's file channel 1 in one piece, so that they get
// the channel's guarantee: the file is replaced only when every byte is on the disk,
// and a failed write leaves the old file, or none, behind. "-" is standard output.
#include <cstdio>
#include "frontends/convert/convert.h"
#include "platform/services.h"

bool WriteOutput(const std::string& name, const std::string& bytes, std::string& error) {
    if (name == "-") {
        bool ok = std::fwrite(bytes.data(), 1, bytes.size(), stdout) == bytes.size();
        if (std::fflush(stdout) == 0 && ok) return true;
        error = "could not be written whole";
        return false;
    }
    CloseAllFiles();
    if (!OpenFile(1, name, kOutput)) {
        error = "can not be written";
        return false;
    }
    bool ok = WriteText(1, bytes);
    ok = CloseFile(1) && ok;
    if (ok) return true;
    error = "could not be written whole (disk full?)";
    return false;
}
