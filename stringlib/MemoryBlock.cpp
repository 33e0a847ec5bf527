/*
 * Manages one malloc block whose size is kept in whole granules. Resize does the work: Grow and
 * both append calls go through it, and it alone reallocates, so pointers into the data may go
 * stale after any of them. A failed Resize keeps the block but reports size 0 and null data until
 * a later one succeeds.
 */
#include "stringlib/MemoryBlock.h"

#include <cstdlib>
#include <cstring>

namespace qm {

bool RoundAllocation(std::size_t n, std::size_t granularity, std::size_t* rounded)
{
    const std::size_t g = granularity == 0 ? 1 : granularity;
    if (n > kMaxAllocation)
        return false;
    const std::size_t r = (n + g - 1) / g * g;  // n and g are both far below the size_t limit
    // Rounding can pass the limit even when n does not: 0x7FFFFFFF with granularity 16 becomes
    // 0x80000000 and is refused. For an ordinary case, 10 with granularity 8 gives 17 / 8 * 8 =
    // 16.
    if (r > kMaxAllocation)
        return false;
    *rounded = r;
    return true;
}

MemoryBlock::MemoryBlock(std::size_t size, std::size_t granularity) : granularity_(granularity == 0 ? 1 : granularity)
{
    std::size_t rounded = 0;
    if (!RoundAllocation(size == 0 ? 1 : size, granularity_, &rounded))
        return;
    block_ = static_cast<char*>(std::malloc(rounded));
    if (!block_)
        return;
    data_ = block_;
    allocation_ = rounded;
    size_ = size;
}

MemoryBlock::~MemoryBlock()
{
    std::free(block_);
}

char* MemoryBlock::Resize(std::size_t size)
{
    std::size_t rounded = 0;
    if (!RoundAllocation(size == 0 ? 1 : size, granularity_, &rounded)) {
        data_ = nullptr;
        size_ = 0;
        return nullptr;
    }
    if (rounded != allocation_ || !block_) {
        char* moved = static_cast<char*>(std::realloc(block_, rounded));
        if (!moved) {
            // The old block stays allocated (and is freed with the object); the
            // data pointer is null until a later resize succeeds.
            data_ = nullptr;
            size_ = 0;
            return nullptr;
        }
        block_ = moved;
        allocation_ = rounded;
    }
    data_ = block_;
    size_ = size;
    return size == 0 ? nullptr : data_;
}

char* MemoryBlock::Grow(std::ptrdiff_t change)
{
    if (change < 0 && static_cast<std::size_t>(-change) > size_)
        return Resize(0);
    // A negative change works through unsigned wrap-around: size 10 and change -3 add up to 7.
    return Resize(size_ + static_cast<std::size_t>(change));
}

char* MemoryBlock::AppendBytes(const void* bytes, std::size_t count)
{
    const std::size_t old = size_;
    // Bytes taken from this block itself are found again after it moves.
    const char* source = static_cast<const char*>(bytes);
    const bool inside = block_ && source >= block_ && source < block_ + allocation_;
    const std::size_t offset = inside ? static_cast<std::size_t>(source - block_) : 0;
    // The count is checked first so that old + count cannot wrap to a small size.
    if (count > kMaxAllocation || !Resize(old + count))
        return nullptr;
    if (count > 0)
        std::memmove(data_ + old, inside ? data_ + offset : source, count);
    return data_ + old;
}

char* MemoryBlock::AppendText(const char* text)
{
    if (!text)
        text = "";
    // The zero is part of the data, so "ab" and then "c" give five bytes, with a zero after each
    // text.
    return AppendBytes(text, std::strlen(text) + 1);
}

}  // namespace qm
