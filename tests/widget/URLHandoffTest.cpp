// The widget reaching the app over the socket in the app's home folder: a running app opens the screen of
// the URL, a new app is started when none listens, and the app's end drops anything but its own URLs.
#include "platform/foundation/PathUtilities.h"
#include "platform/services/AppURLHandoff.h"
#include "platform/services/AppURLListener.h"
#include "platform/services/NSExtensionContext.h"
#include "platform/ui/UIButton.h"
#include "shell/AppDelegate.h"
#include "shell/KAVPlaceholderViewController.h"
#include "shell/RMQTNavigationController.h"
#include "tests/support/AppHarness.h"
#include "widget/TodayViewController.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

namespace {

constexpr const char* kRecordVariable = "TALVEX_WIDGET_TEST_APP_RECORD";

// When the widget starts "the app" in these tests, this same program plays it: it writes down the
// arguments it was given and ends before any test runs.
const bool kPlayedTheApp = [] {
    const char* record = std::getenv(kRecordVariable);
    if (!record || !*record)
        return false;
    std::ifstream in("/proc/self/cmdline", std::ios::binary);
    std::string arguments((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string partial = std::string(record) + ".part";
    std::ofstream(partial, std::ios::binary) << arguments;
    std::rename(partial.c_str(), record);
    _exit(0);
}();

sockaddr_un addressOf(const std::string& path)
{
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.data(), std::min(path.size(), sizeof address.sun_path - 1));
    return address;
}

// What an app that ended without cleaning up leaves: a socket file nobody listens on.
void leaveSocketBehind(const std::string& path)
{
    int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address = addressOf(path);
    ASSERT_EQ(::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    ::close(fd);
}

// A client that sends raw bytes (no newline added) and reads the answer until the app closes.
std::string sendRaw(const std::string& socket, const std::string& bytes)
{
    int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address = addressOf(socket);
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd);
        return "<no listener>";
    }
    (void)!::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    ::shutdown(fd, SHUT_WR);
    std::string answer;
    char buffer[64];
    ssize_t n;
    while ((n = ::recv(fd, buffer, sizeof buffer, 0)) > 0)
        answer.append(buffer, static_cast<size_t>(n));
    ::close(fd);
    return answer;
}

class URLHandoffTest : public ::testing::Test {
protected:
    // The widget as its host runs it: URLs of the app's scheme go through the system's URL opener to
    // the hand-off, with the app's program at `program`.
    std::shared_ptr<TodayViewController> makeWidget(const std::string& program)
    {
        AppURLHandoff::routeSchemes({ AppDelegate::kWidgetScheme }, program);
        auto widget = std::make_shared<TodayViewController>();
        widget->setExtensionContext(std::make_shared<NSExtensionContext>());
        widget->view();
        return widget;
    }
    static void tapTag(TodayViewController& widget, int tag)
    {
        std::dynamic_pointer_cast<UIButton>(widget.view()->viewWithTag(tag))->sendActionsForControlEvents(UIControlEventTouchUpInside);
    }
    std::string rootClass() const
    {
        return AppHarness::screenClassName(app->navigationController()->viewControllers().front().get());
    }
    std::string topClass() const
    {
        return AppHarness::screenClassName(harness.topScreen());
    }

    AppHarness harness;
    std::shared_ptr<AppDelegate> app;
};

TEST_F(URLHandoffTest, AURLHandedToTheRunningAppOpensItsScreen)
{
    app = harness.launchToFirstScreen();
    AppURLListener listener({ AppDelegate::kWidgetScheme });
    ASSERT_TRUE(listener.start());
    EXPECT_EQ(listener.socketPath(), harness.homeDirectory() + "/openurl.sock");
    struct stat info {};
    ASSERT_EQ(::lstat(listener.socketPath().c_str(), &info), 0);
    EXPECT_TRUE(S_ISSOCK(info.st_mode));
    EXPECT_EQ(info.st_mode & 0777, 0600u) << "only the user can reach the socket";

    // No program exists there: a URL that did not reach the running app would open nothing.
    auto widget = makeWidget(harness.homeDirectory() + "/missing/talvex");
    struct Case {
        int tag;
        const char* root;
        const char* top;
    };
    const Case cases[] = {
        { 100, "RMQTHQViewController", "RMQTHQViewController" },
        { 101, "RMQTYuJingViewController", "RMQTYuJingViewController" },
        { 102, "RMQTZXViewController", "RMQTStockFinderViewController" },
        { 103, "RMQTTradeRiskTipsViewController", "RMQTTradeRiskTipsViewController" },
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.tag);
        tapTag(*widget, c.tag);
        EXPECT_TRUE(harness.runUntil([&] { return topClass() == c.top; }, 10));
        harness.wait(1);
        EXPECT_EQ(rootClass(), c.root);
        EXPECT_EQ(topClass(), c.top);
    }
    EXPECT_EQ(AppURLHandoff::sendToRunningApp("com.widget.tallowin://query?market"), true);

