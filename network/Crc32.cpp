/*
 * Computes the checksum with four tables built at compile time, four bytes a step, and takes the
 * last zero to three bytes singly.
 */
#include "network/Crc32.h"

#include <array>

namespace {

// Slicing by four: four table look-ups per 32-bit word instead of one per byte.
constexpr std::array<std::array<uint32_t, 256>, 4> makeTables()
{
    std::array<std::array<uint32_t, 256>, 4> t {};
    for (uint32_t i = 0; i < 256; ++i) {
        uint32_t c = i;
        for (int k = 0; k < 8; ++k)
            c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        t[0][i] = c;
    }
    // t[s][i] is byte i's contribution after s further zero bytes, so t[0] must be complete first.
    for (uint32_t i = 0; i < 256; ++i)
        for (int s = 1; s < 4; ++s)
            t[s][i] = (t[s - 1][i] >> 8) ^ t[0][t[s - 1][i] & 0xff];
    return t;
}

constexpr auto kTables = makeTables();

} // namespace

uint32_t crc32Ieee(const uint8_t* data, size_t size)
{
    uint32_t c = 0xFFFFFFFFu;
    if (!data)
        return 0;
    for (; size >= 4; data += 4, size -= 4) {
        c ^= uint32_t(data[0]) | (uint32_t(data[1]) << 8) | (uint32_t(data[2]) << 16) | (uint32_t(data[3]) << 24);
        // The earliest byte sits in the low bits and has three bytes after it, hence table 3.
        c = kTables[3][c & 0xff] ^ kTables[2][(c >> 8) & 0xff] ^ kTables[1][(c >> 16) & 0xff] ^ kTables[0][c >> 24];
    }
    for (; size; ++data, --size)
        c = kTables[0][(c ^ *data) & 0xff] ^ (c >> 8);
    return ~c;
}
