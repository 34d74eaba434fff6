/*
 * Runs the 16-round Blowfish network over pairs of 32-bit words and chains it across buffers.
 * blowfishSetKey has to fill P and S before any block work; the block and buffer functions then
 * only read them. The buffer functions copy the chain words into locals, pick the loop for the
 * mode and store the chain at the end, so a message can be continued over several calls on the
 * same context.
 */
#include "network/Blowfish.h"

#include <cstring>

namespace {

#include "network/BlowfishTables.inc"

// Assembling the word by shifts gives the same result on any host byte order and needs no
// alignment: bytes 01 02 03 04 become 0x01020304.
inline uint32_t loadBE(const uint8_t* p)
{
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
}

inline void storeBE(uint8_t* p, uint32_t v)
{
    p[0] = uint8_t(v >> 24);
    p[1] = uint8_t(v >> 16);
    p[2] = uint8_t(v >> 8);
    p[3] = uint8_t(v);
}

// Each byte of x indexes its own box, the top byte S[0]. The additions rely on unsigned wrap
// modulo 2^32. x is evaluated four times, so pass no expression with side effects.
#define BF_F(S, x) ((((S)[0][(x) >> 24] + (S)[1][((x) >> 16) & 0xff]) ^ (S)[2][((x) >> 8) & 0xff]) + (S)[3][(x) & 0xff])

// Sixteen rounds, unrolled two at a time so the halves never swap through a temporary.
inline void encrypt(const uint32_t* P, const uint32_t (*S)[256], uint32_t& left, uint32_t& right)
{
    uint32_t l = left, r = right;
    l ^= P[0];
    for (int i = 1; i <= 16; i += 2) {
        r ^= BF_F(S, l) ^ P[i];
        l ^= BF_F(S, r) ^ P[i + 1];
    }
    r ^= P[17];
    // The halves leave crossed. This lets decrypt run the same network and get the original order
    // back.
    left = r;
    right = l;
}

inline void decrypt(const uint32_t* P, const uint32_t (*S)[256], uint32_t& left, uint32_t& right)
{
    uint32_t l = left, r = right;
    // Same steps with the subkeys taken from 17 down to 0. The round function is never inverted:
    // XORing the same value a second time cancels it.
    l ^= P[17];
    for (int i = 16; i >= 1; i -= 2) {
        r ^= BF_F(S, l) ^ P[i];
        l ^= BF_F(S, r) ^ P[i - 1];
    }
    r ^= P[0];
    left = r;
    right = l;
}

} // namespace

void blowfishSetKey(BlowfishContext& context, const uint8_t* key, size_t keyLength, const uint32_t chain[2])
{
    // Set ahead of the key check, so a call without a key still restarts the chain and leaves P
    // and S as they were.
    context.initialChain[0] = context.chain[0] = chain ? chain[0] : 0;
    context.initialChain[1] = context.chain[1] = chain ? chain[1] : 0;
    if (keyLength == 0 || !key)
        return;
    if (keyLength > 56)
        keyLength = 56;
    std::memcpy(context.P, kInitialP, sizeof context.P);
    std::memcpy(context.S, kInitialS, sizeof context.S);
    size_t at = 0;
    for (int i = 0; i < 18; ++i) {
        uint32_t word = 0;
        for (int j = 0; j < 4; ++j) {
            // Key bytes wrap around across word borders: a three-byte key a b c gives the words
            // abca, bcab, cabc and so on.
            word = (word << 8) | key[at];
            at = (at + 1) % keyLength;
        }
        context.P[i] ^= word;
    }
    uint32_t l = 0, r = 0;
    for (int i = 0; i < 18; i += 2) {
        // l and r carry over from one encryption to the next, and each one already uses the
        // entries replaced before it, so the order of these loops is part of the algorithm: 9 runs
        // for P, then 512 for S.
        encrypt(context.P, context.S, l, r);
        context.P[i] = l;
        context.P[i + 1] = r;
    }
    for (int box = 0; box < 4; ++box) {
        for (int i = 0; i < 256; i += 2) {
            encrypt(context.P, context.S, l, r);
            context.S[box][i] = l;
            context.S[box][i + 1] = r;
        }
    }
}

