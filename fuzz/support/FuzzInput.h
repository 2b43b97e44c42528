// Reads a fuzz input as a plan: small numbers and byte runs taken from the front, with zeros once
// the input is used up, so that every input, however short, is a complete plan.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

class KesFuzzInput {
public:
    KesFuzzInput(const std::uint8_t* data, std::size_t size) : m_data(data), m_size(size) {}

    std::size_t Remaining() const { return m_size - m_pos; }
    bool Empty() const { return m_pos >= m_size; }

    std::uint8_t Byte() { return m_pos < m_size ? m_data[m_pos++] : 0; }
    std::uint16_t Word()
    {
        const std::uint16_t low = Byte();
        return std::uint16_t(low | (Byte() << 8));
    }
    std::uint32_t Dword()
    {
        const std::uint32_t low = Word();
        return low | (std::uint32_t(Word()) << 16);
    }
    // A number from 0 to `max` (inclusive), from one byte (max < 256) or two.
    unsigned Below(unsigned max) { return max < 256 ? Byte() % (max + 1) : Word() % (max + 1); }
    bool Flag() { return (Byte() & 1) != 0; }

    // The next `count` bytes, or fewer at the end.
    std::string Bytes(std::size_t count)
    {
        if (count > Remaining())
            count = Remaining();
        std::string out(reinterpret_cast<const char*>(m_data + m_pos), count);
        m_pos += count;
        return out;
    }
    // A run whose length (0 to `max`) comes first.
    std::string Run(unsigned max) { return Bytes(Below(max)); }
    // Everything that is left.
    std::string Rest() { return Bytes(Remaining()); }

private:
    const std::uint8_t* m_data;
    std::size_t m_size;
    std::size_t m_pos = 0;
};
