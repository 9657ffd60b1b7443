// Image buffers of the emulated machine: sizes in elements, the shared memory ceiling
// that makes "out of memory" real, and 16-bit words stored in 16-bit elements.
#include "platform/buffers.h"
#include <cstddef>

namespace {

long gMemoryInUse = 0;      // bytes charged by all live buffers
int gFailingResizes = 0;    // resizes still to fail (test hook)

}  // namespace

MemoryCharge::MemoryCharge(const MemoryCharge& other) { Set(other.bytes); }

// The charge changes hands without touching the total; the source is set to zero so that its
// destructor gives nothing back.
MemoryCharge::MemoryCharge(MemoryCharge&& other) noexcept : bytes(other.bytes) {
    other.bytes = 0;
}

MemoryCharge& MemoryCharge::operator=(const MemoryCharge& other) {
    Set(other.bytes);
    return *this;
}

MemoryCharge& MemoryCharge::operator=(MemoryCharge&& other) noexcept {
    // Without this test, moving a charge onto itself would wipe it in Set(0).
    if (this != &other) {
        Set(0);
        bytes = other.bytes;
        other.bytes = 0;
    }
    return *this;
}

MemoryCharge::~MemoryCharge() { gMemoryInUse -= bytes; }

// Books only the difference: going from 512 to 800 bytes adds 288 to the total. The ceiling is not
// checked here, nor for MakeBuffer or copies; only ResizeBuffer refuses.
void MemoryCharge::Set(long n) {
    gMemoryInUse += n - bytes;
    bytes = n;
}

ImageBuffer MakeBuffer(int elementSize, int first, int last) {
    ImageBuffer buf;
    buf.elementSize = elementSize > 0 ? elementSize : 1;
    buf.firstElement = first;
    buf.lastElement = last >= first ? last : first - 1;
    long n = (long(buf.lastElement) - first + 1) * buf.elementSize;
    buf.bytes.assign(n, 0);
    buf.charge.Set(n);
    return buf;
}

bool ResizeBuffer(ImageBuffer& buf, int first, int last) {
    if (gFailingResizes > 0) {
        gFailingResizes--;
        return false;
    }
    if (last < first || buf.elementSize <= 0) return false;
    long long n = (static_cast<long long>(last) - first + 1) * buf.elementSize;
    // The buffer's own charge is taken off because the new one replaces it: with 600000 bytes in
    // use, 100000 of them here, asking for 150000 makes 650000, under the ceiling of 655360. A
    // resize that does not grow the charge passes this test whatever the total.
    if (n > buf.charge.bytes && gMemoryInUse - buf.charge.bytes + n > kMemoryCeiling)
        return false;
    // Swapping in a fresh vector also frees the old storage, and if its allocation throws, the
    // buffer is unchanged.
    std::vector<uint8_t>(std::size_t(n), 0).swap(buf.bytes);
    buf.firstElement = first;
    buf.lastElement = last;
    buf.charge.Set(long(n));
    return true;
}

long ElementOffset(const ImageBuffer& buf, int element) {
    if (element < buf.firstElement || element > buf.lastElement) return -1;
    long offset = (long(element) - buf.firstElement) * buf.elementSize;
    // A default-made buffer has an element 0 by its numbers but no bytes; this comparison gives -1
    // for it.
    return offset < long(buf.bytes.size()) ? offset : -1;
}

long BytesFrom(const ImageBuffer& buf, int element) {
    long offset = ElementOffset(buf, element);
    return offset < 0 ? 0 : long(buf.bytes.size()) - offset;
}

int16_t PeekWord(const ImageBuffer& buf, int element) {
    long offset = ElementOffset(buf, element);
    // A last element of one byte has no second byte to read, so it gives 0, just as an element
    // outside the buffer does.
    if (offset < 0 || BytesFrom(buf, element) < 2) return 0;
    return int16_t(buf.bytes[offset] | (buf.bytes[offset + 1] << 8));
}

void PokeWord(ImageBuffer& buf, int element, int16_t value) {
    long offset = ElementOffset(buf, element);
    if (offset < 0 || BytesFrom(buf, element) < 2) return;
    buf.bytes[offset] = uint8_t(value);
    buf.bytes[offset + 1] = uint8_t(uint16_t(value) >> 8);
}

long MemoryInUse() { return gMemoryInUse; }

void FailNextResizes(int n) { gFailingResizes = n > 0 ? n : 0; }
