// The grid's small views: name-and-code cells, the touch classification of the row view, and the label
// extension that breaks a long name once.
#include "tests/support/AppHarness.h"

#include "platform/ui/UIApplication.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIViewController.h"
#include "platform/ui/UIWindow.h"
#include "uikit/KAVResponse.h"
#include "uikit/RMQTFirstColCellOfDouble.h"
#include "uikit/UILabelAddPrive.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(RMQTFirstColCellOfDouble, OneLineAndTwoLineNamesAndFontSize)
{
    struct Case {
        std::string name;
        double fontSize;
        double nameY, codeY;
    };
    // A font size of 0 means the setter is not called and the default of 17 is expected. The eight
    // character name does not fit on one line, so the name moves up from 10 to 2 and the code down
    // from 30 to 41 to make room for the second line.
    std::vector<Case> cases {
        { "万科A", 0, 10, 30 },
        { "中国平安保险集团", 0, 2, 41 },
        { "万科A", 14, 10, 30 },
    };
    for (auto& c : cases) {
        RMQTFirstColCellOfDouble cell(CGRectMake(0, 0, 95, 55));
        // The size is set before initUI, which is the order this test relies on for the label to
        // come up with it.
        if (c.fontSize > 0)
            cell.setFLBLStockNameFontSize(c.fontSize);
        cell.initUI(false, 0);
        cell.setcontentWithStockName(c.name, "000002");
        EXPECT_EQ(cell.lblStockName()->frame().origin.y, c.nameY) << c.name;
        EXPECT_EQ(cell.lblStockCode()->frame().origin.y, c.codeY) << c.name;
        EXPECT_EQ(cell.lblStockName()->font().pointSize(), c.fontSize > 0 ? c.fontSize : 17);
        // The text starts 15 in from the left, which leaves at most 80 of the 95 points for the
        // name.
        EXPECT_EQ(cell.lblStockName()->frame().origin.x, 15);
        EXPECT_EQ(cell.lblStockCode()->text(), "000002");
    }
    RMQTFirstColCellOfDouble badge(CGRectMake(0, 0, 95, 55));
    badge.initUI(true, 3);
    // The image view is created whenever a mark is asked for, even if its kind has no picture; the
    // check also guards the dereference on the next line.
    ASSERT_TRUE(badge.stockMarkImage());
    EXPECT_FALSE(badge.stockMarkImage()->image()) << "an unknown kind has no picture";
    // The mark does not push the name aside: it keeps the same left edge as in a cell without one.
    EXPECT_EQ(badge.lblStockName()->frame().origin.x, 15);
}

TEST(UILabelAddPrive, BreaksOnceBeforeTheFirstCharacterThatOverflows)
{
    UIFont font = UIFont::systemFontOfSize(17);
    UILabel fits;
    setText(fits, "万科A", 80, font);
    EXPECT_EQ(fits.text(), "万科A");
    // One line is the default of UILabel, so this shows that the extension did not write the
    // property.
    EXPECT_EQ(fits.numberOfLines(), 1) << "a fitting text leaves the line count alone";

    // Measuring one character keeps the test independent of the font's metrics. At 5.5 characters
    // wide, five fit and the sixth would overflow, so the break goes in after the fifth.
    double one = TextLayout::sizeOfText("中", font).width;
    UILabel twice;
    setText(twice, "中国平安保险集团有限公司", one * 5.5, font);
    // The remaining seven characters are wider than 5.5 as well, yet they get no second break.
    EXPECT_EQ(twice.text(), "中国平安保\n险集团有限公司") << "one break only; the second line may overflow";
    EXPECT_EQ(twice.numberOfLines(), 2);
}

// Writes each callback down as a short string in order of arrival, so one comparison checks the
// kind of event, its order and that nothing else was reported.
class ResponseRecorder : public KAVResponseDelegate {
public:
    void clickAtPoint(KAVResponse&, CGPoint) override { events.push_back("click"); }
    void doubleClickAtPoint(KAVResponse&, CGPoint) override { events.push_back("double"); }
    void actionWithType(KAVResponse&, int type) override { events.push_back("type" + std::to_string(type)); }
    std::vector<std::string> events;
};

// A response view in a key window with a recorder attached. The scene keeps the recorder alive
// itself, so the view has a live delegate for as long as the scene exists.
struct ResponseScene {
    ResponseScene()
    {
        // The view covers y 100 to 300, so the touches of these tests all begin inside it, even
        // where they end elsewhere.
        response = std::make_shared<KAVResponse>(CGRectMake(0, 100, 320, 200));
        response->setDelegate(recorder);
        controller->view()->addSubview(response);
        window->setRootViewController(controller);
        window->makeKeyAndVisible();
        // Lets the window settle before the first touch is sent.
        harness.runUntilIdle();
    }
    // Empties the log as it returns it, so that each expectation covers just the events since the
    // previous call.
    std::vector<std::string> take()
    {
        auto e = recorder->events;
        recorder->events.clear();
        return e;
    }
    // Declared first, so it is set up before the window and views and torn down after them.
    AppHarness harness;
    std::shared_ptr<ResponseRecorder> recorder { std::make_shared<ResponseRecorder>() };
    std::shared_ptr<UIViewController> controller { std::make_shared<UIViewController>() };
    std::shared_ptr<UIWindow> window { std::make_shared<UIWindow>() };
    std::shared_ptr<KAVResponse> response;
};

