// A screen may close itself from inside any of its own calls and go on there: a touch on a button or a
// gesture, a scroll view's drag or glide ending, a row chosen, an alert's button, a timer and a reply.
// Each way a screen leaves (its window's root or a drawer's centre replaced, a presentation dismissed)
// keeps it until that call has returned, its disappearance heard when it leaves, and releases it then.
// The screen takes its delegate calls through a weak reference that does not keep it, as screens here do.
#include "tests/support/AppHarness.h"
#include "tests/support/LoopbackServer.h"

#include "platform/foundation/NSTimer.h"
#include "platform/net/HTTPRequest.h"
#include "platform/services/DrawerController.h"
#include "platform/ui/UIAlertView.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UIScrollView.h"
#include "platform/ui/UITableView.h"
#include "platform/ui/UITableViewCell.h"
#include "platform/ui/UITapGestureRecognizer.h"
#include "platform/ui/UIWindow.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// Checks that a screen may remove itself in the middle of a call made to it, for eight kinds of
// call and three ways out. The test builds a scene that shows the screen and gives it a `leave`
// closure fitting the way out, then triggers the call. The triggers all end in `leaveFromOwnCall`,
// which logs, runs the closure and logs again, while `viewDidDisappear` writes to the same log.
// The proof is the order of those three entries and a weak pointer that has expired afterwards.
// The test must let go of its own strong pointer before the trigger.
enum class Call { Button, Gesture, DragEnd, GlideEnd, RowChosen, AlertButton, Timer, Reply };
// The way decides how the scene installs the screen as well as how the screen leaves. The test
// loops over the ways inside one case, so a failure is told apart by the trace from `nameOf`.
enum class Way { RootReplaced, CentreReplaced, Dismissed };

const char* nameOf(Way way)
{
    switch (way) {
    case Way::RootReplaced: return "root replaced";
    case Way::CentreReplaced: return "drawer centre replaced";
    case Way::Dismissed: return "dismissed";
    }
    return "";
}

class SelfClosingScreen : public UIViewController, public UITableViewDataSource, public UITableViewDelegate,
                          public UIAlertViewDelegate {
public:
    // The log is kept by reference and is written to until the screen's last call ends, so it must
    // outlive the screen.
    SelfClosingScreen(Call call, std::vector<std::string>& log)
        : m_call(call)
        , m_log(log)
    {
    }
    // Filled in by the scene after construction. It has to be set before the call is triggered,
    // because running an empty `std::function` throws.
    std::function<void()> leave;

    // Builds the one control that `m_call` needs and leaves the other pointers null.
    void viewDidLoad() override
    {
        auto root = view();
        const CGRect area = CGRectMake(0, 100, 320, 300);
        switch (m_call) {
        case Call::Button:
            m_button = std::make_shared<UIButton>(area, UIButtonType::Custom);
            m_button->addTarget(this, &SelfClosingScreen::leaveFromOwnCall, UIControlEventTouchUpInside);
            root->addSubview(m_button);
            break;
        case Call::Gesture:
            m_tappable = std::make_shared<UIView>(area);
            m_tappable->addGestureRecognizer(std::make_shared<UITapGestureRecognizer>(
                TargetAction<UIGestureRecognizer>(this, &SelfClosingScreen::leaveFromOwnCall)));
            root->addSubview(m_tappable);
            break;
        case Call::DragEnd:
        case Call::GlideEnd:
            m_strip = std::make_shared<UIScrollView>(area);
            // Both drag cases share this strip. Its content is three widths wide but no taller
            // than the strip, so there is room to move sideways, and paging gives a released drag
            // a page edge to glide to.
            m_strip->setPagingEnabled(true);
            m_strip->setContentSize(CGSizeMake(3 * 320, 300));
            m_strip->setDelegate(weakRef<UIScrollViewDelegate>(this));
            root->addSubview(m_strip);
            break;
        case Call::RowChosen:
            m_table = std::make_shared<UITableView>(area);
            m_table->setDataSource(weakRef<UITableViewDataSource>(this));
            m_table->setDelegate(weakRef<UITableViewDelegate>(this));
            root->addSubview(m_table);
            break;
        // These have no control to build. The test starts them through `showAlert`, `startTimer`
        // or `sendRequest` once the screen is up.
        case Call::AlertButton:
        case Call::Timer:
        case Call::Reply:
            break;
        }
    }
    void viewDidDisappear(bool) override { m_log.push_back("didDisappear"); }

    void showAlert()
    {
        m_alert = std::make_shared<UIAlertView>("提示", "离开?", weakRef<UIAlertViewDelegate>(this), "好");
        m_alert->show();
    }
    void startTimer()
    {
        // The block captures a bare `this`, so it adds no owner that could keep the screen and
        // hide an early release.
        m_timer = NSTimer::scheduledTimerWithTimeInterval(0.5, lifetimeToken(), [this](NSTimer&) { leaveFromOwnCall(); }, false);
    }
    void sendRequest(const std::string& address)
    {
        m_request = HTTPRequest::requestWithURL("http://" + address + "/any");
        // The request is a member and stores the closures, so they take the token weakly. The lock
        // is a temporary that is gone before `leaveFromOwnCall` starts, so the handler holds
        // nothing while the screen leaves.
        std::weak_ptr<void> alive = lifetimeToken();
        auto answered = [this, alive](const std::shared_ptr<HTTPRequest>&) {
            if (alive.lock())
                leaveFromOwnCall();
        };
        m_request->setCompletionBlock(answered);
        // Success and failure share one handler, so the screen leaves whichever way the request
        // ends.
        m_request->setFailedBlock(answered);
        m_request->startAsynchronous();
    }

    // This and the three accessors below dereference a pointer that is null unless the screen was
    // built for the matching call and its view has loaded.
    UIButton& button() { return *m_button; }
    UIView& tappable() { return *m_tappable; }
    UIScrollView& strip() { return *m_strip; }
    UITableView& table() { return *m_table; }

    void scrollViewDidEndDragging(UIScrollView&, bool) override
    {
        // One drag can report both its end and the end of the glide. Without this check the glide
        // case would already leave when the finger lifts.
        if (m_call == Call::DragEnd)
            leaveFromOwnCall();
    }
    void scrollViewDidEndDecelerating(UIScrollView&) override
    {
        if (m_call == Call::GlideEnd)
            leaveFromOwnCall();
    }
    int numberOfRowsInSection(UITableView&, int) override { return 3; }
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView&, const NSIndexPath&) override
    {
        return std::make_shared<UITableViewCell>();
    }
    void didSelectRowAtIndexPath(UITableView&, const NSIndexPath&) override { leaveFromOwnCall(); }
    void alertViewClickedButtonAtIndex(UIAlertView*, int) override { leaveFromOwnCall(); }

