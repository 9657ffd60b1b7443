// Inside the platform: files written whole or not at all. The bytes go to a temporary
// file beside the target, which takes the target's place only when every byte is on
// the disk; the disk-space hook of the tests is applied to every write.
#pragma once
#include <cstdio>
#include <string>

struct ReplacingFile {
    std::FILE* file = nullptr;   // the temporary file, open for writing
    std::string temp;            // its path
    std::string target;          // the path it replaces when finished
    bool failed = false;         // a write fell short
    bool replacesFile = false;   // the target exists: sync before the rename
};

// Opens a temporary file for path (a name already resolved); false, creating nothing,
// when the target is read-only, is no plain file, or its folder can not take a file.
bool BeginReplacing(const std::string& path, ReplacingFile& f);
// Writes n bytes; false (and the file marked failed) when they did not all go.
bool WriteReplacing(ReplacingFile& f, const void* data, size_t n);
// Flushes and closes the temporary (synced first when it replaces a file) and renames
// it over the target; on any failure the target is left as it was and the temporary is
// removed.
bool FinishReplacing(ReplacingFile& f);
// Closes and removes the temporary; the target is left as it was.
void AbandonReplacing(ReplacingFile& f);

// fwrite under the disk-space hook (SetDiskSpaceLeft).
size_t DiskWrite(std::FILE* file, const void* data, size_t n);
// A file or folder may be written: the user may write it and, as the DOS read-only
// attribute does, a file or folder without any write permission bit is read-only for
// every user, root as well.
bool MayWrite(const std::string& path);
