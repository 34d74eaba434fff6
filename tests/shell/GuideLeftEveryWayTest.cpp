// The newcomer guide of a fresh installation left every way a finger leaves it, on its last page: its
// "立即使用" tapped, or pulled 70 points aside slowly and brought back before lifting (the strip's drag ends
// past the last page), and a slow or fast swipe past the last page. Each time the guide goes (released once
// the touch is over, though it leaves from inside the strip's own call) and the first screen shows.
#include "platform/ui/UIApplication.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIScrollView.h"
#include "shell/RMQTNewcomerGuidViewController.h"
#include "tests/support/AppHarness.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

enum class Leave { ButtonTapped, ButtonPulledAsideAndBack, SlowSwipePastTheEnd, FastSwipePastTheEnd };

TEST(GuideLeftEveryWay, FromTheLastPageTheGuideGoesAndTheFirstScreenShows)
{
    const std::pair<Leave, const char*> ways[] = {
        { Leave::ButtonTapped, "立即使用 tapped" },
        { Leave::ButtonPulledAsideAndBack, "立即使用 pulled 70 points right slowly, brought back and lifted" },
        { Leave::SlowSwipePastTheEnd, "a slow swipe past the last page" },
        { Leave::FastSwipePastTheEnd, "a fast swipe past the last page" },
    };
    for (auto& [way, name] : ways) {
        SCOPED_TRACE(name);
        AppHarness harness;
        harness.setPassFirstUse(false);
        ASSERT_TRUE(harness.launchApp());
        RMQTNewcomerGuidViewController* shown = nullptr;
        ASSERT_TRUE(harness.runWithClockUntil([&] { return (shown = dynamic_cast<RMQTNewcomerGuidViewController*>(harness.topScreen())); }));
        std::weak_ptr<RMQTNewcomerGuidViewController> guide = shown->sharedAs<RMQTNewcomerGuidViewController>();
        for (int page = 0; page < RMQTNewcomerGuidViewController::kPageCount - 1; ++page)
            harness.dragBy(*shown->m_scollView(), -200, 0);
        ASSERT_EQ(shown->m_scollView()->contentOffset().x, 4 * 320);
        const CGPoint button = AppHarness::screenCentre(*shown->useButton());
        const CGPoint middle = AppHarness::screenCentre(*shown->m_scollView());
        shown = nullptr;

        switch (way) {
        case Leave::ButtonTapped:
            ASSERT_TRUE(harness.tapAt(button));
            break;
        case Leave::ButtonPulledAsideAndBack: {
            auto& app = UIApplication::sharedApplication();
            constexpr int kFinger = 7;
            ASSERT_TRUE(app.sendTouch(kFinger, UITouchPhase::Began, button));
            // 5 points every 16 ms: out 70 points, then back onto the button.
            for (int step = 1; step <= 28; ++step) {
                harness.clock().advance(0.016);
                const double dx = 5.0 * (step <= 14 ? step : 28 - step);
                app.sendTouch(kFinger, UITouchPhase::Moved, CGPointMake(button.x + dx, button.y));
                harness.runUntilIdle();
            }
            harness.clock().advance(0.016);
            app.sendTouch(kFinger, UITouchPhase::Ended, button);
            break;
        }
        case Leave::SlowSwipePastTheEnd:
            harness.dragFrom(middle, -100, 0, false, 20);
            break;
        case Leave::FastSwipePastTheEnd:
            harness.flick(middle, -160, 0, 3);
            break;
        }
        harness.runUntilIdle();
        EXPECT_TRUE(harness.runWithClockUntil([&] { return AppHarness::className(harness.topScreen()) == "RMQTZXViewController"; }, 5));
        EXPECT_TRUE(guide.expired()) << "the guide is released once it has gone";
    }
}

} // namespace
