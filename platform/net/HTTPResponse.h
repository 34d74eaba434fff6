#pragma once
// What came back for an HTTP request: the status, the headers of the final response in arrival
// order, the body — or the transfer error when no response arrived.
#include "platform/foundation/Bytes.h"
#include "platform/foundation/NSError.h"

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

using HTTPHeaders = std::vector<std::pair<std::string, std::string>>;

struct HTTPResponse {
    int statusCode { 0 };
    HTTPHeaders headers;
    Bytes body;
    std::optional<NSError> error;

    bool succeeded() const { return !error; }
    // The first header of that name, whatever its letter case.
    std::optional<std::string> header(std::string_view name) const;
};
