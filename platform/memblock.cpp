// Memory-block files: a 7-byte header (0xFD, segment, offset, length, 16-bit
// little-endian words) and the bytes of an image buffer. A block is saved whole or not
// at all: the old file stands until the new one is complete.
#include <sys/stat.h>
#include <cstdio>
#include <cstring>
#include <vector>
#include "platform/file_writing.h"
#include "platform/services.h"

namespace {

constexpr int kHeaderBytes = 7;
constexpr uint8_t kMarker = 0xFD;
constexpr int kSegment = 0x2000;   // where buffers "live"; readers ignore it

void PutWord(uint8_t* at, long value) {
    at[0] = uint8_t(value & 0xFF);
    at[1] = uint8_t(value >> 8 & 0xFF);
}

bool IsFolder(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace

bool MemoryBlockBytes(const ImageBuffer& buf, int element, long length, std::string& bytes) {
    if (length < 0 || length > 0xFFFF) return false;
    long offset = ElementOffset(buf, element);
    if (offset < 0 || BytesFrom(buf, element) < length) return false;
    uint8_t header[kHeaderBytes];
    header[0] = kMarker;
    PutWord(header + 1, kSegment);
    PutWord(header + 3, offset);
    PutWord(header + 5, length);
    bytes.assign(reinterpret_cast<const char*>(header), kHeaderBytes);
    bytes.append(reinterpret_cast<const char*>(buf.bytes.data() + offset), size_t(length));
    return true;
}

bool SaveMemoryBlock(const std::string& name, const ImageBuffer& buf, int element,
                     long length) {
    std::string bytes;
    if (name.empty() || !MemoryBlockBytes(buf, element, length, bytes)) return false;
    std::string path = ResolveName(name);
    if (IsFolder(path)) return false;
    return ReplaceFileWith(path, bytes);
}

bool LoadMemoryBlock(const std::string& name, ImageBuffer& buf, int element) {
    if (name.empty()) return false;
    std::string path = ResolveName(name);
    if (IsFolder(path)) return false;
    std::FILE* f = OpenPlainFile(path, false);
    if (!f) return false;
    uint8_t header[kHeaderBytes];
    bool ok = std::fread(header, 1, kHeaderBytes, f) == size_t(kHeaderBytes);
    long length = ok ? header[5] | header[6] << 8 : 0;
    long offset = ElementOffset(buf, element);
    ok = ok && offset >= 0 && BytesFrom(buf, element) >= length;
    std::vector<uint8_t> data(size_t(ok ? length : 0));
    ok = ok && std::fread(data.data(), 1, data.size(), f) == data.size();
    std::fclose(f);
    if (ok && !data.empty()) std::memcpy(buf.bytes.data() + offset, data.data(), data.size());
    return ok;
}
