#pragma once
// The wire form of encrypted data: [length L][CRC-32 of the L plain bytes][the bytes zero-padded to a
// multiple of 8, Blowfish-CBC with a zero chain value]. Integers are little-endian; the 8-byte header
// travels in clear. The key text is the Blowfish key.
#include "platform/foundation/Bytes.h"

#include <cstddef>
#include <cstdint>

enum EnvelopeError : int {
    EnvelopeBadKey = -1,      // key text missing or shorter than 6 characters
    EnvelopeBadBuffer = -2,   // data or output missing (decrypting: also a size below 16)
    EnvelopeBadLength = -3,   // length field out of range, or a body that is not whole blocks
    EnvelopeBadChecksum = -4, // CRC-32 of the decrypted bytes differs from the header's
};

// Replaces `output` with the envelope of `length` bytes of `data`; returns its size or an EnvelopeError.
int encryptEnvelope(const char* keyText, const uint8_t* data, size_t length, Bytes* output);
// Replaces `output` with the plain bytes of an envelope; returns their count L or an EnvelopeError
// (then `output` is left empty).
int decryptEnvelope(const char* keyText, const uint8_t* envelope, size_t size, Bytes* output);
