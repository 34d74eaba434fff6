/*
 * Draws sixteen random bytes, marks them as a version 4 identifier and prints them as hexadecimal.
 */
#include "platform/foundation/NSUUID.h"

#include <random>

NSUUID::NSUUID()
{
    std::random_device device;
    for (auto& byte : m_bytes)
        byte = static_cast<uint8_t>(device());
    m_bytes[6] = static_cast<uint8_t>((m_bytes[6] & 0x0f) | 0x40);
    // Only the top two bits are forced to 10, so 0xFF becomes 0xBF and six random bits remain.
    m_bytes[8] = static_cast<uint8_t>((m_bytes[8] & 0x3f) | 0x80);
}

std::string NSUUID::UUIDString() const
{
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string text;
    for (size_t i = 0; i < m_bytes.size(); ++i) {
        if (i == 4 || i == 6 || i == 8 || i == 10)
            text += '-';
        text += digits[m_bytes[i] >> 4];
        text += digits[m_bytes[i] & 0x0f];
    }
    return text;
}
