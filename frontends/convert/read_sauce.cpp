// The SAUCE record at the end of a file of art: its fields, and where the art before
// it (and before its comment block and EOF byte) ends.
#include "frontends/convert/cells.h"

namespace {

constexpr size_t kRecord = 128, kCommentLine = 64;

int Number(const std::string& b, size_t at, int bytes) {
    int v = 0;
    for (int i = bytes - 1; i >= 0; i--) v = v << 8 | (unsigned char)b[at + i];
    return v;
}

// A text field without the blanks and NULs that pad it.
std::string Field(const std::string& b, size_t at, size_t size) {
    std::string s = b.substr(at, size);
    size_t end = s.find_last_not_of(std::string(" \0", 2));
    return end == std::string::npos ? "" : s.substr(0, end + 1);
}

}  // namespace

SauceInfo ReadSauce(const std::string& bytes) {
    SauceInfo s;
    s.dataEnd = bytes.size();
    if (bytes.size() < kRecord) return s;
    size_t at = bytes.size() - kRecord;
    if (bytes.compare(at, 5, "SAUCE") != 0) return s;
    s.present = true;
    s.title = Field(bytes, at + 7, 35);
    s.author = Field(bytes, at + 42, 20);
    s.group = Field(bytes, at + 62, 20);
    s.dataType = (unsigned char)bytes[at + 94];
    s.fileType = (unsigned char)bytes[at + 95];
    s.width = Number(bytes, at + 96, 2);
    s.lines = Number(bytes, at + 98, 2);
    s.flags = (unsigned char)bytes[at + 105];
    size_t end = at, comments = (unsigned char)bytes[at + 104];
    size_t block = 5 + comments * kCommentLine;
    if (comments > 0 && end >= block && bytes.compare(end - block, 5, "COMNT") == 0) end -= block;
    if (end > 0 && bytes[end - 1] == 26) end--;
    s.dataEnd = end;
    return s;
}
