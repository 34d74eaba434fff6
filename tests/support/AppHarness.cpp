/*
 * Runs the app under test: gives it a temporary home folder, a hand-driven clock and a local
 * broker simulator, then works it with synthetic touches and reads back what its views show.
 * Construction, destruction and quitting all pass through one reset of the process-wide
 * singletons, so state does not leak from one run to the next. Time comes in two kinds: the manual
 * clock drives timers and animations, while replies are waited for in real time. Gestures send
 * touches to the shared application and let the main loop go idle around them; lookups walk the
 * visible windows again at each call.
 */
#include "tests/support/AppHarness.h"
#include "tests/support/MainLoopWait.h"

#include <chrono>
#include <map>

#include "network/KAVMainNavigation.h"
#include "network/KAVNetwork.h"
#include "network/KAVScreenRegistry.h"
#include "network/KAVUIFactory.h"
#include "network/KAVParamter.h"
#include "network/KAVStock.h"
#include "network/KAVUserDefoult.h"
#include "network/SharedFunctions.h"
#include "network/TransientNotice.h"
#include "platform/foundation/AppHome.h"
#include "platform/foundation/NSFileManager.h"
#include "platform/foundation/NSInternalInconsistencyException.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "platform/foundation/NSOperationQueue.h"
#include "platform/foundation/NSRunLoop.h"
#include "platform/foundation/NSUserDefaults.h"
#include "platform/host/HeadlessHost.h"
#include "platform/host/ScreenRenderer.h"
#include "platform/host/WindowHost.h"
#include "platform/net/HTTPClient.h"
#include "platform/net/Reachability.h"
#include "platform/services/AnalyticsClient.h"
#include "platform/services/CSSearchableIndex.h"
#include "platform/services/PushClient.h"
#include "platform/services/SocialShareClient.h"
#include "platform/services/URLOpener.h"
#include "shell/AppDelegate.h"
#include "shell/KAVViewControllers.h"
#include "shell/RMQTNewGuideView.h"
#include "platform/services/DrawerController.h"
#include "shell/RMQTNewcomerGuidViewController.h"
#include "shell/ShellScreens.h"
#include "shell/ShellNeighbours.h"
#include "sim/BrokerSimulator.h"
#include "uikit/CustomMessage.h"
#include "uikit/RMQTTableView.h"
#include "platform/ui/UIAlertView.h"
#include "platform/ui/UIApplication.h"
#include "platform/ui/UIKeyboard.h"
#include "platform/ui/UIScrollView.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIDialogWindow.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UINavigationBar.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UIScreen.h"
#include "platform/ui/UIWindow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

namespace fs = std::filesystem;

namespace {
// Touch ids the harness uses, far from the window host's.
constexpr int kFinger = 7001;

// mkdtemp writes the final name over the X characters, so it needs a writable, null-terminated
// copy of the pattern. An empty result means the folder could not be made.
std::string makeTemporaryFolder()
{
    std::string pattern = (fs::temp_directory_path() / "talvex-test-XXXXXX").string();
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (!mkdtemp(buffer.data()))
        return {};
    return buffer.data();
}

// Lists a view before its children and siblings in subview order, so a later entry is drawn nearer
// the front; topScreen compares positions on that basis. A hidden or nearly transparent view takes
// its whole subtree with it.
void collect(const std::shared_ptr<UIView>& view, std::vector<std::shared_ptr<UIView>>& out)
{
    if (view->isHidden() || view->alpha() <= 0.01)
        return;
    out.push_back(view);
    for (auto& child : view->subviews())
        collect(child, out);
}
}

AppHarness::AppHarness()
{
    // The previous value is kept for the destructor; m_hadHome tells a variable that was unset
    // from one that was set but empty.
    if (const char* home = std::getenv("TALVEX_HOME")) {
        m_hadHome = true;
        m_previousHome = home;
    }
    m_home = makeTemporaryFolder();
    m_homes.push_back(m_home);
    // Set before the reset below drops what AppHome remembers, so the next lookup finds the
    // temporary folder.
    setenv("TALVEX_HOME", m_home.c_str(), 1);
    resetPlatform();
    m_clock = ManualClock::install();
    // As the app plugs it in: screens tested without launching the app still show their fading messages.
    TransientNotice::plugIn([](const std::string& text) { CustomMessage::showMessage(text); });
    // What the platform would stop the app for fails the test.
    NSInternalInconsistencyException::setHandler([](const std::string& reason) { ADD_FAILURE() << "internal inconsistency: " << reason; });
}

