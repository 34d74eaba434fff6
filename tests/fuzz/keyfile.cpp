// Key files: the reader, and the wrap with whatever key it accepts; and the simulator's unwrapping.
#include "network/MD5.h"
#include "network/RsaKeyFile.h"
#include "sim/SimSessionKey.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The simulator's side: a wrapped-key text as a client sends it.
    static const auto simKey = loadSimPrivateKey();
    if (simKey)
        unwrapSessionKey(*simKey, std::string_view(reinterpret_cast<const char*>(data), size));

    BigInt e, n;
    int32_t keySize = 0;
    parseKeyFile(data, size, &e, &n, &keySize);
    // A random digest never matches, so give the body behind it a good one as well, with the
    // magic in place: that reaches the decoding of the body.
    if (size <= 30)
        return 0;
    std::vector<uint8_t> file(data, data + std::min<size_t>(size, kKeyFileReadLimit));
    std::copy_n("KAVKEY", 6, file.begin());
    md5Digest(file.data() + 30, file.size() - 30, file.data() + 14);
    if (!parseKeyFile(file.data(), file.size(), &e, &n, &keySize))
        return 0;
    // Keep each run short: huge exponents only slow the search down.
    if (e.bitLength() > 64)
        return 0;
    RsaKeyHolder holder;
    holder.publicKey = RsaPublicKey { n, e };
    holder.keySize = keySize;
    const uint8_t sessionKey[16] = { 'A', 'b', 'c', 'D', 'e', 'f', '0', '1', '2', '3', '+', '/', 'x', 'y', 'z', 'Q' };
    uint8_t out[kRsaOutputCapacity];
    size_t length = 0;
    if (rsaTransformBuffer(holder, sessionKey, sizeof sessionKey, out, sizeof out, &length) && length > sizeof out)
        __builtin_trap();
    return 0;
}