private:
    void leaveFromOwnCall()
    {
        m_log.push_back("leaving");
        // Runs a local copy, so the closure being executed does not sit inside the screen it is
        // removing.
        auto go = leave;
        go();
        // Still inside its own call: what it holds is its own until the call returns.
        m_log.push_back(m_strip ? "after leaving, strip at " + std::to_string(int(m_strip->contentOffset().x)) : "after leaving");
    }

    Call m_call;
    std::vector<std::string>& m_log;
    std::shared_ptr<UIButton> m_button;
    std::shared_ptr<UIView> m_tappable;
    std::shared_ptr<UIScrollView> m_strip;
    std::shared_ptr<UITableView> m_table;
    std::shared_ptr<UIAlertView> m_alert;
    std::shared_ptr<NSTimer> m_timer;
    std::shared_ptr<HTTPRequest> m_request;
};

// The screen shown as the way it leaves needs; only the window (through its root) holds it.
struct SelfClosingScene {
    SelfClosingScene(Call call, Way way, std::vector<std::string>& log)
    {
        auto shown = std::make_shared<SelfClosingScreen>(call, log);
        screen = shown;
        switch (way) {
        case Way::RootReplaced:
            window->setRootViewController(shown);
            // A raw pointer, since a shared one would close a ring from window to screen to
            // closure and back. The window belongs to the scene, so it is still there when the
            // closure runs.
            shown->leave = [w = window.get()] { w->setRootViewController(std::make_shared<UIViewController>()); };
            window->makeKeyAndVisible();
            break;
        case Way::CentreReplaced: {
            // The screen sits inside a navigation controller here, so replacing the centre has to
            // release it through that extra owner.
            auto drawer = std::make_shared<DrawerController>(std::make_shared<UINavigationController>(shown),
                std::make_shared<UIViewController>());
            window->setRootViewController(drawer);
            shown->leave = [d = drawer.get()] {
                d->setCenterViewController(std::make_shared<UINavigationController>(std::make_shared<UIViewController>()), false);
            };
            window->makeKeyAndVisible();
            break;
        }
        case Way::Dismissed: {
            auto base = std::make_shared<UIViewController>();
            window->setRootViewController(base);
            window->makeKeyAndVisible();
            base->presentViewController(shown, false);
            // Capturing the shared pointer would make the screen own itself through `leave`, and
            // the expiry check could never pass.
            shown->leave = [s = shown.get()] { s->dismissViewControllerAnimated(false); };
            break;
        }
        }
    }
    std::shared_ptr<UIWindow> window { std::make_shared<UIWindow>() };
    // Weak, so the scene can report the release without delaying it.
    std::weak_ptr<SelfClosingScreen> screen;
};

