/*
 * Runs the HTTP client, its request queue and its blocking calls against a real server on the
 * loopback interface. Requests run on worker threads while their callbacks arrive on the main run
 * loop, so a test starts a request, turns the loop until a callback comes, then looks both at the
 * request and at what the server recorded. Leaving the loop still on purpose lets a test cancel at
 * a chosen moment. The client, run loop and reachability are shared by the process and are reset
 * around each test.
 */
#include "platform/foundation/NSRunLoop.h"
#include "platform/net/HTTPClient.h"
#include "platform/net/HTTPError.h"
#include "platform/net/HTTPRequestQueue.h"
#include "platform/net/Reachability.h"

#include <gtest/gtest.h>

#include <vector>
#include <httplib.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace {
// A loopback server on a free port that records what it receives.
// "/" echoes the body with an "Etag" header; "/fail" answers 500; "/slow" answers only when released.
class LoopbackServer {
public:
    struct Received {
        std::string method;
        std::string path;
        httplib::Headers headers;
        std::string body;
        // The client's end of the connection: two requests with the same port came over the same
        // connection, which is how reuse is told from a fresh one.
        int clientPort { 0 };
    };

    // keepAlive: connections stay open for further requests (for a second at most when idle).
    explicit LoopbackServer(bool keepAlive = false)
    {
        m_server.Post("/", [this](const httplib::Request& req, httplib::Response& res) {
            record(req);
            res.set_header("Etag", "0,0,0,0");
            res.set_content(req.body, "application/octet-stream");
        });
        // Answers a fixed text, so a GET can be told from a POST by its body.
        m_server.Get("/", [this](const httplib::Request& req, httplib::Response& res) {
            record(req);
            res.set_content("advert list", "text/plain");
        });
        m_server.Post("/fail", [this](const httplib::Request& req, httplib::Response& res) {
            record(req);
            res.status = 500;
            res.set_header("X-Reason", "maintenance");
            res.set_content("server error page", "text/plain");
        });
        // The request is recorded before the lock is taken, as record() locks the same mutex,
        // which isn't recursive. Waiting lets go of the mutex, so received() and other handlers go
        // on meanwhile. Without a release it answers after 5 s, and once released it answers at
        // once from then on.
        auto slow = [this](const httplib::Request& req, httplib::Response& res) {
            record(req);
            std::unique_lock lock(m_mutex);
            m_release.wait_for(lock, std::chrono::seconds(5), [this] { return m_released; });
            res.set_content("late", "text/plain");
        };
        m_server.Post("/slow", slow);
        m_server.Get("/slow", slow);
        // Otherwise one request per connection, so that stopping the server never waits out an idle keep-alive.
        if (keepAlive)
            m_server.set_keep_alive_timeout(1);
        else
            m_server.set_keep_alive_max_count(1);
        // The system picks the free port, and this happens before the thread starts, so url() is
        // right as soon as the constructor returns and m_port is never written while another
        // thread runs.
        m_port = m_server.bind_to_any_port("127.0.0.1");
        m_thread = std::thread([this] { m_server.listen_after_bind(); });
    }
    // Handlers still held in "/slow" are released first; otherwise the join could wait up to 5 s
    // for them. The thread must be joined before the members it uses are destroyed.
    ~LoopbackServer()
    {
        {
            std::lock_guard lock(m_mutex);
            m_released = true;
        }
        m_release.notify_all();
        m_server.stop();
        m_thread.join();
    }

    std::string url(const std::string& path = "/") const { return "http://127.0.0.1:" + std::to_string(m_port) + path; }
    // "/slow" answers now.
    void release()
    {
        {
            std::lock_guard lock(m_mutex);
            m_released = true;
        }
        m_release.notify_all();
    }
    // Returns a copy made under the lock, since handlers on the server's threads may add to the
    // list at any time.
    std::vector<Received> received()
    {
        std::lock_guard lock(m_mutex);
        return m_received;
    }

private:
    void record(const httplib::Request& req)
    {
        std::lock_guard lock(m_mutex);
        m_received.push_back({ req.method, req.path, req.headers, req.body, req.remote_port });
    }