// Takes things down in the reverse order of need: the platform while simulator, clock and home
// folder still exist, then the simulator, the clock and the environment, and the folders last.
AppHarness::~AppHarness()
{
    resetPlatform();
    // Removed only after the reset, so an inconsistency raised while screens are torn down still
    // fails the test.
    NSInternalInconsistencyException::setHandler({});
    if (m_simulator)
        m_simulator->stop();
    Clock::setCurrent(std::make_shared<SystemClock>());
    if (m_hadHome)
        setenv("TALVEX_HOME", m_previousHome.c_str(), 1);
    else
        unsetenv("TALVEX_HOME");
    AppHome::resetForTesting();
    // With an error code remove_all reports instead of throwing, and an exception leaving a
    // destructor would end the process. A folder handed to switchHome is not in m_homes, so it
    // stays on disk.
    std::error_code ignored;
    for (const auto& home : m_homes)
        if (!home.empty())
            fs::remove_all(home, ignored);
}

// Leaves the simulator, the clock and the home variable alone, so quitApp followed by startApp
// runs against the same server and folder.
void AppHarness::resetPlatform()
{
    // Background jobs (advert pictures, the search index) finish first: they write into the home folder.
    NSOperationQueue::resetForTesting();
    // A step's save still waiting for the end of its turn is written, as the app stopping right after it
    // would not lose it; then every write the file writer holds lands, before the home folder goes.
    KAVUserDefoult::writePendingSave();
    NSFileManager::waitForPendingWrites();
    // The app and its screens go first; then the app's singletons, which may hold timers and requests of
    // the platform below.
    UIAlertView::resetForTesting();
    // Windows that keep themselves alive (a box still fading, a toast not yet closed) leave the screen.
    for (auto& window : UIApplication::sharedApplication().windows())
        window->setHidden(true);
    UIApplication::resetForTesting();
    KAVMainNavigation::resetForTesting();
    KAVScreenRegistry::resetForTesting();
    KAVUIFactory::resetForTesting();
    KAVNetwork::resetForTesting();
    HTTPClient::resetForTesting();
    Reachability::resetForTesting();
    KAVParamter::resetForTesting();
    KAVStock::resetForTesting();
    // The grid's process-wide drag state: a list dragged in one test would move the next one's row bar.
    g_gridContentDragging = 0;
    g_gridContentRestOffsetY = 0;
    KAVUserDefoult::resetForTesting();
    PushClient::resetForTesting();
    AnalyticsClient::resetForTesting();
    SocialShareClient::resetForTesting();
    CSSearchableIndex::resetForTesting();
    NSRunLoop::resetForTesting();
    NSNotificationCenter::resetForTesting();
    AppHome::resetForTesting();
    NSUserDefaults::resetForTesting();
    NSFileManager::setReadOnlyFolderForTesting("");
    resetWriteFailureForTesting();
    URLOpener::resetForTesting();
    UIScreen::resetForTesting();
    UINavigationBar::resetAppearanceForTesting();
    // Focus is given up before the keyboard is reset, so a field that a test still holds does not
    // carry it into the next run.
    if (auto* responder = UIResponder::currentFirstResponder())
        responder->resignFirstResponder();
    UIKeyboard::resetForTesting();
    // Screens released above may have started background work of their own.
    NSOperationQueue::resetForTesting();
    // Last, so that writes queued by those late jobs land before the caller deletes or switches
    // the home folder.
    NSFileManager::waitForPendingWrites();
}

// Created on first use, so a test that supplies its own server address and does not call this runs
// no simulator. The reference goes stale once restartSimulator or startSimulatorAnew replaces the
// object.
BrokerSimulator& AppHarness::simulator()
{
    if (!m_simulator) {
        m_simulator = std::make_unique<BrokerSimulator>();
        m_simulator->start();
    }
    return *m_simulator;
}

// Replaces the simulator by one on the same port, so an app already running keeps a valid address.
// Returns nothing on success, else the reason as text.
std::optional<std::string> AppHarness::restartSimulator(const std::string& stateFile)
{
    // Read before the stop; going through simulator() also starts one if the test had none yet.
    const int port = simulator().port();
    m_simulator->stop();
    m_simulator = std::make_unique<BrokerSimulator>();
    // The state file is attached before the start, so the first connection already meets the kept
    // state.
    if (auto refused = m_simulator->keepStateIn(stateFile))
        return refused;
    if (!m_simulator->start(port))
        return "port " + std::to_string(port) + " could not be taken again";
    return std::nullopt;
}

// On failure the old simulator stays in place and keeps running. An app already started still
// holds the old address; the next startApp picks up the new one.
bool AppHarness::startSimulatorAnew()
{
    auto fresh = std::make_unique<BrokerSimulator>();
    // Started on the home as the app starts it, while the old one still holds its port, so the new port
    // differs.
    if (!fresh->startInFolder(AppHome::library()))
        return false;
    if (m_simulator)
        m_simulator->stop();
    m_simulator = std::move(fresh);
    return true;
}

// Starts the app and drains the main loop without moving the clock, so what waits for time to pass
// is still ahead.
std::shared_ptr<AppDelegate> AppHarness::launchApp(const Value& launchOptions)
{
    auto app = startApp(launchOptions);
    runUntilIdle();
    return app;
}

