// The request channel against the in-process broker simulator over real HTTP on loopback.
#include "network/DecodedReply.h"
#include "network/Envelope.h"
#include "network/KAVCoder.h"
#include "network/KAVParamter.h"
#include "network/KAVUserDefoult.h"
#include "sim/BrokerSimulator.h"
#include "sim/RecordSetWriter.h"
#include "sim/SimReply.h"
#include "tests/network/ChannelFixture.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/MainLoopWait.h"

#include <gtest/gtest.h>

#include <vector>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <random>
#include <thread>

namespace {

// A reply body that zlib shrinks, so that a request asking for compression gets it.
const std::string kEcho(300, 'q');
const SimFunction kEchoFunction { 900, 1 };

class KAVNetworkLoopbackTest : public ChannelTest {
protected:
    // One server for the suite: stopping one waits out the client's kept-alive connections.
    static void SetUpTestSuite()
    {
        server = new BrokerSimulator;
        ASSERT_TRUE(server->start());
    }
    static void TearDownTestSuite()
    {
        delete server;
        server = nullptr;
    }
    void SetUp() override
    {
        ChannelTest::SetUp();
        ASSERT_TRUE(server && server->isRunning());
        sim.clearFaults();
        // The simulator serves the whole suite: a request an earlier test left held by a delay is logged
        // when it ends, so it must end before this test reads the log.
        ASSERT_TRUE(waitFor([] { return server->requestsUnderWay() == 0; }));
        sim.clearRequests();
        sim.expireSessions();
        sim.restoreStandardHandlers();
        sim.setHandler(kEchoFunction.mainFunction, kEchoFunction.subFunction, [](const SimRequest&) {
            SimReply reply;
            reply.rawBody = Bytes(kEcho.begin(), kEcho.end());
            return reply;
        });
        channel().setETCAddress(sim.address());
    }

    // The bound is for a reply that never comes: a loaded machine can take many seconds over one.
    static bool waitFor(const std::function<bool()>& condition, double seconds = 60)
    {
        return runMainLoopUntil(condition, seconds);
    }
    // Lets late replies (that must be dropped) arrive and be handled.
    static void settle(double seconds = 0.3)
    {
        auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < until) {
            NSRunLoop::main().runOnce(0.02);
        }
    }
    // A live session, as the start-up login leaves it.
    void logIn()
    {
        size_t before = sim.requestCount();
        channel().doAsynchronousRequestWithObject(channel().shared_from_this());
        ASSERT_TRUE(waitFor([&] { return sim.requestCount() > before && !channel().isNetWorking(); }));
        ASSERT_TRUE(KAVParamter::shareParamter().getStringForKey("loginSession"));
        sim.clearRequests();
    }
    std::shared_ptr<ScriptedDispatcher> echo(const std::string& extra = "", bool encrypt = false, bool compress = false)
    {
        return std::make_shared<ScriptedDispatcher>("TC_MFUNCNO=900&TC_SFUNCNO=1" + extra, encrypt, compress);
    }
    // The same on a connection of its own: the transport never repeats it (a kept-alive connection may
    // be closed by the server just as a request goes out), so the simulator's log holds only the
    // channel's own sends.
    std::shared_ptr<ScriptedDispatcher> sentOnce(const std::string& extra = "")
    {
        auto dispatcher = echo(extra);
        dispatcher->declineRetry = true;
        return dispatcher;
    }
    // Sends and waits until the channel has handled the outcome.
    void sendAndWait(const std::shared_ptr<ScriptedDispatcher>& dispatcher)
    {
        channel().doAsynchronousRequestWithObject(dispatcher);
        ASSERT_TRUE(waitFor([&] { return !channel().isNetWorking(); }));
    }
    std::vector<SimFunction> functions() const
    {
        std::vector<SimFunction> list;
        for (auto& request : sim.requests())
            list.push_back(request.function);
        return list;
    }
    // A loopback address where nothing listens.
    static std::string closedAddress()
    {
        int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address {};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        ::bind(fd, reinterpret_cast<sockaddr*>(&address), length);
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
        // The socket stays bound, never listening, until the program ends: a connection is refused, and no
        // server of a test running beside this one can take the port over and answer.
        static std::vector<int> held;
        held.push_back(fd);
        return "127.0.0.1:" + std::to_string(ntohs(address.sin_port));
    }
    static SimFault fault(SimFault::Kind kind, int times = 1)
    {
        SimFault f;
        f.kind = kind;
        f.times = times;
        return f;
    }

    // Waits in real time, without turning the main loop, until the simulator has answered `count`
    // requests and the client has read the replies: they are then queued for the main loop, not yet handled.
    bool replyQueued(size_t count)
    {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (sim.requestCount() < count || !sim.lastRequest()->replyEtag || HTTPClient::shared().transfersUnderWay() > 0) {
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return true;
    }
    // Turns the main loop until the predicate holds, moving the manual clock on by the retry delay
    // whenever no transfer runs (at most 10 seconds of real time). `beforeRetry` runs before each move:
    // a retry due then is sent inside it.
    bool driveUntil(const std::function<bool()>& condition, const std::function<void()>& beforeRetry = {})
    {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!condition() && std::chrono::steady_clock::now() < deadline) {
            NSRunLoop::main().runOnce(0.01);
            if (!channel().isNetWorking()) {
                if (beforeRetry)
                    beforeRetry();
                clock->advance(KAVNetwork::kRetryDelaySeconds);
            }
        }
        return condition();
    }
    // A reply to the session login with a "session" column and these rows.
    void answerLoginWith(std::vector<ValueArray> rows)
    {
        sim.setHandler(100, 1, [rows](const SimRequest&) {
            RecordSetWriter set;
            set.addColumn(9, "session").addColumn(1, "isok");
            for (const auto& row : rows)
                set.addRecord(row);
            return SimReply({ set });
        });
    }

