// The app against a broker server given on the command line: the adverts, the fund documents and the
// wealth mall come from that server too (a simulator serves them on its one port), and a server that
// serves none of them stops the start with a clear word instead of wrong screens later.
#include "shell/ContentServerCheck.h"
#include "sim/BrokerSimulator.h"
#include "tests/support/AppProcess.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

std::string textOf(const std::string& path)
{
    std::ifstream in(path);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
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

    std::string folder;
    BrokerSimulator sim;
};

TEST_F(ContentServerTest, TheCheckAcceptsOnlyAServerThatAnswersTheAdvertList)
{
    const std::string base = ContentServerCheck::baseForServer(sim.address());
    EXPECT_EQ(base, "http://" + sim.address());
    EXPECT_EQ(ContentServerCheck::baseForServer(base + "/"), base);
    EXPECT_EQ(ContentServerCheck::problemWith(base), std::nullopt);
    // An advert list that says it has nothing is still the content server speaking.
    sim.content().isSuccess = false;
    EXPECT_EQ(ContentServerCheck::problemWith(base), std::nullopt);
    sim.content().isSuccess = true;

    sim.content().malformed = true;
    EXPECT_EQ(ContentServerCheck::problemWith(base), base + " answers no advert list");
    sim.content().malformed = false;
    sim.content().available = false;
    EXPECT_EQ(ContentServerCheck::problemWith(base), base + " answers the advert list with HTTP 500");
}

TEST_F(ContentServerTest, TheAppStartedAgainstASimulatorOnAnyPortReadsItsContentThere)
{
    const std::string errors = folder + "/talvex.err";
    AppProcess app(TALVEX_PROGRAM, { "--server", sim.address(), "--home", folder + "/home", "--headless", folder + "/shots" }, errors);
    ASSERT_EQ(app.waitForExit(600), std::optional<int>(0)) << textOf(errors);
    // The broker side and the content side of the one simulator both heard from the app: the start's
    // check and the splash's own advert list at least.
    ASSERT_GT(sim.requestCount(), 0u);
    EXPECT_EQ(sim.requests()[0].function, BrokerSimulator::sessionLogin);
    EXPECT_GE(sim.content().advertListRequests(), 2u);
    EXPECT_TRUE(fs::exists(folder + "/shots/4-drawer.png"));
}

TEST_F(ContentServerTest, AServerThatServesNoContentEndsTheStartWithAClearWord)
{
    sim.content().available = false;
    const std::string errors = folder + "/talvex.err";
    AppProcess app(TALVEX_PROGRAM, { "--server", sim.address(), "--home", folder + "/home", "--headless", folder + "/shots" }, errors);
    ASSERT_EQ(app.waitForExit(120), std::optional<int>(1)) << textOf(errors);
    EXPECT_EQ(textOf(errors), "talvex: no content server: http://" + sim.address()
            + " answers the advert list with HTTP 500; start talvex against a talvex-sim, or name the content server with --content URL\n");
    // No screen was shown and the broker was never asked.
    EXPECT_FALSE(fs::exists(folder + "/shots"));
    EXPECT_EQ(sim.requestCount(), 0u);

    // Named apart, the content comes from the server that serves it.
    BrokerSimulator content;
    ASSERT_TRUE(content.start());
    AppProcess named(TALVEX_PROGRAM, { "--server", sim.address(), "--content", "http://" + content.address(), "--home", folder + "/home",
        "--headless", folder + "/shots" }, errors);
    ASSERT_EQ(named.waitForExit(600), std::optional<int>(0)) << textOf(errors);
    EXPECT_GE(content.content().advertListRequests(), 2u);
    EXPECT_EQ(content.requestCount(), 0u);
    EXPECT_GT(sim.requestCount(), 0u);
}

} // namespace
