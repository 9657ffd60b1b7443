// Files written whole or not at all. The new bytes go to a temporary file in the
// target's folder: an unnamed one (O_TMPFILE) where the file system has them, given a
// name only once it is whole, so that a crash or kill -9 leaves nothing behind; else a
// hidden ".NAME.XXXXXX", which SIGINT and SIGTERM remove before the program ends.
// Plain files only: nothing here waits on a FIFO or writes to a device.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <atomic>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstring>
#include <random>
#include "platform/file_writing.h"
#include "platform/services.h"

namespace {

bool unnamedAllowed = true;   // the test hook

std::string FolderOf(const std::string& path) {
    size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string BaseName(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

mode_t CurrentUmask() {
    mode_t mask = umask(0);
    umask(mask);
    return mask;
}

// ---- named temporaries removed on SIGINT and SIGTERM ----

// Slots a signal handler may read: 0 free, 1 being filled, 2 holds a live name.
constexpr int kCleanupSlots = 16;
struct CleanupSlot {
    std::atomic<int> state{0};
    char path[PATH_MAX];
};
CleanupSlot cleanupSlots[kCleanupSlots];
struct sigaction previousInt, previousTerm;
std::atomic<bool> handlersInstalled{false};

void RemoveTemporaries(int sig, siginfo_t* info, void* context) {
    const struct sigaction& previous = sig == SIGINT ? previousInt : previousTerm;
    // A program that handles the signal itself goes on: its temporaries are its own.
    if (previous.sa_flags & SA_SIGINFO) {
        if (previous.sa_sigaction) previous.sa_sigaction(sig, info, context);
        return;
    }
    if (previous.sa_handler == SIG_IGN) return;
    if (previous.sa_handler != SIG_DFL) {
        previous.sa_handler(sig);
        return;
    }
    for (CleanupSlot& slot : cleanupSlots)
        if (slot.state.load() == 2) unlink(slot.path);
    // The signal ends the program as it would have without us.
    sigaction(sig, &previous, nullptr);
    raise(sig);
}

void InstallHandlers() {
    if (handlersInstalled.exchange(true)) return;
    struct sigaction ours;
    std::memset(&ours, 0, sizeof ours);
    ours.sa_sigaction = RemoveTemporaries;
    ours.sa_flags = SA_SIGINFO | SA_RESTART;
    sigemptyset(&ours.sa_mask);
    sigaction(SIGINT, &ours, &previousInt);
    sigaction(SIGTERM, &ours, &previousTerm);
}

// The slot now holding path, -1 when all are taken (the name is then only removed by
// the writer itself).
int KeepForCleanup(const std::string& path) {
    if (path.size() >= PATH_MAX) return -1;
    InstallHandlers();
    for (int i = 0; i < kCleanupSlots; i++) {
        int expected = 0;
        if (!cleanupSlots[i].state.compare_exchange_strong(expected, 1)) continue;
        std::memcpy(cleanupSlots[i].path, path.c_str(), path.size() + 1);
        cleanupSlots[i].state.store(2);
        return i;
    }
    return -1;
}

void ForgetCleanup(int& slot) {
    if (slot >= 0) cleanupSlots[slot].state.store(0);
    slot = -1;
}

// ---- where a write lands ----

// The file a write to path lands on: the file itself, or the end of its chain of links,
// which may be a name that does not exist yet; always with the real folder. False for
// a loop or a chain that leads into a missing folder.
bool WriteTarget(const std::string& path, std::string& target) {
    std::string at = path;
    for (int hops = 0; hops < 40; hops++) {
        struct stat st;
        char real[PATH_MAX];
        if (lstat(at.c_str(), &st) != 0) {
            if (errno != ENOENT || !realpath(FolderOf(at).c_str(), real)) return false;
            std::string folder = real;
            target = folder + (folder.back() == '/' ? "" : "/") + BaseName(at);
            return true;
        }
        if (!S_ISLNK(st.st_mode)) {
            if (!realpath(at.c_str(), real)) return false;
            target = real;
            return true;
        }
        ssize_t n = readlink(at.c_str(), real, sizeof real - 1);
        if (n <= 0) return false;
        std::string next(real, size_t(n));
        at = next[0] == '/' ? next : FolderOf(at) + "/" + next;
    }
    return false;
}

// A hidden name beside target that nothing holds yet is left to the caller to create.
std::string HiddenName(const std::string& target) {
    static std::minstd_rand random(std::random_device{}());
    static const char kLetters[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    std::string name = FolderOf(target) + "/." + BaseName(target) + ".";
    for (int i = 0; i < 6; i++) name += kLetters[random() % (sizeof kLetters - 1)];
    return name;
}

// An unnamed file in folder, or -1 when the file system (or the test hook) has none.
// It can only be named through /proc, so without /proc there is none either.
int OpenUnnamed(const std::string& folder) {
    static const bool haveProc = access("/proc/self/fd", X_OK) == 0;   // looked at once
    if (!unnamedAllowed || !haveProc) return -1;
    return open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
}

bool LinkUnnamed(int fd, const std::string& name) {
    std::string self = "/proc/self/fd/" + std::to_string(fd);
    return linkat(AT_FDCWD, self.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0;
}

// The whole unnamed file takes the target's place: a new name is linked in at once; over
// an old file (or a file that came meanwhile) it is linked under a hidden name and
// renamed over it, which replaces the old file in one step.
bool NameUnnamed(ReplacingFile& f) {
    int fd = fileno(f.file);
    if (!f.replacesFile) {
        if (LinkUnnamed(fd, f.target)) return true;
        if (errno != EEXIST) return false;
    }
    for (int tries = 0; tries < 8; tries++) {
        // Kept for the signal handler only once it is ours: a name that was taken
        // belongs to someone else.
        std::string hidden = HiddenName(f.target);
        if (!LinkUnnamed(fd, hidden)) {
            if (errno != EEXIST) return false;
            continue;
        }
        f.cleanupSlot = KeepForCleanup(hidden);
        bool ok = std::rename(hidden.c_str(), f.target.c_str()) == 0;
        if (!ok) unlink(hidden.c_str());
        ForgetCleanup(f.cleanupSlot);
        return ok;
    }
    return false;
}

}  // namespace

void SetUnnamedTemporaries(bool allowed) { unnamedAllowed = allowed; }

std::FILE* OpenPlainFile(const std::string& path, bool update) {
    // Looked at before it is opened, so that no device is even opened; checked again
    // on the open file, which can not change under us.
    struct stat st;
    if (stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return nullptr;
    int fd = open(path.c_str(), (update ? O_RDWR : O_RDONLY) | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return nullptr;
    int flags = fcntl(fd, F_GETFL);
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || flags < 0 ||
        fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
        close(fd);
        return nullptr;
    }
    std::FILE* file = fdopen(fd, update ? "r+b" : "rb");
    if (!file) close(fd);
    return file;
}

bool BeginReplacing(const std::string& path, ReplacingFile& f) {
    f = ReplacingFile{};
    std::string target;
    if (!WriteTarget(path, target)) return false;
    struct stat st;
    bool exists = stat(target.c_str(), &st) == 0;
    if (exists && (!S_ISREG(st.st_mode) || !MayWrite(target))) return false;
    std::string folder = FolderOf(target);
    if (!MayWrite(folder)) return false;
    std::string temp;
    int fd = OpenUnnamed(folder);
    if (fd < 0) {
        temp = folder + "/." + BaseName(target) + ".XXXXXX";
        fd = mkostemp(temp.data(), O_CLOEXEC);
        if (fd < 0) return false;
        f.cleanupSlot = KeepForCleanup(temp);
    }
    // The new file keeps the old one's permissions and owner; a new one gets the usual.
    fchmod(fd, exists ? st.st_mode & 07777 : 0666 & ~CurrentUmask());
    if (exists && fchown(fd, st.st_uid, st.st_gid) != 0) {
        // only root may give a file away; the writer's own file is fine
    }
    f.file = fdopen(fd, "wb");
    if (!f.file) {
        close(fd);
        if (!temp.empty()) unlink(temp.c_str());
        ForgetCleanup(f.cleanupSlot);
        return false;
    }
    f.temp = temp;
    f.target = target;
    f.replacesFile = exists;
    return true;
}

bool WriteReplacing(ReplacingFile& f, const void* data, size_t n) {
    if (!f.file) return false;
    if (DiskWrite(f.file, data, n) != n) f.failed = true;
    return !f.failed;
}

bool FinishReplacing(ReplacingFile& f) {
    if (!f.file) return false;
    // Over an old file the bytes are made durable before the rename, so that a crash
    // leaves the old file or the new one; a new name has nothing to lose, and its sync
    // (most of a save's cost on a virtual disk) is left to the system.
    bool ok = !f.failed && std::fflush(f.file) == 0 && std::ferror(f.file) == 0 &&
              (!f.replacesFile || fsync(fileno(f.file)) == 0);
    if (f.temp.empty()) {
        ok = ok && NameUnnamed(f);   // the unnamed file vanishes with its last descriptor
        ok = std::fclose(f.file) == 0 && ok;
    } else {
        ok = std::fclose(f.file) == 0 && ok;
        ok = ok && std::rename(f.temp.c_str(), f.target.c_str()) == 0;
        if (!ok) unlink(f.temp.c_str());
    }
    f.file = nullptr;
    ForgetCleanup(f.cleanupSlot);
    if (ok) NoteFileMade(f.target);
    return ok;
}

void AbandonReplacing(ReplacingFile& f) {
    if (!f.file) return;
    std::fclose(f.file);
    f.file = nullptr;
    if (!f.temp.empty()) unlink(f.temp.c_str());
    ForgetCleanup(f.cleanupSlot);
}

bool ReplaceFileWith(const std::string& path, const std::string& bytes) {
    ReplacingFile f;
    if (!BeginReplacing(path, f)) return false;
    WriteReplacing(f, bytes.data(), bytes.size());
    return FinishReplacing(f);
}
