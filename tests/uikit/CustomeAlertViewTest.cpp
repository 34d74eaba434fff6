// The application's own modal box: panel sizes by type, standard buttons, dismissal and the delegate,
// the one-shot transparent button, caller panels, and the bounce and fade timings.
#include "tests/support/AppHarness.h"
#include "tests/uikit/UIKitTestSupport.h"

#include "network/KAVUserDefoult.h"
#include "platform/graphics/TextLayout.h"
#include "platform/ui/UIApplication.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"
#include "uikit/CustomeAlertView.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace uikit_test;

namespace {

// Runs the alert box over a 320 by 568 screen window on a manual clock, with the stored settings
// reset around each test. A typical test passes texts, type and delegate to setDelegate, perhaps
// adds a panel of its own, calls show, waits out the bounce, then checks frames or taps buttons
// found by tag. Dismissing starts a short fade and the delegate hears of its end only afterwards,
// which is why the tests wait again. The recording delegates keep the order of the callbacks or
// their clock times.
class RecordingAlertDelegate : public CustomeAlertViewDelegate {
public:
    void clickButtonIndex(CustomeAlertView&, int index) override { events.push_back("click " + std::to_string(index)); }
    void CustomeAlertViewDismiss(CustomeAlertView&) override { events.push_back("dismiss"); }
    void CustomeAlertViewHiddenButton(CustomeAlertView&) override { events.push_back("hidden"); }
    std::vector<std::string> events;
};

// Answers only the end of the fade.
class DismissOnlyDelegate : public CustomeAlertViewDelegate {
public:
    void CustomeAlertViewDismiss(CustomeAlertView&) override { ++dismissed; }
    // A count rather than a flag, so a second report for the same alert would show.
    int dismissed { 0 };
};

class CustomeAlertViewTest : public ::testing::Test {
protected:
    // Members are initialised before this body runs, so the harness has already set up its home
    // when the settings are reset. The destructor's body likewise runs before the harness goes.
    CustomeAlertViewTest() { KAVUserDefoult::resetForTesting(); }
    ~CustomeAlertViewTest() override { KAVUserDefoult::resetForTesting(); }

    std::shared_ptr<UIButton> buttonTagged(CustomeAlertView& alert, int tag)
    {
        // Gives null both when no view has the tag and when that view is not a button. The tests
        // use the null to show that a button is absent.
        return std::dynamic_pointer_cast<UIButton>(alert.myView()->viewWithTag(tag));
    }

    AppHarness harness;
    // Declared after the harness, so it is created after it and released before it. This is the
    // window that gets key status back when an alert is dismissed.
    std::shared_ptr<UIWindow> screen { showScreen() };
};

}

