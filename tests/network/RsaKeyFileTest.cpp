#include "network/RsaKeyFile.h"
#include "platform/foundation/Hex.h"
#include "sim/RsaKeyGenerator.h"
#include "sim/SimSessionKey.h"
#include "tests/network/OpenSslReference.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <random>

namespace {

// Deterministic random bytes, so a failing key can be made again.
RandomSource seeded(uint32_t seed)
{
    auto rng = std::make_shared<std::mt19937>(seed);
    return [rng](uint8_t* bytes, size_t size) {
        for (size_t i = 0; i < size; ++i)
            bytes[i] = uint8_t((*rng)());
    };
}

class RsaKeyFileTest : public testing::Test {
protected:
    std::string write(const Bytes& bytes)
    {
        std::string path = (m_folder / ("key" + std::to_string(m_count++) + ".bin")).string();
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        return path;
    }
    void SetUp() override
    {
        m_folder = std::filesystem::temp_directory_path() / ("rsakey-" + std::to_string(::getpid()));
        std::filesystem::create_directories(m_folder);
    }
    void TearDown() override { std::filesystem::remove_all(m_folder); }

    std::filesystem::path m_folder;
    int m_count { 0 };
};

// Raw RSA decryption by OpenSSL of one block (little-endian words, as we write them).
Bytes opensslUnwrapBlock(const RsaPrivateKey& key, const uint8_t* block, size_t size)
{
    BN_CTX* ctx = BN_CTX_new();
    BnPtr one(BN_new(), BN_free);
    BN_one(one.get());
    auto p = toBn(key.p), q = toBn(key.q), e = toBn(key.e), n = toBn(key.n);
    BnPtr p1(BN_new(), BN_free), q1(BN_new(), BN_free), phi(BN_new(), BN_free);
    BN_sub(p1.get(), p.get(), one.get());
    BN_sub(q1.get(), q.get(), one.get());
    BN_mul(phi.get(), p1.get(), q1.get(), ctx);
    BIGNUM* d = BN_mod_inverse(nullptr, e.get(), phi.get(), ctx);
    RSA* rsa = RSA_new();
    RSA_set0_key(rsa, BN_dup(n.get()), BN_dup(e.get()), d);
    Bytes be(block, block + size);
    std::reverse(be.begin(), be.end());
    Bytes plain(size_t(RSA_size(rsa)));
    int got = RSA_private_decrypt(int(be.size()), be.data(), plain.data(), rsa, RSA_NO_PADDING);
    RSA_free(rsa);
    BN_CTX_free(ctx);
    if (got < 0)
        return {};
    plain.resize(size_t(got));
    std::reverse(plain.begin(), plain.end());
    return plain;
}

Bytes validFile(const RsaPrivateKey& key, int32_t keySize) { return encodeKeyFile(key.e, key.n, keySize); }

// The shipped 1024-bit pair: a key of that size takes a while to make in a debug build.
RsaPrivateKey shippedPrivateKey()
{
    auto holder = loadSimPrivateKey();
    return holder ? holder->key : RsaPrivateKey {};
}

Bytes bodyOfWords(const std::vector<uint32_t>& words)
{
    Bytes body;
    for (uint32_t w : words)
        for (int i = 0; i < 4; ++i)
            body.push_back(uint8_t(w >> (8 * i)));
    return body;
}

} // namespace

TEST_F(RsaKeyFileTest, ShippedKeyLoadsAndMatchesTheSimulatorsPrivateKey)
{
    RsaKeyHolder holder;
    ASSERT_TRUE(loadRsaKeyFile(holder, std::string(TALVEX_RESOURCE_DIR) + "/pubkey.bin"));
    EXPECT_EQ(holder.keySize, 128);
    EXPECT_FALSE(holder.privateKey);
    auto simKey = loadSimPrivateKey();
    ASSERT_TRUE(simKey);
    EXPECT_EQ(holder.publicKey->n, simKey->key.n);
    EXPECT_EQ(holder.publicKey->e, simKey->key.e);
    EXPECT_EQ(simKey->keySize, 128);
}

