#pragma once
// MD5 message digest (RFC 1321). Used only to check that a key file arrived intact, never for secrecy.
#include <cstddef>
#include <cstdint>

struct Md5Context {
    uint32_t state[4] { };
    uint64_t bitCount { 0 };
    uint8_t buffer[64] { };
};

void md5Init(Md5Context& context);
void md5Update(Md5Context& context, const uint8_t* data, size_t size);
// One 64-byte block into the running state.
void md5Transform(uint32_t state[4], const uint8_t block[64]);
void md5Final(Md5Context& context, uint8_t digest[16]);
// The digest of one buffer; leaves `digest` untouched for a size of 0.
void md5Digest(const uint8_t* data, size_t size, uint8_t digest[16]);
