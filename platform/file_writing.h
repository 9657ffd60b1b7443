// Inside the platform: files written whole or not at all, and only plain files read or
// written. The bytes go to a temporary file beside the target, unnamed where the file
// system offers it, which takes the target's place only when every byte is on the
// disk; the disk-space hook of the tests is applied to every write.
#pragma once
#include <cstdio>
#include <string>

struct ReplacingFile {
    std::FILE* file = nullptr;   // the temporary file, open for writing
    std::string temp;            // its path; "" while it has no name
    std::string target;          // the path it replaces when finished
    bool failed = false;         // a write fell short
    bool replacesFile = false;   // the target exists: sync before the rename
    int cleanupSlot = -1;        // its place among the names removed on SIGINT or SIGTERM
};

// Opens a temporary file for path (a name already resolved); false, creating nothing,
// when the target is read-only, is no plain file, is a link that leads nowhere (a loop),
// or its folder can not take a file. A link is written through: the file it names is
// replaced, or made when the link dangles, and the link stays.
bool BeginReplacing(const std::string& path, ReplacingFile& f);
// Writes n bytes; false (and the file marked failed) when they did not all go.
bool WriteReplacing(ReplacingFile& f, const void* data, size_t n);
// Flushes the temporary (synced first when it replaces a file), gives it the target's
// name and closes it; on any failure the target is left as it was and the temporary is
// gone.
bool FinishReplacing(ReplacingFile& f);
// Closes and removes the temporary; the target is left as it was.
void AbandonReplacing(ReplacingFile& f);
// Writes the bytes to path whole or not at all (BeginReplacing and the rest in one).
bool ReplaceFileWith(const std::string& path, const std::string& bytes);

// An existing plain file (or a link to one) opened for reading, or for reading and
// writing with update; nullptr at once for anything else: a FIFO, a device, a folder.
std::FILE* OpenPlainFile(const std::string& path, bool update);

// fwrite under the disk-space hook (SetDiskSpaceLeft).
size_t DiskWrite(std::FILE* file, const void* data, size_t n);
// A file or folder may be written: the user may write it and, as the DOS read-only
// attribute does, a file or folder without any write permission bit is read-only for
// every user, root as well.
bool MayWrite(const std::string& path);

// Test hook: false makes every temporary a named one, as on a file system without
// unnamed temporary files. True (the start) uses them where they exist.
void SetUnnamedTemporaries(bool allowed);