    static inline BrokerSimulator* server { nullptr };
    BrokerSimulator& sim { *server };
};

TEST_F(KAVNetworkLoopbackTest, EveryEtagCombinationReachesTheDispatcherDecoded)
{
    logIn();
    int64_t receivedBefore = KAVUserDefoult::standerDefoult().getIntForKey("flux of wifi");
    struct Case {
        bool encrypt;
        bool compress;
        const char* etag;
    };
    const Case cases[] = {
        { false, false, "0,0,0,0" },
        { false, true, "0,0,18,0" },
        { true, false, "0,0,0,36" },
        { true, true, "0,0,18,36" },
    };
    for (const auto& c : cases) {
        auto dispatcher = echo("&index=3", c.encrypt, c.compress);
        sendAndWait(dispatcher);
        ASSERT_TRUE(sim.lastRequest());
        EXPECT_EQ(sim.lastRequest()->replyEtag, c.etag);
        EXPECT_EQ(sim.lastRequest()->userAgent, "KAV-IPhone 1.0");
        EXPECT_EQ(dispatcher->replies, std::vector<std::string> { kEcho }) << c.etag;
        // "index" is read from the clear body: an encrypted request's index travels hidden.
        EXPECT_EQ(dispatcher->statuses, std::vector<int> { c.encrypt ? 0 : 3 }) << c.etag;
    }
    EXPECT_TRUE(host->alerts.empty());
    EXPECT_FALSE(host->statusBarIndicator);
    auto& settings = KAVUserDefoult::standerDefoult();
    EXPECT_EQ(settings.getIntForKey("net mode"), 2);
    EXPECT_GT(settings.getIntForKey("flux of wifi post"), receivedBefore);
    // Replies count as they arrive, before unpacking: the two compressed ones are small.
    int64_t received = settings.getIntForKey("flux of wifi") - receivedBefore;
    EXPECT_GT(received, static_cast<int64_t>(2 * kEcho.size()));
    EXPECT_LT(received, static_cast<int64_t>(2.5 * kEcho.size()));
}

TEST_F(KAVNetworkLoopbackTest, RejectedRepliesAreAlertedAndNeverReachTheDispatcher)
{
    logIn();
    struct Case {
        const char* name;
        SimFault fault;
        bool encrypt;
        bool compress;
        const char* alert;
    };
    SimFault badStatus = fault(SimFault::Kind::Status);
    badStatus.status = "7";
    const Case cases[] = {
        { "status 7", badStatus, false, false, "返回结果异常" },
        { "undecryptable", fault(SimFault::Kind::UndecryptableBody), true, false, "解密错误" },
        { "corrupt encrypted body", fault(SimFault::Kind::CorruptBody), true, true, "解密错误" },
        { "damaged zlib", fault(SimFault::Kind::DamagedZlib), false, true, "解压错误" },
        { "damaged zlib, encrypted", fault(SimFault::Kind::DamagedZlib), true, true, "解压错误" },
        // On Wi-Fi a reply without "Etag" is dropped without a word.
        { "no Etag", fault(SimFault::Kind::NoEtag), false, false, "" },
        { "HTTP 500", fault(SimFault::Kind::Http500), false, false, "" },
    };
    for (const auto& c : cases) {
        host->alerts.clear();
        sim.clearRequests();
        sim.addFault(c.fault);
        auto dispatcher = echo("", c.encrypt, c.compress);
        sendAndWait(dispatcher);
        settle(0.05);
        EXPECT_EQ(host->alerts, c.alert[0] ? std::vector<std::string> { c.alert } : std::vector<std::string> {}) << c.name;
        EXPECT_TRUE(dispatcher->replies.empty()) << c.name;
        // The simulator read the request: a reply fault then stands for a damaged reply, not for a request
        // the simulator could not open.
        ASSERT_TRUE(sim.lastRequest()) << c.name;
        EXPECT_EQ(sim.lastRequest()->problem, SimRequest::Problem::None) << c.name;
        EXPECT_EQ(sim.lastRequest()->decryptedData.has_value(), c.encrypt) << c.name;
        EXPECT_TRUE(dispatcher->errors.empty()) << c.name;
        EXPECT_EQ(sim.requestCount(), 1u) << c.name;
    }

    // Status "0" with no body at all.
    sim.setHandler(901, 1, [](const SimRequest&) {
        SimReply reply;
        reply.rawBody = Bytes {};
        return reply;
    });
    host->alerts.clear();
    auto empty = std::make_shared<ScriptedDispatcher>("TC_MFUNCNO=901&TC_SFUNCNO=1");
    sendAndWait(empty);
    EXPECT_EQ(host->alerts, std::vector<std::string> { "返回结果异常" });
    EXPECT_TRUE(empty->replies.empty());
}