TEST_F(CustomeAlertViewTest, PanelHeightPictureAndButtonsFollowTypeAndTexts)
{
    struct Case {
        int type;
        int height;
        const char* picture;
        // Which texts are present decides the buttons: neither gives none, cancel alone gives one
        // across the full width, and both give two halves.
        std::optional<std::string> cancel, other;
    };
    const Case cases[] = {
        { 1, 170, "alertBackgroundSmall", "确定", std::nullopt },
        { 2, 220, "alertBackgroundNormal", "取消", "确定" },
        { 3, 250, "alertBackgroundBig", "取消", "确定" },
        { 4, 140, "alertBackgroundBig", "知道了", std::nullopt },
        { 7, 250, "alertBackgroundBig", std::nullopt, std::nullopt },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        auto alert = std::make_shared<CustomeAlertView>();
        alert->setDelegate({}, "提示", "确定要删除该分组吗？", c.cancel, c.other, c.type);
        // The panel's top follows from this height: type 1 gives (568 - 170) / 2 = 199. The
        // heights in the table are even, so the integer division loses nothing.
        EXPECT_EQ(alert->alertHeigh(), c.height);
        // 320 x 568 screen, panel content width 280.
        expectRect(alert->myView()->frame(), CGRectMake(15, (568 - c.height) / 2, 290, c.height));
        // The panel is 290 wide and the picture 280, which leaves 5 on each side.
        expectRect(alert->myViewBackImage()->frame(), CGRectMake(5, 0, 280, c.height));
        EXPECT_TRUE(alert->myViewBackImage()->image()->isNamed(c.picture));
        EXPECT_TRUE(alert->myViewBackImage()->isHidden());

        alert->show();
        // Longer than the 0.2 and 0.15 second bounce stages measured in the timings test, so the
        // frames are read after the panel has passed through them.
        harness.wait(0.5);
        EXPECT_TRUE(alert->isKeyWindow());
        auto first = buttonTagged(*alert, 101), second = buttonTagged(*alert, 102);
        if (!c.cancel) {
            EXPECT_FALSE(first);
            EXPECT_FALSE(second);
        } else if (!c.other) {
            ASSERT_TRUE(first);
            // Buttons sit on the panel's lower edge: for type 1 the top is 170 - 45 = 125.
            expectRect(first->frame(), CGRectMake(5, c.height - 45, 280, 45));
            EXPECT_TRUE(first->backgroundImageForState(UIControlStateNormal)->isNamed("alertOneButton"));
            EXPECT_EQ(first->currentTitle(), *c.cancel);
            EXPECT_FALSE(second);
        } else {
            ASSERT_TRUE(first && second);
            // The halves meet without a gap: 5 to 145 and 145 to 285, together the width of the
            // picture.
            expectRect(first->frame(), CGRectMake(5, c.height - 45, 140, 45));
            expectRect(second->frame(), CGRectMake(145, c.height - 45, 140, 45));
            EXPECT_TRUE(first->backgroundImageForState(UIControlStateNormal)->isNamed("alertTwoButtonL"));
            EXPECT_TRUE(second->backgroundImageForState(UIControlStateHighlighted)->isNamed("alertTwoButtonR_down"));
            EXPECT_EQ(second->currentTitleColor(), UIColor::colorWithRed(0, 122.0 / 255, 1));
        }
        alert->dismiss();
        // Lets the fade end before the next case puts up its own alert.
        harness.wait(0.15);
    }
}

TEST_F(CustomeAlertViewTest, LongMessageIsCutToTheSpaceAboveTheButtons)
{
    std::string message;
    for (int i = 0; i < 30; ++i)
        message += "委托已提交，请到当日委托中查询成交情况。";
    auto alert = std::make_shared<CustomeAlertView>();
    alert->setDelegate({}, "提示", message, "确定", std::nullopt, 2);
    alert->show();
    harness.wait(0.5);
    std::shared_ptr<UILabel> label;
    // The label is recognised by the complete message, so this also shows that the text itself is
    // kept whole and only the frame is limited.
    for (auto& view : alert->myView()->subviews())
        if (auto l = std::dynamic_pointer_cast<UILabel>(view); l && l->text() == message)
            label = l;
    ASSERT_TRUE(label);
    CGRect f = label->frame();
    EXPECT_EQ(f.origin, CGPointMake(10, 40));
    EXPECT_LE(f.size.width, 270);
    // Type 2 is 220 high; less the 40 above the message and the 45 of the buttons, 135 remain.
    EXPECT_LE(f.size.height, 220 - 40 - 45);
    EXPECT_GT(f.size.height, 100) << "as much of it as fits";
    alert->dismiss();
    harness.wait(0.15);
}

