#pragma once
// CRC-32 with the IEEE 802.3 polynomial (reflected 0xEDB88320), initial value all ones, final complement:
// the checksum zlib and the envelope use.
#include <cstddef>
#include <cstdint>

uint32_t crc32Ieee(const uint8_t* data, size_t size);
