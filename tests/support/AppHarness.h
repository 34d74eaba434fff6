#pragma once
// Drives the application in a test the way a person would: a fresh home folder, the manual clock, the
// headless host; finds views by class, tag or text; taps, drags and types through the same hit testing
// and touches as the window host; reads the top screen and the visible texts; saves screenshots.
// One harness per test; it resets the platform's shared state when made and when destroyed.
#include "platform/foundation/ManualClock.h"
#include "platform/foundation/Value.h"
#include "platform/graphics/Geometry.h"
#include "platform/ui/UIView.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class AppDelegate;
class BrokerSimulator;
class UIButton;
class UIDialogWindow;
class UILabel;
class UIViewController;
class UIWindow;

class AppHarness {
public:
    AppHarness();
    ~AppHarness();
    AppHarness(const AppHarness&) = delete;
    AppHarness& operator=(const AppHarness&) = delete;

    ManualClock& clock() { return *m_clock; }

    // The broker-server simulator on a free loopback port, started on first use.
    BrokerSimulator& simulator();
    // Stops the simulator and starts another on the same port with its books read from a state file, as
    // talvex-sim restarted with --state; the sessions of the first end with it. Answers the refusal, if any.
    std::optional<std::string> restartSimulator(const std::string& stateFile);
    // Replaces the simulator by a fresh one on another port, as the app's built-in simulator is at each
    // start on the home (so its content address changes too, and its own messages keep the day the home
    // kept); false when it cannot start.
    bool startSimulatorAnew();
    // Gives the app this server address at launch instead of the simulator's, as `talvex --server` does
    // (the broker functions and the content side there); for a server that is not up when the app starts.
    void setServerAddress(std::string address) { m_serverAddress = std::move(address); }
    // Installs the application delegate, points the request channel at the simulator and launches the
    // app with the launch options (the splash screen then runs); answers the delegate.
    std::shared_ptr<AppDelegate> launchApp(const Value& launchOptions = {});
    // The launch alone, with nothing run after it: what a test sees before any reply can have come in.
    std::shared_ptr<AppDelegate> startApp(const Value& launchOptions = {});
    // By default waitForFirstScreen also passes the first use as a user would: it closes the drawer the watch
    // list opened on the first run and the guide picture, so that tests start from a quiet first screen.
    // Off, the first screen is left as the first run shows it.
    void setPassFirstUse(bool pass) { m_passFirstUse = pass; }
    // Runs the app until the start-up screen has made way for the first real screen (leaving the guide pages
    // that follow a first menu download): replies are awaited
    // in real time and the clock moves on in steps of 0.1 s (for the start-up screen's own timers), for at
    // most the given seconds of the app's clock. Answers whether the start-up screen has gone.
    bool waitForFirstScreen(double clockSeconds = 30);
    // launchApp, then waitForFirstScreen.
    std::shared_ptr<AppDelegate> launchToFirstScreen(const Value& launchOptions = {});
    // Ends the app as the user's quit does (what it keeps is written) and forgets it as a new process would;
    // the home folder and the simulator stay, so the next launch is a later start on a used home.
    void quitApp();
    // Ends the app as quitApp does and makes the next launch a start on another phone against the same
    // simulator: TALVEX_HOME points at the folder given (a home this harness used before) or, by default,
    // at a new empty one. Answers the home now in use; every home the harness made goes with it.
    std::string switchHome(const std::string& folder = {});
    // How long a wait for replies may take before it counts as never answered: a bound for a hang, not a
    // moment waited for, so generous enough for a loaded machine (a CI run on two cores), where one reply
    // the tests see in a tenth of a second alone can take many seconds.
    static constexpr double kRepliesBoundSeconds = 60;
    // Turns the main loop, waiting in real time for replies, until the predicate holds (at most the
    // seconds given); answers whether it holds. A change made by another thread with no word to the main
    // loop (the simulator's count of requests under way) is seen too.
    bool runUntil(const std::function<bool()>& predicate, double realSeconds = kRepliesBoundSeconds);
    // Turns the main loop until the request channel has nothing pending and no transfer is under way (see
    // isWorkUnderWay), at most the given real seconds; answers whether that holds.
    bool waitForReplies(double realSeconds = kRepliesBoundSeconds);
    // Runs the app until the predicate holds, moving the clock on in steps (for the app's timers: retries,
    // countdowns, refreshes) only while no transfer or background job is under way: a reply is awaited in
    // real time before the clock moves again, so no timer fires ahead of a reply it must follow, however
    // slow the machine. At most the given seconds of the app's clock; answers whether the predicate holds.
    bool runWithClockUntil(const std::function<bool()>& predicate, double clockSeconds = 30, double step = 0.1);
    // Whether a transfer (a cancelled one on the wire too) or a background job is under way: when none is,
    // every request that reached the simulator has been answered and logged there.
    static bool isWorkUnderWay();
    // The temporary folder TALVEX_HOME points at for this test.
    const std::string& homeDirectory() const { return m_home; }

