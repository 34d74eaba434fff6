// Link texts from the content server read as URLs: whatever the text, a URL taken keeps only the characters
// a URL may hold and a scheme read from its start.
#include "platform/net/NSURL.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string_view text(reinterpret_cast<const char*>(data), size);
    auto url = NSURL::URLWithString(text);
    bool web = NSURL::isWebAddress(text);
    if (!url) {
        if (web)
            __builtin_trap();
        return 0;
    }
    if (url->absoluteString != text || url->scheme.empty() || text.size() <= url->scheme.size() || text[url->scheme.size()] != ':')
        __builtin_trap();
    for (unsigned char c : text) {
        if (c <= 0x20 || c >= 0x7f)
            __builtin_trap();
    }
    if (web && url->host.empty())
        __builtin_trap();
    return 0;
}
