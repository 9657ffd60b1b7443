// Reading and writing the system's picture files with their two exchanged blocks.
#include "files/system_pictures.h"
#include <utility>
#include "platform/services.h"

void ExchangeStoredBlocks(ImageBuffer& buf, int element) {
    long at = ElementOffset(buf, element);
    if (at < 0 || BytesFrom(buf, element) < 2 * kStoredBlockBytes) return;
    for (long i = 0; i < kStoredBlockBytes; i++)
        std::swap(buf.bytes[at + i], buf.bytes[at + kStoredBlockBytes + i]);
}

namespace {

// Bytes a Plane image at the start of buf says it takes.
long PlaneImageBytes(const ImageBuffer& buf) {
    const auto& b = buf.bytes;
    long rows = b[0] | b[1] << 8, rowBytes = b[2] | b[3] << 8;
    int planes = 0;
    for (int p = 0; p < 4; p++) planes += (b[5] >> p) & 1;
    return 6 + planes * rows * rowBytes;
}

// A block shorter than the two exchanged blocks fits a buffer one byte short of them.
bool BlockTooShort(const std::string& path) {
    ImageBuffer probe = MakeBuffer(1, 0, 2 * kStoredBlockBytes - 2);
    return LoadMemoryBlock(path, probe, 0);
}

}  // namespace

bool LoadSystemPicture(const std::string& name, ImageBuffer& buf) {
    if (BytesFrom(buf, buf.firstElement) < 2 * kStoredBlockBytes) return false;
    std::string path = FindDataFile(name);
    if (BlockTooShort(path)) return false;   // an altered file
    if (!LoadMemoryBlock(path, buf, buf.firstElement)) return false;
    ExchangeStoredBlocks(buf, buf.firstElement);
    return PlaneImageBytes(buf) <= BytesFrom(buf, buf.firstElement);
}

bool SaveSystemPicture(const std::string& name, ImageBuffer& buf, long length) {
    if (length < 2 * kStoredBlockBytes || BytesFrom(buf, buf.firstElement) < length) return false;
    ExchangeStoredBlocks(buf, buf.firstElement);
    bool ok = SaveMemoryBlock(name, buf, buf.firstElement, length);
    ExchangeStoredBlocks(buf, buf.firstElement);
    return ok;
}