// The fault stands for a reply damaged on the way: whatever the session key and the length of the body,
// the client must never read it back as it was sent.
TEST(BrokerSimulatorCorruptBody, AnEncryptedOrCompressedReplyNeverReadsBackIntact)
{
    std::mt19937 random(20261216);
    for (int round = 0; round < 600; ++round) {
        std::string key(16, ' ');
        for (char& c : key)
            c = char('!' + random() % 90);
        for (size_t length = 1; length <= 40; ++length) {
            Bytes body(length);
            for (auto& b : body)
                b = uint8_t(random());
            Bytes sealed;
            ASSERT_GT(encryptEnvelope(key.c_str(), body.data(), body.size(), &sealed), 0);
            BrokerSimulator::corruptBody(sealed, false, true);
            Bytes opened;
            ASSERT_LT(decryptEnvelope(key.c_str(), sealed.data(), sealed.size(), &opened), 0) << key << " " << length;
        }
    }
    auto packed = KAVCoder::compressData(Bytes(300, 'q'));
    ASSERT_TRUE(packed);
    BrokerSimulator::corruptBody(*packed, true, false);
    EXPECT_FALSE(KAVCoder::uncompressData(*packed));
}

TEST_F(KAVNetworkLoopbackTest, ExpiredSessionLogsInAgainAndResends)
{
    logIn();
    std::string oldSession = *KAVParamter::shareParamter().getStringForKey("loginSession");
    sim.expireSessions();
    auto dispatcher = echo("&index=5");
    channel().doAsynchronousRequestWithObject(dispatcher);
    ASSERT_TRUE(waitFor([&] { return !dispatcher->replies.empty(); }));

    EXPECT_EQ(dispatcher->replies, std::vector<std::string> { kEcho });
    EXPECT_EQ(dispatcher->statuses, std::vector<int> { 5 });
    EXPECT_EQ(functions(), (std::vector<SimFunction> { kEchoFunction, BrokerSimulator::sessionLogin, kEchoFunction }));
    auto requests = sim.requests();
    std::string newSession = *KAVParamter::shareParamter().getStringForKey("loginSession");
    EXPECT_NE(newSession, oldSession);
    EXPECT_EQ(requests[0].replyEtag, "100,0,0,0");
    // The re-login goes plain, with the old session and "softName" twice.
    EXPECT_EQ(requests[1].session, oldSession);
    EXPECT_EQ(requests[1].parameters.values("softName"), (std::vector<std::string> { "ROror3", "iphone-4.0" }));
    EXPECT_EQ(requests[1].parameters.valueOr("loginType"), "0");
    EXPECT_EQ(requests[2].session, newSession);
    EXPECT_TRUE(host->alerts.empty());
}

TEST_F(KAVNetworkLoopbackTest, RefusedReloginIsTriedFourTimesThenAlerted)
{
    logIn();
    // Either refusal of the re-login — an error set, or an expired session answered to the login itself.
    for (bool expiredAnswer : { false, true }) {
        sim.clearRequests();
        sim.clearFaults();
        host->alerts.clear();
        sim.expireSessions();
        SimFault refuse = fault(SimFault::Kind::Status, -1);
        refuse.function = BrokerSimulator::sessionLogin;
        refuse.status = "100";
        if (expiredAnswer)
            sim.addFault(refuse);
        else
            sim.setHandler(100, 1, [](const SimRequest&) { return SimReply::error("登录失败"); });

        auto dispatcher = echo();
        channel().doAsynchronousRequestWithObject(dispatcher);
        ASSERT_TRUE(waitFor([&] { return !host->alerts.empty(); })) << expiredAnswer;
        settle(0.1);
        EXPECT_EQ(host->alerts, std::vector<std::string> { "服务器异常，请咨询Ostrel客服!" }) << expiredAnswer;
        EXPECT_EQ(functions(),
            (std::vector<SimFunction> { kEchoFunction, BrokerSimulator::sessionLogin, BrokerSimulator::sessionLogin,
                BrokerSimulator::sessionLogin, BrokerSimulator::sessionLogin }))
            << expiredAnswer;
        EXPECT_EQ(channel().tryTimes(), 0);
        EXPECT_TRUE(dispatcher->replies.empty());
        sim.restoreStandardHandlers();
    }
}

TEST_F(KAVNetworkLoopbackTest, ReplyWithoutEtagOnCellularIsResentABoundedNumberOfTimes)
{
    logIn();
    channel().setNetType(0);
    // Once: the silent resend brings the reply.
    sim.addFault(fault(SimFault::Kind::NoEtag));
    auto once = echo();
    channel().doAsynchronousRequestWithObject(once);
    ASSERT_TRUE(waitFor([&] { return !once->replies.empty(); }));
    EXPECT_EQ(sim.requestCount(), 2u);
    EXPECT_TRUE(once->errors.empty());

    // Always: the first try and three resends, then the dispatcher hears of it.
    sim.clearRequests();
    channel().setNetType(0);
    sim.addFault(fault(SimFault::Kind::NoEtag, -1));
    auto always = echo();
    channel().doAsynchronousRequestWithObject(always);
    ASSERT_TRUE(waitFor([&] { return !always->errors.empty(); }));
    settle(0.1);
    EXPECT_EQ(sim.requestCount(), 1u + KAVNetwork::kMaxResends);
    ASSERT_EQ(always->errors.size(), 1u);
    EXPECT_EQ(always->errors[0].code, 101);
    EXPECT_EQ(always->errors[0].domain, "非法数据");
    EXPECT_TRUE(host->alerts.empty());
}

