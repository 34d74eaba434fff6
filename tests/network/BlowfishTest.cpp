/*
 * Checks the Blowfish, CRC-32 and MD5 code against published vectors and against OpenSSL and zlib
 * on random data from fixed seeds. The Blowfish tests build a context with schedule, which sets
 * both the key and the starting chain value, then run buffers through it. In the chained modes a
 * context moves on as it is used, so decrypting starts from a newly scheduled one. Other cases pin
 * down how the functions treat split input, partial blocks and zero lengths.
 */
#include "network/Blowfish.h"
#include "network/Crc32.h"
#include "network/MD5.h"
#include "platform/foundation/Hex.h"
#include "tests/network/OpenSslReference.h"

#include <cstring>
#include <gtest/gtest.h>
#include <openssl/md5.h>
#include <random>
#include <zlib.h>

namespace {

// Dereferences the decoded result without checking it, so pass well-formed hex literals.
Bytes hex(const char* text) { return *hexDecode(text); }

// The chain value is two 32-bit words, high byte first: 0x01234567 and 0x89abcdef match an OpenSSL
// iv of 01 23 45 67 89 ab cd ef. ECB has no use for it, hence the zero defaults.
BlowfishContext schedule(const Bytes& key, uint32_t c0 = 0, uint32_t c1 = 0)
{
    BlowfishContext context;
    const uint32_t chain[2] = { c0, c1 };
    blowfishSetKey(context, key.data(), key.size(), chain);
    return context;
}

Bytes random(std::mt19937& rng, size_t size)
{
    Bytes out(size);
    for (auto& b : out)
        b = uint8_t(rng());
    return out;
}

} // namespace

TEST(Blowfish, PublishedEcbVectors)
{
    struct Case {
        const char* key;
        const char* plain;
        const char* cipher;
    };
    const Case cases[] = {
        { "0000000000000000", "0000000000000000", "4EF997456198DD78" },
        { "FFFFFFFFFFFFFFFF", "FFFFFFFFFFFFFFFF", "51866FD5B85ECB8A" },
        { "3000000000000000", "1000000000000001", "7D856F9A613063F2" },
        { "1111111111111111", "1111111111111111", "2466DD878B963C9D" },
        { "0123456789ABCDEF", "1111111111111111", "61F9C3802281B096" },
        { "FEDCBA9876543210", "0123456789ABCDEF", "0ACEAB0FC6A0A28D" },
        { "7CA110454A1A6E57", "01A1D6D039776742", "59C68245EB05282B" },
    };
    for (const auto& c : cases) {
        BlowfishContext context = schedule(hex(c.key));
        Bytes block = hex(c.plain);
        // Source and destination are the same buffer, so this covers working in place as well.
        blowfishEncryptBuffer(context, block.data(), block.data(), 8, BlowfishECB);
        EXPECT_EQ(hexEncode(block, true), c.cipher) << c.key;
        // The context can be used again here because ECB carries nothing from one block to the
        // next.
        blowfishDecryptBuffer(context, block.data(), block.data(), 8, BlowfishECB);
        EXPECT_EQ(hexEncode(block, true), c.plain) << c.key;
    }
}

TEST(Blowfish, PublishedCbcVector)
{
    // 16-byte key, chain value FEDCBA9876543210, "7654321 Now is the time for " zero-padded to 32 bytes.
    BlowfishContext context = schedule(hex("0123456789ABCDEFF0E1D2C3B4A59687"), 0xFEDCBA98, 0x76543210);
    Bytes data = hex("37363534333231204E6F77206973207468652074696D6520666F722000000000");
    Bytes out(data.size());
    blowfishEncryptBuffer(context, data.data(), out.data(), out.size(), BlowfishCBC);
    EXPECT_EQ(hexEncode(out, true), "6B77B4D63006DEE605B156E27403979358DEB9E7154616D959F1652BD5FF92CC");

    // Encrypting has moved the first context's chain value on to the last cipher block. Decryption
    // must begin with the original value, so the key is scheduled again.
    BlowfishContext again = schedule(hex("0123456789ABCDEFF0E1D2C3B4A59687"), 0xFEDCBA98, 0x76543210);
    // In place, every cipher block is overwritten by its plain text although the next block still
    // needs it for chaining, so the decryptor has to save it first.
    blowfishDecryptBuffer(again, out.data(), out.data(), out.size(), BlowfishCBC);
    EXPECT_EQ(out, data);
}

