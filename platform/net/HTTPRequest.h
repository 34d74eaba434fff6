#pragma once
// One HTTP request and, once done, its response. Built and started on the main thread; the transfer
// runs on the HTTP client's worker and exactly one of the completion or failure callbacks follows on
// the main loop (a cancelled request fails with RequestCancelledErrorType).
#include "platform/foundation/Bytes.h"
#include "platform/net/HTTPResponse.h"

#include <functional>
#include <memory>
#include <string>

class HTTPRequest : public std::enable_shared_from_this<HTTPRequest> {
public:
    using Callback = std::function<void(const std::shared_ptr<HTTPRequest>&)>;
    enum class State { Ready, Executing, Finished, Failed };

    static std::shared_ptr<HTTPRequest> requestWithURL(std::string url);
    explicit HTTPRequest(std::string url) : m_url(std::move(url)) { }

    const std::string& url() const { return m_url; }
    // "GET" until post data is given, then "POST"; set explicitly to override.
    void setRequestMethod(std::string method) { m_method = std::move(method); }
    const std::string& requestMethod() const { return m_method; }
    void addRequestHeader(std::string name, std::string value);
    const HTTPHeaders& requestHeaders() const { return m_headers; }
    void appendPostData(const Bytes& data);
    void setPostBody(Bytes body);
    const Bytes& postBody() const { return m_postBody; }
    // Whole-transfer time limit in seconds (0: none).
    void setTimeOutSeconds(double seconds) { m_timeout = seconds; }
    double timeOutSeconds() const { return m_timeout; }
    // true (the default): the request may go over a kept-alive connection, and is then sent once more by
    // the transport when that connection turns out dead before any answer. false: a fresh connection of
    // its own, never reused and never resent by the transport.
    void setShouldAttemptPersistentConnection(bool persistent) { m_persistent = persistent; }
    bool shouldAttemptPersistentConnection() const { return m_persistent; }

    void setCompletionBlock(Callback callback) { m_completion = std::move(callback); }
    void setFailedBlock(Callback callback) { m_failed = std::move(callback); }

    // Starts the transfer on the HTTP client's worker.
    void startAsynchronous();
    // Runs the transfer on the calling thread; answers whether a response arrived.
    bool startSynchronous();
    // Stops an executing request; its failure callback follows with RequestCancelledErrorType, even when
    // its outcome was already on its way to the main loop.
    void cancel();

    State state() const { return m_state; }
    bool isExecuting() const { return m_state == State::Executing; }
    bool isFinished() const { return m_state == State::Finished || m_state == State::Failed; }
    bool isCancelled() const { return m_cancelled; }

    int responseStatusCode() const { return m_response.statusCode; }
    const HTTPHeaders& responseHeaders() const { return m_response.headers; }
    // Looked up whatever the letter case.
    std::optional<std::string> responseHeader(std::string_view name) const { return m_response.header(name); }
    const Bytes& responseData() const { return m_response.body; }
    const std::optional<NSError>& error() const { return m_response.error; }
    const HTTPResponse& response() const { return m_response; }

private:
    friend class HTTPClient;
    // Records the outcome and calls the matching callback (main thread).
    void complete(HTTPResponse response);

    std::string m_url;
    std::string m_method { "GET" };
    HTTPHeaders m_headers;
    Bytes m_postBody;
    double m_timeout { 10 };
    bool m_persistent { true };
    Callback m_completion;
    Callback m_failed;
    State m_state { State::Ready };
    bool m_cancelled { false };
    uint64_t m_clientId { 0 };
    HTTPResponse m_response;
};
