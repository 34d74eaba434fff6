#pragma once
// A universally unique identifier: a new one is random (version 4, RFC 4122 variant). UUIDString gives its
// 36-character text in upper-case hexadecimal with the four hyphens, as the platform writes it.
#include <array>
#include <cstdint>
#include <string>

class NSUUID {
public:
    // A new random identifier.
    NSUUID();
    std::string UUIDString() const;
    const std::array<uint8_t, 16>& bytes() const { return m_bytes; }

private:
    std::array<uint8_t, 16> m_bytes {};
};