    httplib::Server m_server;
    int m_port { 0 };
    std::thread m_thread;
    std::mutex m_mutex;
    std::condition_variable m_release;
    bool m_released { false };
    std::vector<Received> m_received;
};

// A loopback port with nothing listening on it.
int closedPort()
{
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // The port field is still 0, which asks the system for any free port; getsockname then tells
    // which one it gave.
    bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    // Kept bound (never listening) until the program ends, so no server of a test running beside this
    // one can take the port and answer.
    static std::vector<int> held;
    held.push_back(fd);
    return ntohs(address.sin_port);
}

// 7 is odd, so i * 7 passes through all 256 byte values in each run of 256. Adding i / 256 shifts
// each run by one, so that a lost or swapped block shows: byte 0 is 0 and byte 256 is 1. The
// pattern repeats after 64 KB.
Bytes everyByteValue(size_t size)
{
    Bytes body(size);
    for (size_t i = 0; i < size; ++i)
        body[i] = static_cast<uint8_t>(i * 7 + i / 256);
    return body;
}

class HTTPClientTest : public testing::Test {
protected:
    void SetUp() override { resetAll(); }
    void TearDown() override { resetAll(); }
    static void resetAll()
    {
        HTTPClient::resetForTesting();
        NSRunLoop::resetForTesting();
        Reachability::resetForTesting();
    }

    // Starts the request and runs the main loop until its one callback arrived; counts the callbacks.
    struct Outcome {
        int finished { 0 };
        int failed { 0 };
    };
    // The timeout limits how long the main loop is turned, not the request itself. If it runs out,
    // both counts are still 0, so callers check finished or failed before they read a response.
    std::shared_ptr<Outcome> startAndWait(const std::shared_ptr<HTTPRequest>& request, double timeout = 5)
    {
        // Shared with the callbacks, so one that comes after this method has returned still has a
        // live object to count in.
        auto outcome = std::make_shared<Outcome>();
        request->setCompletionBlock([outcome](const std::shared_ptr<HTTPRequest>&) { ++outcome->finished; });
        request->setFailedBlock([outcome](const std::shared_ptr<HTTPRequest>&) { ++outcome->failed; });
        request->startAsynchronous();
        NSRunLoop::main().runUntil([&] { return outcome->finished + outcome->failed > 0; }, timeout);
        return outcome;
    }

    // Starts the request, counting its callbacks, and waits without turning the main loop until the server
    // has received it.
    std::shared_ptr<Outcome> startUntilTheServerHasIt(const std::shared_ptr<HTTPRequest>& request)
    {
        auto outcome = std::make_shared<Outcome>();
        request->setCompletionBlock([outcome](const std::shared_ptr<HTTPRequest>&) { ++outcome->finished; });
        request->setFailedBlock([outcome](const std::shared_ptr<HTTPRequest>&) { ++outcome->failed; });
        request->startAsynchronous();
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        // Any recorded request ends the wait, so this works only for the first request a server
        // gets. It also returns when the 5 s are over, so a test that depends on the arrival must
        // check it.
        while (server.received().empty() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        return outcome;
    }

    // One server for each test, built before SetUp and destroyed after TearDown, so the client is
    // reset while the server still answers.
    LoopbackServer server;
};
}