TEST_F(KAVNetworkLoopbackTest, TransferFailuresAreRetriedUnlessDeclinedAndThenReported)
{
    logIn();
    // A server that takes the connection and never answers: an attempt sent there can only end by its
    // time-out, however slow the machine. An attempt the simulator answers has the full time-out, which a
    // loaded machine does not run out of.
    LoopbackServer silent(LoopbackServer::Kind::Silent);
    const std::string refusing = closedAddress();
    struct Case {
        const char* name;
        int unanswered; // attempts sent to the silent server; -1 for all
        bool declines;
        int attempts;
        const char* error; // what the dispatcher hears; "" for the reply
        bool refused { false }; // sent to a port where nothing listens
    };
    const Case cases[] = {
        { "time-out, retries declined", -1, true, 1, "连接超时!" },
        { "time-out once", 1, false, 2, "" },
        { "time-out always", -1, false, 1 + KAVNetwork::kMaxResends, "连接超时!" },
        // A connection failure is retried even when the dispatcher declines retries.
        { "refused, retries declined", 0, true, 1 + KAVNetwork::kMaxResends, "网络故障,请刷新!", true },
    };
    for (const auto& c : cases) {
        auto dispatcher = echo();
        dispatcher->declineRetry = c.declines;
        // Where the next attempt goes, chosen as the channel frames it.
        auto aimNextAttempt = [&] {
            bool unanswered = c.unanswered < 0 || dispatcher->builds < c.unanswered;
            channel().setETCAddress(c.refused ? refusing : unanswered ? silent.address() : sim.address());
            KAVNetwork::setRequestTimeoutForTesting(unanswered ? 0.3 : KAVNetwork::kRequestTimeoutSeconds);
        };
        aimNextAttempt();
        channel().doAsynchronousRequestWithObject(dispatcher);
        // Each retry waits 0.1 seconds on the manual clock, moved on whenever no transfer runs.
        ASSERT_TRUE(driveUntil([&] { return !dispatcher->replies.empty() || !dispatcher->errors.empty(); }, aimNextAttempt))
            << c.name;
        EXPECT_EQ(dispatcher->builds, c.attempts) << c.name;
        if (c.error[0]) {
            ASSERT_EQ(dispatcher->errors.size(), 1u) << c.name;
            EXPECT_EQ(dispatcher->errors[0].domain, c.error) << c.name;
            EXPECT_TRUE(dispatcher->replies.empty()) << c.name;
        } else {
            EXPECT_EQ(dispatcher->replies, std::vector<std::string> { kEcho }) << c.name;
            EXPECT_TRUE(dispatcher->errors.empty()) << c.name;
        }
        // Only a dispatcher that declines retries has its no-retry state cleared, once.
        EXPECT_EQ(dispatcher->resets, c.declines && !c.refused ? 1 : 0) << c.name;
        EXPECT_TRUE(host->alerts.empty()) << c.name;
    }
}

TEST_F(KAVNetworkLoopbackTest, ANewRequestCancelsThePendingOneAndGoneDispatchersHearNothing)
{
    logIn();
    SimFault slow = fault(SimFault::Kind::Delay);
    slow.delaySeconds = 0.2;
    sim.addFault(slow);
    auto first = echo();
    auto second = echo("&index=2");
    channel().doAsynchronousRequestWithObject(first);
    EXPECT_TRUE(channel().isRequestPendingOf(first.get()));
    channel().doAsynchronousRequestWithObject(second);
    // The one pending request is the latest object's.
    EXPECT_FALSE(channel().isRequestPendingOf(first.get()));
    EXPECT_TRUE(channel().isRequestPendingOf(second.get()));
    ASSERT_TRUE(waitFor([&] { return !second->replies.empty(); }));
    settle();
    EXPECT_FALSE(channel().isRequestPendingOf(second.get()));
    EXPECT_TRUE(first->replies.empty());
    EXPECT_TRUE(first->errors.empty());
    EXPECT_EQ(second->statuses, std::vector<int> { 2 });

    // Forgotten by its owner: the transfer runs on, its reply is dropped.
    auto forgotten = echo();
    channel().doAsynchronousRequestWithObject(forgotten);
    channel().cancelAllRequestOfTheObject(forgotten.get());
    EXPECT_FALSE(channel().isNetWorking());
    // Gone altogether while its request runs.
    auto gone = echo();
    std::weak_ptr<ScriptedDispatcher> weakGone = gone;
    channel().doAsynchronousRequestWithObject(gone);
    gone.reset();
    ASSERT_TRUE(waitFor([&] { return !channel().isNetWorking(); }));
    settle();
    EXPECT_TRUE(forgotten->replies.empty());
    EXPECT_TRUE(weakGone.expired());
    EXPECT_FALSE(host->statusBarIndicator);
    EXPECT_TRUE(host->alerts.empty());

    // Nothing to send: the pending request is cancelled all the same.
    sim.addFault(slow);
    auto pending = echo();
    channel().doAsynchronousRequestWithObject(pending);
    channel().doAsynchronousRequestWithObject(std::make_shared<ScriptedDispatcher>(""));
    EXPECT_FALSE(channel().isNetWorking());
    settle();
    EXPECT_TRUE(pending->replies.empty());
}

