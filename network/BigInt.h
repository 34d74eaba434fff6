#pragma once
// Arbitrary-precision signed integer beneath the session-key wrap: a sign and a magnitude of 32-bit
// words, least significant first, with no zero words on top (zero has none). Copies share the magnitude
// until one of them changes (copy on write). Word storage is wiped when freed, since it may hold key
// material. Not thread-safe across copies that share a magnitude.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <vector>

// Allocator that overwrites memory with zeros before giving it back.
template<typename T>
struct WipingAllocator {
    using value_type = T;
    WipingAllocator() = default;
    template<typename U>
    WipingAllocator(const WipingAllocator<U>&) { }
    T* allocate(size_t n) { return std::allocator<T>().allocate(n); }
    void deallocate(T* p, size_t n)
    {
        explicit_bzero(p, n * sizeof(T));
        std::allocator<T>().deallocate(p, n);
    }
    template<typename U>
    bool operator==(const WipingAllocator<U>&) const { return true; }
};

class BigInt {
public:
    using Words = std::vector<uint32_t, WipingAllocator<uint32_t>>;

    BigInt() = default;
    static BigInt fromSmall(int64_t value);
    static BigInt fromWords(const uint32_t* words, size_t count);

    void setSmall(int64_t value);
    void loadWords(const uint32_t* words, size_t count);

    bool isZero() const { return wordCount() == 0; }
    bool isNegative() const { return m_negative; }
    bool isOdd() const { return wordCount() && (words()[0] & 1); }
    size_t wordCount() const { return m_magnitude ? m_magnitude->words.size() : 0; }
    // Word i of the magnitude; 0 past the top.
    uint32_t word(size_t i) const { return i < wordCount() ? words()[i] : 0; }
    size_t bitLength() const;
    bool bit(size_t index) const { return (word(index / 32) >> (index % 32)) & 1; }

    // -1, 0 or 1.
    static int compare(const BigInt& a, const BigInt& b);
    static int compareMagnitude(const BigInt& a, const BigInt& b);

    static BigInt add(const BigInt& a, const BigInt& b);
    static BigInt subtract(const BigInt& a, const BigInt& b);
    static BigInt multiply(const BigInt& a, const BigInt& b);
    // The product's magnitude reduced to its low `bits` bits (sign as for the full product).
    static BigInt multiplyTruncated(const BigInt& a, const BigInt& b, size_t bits);
    // Truncating division: the quotient rounds toward zero, the remainder takes the dividend's sign.
    // false (nothing written) for a zero divisor. Either place may be null.
    static bool divide(const BigInt& a, const BigInt& b, BigInt* quotient, BigInt* remainder);

    void shiftLeftOne();
    // Returns the bit shifted out.
    bool shiftRightOne();
    void shiftLeft(size_t bits);
    void shiftRight(size_t bits);
    // The magnitude's low `bits` bits, same sign.
    BigInt truncated(size_t bits) const;
    // Magnitude modulo a small non-zero divisor.
    uint32_t modSmall(uint32_t divisor) const;

    // x in [0, m) with a * x = 1 (mod m) by the extended Euclidean algorithm; nullopt when none exists.
    static std::optional<BigInt> modInverse(const BigInt& a, const BigInt& m);
    // base^exponent mod modulus by Montgomery multiplication, for an odd modulus above 1 and a
    // non-negative exponent; nullopt otherwise. The result lies in [0, modulus).
    static std::optional<BigInt> modPow(const BigInt& base, const BigInt& exponent, const BigInt& modulus);

    friend BigInt operator+(const BigInt& a, const BigInt& b) { return add(a, b); }
    friend BigInt operator-(const BigInt& a, const BigInt& b) { return subtract(a, b); }
    friend BigInt operator*(const BigInt& a, const BigInt& b) { return multiply(a, b); }
    friend bool operator==(const BigInt& a, const BigInt& b) { return compare(a, b) == 0; }
    friend bool operator<(const BigInt& a, const BigInt& b) { return compare(a, b) < 0; }
    friend bool operator<=(const BigInt& a, const BigInt& b) { return compare(a, b) <= 0; }
    friend bool operator>(const BigInt& a, const BigInt& b) { return compare(a, b) > 0; }
    friend bool operator>=(const BigInt& a, const BigInt& b) { return compare(a, b) >= 0; }

    const Words& words() const;

private:
    static BigInt fromMagnitude(Words&& words, bool negative);
    // The words to change; a shared magnitude is copied first.
    Words& mutableWords();
    void normalize();

    struct Magnitude {
        Words words;
    };
    bool m_negative { false };
    std::shared_ptr<Magnitude> m_magnitude;
};