TEST_F(HTTPClientTest, PostReachesTheServerByteForByteWithOnlyTheGivenHeaders)
{
    Bytes body = everyByteValue(64 * 1024); // large enough that a default client would ask "Expect: 100-continue"
    auto request = HTTPRequest::requestWithURL(server.url());
    request->setTimeOutSeconds(30);
    request->addRequestHeader("User-Agent", "KAV-IPhone 1.0");
    request->addRequestHeader("Content-Length", std::to_string(body.size()));
    request->appendPostData(body);
    auto outcome = startAndWait(request);

    ASSERT_EQ(outcome->finished, 1);
    EXPECT_EQ(outcome->failed, 0);
    auto received = server.received();
    // Exactly one request: nothing was sent ahead of it or repeated.
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].method, "POST");
    EXPECT_EQ(received[0].path, "/");
    EXPECT_TRUE(received[0].body == stringFromBytes(body));
    // Gives a marker for a missing header, so that one sent with an empty value isn't taken for
    // absent.
    auto header = [&](const char* name) {
        auto it = received[0].headers.find(name);
        return it == received[0].headers.end() ? std::string("<absent>") : it->second;
    };
    EXPECT_EQ(header("User-Agent"), "KAV-IPhone 1.0");
    EXPECT_EQ(header("Content-Length"), std::to_string(body.size()));
    // None of these three was set on the request, so the client must not add them by itself.
    EXPECT_EQ(header("Expect"), "<absent>");
    EXPECT_EQ(header("Content-Type"), "<absent>");
    EXPECT_EQ(header("Accept-Encoding"), "<absent>");

    EXPECT_EQ(request->responseStatusCode(), 200);
    // The server wrote "Etag"; looking it up must not depend on case.
    EXPECT_EQ(request->responseHeader("etag"), "0,0,0,0");
    EXPECT_EQ(request->responseHeader("ETAG"), "0,0,0,0");
    EXPECT_EQ(request->responseData(), body);
    EXPECT_EQ(request->postBody(), body);
    EXPECT_FALSE(request->error());
    // By the time the callback has run, the client no longer counts the request as pending.
    EXPECT_EQ(HTTPClient::shared().pendingCount(), 0u);
}

TEST_F(HTTPClientTest, AnErrorStatusStillCompletesWithHeadersAndBody)
{
    auto request = HTTPRequest::requestWithURL(server.url("/fail"));
    request->appendPostData(bytesFromString("tc_service=300"));
    auto outcome = startAndWait(request);
    // A 500 is still an answer that arrived, so the completion block runs; the failed block is for
    // transfers that bring no answer.
    ASSERT_EQ(outcome->finished, 1);
    EXPECT_EQ(request->responseStatusCode(), 500);
    EXPECT_EQ(request->responseHeader("x-reason"), "maintenance");
    EXPECT_EQ(request->responseHeader("Etag"), std::nullopt);
    EXPECT_EQ(stringFromBytes(request->responseData()), "server error page");
    EXPECT_EQ(stringFromBytes(request->postBody()), "tc_service=300");
}

