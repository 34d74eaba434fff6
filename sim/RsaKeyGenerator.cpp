/*
 * Makes RSA key pairs from a caller's random source, writes public keys as key-file bytes and
 * turns big integers into hexadecimal text and back. generateRsaKey draws two primes through
 * randomPrime, which feeds random candidates to isProbablePrime, and starts again until the pair
 * fits the exponent and the modulus size. encodeKeyFile lays the two numbers out as little-endian
 * words and passes that body to encodeKeyFileBody for rotation, digest and header. The only shared
 * state is the table of small primes, built on first use.
 */
#include "sim/RsaKeyGenerator.h"

#include "network/MD5.h"

#include <cerrno>
#include <sys/random.h>
#include <vector>

void systemRandom(uint8_t* bytes, size_t size)
{
    // getrandom may deliver fewer bytes than asked, so the offset and the remaining size move by
    // what arrived.
    size_t filled = 0;
    while (filled < size) {
        ssize_t got = getrandom(bytes + filled, size - filled, 0);
        if (got > 0)
            filled += size_t(got);
    }
}

namespace {

BigInt randomBits(size_t bits, const RandomSource& random)
{
    std::vector<uint32_t> words((bits + 31) / 32);
    random(reinterpret_cast<uint8_t*>(words.data()), words.size() * 4);
    // For 40 bits two words are drawn and the upper one keeps its low 8 bits (mask 0xff). A
    // multiple of 32 needs no mask, and a shift by 32 would be undefined.
    if (bits % 32)
        words.back() &= (uint32_t(1) << (bits % 32)) - 1;
    return BigInt::fromWords(words.data(), words.size());
}

// A random integer in [2, limit - 2] for limit above 4.
BigInt randomBase(const BigInt& limit, const RandomSource& random)
{
    BigInt range = limit - BigInt::fromSmall(3);
    BigInt r;
    // The remainder lies in 0..limit - 4, so adding 2 gives 2..limit - 2. The 32 extra random bits
    // keep the remainder close to evenly spread.
    BigInt::divide(randomBits(limit.bitLength() + 32, random), range, nullptr, &r);
    return r + BigInt::fromSmall(2);
}

const std::vector<uint32_t>& smallPrimes()
{
    // The odd primes below 2000. 2 is absent because isProbablePrime turns even numbers away
    // before it uses the table.
    static const std::vector<uint32_t> primes = [] {
        std::vector<uint32_t> found;
        for (uint32_t c = 3; c < 2000; c += 2) {
            bool prime = true;
            for (uint32_t p : found) {
                if (p * p > c)
                    break;
                if (c % p == 0) {
                    prime = false;
                    break;
                }
            }
            if (prime)
                found.push_back(c);
        }
        return found;
    }();
    return primes;
}

void appendLE(Bytes& out, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(uint8_t(v >> (8 * i)));
}

} // namespace

bool isProbablePrime(const BigInt& candidate, int rounds, const RandomSource& random)
{
    if (candidate.isNegative() || candidate.bitLength() < 2)
        return false;
    // Up to 32 bits plain trial division gives an exact answer. It also keeps the table's own
    // primes from reaching the division by themselves further down.
    if (candidate.bitLength() <= 32) {
        uint32_t v = candidate.word(0);
        if (v < 4)
            return v >= 2;
        if (v % 2 == 0)
            return false;
        // The product is taken in 64 bits, as d * d can pass 32 bits when v is near the top of its
        // range.
        for (uint32_t d = 3; uint64_t(d) * d <= v; d += 2) {
            if (v % d == 0)
                return false;
        }
        return true;
    }
    if (!candidate.isOdd())
        return false;
    for (uint32_t p : smallPrimes()) {
        if (candidate.modSmall(p) == 0)
            return false;
    }
    const BigInt one = BigInt::fromSmall(1);
    BigInt minusOne = candidate - one;
    BigInt d = minusOne;
    size_t s = 0;
    // Splits candidate - 1 into d * 2^s with d odd; 13 - 1 = 12 would give d = 3 and s = 2.
    while (!d.isOdd()) {
        d.shiftRightOne();
        ++s;
    }
    for (int round = 0; round < rounds; ++round) {
        auto x = BigInt::modPow(randomBase(candidate, random), d, candidate);
        if (!x)
            return false;
        if (*x == one || *x == minusOne)
            continue;
        bool witness = true;
        // Squares x up to s - 1 times. Reaching candidate - 1 clears this base; never reaching it
        // proves the candidate composite.
        for (size_t i = 1; i < s && witness; ++i) {
            BigInt squared;
            BigInt::divide(*x * *x, candidate, nullptr, &squared);
            *x = squared;
            if (*x == minusOne)
                witness = false;
        }
        if (witness)
            return false;
    }
    return true;
}

