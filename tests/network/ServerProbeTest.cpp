/*
 * Runs the start-up choice of a server against loopback servers that answer, refuse or stay
 * silent. Each test first writes a configuration copy with the probe switch and the addresses,
 * then creates the settings singleton and reads the chosen name back from it. The configuration
 * has to be on disk before the first settings call, and resetSingletons stands in for a restart
 * within one test.
 */
#include "network/KAVUserDefoult.h"
#include "platform/foundation/NSPropertyListSerialization.h"
#include "tests/network/TempHome.h"
#include "tests/support/LoopbackServer.h"

#include <gtest/gtest.h>

#include <chrono>

namespace {

// Paired with addresses by position, so a test's third address belongs to the third name. The
// order must also equal the key order of the settings' table, which TableAndOverrides compares
// with this list.
const char* const kNames[] = { "Ostrel电信服务器", "Ostrel移动服务器一", "Ostrel移动服务器二", "Ostrel联通服务器",
    "电信服务器深圳一", "电信服务器深圳二" };

class ServerProbe : public TempHomeTest {
protected:
    void TearDown() override
    {
        // The time-out is static and would outlast the test, so the half second set by one test
        // must not reach the next.
        KAVUserDefoult::setProbeTimeoutForTesting(5);
        TempHomeTest::TearDown();
    }
    // The configuration copy in Documents with the probe switch and the six servers' addresses.
    void configure(bool probe, const std::vector<std::string>& addresses)
    {
        ValueDictionary servers;
        // Fewer than six addresses leave the remaining names out of the dictionary; more than six
        // would index past the end of kNames.
        for (size_t i = 0; i < addresses.size(); ++i)
            servers.set(kNames[i], addresses[i]);
        ASSERT_TRUE(NSPropertyListSerialization::writePropertyList(
            Value(ValueDictionary { { "Version", "4.0.0" }, { "bOpenServer", probe }, { "ServerAddresses", servers } }),
            AppHome::documents() + "/defaultcfg.plist"));
    }
    // Settings created as at a start-up; the seconds it took.
    double start()
    {
        auto began = std::chrono::steady_clock::now();
        // Only the call that creates the singleton does the start-up work, so the time means
        // something only if the test has not touched the settings before.
        KAVUserDefoult::standerDefoult();
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    }
    std::string chosen() { return KAVUserDefoult::standerDefoult().getStringForKey("the server you are using").value_or(""); }
};

TEST_F(ServerProbe, FirstServerToAnswerWins)
{
    LoopbackServer silent[5];
    LoopbackServer responder(LoopbackServer::Kind::Responder, std::chrono::milliseconds(200));
    configure(true, { silent[0].address(), silent[1].address(), responder.address(), silent[2].address(),
                        silent[3].address(), silent[4].address() });
    start();
    EXPECT_EQ(chosen(), "Ostrel移动服务器二");
    EXPECT_EQ(KAVUserDefoult::standerDefoult().getDictionaryForKey("all server")->get("Ostrel移动服务器二"), Value(responder.address()));
    resetSingletons();
    EXPECT_EQ(chosen(), "Ostrel移动服务器二") << "saved with the choice";
}

TEST_F(ServerProbe, AFastRefusalFailsTheProbe)
{
    LoopbackServer refusing(LoopbackServer::Kind::Refusing);
    LoopbackServer responder(LoopbackServer::Kind::Responder, std::chrono::milliseconds(1000));
    LoopbackServer silent[4];
    // The expected name is the fifth, whose address here is silent[2]. It can therefore only be
    // the fallback, not a server that answered.
    configure(true, { responder.address(), refusing.address(), silent[0].address(), silent[1].address(),
                        silent[2].address(), silent[3].address() });
    start();
    // Had the probe waited past the refusal, the responder (first in the list, answering after a second) would have won.
    EXPECT_EQ(chosen(), "电信服务器深圳一");
}

TEST_F(ServerProbe, AllSilentUntilTheTimeOutChoosesTheDefault)
{
    KAVUserDefoult::setProbeTimeoutForTesting(0.5);
    LoopbackServer silent[6];
    std::vector<std::string> addresses;
    for (auto& server : silent)
        addresses.push_back(server.address());
    configure(true, addresses);
    EXPECT_GE(start(), 0.5) << "the probe waits for its time-out";
    EXPECT_EQ(chosen(), "电信服务器深圳一");
}

TEST_F(ServerProbe, StartUpCheckOfAnExistingArchive)
{
    configure(false, {});
    KAVUserDefoult::standerDefoult().setString("停用的服务器", "the server you are using");
    KAVUserDefoult::standerDefoult().saveToFile();
    resetSingletons();
    // A name no longer in the table falls back to the table's first.
    EXPECT_EQ(chosen(), "Ostrel电信服务器");

    // The last name is neither the table's first nor the probe's fallback, so reading it back
    // shows that the saved choice was kept.
    KAVUserDefoult::standerDefoult().setString("电信服务器深圳二", "the server you are using");
    KAVUserDefoult::standerDefoult().saveToFile();
    resetSingletons();
    // With the probe off the choice stays.
    EXPECT_EQ(chosen(), "电信服务器深圳二");
}

TEST_F(ServerProbe, TableAndOverrides)
{
    // The three texts go to the first three names: the first is taken, the second has a scheme and
    // the third has port 0, so those two names keep their built-in addresses.
    configure(false, { "127.0.0.9:18002", "http://evil.example:80", "a.b:0" });
    auto& settings = KAVUserDefoult::standerDefoult();
    const ValueDictionary& table = settings.serverTable();
    EXPECT_EQ(table.keys(), std::vector<std::string>(std::begin(kNames), std::end(kNames)));
    EXPECT_EQ(table.get("Ostrel电信服务器"), Value("127.0.0.9:18002"));
    // Only plain host:port texts override.
    EXPECT_EQ(table.get("Ostrel移动服务器一"), Value("127.0.0.3:8002"));
    EXPECT_EQ(table.get("Ostrel移动服务器二"), Value("127.0.0.4:8002"));
    EXPECT_EQ(table.get("电信服务器深圳一"), Value("127.0.0.1:8002"));
    // Address and name must match as a pair: a different port fails, and so does a known address
    // under an unknown name.
    EXPECT_TRUE(settings.checkServerAdd("127.0.0.1:8002", "电信服务器深圳一"));
    EXPECT_FALSE(settings.checkServerAdd("127.0.0.1:8003", "电信服务器深圳一"));
    EXPECT_FALSE(settings.checkServerAdd("127.0.0.1:8002", "其他"));
}

} // namespace