TEST_F(HTTPClientTest, TransferFailuresReportTheirCodeAndText)
{
    // One way for a transfer to fail per row. The time-out row allows 0.2 s against a handler that
    // holds its answer for up to 5 s, and the network-off row uses the working server, so only the
    // reachability status can make it fail.
    struct Case {
        const char* what;
        std::string url;
        double timeout;
        bool cancelAtOnce;
        Reachability::NetworkStatus network;
        int code;
        const char* text;
    };
    const Case cases[] = {
        { "refused port", "http://127.0.0.1:" + std::to_string(closedPort()) + "/", 5, false,
            Reachability::ReachableViaWiFi, ConnectionFailureErrorType, "网络故障,请刷新!" },
        { "time-out", server.url("/slow"), 0.2, false, Reachability::ReachableViaWiFi, RequestTimedOutErrorType,
            "连接超时!" },
        { "cancel", server.url("/slow"), 5, true, Reachability::ReachableViaWiFi, RequestCancelledErrorType,
            "上次请求已取消!" },
        { "unsupported scheme", "ftp://127.0.0.1/", 5, false, Reachability::ReachableViaWiFi,
            UnableToCreateRequestErrorType, "网络故障,请刷新!" },
        { "network off", server.url(), 5, false, Reachability::NotReachable, ConnectionFailureErrorType,
            "网络故障,请刷新!" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Reachability::shared().setStatus(c.network);
        auto request = HTTPRequest::requestWithURL(c.url);
        request->setTimeOutSeconds(c.timeout);
        request->appendPostData(bytesFromString("x=1"));
        auto outcome = std::make_shared<Outcome>();
        request->setCompletionBlock([outcome](const std::shared_ptr<HTTPRequest>&) { ++outcome->finished; });
        request->setFailedBlock([outcome](const std::shared_ptr<HTTPRequest>&) { ++outcome->failed; });
        // The main loop hasn't turned between the start and the cancel, so no callback can have
        // run before the request is cancelled.
        request->startAsynchronous();
        if (c.cancelAtOnce)
            request->cancel();
        NSRunLoop::main().runUntil([&] { return outcome->failed > 0; }, 5);
        // Late outcomes of the worker must not produce a second callback.
        NSRunLoop::main().runUntil([] { return false; }, 0.05);
        EXPECT_EQ(outcome->failed, 1);
        EXPECT_EQ(outcome->finished, 0);
        ASSERT_TRUE(request->error());
        EXPECT_EQ(request->error()->code, c.code);
        EXPECT_EQ(request->error()->domain, c.text);
        // Only a cancel sets the flag; a time-out or a refused connection ends the request without
        // it.
        EXPECT_EQ(request->isCancelled(), c.code == RequestCancelledErrorType);
        Reachability::shared().setStatus(Reachability::ReachableViaWiFi);
    }
}

TEST_F(HTTPClientTest, QueueRoutesOutcomesAndCancelsAllItsRequests)
{
    HTTPRequestQueue queue;
    std::vector<std::string> log;
    queue.setRequestDidFinish([&](const std::shared_ptr<HTTPRequest>& r) { log.push_back("ok " + r->url()); });
    queue.setRequestDidFail([&](const std::shared_ptr<HTTPRequest>& r) {
        log.push_back("error " + std::to_string(r->error()->code));
    });
    // Both are held by the server, so neither can finish before the count is read and the queue
    // cancelled.
    auto slow1 = HTTPRequest::requestWithURL(server.url("/slow"));
    auto slow2 = HTTPRequest::requestWithURL(server.url("/slow"));
    queue.addOperation(slow1);
    queue.addOperation(slow2);
    EXPECT_EQ(queue.requestsCount(), 2u);
    queue.cancelAllOperations();
    NSRunLoop::main().runUntil([&] { return log.size() == 2; }, 5);
    // Each cancelled request is reported by itself through the queue's fail handler, and has left
    // the queue by then.
    EXPECT_EQ(log, (std::vector<std::string> { "error 4", "error 4" }));
    EXPECT_EQ(queue.requestsCount(), 0u);

    // Cancelling empties the queue but doesn't close it: a request added afterwards runs and
    // reaches the finish handler.
    auto fast = HTTPRequest::requestWithURL(server.url());
    fast->appendPostData(bytesFromString("a=b"));
    queue.addOperation(fast);
    NSRunLoop::main().runUntil([&] { return log.size() == 3; }, 5);
    EXPECT_EQ(log.back(), "ok " + server.url());
}

TEST_F(HTTPClientTest, SynchronousGetAndPostOnTheCallingThread)
{
    // The result comes back as a value, so the main loop isn't turned anywhere in this test.
    auto get = HTTPClient::synchronousGet(server.url(), 5);
    ASSERT_TRUE(get.succeeded());
    EXPECT_EQ(get.statusCode, 200);
    EXPECT_EQ(stringFromBytes(get.body), "advert list");

    auto post = HTTPClient::synchronousPost(server.url(), bytesFromString("operation=queryHoliday"),
        { { "User-Agent", "KAV-IPhone 1.0" } }, 5);
    ASSERT_TRUE(post.succeeded());
    EXPECT_EQ(stringFromBytes(post.body), "operation=queryHoliday");
    EXPECT_EQ(post.header("ETAG"), "0,0,0,0");

    // The server would hold the answer for up to 5 s, so the limit of 0.2 s is what ends the call.
    auto late = HTTPClient::synchronousGet(server.url("/slow"), 0.2);
    ASSERT_TRUE(late.error);
    EXPECT_EQ(late.error->code, RequestTimedOutErrorType);
    auto refused = HTTPClient::synchronousGet("http://127.0.0.1:" + std::to_string(closedPort()) + "/", 5);
    ASSERT_TRUE(refused.error);
    EXPECT_EQ(refused.error->code, ConnectionFailureErrorType);

    // Probes run from several threads at once.
    std::vector<std::thread> probes;
    // Atomic because the four threads add to it at once. It is read only after they have been
    // joined, which must happen anyway before the thread objects are destroyed.
    std::atomic<int> answered { 0 };
    for (int i = 0; i < 4; ++i)
        probes.emplace_back([&] { answered += HTTPClient::synchronousGet(server.url(), 5).succeeded(); });
    for (auto& t : probes)
        t.join();
    EXPECT_EQ(answered, 4);
}

TEST_F(HTTPClientTest, ACancelledRequestWhoseOutcomeWasAlreadyOnItsWayFailsAsCancelled)
{
    auto request = HTTPRequest::requestWithURL(server.url());
    request->appendPostData(bytesFromString("x=1"));
    // The server answers and the worker posts the outcome, while the main loop does not turn.
    auto outcome = startUntilTheServerHasIt(request);
    // The server having the request doesn't mean its answer is back; the pause gives the worker
    // time to receive it and post the outcome, which then waits for the main loop.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    request->cancel();
    // Stops at either callback, so a wrong completion shows in the counts below at once and not as
    // a wait that ran out.
    NSRunLoop::main().runUntil([&] { return outcome->failed + outcome->finished > 0; }, 5);
    // The condition is never true, so the loop simply turns for 0.05 s, long enough for a second
    // callback already waiting to be counted.
    NSRunLoop::main().runUntil([] { return false; }, 0.05);
    EXPECT_EQ(outcome->finished, 0);
    EXPECT_EQ(outcome->failed, 1);
    ASSERT_TRUE(request->error());
    EXPECT_EQ(request->error()->code, RequestCancelledErrorType);
}

TEST_F(HTTPClientTest, ACancelledRequestAlreadyWrittenRunsToItsAnswerWithoutASecondCallback)
{
    auto request = HTTPRequest::requestWithURL(server.url("/slow"));
    request->appendPostData(bytesFromString("x=1"));
    auto outcome = startUntilTheServerHasIt(request);
    // The cancel must come after the request has reached the server, as this test is about a
    // transfer that can no longer be taken back; the helper may also have returned because its
    // time ran out.
    ASSERT_EQ(server.received().size(), 1u);
    request->cancel();
    NSRunLoop::main().runUntil([&] { return outcome->failed > 0; }, 5);
    ASSERT_TRUE(request->error());
    EXPECT_EQ(request->error()->code, RequestCancelledErrorType);
    // The server has it and will answer: the transfer is under way until then, so whoever waits for the
    // transfers to end sees the server's part done too.
    EXPECT_EQ(HTTPClient::shared().transfersUnderWay(), 1u);
    server.release();
    // The loop keeps turning while the answer comes in, so if the late outcome did call back, the
    // counts checked next would show it.
    EXPECT_TRUE(NSRunLoop::main().runUntil([] { return HTTPClient::shared().transfersUnderWay() == 0; }, 5));
    EXPECT_EQ(outcome->failed, 1);
    EXPECT_EQ(outcome->finished, 0);
    EXPECT_EQ(HTTPClient::shared().pendingCount(), 0u);
}

TEST_F(HTTPClientTest, ARequestWithoutPersistentConnectionTakesAFreshOneAndLeavesNoneBehind)
{
    // The fixture's own server closes after one request, which would hide any reuse, so this test
    // needs one that keeps connections open.
    LoopbackServer keptAlive(true);
    // Returns the client port the server saw. Each request has finished before the next is sent,
    // so the last record is the one just made.
    auto send = [&](bool persistent) {
        auto request = HTTPRequest::requestWithURL(keptAlive.url());
        request->appendPostData(bytesFromString("x=1"));
        request->setShouldAttemptPersistentConnection(persistent);
        EXPECT_EQ(startAndWait(request)->finished, 1);
        return keptAlive.received().back().clientPort;
    };
    int first = send(true);
    // The server drops a connection idle for a second, so the sends must follow one another
    // without a pause for the port to stay the same.
    EXPECT_EQ(send(true), first);
    // The first connection is idle and could be used at this point, but the request must still
    // open its own.
    int own = send(false);
    EXPECT_NE(own, first);
    // Its connection was closed, not kept: the next ordinary request goes on the first one again.
    EXPECT_EQ(send(true), first);
    int another = send(false);
    EXPECT_NE(another, first);
    // Differs from the earlier separate connection as well, so that one wasn't kept for the next
    // request of its kind.
    EXPECT_NE(another, own);
}
