// Files of the emulated machine: numbered channels as DOS has them, names matched
// without regard to case when the file exists, files written whole through a
// temporary beside them, and the lookup of the program's data files. Only plain files
// are opened; a file is removed only when it is plain, and the file a failed load
// opened is removed only when that very opening made it.
#include <sys/stat.h>
#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <unordered_map>
#include <vector>
#include <algorithm>
#include "platform/file_writing.h"
#include "platform/services.h"
#include "platform/work_folder.h"

namespace {

struct Channel {
    std::FILE* file = nullptr;
    FileMode mode = kInput;
    bool replacing = false;   // output through a temporary file: out holds it
    ReplacingFile out;
    std::string made;         // the path, when opening this channel created the file
};

// Open channels by number. Temporaries of channels still open when the program ends
// are removed: their targets keep what they held.
struct OpenChannels : std::map<int, Channel> {
    ~OpenChannels() {
        for (auto& [number, c] : *this)
            if (c.replacing) AbandonReplacing(c.out);
    }
};

OpenChannels channels;
std::string dataDirectory;         // set by the front end
long diskSpaceLeft = -1;           // the test hook's limit, -1 for none

bool IsDirectory(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool Exists(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0;
}

// A folder entry of that name, be it a link that leads nowhere.
bool HasEntry(const std::string& path) {
    struct stat st;
    return lstat(path.c_str(), &st) == 0;
}

std::string Lower(const std::string& s) {
    std::string l = s;
    for (char& c : l) c = char(std::tolower((unsigned char)c));
    return l;
}

// The names of a folder as one reading found them, by their lower-case form: the first
// name in sorted order of those that look alike.
using FolderNames = std::unordered_map<std::string, std::string>;

// While a batch or a save keeps them, the names of every folder the lookup looked
// into, read once, by device and inode of the folder; the files the program makes
// meanwhile are added as they are made.
struct FolderId {
    dev_t device;
    ino_t inode;
    bool operator<(const FolderId& o) const {
        return device != o.device ? device < o.device : inode < o.inode;
    }
};
std::map<FolderId, FolderNames> keptFolders;
// The folders so kept by the text that names them, each looked at once: a batch's
// files are all in a few folders, and every look at a folder's own entry contends
// with the other workers making files in it.
std::unordered_map<std::string, FolderId> keptFolderIds;
int keepingNames = 0;

void AddName(FolderNames& names, const std::string& name) {
    auto [it, added] = names.try_emplace(Lower(name), name);
    if (!added && name < it->second) it->second = name;
}

FolderNames ReadFolderNames(const std::string& dir) {
    FolderNames names;
    if (DIR* d = opendir(dir.empty() ? "." : dir.c_str())) {
        while (dirent* e = readdir(d)) AddName(names, e->d_name);
        closedir(d);
    }
    return names;
}

bool IdOfFolder(const std::string& dir, FolderId& id) {
    if (keepingNames > 0) {
        auto known = keptFolderIds.find(dir);
        if (known != keptFolderIds.end()) return id = known->second, true;
    }
    struct stat st;
    if (stat(dir.empty() ? "." : dir.c_str(), &st) != 0) return false;
    id = FolderId{st.st_dev, st.st_ino};
    if (keepingNames > 0) keptFolderIds.emplace(dir, id);
    return true;
}

// The entry of folder dir (empty, or ending in '/') named like name without regard to
// case; the first one in sorted order when several match, "" when none. A kept folder
// is read again when the entry it names has gone.
std::string MatchInFolder(const std::string& dir, const std::string& name) {
    FolderId id;
    if (keepingNames == 0 || !IdOfFolder(dir, id)) {
        std::string lower = Lower(name), first;
        if (DIR* d = opendir(dir.empty() ? "." : dir.c_str())) {
            while (dirent* e = readdir(d))
                if (Lower(e->d_name) == lower && (first.empty() || e->d_name < first))
                    first = e->d_name;
            closedir(d);
        }
        return first;
    }
    auto kept = keptFolders.find(id);
    if (kept == keptFolders.end()) kept = keptFolders.emplace(id, ReadFolderNames(dir)).first;
    auto it = kept->second.find(Lower(name));
    if (it == kept->second.end()) return "";
    if (HasEntry(dir + it->second)) return it->second;
    kept->second = ReadFolderNames(dir);
    it = kept->second.find(Lower(name));
    return it == kept->second.end() ? "" : it->second;
}

Channel* OpenChannel(int channel) {
    auto it = channels.find(channel);
    return it == channels.end() ? nullptr : &it->second;
}

// Between reads and writes of a file opened for both, the stream must be positioned.
void Reposition(Channel& c) { std::fseek(c.file, 0, SEEK_CUR); }

std::string FolderOf(const std::string& path) {
    size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

bool CloseChannel(Channel& c) {
    if (c.replacing) return FinishReplacing(c.out);
    // What stdio still holds reaches the disk only here: a full disk shows now.
    bool ok = std::ferror(c.file) == 0;
    return std::fclose(c.file) == 0 && ok;
}

}  // namespace

void KeepFolderNames() { keepingNames++; }

void ForgetFolderNames() {
    if (keepingNames > 0 && --keepingNames == 0) {
        keptFolders.clear();
        keptFolderIds.clear();
    }
}

void NoteFileMade(const std::string& path) {
    FolderId id;
    if (keepingNames == 0 || !IdOfFolder(FolderOf(path), id)) return;
    auto kept = keptFolders.find(id);
    if (kept == keptFolders.end()) return;
    size_t slash = path.rfind('/');
    AddName(kept->second, slash == std::string::npos ? path : path.substr(slash + 1));
}

bool MayWrite(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 && (st.st_mode & 0222) != 0 &&
           access(path.c_str(), W_OK) == 0;
}

size_t DiskWrite(std::FILE* file, const void* data, size_t n) {
    size_t allowed = n;
    if (diskSpaceLeft >= 0 && n > size_t(diskSpaceLeft)) allowed = size_t(diskSpaceLeft);
    size_t written = allowed > 0 ? std::fwrite(data, 1, allowed, file) : 0;
    if (diskSpaceLeft >= 0) diskSpaceLeft -= long(written);
    if (written < n) errno = ENOSPC;
    return written;
}

void SetDiskSpaceLeft(long bytes) { diskSpaceLeft = bytes < 0 ? -1 : bytes; }

std::string ResolveName(const std::string& name) {
    if (name.empty() || HasEntry(name)) return name;
    // Walk the path a part at a time; the first part that matches nothing ends the walk
    // and the rest is kept as given.
    std::string path = name[0] == '/' ? "/" : "";
    size_t at = name[0] == '/' ? 1 : 0;
    bool asGiven = true;   // every part so far as the name has it
    while (at <= name.size()) {
        size_t slash = name.find('/', at);
        if (slash == std::string::npos) slash = name.size();
        std::string part = name.substr(at, slash - at);
        std::string candidate = path + part;
        // The whole name as given was looked at already: it is no entry.
        bool known = asGiven && slash == name.size();
        if (!part.empty() && (known || !HasEntry(candidate))) {
            std::string match = part == "." || part == ".." ? "" : MatchInFolder(path, part);
            if (match.empty()) return path + name.substr(at);
            candidate = path + match;
            asGiven = false;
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
    struct stat st;
    bool exists = stat(path.c_str(), &st) == 0;
    if (exists && S_ISDIR(st.st_mode)) return false;
    Channel c;
    c.mode = mode;
    switch (mode) {
    case kOutput:   // a FIFO or a device is refused: nothing to replace, nothing to wait for
        if (BeginReplacing(path, c.out)) {
            c.file = c.out.file;
            c.replacing = true;
        }
        break;
    case kInput: c.file = OpenPlainFile(path, false); break;
    case kBinary:
        if (exists) {
            if (MayWrite(path)) c.file = OpenPlainFile(path, true);
        } else if (MayWrite(FolderOf(path))) {
            // Made here and only here, so that what this channel made is known.
            int fd = open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
            c.file = fd < 0 ? nullptr : fdopen(fd, "w+b");
            if (c.file) {
                c.made = path;
                NoteFileMade(path);
            } else if (fd >= 0) {
                close(fd);
                unlink(path.c_str());
            }
        }
        break;
    }
    if (!c.file) return false;
    channels[channel] = c;
    return true;
}

bool CloseFile(int channel) {
    Channel* c = OpenChannel(channel);
    if (!c) return true;
    bool ok = CloseChannel(*c);
    channels.erase(channel);
    return ok;
}

void CloseAllFiles() {
    for (auto& [number, c] : channels) CloseChannel(c);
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
    if (c->replacing) return WriteReplacing(c->out, text.data(), text.size());
    if (c->mode == kBinary) Reposition(*c);
    return DiskWrite(c->file, text.data(), text.size()) == text.size();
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

bool AbandonFile(int channel) {
    Channel* c = OpenChannel(channel);
    if (!c) return true;
    std::string made = c->made;
    struct stat open, named;
    bool same = !made.empty() && fstat(fileno(c->file), &open) == 0 &&
                lstat(made.c_str(), &named) == 0 && S_ISREG(named.st_mode) &&
                open.st_dev == named.st_dev && open.st_ino == named.st_ino;
    bool ok = CloseFile(channel);
    if (same) unlink(made.c_str());
    return ok;
}

bool KillFile(const std::string& name) {
    if (!FileExists(name)) return false;
    std::string path = ResolveName(name);
    // A read-only file, or one in a read-only folder, stays, as on DOS; a FIFO or a
    // device is no file of the user's to delete.
    struct stat st;
    if (stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
    if (!MayWrite(path) || !MayWrite(FolderOf(path))) return false;
    return std::remove(path.c_str()) == 0;
}

void SetDataDirectory(const std::string& dir) { dataDirectory = dir; }

std::string DataDirectoryBesideProgram() {
    char exe[4096];
    ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
    if (n <= 0) return "data";
    return DataDirectoryFor(std::string(exe, size_t(n)));
}

std::string FindDataFile(const std::string& name) {
    if (FileExists(name)) return ResolveName(name);
    if (dataDirectory.empty()) return name;
    const std::string& dir = dataDirectory;
    std::string path = dir + (dir.back() == '/' ? "" : "/") + name;
    return FileExists(path) ? ResolveName(path) : name;
}
