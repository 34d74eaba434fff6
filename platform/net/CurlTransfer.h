#pragma once
// One libcurl transfer: an easy handle set up from a copy of a request, collecting the response.
// Owned by one thread at a time (the HTTP worker, or the caller of a synchronous request).
#include "platform/net/HTTPResponse.h"

#include <cstdint>
#include <string>

typedef void CURL;
struct curl_slist;

struct HTTPRequestSpec {
    std::string url;
    std::string method { "GET" };
    HTTPHeaders headers;
    Bytes body;
    double timeoutSeconds { 10 };
    // false: a connection of its own, closed afterwards (see HTTPRequest).
    bool persistentConnection { true };
};

class CurlTransfer {
public:
    explicit CurlTransfer(HTTPRequestSpec request, uint64_t id = 0);
    ~CurlTransfer();
    CurlTransfer(const CurlTransfer&) = delete;
    CurlTransfer& operator=(const CurlTransfer&) = delete;

    // Makes libcurl ready for use in this process (safe to call from any thread, any number of times).
    static void initLibrary();

    // The configured handle, or null when the request could not be set up (see result()).
    CURL* handle() const { return m_easy; }
    uint64_t id() const { return m_id; }
    // Runs the transfer on the calling thread.
    HTTPResponse perform();
    // Whether any of the request has been written to the connection.
    bool requestSent() const;
    // The response once the handle finished with the given libcurl code.
    HTTPResponse result(int curlCode);

private:
    static size_t onBody(char* data, size_t size, size_t count, void* self);
    static size_t onHeader(char* data, size_t size, size_t count, void* self);

    HTTPRequestSpec m_spec;
    uint64_t m_id { 0 };
    CURL* m_easy { nullptr };
    curl_slist* m_headerList { nullptr };
    HTTPHeaders m_responseHeaders;
    Bytes m_responseBody;
    std::string m_setupError;
    char m_errorBuffer[256] {};
};
