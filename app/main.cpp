// talvex: the application. Talks to the broker's server given with --server host:port, or to the
// simulator started in this process on loopback; shows the phone's screen in a window, or with
// --headless writes screenshots of it.
#include "network/KAVNetwork.h"
#include "network/ServerAddress.h"
#include "platform/foundation/AppHome.h"
#include "platform/foundation/NSFileManager.h"
#include "platform/foundation/NSOperationQueue.h"
#include "platform/foundation/NSRunLoop.h"
#include "platform/foundation/ProgramArguments.h"
#include "platform/host/HeadlessHost.h"
#include "platform/host/WindowHost.h"
#include "platform/services/AppURLHandoff.h"
#include "platform/services/AppURLListener.h"
#include "platform/ui/UIAlertView.h"
#include "platform/ui/UIApplication.h"
#include "shell/AppDelegate.h"
#include "shell/ContentServerCheck.h"
#include "shell/ProcessEntry.h"
#include "shell/RMQTLoginViewController.h"
#include "shell/RMQTNavigationController.h"
#include "shell/RMQTNewcomerGuidViewController.h"
#include "shell/ShellScreens.h"
#include "sim/BrokerSimulator.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

struct Options {
    bool help { false };
    std::optional<std::string> server;
    std::optional<std::string> content;
    std::optional<std::string> home;
    std::optional<std::string> headlessFolder;
    std::optional<std::string> openURL;
};

const char* const kUsage = "usage: talvex [--server host:port] [--content URL] [--home DIR] [--headless [DIR]] [--open-url URL] [--help]\n";

