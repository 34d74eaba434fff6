#include "network/BigInt.h"

#include <algorithm>

namespace {

using Words = BigInt::Words;

void trim(Words& w)
{
    while (!w.empty() && w.back() == 0)
        w.pop_back();
}

size_t bitLengthOf(const Words& w)
{
    if (w.empty())
        return 0;
    uint32_t top = w.back();
    size_t bits = 0;
    while (top) {
        ++bits;
        top >>= 1;
    }
    return (w.size() - 1) * 32 + bits;
}

int compareWords(const Words& a, const Words& b)
{
    if (a.size() != b.size())
        return a.size() < b.size() ? -1 : 1;
    for (size_t i = a.size(); i-- > 0;) {
        if (a[i] != b[i])
            return a[i] < b[i] ? -1 : 1;
    }
    return 0;
}

Words addWords(const Words& a, const Words& b)
{
    const Words& longer = a.size() >= b.size() ? a : b;
    const Words& shorter = a.size() >= b.size() ? b : a;
    Words sum(longer.size() + 1, 0);
    uint64_t carry = 0;
    for (size_t i = 0; i < longer.size(); ++i) {
        carry += uint64_t(longer[i]) + (i < shorter.size() ? shorter[i] : 0);
        sum[i] = uint32_t(carry);
        carry >>= 32;
    }
    sum[longer.size()] = uint32_t(carry);
    trim(sum);
    return sum;
}

// a -= b for a >= b.
void subtractInPlace(Words& a, const Words& b)
{
    int64_t borrow = 0;
    for (size_t i = 0; i < a.size(); ++i) {
        int64_t d = int64_t(a[i]) - (i < b.size() ? b[i] : 0) - borrow;
        borrow = d < 0;
        a[i] = uint32_t(d + (borrow << 32));
        if (i >= b.size() && !borrow)
            break;
    }
    trim(a);
}

// Schoolbook product keeping at most `maxWords` low words.
Words multiplyWords(const Words& a, const Words& b, size_t maxWords)
{
    if (a.empty() || b.empty() || maxWords == 0)
        return {};
    size_t size = std::min(a.size() + b.size(), maxWords);
    Words product(size, 0);
    for (size_t i = 0; i < a.size() && i < size; ++i) {
        uint64_t carry = 0;
        uint64_t ai = a[i];
        size_t limit = std::min(b.size(), size - i);
        for (size_t j = 0; j < limit; ++j) {
            carry += ai * b[j] + product[i + j];
            product[i + j] = uint32_t(carry);
            carry >>= 32;
        }
        for (size_t k = i + limit; carry && k < size; ++k) {
            carry += product[k];
            product[k] = uint32_t(carry);
            carry >>= 32;
        }
    }
    trim(product);
    return product;
}

void truncateWords(Words& w, size_t bits)
{
    size_t keep = (bits + 31) / 32;
    if (w.size() > keep)
        w.resize(keep);
    if (bits % 32 && w.size() == keep)
        w.back() &= (uint32_t(1) << (bits % 32)) - 1;
    trim(w);
}

void shiftLeftWords(Words& w, size_t bits)
{
    if (w.empty() || bits == 0)
        return;
    size_t wordShift = bits / 32, bitShift = bits % 32;
    size_t old = w.size();
    w.resize(old + wordShift + 1, 0);
    for (size_t i = old; i-- > 0;) {
        uint32_t v = w[i];
        w[i] = 0;
        w[i + wordShift + 1] |= bitShift ? v >> (32 - bitShift) : 0;
        w[i + wordShift] |= v << bitShift;
    }
    trim(w);
}

void shiftRightWords(Words& w, size_t bits)
{
    size_t wordShift = bits / 32, bitShift = bits % 32;
    if (wordShift >= w.size()) {
        w.clear();
        return;
    }
    size_t size = w.size() - wordShift;
    for (size_t i = 0; i < size; ++i) {
        uint32_t low = w[i + wordShift] >> bitShift;
        uint32_t high = (bitShift && i + wordShift + 1 < w.size()) ? w[i + wordShift + 1] << (32 - bitShift) : 0;
        w[i] = low | high;
    }
    w.resize(size);
    trim(w);
}

// a -= b << (32 * offset) for a >= that.
void subtractShiftedInPlace(Words& a, const Words& b, size_t offset)
{
    int64_t borrow = 0;
    for (size_t i = 0; offset + i < a.size(); ++i) {
        if (i >= b.size() && !borrow)
            break;
        int64_t d = int64_t(a[offset + i]) - (i < b.size() ? b[i] : 0) - borrow;
        borrow = d < 0;
        a[offset + i] = uint32_t(d + (borrow << 32));
    }
    trim(a);
}

// Compares a with b << (32 * offset).
int compareShifted(const Words& a, const Words& b, size_t offset)
{
    size_t bSize = b.empty() ? 0 : b.size() + offset;
    if (a.size() != bSize)
        return a.size() < bSize ? -1 : 1;
    for (size_t i = a.size(); i-- > offset;) {
        uint32_t bw = b[i - offset];
        if (a[i] != bw)
            return a[i] < bw ? -1 : 1;
    }
    for (size_t i = offset; i-- > 0;) {
        if (a[i])
            return 1;
    }
    return 0;
}

// Bitwise long division of magnitudes: the divisor is shifted up to the dividend's length, then
// subtracted back down one bit at a time while the quotient is built. For long quotients the divisor's
// 32 bit-shifted forms are made once, so a step down is a change of form and word offset rather than
// a shift. `scratch` only saves allocations across calls.
void divideWords(const Words& a, const Words& b, Words& quotient, Words& remainder, Words& scratch)
{
    quotient.clear();
    remainder = a;
    if (compareWords(a, b) < 0)
        return;
    size_t shift = bitLengthOf(a) - bitLengthOf(b);
    quotient.assign(shift / 32 + 1, 0);
    if (shift < 64) {
        scratch = b;
        shiftLeftWords(scratch, shift);
        for (size_t i = shift + 1; i-- > 0;) {
            if (compareWords(remainder, scratch) >= 0) {
                subtractInPlace(remainder, scratch);
                quotient[i / 32] |= uint32_t(1) << (i % 32);
            }
            if (i)
                shiftRightWords(scratch, 1);
        }
    } else {
        Words forms[32];
        for (size_t s = 0; s < 32; ++s) {
            forms[s] = b;
            shiftLeftWords(forms[s], s);
        }
        for (size_t i = shift + 1; i-- > 0;) {
            const Words& divisor = forms[i % 32];
            size_t offset = i / 32;
            if (compareShifted(remainder, divisor, offset) >= 0) {
                subtractShiftedInPlace(remainder, divisor, offset);
                quotient[i / 32] |= uint32_t(1) << (i % 32);
            }
        }
    }
    trim(quotient);
}

// Signed magnitude arithmetic for the extended Euclidean algorithm: out = x - q * y.
void subtractProduct(const Words& x, bool xNegative, const Words& q, const Words& y, bool yNegative, Words& out,
    bool& outNegative, Words& product)
{
    product = multiplyWords(q, y, q.size() + y.size());
    // x - (q * y) where q is non-negative: the product carries y's sign.
    bool productNegative = yNegative && !product.empty();
    if (xNegative != productNegative) {
        out = addWords(x, product);
        outNegative = xNegative;
    } else if (compareWords(x, product) >= 0) {
        out = x;
        subtractInPlace(out, product);
        outNegative = xNegative;
    } else {
        out = product;
        subtractInPlace(out, x);
        outNegative = !xNegative;
    }
    if (out.empty())
        outNegative = false;
}

const Words& emptyWords()
{
    static const Words empty;
    return empty;
}

} // namespace