    // Runs posted work, due timers and layout until nothing more is ready (time does not move).
    void runUntilIdle();
    // Moves the clock on (firing the timers that fall due on the way), then runs until idle.
    void wait(double seconds);

    // Views in the visible windows (front window last), depth first in subview order.
    std::vector<std::shared_ptr<UIView>> allViews() const;
    template<typename T>
    std::vector<std::shared_ptr<T>> findViews() const
    {
        std::vector<std::shared_ptr<T>> result;
        for (auto& view : allViews()) {
            if (auto typed = std::dynamic_pointer_cast<T>(view))
                result.push_back(std::move(typed));
        }
        return result;
    }
    std::shared_ptr<UIView> findViewWithTag(int tag) const;
    // The first label showing exactly this text on screen (hidden ones are skipped).
    std::shared_ptr<UILabel> findLabel(const std::string& text) const;
    // The first button on screen whose current title is this text.
    std::shared_ptr<UIButton> findButton(const std::string& title) const;
    // The texts of every label and button title on screen, in drawing order.
    std::vector<std::string> visibleTexts() const;
    // Whether the view and all its ancestors are shown, in a visible window.
    static bool isOnScreen(const UIView& view);
    // What the screen shows of a rectangle of the view (in its coordinates), in screen points: the
    // rectangle cut by the view's and every ancestor's clipping and by the screen's edges.
    static CGRect shownPart(const UIView& view, const CGRect& rect);

    // A tap in the middle of the view (or at a screen point); answers whether a window took the touch.
    bool tap(const UIView& view);
    bool tapAt(CGPoint screenPoint);
    // A press all the way down (ctrl + click in the window host): a preview registered there commits.
    bool forcePress(const UIView& view);
    // A press deep enough to preview but not to commit (a right click in the window host). With
    // revealActions the finger slides up before lifting, so the preview stays with its actions to tap;
    // otherwise the lift closes it. Answers whether a preview showed.
    bool peek(const UIView& view, bool revealActions = true);
    // The same from a screen point, the finger then moved by (dx, dy) in `steps` moves 16 ms apart (one
    // long step is a flick) and lifted there.
    bool peekAndSlide(CGPoint point, double dx, double dy, int steps = 5);
    // A finger pulled from one screen point to another in steps, then lifted.
    void drag(CGPoint from, CGPoint to, int steps = 10);
    // Drags from the middle of the view by (dx, dy) in steps of 16 ms, lifts (at once, which throws the
    // content, or after resting when `fling` is off), then waits until no scroll view is decelerating.
    void dragBy(const UIView& view, double dx, double dy, bool fling = true, int steps = 10);
    // The same from a screen point (for views wider than the screen).
    void dragFrom(CGPoint from, double dx, double dy, bool fling = true, int steps = 10);
    // A finger thrown from a screen point by (dx, dy) in `moves` quick moves `interval` seconds apart and
    // lifted at once; what it throws is left gliding (nothing waits for it to come to rest).
    void flick(CGPoint from, double dx, double dy, int moves = 6, double interval = 0.016);
    // Turns the window's mouse wheel over the middle of the view by `notches` (< 0 towards the content's
    // end), as the window host turns it into touches, then waits until no scroll view is moving.
    void wheel(const UIView& view, int notches);
    // Whether any scroll view on screen is still moving by itself.
    bool anyScrollViewMoving() const;
    // What the frontmost system alert or action sheet shows: title, message and button titles in index
    // order; nothing when none is shown.
    struct AlertTexts {
        std::string title;
        std::string message;
        std::vector<std::string> buttons;
    };
    std::optional<AlertTexts> alertTexts() const;
    // Taps the button with this title on the frontmost alert or action sheet; answers whether it was there.
    bool tapAlertButton(const std::string& title);
    // Closes every system alert with its first button, then runs until idle.
    void dismissAlerts();