void help()
{
    std::fputs(kUsage, stdout);
    std::fputs(R"(
The phone client of the broker, on a 320 x 568 point phone screen.

Options:
  --server host:port  talk to this broker server (else a simulator started in this process); a
                      talvex-sim also serves the adverts, fund documents and wealth mall there;
                      when it does not answer, the login fails onto the network settings, where
                      the server entry selected at the start stands for this address for the
                      whole run (choose it, then go back, to try it again) and the other
                      five entries are the broker's own named servers
  --content URL       take those from this content server instead (http://host:port)
                      (one that does not answer costs only those, with a line saying so)
  --home DIR          keep the app's files in DIR (else $TALVEX_HOME, else ~/.local/share/talvex)
  --headless [DIR]    no window: write screenshots of the splash, the screen after it, the first
                      screen and the open drawer to DIR (a folder under /tmp when not given)
  --open-url URL      launch as the widget does (com.widget.tallowin://query?market, ...)
                      when an app already runs on the home folder, it gets the URL and this start ends
  --help              this text

In the window:
  left button         a finger: tap, or hold and drag
  right button        a firm press (a preview where the screen offers one)
  ctrl + click        a press all the way (opens the previewed screen)
  wheel               a short drag under the pointer (scrolls lists)
  keys                typed into the focused text field (backspace deletes, return is a new line)
  close the window    quits, as does ctrl+c in the terminal; the settings are saved on the way out
Without a display the app runs as with --headless.
)", stdout);
}

// Reads the options; the first bad one is refused, named with its rule (see ProgramArguments).
Options parse(ProgramArguments& arguments)
{
    Options options;
    while (auto argument = arguments.next()) {
        if (arguments.isHelp()) {
            options.help = true;
            break;
        } else if (*argument == "--server") {
            options.server = arguments.value("host:port (a port from 1 to 65535)");
            // Taken as it is, an address without a port would quietly go to port 80.
            if (options.server && !plainServerAddress(*options.server))
                arguments.refuse(*argument, "host:port (a port from 1 to 65535)", *options.server);
        } else if (*argument == "--content") {
            options.content = arguments.value("an http:// or https:// address");
            if (options.content && !(options.content->starts_with("http://") || options.content->starts_with("https://")))
                arguments.refuse(*argument, "an http:// or https:// address", *options.content);
        } else if (*argument == "--home") {
            options.home = arguments.value("a folder");
        } else if (*argument == "--open-url") {
            options.openURL = arguments.value("a URL (scheme://...)");
            if (options.openURL && options.openURL->find("://") == std::string::npos)
                arguments.refuse(*argument, "a URL (scheme://...)", *options.openURL);
        } else if (*argument == "--headless") {
            // The folder is optional.
            options.headlessFolder = arguments.optionalValue("a folder")
                                         .value_or((std::filesystem::temp_directory_path() / "talvex-screens").string());
        } else {
            arguments.refuseUnknown();
        }
    }
    return options;
}

// Turns the main loop for that many seconds of real time, so replies arrive and timers fire.
void settle(double seconds)
{
    NSRunLoop::main().runUntil([] {
        HeadlessHost::runUntilIdle();
        return false;
    }, seconds);
    HeadlessHost::runUntilIdle();
}

// Turns the main loop until the condition holds or the seconds of real time have passed.
bool settleUntil(const std::function<bool()>& condition, double seconds)
{
    bool met = NSRunLoop::main().runUntil([&] {
        HeadlessHost::runUntilIdle();
        return condition();
    }, seconds);
    HeadlessHost::runUntilIdle();
    return met;
}

int runHeadless(const std::string& folder, const std::shared_ptr<AppDelegate>& app)
{
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    std::vector<std::string> written;
    auto top = [&app] { return app->topScreen().get(); };
    // Each picture with a line naming what it shows, for whoever reads the run without looking at it.
    auto shot = [&](const std::string& name) {
        std::string path = folder + "/" + name + ".png";
        if (!HeadlessHost::writeScreenshot(path))
            return false;
        written.push_back(path);
        std::string shows = ShellScreens::classNameOf(top());
        for (const auto& alert : UIAlertView::visibleAlerts())
            shows += ", alert \"" + alert->title() + "\" \"" + alert->message() + "\"";
        std::printf("talvex: %s shows %s\n", path.c_str(), shows.c_str());
        return true;
    };

    settle(0.5);
    if (!shot("1-splash"))
        return 1;
    // The splash hands over when its countdown and the start-up requests are done.
    settleUntil([&] { return !dynamic_cast<RMQTLoginViewController*>(top()); }, 15);
    settle(0.5);
    if (!shot("2-after-splash"))
        return 1;
    // After the first menu download the guide pages come first; leaving them opens the first real screen.
    if (auto* guide = dynamic_cast<RMQTNewcomerGuidViewController*>(top())) {
        guide->GoToMainView();
        settle(1);
        if (!shot("3-first-screen"))
            return 1;
    }
    if (auto container = app->drawerController())
        container->openDrawerSide(DrawerSide::Left, false);
    settle(0.5);
    if (!shot("4-drawer"))
        return 1;
    std::printf("talvex: screenshots are in %s/\n", folder.c_str());
    return 0;
}

// The name of a running process ("talvex"), for telling the user which app holds the home folder.
std::string processName(int pid)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/comm");
    std::string name;
    std::getline(in, name);
    return name.empty() ? std::string("talvex") : name;
}

// A second start on a home folder where an app already runs: its URL goes to that app, and it ends
// without touching the folder, so the two never overwrite each other's files.
int handToRunningApp(int pid, const std::optional<std::string>& url)
{
    const std::string running = processName(pid) + " (process " + std::to_string(pid) + ")";
    const std::string home = AppHome::root();
    if (!url) {
        std::fprintf(stderr, "talvex: %s already runs on %s; this start ends\n", running.c_str(), home.c_str());
        return 0;
    }
    if (AppURLHandoff::sendToRunningApp(*url) == std::optional<bool>(true)) {
        std::fprintf(stderr, "talvex: %s already runs on %s and opens %s; this start ends\n", running.c_str(), home.c_str(), url->c_str());
        return 0;
    }
    std::fprintf(stderr, "talvex: %s already runs on %s and did not take %s; this start ends\n", running.c_str(), home.c_str(), url->c_str());
    return 1;
}

// The content side (adverts, fund documents, the wealth mall) comes from the server given, which a
// talvex-sim plays on the same port, unless named apart; nothing when the app plays its own simulator.
std::optional<std::string> contentBase(const Options& options)
{
    if (options.content)
        return ContentServerCheck::baseForServer(*options.content);
    if (options.server)
        return ContentServerCheck::baseForServer(*options.server);
    return std::nullopt;
}

int run(const Options& options)
{
    const auto content = contentBase(options);
    // One app per home folder: the socket the widget reaches the app through is also the claim on it.
    NSFileManager::defaultManager().createDirectoryAtPath(AppHome::root());
    AppURLListener widgetURLs({ AppDelegate::kWidgetScheme });
    // Another start may have claimed the folder between the look and the claim.
    if (!widgetURLs.start()) {
        if (auto running = AppURLHandoff::runningAppProcess())
            return handToRunningApp(*running, options.openURL);
    }

    // Without a server the app talks to the simulator in this process.
    std::unique_ptr<BrokerSimulator> simulator;
    std::string server;
    if (options.server) {
        server = *options.server;
    } else {
        simulator = std::make_unique<BrokerSimulator>();
        // Where it listened at the home's last start, so the advert pictures saved under names made from
        // that address are found again, and with its own messages dated from the same day as then.
        if (!simulator->startInFolder(AppHome::library())) {
            std::fprintf(stderr, "talvex: the built-in simulator could not start\n");
            return 1;
        }
        server = simulator->address();
    }

    // A content side that does not answer costs only the adverts (they stay off), the fund documents and
    // the mall (their screens say they could not load); a broker server that does not answer fails the
    // login onto the network settings. So the start goes on either way, beside a check that names the
    // server at fault in one line.
    NSOperationQueue contentCheck(1);
    if (content) {
        const auto contentFromServer = options.content ? std::nullopt : options.server;
        contentCheck.addOperationWithBlock([base = *content, contentFromServer] {
            if (auto problem = ContentServerCheck::problemWith(base))
                std::fprintf(stderr, "%s\n", ContentServerCheck::warning(base, *problem, contentFromServer).c_str());
        });
    }

    auto app = AppDelegate::install();
    app->setServerAddressOverride(server);
    // The simulator in this process also plays the advert/content server, unless one was named.
    if (content)
        app->setContentServerOverride(*content);
    else if (simulator)
        app->setContentServerOverride("http://" + simulator->address());
    Value launchOptions;
    if (options.openURL) {
        ValueDictionary launch;
        launch.set(UIApplicationLaunchOptionsURLKey, Value(*options.openURL));
        launchOptions = Value(std::move(launch));
    }
    UIApplication::sharedApplication().launch(launchOptions);
    if (options.openURL)
        UIApplication::sharedApplication().deliverURL(*options.openURL);

    int status = 0;
    if (options.headlessFolder || !WindowHost::displayAvailable()) {
        status = runHeadless(options.headlessFolder.value_or((std::filesystem::temp_directory_path() / "talvex-screens").string()), app);
    } else {
        WindowHost host;
        if (!host.open("talvex"))
            status = runHeadless((std::filesystem::temp_directory_path() / "talvex-screens").string(), app);
        else
            status = host.run();
    }
    UIApplication::sharedApplication().terminate();
    // The line on the servers is said on every way out, however quick the run.
    contentCheck.waitUntilAllOperationsAreFinished();
    // Everything the app asked to keep is on disk before the claim on the home folder goes.
    NSFileManager::waitForPendingWrites();
    widgetURLs.stop();
    if (simulator)
        simulator->stop();
    return status;
}

}

int main(int argc, char** argv)
{
    ProgramArguments arguments(argc, argv);
    auto options = parse(arguments);
    if (arguments.refused())
        return arguments.exitRefused(kUsage);
    if (options.help) {
        help();
        return 0;
    }
    if (options.home)
        setenv("TALVEX_HOME", options.home->c_str(), 1);
    // A start on a home folder where an app already runs ends here, with its one line.
    if (auto running = AppURLHandoff::runningAppProcess())
        return handToRunningApp(*running, options.openURL);
    return runProcessEntry([&] { return run(options); });
}
