// The working folder of a run and the data folder found from the program's own place.
#include "platform/work_folder.h"
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#ifndef PIXMONGER_DATA_FROM_BIN
// Joined to the program's folder, not the current directory; a build can define another value.
#define PIXMONGER_DATA_FROM_BIN "../share/pixmonger"
#endif

namespace {

std::string HomeFolder() {
    const char* home = std::getenv("HOME");
    // An empty HOME counts as unset.
    if (home && *home) return home;
    const passwd* pw = getpwuid(getuid());
    return pw && pw->pw_dir ? pw->pw_dir : "";
}

bool IsFolder(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace

std::string ExpandHome(const std::string& path) {
    // A name after the ~, as in ~name/x, leaves the path unchanged.
    if (path.empty() || path[0] != '~' || (path.size() > 1 && path[1] != '/')) return path;
    std::string home = HomeFolder();
    if (home.empty()) return path;
    // Drops just the ~: with home /home/u, ~/pics gives /home/u/pics.
    return home + path.substr(1);
}

bool EnterWorkFolder(const std::string& path, std::string& error) {
    std::error_code ec;
    std::filesystem::create_directories(path, ec);
    // An error does not count when the folder is there anyway; chdir then decides.
    if (ec && !IsFolder(path)) {
        error = "can not make " + path + ": " + ec.message();
        return false;
    }
    if (chdir(path.c_str()) != 0) {
        error = "can not work in " + path + ": " + std::strerror(errno);
        return false;
    }
    return true;
}

std::string DataDirectoryFor(const std::string& programPath) {
    std::filesystem::path folder = std::filesystem::path(programPath).parent_path();
    // A bare program name has no parent path. A relative result holds only until EnterWorkFolder
    // changes the current directory.
    if (folder.empty()) folder = ".";
    std::filesystem::path beside = folder / "data";
    if (IsFolder(beside.string())) return beside.string();
    // Folds .. by text, without looking at the disk: /usr/bin gives /usr/share/pixmonger, existing
    // or not.
    return (folder / PIXMONGER_DATA_FROM_BIN).lexically_normal().string();
}
