#include "platform/services/DeviceToken.h"

#include "platform/foundation/AppHome.h"
#include "platform/foundation/Hex.h"
#include "platform/foundation/NSFileManager.h"
#include "platform/foundation/PathUtilities.h"

#include <cstdio>
#include <optional>
#include <random>
#include <string_view>

namespace {

// The kept token: exactly its hex digits, with or without the line end it is written with.
std::optional<Bytes> readToken(const std::string& path)
{
    auto contents = NSFileManager::defaultManager().contentsAtPath(path);
    if (!contents)
        return std::nullopt;
    std::string_view text(reinterpret_cast<const char*>(contents->data()), contents->size());
    if (text.ends_with('\n'))
        text.remove_suffix(1);
    auto token = hexDecode(text);
    if (!token || token->size() != DeviceToken::kLength)
        return std::nullopt;
    return token;
}

Bytes newToken()
{
    Bytes token(DeviceToken::kLength);
    std::random_device device;
    for (auto& byte : token)
        byte = static_cast<uint8_t>(device());
    return token;
}

} // namespace

std::string DeviceToken::filePath() { return stringByAppendingPathComponent(AppHome::root(), "devicetoken.txt"); }

Bytes DeviceToken::current()
{
    const std::string path = filePath();
    if (auto kept = readToken(path))
        return *kept;
    Bytes token = newToken();
    // This start still registers the new token; only the next one cannot find it again.
    if (!NSFileManager::defaultManager().createFileAtPath(path, hexEncode(token) + "\n"))
        std::fprintf(stderr, "talvex: the device token could not be kept in %s; the next start gets another\n", path.c_str());
    return token;
}
