// Resizable image buffers of the emulated machine: elements of a fixed byte size,
// numbered from a first element, with a shared memory ceiling so that
// "out of memory" is a real and testable outcome.
#pragma once
#include <cstdint>
#include <vector>

// The bytes a buffer holds against the memory ceiling; it follows the buffer through
// copies (charged again) and moves and is given back when the buffer goes away.
struct MemoryCharge {
    long bytes = 0;
    MemoryCharge() = default;
    MemoryCharge(const MemoryCharge& other);
    MemoryCharge(MemoryCharge&& other) noexcept;
    MemoryCharge& operator=(const MemoryCharge& other);
    MemoryCharge& operator=(MemoryCharge&& other) noexcept;
    ~MemoryCharge();
    void Set(long n);             // charges n bytes instead of the present ones
};

struct ImageBuffer {
    int elementSize = 1;          // bytes per element (2, 4 or 8 in the editor)
    int firstElement = 0;         // number of the first element
    int lastElement = 0;          // number of the last element
    std::vector<uint8_t> bytes;   // (lastElement - firstElement + 1) * elementSize bytes
    MemoryCharge charge;          // kept by MakeBuffer and ResizeBuffer
};

// Conventional memory the buffers may take together, in bytes.
constexpr long kMemoryCeiling = 640L * 1024L;

// Makes a buffer of elements first..last, zero-filled; used for the start-up allocation.
ImageBuffer MakeBuffer(int elementSize, int first, int last);

// Resizes to elements first..last; the contents are discarded (zero-filled).
// Fails, leaving the buffer as it was, when last < first or the memory ceiling would
// be passed.
bool ResizeBuffer(ImageBuffer& buf, int first, int last);
inline bool ResizeBuffer(ImageBuffer& buf, int last) { return ResizeBuffer(buf, 0, last); }

// Byte offset of an element from the start of the buffer, or -1 when the element is
// outside the buffer.
long ElementOffset(const ImageBuffer& buf, int element);

// Bytes available from an element to the end of the buffer (0 when outside).
long BytesFrom(const ImageBuffer& buf, int element);

// A 16-bit word stored at a 16-bit element (the cursor flags live in such words).
int16_t PeekWord(const ImageBuffer& buf, int element);
void PokeWord(ImageBuffer& buf, int element, int16_t value);

// Total bytes held by all live buffers.
long MemoryInUse();

// Test hook: make the next n resizes fail as if memory had run out.
void FailNextResizes(int n);
