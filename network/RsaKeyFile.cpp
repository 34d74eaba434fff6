/*
 * Turns key-file bytes into a public key and runs byte strings through RSA block by block. Loading
 * goes from loadRsaKeyFile through readKeyFile to parseKeyFile, which fills in numbers only after
 * the header and digest have passed. rsaTransformBuffer takes both key and block size from the
 * holder, so the holder must be filled first. The private path works modulo p and q separately and
 * joins the two halves at the end.
 */
#include "network/RsaKeyFile.h"

#include "network/MD5.h"

#include <cstring>
#include <fstream>
#include <vector>

namespace {

constexpr char kMagic[6] = { 'K', 'A', 'V', 'K', 'E', 'Y' };
// 6 magic bytes, 4 of key size, 4 unread and 16 of digest: the digest starts at 14 and the body at
// 30.
constexpr size_t kHeaderSize = 30;
constexpr size_t kDigestOffset = 14;

// The top byte is widened to unsigned first, since shifting a promoted int of 128 or more by 24
// would reach the sign bit.
uint32_t loadLE(const uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t(p[3]) << 24); }

} // namespace

bool parseKeyFile(const uint8_t* bytes, size_t size, BigInt* e, BigInt* n, int32_t* keySize)
{
    if (!bytes || !e || !n || size <= kHeaderSize)
        return false;
    // A body of whole words under this limit has at most 224 bytes, 56 words; at the full 256 the
    // body would be 226 bytes, which the next test refuses.
    size = std::min(size, kKeyFileReadLimit);
    size_t bodySize = size - kHeaderSize;
    if (bodySize % 4 != 0 || std::memcmp(bytes, kMagic, sizeof kMagic) != 0)
        return false;
    const uint8_t* stored = bytes + kHeaderSize;
    uint8_t digest[16];
    md5Digest(stored, bodySize, digest);
    if (std::memcmp(digest, bytes + kDigestOffset, 16) != 0)
        return false;

    // Undo the one-bit right rotation of the whole body.
    std::vector<uint8_t> body(bodySize);
    // Each byte moves up one bit and takes the top bit of its successor, the last byte wrapping to
    // the first: 81 00 00 00 becomes 02 00 00 01.
    for (size_t i = 0; i < bodySize; ++i)
        body[i] = uint8_t((stored[i] << 1) | (stored[(i + 1) % bodySize] >> 7));
    std::vector<uint32_t> words(bodySize / 4);
    for (size_t i = 0; i < words.size(); ++i)
        words[i] = loadLE(body.data() + 4 * i);

    BigInt* places[2] = { e, n };
    int filled = 0;
    size_t at = 0;
    // Words 1, 65537, 2, a, b give e = 65537 and n from a and b. Since at is below the size,
    // remaining - 1 cannot wrap, and the count test keeps each group inside the body. On a false
    // answer e may already be filled.
    while (filled < 2 && at < words.size()) {
        size_t remaining = words.size() - at;
        uint32_t count = words[at];
        if (count > remaining - 1)
            break;
        places[filled++]->loadWords(words.data() + at + 1, count);
        at += 1 + count;
    }
    if (keySize)
        *keySize = int32_t(loadLE(bytes + 6));
    explicit_bzero(body.data(), body.size());
    explicit_bzero(words.data(), words.size() * 4);
    return filled == 2;
}

bool readKeyFile(keyfile&, const std::string& path, BigInt* e, BigInt* n, int32_t* keySize)
{
    if (!e || !n)
        return false;
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return false;
    uint8_t bytes[kKeyFileReadLimit];
    // A file shorter than the buffer puts the stream in a failed state, so the byte count is what
    // tells how much arrived.
    file.read(reinterpret_cast<char*>(bytes), sizeof bytes);
    return parseKeyFile(bytes, size_t(file.gcount()), e, n, keySize);
}

// The keys go first, so a failed load leaves a holder that rsaTransformBuffer refuses; keySize
// then keeps its earlier value.
bool loadRsaKeyFile(RsaKeyHolder& holder, const std::string& path)
{
    holder.privateKey.reset();
    holder.publicKey.reset();
    keyfile reader;
    BigInt e, n;
    int32_t keySize = 0;
    if (!readKeyFile(reader, path, &e, &n, &keySize))
        return false;
    // The struct lists n before e, the reverse of the file's order.
    holder.publicKey = RsaPublicKey { n, e };
    holder.keySize = keySize;
    return true;
}

