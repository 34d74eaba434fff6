#include "platform/net/CurlTransfer.h"

#include "platform/net/HTTPError.h"

#include <curl/curl.h>

#include <cmath>
#include <mutex>
#include <strings.h>

namespace {
bool sameName(const std::string& a, std::string_view b)
{
    return a.size() == b.size() && strncasecmp(a.data(), b.data(), b.size()) == 0;
}

std::string trimmed(std::string_view text)
{
    size_t begin = text.find_first_not_of(" \t\r\n");
    if (begin == std::string_view::npos)
        return {};
    size_t end = text.find_last_not_of(" \t\r\n");
    return std::string(text.substr(begin, end - begin + 1));
}

HTTPErrorType errorTypeFor(CURLcode code)
{
    switch (code) {
    case CURLE_OPERATION_TIMEDOUT:
        return RequestTimedOutErrorType;
    case CURLE_UNSUPPORTED_PROTOCOL:
    case CURLE_URL_MALFORMAT:
        return UnableToCreateRequestErrorType;
    case CURLE_OUT_OF_MEMORY:
    case CURLE_FAILED_INIT:
    case CURLE_BAD_FUNCTION_ARGUMENT:
        return InternalErrorWhileBuildingRequestType;
    default:
        // Refused, host not found, reset, nothing received, TLS failure: the server cannot be reached.
        return ConnectionFailureErrorType;
    }
}
}

void CurlTransfer::initLibrary()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

CurlTransfer::CurlTransfer(HTTPRequestSpec request, uint64_t id)
    : m_spec(std::move(request))
    , m_id(id)
{
    initLibrary();
    m_easy = curl_easy_init();
    if (!m_easy) {
        m_setupError = "cannot create a transfer";
        return;
    }
    CURL* e = m_easy;
    curl_easy_setopt(e, CURLOPT_URL, m_spec.url.c_str());
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, m_errorBuffer);
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    // Addresses come from configuration and server replies: plain web transfers only.
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(e, CURLOPT_MAXREDIRS, 5L);
    // Requests are small and each waits for its answer: sent at once, never held back by Nagle's rule.
    curl_easy_setopt(e, CURLOPT_TCP_NODELAY, 1L);
    // Loopback servers (the simulator) never go through a proxy set in the environment.
    curl_easy_setopt(e, CURLOPT_NOPROXY, "localhost,127.0.0.1,::1");
    // libcurl sends a request again, unasked, when a reused connection dies before any answer. Only a
    // fresh connection is free of that, so a request that must not repeat takes one and leaves none behind.
    if (!m_spec.persistentConnection) {
        curl_easy_setopt(e, CURLOPT_FRESH_CONNECT, 1L);
        curl_easy_setopt(e, CURLOPT_FORBID_REUSE, 1L);
    }
    if (m_spec.timeoutSeconds > 0)
        curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, static_cast<long>(std::ceil(m_spec.timeoutSeconds * 1000)));
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &CurlTransfer::onBody);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, this);
    curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, &CurlTransfer::onHeader);
    curl_easy_setopt(e, CURLOPT_HEADERDATA, this);

    bool hasContentType = false;
    for (auto& [name, value] : m_spec.headers) {
        hasContentType |= sameName(name, "Content-Type");
        m_headerList = curl_slist_append(m_headerList, (name + ": " + value).c_str());
    }
    // Only the headers we were given: no "Expect: 100-continue" round trip, no invented content type.
    m_headerList = curl_slist_append(m_headerList, "Expect:");
    m_headerList = curl_slist_append(m_headerList, "Accept:");
    if (m_spec.method == "GET") {
        curl_easy_setopt(e, CURLOPT_HTTPGET, 1L);
    } else {
        if (!hasContentType)
            m_headerList = curl_slist_append(m_headerList, "Content-Type:");
        curl_easy_setopt(e, CURLOPT_POST, 1L);
        // The body goes out exactly as given, no encoding.
        static const char empty = 0;
        curl_easy_setopt(e, CURLOPT_POSTFIELDS,
            m_spec.body.empty() ? &empty : reinterpret_cast<const char*>(m_spec.body.data()));
        curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(m_spec.body.size()));
        if (m_spec.method != "POST")
            curl_easy_setopt(e, CURLOPT_CUSTOMREQUEST, m_spec.method.c_str());
    }
    curl_easy_setopt(e, CURLOPT_HTTPHEADER, m_headerList);
}

CurlTransfer::~CurlTransfer()
{
    if (m_easy)
        curl_easy_cleanup(m_easy);
    curl_slist_free_all(m_headerList);
}

size_t CurlTransfer::onBody(char* data, size_t size, size_t count, void* self)
{
    auto* t = static_cast<CurlTransfer*>(self);
    t->m_responseBody.insert(t->m_responseBody.end(), data, data + size * count);
    return size * count;
}

size_t CurlTransfer::onHeader(char* data, size_t size, size_t count, void* self)
{
    auto* t = static_cast<CurlTransfer*>(self);
    std::string_view line(data, size * count);
    if (line.starts_with("HTTP/")) {
        // A new status line: an interim or redirect response ended; keep only the final one's headers.
        t->m_responseHeaders.clear();
        t->m_responseBody.clear();
    } else if (auto colon = line.find(':'); colon != std::string_view::npos) {
        t->m_responseHeaders.emplace_back(trimmed(line.substr(0, colon)), trimmed(line.substr(colon + 1)));
    }
    return size * count;
}

HTTPResponse CurlTransfer::perform()
{
    if (!m_easy)
        return result(CURLE_FAILED_INIT);
    return result(curl_easy_perform(m_easy));
}

bool CurlTransfer::requestSent() const
{
    long written = 0;
    return m_easy && curl_easy_getinfo(m_easy, CURLINFO_REQUEST_SIZE, &written) == CURLE_OK && written > 0;
}

HTTPResponse CurlTransfer::result(int curlCode)
{
    HTTPResponse response;
    auto code = static_cast<CURLcode>(curlCode);
    if (!m_easy || code != CURLE_OK) {
        std::string detail = !m_setupError.empty() ? m_setupError
            : m_errorBuffer[0]                     ? std::string(m_errorBuffer)
                                                   : std::string(curl_easy_strerror(code));
        response.error = makeHTTPError(m_easy ? errorTypeFor(code) : InternalErrorWhileBuildingRequestType, detail);
        return response;
    }
    long status = 0;
    curl_easy_getinfo(m_easy, CURLINFO_RESPONSE_CODE, &status);
    response.statusCode = static_cast<int>(status);
    response.headers = std::move(m_responseHeaders);
    response.body = std::move(m_responseBody);
    return response;
}
