#pragma once
// Blowfish block cipher with ECB, CBC and 64-bit CFB chaining. Blocks are read and written as two
// big-endian 32-bit words. A context holds one key schedule; CBC and CFB advance its running chain
// value, so a context serves one message at a time.
#include <cstddef>
#include <cstdint>

struct BlowfishContext {
    uint32_t initialChain[2] { };
    uint32_t chain[2] { };   // the value CBC and CFB start from; advanced as blocks are processed
    uint32_t P[18] { };
    uint32_t S[4][256] { };
};

enum BlowfishMode : int { BlowfishECB = 0, BlowfishCBC = 1, BlowfishCFB = 2 };

// Both chain copies from `chain`; for a non-zero length also the key schedule from the first
// 56 key bytes at most, used cyclically.
void blowfishSetKey(BlowfishContext& context, const uint8_t* key, size_t keyLength, const uint32_t chain[2]);
void blowfishEncryptBlock(const BlowfishContext& context, uint32_t& left, uint32_t& right);
void blowfishDecryptBlock(const BlowfishContext& context, uint32_t& left, uint32_t& right);
// Processes `count` bytes (input and output may be the same buffer). Mode 1 CBC, 2 CFB, any other ECB.
// A count of 0 or one that is not a multiple of 8 processes nothing.
void blowfishEncryptBuffer(BlowfishContext& context, const uint8_t* input, uint8_t* output, size_t count, int mode);
void blowfishDecryptBuffer(BlowfishContext& context, const uint8_t* input, uint8_t* output, size_t count, int mode);
