/*
 * Checks what RMQTLoginManager takes from a login reply and how that changes the rest of the app.
 * The replies are built as real record sets and parsed by KAVTCRS, and constructing the manager is
 * what applies them: it stores the session, may change the server address and decides whether to
 * announce a new version. Those effects land in singletons and saved settings, so the tests read
 * them back from there and restore a known start where one case could affect the next.
 */
#include "network/KAVNetwork.h"
#include "network/KAVParamter.h"
#include "network/KAVTree.h"
#include "network/KAVUserDefoult.h"
#include "network/RMQTLoginManager.h"
#include "platform/foundation/ManualClock.h"
#include "platform/foundation/NSUserDefaults.h"
#include "sim/RecordSetWriter.h"
#include "tests/network/TempHome.h"

#include <gtest/gtest.h>

namespace {

// A login reply with the given text columns and an integer "isok".
std::shared_ptr<KAVTCRS> loginReply(const std::vector<std::pair<std::string, std::string>>& texts, int64_t isok = 1)
{
    RecordSetWriter writer;
    ValueArray record;
    // Column and value are added in the same step, because the record is matched to the columns by
    // position; "isok" follows as the last of both.
    for (auto& [name, value] : texts) {
        writer.addColumn(101, name);
        record.emplace_back(value);
    }
    writer.addColumn(4, "isok");
    record.emplace_back(isok);
    writer.addRecord(std::move(record));
    return KAVTCRS::buildMuTableTCRSWithData(RecordSetWriter::body({ writer })).at(0);
}

class LoginReply : public TempHomeTest {
protected:
    void SetUp() override
    {
        TempHomeTest::SetUp();
        // The clock is replaced before the network is reset, so a channel created from then on
        // runs on the test's time.
        m_clock = ManualClock::install();
        KAVNetwork::resetForTesting();
    }
    void TearDown() override
    {
        KAVNetwork::resetForTesting();
        // The clock is global, so the real one must be put back for tests that follow.
        Clock::setCurrent(std::make_shared<SystemClock>());
        TempHomeTest::TearDown();
    }

