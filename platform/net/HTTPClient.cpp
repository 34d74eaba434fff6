/*
 * Runs HTTP transfers and brings each outcome back to its request. Starting a request files it
 * under a fresh id and queues a transfer built from a copy of its data; the worker takes the queue
 * under m_mutex, drives the transfers and posts results to the main loop, which looks the id up
 * again. The id is the only link back, so an outcome whose entry is gone is ignored. Synchronous
 * calls bypass the queue and the worker and use a transfer on the caller's stack.
 */
#include "platform/net/HTTPClient.h"

#include "platform/foundation/NSRunLoop.h"
#include "platform/net/CurlTransfer.h"
#include "platform/net/HTTPError.h"
#include "platform/net/Reachability.h"

#include <curl/curl.h>

#include <algorithm>

namespace {
HTTPRequestSpec specOf(const HTTPRequest& request)
{
    return HTTPRequestSpec { request.url(), request.requestMethod(), request.requestHeaders(), request.postBody(),
        request.timeOutSeconds(), request.shouldAttemptPersistentConnection() };
}

HTTPResponse cancelled()
{
    HTTPResponse response;
    response.error = makeHTTPError(RequestCancelledErrorType, "cancelled");
    return response;
}

HTTPResponse unreachable()
{
    HTTPResponse response;
    response.error = makeHTTPError(ConnectionFailureErrorType, "network not reachable");
    return response;
}
}

HTTPClient& HTTPClient::shared()
{
    static HTTPClient client;
    return client;
}

HTTPClient::HTTPClient()
{
    // Outcomes are posted to the main loop, and reachability is read on each start: both must outlive
    // the worker, so they are created first (and destroyed last).
    NSRunLoop::main();
    Reachability::shared();
    CurlTransfer::initLibrary();
    m_multi = curl_multi_init();
}

HTTPClient::~HTTPClient()
{
    // The worker uses the multi handle until it is joined, so it stops first.
    stopWorker();
    curl_multi_cleanup(static_cast<CURLM*>(m_multi));
}

// Ids keep counting up across a reset, so an outcome already posted finds no entry later and calls
// nobody.
void HTTPClient::resetForTesting()
{
    HTTPClient& client = shared();
    client.stopWorker();
    auto dropped = std::move(client.m_pending);
    client.m_pending.clear();
}

void HTTPClient::ensureWorker()
{
    if (m_worker.joinable())
        return;
    m_stop = false;
    m_worker = std::thread([this] { workerLoop(); });
}

void HTTPClient::stopWorker()
{
    if (!m_worker.joinable())
        return;
    {
        std::lock_guard lock(m_mutex);
        m_stop = true;
    }
    curl_multi_wakeup(static_cast<CURLM*>(m_multi));
    m_worker.join();
    std::lock_guard lock(m_mutex);
    m_toAdd.clear();
    m_toCancel.clear();
    // The worker let go of its running transfers without counting them down, so the count is set
    // to zero here.
    m_transfersUnderWay = 0;
    m_stop = false;
}

void HTTPClient::start(const std::shared_ptr<HTTPRequest>& request)
{
    if (!request || request->isExecuting())
        return;
    uint64_t id = m_nextId++;
    request->m_clientId = id;
    request->m_state = HTTPRequest::State::Executing;
    request->m_cancelled = false;
    m_pending[id] = request;
    // Even an immediate failure is posted to the main loop rather than delivered from here, so it
    // takes the same path as a worker's outcome.
    if (!Reachability::shared().isReachable()) {
        deliverLater(id, unreachable());
        return;
    }
    auto transfer = std::make_unique<CurlTransfer>(specOf(*request), id);
    if (!transfer->handle()) {
        deliverLater(id, transfer->result(CURLE_FAILED_INIT));
        return;
    }
    {
        std::lock_guard lock(m_mutex);
        m_toAdd.push_back(std::move(transfer));
        // Counted before the lock is released: the worker cannot take the transfer, and count it
        // down, any earlier.
        ++m_transfersUnderWay;
    }
    ensureWorker();
    curl_multi_wakeup(static_cast<CURLM*>(m_multi));
}

void HTTPClient::cancel(HTTPRequest& request)
{
    auto it = m_pending.find(request.m_clientId);
    // Id 0 marks a request that is not pending. One already cancelled is left alone, so a second
    // call posts no second outcome.
    if (!request.m_clientId || it == m_pending.end() || !request.isExecuting() || request.m_cancelled)
        return;
    uint64_t id = request.m_clientId;
    request.m_cancelled = true;
    {
        std::lock_guard lock(m_mutex);
        m_toCancel.push_back(id);
    }
    curl_multi_wakeup(static_cast<CURLM*>(m_multi));
    // The worker's outcome for this id, if any, arrives after this one and finds nothing pending.
    deliverLater(id, cancelled());
}