std::shared_ptr<AppDelegate> AppHarness::startApp(const Value& launchOptions)
{
    auto app = AppDelegate::install();
    // A server address set by the test wins, and then no simulator is started from here.
    const std::string server = m_serverAddress ? *m_serverAddress : simulator().address();
    // The overrides go in before launch, so the very first request reaches the test server. The
    // plain address has no scheme; the other two get one.
    app->setServerAddressOverride(server);
    app->setContentServerOverride("http://" + server);
    app->setOnlineServiceOverride("http://" + server);
    UIApplication::sharedApplication().launch(launchOptions);
    return app;
}

// Goes round until the screen on top is no longer the login one, and returns false if it still is
// at the end. The limit counts rounds of 0.1: 3 gives about 30. A round that leaves the guide
// moves the clock by a second, and one with a request in flight may also take up to five real
// seconds.
bool AppHarness::waitForFirstScreen(double clockSeconds)
{
    // No app yet, or no screen yet, counts as still on the splash.
    auto splashGone = [] {
        auto app = AppDelegate::shared();
        auto top = app ? app->topScreen() : nullptr;
        return top && !dynamic_cast<RMQTLoginViewControllerServices*>(top.get());
    };
    for (double waited = 0; waited <= clockSeconds; waited += 0.1) {
        runUntilIdle();
        // The guide pages that follow the first menu download are left at once.
        if (auto app = AppDelegate::shared()) {
            if (auto* guide = dynamic_cast<RMQTNewcomerGuidViewController*>(app->topScreen().get())) {
                guide->GoToMainView();
                wait(1);
                continue;
            }
        }
        if (splashGone()) {
            if (m_passFirstUse) {
                passFirstUse();
                // The first screen's own requests (the watch list's server copy, then its quotes) are answered:
                // a reply's handler may send the next request, so quiet must survive handling what came in.
                // The drawer the first use opened may have cancelled a request already on its way to the
                // server; the watch list is pulled again, and that dropped request is answered too before a
                // test counts requests.
                if (auto* watchList = dynamic_cast<RMQTZXViewControllerServices*>(topScreen()))
                    if (auto* screen = dynamic_cast<KAVViewControllers*>(watchList))
                        screen->makeRequest();
                // At most ten rounds, so a screen that keeps sending requests cannot hold the test
                // here for good.
                for (int i = 0; i < 10; ++i) {
                    waitForReplies();
                    runUntilIdle();
                    if (!KAVNetwork::shareNetwork().isNetWorking() && !isWorkUnderWay())
                        break;
                }
            }
            return true;
        }
        // A request in flight is answered in real time.
        NSRunLoop::main().runUntil([&] {
            // Drained inside the predicate so that a reply's handlers have run before the top
            // screen is looked at.
            HeadlessHost::runUntilIdle();
            return splashGone() || !UIApplication::sharedApplication().isNetworkActivityIndicatorVisible();
        }, 5);
        // The clock moves after the wait for the reply, so timers do not race ahead of an answer
        // that is about to arrive.
        m_clock->advance(0.1);
    }
    runUntilIdle();
    return splashGone();
}

void AppHarness::passFirstUse()
{
    auto app = AppDelegate::shared();
    if (!app)
        return;
    // The drawer the first screen opened is closed by hand, no guide step follows, no new watch list.
    app->bFirstLogin = false;
    KAVUserDefoult::standerDefoult().setInt(0, "EnterZX");
    if (app->drawerController() && app->drawerController()->openSide() != DrawerSide::None) {
        app->drawerController()->closeDrawerAnimated(false);
        wait(1);
    }
    // The list holds shared pointers, so a guide that takes itself off the screen stays alive
    // until the loop is done with it.
    for (auto& guide : findViews<RMQTNewGuideView>())
        guide->dismissSelf();
    wait(1);
}

// The app is returned even if the wait ran out, so a test that depends on the first screen checks
// topScreen itself.
std::shared_ptr<AppDelegate> AppHarness::launchToFirstScreen(const Value& launchOptions)
{
    auto app = launchApp(launchOptions);
    waitForFirstScreen();
    return app;
}

// The app is told to terminate while its screens and stores still exist, so its own ending code
// can run; the reset then removes them.
void AppHarness::quitApp()
{
    UIApplication::sharedApplication().terminate();
    resetPlatform();
}

// Quits first, so writes still waiting land in the old folder. An empty argument makes a new
// temporary folder, deleted with the harness; a given folder is left in place afterwards. Earlier
// temporary folders also live until then, so a test can switch back to one by its path.
std::string AppHarness::switchHome(const std::string& folder)
{
    quitApp();
    if (folder.empty()) {
        m_home = makeTemporaryFolder();
        m_homes.push_back(m_home);
    } else {
        m_home = folder;
    }
    setenv("TALVEX_HOME", m_home.c_str(), 1);
    // Read afresh by the next start.
    AppHome::resetForTesting();
    return m_home;
}


