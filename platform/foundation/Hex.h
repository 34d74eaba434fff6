#pragma once
// Hexadecimal text of bytes, two digits per byte.
#include "platform/foundation/Bytes.h"

#include <optional>
#include <string>
#include <string_view>

std::string hexEncode(const uint8_t* bytes, size_t size, bool uppercase = false);
inline std::string hexEncode(const Bytes& bytes, bool uppercase = false)
{
    return hexEncode(bytes.data(), bytes.size(), uppercase);
}

// Either case; std::nullopt on an odd length or a non-hex character.
std::optional<Bytes> hexDecode(std::string_view text);