class ClosedFromItsOwnCall : public ::testing::TestWithParam<Call> { };

TEST_P(ClosedFromItsOwnCall, TheScreenLivesUntilTheCallReturnsAndGoesThen)
{
    const Call call = GetParam();
    for (Way way : { Way::RootReplaced, Way::CentreReplaced, Way::Dismissed }) {
        SCOPED_TRACE(nameOf(way));
        AppHarness harness;
        LoopbackServer server(LoopbackServer::Kind::Responder);
        // Declared before the scene, so it is destroyed after the scene and whatever screen the
        // window still holds.
        std::vector<std::string> log;
        SelfClosingScene scene(call, way, log);
        // Lets the view load first, since the accessors below need the controls made in
        // `viewDidLoad`.
        harness.runUntilIdle();
        auto screen = scene.screen.lock();
        ASSERT_TRUE(screen);
        switch (call) {
        case Call::Button: {
            auto& button = screen->button();
            // Drops the test's strong pointer before the tap; otherwise the test itself would keep
            // the screen alive and prove nothing. The button reference stays good because the
            // screen still holds the button.
            screen.reset();
            EXPECT_TRUE(harness.tap(button));
            break;
        }
        case Call::Gesture: {
            auto& tappable = screen->tappable();
            screen.reset();
            EXPECT_TRUE(harness.tap(tappable));
            break;
        }
        case Call::DragEnd:
        case Call::GlideEnd: {
            auto& strip = screen->strip();
            screen.reset();
            harness.dragBy(strip, -120, 0);
            break;
        }
        case Call::RowChosen: {
            auto row = screen->table().cellForRowAtIndexPath(NSIndexPath::indexPathForRow(1, 0));
            ASSERT_TRUE(row);
            screen.reset();
            EXPECT_TRUE(harness.tap(*row));
            break;
        }
        case Call::AlertButton:
            screen->showAlert();
            screen.reset();
            harness.runUntilIdle();
            EXPECT_TRUE(harness.tapAlertButton("好"));
            break;
        case Call::Timer:
            screen->startTimer();
            screen.reset();
            // Longer than the timer's 0.5 seconds.
            harness.wait(1);
            break;
        case Call::Reply:
            screen->sendRequest(server.address());
            screen.reset();
            // A reply has no fixed delay, so this waits for the third log entry instead of a set
            // time.
            EXPECT_TRUE(harness.runUntil([&] { return log.size() >= 3; }));
            break;
        }
        harness.runUntilIdle();
        // An exact count also catches a screen that leaves or disappears twice, and stops the test
        // before the indexing below could run past the end.
        ASSERT_EQ(log.size(), 3u) << ::testing::PrintToString(log);
        EXPECT_EQ(log[0], "leaving");
        EXPECT_EQ(log[1], "didDisappear") << "it disappears as it leaves, before its call goes on";
        // Compares the beginning alone, because the strip cases add the scroll offset to this
        // entry.
        EXPECT_EQ(log[2].rfind("after leaving", 0), 0u);
        EXPECT_TRUE(scene.screen.expired()) << "released once its call is over";
    }
}

std::string callName(const ::testing::TestParamInfo<Call>& info)
{
    // Indexed by the enum's value, so the order must match `Call`. A new call needs a name here
    // and an entry in the list of values below.
    const char* names[] = { "Button", "Gesture", "DragEnd", "GlideEnd", "RowChosen", "AlertButton", "Timer", "Reply" };
    return names[int(info.param)];
}

INSTANTIATE_TEST_SUITE_P(EveryCall, ClosedFromItsOwnCall,
    ::testing::Values(Call::Button, Call::Gesture, Call::DragEnd, Call::GlideEnd, Call::RowChosen, Call::AlertButton,
        Call::Timer, Call::Reply),
    callName);

} // namespace