// Covers queued requests, transfers and background jobs. Timers are not looked at, so a repeating
// one does not make the app seem busy.
bool AppHarness::isWorkUnderWay()
{
    auto& client = HTTPClient::shared();
    return client.pendingCount() > 0 || client.transfersUnderWay() > 0 || NSOperationQueue::background().operationCount() > 0;
}

// Real time passes here and the manual clock is not advanced. Returns false if something is still
// under way after realSeconds.
bool AppHarness::waitForReplies(double realSeconds)
{
    return runUntil([] { return !KAVNetwork::shareNetwork().isNetWorking() && !isWorkUnderWay(); }, realSeconds);
}

// The main loop is drained before each check, so the predicate sees the effects of whatever has
// just arrived.
bool AppHarness::runUntil(const std::function<bool()>& predicate, double realSeconds)
{
    return runMainLoopUntil([&] {
        HeadlessHost::runUntilIdle();
        return predicate();
    }, realSeconds);
}

// Holds the clock while work is under way and steps it only in between, so slow replies do not use
// up clockSeconds. The predicate is tested before the limit: with clockSeconds 1 and step 0.5 it
// is tested at 0, 0.5 and 1, then the call fails. step must be above zero, or moved would not
// reach the limit.
bool AppHarness::runWithClockUntil(const std::function<bool()>& predicate, double clockSeconds, double step)
{
    // A safety bound for a transfer that never ends: every transfer has its own time-out, shorter than this.
    constexpr double kLongestTransferSeconds = 2 * KAVNetwork::kRequestTimeoutSeconds;
    for (double moved = 0;;) {
        runUntilIdle();
        if (predicate())
            return true;
        if (isWorkUnderWay()) {
            // Finished as soon as the outcome is in (or the predicate holds), not after a fixed time.
            if (!runUntil([&] { return !isWorkUnderWay() || predicate(); }, kLongestTransferSeconds))
                return false;
            // Back to the top to drain the handlers and test again before the clock moves; they
            // may have sent the next request.
            continue;
        }
        if (moved >= clockSeconds)
            return false;
        m_clock->advance(step);
        moved += step;
    }
}

void AppHarness::runUntilIdle()
{
    HeadlessHost::runUntilIdle();
}

// Moves the clock in one jump and drains the loop once. Where the stages in between matter, call
// it in small slices, as the scroll loops here do with 1/60 s.
void AppHarness::wait(double seconds)
{
    m_clock->advance(seconds);
    runUntilIdle();
}

// Blocks while a person uses the app in a real window. Returns false at once when there is no
// display or the window cannot be opened.
bool AppHarness::showInWindow(const std::string& title)
{
    if (!WindowHost::displayAvailable())
        return false;
    WindowHost host;
    if (!host.open(title))
        return false;
    auto last = std::chrono::steady_clock::now();
    while (host.step(0.05)) {
        const auto now = std::chrono::steady_clock::now();
        // Feeds the real time since the last step to the manual clock, so timers and animations
        // run at their natural speed.
        m_clock->advance(std::chrono::duration<double>(now - last).count());
        last = now;
    }
    host.close();
    return true;
}

// Finding -------------------------------------------------------------------------------------------

std::vector<std::shared_ptr<UIView>> AppHarness::allViews() const
{
    // Pending layout is carried out first, so frames are current and views made during layout are
    // included.
    UIApplication::sharedApplication().layoutWindows();
    std::vector<std::shared_ptr<UIView>> out;
    for (auto& window : UIApplication::sharedApplication().visibleWindows())
        collect(window, out);
    return out;
}

// If several views share the tag, the first in drawing order is returned, the one furthest back.
std::shared_ptr<UIView> AppHarness::findViewWithTag(int tag) const
{
    for (auto& view : allViews()) {
        if (view->tag() == tag)
            return view;
    }
    return nullptr;
}

// Compares the whole text exactly; a part of it or another letter case does not match. Null when
// nothing matches.
std::shared_ptr<UILabel> AppHarness::findLabel(const std::string& text) const
{
    for (auto& label : findViews<UILabel>()) {
        if (label->text() == text)
            return label;
    }
    return nullptr;
}

std::shared_ptr<UIButton> AppHarness::findButton(const std::string& title) const
{
    for (auto& button : findViews<UIButton>()) {
        if (button->currentTitle() == title)
            return button;
    }
    return nullptr;
}

// Keeps duplicates and skips empty labels, so the list can be longer than the set of distinct
// texts.
std::vector<std::string> AppHarness::visibleTexts() const
{
    std::vector<std::string> texts;
    for (auto& label : findViews<UILabel>()) {
        if (!label->text().empty())
            texts.push_back(label->text());
    }
    return texts;
}

