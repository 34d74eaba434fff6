/*
 * Checks BigInt by running the same operations through OpenSSL's BIGNUM on random operands and
 * comparing the results. Operands come from randomBigInt, cross over with toBn, and come back
 * through expectSame, which compares as BigInt. The generators have fixed seeds, so a failing
 * round comes up again on the next run, but adding or removing a draw changes the operands after
 * it. Small fixed cases cover what random operands would rarely hit: zero, INT64_MIN, refused
 * arguments and shared storage.
 */
#include "network/BigInt.h"
#include "tests/network/OpenSslReference.h"

#include <gtest/gtest.h>
#include <random>

namespace {

// Scratch space that OpenSSL's multiply, divide and modular calls need. The destructor frees it,
// so keep one per test and don't copy it: two copies would free the same pointer.
struct BnCtx {
    BN_CTX* ctx = BN_CTX_new();
    ~BnCtx() { BN_CTX_free(ctx); }
};

BigInt randomBigInt(std::mt19937& rng, size_t maxWords, bool allowNegative)
{
    // The count runs from 0 to maxWords inclusive. A count of 0 gives the value zero, so callers
    // must expect zero operands.
    size_t count = rng() % (maxWords + 1);
    std::vector<uint32_t> words(count);
    for (auto& w : words)
        w = rng();
    // Sometimes a sparse top word, to exercise short results and carries.
    if (count && rng() % 4 == 0)
        words.back() &= 0xff;
    BigInt value = BigInt::fromWords(words.data(), words.size());
    // Negates by subtracting from zero, so a zero value stays zero. With allowNegative false the
    // short circuit also skips the draw from rng.
    if (allowNegative && rng() % 2)
        value = BigInt() - value;
    return value;
}

void expectSame(const BigInt& ours, const BnPtr& theirs, const char* what)
{
    // The comparison is signed, so a right magnitude with the wrong sign fails too. The label
    // tells which operation of the round went wrong.
    EXPECT_EQ(BigInt::compare(ours, fromBn(theirs.get())), 0) << what;
}

BnPtr newBn() { return BnPtr(BN_new(), BN_free); }

} // namespace

TEST(BigInt, ArithmeticMatchesOpenSsl)
{
    std::mt19937 rng(11);
    BnCtx bn;
    for (int round = 0; round < 400; ++round) {
        // The first operand has up to 12 words and the second up to 9, so division mostly sees a
        // wider dividend but also meets dividends shorter than the divisor.
        BigInt a = randomBigInt(rng, 12, true), b = randomBigInt(rng, 9, true);
        auto A = toBn(a), B = toBn(b);
        auto r = newBn();

        BN_add(r.get(), A.get(), B.get());
        expectSame(a + b, r, "add");
        BN_sub(r.get(), A.get(), B.get());
        expectSame(a - b, r, "subtract");
        BN_mul(r.get(), A.get(), B.get(), bn.ctx);
        expectSame(a * b, r, "multiply");
        // Reduces OpenSSL's answer to -1, 0 or 1. EXPECT_EQ then holds compare and
        // compareMagnitude to exactly those values, not just to the right sign.
        auto sign = [](int v) { return (v > 0) - (v < 0); };
        EXPECT_EQ(BigInt::compare(a, b), sign(BN_cmp(A.get(), B.get())));
        EXPECT_EQ(BigInt::compareMagnitude(a, b), sign(BN_ucmp(A.get(), B.get())));

        // Division by zero has no reference answer, so it is skipped here and checked on its own
        // in the next test.
        if (!b.isZero()) {
            // BN_div truncates toward zero and gives the remainder the dividend's sign, as we do.
            auto q = newBn(), rem = newBn();
            // For -7 / 2, both sides must give quotient -3 and remainder -1.
            BN_div(q.get(), rem.get(), A.get(), B.get(), bn.ctx);
            BigInt ourQ, ourR;
            ASSERT_TRUE(BigInt::divide(a, b, &ourQ, &ourR));
            expectSame(ourQ, q, "quotient");
            expectSame(ourR, rem, "remainder");
        }

        size_t bits = rng() % 300;
        BigInt trunc = BigInt::multiplyTruncated(a, b, bits);
        auto full = newBn();
        BN_mul(full.get(), A.get(), B.get(), bn.ctx);
        // Masking works on the magnitude and keeps the sign: -5 * 3 cut to 3 bits is -7, since 15
        // is 1111 in binary and its low three bits are 111. If the product is already shorter than
        // that, the call leaves it unchanged, which is the wanted result.
        BN_mask_bits(full.get(), int(bits));
        expectSame(trunc, full, "truncated product");

        BigInt shifted = a;
        shifted.shiftLeft(bits);
        BN_lshift(r.get(), A.get(), int(bits));
        expectSame(shifted, r, "shift left");
        // Going 5 bits further right than left drops real bits of a. Negative values shift by
        // magnitude, so -33 ends as -1 and not as the -2 that rounding down would give.
        shifted.shiftRight(bits + 5);
        BN_rshift(r.get(), r.get(), int(bits + 5));
        expectSame(shifted, r, "shift right");
        // Bit length ignores the sign. As shifted began as a copy of a, this also notices a shift
        // that wrote through to a's words.
        EXPECT_EQ(a.bitLength(), size_t(BN_num_bits(A.get())));
    }
}

