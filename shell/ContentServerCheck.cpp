#include "shell/ContentServerCheck.h"

#include "platform/foundation/NSJSONSerialization.h"
#include "platform/net/HTTPClient.h"
#include "shell/RMQTLoginViewController.h"

std::string ContentServerCheck::baseForServer(const std::string& server)
{
    if (server.starts_with("http://") || server.starts_with("https://"))
        return server.ends_with("/") ? server.substr(0, server.size() - 1) : server;
    return "http://" + server;
}

std::optional<std::string> ContentServerCheck::problemWith(const std::string& base)
{
    auto response = HTTPClient::synchronousGet(base + "/" + RMQTLoginViewController::kAdvertListPath, kTimeoutSeconds);
    if (!response.succeeded())
        return base + " cannot be reached";
    if (response.statusCode != 200)
        return base + " answers the advert list with HTTP " + std::to_string(response.statusCode);
    // The list says whether it was served; a page of anything else is no content server.
    auto json = NSJSONSerialization::JSONObjectWithData(response.body);
    if (!json || !json->isDictionary() || !(*json)["IsSuccess"].isBool())
        return base + " answers no advert list";
    return std::nullopt;
}
