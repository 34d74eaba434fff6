#pragma once
// What a web view is asked to load: the address, and for a form the method, headers and body.
#include "platform/foundation/Bytes.h"
#include "platform/net/HTTPResponse.h"

#include <string>

struct NSURLRequest {
    std::string URL;
    std::string HTTPMethod { "GET" };
    HTTPHeaders allHTTPHeaderFields;
    Bytes HTTPBody;
    double timeoutInterval { 60 };

    static NSURLRequest requestWithURL(std::string url)
    {
        NSURLRequest request;
        request.URL = std::move(url);
        return request;
    }
};
