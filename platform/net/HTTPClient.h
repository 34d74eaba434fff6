#pragma once
// The HTTP engine: asynchronous transfers run on one worker thread (libcurl multi interface) and
// their outcome is delivered on the main loop; synchronous transfers run on the caller's thread.
// The asynchronous side (start, cancel, cancelAll) belongs to the main thread.
// While reachability says "not reachable", every transfer fails at once with a connection failure.
#include "platform/net/HTTPRequest.h"
#include "platform/net/HTTPResponse.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

class CurlTransfer;

class HTTPClient {
public:
    static HTTPClient& shared();
    // Forgets every request without callbacks and stops the worker thread (started again on demand).
    static void resetForTesting();
    ~HTTPClient();

    void start(const std::shared_ptr<HTTPRequest>& request);
    void cancel(HTTPRequest& request);
    void cancelAll();
    // Requests started and not yet delivered.
    size_t pendingCount() const { return m_pending.size(); }
    // Transfers the worker still holds, cancelled ones included (any thread). A cancelled request that is
    // already on the wire runs on until its answer (which goes nowhere): a server then handles it before
    // this count falls, never at some later moment.
    size_t transfersUnderWay() const { return m_transfersUnderWay.load(); }

    // Blocking transfers on the calling thread (any thread).
    static HTTPResponse sendSynchronousRequest(const HTTPRequest& request);
    static HTTPResponse synchronousGet(const std::string& url, double timeoutSeconds);
    static HTTPResponse synchronousPost(const std::string& url, const Bytes& body, const HTTPHeaders& headers,
        double timeoutSeconds);

private:
    HTTPClient();
    void ensureWorker();
    void stopWorker();
    void workerLoop();
    // Hands an outcome to the main loop, where the request (if still pending) receives it.
    void deliverLater(uint64_t id, HTTPResponse response);
    void deliver(uint64_t id, HTTPResponse response);

    // Main-thread state: the requests in flight, by id.
    std::map<uint64_t, std::shared_ptr<HTTPRequest>> m_pending;
    uint64_t m_nextId { 1 };

    // Shared with the worker, under m_mutex.
    std::mutex m_mutex;
    std::vector<std::unique_ptr<CurlTransfer>> m_toAdd;
    std::vector<uint64_t> m_toCancel;
    bool m_stop { false };
    std::atomic<size_t> m_transfersUnderWay { 0 };

    void* m_multi { nullptr };
    std::thread m_worker;
};
