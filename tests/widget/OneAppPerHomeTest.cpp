// Two real starts of the app program on one home folder: the second hands its URL to the first over the
// folder's socket and ends without writing anything, and what the first changes afterwards is what the
// folder keeps when the first ends.
#include "network/KAVUserDefoult.h"
#include "platform/foundation/NSBundle.h"
#include "platform/services/AppURLHandoff.h"
#include "tests/support/AppProcess.h"
#include "tests/support/SettingsArchiveOnDisk.h"

#include <gtest/gtest.h>

#include <chrono>
#include <algorithm>
#include <csignal>
#include <fcntl.h>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

// Named, so that nothing here meets a helper of the same name in another test of the batch.
namespace one_app_per_home {

namespace fs = std::filesystem;

// Polls the condition until it holds or the bound passes; the bound only ends a broken run.
bool waitFor(const std::function<bool()>& condition, double bound)
{
    auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(bound);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

std::string fileText(const std::string& path)
{
    std::ifstream in(path);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// What an app that was killed leaves: a socket file nobody listens on.
void leaveSocketBehind(const std::string& path)
{
    int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    ASSERT_EQ(::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    ::close(fd);
}

class OneAppPerHomeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        home = (fs::temp_directory_path() / ("talvex-one-app-" + std::to_string(::getpid()))).string();
        fs::remove_all(home);
        fs::create_directories(home);
    }
    void TearDown() override { fs::remove_all(home); }

    std::string archivePath() const
    {
        return home + "/Documents/" + NSBundle::kBundleIdentifier + "/" + KAVUserDefoult::kArchiveFile;
    }
    // The setting as the archive on disk holds it.
    bool archiveSays(const char* key) const
    {
        auto settings = settingsArchiveOnDisk(archivePath());
        return settings && settings->get(key).toBool();
    }

    std::string home;
};

TEST_F(OneAppPerHomeTest, ASecondStartHandsItsURLToTheRunningAppAndEndsWithoutWriting)
{
    const std::string socket = home + "/openurl.sock";
    // The first start takes over the socket a killed app left behind.
    leaveSocketBehind(socket);
    AppProcess first(TALVEX_PROGRAM, { "--home", home }, home + "/first.err");
    ASSERT_GT(first.pid(), 0);
    ASSERT_TRUE(waitFor([&] { return AppURLHandoff::runningAppProcess(socket) == first.pid(); }, 60)) << fileText(home + "/first.err");
    ASSERT_TRUE(waitFor([&] { return fs::exists(archivePath()); }, 60));
    EXPECT_FALSE(archiveSays("first_use")) << "the market screen has not been opened yet";

    // The second start ends at once with one line naming the running app, and its URL opens the market
    // screen in the first, which marks the screen as seen in the settings.
    AppProcess second(TALVEX_PROGRAM, { "--home", home, "--open-url", "com.widget.tallowin://query?market" }, home + "/second.err");
    ASSERT_GT(second.pid(), 0);
    EXPECT_EQ(second.waitForExit(60), std::optional<int>(0));
    const std::string said = fileText(home + "/second.err");
    EXPECT_NE(said.find("talvex (process " + std::to_string(first.pid()) + ") already runs on " + home), std::string::npos) << said;
    EXPECT_NE(said.find("opens com.widget.tallowin://query?market"), std::string::npos) << said;
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    EXPECT_TRUE(waitFor([&] { return archiveSays("first_use"); }, 60)) << fileText(home + "/first.err");

    // The first app is still the one on the folder, and what it saved on its way out keeps its change.
    EXPECT_EQ(AppURLHandoff::runningAppProcess(socket), std::optional<int>(first.pid()));
    ::kill(first.pid(), SIGTERM);
    EXPECT_EQ(first.waitForExit(60), std::optional<int>(0)) << fileText(home + "/first.err");
    EXPECT_TRUE(archiveSays("first_use"));
    EXPECT_FALSE(fs::exists(socket)) << "the app removes its socket when it ends";
}

}