TEST_F(KAVNetworkLoopbackTest, TradeRequestArmsTheInactivityTimer)
{
    logIn();
    host->stockLogin = true;
    sim.setHandler(500, 4, [](const SimRequest&) {
        SimReply reply;
        reply.rawBody = Bytes(kEcho.begin(), kEcho.end());
        return reply;
    });
    auto trade = std::make_shared<ScriptedDispatcher>("TC_MFUNCNO=500&TC_SFUNCNO=4&stkcode=600000");
    sendAndWait(trade);
    EXPECT_TRUE(channel().tradeTimerRunning());

    // Back from the background 1000 seconds later: 800 seconds remain.
    clock->setNow(clock->now() + 1000);
    channel().fromBackgroundBack();
    clock->advance(799);
    EXPECT_EQ(host->tradeTimeouts, 0);
    clock->advance(1);
    EXPECT_EQ(host->tradeTimeouts, 1);
}


TEST_F(KAVNetworkLoopbackTest, AReplyAlreadyQueuedForACancelledRequestIsForgotten)
{
    logIn();
    struct Case {
        const char* status;
        bool popped; // cancelled by a pop rather than replaced by a new request
    };
    const Case cases[] = { { "0", false }, { "7", false }, { "100", false }, { "0", true }, { "7", true }, { "100", true } };
    for (const auto& c : cases) {
        std::string name = std::string("status ") + c.status + (c.popped ? ", popped" : ", replaced");
        sim.clearRequests();
        sim.clearFaults();
        host->alerts.clear();
        if (std::string(c.status) != "0")
            sim.addFault(SimFault::withStatus(c.status));
        auto abandoned = sentOnce();
        channel().doAsynchronousRequestWithObject(abandoned);
        ASSERT_TRUE(replyQueued(1)) << name;

        // In the same turn as the queued reply: a new request, or a pop, cancels the first.
        auto next = sentOnce("&index=2");
        if (c.popped) {
            channel().cancel();
        } else {
            // Held at the simulator, so that it still runs once the abandoned reply has been handled.
            sim.addFault(SimFault::held());
            channel().doAsynchronousRequestWithObject(next);
        }
        ASSERT_TRUE(waitFor([&] { return HTTPClient::shared().pendingCount() == (c.popped ? 0u : 1u); })) << name;
        EXPECT_TRUE(abandoned->replies.empty()) << name;
        EXPECT_TRUE(abandoned->errors.empty()) << name;
        EXPECT_TRUE(host->alerts.empty()) << name;
        // The new request still shows that it runs; nothing else was sent for the abandoned one.
        EXPECT_EQ(host->statusBarIndicator, !c.popped) << name;
        if (!c.popped) {
            sim.releaseHeld();
            ASSERT_TRUE(waitFor([&] { return !next->replies.empty(); })) << name;
            EXPECT_EQ(next->statuses, std::vector<int> { 2 }) << name;
        }
        // Whatever the channel sent meanwhile has reached the simulator and been answered.
        ASSERT_TRUE(waitFor([&] { return HTTPClient::shared().pendingCount() == 0 && HTTPClient::shared().transfersUnderWay() == 0; }))
            << name;
        EXPECT_EQ(functions(), std::vector<SimFunction>(c.popped ? 1 : 2, kEchoFunction)) << name;
        EXPECT_FALSE(host->statusBarIndicator) << name;
        // The status-100 case left the session expired on the server: log in again for the next case.
        if (std::string(c.status) == "100")
            logIn();
    }
}

TEST_F(KAVNetworkLoopbackTest, AWaitingRetryEndsWithTheRequestThatReplacesOrCancelsIt)
{
    logIn();
    enum Ending { NewRequest, Pop, OwnerLetsGo };
    for (Ending ending : { NewRequest, Pop, OwnerLetsGo }) {
        sim.clearRequests();
        channel().setETCAddress(closedAddress());
        auto failing = echo();
        channel().doAsynchronousRequestWithObject(failing);
        // The connection failure is handled and its retry waits for the clock.
        ASSERT_TRUE(waitFor([&] { return !channel().isNetWorking(); })) << ending;
        channel().setETCAddress(sim.address());

        auto next = sentOnce("&index=4");
        if (ending == NewRequest)
            channel().doAsynchronousRequestWithObject(next);
        else if (ending == Pop)
            channel().cancel();
        else
            channel().cancelAllRequestOfTheObject(failing.get());
        clock->advance(KAVNetwork::kRetryDelaySeconds);
        if (ending == NewRequest) {
            ASSERT_TRUE(waitFor([&] { return !next->replies.empty(); })) << ending;
            EXPECT_EQ(next->statuses, std::vector<int> { 4 }) << ending;
        }
        settle(0.1);
        clock->advance(1);
        settle(0.1);
        EXPECT_EQ(failing->builds, 1) << ending;
        EXPECT_TRUE(failing->replies.empty()) << ending;
        EXPECT_TRUE(failing->errors.empty()) << ending;
        std::string seen;
        for (auto& request : sim.requests())
            seen += " " + std::to_string(request.function.mainFunction) + "/" + std::to_string(request.function.subFunction) + ":" + request.decryptedData.value_or(request.clearPart);
        EXPECT_EQ(sim.requestCount(), ending == NewRequest ? 1u : 0u) << ending << seen;
    }
    EXPECT_TRUE(host->alerts.empty());
}