TEST_F(CustomeAlertViewTest, StandardButtonsDismissWhateverTheDelegateAnswers)
{
    // A full delegate hears the tag, then the end of the fade; the caller let go right after show.
    auto recording = std::make_shared<RecordingAlertDelegate>();
    // Only a weak reference leaves the block, so from there on the test does not keep the alert
    // alive.
    std::weak_ptr<CustomeAlertView> weak;
    {
        auto alert = std::make_shared<CustomeAlertView>();
        alert->setDelegate(recording, std::nullopt, "退出交易？", "取消", "确定", 3);
        alert->show();
        weak = alert;
    }
    harness.wait(0.5);
    ASSERT_FALSE(weak.expired()) << "a shown alert keeps itself";
    // The strong reference from lock lasts just for this statement. Storing it would keep the
    // alert alive and defeat the expiry check below.
    harness.tap(*buttonTagged(*weak.lock(), 102));
    EXPECT_EQ(recording->events, (std::vector<std::string> { "click 102" }));
    EXPECT_TRUE(weak.lock()->isHidden()) << "hidden at once on this system version";
    EXPECT_TRUE(screen->isKeyWindow()) << "the key goes back to the screen's window";
    harness.wait(0.15);
    EXPECT_EQ(recording->events, (std::vector<std::string> { "click 102", "dismiss" }));
    EXPECT_TRUE(weak.expired()) << "the alert lets go of itself when the fade ends";

    // A delegate without the click operation, and no delegate at all.
    auto dismissOnly = std::make_shared<DismissOnlyDelegate>();
    for (bool withDelegate : { true, false }) {
        auto alert = std::make_shared<CustomeAlertView>();
        // Both branches are spelled as weak pointers because the conditional needs one common
        // type; the empty one means no delegate.
        alert->setDelegate(withDelegate ? std::weak_ptr<CustomeAlertViewDelegate>(dismissOnly) : std::weak_ptr<CustomeAlertViewDelegate>(),
            "提示", "已保存", "确定", std::nullopt, 4);
        alert->show();
        harness.wait(0.5);
        harness.tap(*buttonTagged(*alert, 101));
        harness.wait(0.15);
        EXPECT_TRUE(alert->isHidden());
        EXPECT_DOUBLE_EQ(alert->myView()->alpha(), 0);
    }
    // Two alerts were dismissed but only the first had this delegate, hence one report.
    EXPECT_EQ(dismissOnly->dismissed, 1);
}

TEST_F(CustomeAlertViewTest, HiddenButtonServesOnlyTheNextAlertAndNeverDismisses)
{
    // The flag has to be set before either alert is made: the first one created gets the
    // transparent button and the second finds the flag used up.
    KAVUserDefoult::standerDefoult().setBool(true, CustomeAlertView::kHiddenButtonKey);
    KAVUserDefoult::standerDefoult().saveToFile();

    auto delegate = std::make_shared<RecordingAlertDelegate>();
    auto list = std::make_shared<CustomeAlertView>();
    auto next = std::make_shared<CustomeAlertView>();
    ASSERT_TRUE(list->hiddenButton());
    EXPECT_FALSE(next->hiddenButton());
    // Resetting first makes the next check depend on what was saved, not on a value still in
    // memory.
    KAVUserDefoult::resetForTesting();
    EXPECT_FALSE(KAVUserDefoult::standerDefoult().getBoolForKey(CustomeAlertView::kHiddenButtonKey)) << "written off and saved";

    // A screen's list in a whole-window panel: a tap beside the list reaches the transparent button.
    auto panel = std::make_shared<UIView>(CGRectMake(0, 0, 200, 120));
    panel->setBackgroundColor(UIColor::colorWithRed(25 / 255.0, 25 / 255.0, 25 / 255.0, 0.9));
    list->myViewBackImage()->setHidden(true);
    list->setDelegate(delegate, std::nullopt, std::nullopt, std::nullopt, std::nullopt, 3);
    list->setMyContentView(panel);
    list->resetMyViewAndmyContentViewFrame();
    list->show();
    harness.wait(0.5);
    // Subviews are ordered from back to front, so the first is the lowest. The panel above it
    // takes its own touches, and the button gets those that land beside it.
    EXPECT_EQ(list->myView()->subviews().front(), list->hiddenButton()) << "under everything else";
    expectRect(list->hiddenButton()->frame(), CGRectMake(0, 0, 320, 568));
    // The 200 by 120 panel is centred on (160, 284) and covers x 60 to 260 and y 224 to 344, so
    // this point lies outside it.
    harness.tapAt(CGPointMake(30, 500));
    harness.tap(*panel);
    // Two taps but one event: the tap on the panel does not fall through to the button beneath.
    EXPECT_EQ(delegate->events, (std::vector<std::string> { "hidden" }));
    EXPECT_FALSE(list->isHidden());
    // The transparent button only reports the tap, so closing is left to whoever owns the alert.
    list->dismiss();
    harness.wait(0.15);
    EXPECT_EQ(delegate->events, (std::vector<std::string> { "hidden", "dismiss" }));
}

