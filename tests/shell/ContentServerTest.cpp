// The app against servers given on the command line: the adverts, the fund documents and the wealth mall
// come from the broker server too (a simulator serves them on its one port) or from the one named apart.
// Whatever does not answer, the start goes on to its screens: a broker server that cannot be reached
// makes the login fail onto the network settings, a content side that does not answer costs only the
// content; one line on standard error names the server at fault. A later start on a home whose menu
// cache went missing or empty shows the newcomer guide again, and after it the first screen, with the
// built-in simulator as with a given one.
#include "shell/ContentServerCheck.h"
#include "sim/BrokerSimulator.h"
#include "tests/support/AppProcess.h"
#include "tests/support/LoopbackServer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Bound on a headless run; only a hang reaches it.
constexpr double kRunBound = 600;

const auto textOf = AppProcess::textOf;

bool contains(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

class ContentServerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder = (fs::temp_directory_path() / ("talvex-content-" + std::to_string(::getpid()))).string();
        fs::remove_all(folder);
        fs::create_directories(folder);
        ASSERT_TRUE(sim.start());
    }
    void TearDown() override { fs::remove_all(folder); }

    // A headless run of the program with these servers on a fresh home (or on the home of the last run);
    // its exit status.
    std::optional<int> runHeadless(const std::vector<std::string>& servers, bool freshHome = true)
    {
        if (freshHome)
            fs::remove_all(folder + "/home");
        fs::remove_all(folder + "/shots");
        std::vector<std::string> arguments = servers;
        arguments.insert(arguments.end(), { "--home", folder + "/home", "--headless", folder + "/shots" });
        AppProcess app(TALVEX_PROGRAM, arguments, errorsPath(), outputPath());
        return app.waitForExit(kRunBound);
    }
    std::string errorsPath() const { return folder + "/talvex.err"; }
    std::string outputPath() const { return folder + "/talvex.out"; }
    // The lines of standard error the start itself writes about its servers.
    std::string serverLines() const
    {
        std::string lines;
        std::istringstream in(textOf(errorsPath()));
        for (std::string line; std::getline(in, line);)
            if (line.starts_with("talvex: "))
                lines += line + "\n";
        return lines;
    }
    // What the headless run says its picture of this name shows: the screen's class and any alert on it.
    std::string shows(const std::string& picture) const
    {
        std::istringstream in(textOf(outputPath()));
        for (std::string line; std::getline(in, line);)
            if (contains(line, "/" + picture + ".png shows "))
                return line.substr(line.find(" shows ") + 7);
        return {};
    }
    std::string afterSplash() const { return shows("2-after-splash"); }
    std::string menuCache() const { return folder + "/home/Documents/com.talvex.app/menudb.plist"; }

    std::string folder;
    BrokerSimulator sim;
};

TEST_F(ContentServerTest, TheCheckTellsAContentServerFromWhatIsNot)
{
    const std::string base = ContentServerCheck::baseForServer(sim.address());
    EXPECT_EQ(base, "http://" + sim.address());
    EXPECT_EQ(ContentServerCheck::baseForServer(base + "/"), base);
    EXPECT_EQ(ContentServerCheck::problemWith(base), std::nullopt);
    // An advert list that says it has nothing is still the content server speaking.
    sim.content().isSuccess = false;
    EXPECT_EQ(ContentServerCheck::problemWith(base), std::nullopt);
    sim.content().isSuccess = true;

    using Problem = ContentServerCheck::Problem;
    sim.content().malformed = true;
    EXPECT_EQ(ContentServerCheck::problemWith(base), (Problem { false, "answers no advert list" }));
    sim.content().malformed = false;
    sim.content().available = false;
    EXPECT_EQ(ContentServerCheck::problemWith(base), (Problem { false, "answers the advert list with HTTP 500" }));

    // No answer at all, whichever way it fails, with the transport's own word for it.
    for (auto kind : { LoopbackServer::Kind::Refusing, LoopbackServer::Kind::Closing, LoopbackServer::Kind::Garbage }) {
        LoopbackServer down(kind);
        auto problem = ContentServerCheck::problemWith("http://" + down.address());
        ASSERT_TRUE(problem);
        EXPECT_TRUE(problem->unanswered);
        EXPECT_TRUE(problem->reason.starts_with("cannot be reached (")) << problem->reason;
    }

    // The line names the broker server when the content is read from it, else the content server.
    const Problem unanswered { true, "cannot be reached (refused)" };
    const Problem wrong { false, "answers the advert list with HTTP 404" };
    EXPECT_EQ(ContentServerCheck::warning("http://h:1", unanswered, "h:1"), "talvex: the server h:1 cannot be reached (refused)");
    EXPECT_EQ(ContentServerCheck::warning("http://h:1", wrong, "h:1"),
        "talvex: the server h:1 serves no adverts, fund documents or wealth mall (it answers the advert list with HTTP 404); "
        "name a content server with --content URL");
    EXPECT_EQ(ContentServerCheck::warning("http://c:2", unanswered, std::nullopt),
        "talvex: the content server http://c:2 cannot be reached (refused): no adverts, fund documents or wealth mall");
}