TEST(BigInt, OneBitShiftsAndSmallValues)
{
    BigInt v = BigInt::fromSmall(5);
    // The return value is the bit shifted out: 5 (101 in binary) gives true and leaves 2, then
    // false and 1, then true and 0. Zero must end with no words and no sign.
    EXPECT_TRUE(v.shiftRightOne());
    EXPECT_EQ(v, BigInt::fromSmall(2));
    EXPECT_FALSE(v.shiftRightOne());
    EXPECT_TRUE(v.shiftRightOne());
    EXPECT_TRUE(v.isZero());
    EXPECT_FALSE(v.isNegative());
    EXPECT_EQ(v.wordCount(), 0u);

    BigInt big = BigInt::fromSmall(0xffffffffLL);
    // The top bit has to carry into a new second word.
    big.shiftLeftOne();
    EXPECT_EQ(big, BigInt::fromSmall(0x1fffffffeLL));
    EXPECT_EQ(BigInt::fromSmall(-7) + BigInt::fromSmall(7), BigInt());
    EXPECT_TRUE((BigInt::fromSmall(-7) + BigInt::fromSmall(7)).wordCount() == 0);
    // INT64_MIN has no positive counterpart in int64_t, so its magnitude, 2^63, is the edge case
    // for fromSmall. Subtracting 1 goes past the int64_t range before the addition returns to it.
    EXPECT_EQ(BigInt::fromSmall(INT64_MIN) - BigInt::fromSmall(1) + BigInt::fromSmall(1), BigInt::fromSmall(INT64_MIN));
    EXPECT_FALSE(BigInt::divide(BigInt::fromSmall(1), BigInt(), nullptr, nullptr));
}

TEST(BigInt, CopiesShareUntilChanged)
{
    uint32_t words[] = { 1, 2, 3 };
    BigInt a = BigInt::fromWords(words, 3);
    BigInt b = a;
    // Equal addresses mean that both values use one word array. The shift must give b its own
    // array first, or a.word(0) would become 2 as well.
    EXPECT_EQ(&a.words(), &b.words());
    b.shiftLeftOne();
    EXPECT_NE(&a.words(), &b.words());
    EXPECT_EQ(a.word(0), 1u);
    EXPECT_EQ(b.word(0), 2u);
}

