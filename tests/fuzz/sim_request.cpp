// Feeds arbitrary bodies to the simulated broker server's request reader: the pair split, the session
// braces, the Base64 and envelope of the encrypted part and the parameters that come out of it.
// Nothing may read outside the input or trip a sanitizer.
#include "sim/SimRequest.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string_view body(reinterpret_cast<const char*>(data), size);
    // Every session is known under one key, so encrypted bodies reach the envelope.
    SimRequest request = SimRequest::decode(body, [](const std::string&) { return std::optional<std::string>("fuzzSessionKey16"); });
    (void)request.index();
    for (const auto& [name, value] : request.parameters.pairs())
        (void)request.parameters.values(name).size();
    (void)request.clearPart.size();
    if (request.decryptedData)
        (void)SimParameters::parse(*request.decryptedData).size();
    return 0;
}