TEST_F(KAVNetworkLoopbackTest, ASessionThatExpiresAfterEveryReloginIsRepairedAFewTimesThenReported)
{
    logIn();
    sim.addFault(SimFault::withStatus("100", -1, kEchoFunction));
    auto dispatcher = sentOnce();
    channel().doAsynchronousRequestWithObject(dispatcher);
    ASSERT_TRUE(waitFor([&] { return !dispatcher->errors.empty(); }, 5));
    settle(0.3);
    std::vector<SimFunction> expected { kEchoFunction };
    for (int i = 0; i < KAVNetwork::kMaxResends; ++i) {
        expected.push_back(BrokerSimulator::sessionLogin);
        expected.push_back(kEchoFunction);
    }
    EXPECT_EQ(functions(), expected);
    ASSERT_EQ(dispatcher->errors.size(), 1u);
    EXPECT_EQ(dispatcher->errors[0].code, 102);
    EXPECT_EQ(dispatcher->errors[0].domain, "session超时");
    EXPECT_EQ(host->alerts, std::vector<std::string> { "服务器异常，请咨询Ostrel客服!" });
    EXPECT_FALSE(channel().isNetWorking());

    // The next request starts its own repair afresh.
    sim.clearFaults();
    sim.clearRequests();
    sim.addFault(SimFault::withStatus("100", 1, kEchoFunction));
    auto later = sentOnce();
    channel().doAsynchronousRequestWithObject(later);
    ASSERT_TRUE(waitFor([&] { return !later->replies.empty(); }));
    EXPECT_EQ(functions(), (std::vector<SimFunction> { kEchoFunction, BrokerSimulator::sessionLogin, kEchoFunction }));
}

TEST_F(KAVNetworkLoopbackTest, AReloginReplyWithoutASessionChangesNothing)
{
    logIn();
    std::string session = *KAVParamter::shareParamter().getStringForKey("loginSession");
    // A "session" column with no row, and a row whose session text is empty.
    for (bool emptyRow : { false, true }) {
        sim.clearRequests();
        sim.expireSessions();
        if (emptyRow)
            answerLoginWith({ { Value(std::string()), Value(int64_t(1)) } });
        else
            answerLoginWith({});
        auto dispatcher = sentOnce();
        channel().doAsynchronousRequestWithObject(dispatcher);
        ASSERT_TRUE(waitFor([&] { return sim.requestCount() >= 2 && !channel().isNetWorking(); })) << emptyRow;
        settle(0.3);
        EXPECT_EQ(functions(), (std::vector<SimFunction> { kEchoFunction, BrokerSimulator::sessionLogin })) << emptyRow;
        EXPECT_EQ(KAVParamter::shareParamter().getStringForKey("loginSession"), session) << emptyRow;
        EXPECT_TRUE(dispatcher->replies.empty()) << emptyRow;
        EXPECT_TRUE(host->alerts.empty()) << emptyRow;
    }
    sim.restoreStandardHandlers();
}

TEST_F(KAVNetworkLoopbackTest, RequestsThatMustNotRepeatAreSentOnceOverADroppedKeptAliveConnection)
{
    sim.setHandler(500, 30, [](const SimRequest&) {
        SimReply reply;
        reply.rawBody = Bytes(kEcho.begin(), kEcho.end());
        return reply;
    });
    struct Case {
        const char* name;
        std::string text;
        bool declinesRetry;
        size_t timesSent;
    };
    const Case cases[] = {
        { "order", "TC_MFUNCNO=500&TC_SFUNCNO=30&stkcode=600000&price=10.00&amount=100", false, 1 },
        { "order in lower case", "tc_mfuncno=500&tc_sfuncno=30&stkcode=600000&amount=200", false, 1 },
        { "declines retries", "TC_MFUNCNO=900&TC_SFUNCNO=1&index=1", true, 1 },
        // A query may go again: the transport resends it on a fresh connection, unseen by the channel.
        { "query", "TC_MFUNCNO=900&TC_SFUNCNO=1&index=2", false, 2 },
    };
    for (const auto& c : cases) {
        // A request over a connection that is then kept alive for the next one.
        logIn();
        sendAndWait(echo());
        sim.clearRequests();
        sim.clearFaults();
        sim.addFault(fault(SimFault::Kind::DropKeptAlive));
        auto dispatcher = std::make_shared<ScriptedDispatcher>(c.text);
        dispatcher->declineRetry = c.declinesRetry;
        channel().doAsynchronousRequestWithObject(dispatcher);
        ASSERT_TRUE(driveUntil([&] { return !dispatcher->replies.empty() || !dispatcher->errors.empty(); })) << c.name;
        settle(0.1);
        EXPECT_EQ(sim.requestCount(), c.timesSent) << c.name;
        EXPECT_EQ(dispatcher->builds, 1) << c.name;
        EXPECT_EQ(dispatcher->replies, std::vector<std::string> { kEcho }) << c.name;
        EXPECT_TRUE(host->alerts.empty()) << c.name;
    }
}

