// An owned, sized, zero-initialised byte buffer: the movable memory blocks that the link, code and
// image functions hand to each other (reverse code tables, DIBs, screen images).
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>

class CByteBlock {
public:
    // A new zeroed block of `size` bytes, or null when the memory cannot be had.
    static std::unique_ptr<CByteBlock> Alloc(std::size_t size)
    {
        std::unique_ptr<CByteBlock> block(new (std::nothrow) CByteBlock());
        if (!block)
            return nullptr;
        if (size) {
            block->m_data.reset(new (std::nothrow) std::uint8_t[size]());
            if (!block->m_data)
                return nullptr;
        }
        block->m_size = size;
        return block;
    }
    static std::unique_ptr<CByteBlock> FromBytes(const void* data, std::size_t size)
    {
        auto block = Alloc(size);
        if (block && size)
            std::memcpy(block->data(), data, size);
        return block;
    }

    std::uint8_t* data() { return m_data.get(); }
    const std::uint8_t* data() const { return m_data.get(); }
    std::size_t size() const { return m_size; }

private:
    CByteBlock() = default;
    std::unique_ptr<std::uint8_t[]> m_data;
    std::size_t m_size = 0;
};

using HGLOBALBLOCK = std::unique_ptr<CByteBlock>;
