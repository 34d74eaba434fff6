// The application's own request channel against the simulator: the start-up conversation and a
// session re-login, end to end over loopback.
#include "network/KAVCoder.h"
#include "network/KAVParamter.h"
#include "network/KAVTCRS.h"
#include "network/KAVTree.h"
#include "sim/BrokerSimulator.h"
#include "sim/SimSockets.h"
#include "tests/network/ChannelFixture.h"

#include <gtest/gtest.h>
#include <mutex>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>

namespace {

// Each test gets its own simulator, and the channel is pointed at it, so a test can check both
// what the channel handed back and what the simulator logged as received.
class ChannelAgainstSimulatorTest : public ChannelTest {
protected:
    void SetUp() override
    {
        ChannelTest::SetUp();
        // The address is read only once the simulator has started; if the start fails, the fatal
        // assertion ends the set-up and the test body is not run.
        ASSERT_TRUE(sim.start());
        channel().setETCAddress(sim.address());
    }
    void TearDown() override
    {
        sim.stop();
        ChannelTest::TearDown();
    }

    // Sends one request through the channel and waits for its answer.
    std::shared_ptr<ScriptedDispatcher> send(const std::string& text, bool encrypt = false, bool compress = false)
    {
        auto dispatcher = std::make_shared<ScriptedDispatcher>(text, encrypt, compress);
        dispatcher->makeRequest();
        // The wait ends on a reply, an error or a host alert, so the dispatcher may come back with
        // no replies and callers have to check.
        NSRunLoop::main().runUntil([&] { return !dispatcher->replies.empty() || !dispatcher->errors.empty() || !host->alerts.empty(); });
        return dispatcher;
    }

    // No reply gives an empty list, so a caller's size assertion fails before anything is indexed.
    static std::vector<std::shared_ptr<KAVTCRS>> sets(const std::shared_ptr<ScriptedDispatcher>& d)
    {
        if (d->replies.empty())
            return {};
        return KAVTCRS::buildMuTableTCRSWithData(Bytes(d->replies[0].begin(), d->replies[0].end()));
    }

    void login()
    {
        auto reply = sets(send("TC_MFUNCNO=100&TC_SFUNCNO=1&userKey=" + KAVCoder::encodePrivateKeyWithRSA() + "&loginType=0"));
        ASSERT_EQ(reply.size(), 1u);
        reply[0]->fetchFirst();
        auto session = reply[0]->toStringWithFieldName("session");
        ASSERT_TRUE(session && !session->empty());
        // The session is stored under the key that the renewal test reads before and after its
        // request.
        KAVParamter::shareParamter().setString(*session, "loginSession");
    }

    BrokerSimulator sim;
};

TEST_F(ChannelAgainstSimulatorTest, StartUpConversation)
{
    login();
    auto push = sets(send("tc_mfuncno=800&tc_sfuncno=1&xgacc=token"));
    ASSERT_EQ(push.size(), 1u);
    EXPECT_FALSE(push[0]->isError());
    EXPECT_EQ(push[0]->rowsAffected(), 0);

    auto menu = sets(send("tc_mfuncno=100&tc_sfuncno=2&curver=4.0&lastver=", true, true));
    ASSERT_EQ(menu.size(), 2u);
    EXPECT_EQ(sim.lastRequest()->replyEtag, "0,0,18,36");
    // The push request before this one carried xgacc=token; this text has none, so "none" shows
    // that the parameter did not leak from one request into the next.
    EXPECT_EQ(sim.lastRequest()->parameters.valueOr("xgacc", "none"), "none");
    auto tree = KAVTree::buildMenuTreeWithTCRS(*menu[0]);
    ASSERT_TRUE(tree);
    EXPECT_EQ(tree->getNodeChildrens(tree->getNodeAtIndex(1)).size(), 6u);
    EXPECT_TRUE(host->alerts.empty());
}

TEST_F(ChannelAgainstSimulatorTest, ExpiredSessionIsRenewedAndTheRequestResent)
{
    login();
    // Copied now, because the renewal replaces the stored value.
    std::string old = *KAVParamter::shareParamter().getStringForKey("loginSession");
    sim.expireSessions();
    // Drops the login from the log, so the three entries counted below all come from the one push
    // request: its first sending, the login 100/1 and the resending. The caller still gets a
    // single reply.
    sim.clearRequests();
    auto push = send("tc_mfuncno=800&tc_sfuncno=1&xgacc=token");
    ASSERT_EQ(push->replies.size(), 1u);
    auto log = sim.requests();
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(log[0].replyEtag, "100,0,0,0");
    EXPECT_EQ(log[1].function, (SimFunction { 100, 1 }));
    EXPECT_EQ(log[2].replyEtag, "0,0,0,0");
    EXPECT_NE(log[2].session, old);
    EXPECT_EQ(log[2].session, KAVParamter::shareParamter().getStringForKey("loginSession"));
}


// Small replies to small requests: neither end may hold a segment back for the other's delayed
// acknowledgement. Looked at from inside a handler, while the request's connection is surely open at
// both ends (the app's end waiting for the answer, the simulator's end about to send it).
TEST_F(ChannelAgainstSimulatorTest, BothEndsOfAConnectionSendWithoutDelay)
{
    login();
    struct End {
        bool server;
        int noDelay;
    };
    // The handler fills the list and the test body reads it, both under this lock.
    std::mutex mutex;
    std::vector<End> ends;
    sim.setHandler(800, 1, [&](const SimRequest& request) {
        std::lock_guard lock(mutex);
        forEachConnection([&](int fd, int localPort, int remotePort) {
            // Both sockets of a loopback connection are in this process. With the simulator on
            // port 9000, say, local 9000 and remote 51000 is its end, and local 51000 and remote
            // 9000 is the app's.
            if (localPort == sim.port() || remotePort == sim.port()) {
                // Starting from 0 means that an option that could not be read counts as not set
                // and fails the check.
                int noDelay = 0;
                socklen_t length = sizeof noDelay;
                getsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &noDelay, &length);
                ends.push_back({ localPort == sim.port(), noDelay });
            }
            return false;
        });
        return SimReply({ sim.market().priceAlertSet(request.parameters.valueOr("xgacc")) });
    });
    send("tc_mfuncno=800&tc_sfuncno=1&xgacc=token");
    ASSERT_EQ(sim.lastRequest()->function, (SimFunction { 800, 1 }));
    std::lock_guard lock(mutex);
    bool server = false, client = false;
    for (const auto& end : ends) {
        (end.server ? server : client) = true;
        EXPECT_EQ(end.noDelay, 1) << (end.server ? "simulator's end" : "app's end");
    }
    // With an empty list the loop checks nothing, so both ends must also have been seen.
    EXPECT_TRUE(server);
    EXPECT_TRUE(client);
}

}
