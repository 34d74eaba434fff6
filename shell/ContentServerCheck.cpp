/*
 * Turns a broker address into a base URL, asks that base for the advert list and words the result.
 * The reason built in problemWith is a verb phrase because warning splices it in after a server
 * name or the base.
 */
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

std::optional<ContentServerCheck::Problem> ContentServerCheck::problemWith(const std::string& base)
{
    auto response = HTTPClient::synchronousGet(base + "/" + RMQTLoginViewController::kAdvertListPath, kTimeoutSeconds);
    if (!response.succeeded()) {
        const std::string& detail = response.error->detail;
        return Problem { true, "cannot be reached" + (detail.empty() ? std::string() : " (" + detail + ")") };
    }
    if (response.statusCode != 200)
        return Problem { false, "answers the advert list with HTTP " + std::to_string(response.statusCode) };
    // The list says whether it was served; a page of anything else is no content server.
    auto json = NSJSONSerialization::JSONObjectWithData(response.body);
    // Only the type of IsSuccess counts, so a list answering false still passes as a content
    // server's.
    if (!json || !json->isDictionary() || !(*json)["IsSuccess"].isBool())
        return Problem { false, "answers no advert list" };
    return std::nullopt;
}

std::string ContentServerCheck::warning(const std::string& base, const Problem& problem, const std::optional<std::string>& server)
{
    if (!server)
        return "talvex: the content server " + base + " " + problem.reason + ": no adverts, fund documents or wealth mall";
    // A status such as 404 skips this branch and ends below as "(it answers the advert list with
    // HTTP 404)".
    if (problem.unanswered)
        return "talvex: the server " + *server + " " + problem.reason;
    return "talvex: the server " + *server + " serves no adverts, fund documents or wealth mall (it " + problem.reason
        + "); name a content server with --content URL";
}