// Tells whether the view hangs in a window with nothing hidden or transparent above it. Position,
// clipping and views lying in front are not considered; shownPart deals with the first two.
bool AppHarness::isOnScreen(const UIView& view)
{
    const UIView* v = &view;
    for (; v; v = v->superview()) {
        if (v->isHidden() || v->alpha() <= 0.01)
            return false;
        // Stops on the root instead of running off the end, as the cast below needs the topmost
        // view.
        if (!v->superview())
            break;
    }
    return v && dynamic_cast<const UIWindow*>(v) != nullptr;
}

// Takes a rectangle in the view's own coordinates and trims it by each clipping view up the chain,
// the view itself included. For example, a part spanning 80 to 130 down the window, inside a
// clipping parent that ends at 100, comes back 20 high.
CGRect AppHarness::shownPart(const UIView& view, const CGRect& rect)
{
    CGRect shown = view.convertRectToView(rect, nullptr);
    for (const UIView* clip = &view; clip; clip = clip->superview()) {
        if (clip->clipsToBounds())
            shown = CGRectIntersection(shown, clip->convertRectToView(clip->bounds(), nullptr));
    }
    return CGRectIntersection(shown, UIScreen::mainScreen().bounds());
}

// Acting --------------------------------------------------------------------------------------------

CGPoint AppHarness::screenCentre(const UIView& view)
{
    // The middle of the bounds, not half the size: a scroll view's bounds begin at its content
    // offset, so with offset 300 and height 400 the middle is 500, which converts back to the
    // centre of what is showing.
    CGRect b = view.bounds();
    CGPoint inWindow = view.convertPointToView(CGPointMake(CGRectGetMidX(b), CGRectGetMidY(b)), nullptr);
    // Touches are sent in screen points, so the window's origin is added: (50, 20) in a window at
    // (10, 100) becomes (60, 120).
    if (UIWindow* window = view.window())
        return CGPointMake(inWindow.x + window->frame().origin.x, inWindow.y + window->frame().origin.y);
    return inWindow;
}

// Returns false if the touch is not taken at Began, and then sends no Ended. The loop runs between
// the two so that the press is handled before the release.
bool AppHarness::tapAt(CGPoint point)
{
    runUntilIdle();
    auto& app = UIApplication::sharedApplication();
    if (!app.sendTouch(kFinger, UITouchPhase::Began, point))
        return false;
    runUntilIdle();
    app.sendTouch(kFinger, UITouchPhase::Ended, point);
    runUntilIdle();
    return true;
}

// Layout settles before the centre is worked out, since it may still move the view. The touch goes
// to a point, so a view lying in front receives it instead.
bool AppHarness::tap(const UIView& view)
{
    runUntilIdle();
    return tapAt(screenCentre(view));
}

// Presses at force 1, raises it on the spot to 480 / 72, about 6.67, and lets go at 0. The loop
// runs at full force, so the firm press is handled before the release.
bool AppHarness::forcePress(const UIView& view)
{
    runUntilIdle();
    CGPoint point = screenCentre(view);
    auto& app = UIApplication::sharedApplication();
    double firm = 480.0 / 72.0;
    if (!app.sendTouch(kFinger, UITouchPhase::Began, point, 1))
        return false;
    app.sendTouch(kFinger, UITouchPhase::Moved, point, firm);
    runUntilIdle();
    app.sendTouch(kFinger, UITouchPhase::Ended, point, 0);
    runUntilIdle();
    return true;
}

std::shared_ptr<UIDialogWindow> AppHarness::frontDialog() const
{
    // Visible windows come back to front last; the frontmost dialog is the last one.
    std::shared_ptr<UIDialogWindow> front;
    for (auto& window : UIApplication::sharedApplication().visibleWindows()) {
        if (auto dialog = std::dynamic_pointer_cast<UIDialogWindow>(window))
            front = dialog;
    }
    return front;
}

// No value means no dialog, which a test can tell from a dialog whose texts are empty.
std::optional<AppHarness::AlertTexts> AppHarness::alertTexts() const
{
    auto dialog = frontDialog();
    if (!dialog)
        return std::nullopt;
    AlertTexts texts { dialog->titleText(), dialog->messageText(), {} };
    // The buttons carry their index as their tag; list them by it.
    auto buttons = dialog->buttons();
    // Sorts a copy, so the dialog's own order is untouched.
    std::sort(buttons.begin(), buttons.end(), [](const auto& a, const auto& b) { return a->tag() < b->tag(); });
    for (auto& button : buttons)
        texts.buttons.push_back(button->currentTitle());
    return texts;
}

// Closes the visible alerts as if button 0 had been chosen, without animation. An alert that
// appears while the loop drains at the end is left standing.
void AppHarness::dismissAlerts()
{
    for (auto& alert : UIAlertView::visibleAlerts())
        alert->dismissWithClickedButtonIndex(0, false);
    runUntilIdle();
}