TEST(BigInt, ModularInverseAndPowerMatchOpenSsl)
{
    std::mt19937 rng(13);
    BnCtx bn;
    int inverses = 0;
    for (int round = 0; round < 150; ++round) {
        BigInt n = randomBigInt(rng, 10, false);
        // modPow takes odd moduli, so an even one is raised by 1. A zero modulus becomes 1 and
        // goes to the refusal branch below.
        if (!n.isOdd())
            n = n + BigInt::fromSmall(1);
        BigInt base = randomBigInt(rng, 12, false), exponent = randomBigInt(rng, 3, false);
        auto N = toBn(n), Base = toBn(base), E = toBn(exponent);
        auto r = newBn();

        auto ours = BigInt::modPow(base, exponent, n);
        if (BigInt::compare(n, BigInt::fromSmall(1)) <= 0) {
            EXPECT_FALSE(ours);
            continue;
        }
        ASSERT_TRUE(ours);
        BN_mod_exp(r.get(), Base.get(), E.get(), N.get(), bn.ctx);
        expectSame(*ours, r, "modPow");

        auto inverse = BigInt::modInverse(base, n);
        // Passing null makes OpenSSL allocate the result, or return null when base and n share a
        // factor. The caller owns it: BnPtr takes it when both sides found an inverse, and the
        // else branch frees it when ours did not.
        BIGNUM* expected = BN_mod_inverse(nullptr, Base.get(), N.get(), bn.ctx);
        EXPECT_EQ(bool(inverse), expected != nullptr);
        if (inverse && expected) {
            ++inverses;
            expectSame(*inverse, BnPtr(expected, BN_free), "modInverse");
        } else if (expected) {
            BN_free(expected);
        }
    }
    // Keeps the test from passing with hardly any inverses compared: more than 50 of the 150
    // rounds must have had one.
    EXPECT_GT(inverses, 50);
    // An even modulus, and a negative exponent, are refused.
    EXPECT_FALSE(BigInt::modPow(BigInt::fromSmall(3), BigInt::fromSmall(3), BigInt::fromSmall(10)));
    // 3 does have an inverse modulo 11, namely 4, as 3 * 4 = 12. The refusal therefore comes from
    // the exponent's sign; modInverse is the call for that value.
    EXPECT_FALSE(BigInt::modPow(BigInt::fromSmall(3), BigInt::fromSmall(-1), BigInt::fromSmall(11)));
    EXPECT_EQ(*BigInt::modPow(BigInt::fromSmall(3), BigInt(), BigInt::fromSmall(11)), BigInt::fromSmall(1));
    // A negative number's inverse is brought into [0, m).
    EXPECT_EQ(*BigInt::modInverse(BigInt::fromSmall(-3), BigInt::fromSmall(7)), BigInt::fromSmall(2));
}

// Key-sized moduli: odd and even word counts, a top word with its top bit set or nearly empty, and bases
// that are negative or wider than the modulus, against OpenSSL.
TEST(BigInt, ModularPowerOfKeySizedModuliMatchesOpenSsl)
{
    std::mt19937 rng(17);
    BnCtx bn;
    for (size_t words : { 1, 2, 3, 7, 16, 31, 32, 33, 64 }) {
        for (uint32_t top : { 0xffffffffu, 0x80000001u, 0x3u }) {
            std::vector<uint32_t> nWords(words);
            for (auto& w : nWords)
                w = rng();
            nWords[0] |= 1;
            // With one word, back() is also the low word and overwrites the bit set just above, so
            // the modulus is made odd again here.
            nWords.back() = words == 1 ? (top | 1) : top;
            BigInt n = BigInt::fromWords(nWords.data(), nWords.size());
            if (BigInt::compare(n, BigInt::fromSmall(1)) <= 0)
                continue;
            // The random exponent has as many words as the modulus at most and may be zero, where
            // the answer must be 1.
            for (BigInt exponent : { BigInt::fromSmall(1), BigInt::fromSmall(2), BigInt::fromSmall(65537), randomBigInt(rng, words, false) }) {
                BigInt base = randomBigInt(rng, words + 2, true);
                auto ours = BigInt::modPow(base, exponent, n);
                ASSERT_TRUE(ours);
                // OpenSSL's BN_mod_exp answers a negative base with a negative residue; ours lies in [0, n).
                auto r = newBn();
                auto Base = toBn(base), N = toBn(n);
                BN_nnmod(Base.get(), Base.get(), N.get(), bn.ctx);
                // The temporary from toBn(exponent) lives until the end of this statement, long
                // enough for the call to use its pointer.
                BN_mod_exp(r.get(), Base.get(), toBn(exponent).get(), N.get(), bn.ctx);
                expectSame(*ours, r, "modPow of a key-sized modulus");
            }
        }
    }
}