TEST(Blowfish, MatchesOpenSslInEveryModeAndKeyLength)
{
    std::mt19937 rng(7);
    // The key is repeated to fill 18 subkey words, 72 bytes. Lengths 1, 6 and 17 make it wrap in
    // the middle of a word, 56 is the limit of our schedule, and 72 lies beyond it.
    for (size_t keyLength : { 1, 6, 16, 17, 56, 72 }) {
        Bytes key = random(rng, keyLength);
        // 37 whole blocks, 296 bytes, since a length that isn't a multiple of 8 is a separate case
        // below.
        Bytes data = random(rng, 8 * 37);
        BF_KEY reference;
        // Beyond 56 bytes only the first 56 count in our schedule; OpenSSL takes up to 72.
        BF_set_key(&reference, int(std::min<size_t>(keyLength, 56)), key.data());

        for (int mode : { BlowfishECB, BlowfishCBC, BlowfishCFB }) {
            BlowfishContext context = schedule(key, 0x01234567, 0x89abcdef);
            Bytes ours(data.size());
            blowfishEncryptBuffer(context, data.data(), ours.data(), data.size(), mode);

            Bytes theirs(data.size());
            // Declared inside the loop because OpenSSL's CBC and CFB calls write the updated chain
            // back into iv. Sharing one array would start the next mode from the wrong value.
            unsigned char iv[8] = { 0x01, 0x23, 0x45, 0x67, 0x89, 0xab, 0xcd, 0xef };
            if (mode == BlowfishECB) {
                // BF_ecb_encrypt handles a single 8-byte block per call, so the buffer is walked
                // by hand.
                for (size_t at = 0; at < data.size(); at += 8)
                    BF_ecb_encrypt(data.data() + at, theirs.data() + at, &reference, BF_ENCRYPT);
            } else if (mode == BlowfishCBC) {
                BF_cbc_encrypt(data.data(), theirs.data(), long(data.size()), &reference, iv, BF_ENCRYPT);
            } else {
                // The position within the current key stream block; 0 starts on a fresh one.
                int num = 0;
                BF_cfb64_encrypt(data.data(), theirs.data(), long(data.size()), &reference, iv, &num, BF_ENCRYPT);
            }
            EXPECT_EQ(ours, theirs) << "key length " << keyLength << " mode " << mode;

            BlowfishContext back = schedule(key, 0x01234567, 0x89abcdef);
            blowfishDecryptBuffer(back, ours.data(), ours.data(), ours.size(), mode);
            EXPECT_EQ(ours, data) << "key length " << keyLength << " mode " << mode;
        }
    }
}

TEST(Blowfish, ChainCarriesOverAcrossCallsAndPartialBlocksAreLeftAlone)
{
    Bytes key = bytesFromString("session-key-0123");
    Bytes data(64);
    for (size_t i = 0; i < data.size(); ++i)
        data[i] = uint8_t(i * 7);
    BlowfishContext whole = schedule(key);
    Bytes once(data.size());
    blowfishEncryptBuffer(whole, data.data(), once.data(), data.size(), BlowfishCBC);
    BlowfishContext split = schedule(key);
    Bytes twice(data.size());
    // 24 and 40 bytes are both whole blocks and add up to the 64 done in one call above. The
    // results agree only if the context keeps the last cipher block between calls.
    blowfishEncryptBuffer(split, data.data(), twice.data(), 24, BlowfishCBC);
    blowfishEncryptBuffer(split, data.data() + 24, twice.data() + 24, 40, BlowfishCBC);
    EXPECT_EQ(once, twice);

    Bytes untouched(12, 0xAA);
    // 12 bytes are one and a half blocks. Nothing is written, not even the first whole block, so
    // callers must pad before they encrypt.
    blowfishEncryptBuffer(whole, untouched.data(), untouched.data(), untouched.size(), BlowfishCBC);
    blowfishEncryptBuffer(whole, untouched.data(), untouched.data(), 0, BlowfishECB);
    EXPECT_EQ(untouched, Bytes(12, 0xAA));
}

TEST(Crc32, MatchesZlib)
{
    EXPECT_EQ(crc32Ieee(reinterpret_cast<const uint8_t*>("abc"), 3), 0x352441C2u);
    EXPECT_EQ(crc32Ieee(reinterpret_cast<const uint8_t*>(""), 0), 0u);
    std::mt19937 rng(3);
    // Lengths just below, at and above 4 and 64 bytes, plus longer ones, would show mistakes in
    // handling leftover bytes.
    for (size_t size : { 1, 3, 4, 5, 63, 64, 1000, 4099 }) {
        Bytes data = random(rng, size);
        EXPECT_EQ(crc32Ieee(data.data(), data.size()), uint32_t(crc32(0, data.data(), uInt(size)))) << size;
    }
}

TEST(MD5, MatchesRfcVectorsAndOpenSsl)
{
    struct Case {
        const char* text;
        const char* digest;
    };
    const Case cases[] = {
        { "a", "0cc175b9c0f1b6a831c399e269772661" },
        { "abc", "900150983cd24fb0d6963f7d28e17f72" },
        { "message digest", "f96b697d7cb7938d525a2f31aaf161d0" },
        { "12345678901234567890123456789012345678901234567890123456789012345678901234567890",
            "57edf4a22be3c955ac49da2e2107b67a" },
    };
    for (const auto& c : cases) {
        uint8_t digest[16];
        md5Digest(reinterpret_cast<const uint8_t*>(c.text), std::strlen(c.text), digest);
        EXPECT_EQ(hexEncode(digest, 16), c.digest);
    }

    std::mt19937 rng(5);
    // MD5 padding takes at least 9 bytes, a marker and an 8-byte length. 55 + 9 fills one 64-byte
    // block exactly, while 56 spills into a second; 119 and 120 do the same at 128.
    for (size_t size : { 55, 56, 63, 64, 65, 119, 120, 1000 }) {
        Bytes data = random(rng, size);
        uint8_t ours[16], theirs[16];
        // Fed in uneven pieces to exercise the buffering.
        Md5Context context;
        md5Init(context);
        // Size 64, for example, arrives as 21 and 43 bytes, so the second piece has to complete
        // the block begun by the first.
        size_t first = size / 3;
        md5Update(context, data.data(), first);
        md5Update(context, data.data() + first, size - first);
        md5Final(context, ours);
        MD5(data.data(), size, theirs);
        EXPECT_EQ(Bytes(ours, ours + 16), Bytes(theirs, theirs + 16)) << size;
    }

    uint8_t untouched[16] = { 1 };
    // A zero length leaves the output alone instead of writing the digest of an empty message, so
    // callers can't count on the buffer being filled.
    md5Digest(reinterpret_cast<const uint8_t*>("x"), 0, untouched);
    EXPECT_EQ(untouched[0], 1);
}
