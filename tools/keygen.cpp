// Generates the RSA key pair of the session-key exchange: the public half as the client's
// resources/pubkey.bin, the private half as the simulator's sim/keys/private-key.txt.
//
//   talvex-keygen <pubkey.bin> <private-key.txt> [modulus bits, default 1024] [key size, default bits / 8]
#include "sim/RsaKeyGenerator.h"
#include "sim/SimSessionKey.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s <pubkey.bin> <private-key.txt> [modulus bits] [key size]\n", argv[0]);
        return 2;
    }
    size_t bits = argc > 3 ? std::strtoul(argv[3], nullptr, 10) : 1024;
    int32_t keySize = argc > 4 ? int32_t(std::strtol(argv[4], nullptr, 10)) : int32_t(bits / 8);
    if (bits < 64 || bits % 2 != 0 || keySize < 8) {
        std::fprintf(stderr, "modulus bits must be even and at least 64; key size at least 8\n");
        return 2;
    }
    RsaPrivateKey key = generateRsaKey(bits);
    Bytes publicFile = encodeKeyFile(key.e, key.n, keySize);
    if (publicFile.size() > kKeyFileReadLimit) {
        std::fprintf(stderr, "a %zu-bit key does not fit the %zu bytes the client reads\n", bits, kKeyFileReadLimit);
        return 1;
    }
    std::ofstream publicOut(argv[1], std::ios::binary);
    publicOut.write(reinterpret_cast<const char*>(publicFile.data()), std::streamsize(publicFile.size()));
    std::ofstream privateOut(argv[2]);
    privateOut << encodePrivateKeyText(key, keySize);
    publicOut.close();
    privateOut.close();
    if (!publicOut || !privateOut) {
        std::fprintf(stderr, "could not write the key files\n");
        return 1;
    }
    std::printf("wrote %s (%zu bytes) and %s\n", argv[1], publicFile.size(), argv[2]);
    return 0;
}