void blowfishEncryptBlock(const BlowfishContext& context, uint32_t& left, uint32_t& right)
{
    encrypt(context.P, context.S, left, right);
}

void blowfishDecryptBlock(const BlowfishContext& context, uint32_t& left, uint32_t& right)
{
    decrypt(context.P, context.S, left, right);
}

// The mode is chosen once per buffer, so each loop is straight-line block work.
void blowfishEncryptBuffer(BlowfishContext& context, const uint8_t* input, uint8_t* output, size_t count, int mode)
{
    if (count == 0 || count % 8 != 0 || !input || !output)
        return;
    const uint32_t* P = context.P;
    const uint32_t (*S)[256] = context.S;
    uint32_t c0 = context.chain[0], c1 = context.chain[1];
    if (mode == BlowfishCBC) {
        for (size_t at = 0; at < count; at += 8) {
            // After the encryption c0 and c1 are both the output block and the chain value for the
            // next one.
            c0 ^= loadBE(input + at);
            c1 ^= loadBE(input + at + 4);
            encrypt(P, S, c0, c1);
            storeBE(output + at, c0);
            storeBE(output + at + 4, c1);
        }
    } else if (mode == BlowfishCFB) {
        for (size_t at = 0; at < count; at += 8) {
            // The previous ciphertext block is encrypted into a key stream; XORing the input into
            // it yields the ciphertext, which is the next chain value.
            encrypt(P, S, c0, c1);
            c0 ^= loadBE(input + at);
            c1 ^= loadBE(input + at + 4);
            storeBE(output + at, c0);
            storeBE(output + at + 4, c1);
        }
    } else {
        for (size_t at = 0; at < count; at += 8) {
            uint32_t l = loadBE(input + at), r = loadBE(input + at + 4);
            encrypt(P, S, l, r);
            storeBE(output + at, l);
            storeBE(output + at + 4, r);
        }
    }
    context.chain[0] = c0;
    context.chain[1] = c1;
}

void blowfishDecryptBuffer(BlowfishContext& context, const uint8_t* input, uint8_t* output, size_t count, int mode)
{
    if (count == 0 || count % 8 != 0 || !input || !output)
        return;
    const uint32_t* P = context.P;
    const uint32_t (*S)[256] = context.S;
    uint32_t c0 = context.chain[0], c1 = context.chain[1];
    if (mode == BlowfishCBC) {
        for (size_t at = 0; at < count; at += 8) {
            // The ciphertext is saved before output is written, because with a shared buffer the
            // write destroys it and the next block still needs it as its chain value.
            uint32_t in0 = loadBE(input + at), in1 = loadBE(input + at + 4);
            uint32_t l = in0, r = in1;
            decrypt(P, S, l, r);
            storeBE(output + at, l ^ c0);
            storeBE(output + at + 4, r ^ c1);
            c0 = in0;
            c1 = in1;
        }
    } else if (mode == BlowfishCFB) {
        for (size_t at = 0; at < count; at += 8) {
            uint32_t in0 = loadBE(input + at), in1 = loadBE(input + at + 4);
            // CFB decryption also runs the cipher forwards, since both sides must produce the same
            // key stream.
            encrypt(P, S, c0, c1);
            storeBE(output + at, in0 ^ c0);
            storeBE(output + at + 4, in1 ^ c1);
            c0 = in0;
            c1 = in1;
        }
    } else {
        for (size_t at = 0; at < count; at += 8) {
            uint32_t l = loadBE(input + at), r = loadBE(input + at + 4);
            decrypt(P, S, l, r);
            storeBE(output + at, l);
            storeBE(output + at + 4, r);
        }
    }
    context.chain[0] = c0;
    context.chain[1] = c1;
}