void HTTPClient::cancelAll()
{
    std::vector<std::shared_ptr<HTTPRequest>> requests;
    for (auto& [id, request] : m_pending)
        if (!request->isCancelled())
            requests.push_back(request);
    for (auto& request : requests)
        cancel(*request);
}

void HTTPClient::deliverLater(uint64_t id, HTTPResponse response)
{
    NSRunLoop::main().post([this, id, response = std::move(response)]() mutable { deliver(id, std::move(response)); });
}

void HTTPClient::deliver(uint64_t id, HTTPResponse response)
{
    auto it = m_pending.find(id);
    if (it == m_pending.end())
        return;
    auto request = std::move(it->second);
    // The entry and the id go before complete() runs, so a callback may start the same request
    // again under a new id.
    m_pending.erase(it);
    request->m_clientId = 0;
    // An outcome already on its way when the request was cancelled is not delivered: a cancelled
    // request only ever fails as cancelled.
    if (request->m_cancelled)
        response = cancelled();
    request->complete(std::move(response));
}

void HTTPClient::workerLoop()
{
    auto* multi = static_cast<CURLM*>(m_multi);
    std::map<uint64_t, std::unique_ptr<CurlTransfer>> running;
    auto drop = [&](uint64_t id) {
        auto it = running.find(id);
        if (it == running.end())
            return;
        curl_multi_remove_handle(multi, it->second->handle());
        running.erase(it);
        --m_transfersUnderWay;
        // One waiting on the count hears of it (a dropped transfer has no outcome of its own to post).
        NSRunLoop::main().wakeUp();
    };
    for (;;) {
        std::vector<std::unique_ptr<CurlTransfer>> added;
        std::vector<uint64_t> cancelled;
        {
            std::lock_guard lock(m_mutex);
            if (m_stop)
                break;
            added.swap(m_toAdd);
            cancelled.swap(m_toCancel);
        }
        // New transfers go in before cancellations are looked at, so a request started and
        // cancelled within one round is found in running and dropped before a byte is sent.
        for (auto& transfer : added) {
            curl_multi_add_handle(multi, transfer->handle());
            uint64_t id = transfer->id();
            running[id] = std::move(transfer);
        }
        // A cancelled request not yet written goes no further; one already written is answered by its server
        // whatever the client does, so it runs to its end (its outcome finds nothing pending).
        for (uint64_t id : cancelled) {
            auto it = running.find(id);
            if (it != running.end() && !it->second->requestSent())
                drop(id);
        }

        int stillRunning = 0;
        curl_multi_perform(multi, &stillRunning);
        int queued = 0;
        while (CURLMsg* message = curl_multi_info_read(multi, &queued)) {
            if (message->msg != CURLMSG_DONE)
                continue;
            auto it = std::find_if(running.begin(), running.end(),
                [&](auto& entry) { return entry.second->handle() == message->easy_handle; });
            if (it == running.end())
                continue;
            uint64_t id = it->first;
            // Posted before drop(): removing the handle invalidates the message, and whoever sees
            // the count fall can rely on the outcome having been posted already.
            deliverLater(id, it->second->result(message->data.result));
            drop(id);
        }
        // Sleeps for at most a second, or until there is socket activity or a wakeup. A wakeup
        // that came before this call makes it return at once, so work queued since the swap does
        // not wait.
        curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
    }
    // Handles must leave the multi handle before the transfers are destroyed, which cleans them
    // up.
    for (auto& [id, transfer] : running)
        curl_multi_remove_handle(multi, transfer->handle());
}

HTTPResponse HTTPClient::sendSynchronousRequest(const HTTPRequest& request)
{
    if (!Reachability::shared().isReachable())
        return unreachable();
    CurlTransfer transfer(specOf(request));
    return transfer.perform();
}

HTTPResponse HTTPClient::synchronousGet(const std::string& url, double timeoutSeconds)
{
    HTTPRequest request(url);
    request.setTimeOutSeconds(timeoutSeconds);
    return sendSynchronousRequest(request);
}

HTTPResponse HTTPClient::synchronousPost(const std::string& url, const Bytes& body, const HTTPHeaders& headers,
    double timeoutSeconds)
{
    HTTPRequest request(url);
    for (auto& [name, value] : headers)
        request.addRequestHeader(name, value);
    // This changes a GET to a POST without looking at the size, so an empty body is posted too.
    request.setPostBody(body);
    request.setTimeOutSeconds(timeoutSeconds);
    return sendSynchronousRequest(request);
}