    // Types as a finger does: each character by a tap on the key of the keyboard on screen that types it
    // (the standard keys or a field's own input view), changing layout with its shift and layout keys
    // first where needed; "\n" taps the return (or done) key. A character the keyboard shown cannot type
    // fails the test, naming it, and ends the typing.
    void typeText(const std::string& text);
    // Taps the key of the keyboard on screen with this name (a character, or a key label such as
    // UIKeyboardDeleteKeyLabel), changing layout first where needed; a missing key fails the test.
    bool tapKey(const std::string& name);
    // The keys of the keyboard on screen (views named by an accessibility label or a button title).
    std::vector<std::shared_ptr<UIView>> keyboardKeys() const;
    // The black ink the screen shows in the number pad's bottom-left key, in pixels: its own 完成 or a
    // form's key laid over it (two titles a few points apart show more ink than one).
    int doneKeyInk();
    // Whether one 完成 shows there with the form's key laid over the pad: as much ink as the pad's own title
    // alone shows while the form's key is hidden (within a tenth, for the few points between them).
    bool showsOneDoneTitle(UIView& formKey);
    // Keyboard text as the desktop keys of the window host send it: straight to the first responder,
    // whatever keyboard shows (for text a phone user types through an input method, such as Chinese).
    void typeWithDesktopKeys(const std::string& text);
    // The screen's centre of a view.
    static CGPoint screenCentre(const UIView& view);

    // The key window and the screen the user looks at (following presentations and navigation stacks).
    std::shared_ptr<UIWindow> keyWindow() const;
    UIViewController* topScreen() const;
    // The class a screen stands for: a placeholder's class name, else the screen's own class; empty for none.
    static std::string className(const UIViewController* screen);

    // Shows the app in a real window until the window is closed, the manual clock following real time, so
    // that a person (or xdotool) can use a screen that nothing in the app opens; false when no window opens.
    bool showInWindow(const std::string& title);

    // Writes the screen as "<name>.png" in the screenshot folder ($TALVEX_SCREENSHOTS, else
    // "test-screenshots" under the working folder); answers the path, empty on failure.
    std::string screenshot(const std::string& name);

private:
    // Puts the finger down at `from` and moves it by (dx, dy) in `moves` steps `interval` seconds apart;
    // false when nothing took the touch.
    bool moveFinger(CGPoint from, double dx, double dy, int moves, double interval);
    void resetPlatform();
    std::shared_ptr<UIDialogWindow> frontDialog() const;
    void passFirstUse();

    std::unique_ptr<BrokerSimulator> m_simulator;
    std::optional<std::string> m_serverAddress;
    std::shared_ptr<ManualClock> m_clock;
    std::string m_home;
    // Every temporary home made, m_home among them.
    std::vector<std::string> m_homes;
    std::string m_previousHome;
    bool m_hadHome { false };
    bool m_passFirstUse { true };
};