TEST_F(RsaKeyFileTest, RejectsDamagedFiles)
{
    RsaPrivateKey key = generateRsaKey(256, seeded(1));
    Bytes good = validFile(key, 32);
    RsaKeyHolder holder;
    ASSERT_TRUE(loadRsaKeyFile(holder, write(good)));

    std::vector<std::pair<const char*, Bytes>> cases;
    cases.push_back({ "30 bytes", Bytes(good.begin(), good.begin() + 30) });
    for (size_t size : { 31, 32, 33 })
        cases.push_back({ "31 to 33 bytes", Bytes(good.begin(), good.begin() + long(size)) });
    Bytes magic = good;
    magic[5] = 'X';
    cases.push_back({ "wrong magic", magic });
    Bytes digest = good;
    digest[14] ^= 1;
    cases.push_back({ "wrong digest", digest });
    Bytes body = good;
    body[40] ^= 4;
    cases.push_back({ "changed body", body });
    Bytes ragged = encodeKeyFileBody(bodyOfWords({ 1, 3, 1, 7 }), 32);
    ragged.pop_back();
    cases.push_back({ "body not whole words", encodeKeyFileBody(Bytes(ragged.begin() + 30, ragged.end()), 32) });
    // The first integer takes every remaining word, so no modulus follows.
    Bytes greedy = encodeKeyFileBody(bodyOfWords({ 3, 1, 2, 3 }), 32);
    Bytes overlong = encodeKeyFileBody(bodyOfWords({ 1, 3, 2, 7 }), 32);
    cases.push_back({ "modulus count past the end", overlong });
    cases.push_back({ "no modulus", greedy });
    cases.push_back({ "empty", Bytes() });

    for (const auto& [what, bytes] : cases) {
        RsaKeyHolder h;
        h.publicKey = RsaPublicKey { BigInt::fromSmall(3), BigInt::fromSmall(3) };
        EXPECT_FALSE(loadRsaKeyFile(h, write(bytes))) << what;
        EXPECT_FALSE(h.publicKey) << what;
    }
    EXPECT_FALSE(loadRsaKeyFile(holder, (m_folder / "missing.bin").string()));
    keyfile reader;
    EXPECT_FALSE(readKeyFile(reader, write(good), nullptr, nullptr, nullptr));
}

TEST_F(RsaKeyFileTest, ReadsOnlyTheFirst256Bytes)
{
    RsaPrivateKey key = shippedPrivateKey();
    Bytes file = validFile(key, 128);
    // Words after the two integers are ignored.
    std::vector<uint32_t> words = { uint32_t(key.e.wordCount()) };
    words.insert(words.end(), key.e.words().begin(), key.e.words().end());
    words.push_back(uint32_t(key.n.wordCount()));
    words.insert(words.end(), key.n.words().begin(), key.n.words().end());
    Bytes body = bodyOfWords(words);
    EXPECT_EQ(encodeKeyFileBody(body, 128), file);
    Bytes padded = body;
    padded.resize(224, 0x5A);
    RsaKeyHolder holder;
    ASSERT_TRUE(loadRsaKeyFile(holder, write(encodeKeyFileBody(padded, 128))));
    EXPECT_EQ(holder.publicKey->n, key.n);
    // A body longer than 226 bytes is cut at byte 256: its digest no longer matches, and 226 bytes are
    // not whole words either, so such a file is refused even though it is sound as a whole.
    Bytes longer = body;
    longer.resize(280, 0x5A);
    EXPECT_FALSE(loadRsaKeyFile(holder, write(encodeKeyFileBody(longer, 128))));
}

TEST_F(RsaKeyFileTest, WrapsAndUnwrapsInOneAndTwoBlocks)
{
    struct Case {
        size_t bits;
        int32_t keySize;
        size_t blocks;
    };
    // Key size 32: seven-word blocks take the five words of a 16-byte key at once. Key size 20: four-word
    // blocks, so the fifth word goes in a second block.
    const Case cases[] = { { 256, 32, 1 }, { 160, 20, 2 }, { 1024, 128, 1 } };
    uint32_t seed = 10;
    for (const auto& c : cases) {
        RsaPrivateKey key = c.bits == 1024 ? shippedPrivateKey() : generateRsaKey(c.bits, seeded(seed++));
        RsaKeyHolder holder;
        ASSERT_TRUE(loadRsaKeyFile(holder, write(validFile(key, c.keySize))));
        const std::string sessionKey = "Qx9+/abcDEF01234";
        uint8_t out[kRsaOutputCapacity];
        size_t length = 0;
        ASSERT_TRUE(rsaTransformBuffer(holder, reinterpret_cast<const uint8_t*>(sessionKey.data()), sessionKey.size(), out, sizeof out, &length));
        size_t width = key.n.wordCount() * 4;
        EXPECT_EQ(length, c.blocks * width) << c.bits;

        auto privateKey = makeSimPrivateKey(key, c.keySize);
        ASSERT_TRUE(privateKey);
        EXPECT_EQ(unwrapSessionKey(*privateKey, hexEncode(out, length, true)), sessionKey) << c.bits;

        // OpenSSL's raw RSA decryption of every block gives back [16][key words] in block-sized pieces.
        Bytes plain;
        for (size_t at = 0; at < length; at += width) {
            Bytes block = opensslUnwrapBlock(key, out + at, width);
            ASSERT_FALSE(block.empty());
            size_t blockBytes = size_t(c.keySize / 4 - 1) * 4;
            block.resize(std::min(blockBytes, 20 - plain.size()));
            plain.insert(plain.end(), block.begin(), block.end());
        }
        ASSERT_EQ(plain.size(), 20u);
        EXPECT_EQ(plain[0], 16);
        EXPECT_EQ(std::string(plain.begin() + 4, plain.end()), sessionKey) << c.bits;
    }
}