TEST_F(KAVNetworkLoopbackTest, StartedWithoutANetworkTheChannelSendsAndFollowsTheNetworkAsItComesAndGoes)
{
    KAVNetwork::resetForTesting();
    const char* offline[] = { "talvex", "--network=none" };
    ASSERT_TRUE(Reachability::applyCommandLine(2, offline));
    NSRunLoop::main().runUntilIdle();
    channel().setETCAddress(sim.address());
    EXPECT_FALSE(channel().WIFIIsOn());
    EXPECT_TRUE(channel().isNetWorkingNormal());

    // Sent, failed at once, and reported to the dispatcher without a retry.
    auto offlineRequest = echo();
    channel().doAsynchronousRequestWithObject(offlineRequest);
    EXPECT_TRUE(channel().isNetWorking());
    ASSERT_TRUE(driveUntil([&] { return !offlineRequest->errors.empty(); }));
    clock->advance(1);
    settle(0.1);
    EXPECT_EQ(offlineRequest->builds, 1);
    ASSERT_EQ(offlineRequest->errors.size(), 1u);
    EXPECT_EQ(offlineRequest->errors[0].domain, "网络故障,请刷新!");
    EXPECT_EQ(sim.requestCount(), 0u);
    EXPECT_TRUE(host->alerts.empty());

    // The network comes back: the next request goes through.
    Reachability::shared().setStatus(Reachability::ReachableViaWiFi);
    NSRunLoop::main().runUntilIdle();
    EXPECT_TRUE(channel().WIFIIsOn());
    EXPECT_EQ(channel().netType(), 2);
    logIn();
    auto online = sentOnce();
    sendAndWait(online);
    EXPECT_EQ(online->replies, std::vector<std::string> { kEcho });

    // Lost on Wi-Fi: nothing is sent, the user is told; back on a cellular network it works again.
    Reachability::shared().setStatus(Reachability::NotReachable);
    NSRunLoop::main().runUntilIdle();
    EXPECT_FALSE(channel().isNetWorkingNormal());
    auto lost = sentOnce();
    channel().doAsynchronousRequestWithObject(lost);
    EXPECT_FALSE(channel().isNetWorking());
    EXPECT_EQ(host->alerts, std::vector<std::string> { "无法到达服务器，请稍候再试" });
    Reachability::shared().setStatus(Reachability::ReachableViaWWAN);
    NSRunLoop::main().runUntilIdle();
    EXPECT_FALSE(channel().WIFIIsOn());
    EXPECT_EQ(channel().netType(), 0);
    sendAndWait(lost);
    EXPECT_EQ(lost->replies, std::vector<std::string> { kEcho });
    EXPECT_EQ(sim.requestCount(), 2u);

    // Lost while a request runs: the user hears of it.
    Reachability::shared().setStatus(Reachability::ReachableViaWiFi);
    NSRunLoop::main().runUntilIdle();
    host->alerts.clear();
    sim.addFault(SimFault::held());
    auto running = echo();
    channel().doAsynchronousRequestWithObject(running);
    Reachability::shared().setStatus(Reachability::NotReachable);
    NSRunLoop::main().runUntilIdle();
    EXPECT_EQ(host->alerts, std::vector<std::string> { "无法到达服务器!请稍候再尝试!" });
    // The simulator logs the held request when it answers: not in the next test's log.
    sim.releaseHeld();
    ASSERT_TRUE(waitFor([&] { return sim.requestCount() == 3; }));
}

TEST_F(KAVNetworkLoopbackTest, AReplyWhoseOwnerLetGoLeavesTheNextRequestAlone)
{
    logIn();
    const SimFunction slowFunction { 902, 1 };
    sim.setHandler(slowFunction.mainFunction, slowFunction.subFunction, [](const SimRequest&) {
        SimReply reply;
        reply.rawBody = Bytes(kEcho.begin(), kEcho.end());
        return reply;
    });
    struct Case {
        const char* status;
        std::vector<std::string> alerts; // a server failure is still told, whoever asked
    };
    const Case cases[] = { { "0", {} }, { "7", { "返回结果异常" } }, { "100", {} } };
    // The simulator holds one of the two replies until the other was handled, so that both orders are met
    // however slow the machine: the abandoned reply while the next request waits, and after its answer.
    for (bool abandonedFirst : { true, false }) {
        for (const auto& c : cases) {
            std::string name = std::string("status ") + c.status + (abandonedFirst ? ", abandoned reply first" : ", abandoned reply last");
            sim.clearRequests();
            host->alerts.clear();
            if (std::string(c.status) != "0")
                sim.addFault(SimFault::withStatus(c.status, 1, kEchoFunction));
            sim.addFault(SimFault::held(1, abandonedFirst ? slowFunction : kEchoFunction));
            auto left = sentOnce();
            channel().doAsynchronousRequestWithObject(left);
            channel().cancelAllRequestOfTheObject(left.get());
            auto next = std::make_shared<ScriptedDispatcher>("TC_MFUNCNO=902&TC_SFUNCNO=1&index=6");
            next->declineRetry = true;
            channel().doAsynchronousRequestWithObject(next);
            if (abandonedFirst) {
                // Handled when only the held request is still pending at the client.
                ASSERT_TRUE(waitFor([&] { return HTTPClient::shared().pendingCount() == 1; })) << name;
                EXPECT_TRUE(next->replies.empty()) << name;
                EXPECT_TRUE(host->statusBarIndicator) << name;
                EXPECT_TRUE(channel().isNetWorking()) << name;
                EXPECT_EQ(host->alerts, c.alerts) << name;
                sim.releaseHeld();
                ASSERT_TRUE(waitFor([&] { return !next->replies.empty(); })) << name;
            } else {
                ASSERT_TRUE(waitFor([&] { return !next->replies.empty(); })) << name;
                EXPECT_FALSE(host->statusBarIndicator) << name;
                EXPECT_TRUE(host->alerts.empty()) << name;
                sim.releaseHeld();
                // The abandoned reply handled, and whatever it started ended too.
                ASSERT_TRUE(waitFor([&] { return HTTPClient::shared().pendingCount() == 0 && !channel().isNetWorking(); })) << name;
            }
            EXPECT_EQ(next->statuses, std::vector<int> { 6 }) << name;
            EXPECT_TRUE(left->replies.empty()) << name;
            EXPECT_EQ(host->alerts, c.alerts) << name;
            std::vector<SimFunction> sent = abandonedFirst ? std::vector<SimFunction> { kEchoFunction, slowFunction }
                                                           : std::vector<SimFunction> { slowFunction, kEchoFunction };
            // An expired session met with nothing else under way is repaired for the next request.
            if (!abandonedFirst && std::string(c.status) == "100")
                sent.push_back(BrokerSimulator::sessionLogin);
            EXPECT_EQ(functions(), sent) << name;
            EXPECT_FALSE(host->statusBarIndicator) << name;
            EXPECT_FALSE(channel().isNetWorking()) << name;
            EXPECT_EQ(host->events.back(), "status bar off") << name;
        }
    }
}

} // namespace