bool rsaTransformBuffer(const RsaKeyHolder& holder, const uint8_t* input, size_t inputLength, uint8_t* output,
    size_t capacity, size_t* outputLength)
{
    // The input length must fit the single 32-bit word that carries it.
    if (!input || !output || (!holder.privateKey && !holder.publicKey) || inputLength > UINT32_MAX)
        return false;
    const BigInt& modulus = holder.privateKey ? holder.privateKey->n : holder.publicKey->n;
    // A block of fewer than one word never advances; the transform would not end.
    int64_t blockWords = int64_t(holder.keySize) / 4 - 1;
    // A keySize of 32 gives blocks of 7 words, one short of a 256-bit modulus, so such a block is
    // below it.
    if (blockWords < 1)
        return false;

    // Rounded up to whole words: 5 input bytes need 1 + 2 words, the last three bytes staying
    // zero.
    std::vector<uint32_t> words(1 + (inputLength + 3) / 4, 0);
    words[0] = uint32_t(inputLength);
    for (size_t i = 0; i < inputLength; ++i)
        words[1 + i / 4] |= uint32_t(input[i]) << (8 * (i % 4));

    // Every result is written at the modulus's full width, so that the blocks of a longer input can be
    // told apart again (a result with zero top words would otherwise be shorter than its neighbours).
    size_t width = modulus.wordCount();
    // Derived once before the loop, as the inverses serve each block alike. If derivation fails
    // this stays empty and the first block ends the transform.
    std::optional<RsaPrivateTransformKey> transformKey;
    if (holder.privateKey)
        transformKey = rsaPrivateTransformKey(*holder.privateKey);
    size_t written = 0;
    bool ok = true;
    for (size_t at = 0; at < words.size() && ok;) {
        size_t take = std::min<size_t>(size_t(blockWords), words.size() - at);
        BigInt m = BigInt::fromWords(words.data() + at, take);
        // A block at or above the modulus would come back reduced: data lost.
        if (BigInt::compare(m, modulus) >= 0) {
            ok = false;
            break;
        }
        std::optional<BigInt> result;
        if (!holder.privateKey)
            result = rsaPublicTransform(*holder.publicKey, m);
        else if (transformKey)
            result = rsaPrivateTransform(*transformKey, m);
        // Room is checked for the whole block before its first byte is written. Earlier blocks
        // stay in output on failure, while outputLength is left untouched.
        if (!result || written + width * 4 > capacity) {
            ok = false;
            break;
        }
        for (size_t w = 0; w < width; ++w) {
            uint32_t v = result->word(w);
            for (int b = 0; b < 4; ++b)
                output[written++] = uint8_t(v >> (8 * b));
        }
        at += take;
    }
    // The words hold a copy of the input. Failures in the loop break out instead of returning, so
    // the wipe runs for them too.
    explicit_bzero(words.data(), words.size() * 4);
    if (!ok)
        return false;
    if (outputLength)
        *outputLength = written;
    return true;
}

std::optional<BigInt> rsaPublicTransform(const RsaPublicKey& key, const BigInt& m)
{
    return BigInt::modPow(m, key.e, key.n);
}

std::optional<BigInt> rsaPrivateTransform(const RsaPrivateKey& key, const BigInt& m)
{
    auto transformKey = rsaPrivateTransformKey(key);
    if (!transformKey)
        return std::nullopt;
    return rsaPrivateTransform(*transformKey, m);
}

// With p = 5, q = 11 and e = 3, d is 27 (mod 40), dp is 3, dq is 7 and pInverse is 9.
std::optional<RsaPrivateTransformKey> rsaPrivateTransformKey(const RsaPrivateKey& key)
{
    const BigInt one = BigInt::fromSmall(1);
    BigInt p1 = key.p - one, q1 = key.q - one;
    auto d = BigInt::modInverse(key.e, p1 * q1);
    auto pInverse = BigInt::modInverse(key.p, key.q);
    if (!d || !pInverse)
        return std::nullopt;
    RsaPrivateTransformKey transformKey { key.p, key.q, {}, {}, *pInverse };
    // For a prime p, powers repeat with period p - 1, so the remainder of d serves as a much
    // shorter exponent.
    BigInt::divide(*d, p1, nullptr, &transformKey.dp);
    BigInt::divide(*d, q1, nullptr, &transformKey.dq);
    return transformKey;
}

// With the key 5, 11, 3, 7, 9 and m = 13: m1 = 3^3 mod 5 = 2, m2 = 2^7 mod 11 = 7, h = 5 * 9 mod
// 11 = 1, and the result is 2 + 5 * 1 = 7.
std::optional<BigInt> rsaPrivateTransform(const RsaPrivateTransformKey& key, const BigInt& m)
{
    BigInt mp, mq;
    BigInt::divide(m, key.p, nullptr, &mp);
    BigInt::divide(m, key.q, nullptr, &mq);
    auto m1 = BigInt::modPow(mp, key.dp, key.p);
    auto m2 = BigInt::modPow(mq, key.dq, key.q);
    if (!m1 || !m2)
        return std::nullopt;
    if (*m2 < *m1)
        *m2 = *m2 + key.q;
    BigInt h;
    BigInt::divide((*m2 - *m1) * key.pInverse, key.q, nullptr, &h);
    // With p above q the difference can still be negative after one q; bring h into [0, q).
    if (h.isNegative())
        h = h + key.q;
    // Equals m1 modulo p and m2 modulo q, and stays below p * q because h is below q.
    return *m1 + key.p * h;
}
