// Bitmap and Bitplane picture files read and written through the editor's own loader
// and saver on the emulated machine: a file is drawn on the screen as the L command
// draws it, and a picture is put on the screen and saved as the Selector saves it.
// Files the editor could never have written are refused with the reason.
#include <sys/stat.h>
#include <bit>
#include <cstdio>
#include "core/editor_state.h"
#include "files/picture_files.h"
#include "frontends/convert/convert.h"
#include "platform/graphics.h"
#include "platform/services.h"

namespace {

constexpr long kBlockHeader = 7;   // marker, segment, offset, length
constexpr long kFiller = 11;       // bytes after a Plane image (13 after a Bitmap)

int Word(const std::vector<uint8_t>& b, size_t at) { return b[at] | b[at + 1] << 8; }

// The first bytes of the file, as they stand on the disk.
bool ReadHead(const std::string& name, uint8_t* head, size_t n) {
    std::FILE* f = std::fopen(name.c_str(), "rb");
    if (!f) return false;
    bool ok = std::fread(head, 1, n, f) == n;
    std::fclose(f);
    return ok;
}

// Bits behind the right edge of every row are 0 in every file the editor writes.
bool PaddingClear(const std::vector<uint8_t>& b, size_t start, long rows, int rowBytes,
                  int width) {
    int used = width - 8 * (rowBytes - 1);
    uint8_t spare = uint8_t(0xFF >> used);
    for (long r = 0; r < rows; r++)
        if (b[start + size_t(r) * rowBytes + rowBytes - 1] & spare) return false;
    return true;
}

// The picture's size from the image header in workImage; false when the header does
// not describe a picture of exactly the file's length.
bool PictureSize(bool planes, long dataLength, int& width, int& height, std::string& error) {
    const std::vector<uint8_t>& b = workImage.bytes;
    const char* kind = planes ? "Bitplane" : "Bitmap";
    if (dataLength < (planes ? 6 : 4) + kFiller) {
        error = std::string("too short for a ") + kind + " picture file";
        return false;
    }
    int rowBytes;
    if (planes) {
        height = Word(b, 0);
        rowBytes = Word(b, 2);
        int mask = b[4], used = std::popcount(unsigned(mask));   // pixels of the last byte
        bool maskOk = used >= 1 && mask == ((0xFF << (8 - used)) & 0xFF);
        if (!maskOk || b[5] != 0x0F || rowBytes < 1) {
            error = std::string("not a ") + kind + " picture file";
            return false;
        }
        width = 8 * (rowBytes - 1) + used;
    } else {
        width = Word(b, 0);
        height = Word(b, 2);
        rowBytes = (width + 7) / 8;
    }
    if (width < 1 || height < 1 || width > kScreenWidth || height > kScreenHeight ||
        PlaneImageSize(15, 0, 0, width - 1, height - 1) + kFiller != dataLength) {
        error = std::string("not a ") + kind + " picture file (its size does not fit its length)";
        return false;
    }
    bool clear = planes ? PaddingClear(b, 6, 4L * height, rowBytes, width)
                        : PaddingClear(b, 4, 4L * height, rowBytes, width);
    if (!clear) {
        error = std::string("not a ") + kind + " picture file";
        return false;
    }
    return true;
}

}  // namespace

bool ReadPictureFile(const std::string& name, bool planes, Picture& out, std::string& error) {
    struct stat st;
    if (stat(name.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
        error = "can not be read";
        return false;
    }
    long length = long(st.st_size);
    uint8_t head[kBlockHeader];
    if (length < kBlockHeader || !ReadHead(name, head, sizeof head) || head[0] != 0xFD ||
        (head[5] | head[6] << 8) != length - kBlockHeader) {
        error = std::string("not a ") + (planes ? "Bitplane" : "Bitmap") + " picture file";
        return false;
    }
    if (!SizeWorkImageForFile(length) || !LoadMemoryBlock(name, workImage, 0)) {
        error = "can not be read";
        return false;
    }
    int width, height;
    if (!PictureSize(planes, length - kBlockHeader, width, height, error)) return false;
    FillBox(0, 0, kScreenWidth - 1, kScreenHeight - 1, 0);
    if (!DrawPicture(planes, 0, 0, length)) {
        error = "does not fit the screen";
        return false;
    }
    out.width = width;
    out.height = height;
    out.pixels.resize(size_t(width) * height);
    for (int y = 0; y < height; y++)
        for (int x = 0; x < width; x++) out.pixels[size_t(y) * width + x] = uint8_t(GetPixel(x, y));
    return true;
}

bool PictureFileBytes(const Picture& picture, bool planes, std::string& bytes) {
    for (int y = 0; y < picture.height; y++)
        for (int x = 0; x < picture.width; x++) SetPixel(x, y, picture.At(x, y));
    int x2 = picture.width - 1, y2 = picture.height - 1;
    if (!CapturePicture(planes, 0, 0, x2, y2)) return false;
    return MemoryBlockBytes(workImage, 0, PlaneImageSize(15, 0, 0, x2, y2) + kFiller, bytes);
}