namespace {

// A trade screen as the channel sees it: it hears of an ended trade session, or gets the reply.
class TradeScreenDispatcher : public ScriptedDispatcher {
public:
    using ScriptedDispatcher::ScriptedDispatcher;
    bool tradeSessionDidEnd(const std::string& message, bool) override
    {
        endedWith.push_back(message);
        return true;
    }
    // How many sets the channel handed on with the reply it decoded; -1 when it handed on none.
    void parsResponseWithData(const Bytes& data, int status) override
    {
        auto handed = DecodedReply::take(data.data(), data.size());
        handedOn.push_back(handed ? int(handed->size()) : -1);
        ScriptedDispatcher::parsResponseWithData(data, status);
    }
    std::vector<std::string> endedWith;
    std::vector<int> handedOn;
};

}

TEST_F(KAVNetworkLoopbackTest, OnlyAnErrorSetWithTheSessionMessageEndsATradeSession)
{
    const std::string ended = "交易会话无效，请重新登录";
    RecordSetWriter plain;
    plain.addColumn(101, "remark", "备注").addRecord({ Value(ended) });
    RecordSetWriter cash;
    cash.addColumn(9, "fund_account").addRecord({ Value("100200300") });
    struct Case {
        const char* name;
        const char* request;
        std::vector<RecordSetWriter> sets;
        bool encrypt;
        bool compress;
        bool endsSession;
    };
    const Case cases[] = {
        { "the error set of a trade reply", "TC_MFUNCNO=500&TC_SFUNCNO=990", { SimReply::errorSet(ended) }, false, false, true },
        { "the same through the cipher and zlib", "TC_MFUNCNO=500&TC_SFUNCNO=990", { SimReply::errorSet(ended) }, true, true, true },
        { "another error", "TC_MFUNCNO=500&TC_SFUNCNO=990", { SimReply::errorSet("资金账号不存在") }, false, false, false },
        { "the text in an ordinary set", "TC_MFUNCNO=500&TC_SFUNCNO=990", { plain }, false, false, false },
        { "the error set after an ordinary one", "TC_MFUNCNO=500&TC_SFUNCNO=990", { cash, SimReply::errorSet(ended) }, false, false, false },
        { "the error set of a request that is no trade", "TC_MFUNCNO=901&TC_SFUNCNO=2", { SimReply::errorSet(ended) }, false, false, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto sets = c.sets;
        sim.setHandler(500, 990, [sets](const SimRequest&) { return SimReply(sets); });
        sim.setHandler(901, 2, [sets](const SimRequest&) { return SimReply(sets); });
        auto screen = std::make_shared<TradeScreenDispatcher>(std::string(c.request), c.encrypt, c.compress);
        sendAndWait(screen);
        settle(0.05);
        if (c.endsSession) {
            EXPECT_EQ(screen->endedWith, std::vector<std::string> { ended });
            EXPECT_TRUE(screen->replies.empty());
        } else {
            EXPECT_TRUE(screen->endedWith.empty());
            ASSERT_EQ(screen->replies.size(), 1u);
            EXPECT_EQ(screen->replies[0], std::string(reinterpret_cast<const char*>(SimReply(sets).body().data()), SimReply(sets).body().size()));
            // A trade reply reaches its screen with the sets the channel decoded for the check.
            const bool trade = std::string(c.request).rfind("TC_MFUNCNO=500", 0) == 0;
            EXPECT_EQ(screen->handedOn, std::vector<int> { trade ? int(sets.size()) : -1 });
        }
    }
}
