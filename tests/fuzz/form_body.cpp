// Form bodies the simulator's on-line service receives: decoding reads nothing outside its input, and
// what decodes encodes back to a body that decodes to the same pairs.
#include "platform/net/FormEncoding.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    auto pairs = formURLDecodedBody(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!pairs)
        return 0;
    auto again = formURLDecodedBody(formURLEncodedBody(*pairs));
    if (!again)
        __builtin_trap();
    if (*again != *pairs)
        __builtin_trap();
    return 0;
}
