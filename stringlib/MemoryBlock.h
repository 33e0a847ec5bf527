#pragma once
// MemoryBlock: growable raw bytes for the installer and the native components.

#include <cstddef>

namespace qm {

// Largest allocation a string or memory block asks for; larger requests fail.
inline constexpr std::size_t kMaxAllocation = 0x7FFFFFFF;

// n rounded up to a multiple of the granularity (0 counts as 1); false when the
// result would exceed kMaxAllocation.
bool RoundAllocation(std::size_t n, std::size_t granularity, std::size_t* rounded);

// Growable raw bytes. The allocation is the size rounded up to whole granules, and
// at least one granule; the block moves only when that allocation changes.
class MemoryBlock {
public:
    explicit MemoryBlock(std::size_t size = 0, std::size_t granularity = 1);
    virtual ~MemoryBlock();
    MemoryBlock(const MemoryBlock&) = delete;
    MemoryBlock& operator=(const MemoryBlock&) = delete;

    // Sets the size; returns the data, or null when the size is 0 or memory ran out
    // (the old contents then stay allocated and the data pointer is null).
    char* Resize(std::size_t size);
    char* Grow(std::ptrdiff_t change);
    // Grows by count and copies the bytes to the end; returns where they now start,
    // or null when memory ran out (nothing is written then).
    char* AppendBytes(const void* data, std::size_t count);
    // The text with its terminating zero.
    char* AppendText(const char* text);

    char* data() const { return data_; }
    std::size_t size() const { return size_; }
    std::size_t allocationSize() const { return allocation_; }
    std::size_t granularity() const { return granularity_; }

private:
    char* block_ = nullptr;  // the allocation, kept even while data_ is null
    char* data_ = nullptr;
    std::size_t allocation_ = 0;
    std::size_t size_ = 0;
    std::size_t granularity_ = 1;
};

}  // namespace qm