BigInt randomPrime(size_t bits, const RandomSource& random)
{
    for (;;) {
        BigInt candidate = randomBits(bits, random);
        // Top two bits and the low bit set.
        BigInt top = BigInt::fromSmall(3);
        top.shiftLeft(bits - 2);
        // The low bits - 2 bits stay random under the two fixed ones: 16 bits give 0xC000 to
        // 0xFFFF. Adding 1 to an even value therefore cannot carry into a longer number.
        BigInt low = candidate.truncated(bits - 2);
        candidate = top + low;
        if (!candidate.isOdd())
            candidate = candidate + BigInt::fromSmall(1);
        if (isProbablePrime(candidate, 40, random))
            return candidate;
    }
}

RsaPrivateKey generateRsaKey(size_t modulusBits, const RandomSource& random, uint32_t e)
{
    BigInt exponent = BigInt::fromSmall(e);
    const BigInt one = BigInt::fromSmall(1);
    for (;;) {
        BigInt p = randomPrime(modulusBits / 2, random);
        BigInt q = randomPrime(modulusBits - modulusBits / 2, random);
        if (p == q)
            continue;
        // Without an inverse of e modulo (p - 1)(q - 1) there is no private exponent, so both
        // primes are drawn anew.
        if (!BigInt::modInverse(exponent, (p - one) * (q - one)))
            continue;
        BigInt n = p * q;
        if (n.bitLength() != modulusBits)
            continue;
        return RsaPrivateKey { n, exponent, p, q };
    }
}

Bytes encodeKeyFile(const BigInt& e, const BigInt& n, int32_t keySize)
{
    Bytes body;
    for (const BigInt* value : { &e, &n }) {
        // A word count goes before the words, least significant first, so a reader knows where e
        // ends and n begins.
        appendLE(body, uint32_t(value->wordCount()));
        for (size_t i = 0; i < value->wordCount(); ++i)
            appendLE(body, value->word(i));
    }
    return encodeKeyFileBody(body, keySize);
}

Bytes encodeKeyFileBody(const Bytes& body, int32_t keySize)
{
    // Stored rotated right by one bit as one big-endian bit string.
    Bytes stored(body.size());
    // The top bit of a byte comes from the low bit of the byte before it, and the first byte's
    // from the last: 01 02 becomes 00 81.
    for (size_t i = 0; i < body.size(); ++i)
        stored[i] = uint8_t((body[i] >> 1) | (body[(i + body.size() - 1) % body.size()] << 7));
    Bytes file = { 'K', 'A', 'V', 'K', 'E', 'Y' };
    appendLE(file, uint32_t(keySize));
    appendLE(file, 0);
    uint8_t digest[16];
    // The digest covers the rotated bytes as stored, not the body passed in.
    md5Digest(stored.data(), stored.size(), digest);
    file.insert(file.end(), digest, digest + 16);
    file.insert(file.end(), stored.begin(), stored.end());
    return file;
}

std::string bigIntToHex(const BigInt& value)
{
    static const char digits[] = "0123456789abcdef";
    std::string text;
    for (size_t i = value.wordCount(); i-- > 0;) {
        for (int shift = 28; shift >= 0; shift -= 4)
            text.push_back(digits[(value.word(i) >> shift) & 0xf]);
    }
    // Whole words give eight digits apiece, so leading zeros are cut; a text of nothing but zeros,
    // or none, becomes "0".
    size_t first = text.find_first_not_of('0');
    return first == std::string::npos ? "0" : text.substr(first);
}

std::optional<BigInt> bigIntFromHex(std::string_view text)
{
    if (text.empty())
        return std::nullopt;
    std::vector<uint32_t> words((text.size() + 7) / 8, 0);
    for (size_t i = 0; i < text.size(); ++i) {
        // Reads from the last character, so digit i lands in word i / 8 at bit 4 * (i % 8): the
        // "a" of "1ab" goes to bit 4 of word 0.
        char c = text[text.size() - 1 - i];
        uint32_t digit;
        if (c >= '0' && c <= '9')
            digit = uint32_t(c - '0');
        else if (c >= 'a' && c <= 'f')
            digit = uint32_t(c - 'a' + 10);
        else if (c >= 'A' && c <= 'F')
            digit = uint32_t(c - 'A' + 10);
        else
            return std::nullopt;
        words[i / 8] |= digit << (4 * (i % 8));
    }
    return BigInt::fromWords(words.data(), words.size());
}
