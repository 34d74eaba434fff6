#pragma once
// OpenSSL as the reference our own cipher, digest and RSA code is checked against (tests only).
// Its Blowfish and low-level RSA calls are deprecated in OpenSSL 3 but still shipped; they are the
// plainest reference, so the deprecation marks are switched off for the files that include this.
#define OPENSSL_SUPPRESS_DEPRECATED 1
#include "network/BigInt.h"
#include "platform/foundation/Bytes.h"

#include <openssl/bn.h>
#include <openssl/blowfish.h>
#include <openssl/rsa.h>

#include <memory>

using BnPtr = std::unique_ptr<BIGNUM, decltype(&BN_free)>;

inline BnPtr toBn(const BigInt& value)
{
    Bytes be;
    for (size_t i = value.wordCount(); i-- > 0;)
        for (int s = 24; s >= 0; s -= 8)
            be.push_back(uint8_t(value.word(i) >> s));
    BIGNUM* bn = BN_bin2bn(be.data(), int(be.size()), nullptr);
    BN_set_negative(bn, value.isNegative());
    return BnPtr(bn, BN_free);
}

inline BigInt fromBn(const BIGNUM* bn)
{
    Bytes be(size_t(BN_num_bytes(bn)));
    BN_bn2bin(bn, be.data());
    std::vector<uint32_t> words((be.size() + 3) / 4, 0);
    for (size_t i = 0; i < be.size(); ++i)
        words[i / 4] |= uint32_t(be[be.size() - 1 - i]) << (8 * (i % 4));
    BigInt result = BigInt::fromWords(words.data(), words.size());
    if (BN_is_negative(bn))
        result = BigInt::subtract(BigInt(), result);
    return result;
}