bool AppHarness::tapAlertButton(const std::string& title)
{
    auto dialog = frontDialog();
    if (!dialog)
        return false;
    for (auto& button : dialog->buttons()) {
        if (button->currentTitle() == title) {
            // An own reference keeps the button alive while the tap closes the dialog that held
            // it.
            auto keep = button;
            return tap(*keep);
        }
    }
    return false;
}

// The slide is negative because y grows downwards: 60 points up.
bool AppHarness::peek(const UIView& view, bool revealActions)
{
    runUntilIdle();
    return peekAndSlide(screenCentre(view), 0, revealActions ? -60 : 0);
}

// Returns whether the key window changed under the deep press, which is taken as the sign of a
// preview. That is read before the slide, so the slide cannot alter the answer.
bool AppHarness::peekAndSlide(CGPoint point, double dx, double dy, int steps)
{
    runUntilIdle();
    auto& app = UIApplication::sharedApplication();
    auto before = app.keyWindow();
    // Comes to 4.0, deeper than the first touch but short of the 6.67 that forcePress uses.
    double deep = 0.6 * 480.0 / 72.0;
    if (!app.sendTouch(kFinger, UITouchPhase::Began, point, 1))
        return false;
    app.sendTouch(kFinger, UITouchPhase::Moved, point, deep);
    runUntilIdle();
    bool shown = app.keyWindow() != before;
    if (dx != 0 || dy != 0) {
        steps = std::max(1, steps);
        for (int step = 1; step <= steps; ++step) {
            m_clock->advance(0.016);
            // Each position is worked out from the start, so rounding does not add up: dy -60 in 6
            // steps gives -10, -20 and so on to -60. The clock moves between them, giving the
            // slide a speed.
            app.sendTouch(kFinger, UITouchPhase::Moved, CGPointMake(point.x + dx * step / steps, point.y + dy * step / steps), deep);
        }
        // The finger must lift where the slide ended, not where it began.
        point = CGPointMake(point.x + dx, point.y + dy);
    }
    app.sendTouch(kFinger, UITouchPhase::Ended, point, 0);
    runUntilIdle();
    // Anything the gesture threw (it should throw nothing) comes to rest before the caller looks.
    for (int i = 0; i < 600 && anyScrollViewMoving(); ++i)
        wait(1.0 / 60);
    return shown;
}

// Leaves the finger down: after true the caller must send Ended. After false no touch began and
// none is owed. For example, dy -200 from y 400 in 4 moves goes through 350, 300, 250 and 200,
// with interval seconds of clock time before each.
bool AppHarness::moveFinger(CGPoint from, double dx, double dy, int moves, double interval)
{
    runUntilIdle();
    auto& app = UIApplication::sharedApplication();
    if (!app.sendTouch(kFinger, UITouchPhase::Began, from))
        return false;
    moves = std::max(1, moves);
    for (int i = 1; i <= moves; ++i) {
        double t = double(i) / moves;
        // A finger moves over time; let the clock follow so velocities make sense.
        m_clock->advance(interval);
        app.sendTouch(kFinger, UITouchPhase::Moved, CGPointMake(from.x + dx * t, from.y + dy * t));
        runUntilIdle();
    }
    return true;
}

// Lifts straight after the last move and does not wait for scrolling to end, unlike dragFrom.
void AppHarness::drag(CGPoint from, CGPoint to, int steps)
{
    if (!moveFinger(from, to.x - from.x, to.y - from.y, steps, 0.016))
        return;
    UIApplication::sharedApplication().sendTouch(kFinger, UITouchPhase::Ended, to);
    runUntilIdle();
}

void AppHarness::dragBy(const UIView& view, double dx, double dy, bool fling, int steps)
{
    dragFrom(screenCentre(view), dx, dy, fling, steps);
}

// Drags and returns once scrolling has come to rest, or after the limit below.
void AppHarness::dragFrom(CGPoint from, double dx, double dy, bool fling, int steps)
{
    if (!moveFinger(from, dx, dy, steps, 0.016))
        return;
    auto& app = UIApplication::sharedApplication();
    CGPoint to = CGPointMake(from.x + dx, from.y + dy);
    if (!fling) {
        // Holding still for 0.2 s before lifting takes the speed out of the drag, so the list
        // stays where the finger left it; a fling skips this.
        m_clock->advance(0.2);
        app.sendTouch(kFinger, UITouchPhase::Stationary, to);
    }
    app.sendTouch(kFinger, UITouchPhase::Ended, to);
    runUntilIdle();
    // 600 slices of 1/60 s bound the wait to 10 s of clock time.
    for (int i = 0; i < 600 && anyScrollViewMoving(); ++i)
        wait(1.0 / 60);
}

// The caller sets the speed through moves and interval: 300 points in 5 moves of 0.01 s is 6000
// points a second. Returns while the list may still be gliding, so a test can look at it or touch
// it midway.
void AppHarness::flick(CGPoint from, double dx, double dy, int moves, double interval)
{
    if (!moveFinger(from, dx, dy, moves, interval))
        return;
    UIApplication::sharedApplication().sendTouch(kFinger, UITouchPhase::Ended, CGPointMake(from.x + dx, from.y + dy));
    runUntilIdle();
}