TEST_F(CustomeAlertViewTest, CallerPanelIsCentredOnTheScreenOrAboveTheBottomForLogin)
{
    auto alert = std::make_shared<CustomeAlertView>();
    auto panel = std::make_shared<UIView>(CGRectMake(0, 0, 280, 160));
    alert->setDelegate({}, std::nullopt, std::nullopt, std::nullopt, std::nullopt, 3);
    alert->setMyContentView(panel);

    alert->resetMyViewAndmyContentViewFrame();
    expectRect(alert->myView()->frame(), CGRectMake(0, 0, 320, 568));
    EXPECT_EQ(panel->center(), CGPointMake(160, 284));
    alert->resetMyViewAndmyContentViewFrameForLogin();
    // The centre moves to 50 above the window's lower edge, 568 - 50 = 518, and stays in the
    // middle horizontally.
    EXPECT_EQ(panel->center(), CGPointMake(160, 518));

    alert->setCustomTag(2333);
    EXPECT_EQ(alert->getCustomTag(), 2333);
    // The same number as the tag of the first standard button; a click reports such a tag, as in
    // "click 102".
    EXPECT_EQ(alert->cancelButtonIndex(), 101);
}

namespace {

class RecordingAnimationDelegate : public CustomizedAlertAnimationDelegate {
public:
    explicit RecordingAnimationDelegate(ManualClock& clock) : m_clock(clock) { }
    void showCustomizedAlertAnimationIsOverWithUIView(UIView&) override { shownAt = m_clock.now(); }
    void dismissCustomizedAlertAnimationIsOverWithUIView(UIView&) override { dismissedAt = m_clock.now(); }
    // -1 means not told yet. The check partway through the fade relies on it, since the manual
    // clock's times here are not negative.
    double shownAt { -1 }, dismissedAt { -1 };

private:
    ManualClock& m_clock;
};

}

TEST_F(CustomeAlertViewTest, BounceStagesAndFadeKeepTheirTimings)
{
    auto view = std::make_shared<UIView>(CGRectMake(0, 0, 100, 100));
    auto animation = CustomizedAlertAnimation::customizedAlertAnimationWithUIview(view);
    auto delegate = std::make_shared<RecordingAnimationDelegate>(harness.clock());
    animation->setDelegate(delegate);
    double start = harness.clock().now();

    animation->showAlertAnimation();
    // The transform takes a stage's end value as soon as the stage starts; what is being drawn
    // meanwhile is read from presentationTransform.
    EXPECT_NEAR(view->transform().a, 1.1, 1e-9) << "growing towards 1.1";
    harness.wait(0.2);
    // After 0.2 seconds the second stage is running towards 0.9. This reads the vertical scale,
    // where the check before read the horizontal one.
    EXPECT_NEAR(view->transform().d, 0.9, 1e-9);
    harness.wait(0.15);
    EXPECT_TRUE(CGAffineTransformIsIdentity(view->transform()));
    EXPECT_NEAR(delegate->shownAt - start, 0.35, 1e-3) << "told as the last stage starts";

    animation->dismissAlertAnimation();
    EXPECT_DOUBLE_EQ(view->alpha(), 0);
    harness.wait(0.1);
    // The fade started at 0.35 and is now at 0.45, so its end must not have been reported.
    EXPECT_LT(delegate->dismissedAt, 0);
    harness.wait(0.06);
    // The clock stands at 0.51 but the recorded time is 0.35 + 0.15 = 0.5: the callback runs at
    // the moment the fade ends, not at the end of the wait.
    EXPECT_NEAR(delegate->dismissedAt - start, 0.5, 1e-3);

    EXPECT_TRUE(CGAffineTransformEqualToTransform(CustomizedAlertAnimation::transformForOrientation(3), CGAffineTransformMakeRotation(M_PI / 2)));
    EXPECT_TRUE(CGAffineTransformIsIdentity(CustomizedAlertAnimation::transformForOrientation(1)));
}

