/*
 * Checks the envelope format against an independent build of it and then walks through the failure
 * codes. An envelope is 8 clear bytes, the text length and its CRC-32, both low byte first,
 * followed by the text zero-padded to 8-byte blocks and encrypted. encryptEnvelope must match the
 * OpenSSL reference byte for byte, which catches a mistake made alike in both directions that a
 * round trip would miss. Both calls return a size, or a negative code on failure.
 */
#include "network/Envelope.h"
#include "platform/foundation/Hex.h"
#include "tests/network/OpenSslReference.h"

#include <cstring>
#include <gtest/gtest.h>
#include <zlib.h>

namespace {

const char* kKey = "Ab3+/xyzQRST0129";

// The reference envelope: header in clear, zero-padded text through OpenSSL's Blowfish-CBC.
Bytes referenceEnvelope(const std::string& text, uint32_t crc)
{
    // Rounds up to whole 8-byte blocks: 3 gives 8, 8 stays 8, 9 gives 16, and 0 stays 0.
    size_t padded = (text.size() + 7) / 8 * 8;
    Bytes plain(padded, 0);
    std::memcpy(plain.data(), text.data(), text.size());
    BF_KEY key;
    BF_set_key(&key, int(std::strlen(kKey)), reinterpret_cast<const unsigned char*>(kKey));
    // BF_cbc_encrypt writes the last cipher block back into this array, so each envelope needs a
    // fresh zeroed one.
    unsigned char iv[8] = { };
    Bytes out(8 + padded);
    for (int i = 0; i < 4; ++i) {
        out[i] = uint8_t(text.size() >> (8 * i));
        out[4 + i] = uint8_t(crc >> (8 * i));
    }
    // Empty text has no block to encrypt; its envelope is the header alone.
    if (padded)
        BF_cbc_encrypt(plain.data(), out.data() + 8, long(padded), &key, iv, BF_ENCRYPT);
    return out;
}

int encrypt(const std::string& text, Bytes* out)
{
    return encryptEnvelope(kKey, reinterpret_cast<const uint8_t*>(text.data()), text.size(), out);
}

} // namespace

TEST(Envelope, AbcIsOneBlockBehindAClearHeader)
{
    Bytes envelope;
    ASSERT_EQ(encrypt("abc", &envelope), 16);
    // Length 3 gives 03000000, and the checksum 0x352441C2 stored low byte first reads C2412435.
    EXPECT_EQ(hexEncode(Bytes(envelope.begin(), envelope.begin() + 8), true), "03000000C2412435");
    EXPECT_EQ(envelope, referenceEnvelope("abc", 0x352441C2));

    Bytes plain;
    // The result is the length of the text, taken from the header, and not that of the padded
    // block.
    EXPECT_EQ(decryptEnvelope(kKey, envelope.data(), envelope.size(), &plain), 3);
    EXPECT_EQ(stringFromBytes(plain), "abc");
}

TEST(Envelope, SizesFollowTheLength)
{
    struct Case {
        std::string text;
        int size;
    };
    // Text that fills its blocks gets no extra one: 8 bytes make 8 + 8 = 16, while 9 bytes need
    // two blocks, so 24.
    const Case cases[] = { { "", 8 }, { "12345678", 16 }, { "123456789", 24 }, { std::string(1000, 'q'), 1008 } };
    for (const auto& c : cases) {
        Bytes envelope;
        EXPECT_EQ(encrypt(c.text, &envelope), c.size) << c.text.size();
        EXPECT_EQ(envelope.size(), size_t(c.size));
        // Stale bytes go in first, so a call that appended to the output instead of replacing it
        // would fail the text comparison.
        Bytes plain = { 1, 2, 3 };
        int expected = c.text.empty() ? -2 : int(c.text.size()); // the 8-byte header alone is below 16
        EXPECT_EQ(decryptEnvelope(kKey, envelope.data(), envelope.size(), &plain), expected);
        if (!c.text.empty()) {
            EXPECT_EQ(envelope, referenceEnvelope(c.text, uint32_t(crc32(0, reinterpret_cast<const Bytef*>(c.text.data()), uInt(c.text.size())))));
            EXPECT_EQ(stringFromBytes(plain), c.text);
        }
    }
}