TEST(KAVResponse, TapsSwipesAndFirmPresses)
{
    ResponseScene scene;
    ASSERT_TRUE(scene.harness.tap(*scene.response));
    EXPECT_EQ(scene.take(), (std::vector<std::string> { "click" }));
    // The delegate also hears double clicks; the pause keeps this tap from being paired with the
    // touch that follows.
    scene.harness.wait(1);

    struct Swipe {
        double dx, dy;
        const char* type;
    };
    // The axis with the larger distance decides and its sign gives the direction. For (-60, 10)
    // the horizontal 60 outweighs the 10, so it is type0, left; then come type1 right, type2 up
    // and type3 down.
    for (auto s : std::vector<Swipe> { { -60, 10, "type0" }, { 60, -10, "type1" }, { 10, -60, "type2" }, { 0, 60, "type3" } }) {
        scene.harness.drag(CGPointMake(160, 200), CGPointMake(160 + s.dx, 200 + s.dy));
        EXPECT_EQ(scene.take(), (std::vector<std::string> { s.type })) << s.dx << "," << s.dy;
        scene.harness.wait(1);
    }
    // The assertion makes sure the press was delivered, so an empty log means it was ignored and
    // not that it missed the view.
    ASSERT_TRUE(scene.harness.forcePress(*scene.response));
    EXPECT_TRUE(scene.take().empty()) << "a firm press is not a tap";
}

// Whether a finger moved is told by where it went, not by whether a move was reported: a lift away from
// the last place is a move, a finger that presses harder where it rests has not moved.
TEST(KAVResponse, AFingerThatChangedPlaceIsASwipeOneThatRestedATap)
{
    struct Event {
        UITouchPhase phase;
        CGPoint at;
        double force;
    };
    struct Case {
        const char* what;
        std::vector<Event> events;
        const char* reported;
    };
    const CGPoint p = CGPointMake(160, 200);
    // In the second case the finger goes up 6 and returns, so start and lift are equal and only
    // the Moved event can tell the direction. The last case shows that a cancelled touch is
    // classified like a lifted one: 60 further down gives type3.
    const Case cases[] = {
        { "lifted elsewhere without a move", { { UITouchPhase::Began, p, 1 }, { UITouchPhase::Ended, CGPointMake(100, 205), 1 } }, "type0" },
        { "moved and came back", { { UITouchPhase::Began, p, 1 }, { UITouchPhase::Moved, CGPointMake(160, 194), 1 }, { UITouchPhase::Ended, p, 1 } }, "type2" },
        { "pressing harder in place", { { UITouchPhase::Began, p, 1 }, { UITouchPhase::Moved, p, 1.3 }, { UITouchPhase::Ended, p, 1 } }, "click" },
        { "resting in place", { { UITouchPhase::Began, p, 1 }, { UITouchPhase::Stationary, p, 1 }, { UITouchPhase::Ended, p, 1 } }, "click" },
        { "taken away elsewhere", { { UITouchPhase::Began, p, 1 }, { UITouchPhase::Cancelled, CGPointMake(160, 260), 1 } }, "type3" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new scene for each case keeps the touches of one from influencing the next.
        ResponseScene scene;
        // The same finger number throughout makes these events one continuous touch.
        for (const auto& e : c.events)
            UIApplication::sharedApplication().sendTouch(5, e.phase, e.at, e.force);
        scene.harness.runUntilIdle();
        EXPECT_EQ(scene.take(), (std::vector<std::string> { c.reported }));
    }
}

TEST(KAVResponse, TwoFingersSpreadingOrPinching)
{
    struct Case {
        CGPoint a0, b0, a1, b1;
        const char* type;
    };
    // The axis along which the fingers lie picks the pair of types, and the change in their
    // distance picks the one within it. In the first case 40 grows to 100, type4; in the second
    // 120 shrinks to 60, type5. In the third both fingers move right by 30, so the distance ends
    // at 120 as it began, and this is expected as type5 too. The last two repeat spread and pinch
    // vertically.
    std::vector<Case> cases {
        { { 140, 200 }, { 180, 200 }, { 110, 202 }, { 210, 202 }, "type4" },
        { { 100, 200 }, { 220, 200 }, { 130, 201 }, { 190, 201 }, "type5" },
        { { 100, 200 }, { 220, 200 }, { 130, 201 }, { 250, 201 }, "type5" },
        { { 160, 180 }, { 160, 220 }, { 161, 150 }, { 161, 250 }, "type6" },
        { { 160, 150 }, { 160, 250 }, { 161, 180 }, { 161, 220 }, "type7" },
    };
    for (auto& c : cases) {
        ResponseScene scene;
        auto& app = UIApplication::sharedApplication();
        // Both fingers have to land before either moves, or there is no starting distance to
        // compare with.
        ASSERT_TRUE(app.sendTouch(1, UITouchPhase::Began, c.a0));
        ASSERT_TRUE(app.sendTouch(2, UITouchPhase::Began, c.b0));
        // Which finger sorts first depends on addresses; move both so either order classifies the same.
        app.sendTouch(1, UITouchPhase::Moved, c.a1);
        app.sendTouch(2, UITouchPhase::Moved, c.b1);
        // One lift is enough for the gesture to be reported; the other finger is still down when
        // the log is read.
        app.sendTouch(1, UITouchPhase::Ended, c.a1);
        scene.harness.runUntilIdle();
        auto events = scene.take();
        ASSERT_FALSE(events.empty()) << c.type;
        // Only the first event is fixed here; what may follow it is left open.
        EXPECT_EQ(events.front(), c.type);
        // The application object is shared between scenes, so the second finger is lifted too and
        // does not stay down into the next case.
        app.sendTouch(2, UITouchPhase::Ended, c.b1);
    }
}

} // namespace