BigInt BigInt::fromMagnitude(Words&& words, bool negative)
{
    BigInt result;
    trim(words);
    if (!words.empty()) {
        result.m_magnitude = std::make_shared<Magnitude>();
        result.m_magnitude->words = std::move(words);
        result.m_negative = negative;
    }
    return result;
}

BigInt BigInt::fromSmall(int64_t value)
{
    BigInt result;
    result.setSmall(value);
    return result;
}

BigInt BigInt::fromWords(const uint32_t* words, size_t count)
{
    BigInt result;
    result.loadWords(words, count);
    return result;
}

void BigInt::setSmall(int64_t value)
{
    uint64_t magnitude = value < 0 ? uint64_t(0) - uint64_t(value) : uint64_t(value);
    Words w { uint32_t(magnitude), uint32_t(magnitude >> 32) };
    *this = fromMagnitude(std::move(w), value < 0);
}

void BigInt::loadWords(const uint32_t* words, size_t count)
{
    Words w;
    if (words)
        w.assign(words, words + count);
    *this = fromMagnitude(std::move(w), false);
}

const BigInt::Words& BigInt::words() const
{
    return m_magnitude ? m_magnitude->words : emptyWords();
}

BigInt::Words& BigInt::mutableWords()
{
    if (!m_magnitude)
        m_magnitude = std::make_shared<Magnitude>();
    else if (m_magnitude.use_count() > 1)
        m_magnitude = std::make_shared<Magnitude>(*m_magnitude);
    return m_magnitude->words;
}

