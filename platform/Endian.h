// Loads and stores of little- and big-endian integers at any byte address.
#pragma once
#include <cstdint>

// Built from single bytes, so p needs no alignment and the result does not depend on the host's
// byte order: bytes 0x12, 0x34 give 0x1234.
inline std::uint16_t LoadBE16(const void* p)
{
    auto b = static_cast<const std::uint8_t*>(p);
    return static_cast<std::uint16_t>((b[0] << 8) | b[1]);
}
inline std::uint32_t LoadBE32(const void* p)
{
    auto b = static_cast<const std::uint8_t*>(p);
    // The bytes are widened before the shift: 0x80 shifted left by 24 would not fit in the signed
    // int it is otherwise promoted to.
    return (std::uint32_t(b[0]) << 24) | (std::uint32_t(b[1]) << 16) | (std::uint32_t(b[2]) << 8) | b[3];
}
inline std::uint16_t LoadLE16(const void* p)
{
    auto b = static_cast<const std::uint8_t*>(p);
    // The byte at the lower address is the low one: 0x12, 0x34 give 0x3412.
    return static_cast<std::uint16_t>(b[0] | (b[1] << 8));
}
inline std::uint32_t LoadLE32(const void* p)
{
    auto b = static_cast<const std::uint8_t*>(p);
    return std::uint32_t(b[0]) | (std::uint32_t(b[1]) << 8) | (std::uint32_t(b[2]) << 16) | (std::uint32_t(b[3]) << 24);
}
inline void StoreBE16(void* p, std::uint16_t v)
{
    auto b = static_cast<std::uint8_t*>(p);
    // The conversion to one byte drops the higher bits, so no masking is needed.
    b[0] = std::uint8_t(v >> 8);
    b[1] = std::uint8_t(v);
}
inline void StoreBE32(void* p, std::uint32_t v)
{
    auto b = static_cast<std::uint8_t*>(p);
    b[0] = std::uint8_t(v >> 24);
    b[1] = std::uint8_t(v >> 16);
    b[2] = std::uint8_t(v >> 8);
    b[3] = std::uint8_t(v);
}
inline void StoreLE16(void* p, std::uint16_t v)
{
    auto b = static_cast<std::uint8_t*>(p);
    b[0] = std::uint8_t(v);
    b[1] = std::uint8_t(v >> 8);
}
inline void StoreLE32(void* p, std::uint32_t v)
{
    auto b = static_cast<std::uint8_t*>(p);
    b[0] = std::uint8_t(v);
    b[1] = std::uint8_t(v >> 8);
    b[2] = std::uint8_t(v >> 16);
    b[3] = std::uint8_t(v >> 24);
}

// A 16- or 32-bit field of a packed record kept in big-endian order whatever the host's order.
struct BE16 {
    // An array of bytes has alignment 1, so the field can sit at any offset of a record without
    // padding before it.
    std::uint8_t b[2];
    std::uint16_t get() const { return LoadBE16(b); }
    void set(std::uint16_t v) { StoreBE16(b, v); }
};
struct BE32 {
    std::uint8_t b[4];
    std::uint32_t get() const { return LoadBE32(b); }
    void set(std::uint32_t v) { StoreBE32(b, v); }
};
struct LE16 {
    std::uint8_t b[2];
    std::uint16_t get() const { return LoadLE16(b); }
    void set(std::uint16_t v) { StoreLE16(b, v); }
};
struct LE32 {
    std::uint8_t b[4];
    std::uint32_t get() const { return LoadLE32(b); }
    void set(std::uint32_t v) { StoreLE32(b, v); }
};
// A record laid over raw bytes depends on these sizes; padding would shift the fields that follow.
static_assert(sizeof(BE16) == 2 && sizeof(BE32) == 4 && sizeof(LE16) == 2 && sizeof(LE32) == 4);