// Sends one event per notch with the loop drained between them. The sign gives the direction and
// zero sends nothing.
void AppHarness::wheel(const UIView& view, int notches)
{
    runUntilIdle();
    const CGPoint at = screenCentre(view);
    for (int notch = 0; notch < std::abs(notches); ++notch) {
        WindowHost::scrollWheel(at.x, at.y, 0, notches < 0 ? -1 : 1);
        runUntilIdle();
    }
    for (int i = 0; i < 600 && anyScrollViewMoving(); ++i)
        wait(1.0 / 60);
}

bool AppHarness::anyScrollViewMoving() const
{
    for (auto& scroll : findViews<UIScrollView>()) {
        if (scroll->isDecelerating() || scroll->isDragging())
            return true;
    }
    return false;
}

namespace {

// The characters of a text one at a time, as a keyboard sends them.
std::vector<std::string> utf8Characters(const std::string& text)
{
    std::vector<std::string> out;
    size_t i = 0;
    while (i < text.size()) {
        // The lead byte gives the length: C3 A9 is one two-byte piece, E2 82 AC one of three. A
        // combining accent comes out as a piece of its own. If the text ends inside a character,
        // substr returns the bytes that are left.
        size_t length = 1;
        unsigned char c = static_cast<unsigned char>(text[i]);
        if (c >= 0xF0)
            length = 4;
        else if (c >= 0xE0)
            length = 3;
        else if (c >= 0xC0)
            length = 2;
        out.push_back(text.substr(i, length));
        i += length;
    }
    return out;
}

// The name a key goes by: its accessibility label, else a button's title.
std::string keyName(const UIView& view)
{
    if (!view.accessibilityLabel().empty())
        return view.accessibilityLabel();
    if (auto* button = dynamic_cast<const UIButton*>(&view))
        return button->currentTitle();
    // An empty name marks a view that is not a key; keyboardKeys leaves it out.
    return {};
}

}

// Looks in the keyboard's own window only, so a button of the app with the same title is not
// mistaken for a key. Empty when there is no keyboard.
std::vector<std::shared_ptr<UIView>> AppHarness::keyboardKeys() const
{
    std::vector<std::shared_ptr<UIView>> keys;
    auto window = UIKeyboard::shared().keyboardWindow();
    if (!window)
        return keys;
    UIApplication::sharedApplication().layoutWindows();
    std::vector<std::shared_ptr<UIView>> views;
    collect(window, views);
    for (auto& view : views) {
        if (view != window && !keyName(*view).empty() && isOnScreen(*view))
            keys.push_back(view);
    }
    return keys;
}

// Counts the dark pixels in the bottom left cell of the keyboard, a third of its width and a
// quarter of its height. A 320 x 216 pad ending at y 480 gives a cell from y 426; at scale 2 that
// is rows 852 to 959 and columns 0 to 212.
int AppHarness::doneKeyInk()
{
    runUntilIdle();
    const CGRect pad = UIKeyboard::shared().frame();
    const CGRect cell = CGRectMake(0, CGRectGetMaxY(pad) - pad.size.height / 4, pad.size.width / 3, pad.size.height / 4);
    const double scale = 2;
    auto shot = ScreenRenderer::render(scale);
    int count = 0;
    for (int y = int(cell.origin.y * scale); y < int(CGRectGetMaxY(cell) * scale); ++y) {
        for (int x = int(cell.origin.x * scale); x < int(CGRectGetMaxX(cell) * scale); ++x) {
            const RGBA8 p = shot->pixel(x, y);
            count += p.r < 90 && p.g < 90 && p.b < 90;
        }
    }
    return count;
}

// Tells whether the form's key and the pad's own title look like one: hiding the key must change
// the ink by less than a tenth. 210 against 200 passes, as 100 is below 200; 260 against 200 does
// not, as 600 is not.
bool AppHarness::showsOneDoneTitle(UIView& formKey)
{
    const int shown = doneKeyInk();
    const bool wasHidden = formKey.isHidden();
    formKey.setHidden(true);
    const int padAlone = doneKeyInk();
    // Puts back the state the caller had, which may itself have been hidden.
    formKey.setHidden(wasHidden);
    runUntilIdle();
    return padAlone > 0 && std::abs(shown - padAlone) * 10 < padAlone;
}

