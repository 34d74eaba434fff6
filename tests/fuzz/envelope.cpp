// Reply bodies from the network: the envelope decrypter and the zlib body reader.
#include "network/Envelope.h"
#include "network/KAVCoder.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Bytes plain;
    int result = decryptEnvelope("fuzz-key-0123456", data, size, &plain);
    if (result >= 0 && plain.size() != size_t(result))
        __builtin_trap();
    Bytes body(data, data + size);
    KAVCoder::decryptData(body);
    KAVCoder::uncompressData(body);
    return 0;
}