TEST_F(RsaKeyFileTest, TransformRefusesWhatWouldNotComeBack)
{
    uint8_t input[16];
    std::fill(std::begin(input), std::end(input), 'k');
    uint8_t out[kRsaOutputCapacity];
    size_t length = 0;
    RsaKeyHolder empty;
    EXPECT_FALSE(rsaTransformBuffer(empty, input, 16, out, sizeof out, &length));

    RsaPrivateKey key = shippedPrivateKey();
    RsaKeyHolder holder;
    ASSERT_TRUE(loadRsaKeyFile(holder, write(validFile(key, 128))));
    EXPECT_FALSE(rsaTransformBuffer(holder, nullptr, 16, out, sizeof out, &length));
    EXPECT_FALSE(rsaTransformBuffer(holder, input, 16, nullptr, sizeof out, &length));
    // Two 128-byte results do not fit the 128-byte output.
    ASSERT_TRUE(loadRsaKeyFile(holder, write(validFile(key, 20))));
    EXPECT_FALSE(rsaTransformBuffer(holder, input, 16, out, sizeof out, &length));
    // A key size below 8 makes blocks of no words.
    for (int32_t keySize : { 7, 0, -8 }) {
        ASSERT_TRUE(loadRsaKeyFile(holder, write(validFile(key, keySize))));
        EXPECT_FALSE(rsaTransformBuffer(holder, input, 16, out, sizeof out, &length)) << keySize;
    }
    // A modulus smaller than a block would lose data.
    RsaPrivateKey small = generateRsaKey(64, seeded(21));
    ASSERT_TRUE(loadRsaKeyFile(holder, write(validFile(small, 32))));
    EXPECT_FALSE(rsaTransformBuffer(holder, input, 16, out, sizeof out, &length));
    // An even modulus has no Montgomery form.
    ASSERT_TRUE(loadRsaKeyFile(holder, write(encodeKeyFile(key.e, key.n + BigInt::fromSmall(1), 128))));
    EXPECT_FALSE(rsaTransformBuffer(holder, input, 16, out, sizeof out, &length));
}

TEST_F(RsaKeyFileTest, PrivateTransformInvertsThePublicOneWhicheverPrimeIsLarger)
{
    RsaPrivateKey key = generateRsaKey(256, seeded(30));
    RsaPrivateKey swapped = key;
    std::swap(swapped.p, swapped.q);
    std::mt19937 rng(31);
    for (int i = 0; i < 20; ++i) {
        uint32_t words[7];
        for (auto& w : words)
            w = rng();
        BigInt m = BigInt::fromWords(words, 7);
        auto c = rsaPublicTransform(RsaPublicKey { key.n, key.e }, m);
        ASSERT_TRUE(c);
        EXPECT_EQ(*rsaPrivateTransform(key, *c), m);
        EXPECT_EQ(*rsaPrivateTransform(swapped, *c), m);
    }
}