    std::shared_ptr<ManualClock> m_clock;
};

TEST_F(LoginReply, SessionLogonAndMenu)
{
    RMQTLoginManager manager(loginReply({ { "session", "S-42" }, { "prd_updateinfo", "修复若干问题" } }, 1));
    EXPECT_EQ(KAVParamter::shareParamter().getStringForKey("loginSession"), "S-42");
    EXPECT_EQ(manager.strUpdateNotify(), "修复若干问题");
    EXPECT_TRUE(manager.isLogon());
    EXPECT_TRUE(manager.bLoadNewMenu());
    EXPECT_FALSE(manager.strNewVersion());
    EXPECT_FALSE(manager.bGetNewVersion());
    EXPECT_TRUE(manager.tcrsLoginData());

    KAVTree::setMenuTree(KAVTree::initWithRoot(nullptr));
    RMQTLoginManager refused(loginReply({}, 0));
    EXPECT_FALSE(refused.isLogon());
    EXPECT_FALSE(refused.bLoadNewMenu());
    EXPECT_FALSE(refused.strUpdateNotify());
    EXPECT_EQ(KAVParamter::shareParamter().getStringForKey("loginSession"), "S-42") << "no session column, no change";
}

TEST_F(LoginReply, ServerAddressRules)
{
    struct Case {
        const char* servurl;
        std::optional<std::string> severPort;
        std::optional<std::string> expected;
    };
    // A stored port is used only if it has four characters and the reply names no port; with 900
    // or 90000 the default 8002 is taken. "ab12" has the right length, so it is used, and the
    // resulting address is then rejected as a whole. Of the ports given in the reply, 0 and 70000
    // lie outside the valid range.
    const Case cases[] = {
        { "10.0.0.1", std::nullopt, "10.0.0.1:8002" },
        { "10.0.0.1", "9000", "10.0.0.1:9000" },
        { "10.0.0.1", "900", "10.0.0.1:8002" },
        { "10.0.0.1", "90000", "10.0.0.1:8002" },
        { "10.0.0.1:7001", "9000", "10.0.0.1:7001" },
        { "hq.broker.cn", std::nullopt, "hq.broker.cn:8002" },
        { "a.bc:1", std::nullopt, "a.bc:1" },
        { "a.b:1", std::nullopt, std::nullopt }, // 5 characters: ignored
        { "h.io", std::nullopt, std::nullopt },   // 5 characters or fewer: ignored
        { "", std::nullopt, std::nullopt },
        // Anything but a bare host and port is ignored.
        { "10.0.0.1", "ab12", std::nullopt },
        { "http://10.0.0.1:80", std::nullopt, std::nullopt },
        { "10.0.0.1:80/trade", std::nullopt, std::nullopt },
        { "user@10.0.0.1:80", std::nullopt, std::nullopt },
        { "10.0.0.1 :80", std::nullopt, std::nullopt },
        { "10.0.0.1:0", std::nullopt, std::nullopt },
        { "10.0.0.1:70000", std::nullopt, std::nullopt },
        { "evil.cn/x?", std::nullopt, std::nullopt },
    };
    for (auto& c : cases) {
        if (c.severPort)
            NSUserDefaults::standardUserDefaults().setObject(*c.severPort, "SEVER_PORT");
        else
            NSUserDefaults::standardUserDefaults().removeObjectForKey("SEVER_PORT");
        // Every row starts from the same address; otherwise an ignored reply would leave the one
        // accepted in an earlier row.
        KAVNetwork::shareNetwork().setETCAddress("127.0.0.1:8002");
        RMQTLoginManager manager(loginReply({ { "servurl", c.servurl } }));
        EXPECT_EQ(KAVNetwork::shareNetwork().ETCAddress(), c.expected.value_or("127.0.0.1:8002"))
            << c.servurl << " with SEVER_PORT " << c.severPort.value_or("(none)");
    }
}

TEST_F(LoginReply, NewVersionAnnouncedAtMostEveryThreeDays)
{
    // The application's own version is "4.0.0".
    struct Step {
        const char* version;
        double advance;
        bool announced;
    };
    // The times add up from row to row. Three days are 259200 seconds, so 259199 is still too
    // early and one more second is enough. The rows after that announce nothing and leave the
    // stored time alone, so 4.0.1 is announced at once, 300000 seconds after the last
    // announcement.
    const Step steps[] = {
        { "4.1.0", 0, true },                 // first time after installation: at once
        { "4.1.0", 259199, false },           // one second short of three days
        { "4.1.0", 1, true },                 // three days after the last announcement
        { "4.0.0", 300000, false },           // the same version
        { "3.9.9", 0, false },                // older
        { "4.1", 0, false },                  // another number of parts
        { "4.0.1", 0, true },
    };
    // -1 means that no announcement has been recorded, which is why the first step needs no
    // waiting time.
    EXPECT_EQ(KAVUserDefoult::standerDefoult().getIntForKey("Version_Second"), -1);
    for (auto& step : steps) {
        m_clock->setNow(m_clock->now() + step.advance);
        RMQTLoginManager manager(loginReply({ { "prd_soft_versn", step.version } }));
        // The version is reported even when it is not announced; only bGetNewVersion depends on
        // the comparison and the waiting time.
        EXPECT_EQ(manager.strNewVersion(), step.version);
        EXPECT_EQ(manager.bGetNewVersion(), step.announced) << step.version << " after " << step.advance;
        if (step.announced) {
            EXPECT_EQ(KAVUserDefoult::standerDefoult().getIntForKey("Version_Second"), static_cast<int64_t>(m_clock->now()));
            // Drops the settings held in memory, so the second reading shows that the time was
            // written to the file and will outlast a restart.
            KAVUserDefoult::resetForTesting();
            EXPECT_EQ(KAVUserDefoult::standerDefoult().getIntForKey("Version_Second"), static_cast<int64_t>(m_clock->now()))
                << "saved";
        }
    }
}

} // namespace
