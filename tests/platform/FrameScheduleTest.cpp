// What costs a frame: the host's frame tick draws only when something visible changed. The same value set
// again, a change under a hidden view and a spinner turning where it cannot be seen draw nothing; a new
// text draws once; a view that marks itself while it draws is drawn again at every tick, not hidden by
// the frame that drew it.
#include "platform/foundation/ManualClock.h"
#include "platform/foundation/NSRunLoop.h"
#include "platform/host/HeadlessHost.h"
#include "platform/ui/UIActivityIndicatorView.h"
#include "platform/ui/UIApplication.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIScreen.h"
#include "platform/ui/UIWindow.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// Asks to be drawn again from its own drawing.
class RestlessView : public UIView {
public:
    using UIView::UIView;
    void drawRect(CGContext&) override { setNeedsDisplay(); }
};

class FrameScheduleTest : public ::testing::Test {
public:
    void SetUp() override
    {
        NSRunLoop::resetForTesting();
        UIApplication::resetForTesting();
        UIScreen::resetForTesting();
        clock = ManualClock::install();
    }
    void TearDown() override
    {
        window.reset();
        NSRunLoop::resetForTesting();
        UIApplication::resetForTesting();
        Clock::setCurrent(std::make_shared<SystemClock>());
    }

    // A shown window with a price label, a hidden panel holding a label and a spinner, and a box.
    void showScreen()
    {
        if (window)
            window->setHidden(true);
        window = std::make_shared<UIWindow>(UIScreen::mainScreen().bounds());
        price = std::make_shared<UILabel>(CGRectMake(20, 80, 120, 30));
        price->setText("2623.33");
        box = std::make_shared<UIView>(CGRectMake(20, 120, 100, 100));
        box->setBackgroundColor(UIColor::whiteColor());
        hiddenPanel = std::make_shared<UIView>(CGRectMake(0, 300, 320, 200));
        hiddenPanel->setHidden(true);
        hiddenLabel = std::make_shared<UILabel>(CGRectMake(10, 10, 100, 20));
        hiddenSpinner = std::make_shared<UIActivityIndicatorView>(UIActivityIndicatorViewStyle::Gray);
        window->addSubview(price);
        window->addSubview(box);
        window->addSubview(hiddenPanel);
        hiddenPanel->addSubview(hiddenLabel);
        hiddenPanel->addSubview(hiddenSpinner);
        window->makeKeyAndVisible();
        // The first frame, and what it leaves behind, before anything is counted.
        framesOver(0.5);
    }

    // Frames the host's tick draws over the seconds given, the clock moving in tenths of a second.
    int framesOver(double seconds)
    {
        int frames = 0;
        for (int i = 0; i < int(seconds * 10 + 0.5); ++i) {
            clock->advance(0.1);
            HeadlessHost::runUntilIdle();
            frames += HeadlessHost::frameTick(1);
        }
        return frames;
    }

    std::shared_ptr<ManualClock> clock;
    std::shared_ptr<UIWindow> window;
    std::shared_ptr<UILabel> price;
    std::shared_ptr<UIView> box;
    std::shared_ptr<UIView> hiddenPanel;
    std::shared_ptr<UILabel> hiddenLabel;
    std::shared_ptr<UIActivityIndicatorView> hiddenSpinner;
};

TEST_F(FrameScheduleTest, AFrameIsDrawnOnlyForWhatCanBeSeenToChange)
{
    struct Case {
        const char* change;
        std::function<void(FrameScheduleTest&)> make;
        int frames; // over the next second
    };
    const Case cases[] = {
        { "nothing", [](FrameScheduleTest&) { }, 0 },
        { "the same text again", [](FrameScheduleTest& t) { t.price->setText("2623.33"); }, 0 },
        { "the same frame, colour and alpha again", [](FrameScheduleTest& t) {
             t.box->setFrame(t.box->frame());
             t.box->setBackgroundColor(UIColor::whiteColor());
             t.box->setAlpha(1);
         }, 0 },
        { "a text under a hidden view", [](FrameScheduleTest& t) { t.hiddenLabel->setText("正在加载"); }, 0 },
        { "a spinner turning under a hidden view", [](FrameScheduleTest& t) { t.hiddenSpinner->startAnimating(); }, 0 },
        { "a new text", [](FrameScheduleTest& t) { t.price->setText("2623.34"); }, 1 },
        { "a box moved", [](FrameScheduleTest& t) { t.box->setCenter(CGPointMake(100, 200)); }, 1 },
        { "a hidden panel shown", [](FrameScheduleTest& t) { t.hiddenPanel->setHidden(false); }, 1 },
        // Twelve steps a second, one each tenth of a second at least.
        { "a spinner turning in sight", [](FrameScheduleTest& t) {
             t.hiddenPanel->setHidden(false);
             t.hiddenSpinner->startAnimating();
         }, 10 },
        { "a view that marks itself as it draws", [](FrameScheduleTest& t) {
             t.window->addSubview(std::make_shared<RestlessView>(CGRectMake(0, 520, 320, 40)));
         }, 10 },
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.change);
        showScreen();
        c.make(*this);
        EXPECT_EQ(framesOver(1), c.frames);
    }
}

TEST_F(FrameScheduleTest, ASpinnerTurnsOnlyInAWindow)
{
    showScreen();
    auto spinner = std::make_shared<UIActivityIndicatorView>(UIActivityIndicatorViewStyle::Gray);
    window->addSubview(spinner);
    spinner->startAnimating();
    framesOver(0.25);
    const int turned = spinner->phase();
    EXPECT_NE(turned, 0);
    spinner->removeFromSuperview();
    framesOver(1);
    EXPECT_EQ(spinner->phase(), turned) << "out of a window nothing turns it";
    EXPECT_TRUE(spinner->isAnimating());
    window->addSubview(spinner);
    framesOver(0.25);
    EXPECT_NE(spinner->phase(), turned) << "back in one it turns again";
}

}