// A missing key fails the test here, so callers need not report it again. On success the keyboard
// stays in the layout where the key was found.
bool AppHarness::tapKey(const std::string& name)
{
    runUntilIdle();
    auto shown = [&] {
        std::string names;
        for (auto& key : keyboardKeys())
            names += (names.empty() ? "" : " ") + keyName(*key);
        return names;
    };
    if (!UIKeyboard::shared().keyboardWindow()) {
        ADD_FAILURE() << "no keyboard on screen to type \"" << name << "\" with";
        return false;
    }
    // Each layout (known by the keys it shows) has its shift and layout keys tried in turn until the key
    // turns up or every layout reached has been seen through.
    std::map<std::string, size_t> tried;
    for (int step = 0; step < 16; ++step) {
        std::vector<std::shared_ptr<UIView>> switches;
        for (auto& key : keyboardKeys()) {
            std::string keyLabel = keyName(*key);
            if (keyLabel == name) {
                tap(*key);
                return true;
            }
            if (keyLabel == UIKeyboardShiftKeyLabel || keyLabel == UIKeyboardMoreKeyLabel)
                switches.push_back(key);
        }
        // A layout seen for the first time starts at 0. With a shift and a layout key, the first
        // visit taps one, the second the other, and a third ends the search.
        size_t& next = tried[shown()];
        if (next >= switches.size())
            break;
        tap(*switches[next++]);
    }
    ADD_FAILURE() << "the keyboard on screen has no key \"" << (name == "\n" ? "\\n" : name) << "\" in any of its layouts (last shown: "
                  << shown() << ")";
    return false;
}

// Stops at the first character that cannot be typed, as tapKey has already recorded the failure; a
// newline becomes the return key.
void AppHarness::typeText(const std::string& text)
{
    runUntilIdle();
    for (auto& character : utf8Characters(text)) {
        if (!tapKey(character == "\n" ? std::string(UIKeyboardReturnKeyLabel) : character))
            return;
    }
}

void AppHarness::typeWithDesktopKeys(const std::string& text)
{
    runUntilIdle();
    for (auto& character : utf8Characters(text)) {
        // Asked again for each character, since handling one may move the focus. With no first
        // responder the character is dropped.
        if (auto* responder = UIResponder::currentFirstResponder())
            responder->insertText(character);
        runUntilIdle();
    }
}

// Reading -------------------------------------------------------------------------------------------

std::shared_ptr<UIWindow> AppHarness::keyWindow() const
{
    return UIApplication::sharedApplication().keyWindow();
}

std::string AppHarness::className(const UIViewController* screen)
{
    return ShellScreens::classNameOf(screen);
}

// Finds the screen a user would say is in front. It starts from a window at normal level or below,
// so windows above that, such as alerts, do not count, and prefers the key window if it qualifies.
// From there it follows presented screens, then navigation stacks, then the frontmost child. The
// result is a plain pointer that does not keep the screen alive.
UIViewController* AppHarness::topScreen() const
{
    std::shared_ptr<UIViewController> current;
    for (auto& window : UIApplication::sharedApplication().visibleWindows()) {
        if (window->rootViewController() && window->windowLevel() <= UIWindowLevelNormal)
            current = window->rootViewController();
    }
    if (auto key = keyWindow(); key && key->rootViewController() && key->windowLevel() <= UIWindowLevelNormal)
        current = key->rootViewController();
    if (!current)
        return nullptr;
    auto order = allViews();
    auto drawIndex = [&order](const UIViewController& c) -> long {
        // Asked first because view() would load a view that does not exist yet, and merely looking
        // must not change the app.
        if (!c.isViewLoaded())
            return -1;
        auto view = const_cast<UIViewController&>(c).view();
        auto it = std::find(order.begin(), order.end(), view);
        return it == order.end() ? -1 : long(it - order.begin());
    };
    // The depth limit ends the walk even if controllers refer to each other in a circle.
    for (int depth = 0; depth < 64; ++depth) {
        if (auto presented = current->presentedViewController()) {
            current = presented;
            continue;
        }
        if (auto* nav = dynamic_cast<UINavigationController*>(current.get())) {
            if (auto top = nav->topViewController()) {
                current = top;
                continue;
            }
            break;
        }
        // Another container: the child drawn frontmost.
        std::shared_ptr<UIViewController> front;
        long best = -1;
        for (auto& child : current->childViewControllers()) {
            long index = drawIndex(*child);
            // Children that are not drawn have index -1 and cannot win. With children at 5 and 40
            // the one at 40 is taken; with none drawn the container itself is the answer.
            if (index > best) {
                best = index;
                front = child;
            }
        }
        if (!front)
            break;
        current = front;
    }
    return current.get();
}

// Returns the path of the picture, or an empty string if it could not be written; a folder that
// cannot be created shows up the same way.
std::string AppHarness::screenshot(const std::string& name)
{
    fs::path folder = std::getenv("TALVEX_SCREENSHOTS") ? fs::path(std::getenv("TALVEX_SCREENSHOTS")) : fs::current_path() / "test-screenshots";
    std::error_code error;
    fs::create_directories(folder, error);
    fs::path path = folder / (name + ".png");
    if (!HeadlessHost::writeScreenshot(path.string()))
        return {};
    return path.string();
}
