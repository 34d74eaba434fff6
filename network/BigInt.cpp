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

// Montgomery arithmetic modulo an odd n > 1 on 64-bit limbs, with R = 2^(64 * size). Set-up costs
// one one-limb inverse and R^2 mod n; nothing full-width is inverted. Buffers are wiped when freed,
// since the private transform runs its secret exponents through here.
class Montgomery {
public:
    using Limbs = std::vector<uint64_t, WipingAllocator<uint64_t>>;

    explicit Montgomery(const Words& n)
        : m_size((n.size() + 1) / 2)
        , m_n(toLimbs(n, m_size))
        , m_t(m_size + 2)
    {
        // Newton's iteration doubles the correct low bits of n0^-1 each step: 3 (any odd n0 is its own
        // inverse modulo 8), 6, 12, 24, 48, 96.
        uint64_t n0 = m_n[0], inverse = n0;
        for (int i = 0; i < 5; ++i)
            inverse *= 2 - n0 * inverse;
        m_n0 = 0 - inverse;
        m_rr = rSquared(n);
    }

    size_t size() const { return m_size; }
    Limbs toLimbs(const Words& w) const { return toLimbs(w, m_size); }
    static Words toWords(const Limbs& limbs)
    {
        Words w(limbs.size() * 2);
        for (size_t i = 0; i < limbs.size(); ++i) {
            w[2 * i] = uint32_t(limbs[i]);
            w[2 * i + 1] = uint32_t(limbs[i] >> 32);
        }
        trim(w);
        return w;
    }

    // out = a * b * R^-1 mod n for a, b in [0, n); out may be a or b.
    void multiply(const uint64_t* a, const uint64_t* b, uint64_t* out)
    {
        const size_t s = m_size;
        const uint64_t* n = m_n.data();
        uint64_t* t = m_t.data();
        std::fill(m_t.begin(), m_t.end(), 0);
        for (size_t i = 0; i < s; ++i) {
            // t += a * b[i]
            Wide carry = 0;
            uint64_t bi = b[i];
            for (size_t j = 0; j < s; ++j) {
                carry += Wide(a[j]) * bi + t[j];
                t[j] = uint64_t(carry);
                carry >>= 64;
            }
            carry += t[s];
            t[s] = uint64_t(carry);
            t[s + 1] = uint64_t(carry >> 64);
            // t = (t + m * n) / 2^64, with m chosen so that the low limb cancels.
            uint64_t m = t[0] * m_n0;
            carry = (Wide(m) * n[0] + t[0]) >> 64;
            for (size_t j = 1; j < s; ++j) {
                carry += Wide(m) * n[j] + t[j];
                t[j - 1] = uint64_t(carry);
                carry >>= 64;
            }
            carry += t[s];
            t[s - 1] = uint64_t(carry);
            t[s] = t[s + 1] + uint64_t(carry >> 64);
        }
        // t < 2n: one subtraction at most.
        if (t[s] || !below(t, n, s))
            subtract(t, n, s);
        std::copy(t, t + s, out);
    }

    const Limbs& rSquared() const { return m_rr; }

private:
    using Wide = unsigned __int128;

    static Limbs toLimbs(const Words& w, size_t size)
    {
        Limbs limbs(size, 0);
        for (size_t i = 0; i < w.size(); ++i)
            limbs[i / 2] |= uint64_t(w[i]) << (32 * (i % 2));
        return limbs;
    }

    // Whether a < b, both of `size` limbs.
    static bool below(const uint64_t* a, const uint64_t* b, size_t size)
    {
        for (size_t i = size; i-- > 0;) {
            if (a[i] != b[i])
                return a[i] < b[i];
        }
        return false;
    }

    // a -= b over `size` limbs, the borrow out of the top dropped.
    static void subtract(uint64_t* a, const uint64_t* b, size_t size)
    {
        uint64_t borrow = 0;
        for (size_t i = 0; i < size; ++i) {
            uint64_t d = a[i] - b[i] - borrow;
            borrow = (a[i] < b[i]) || (a[i] == b[i] && borrow);
            a[i] = d;
        }
    }

    // R^2 mod n. 2^(h-1) < n for n of h bits is doubled modulo n up to 2^(64 size + a0), the Montgomery
    // form of 2^a0; j Montgomery squarings then make it the form of 2^(a0 2^j) = 2^(64 size) = R, which
    // is R^2 mod n. a0 is kept at 32 or more where the size allows, since a doubling costs a fraction of
    // a squaring.
    Limbs rSquared(const Words& n)
    {
        const size_t s = m_size, total = 64 * s;
        size_t j = 0;
        while ((total >> (j + 1)) >= 32 && (total >> (j + 1)) << (j + 1) == total)
            ++j;
        size_t a0 = total >> j;
        size_t h = bitLengthOf(n);
        Limbs x(s, 0);
        x[(h - 1) / 64] = uint64_t(1) << ((h - 1) % 64);
        for (size_t step = h - 1; step < total + a0; ++step) {
            uint64_t top = x[s - 1] >> 63;
            for (size_t i = s; i-- > 1;)
                x[i] = x[i] << 1 | x[i - 1] >> 63;
            x[0] <<= 1;
            if (top || !below(x.data(), m_n.data(), s))
                subtract(x.data(), m_n.data(), s);
        }
        for (size_t i = 0; i < j; ++i)
            multiply(x.data(), x.data(), x.data());
        return x;
    }

    size_t m_size;
    Limbs m_n;
    Limbs m_t;
    Limbs m_rr;
    uint64_t m_n0 { 0 };
};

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
    if (exponent.isZero())
        return fromSmall(1);

    BigInt reduced = base;
    if (base.isNegative() || compareWords(base.words(), n.words()) >= 0) {
        divide(base, n, nullptr, &reduced);
        if (reduced.isNegative())
            reduced = reduced + n;
    }
    Montgomery montgomery(n.words());
    // Into Montgomery form (x R mod n) by a product with R^2, squares and products there, and out again
    // by a product with 1.
    Montgomery::Limbs x = montgomery.toLimbs(reduced.words());
    montgomery.multiply(x.data(), montgomery.rSquared().data(), x.data());
    Montgomery::Limbs result = x;
    for (size_t i = exponent.bitLength() - 1; i-- > 0;) {
        montgomery.multiply(result.data(), result.data(), result.data());
        if (exponent.bit(i))
            montgomery.multiply(result.data(), x.data(), result.data());
    }
    Montgomery::Limbs one(montgomery.size(), 0);
    one[0] = 1;
    montgomery.multiply(result.data(), one.data(), result.data());
    return fromMagnitude(Montgomery::toWords(result), false);
}