namespace {

// Drops each block's zero top words: the form a client writes that appends only the words a result uses.
std::string shortForm(const uint8_t* out, size_t length, size_t width, size_t& dropped)
{
    Bytes kept;
    for (size_t at = 0; at < length; at += width) {
        size_t used = width;
        while (used > 4 && out[at + used - 1] == 0 && out[at + used - 2] == 0 && out[at + used - 3] == 0 && out[at + used - 4] == 0)
            used -= 4;
        dropped += width - used;
        kept.insert(kept.end(), out + at, out + at + used);
    }
    return hexEncode(kept.data(), kept.size(), true);
}

// The simulator reads the wrapped session key written either way. A 161-bit modulus leaves most results
// a word short, so the short form is common there; with the shipped key the two forms are the same text.
TEST_F(RsaKeyFileTest, TheSimulatorUnwrapsTheShortFormToo)
{
    struct Case {
        RsaPrivateKey key;
        int32_t keySize;
    };
    const Case cases[] = { { generateRsaKey(161, seeded(40)), 20 }, { generateRsaKey(161, seeded(41)), 12 }, { shippedPrivateKey(), 128 } };
    size_t dropped = 0;
    for (const auto& c : cases) {
        RsaKeyHolder holder;
        ASSERT_TRUE(loadRsaKeyFile(holder, write(validFile(c.key, c.keySize))));
        auto privateKey = makeSimPrivateKey(c.key, c.keySize);
        ASSERT_TRUE(privateKey);
        for (int i = 0; i < 12; ++i) {
            std::string sessionKey = "Qx9+/abcDEF0" + std::to_string(1000 + i * 37);
            uint8_t out[kRsaOutputCapacity];
            size_t length = 0;
            ASSERT_TRUE(rsaTransformBuffer(holder, reinterpret_cast<const uint8_t*>(sessionKey.data()), sessionKey.size(), out, sizeof out, &length));
            std::string shortText = shortForm(out, length, c.key.n.wordCount() * 4, dropped);
            EXPECT_EQ(unwrapSessionKey(*privateKey, shortText), sessionKey) << c.keySize << " " << shortText;
            EXPECT_EQ(unwrapSessionKey(*privateKey, hexEncode(out, length, true)), sessionKey);
        }
    }
    EXPECT_GT(dropped, 0u) << "some result was written short";
}


// A body chosen by any client costs the simulator a few transforms, not one for every width at every
// offset: each block of the session key is decrypted at no more than one place and width per try.
// Rubbish, all ones, and a genuine first block followed by rubbish (which gets the reader past the first
// block) at every length the output room allows.
TEST_F(RsaKeyFileTest, AHostileWrappedKeyCostsAFewTransformsAtMost)
{
    struct Case {
        RsaPrivateKey key;
        int32_t keySize;
        size_t limit;
    };
    // The shipped key takes the session key in one block: one transform. Key size 12 cuts it into three
    // blocks of a six-word modulus: at most six widths for each block but the last, one for it, and the
    // three full-width blocks.
    const Case cases[] = { { shippedPrivateKey(), 128, 1 }, { generateRsaKey(161, seeded(42)), 12, 16 } };
    const std::string sessionKey = "Qx9+/abcDEF01234";
    std::mt19937 rng(43);
    for (const auto& c : cases) {
        auto privateKey = makeSimPrivateKey(c.key, c.keySize);
        ASSERT_TRUE(privateKey);
        RsaKeyHolder holder;
        ASSERT_TRUE(loadRsaKeyFile(holder, write(validFile(c.key, c.keySize))));
        uint8_t genuine[kRsaOutputCapacity];
        size_t length = 0;
        ASSERT_TRUE(rsaTransformBuffer(holder, reinterpret_cast<const uint8_t*>(sessionKey.data()), sessionKey.size(), genuine, sizeof genuine, &length));
        size_t width = c.key.n.wordCount() * 4;
        size_t most = 0;
        for (size_t size = 4; size <= kRsaOutputCapacity; size += 4) {
            Bytes rubbish(size), ones(size, 0xff);
            for (auto& b : rubbish)
                b = uint8_t(rng());
            Bytes genuineStart = rubbish;
            std::copy_n(genuine, std::min(size, width), genuineStart.begin());
            for (const Bytes* body : { &rubbish, &ones, &genuineStart }) {
                size_t transforms = 0;
                auto unwrapped = unwrapSessionKey(*privateKey, hexEncode(*body, true), &transforms);
                EXPECT_LE(transforms, c.limit) << c.keySize << " " << hexEncode(*body, true);
                most = std::max(most, transforms);
                if (unwrapped)
                    EXPECT_EQ(Bytes(genuine, genuine + length), *body);
            }
        }
        EXPECT_GT(most, 0u) << c.keySize;
        size_t transforms = 0;
        EXPECT_EQ(unwrapSessionKey(*privateKey, hexEncode(genuine, length, true), &transforms), sessionKey);
        EXPECT_EQ(transforms, length / width) << "the genuine text is read at once";
    }
}

}
