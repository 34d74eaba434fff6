// Bytes a local process sends the running app's URL socket: only a first line within the limit that is a
// URL of the app's own scheme, free of control characters, is taken.
#include "platform/services/AppURLListener.h"
#include "platform/services/URLOpener.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const AppURLListener listener({ "com.widget.tallowin" }, "/nonexistent/fuzz.sock");
    std::string_view received(reinterpret_cast<const char*>(data), size);
    auto url = listener.urlFromReceived(received);
    if (!url)
        return 0;
    if (url->size() >= AppURLHandoff::kMaximumLineLength || URLOpener::schemeOf(*url) != "com.widget.tallowin")
        __builtin_trap();
    for (unsigned char c : *url) {
        if (c < 0x20 || c == 0x7f)
            __builtin_trap();
    }
    if (received.substr(0, url->size()) != *url || received[url->size()] != '\n')
        __builtin_trap();
    return 0;
}