// A box as the screens build it: type 3, nil texts, the grey panel with a title, a message and the
// black cancelling and yellow confirming buttons.
TEST_F(CustomeAlertViewTest, ScreenBuiltTypeThreeBoxWithTwoButtons)
{
    const double w = 320 - 40;
    const UIColor panelGrey = UIColor::colorWithRed(25 / 255.0, 25 / 255.0, 25 / 255.0, 0.9);
    std::string text = "您确定要将该股票从自选股中删除吗？";
    // Measured at the label's width, 260, with a height limit far beyond what the text needs. The
    // message label is given no font, so the measure fits only while its default is this 17 point
    // system font.
    double m = TextLayout::sizeOfText(text, CGSizeMake(w - 20, 1000), TextStyle { UIFont::systemFontOfSize(17) }).height;

    // The height adds up from the parts: the message ends at m + 40, the buttons run from m + 50
    // to m + 95, and 10 remain below.
    auto panel = std::make_shared<UIView>(CGRectMake(20, 0, w, m + 105));
    panel->setBackgroundColor(panelGrey);
    auto title = std::make_shared<UILabel>(CGRectMake(10, 10, w - 20, 30));
    title->setText("提示");
    title->setTextColor(UIColor::whiteColor());
    title->setTextAlignment(NSTextAlignmentCenter);
    title->setFont(UIFont::boldSystemFontOfSize(19));
    panel->addSubview(title);
    auto message = std::make_shared<UILabel>(CGRectMake(10, 40, w - 20, m));
    message->setText(text);
    message->setTextColor(UIColor::whiteColor());
    // Zero lifts the limit on lines; otherwise the text would stay on one line and not fill the
    // measured height.
    message->setNumberOfLines(0);
    panel->addSubview(message);
    // Three gaps of 10 leave (280 - 30) / 2 = 125 a button: 10 to 135, then 145 to 270.
    double half = (w - 30) / 2;
    auto addButton = [&](const char* label, const char* picture, double x) {
        auto button = UIButton::buttonWithType(UIButtonType::Custom);
        button->setFrame(CGRectMake(x, m + 50, half, 45));
        button->setTitle(label, UIControlStateNormal);
        button->setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
        button->setBackgroundImage(UIImage::imageNamed(picture), UIControlStateNormal);
        button->setBackgroundImage(UIImage::imageNamed(std::string(picture) + "_pressed"), UIControlStateHighlighted);
        panel->addSubview(button);
        return button;
    };
    addButton("取消", "black_popup", 10);
    auto ok = addButton("确定", "yellow_popup", half + 20);

    auto alert = std::make_shared<CustomeAlertView>();
    alert->myViewBackImage()->setHidden(true);
    alert->setDelegate({}, std::nullopt, std::nullopt, std::nullopt, std::nullopt, 3);
    alert->setMyContentView(panel);
    // Must follow setMyContentView because it places that panel: the origin of (20, 0) gives way
    // to a centre of (160, 284).
    alert->resetMyViewAndmyContentViewFrame();
    alert->show();
    // Half way through growing in: the panel is drawn at about half its size, touches already use the end value.
    harness.wait(0.1);
    // 0.1 of the first stage's 0.2 seconds has passed, so the drawn scale is midway between 0.001
    // and 1.1, about 0.55.
    EXPECT_NEAR(alert->myView()->presentationTransform().a, (0.001 + 1.1) / 2, 1e-5);
    EXPECT_FALSE(harness.screenshot("alert-type3-bounce").empty());
    harness.wait(0.4);
    EXPECT_FALSE(harness.screenshot("alert-type3-two-buttons").empty());

    EXPECT_TRUE(AppHarness::isOnScreen(*ok));
    // The search by title finds the caller's own button and not another one with the same text.
    EXPECT_EQ(harness.findButton("确定"), ok);
    EXPECT_EQ(panel->center(), CGPointMake(160, 284));
    EXPECT_FALSE(ok->currentBackgroundImage()->isPlaceholder());
    alert->dismiss();
    harness.wait(0.15);
}