void BigInt::normalize()
{
    if (!m_magnitude)
        return;
    trim(m_magnitude->words);
    if (m_magnitude->words.empty()) {
        m_magnitude.reset();
        m_negative = false;
    }
}

size_t BigInt::bitLength() const { return bitLengthOf(words()); }

int BigInt::compareMagnitude(const BigInt& a, const BigInt& b) { return compareWords(a.words(), b.words()); }

int BigInt::compare(const BigInt& a, const BigInt& b)
{
    if (a.m_negative != b.m_negative)
        return a.m_negative ? -1 : 1;
    int c = compareWords(a.words(), b.words());
    return a.m_negative ? -c : c;
}

BigInt BigInt::add(const BigInt& a, const BigInt& b)
{
    if (a.m_negative == b.m_negative)
        return fromMagnitude(addWords(a.words(), b.words()), a.m_negative);
    int c = compareWords(a.words(), b.words());
    if (c == 0)
        return {};
    const BigInt& larger = c > 0 ? a : b;
    const BigInt& smaller = c > 0 ? b : a;
    Words w = larger.words();
    subtractInPlace(w, smaller.words());
    return fromMagnitude(std::move(w), larger.m_negative);
}

BigInt BigInt::subtract(const BigInt& a, const BigInt& b)
{
    BigInt negated = b;
    if (!negated.isZero())
        negated.m_negative = !negated.m_negative;
    return add(a, negated);
}

BigInt BigInt::multiply(const BigInt& a, const BigInt& b)
{
    return fromMagnitude(multiplyWords(a.words(), b.words(), a.wordCount() + b.wordCount()), a.m_negative != b.m_negative);
}

BigInt BigInt::multiplyTruncated(const BigInt& a, const BigInt& b, size_t bits)
{
    Words w = multiplyWords(a.words(), b.words(), (bits + 31) / 32);
    truncateWords(w, bits);
    return fromMagnitude(std::move(w), a.m_negative != b.m_negative);
}

bool BigInt::divide(const BigInt& a, const BigInt& b, BigInt* quotient, BigInt* remainder)
{
    if (b.isZero())
        return false;
    Words q, r, scratch;
    divideWords(a.words(), b.words(), q, r, scratch);
    bool quotientNegative = a.m_negative != b.m_negative;
    bool remainderNegative = a.m_negative;
    if (quotient)
        *quotient = fromMagnitude(std::move(q), quotientNegative);
    if (remainder)
        *remainder = fromMagnitude(std::move(r), remainderNegative);
    return true;
}

void BigInt::shiftLeftOne() { shiftLeft(1); }

bool BigInt::shiftRightOne()
{
    bool out = bit(0);
    shiftRight(1);
    return out;
}

