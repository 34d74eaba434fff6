#pragma once
// Standard Base64 (RFC 4648 alphabet, "=" padding, one line).
#include "platform/foundation/Bytes.h"

#include <optional>
#include <string>
#include <string_view>

std::string base64Encode(const uint8_t* bytes, size_t size);
inline std::string base64Encode(const Bytes& bytes) { return base64Encode(bytes.data(), bytes.size()); }
inline std::string base64Encode(std::string_view bytes)
{
    return base64Encode(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

// Skips whitespace and accepts missing padding; std::nullopt for any other character out of place.
std::optional<Bytes> base64Decode(std::string_view text);