TEST_F(ContentServerTest, TheAppStartedAgainstASimulatorOnAnyPortReadsItsContentThere)
{
    ASSERT_EQ(runHeadless({ "--server", sim.address() }), std::optional<int>(0)) << textOf(errorsPath());
    // The broker side and the content side of the one simulator both heard from the app: the start's
    // check and the splash's own advert list at least.
    ASSERT_GT(sim.requestCount(), 0u);
    EXPECT_EQ(sim.requests()[0].function, BrokerSimulator::sessionLogin);
    EXPECT_GE(sim.content().advertListRequests(), 2u);
    EXPECT_TRUE(fs::exists(folder + "/shots/4-drawer.png"));
    EXPECT_EQ(afterSplash(), "RMQTNewcomerGuidViewController");
    EXPECT_EQ(serverLines(), "") << "nothing to say about the servers";
}

TEST_F(ContentServerTest, AServerThatIsNotHostAndPortIsRefusedBeforeTheStart)
{
    // No port, one that is no number or out of range, no host: said so, with the usage, and nothing starts.
    for (const char* bad : { "127.0.0.1:", "127.0.0.1", "127.0.0.1:http", "127.0.0.1:65536", ":8002" }) {
        SCOPED_TRACE(bad);
        ASSERT_EQ(runHeadless({ "--server", bad }), std::optional<int>(2)) << textOf(errorsPath());
        const std::string errors = textOf(errorsPath());
        EXPECT_TRUE(errors.starts_with("talvex: --server: expected host:port (a port from 1 to 65535), got '" + std::string(bad) + "'\n"
                        "usage: talvex [--server host:port]"))
            << errors;
        EXPECT_FALSE(fs::exists(folder + "/home"));
    }
}

TEST_F(ContentServerTest, ABrokerServerThatDoesNotAnswerFailsTheLoginOntoTheNetworkSettings)
{
    for (auto kind : { LoopbackServer::Kind::Refusing, LoopbackServer::Kind::Closing, LoopbackServer::Kind::Garbage }) {
        SCOPED_TRACE(int(kind));
        LoopbackServer down(kind);
        ASSERT_EQ(runHeadless({ "--server", down.address() }), std::optional<int>(0)) << textOf(errorsPath());
        EXPECT_EQ(afterSplash(), "KAVSettingViewController, alert \"登录失败！\" \"您的网络连接不成功！请尝试手动选择接入点或者退出！\"")
            << textOf(outputPath());
        const std::string lines = serverLines();
        EXPECT_TRUE(lines.starts_with("talvex: the server " + down.address() + " cannot be reached (")) << lines;
        EXPECT_FALSE(contains(lines, "content")) << lines;
        if (kind == LoopbackServer::Kind::Refusing)
            continue;
        // The session login reached the server before the start gave up on it.
        auto requests = down.requests();
        auto logins = std::count_if(requests.begin(), requests.end(), [](const std::string& request) {
            return request.starts_with("POST ") && contains(request, "TC_MFUNCNO=100&TC_SFUNCNO=1&userKey=");
        });
        EXPECT_GE(logins, 1) << requests.size();
    }
}

