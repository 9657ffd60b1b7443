// Files of the emulated machine: numbered channels as DOS has them, names matched
// without regard to case when the file exists, and the lookup of the program's data
// files.
#include <sys/stat.h>
#include <dirent.h>
#include <unistd.h>
#include <cctype>
#include <cstdio>
#include <map>
#include <vector>
#include <algorithm>
#include "platform/services.h"

namespace {

struct Channel {
    std::FILE* file = nullptr;
    FileMode mode = kInput;
};

std::map<int, Channel> channels;   // open channels by number
std::string dataDirectory;         // set by the front end

bool IsDirectory(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool Exists(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0;
}

bool SameNoCase(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); i++)
        if (std::tolower((unsigned char)a[i]) != std::tolower((unsigned char)b[i])) return false;
    return true;
}

// The entry of folder dir named like name without regard to case; the first one in
// sorted order when several match, "" when none.
std::string MatchInFolder(const std::string& dir, const std::string& name) {
    DIR* d = opendir(dir.empty() ? "." : dir.c_str());
    if (!d) return "";
    std::vector<std::string> found;
    while (dirent* e = readdir(d))
        if (SameNoCase(e->d_name, name)) found.push_back(e->d_name);
    closedir(d);
    if (found.empty()) return "";
    std::sort(found.begin(), found.end());
    return found.front();
}

Channel* OpenChannel(int channel) {
    auto it = channels.find(channel);
    return it == channels.end() ? nullptr : &it->second;
}

// Between reads and writes of a file opened for both, the stream must be positioned.
void Reposition(Channel& c) { std::fseek(c.file, 0, SEEK_CUR); }

}  // namespace

std::string ResolveName(const std::string& name) {
    if (name.empty() || Exists(name)) return name;
    // Walk the path a part at a time; the first part that matches nothing ends the walk
    // and the rest is kept as given.
    std::string path = name[0] == '/' ? "/" : "";
    size_t at = name[0] == '/' ? 1 : 0;
    while (at <= name.size()) {
        size_t slash = name.find('/', at);
        if (slash == std::string::npos) slash = name.size();
        std::string part = name.substr(at, slash - at);
        std::string candidate = path + part;
        if (!part.empty() && !Exists(candidate)) {
            std::string match = part == "." || part == ".." ? "" : MatchInFolder(path, part);
            if (match.empty()) return path + name.substr(at);
            candidate = path + match;
        }
        if (slash == name.size()) return candidate;
        path = candidate + "/";
        at = slash + 1;
    }
    return name;
}

bool FileExists(const std::string& name) {
    if (name.empty()) return false;
    std::string path = ResolveName(name);
    return Exists(path) && !IsDirectory(path);
}

bool OpenFile(int channel, const std::string& name, FileMode mode) {
    if (name.empty() || OpenChannel(channel)) return false;
    std::string path = ResolveName(name);
    if (IsDirectory(path)) return false;
    std::FILE* f = nullptr;
    switch (mode) {
    case kOutput: f = std::fopen(path.c_str(), "wb"); break;
    case kInput: f = std::fopen(path.c_str(), "rb"); break;
    case kBinary:
        f = std::fopen(path.c_str(), "r+b");
        if (!f && !Exists(path)) f = std::fopen(path.c_str(), "w+b");
        break;
    }
    if (!f) return false;
    channels[channel] = Channel{f, mode};
    return true;
}

bool CloseFile(int channel) {
    Channel* c = OpenChannel(channel);
    if (!c) return true;
    // What stdio still holds reaches the disk only here: a full disk shows now.
    bool ok = std::ferror(c->file) == 0;
    ok = std::fclose(c->file) == 0 && ok;
    channels.erase(channel);
    return ok;
}

void CloseAllFiles() {
    for (auto& [number, c] : channels) std::fclose(c.file);
    channels.clear();
}

bool IsOpen(int channel) { return OpenChannel(channel) != nullptr; }

long FileLength(int channel) {
    Channel* c = OpenChannel(channel);
    if (!c) return 0;
    std::fflush(c->file);
    struct stat st;
    if (fstat(fileno(c->file), &st) != 0) return 0;
    return long(st.st_size);
}

bool AtEndOfFile(int channel) {
    Channel* c = OpenChannel(channel);
    if (!c) return true;
    long at = std::ftell(c->file);
    return at < 0 || at >= FileLength(channel);
}

bool WriteText(int channel, const std::string& text) {
    Channel* c = OpenChannel(channel);
    if (!c || c->mode == kInput) return false;
    if (c->mode == kBinary) Reposition(*c);
    return std::fwrite(text.data(), 1, text.size(), c->file) == text.size();
}

bool WriteLine(int channel, const std::string& text) {
    return WriteText(channel, text + "\r\n");
}

bool ReadLine(int channel, std::string& line) {
    line.clear();
    Channel* c = OpenChannel(channel);
    if (!c || c->mode == kOutput) return false;
    if (c->mode == kBinary) Reposition(*c);
    int ch = std::getc(c->file);
    if (ch == EOF) return false;
    while (ch != EOF && ch != '\n' && ch != '\r') {
        line += char(ch);
        ch = std::getc(c->file);
    }
    if (ch == '\r') {   // CR LF is one line end, a lone CR another
        int next = std::getc(c->file);
        if (next != '\n' && next != EOF) std::ungetc(next, c->file);
    }
    return true;
}

bool KillFile(const std::string& name) {
    if (!FileExists(name)) return false;
    return std::remove(ResolveName(name).c_str()) == 0;
}

void SetDataDirectory(const std::string& dir) { dataDirectory = dir; }

std::string DataDirectoryBesideProgram() {
    char exe[4096];
    ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
    if (n <= 0) return "data";
    std::string path(exe, size_t(n));
    size_t slash = path.rfind('/');
    return (slash == std::string::npos ? "." : path.substr(0, slash)) + "/data";
}

std::string FindDataFile(const std::string& name) {
    if (FileExists(name)) return ResolveName(name);
    std::vector<std::string> folders = {dataDirectory};
#ifdef PIXMONGER_INSTALL_DATA_DIR
    folders.push_back(PIXMONGER_INSTALL_DATA_DIR);
#endif
    for (const std::string& dir : folders) {
        if (dir.empty()) continue;
        std::string path = dir + (dir.back() == '/' ? "" : "/") + name;
        if (FileExists(path)) return ResolveName(path);
    }
    return name;
}