TEST(Envelope, EveryFailureCode)
{
    Bytes good;
    ASSERT_EQ(encrypt("hello, envelope", &good), 24);
    Bytes out;

    EXPECT_EQ(encryptEnvelope(nullptr, good.data(), 1, &out), EnvelopeBadKey);
    // Six characters is the shortest key accepted: five are refused here, and "123456" passes
    // below.
    EXPECT_EQ(encryptEnvelope("12345", good.data(), 1, &out), EnvelopeBadKey);
    EXPECT_EQ(encryptEnvelope(kKey, nullptr, 1, &out), EnvelopeBadBuffer);
    EXPECT_EQ(encryptEnvelope(kKey, good.data(), 1, nullptr), EnvelopeBadBuffer);
    EXPECT_EQ(encryptEnvelope("123456", good.data(), 1, &out), 16);

    auto decrypt = [&](const Bytes& envelope, const char* key = kKey) {
        // The marker tells an untouched output from a cleared one. A failed call may do either,
        // but must not leave partly decrypted text.
        out = { 9 };
        int result = decryptEnvelope(key, envelope.data(), envelope.size(), &out);
        if (result < 0) {
            EXPECT_TRUE(out.empty() || out == Bytes { 9 });
        }
        return result;
    };
    // Rewrites the length field alone, leaving checksum and cipher blocks intact, so the result
    // depends on how the length is checked.
    auto withLength = [&](int32_t length) {
        Bytes e = good;
        for (int i = 0; i < 4; ++i)
            e[i] = uint8_t(uint32_t(length) >> (8 * i));
        return e;
    };
    EXPECT_EQ(decrypt(good, nullptr), EnvelopeBadKey);
    EXPECT_EQ(decrypt(good, "short"), EnvelopeBadKey);
    EXPECT_EQ(decrypt(Bytes(good.begin(), good.begin() + 15)), EnvelopeBadBuffer);
    EXPECT_EQ(decryptEnvelope(kKey, nullptr, 24, &out), EnvelopeBadBuffer);
    EXPECT_EQ(decryptEnvelope(kKey, good.data(), good.size(), nullptr), EnvelopeBadBuffer);
    EXPECT_EQ(decrypt(withLength(-1)), EnvelopeBadLength);
    // The 24-byte envelope carries 16 encrypted bytes, so 17 is the first length that cannot fit.
    EXPECT_EQ(decrypt(withLength(17)), EnvelopeBadLength);
    // Rounding INT32_MAX up to a block would overflow 32 bits, so the range must be checked
    // without relying on that sum.
    EXPECT_EQ(decrypt(withLength(INT32_MAX)), EnvelopeBadLength);
    Bytes ragged = good;
    // The encrypted part is now 17 bytes, which is not a whole number of blocks.
    ragged.push_back(0);
    EXPECT_EQ(decrypt(ragged), EnvelopeBadLength);
    // A length still in range but not the real one fails the checksum.
    EXPECT_EQ(decrypt(withLength(14)), EnvelopeBadChecksum);
    Bytes flipped = good;
    // Byte 20 lies in the second cipher block, so its header still looks valid and the checksum
    // has to catch the damage.
    flipped[20] ^= 0x01;
    EXPECT_EQ(decrypt(flipped), EnvelopeBadChecksum);
    Bytes badCrc = good;
    badCrc[4] ^= 0x80;
    EXPECT_EQ(decrypt(badCrc), EnvelopeBadChecksum);
    // A wrong key still decrypts to some bytes; the checksum is what reveals it. The output is
    // then cleared, as the next line checks.
    EXPECT_EQ(decrypt(good, "another-key-text"), EnvelopeBadChecksum);
    EXPECT_TRUE(out.empty());
    EXPECT_EQ(decrypt(good), 15);
}

// Every message starts from the zero chain value under its own key, however the messages before it went:
// one thread's messages alternate between two keys, and a message repeated matches the reference each time.
TEST(Envelope, EachMessageStandsAloneWhateverKeyCameBefore)
{
    const char* otherKey = "another-key-42";
    // The text is 24 characters, three full blocks, so chaining between blocks takes part and the
    // envelope is 8 + 24 = 32 bytes.
    const std::string text = "sixteen bytes!!!and more";
    for (int round = 0; round < 3; ++round) {
        Bytes envelope;
        ASSERT_EQ(encrypt(text, &envelope), 32);
        EXPECT_EQ(envelope, referenceEnvelope(text, crc32(0, reinterpret_cast<const Bytef*>(text.data()), uInt(text.size())))) << round;

        Bytes other, plain;
        ASSERT_GT(encryptEnvelope(otherKey, reinterpret_cast<const uint8_t*>(text.data()), text.size(), &other), 0);
        EXPECT_NE(other, envelope);
        // The failed attempt sits between uses of both keys, so key or chain state left over from
        // it would spoil the decryptions that follow.
        EXPECT_EQ(decryptEnvelope(kKey, other.data(), other.size(), &plain), EnvelopeBadChecksum);
        EXPECT_EQ(decryptEnvelope(otherKey, other.data(), other.size(), &plain), int(text.size()));
        EXPECT_EQ(stringFromBytes(plain), text);
        EXPECT_EQ(decryptEnvelope(kKey, envelope.data(), envelope.size(), &plain), int(text.size()));
        EXPECT_EQ(stringFromBytes(plain), text);
    }
}