TEST_F(ContentServerTest, AContentSideThatDoesNotAnswerCostsOnlyTheContent)
{
    // The simulator serves the broker functions but no advert list: the start reaches its first screen.
    sim.content().available = false;
    ASSERT_EQ(runHeadless({ "--server", sim.address() }), std::optional<int>(0)) << textOf(errorsPath());
    EXPECT_EQ(afterSplash(), "RMQTNewcomerGuidViewController");
    EXPECT_TRUE(fs::exists(folder + "/shots/4-drawer.png"));
    EXPECT_TRUE(contains(serverLines(), "talvex: the server " + sim.address()
                    + " serves no adverts, fund documents or wealth mall (it answers the advert list with HTTP 500); "
                      "name a content server with --content URL\n"))
        << serverLines();
    EXPECT_GT(sim.requestCount(), 0u);

    // Named apart, the content comes from the server that serves it, and nothing is said.
    BrokerSimulator content;
    ASSERT_TRUE(content.start());
    const size_t loginsBefore = sim.requestCount();
    ASSERT_EQ(runHeadless({ "--server", sim.address(), "--content", "http://" + content.address() }), std::optional<int>(0))
        << textOf(errorsPath());
    EXPECT_GE(content.content().advertListRequests(), 2u);
    EXPECT_EQ(content.requestCount(), 0u);
    EXPECT_GT(sim.requestCount(), loginsBefore);
    EXPECT_EQ(serverLines(), "");

    // A named content server that closes every connection unanswered: the same start, one line naming it.
    LoopbackServer closing(LoopbackServer::Kind::Closing);
    sim.content().available = true;
    ASSERT_EQ(runHeadless({ "--server", sim.address(), "--content", "http://" + closing.address() }), std::optional<int>(0))
        << textOf(errorsPath());
    EXPECT_EQ(afterSplash(), "RMQTNewcomerGuidViewController");
    EXPECT_TRUE(fs::exists(folder + "/shots/4-drawer.png"));
    EXPECT_TRUE(contains(serverLines(), "talvex: the content server http://" + closing.address() + " cannot be reached ("))
        << serverLines();
    EXPECT_FALSE(closing.requests().empty());
}

TEST_F(ContentServerTest, TheGuideAfterAMissingOrEmptyMenuCacheLeadsToTheFirstScreen)
{
    // The first start, against the built-in simulator: the guide, then the watch list.
    ASSERT_EQ(runHeadless({}), std::optional<int>(0)) << textOf(errorsPath());
    EXPECT_EQ(afterSplash(), "RMQTNewcomerGuidViewController");
    EXPECT_EQ(shows("3-first-screen"), "RMQTZXViewController");
    ASSERT_TRUE(fs::exists(menuCache()));

    // The cache deleted: the guide again, and after it the first screen, not the splash.
    fs::remove(menuCache());
    ASSERT_EQ(runHeadless({}, false), std::optional<int>(0)) << textOf(errorsPath());
    EXPECT_EQ(afterSplash(), "RMQTNewcomerGuidViewController");
    EXPECT_EQ(shows("3-first-screen"), "RMQTZXViewController");

    // The cache emptied, against the simulator given by --server: said so, then the same.
    std::ofstream(menuCache(), std::ios::trunc).close();
    ASSERT_EQ(fs::file_size(menuCache()), 0u);
    ASSERT_EQ(runHeadless({ "--server", sim.address() }, false), std::optional<int>(0)) << textOf(errorsPath());
    EXPECT_EQ(afterSplash(), "RMQTNewcomerGuidViewController, alert \"系统提示\" \"读取缓存文件" + menuCache() + "失败，文件已损坏，已恢复为初始状态\"");
    EXPECT_TRUE(shows("3-first-screen").starts_with("RMQTZXViewController")) << shows("3-first-screen");
    EXPECT_GT(fs::file_size(menuCache()), 0u) << "the menu is cached again";
}

} // namespace