    // Stopping removes the socket; the app is then no longer reached.
    listener.stop();
    EXPECT_FALSE(std::filesystem::exists(listener.socketPath()));
    EXPECT_EQ(AppURLHandoff::sendToRunningApp("com.widget.tallowin://query?market"), std::nullopt);
}

TEST_F(URLHandoffTest, TheAppDropsAnythingButOneShortLineWithAURLOfItsOwnScheme)
{
    app = harness.launchToFirstScreen();
    AppURLListener listener({ AppDelegate::kWidgetScheme });
    ASSERT_TRUE(listener.start());
    std::string socket = listener.socketPath();
    std::string before = rootClass();

    const std::string own = "com.widget.tallowin://query?warning";
    struct Case {
        const char* name;
        std::string bytes;
    };
    const Case dropped[] = {
        { "another scheme", "otherapp://query?warning\n" },
        { "no scheme", "query?warning\n" },
        { "web address", "https://example.invalid/?com.widget.tallowin://query?warning\n" },
        { "empty line", "\n" },
        { "control character", "com.widget.tallowin://query?warn\x01ing\n" },
        { "carriage return", own + "\r\n" },
        { "no newline before the end", own },
        { "over-long line", own + std::string(AppURLHandoff::kMaximumLineLength, 'x') + "\n" },
        { "newline only past the limit", std::string(AppURLHandoff::kMaximumLineLength, 'x') + own + "\n" },
    };
    for (auto& c : dropped) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(sendRaw(socket, c.bytes), "dropped\n");
        harness.wait(1);
        EXPECT_EQ(rootClass(), before);
    }
    // The hand-off will not send what cannot be one line.
    EXPECT_EQ(AppURLHandoff::sendToRunningApp(own + "\nmore", socket), false);

    // Still listening: the scheme is read without regard to case, and what follows the line is not read.
    EXPECT_EQ(sendRaw(socket, "COM.Widget.Tallowin://query?warning\nsecond line\n"), "ok\n");
    EXPECT_TRUE(harness.runUntil([&] { return rootClass() == "RMQTYuJingViewController"; }, 10));
}

TEST_F(URLHandoffTest, ANewAppIsStartedWhenNoneListens)
{
    // The app's program beside the widget: this test program, which plays the app (see above).
    std::string folder = harness.homeDirectory() + "/bin";
    std::filesystem::create_directories(folder);
    std::string program = folder + "/talvex";
    std::filesystem::create_symlink(executablePath(), program);
    std::string record = harness.homeDirectory() + "/arguments";
    setenv(kRecordVariable, record.c_str(), 1);

    // A socket left behind by an app that ended answers nobody.
    leaveSocketBehind(AppURLHandoff::socketPath());

    auto widget = makeWidget(program);
    tapTag(*widget, 103);
    harness.runUntilIdle();
    // The started program runs on its own; its record is awaited in real time.
    bool written = false;
    for (int i = 0; i < 500 && !written; ++i) {
        written = std::filesystem::exists(record);
        if (!written)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    unsetenv(kRecordVariable);
    ASSERT_TRUE(written);
    std::ifstream in(record, std::ios::binary);
    std::string arguments((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The program was run directly with its argument vector.
    EXPECT_EQ(arguments, program + std::string("\0--open-url\0com.widget.tallowin://query?trade\0", 46));

    EXPECT_EQ(AppURLHandoff::handOff("com.widget.tallowin://query?market", folder + "/absent"), AppURLHandoff::Result::Failed);
}

TEST_F(URLHandoffTest, AListenerTakesOverALeftSocketButNotALiveOneOrAnotherFile)
{
    std::string path = harness.homeDirectory() + "/openurl.sock";
    {
        AppURLListener first({ AppDelegate::kWidgetScheme }, path);
        ASSERT_TRUE(first.start());
        AppURLListener second({ AppDelegate::kWidgetScheme }, path);
        EXPECT_FALSE(second.start()) << "another app already listens";
        second.stop();
        EXPECT_TRUE(std::filesystem::exists(path)) << "the second one leaves the first one's socket alone";
        EXPECT_EQ(sendRaw(path, "com.widget.tallowin://query?trade\n"), "ok\n");
    }
    EXPECT_FALSE(std::filesystem::exists(path));

    leaveSocketBehind(path);
    {
        AppURLListener later({ AppDelegate::kWidgetScheme }, path);
        EXPECT_TRUE(later.start());
    }

    std::ofstream(path) << "not a socket";
    AppURLListener blocked({ AppDelegate::kWidgetScheme }, path);
    EXPECT_FALSE(blocked.start());
    EXPECT_TRUE(std::filesystem::is_regular_file(path)) << "a file that is not a socket is never removed";
}

}