void BigInt::shiftLeft(size_t bits)
{
    if (isZero() || bits == 0)
        return;
    shiftLeftWords(mutableWords(), bits);
    normalize();
}

void BigInt::shiftRight(size_t bits)
{
    if (isZero() || bits == 0)
        return;
    shiftRightWords(mutableWords(), bits);
    normalize();
}

BigInt BigInt::truncated(size_t bits) const
{
    if (bitLength() <= bits)
        return *this;
    Words w = words();
    truncateWords(w, bits);
    return fromMagnitude(std::move(w), m_negative);
}

uint32_t BigInt::modSmall(uint32_t divisor) const
{
    if (divisor == 0)
        return 0;
    uint64_t rest = 0;
    const Words& w = words();
    for (size_t i = w.size(); i-- > 0;)
        rest = ((rest << 32) | w[i]) % divisor;
    return uint32_t(rest);
}

std::optional<BigInt> BigInt::modInverse(const BigInt& a, const BigInt& m)
{
    if (m.isNegative() || compare(m, fromSmall(1)) <= 0)
        return std::nullopt;
    BigInt start;
    divide(a, m, nullptr, &start);
    if (start.isNegative())
        start = start + m;
    // The extended Euclidean algorithm on magnitudes with the Bezout coefficient's sign kept aside;
    // the buffers live across the steps, since a step changes only a few words.
    Words oldR = start.words(), r = m.words();
    Words oldS { 1 }, s;
    bool oldSNegative = false, sNegative = false;
    Words q, rest, next, product, scratch;
    while (!r.empty()) {
        divideWords(oldR, r, q, rest, scratch);
        bool nextNegative = false;
        subtractProduct(oldS, oldSNegative, q, s, sNegative, next, nextNegative, product);
        std::swap(oldR, r);
        std::swap(r, rest);
        std::swap(oldS, s);
        std::swap(s, next);
        oldSNegative = sNegative;
        sNegative = nextNegative;
    }
    if (oldR.size() != 1 || oldR[0] != 1)
        return std::nullopt;
    BigInt x;
    divide(fromMagnitude(std::move(oldS), oldSNegative), m, nullptr, &x);
    if (x.isNegative())
        x = x + m;
    return x;
}

std::optional<BigInt> BigInt::modPow(const BigInt& base, const BigInt& exponent, const BigInt& n)
{
    if (n.isNegative() || !n.isOdd() || compare(n, fromSmall(1)) <= 0 || exponent.isNegative())
        return std::nullopt;

    // R = 2^k, the smallest power of two not below n (n is odd, so k is its bit length).
    size_t k = n.bitLength();
    BigInt R = fromSmall(1);
    R.shiftLeft(k);
    auto nInverse = modInverse(n, R);
    BigInt rModN;
    divide(R, n, nullptr, &rModN);
    auto rInverse = modInverse(rModN, n);
    if (!nInverse || !rInverse)
        return std::nullopt;
    BigInt nPrime = R - *nInverse;

    // Montgomery product: a * b * R^-1 mod n for a, b below n.
    auto product = [&](const BigInt& a, const BigInt& b) {
        BigInt t = multiplyTruncated(a, b, 2 * k);
        BigInt u = multiplyTruncated(t.truncated(k), nPrime, k);
        BigInt v = multiplyTruncated(u, n, 2 * k) + t;
        v.shiftRight(k);
        if (compare(v, n) >= 0)
            v = v - n;
        return v;
    };

    BigInt x = base;
    x.shiftLeft(k);
    divide(x, n, nullptr, &x);
    if (x.isNegative())
        x = x + n;
    BigInt result = R - n;
    size_t bits = exponent.bitLength();
    for (size_t i = 0; i < bits; ++i) {
        if (exponent.bit(i))
            result = product(result, x);
        if (i + 1 < bits)
            x = product(x, x);
    }
    BigInt plain = result * *rInverse;
    divide(plain, n, nullptr, &plain);
    return plain;
}
