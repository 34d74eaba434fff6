#pragma once
// A group of asynchronous requests sharing finish and failure callbacks, cancelled together.
// Requests start as soon as they are added. Main thread only.
#include "platform/net/HTTPRequest.h"

#include <memory>
#include <vector>

class HTTPRequestQueue {
public:
    using Callback = HTTPRequest::Callback;

    HTTPRequestQueue();
    // Requests still running are cancelled; their callbacks no longer reach this queue.
    ~HTTPRequestQueue();
    HTTPRequestQueue(const HTTPRequestQueue&) = delete;
    HTTPRequestQueue& operator=(const HTTPRequestQueue&) = delete;

    void setRequestDidFinish(Callback callback) { m_state->didFinish = std::move(callback); }
    void setRequestDidFail(Callback callback) { m_state->didFail = std::move(callback); }

    // Starts the request; its outcome goes to this queue's callbacks (replacing the request's own).
    void addOperation(const std::shared_ptr<HTTPRequest>& request);
    // Cancels every running request of the queue (each then fails with RequestCancelledErrorType).
    void cancelAllOperations();
    size_t requestsCount() const { return m_state->running.size(); }

private:
    struct State {
        Callback didFinish;
        Callback didFail;
        std::vector<std::shared_ptr<HTTPRequest>> running;
    };
    std::shared_ptr<State> m_state;
};
