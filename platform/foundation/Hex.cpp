/*
 * Maps each byte to two digits, high half first, and back; decoding gives up at the first bad pair
 * and returns no partial result.
 */
#include "platform/foundation/Hex.h"

namespace {
int nibble(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    // Negative because 0 is a valid digit value.
    return -1;
}
}

std::string hexEncode(const uint8_t* bytes, size_t size, bool uppercase)
{
    const char* digits = uppercase ? "0123456789ABCDEF" : "0123456789abcdef";
    std::string out;
    out.reserve(size * 2);
    for (size_t i = 0; i < size; ++i) {
        out += digits[bytes[i] >> 4];
        out += digits[bytes[i] & 15];
    }
    return out;
}

std::optional<Bytes> hexDecode(std::string_view text)
{
    if (text.size() % 2)
        return std::nullopt;
    Bytes out;
    out.reserve(text.size() / 2);
    for (size_t i = 0; i < text.size(); i += 2) {
        int high = nibble(text[i]), low = nibble(text[i + 1]);
        if (high < 0 || low < 0)
            return std::nullopt;
        // The first digit fills the upper four bits: "4f" gives 4 << 4 | 15 = 79.
        out.push_back(static_cast<uint8_t>(high << 4 | low));
    }
    return out;
}
