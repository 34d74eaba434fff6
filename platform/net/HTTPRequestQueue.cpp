#include "platform/net/HTTPRequestQueue.h"

#include "platform/net/HTTPClient.h"

#include <algorithm>

HTTPRequestQueue::HTTPRequestQueue()
    : m_state(std::make_shared<State>())
{
    // A queue cancels what still runs when it is destroyed, so the client is made before it.
    HTTPClient::shared();
}

HTTPRequestQueue::~HTTPRequestQueue()
{
    auto running = std::move(m_state->running);
    m_state.reset();
    for (auto& request : running)
        request->cancel();
}

void HTTPRequestQueue::addOperation(const std::shared_ptr<HTTPRequest>& request)
{
    if (!request || request->isExecuting())
        return;
    std::weak_ptr<State> weakState = m_state;
    auto route = [weakState](bool finished) {
        return [weakState, finished](const std::shared_ptr<HTTPRequest>& done) {
            auto state = weakState.lock();
            if (!state)
                return;
            std::erase(state->running, done);
            // Copy: the callback may replace the queue's callbacks or destroy the queue.
            Callback callback = finished ? state->didFinish : state->didFail;
            if (callback)
                callback(done);
        };
    };
    request->setCompletionBlock(route(true));
    request->setFailedBlock(route(false));
    m_state->running.push_back(request);
    request->startAsynchronous();
}

void HTTPRequestQueue::cancelAllOperations()
{
    auto running = m_state->running;
    for (auto& request : running)
        request->cancel();
}
