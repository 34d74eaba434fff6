// The base screen class: its request over loopback, the refresh timer's rules under the manual clock,
// the refresh button, the message box and toasts, and the picker slots.
#include "network/ApplicationFlags.h"
#include "network/KAVCoder.h"
#include "network/KAVNetwork.h"
#include "network/KAVTCRS.h"
#include "network/KAVUserDefoult.h"
#include "platform/foundation/NSRunLoop.h"
#include "platform/host/ScreenRenderer.h"
#include "platform/ui/UIAlertView.h"
#include "platform/ui/UIApplication.h"
#include "platform/ui/UIBarButtonItem.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIDatePicker.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIPickerView.h"
#include "platform/ui/UIWindow.h"
#include "shell/AppDelegate.h"
#include "shell/KAVViewControllers.h"
#include "shell/RMQTNavigationController.h"
#include "sim/BrokerSimulator.h"
#include "tests/support/AppHarness.h"

#include <gtest/gtest.h>

namespace {

// A screen that asks for the refresh timer as screens do, in viewDidLoad.
class TestScreen : public KAVViewControllers {
public:
    void viewDidLoad() override
    {
        KAVViewControllers::viewDidLoad();
        setAutoRequest(wantsAutoRequest);
    }
    bool wantsAutoRequest { false };
};

// A screen that logs a session in and shows the session text it is given.
class SessionScreen : public TestScreen {
public:
    void viewWillDidLoad() override
    {
        label = std::make_shared<UILabel>(CGRectMake(10, 10, 300, 30));
        contentView->addSubview(label);
    }
    std::optional<std::string> buildRequestString() override
    {
        ++built;
        return "TC_MFUNCNO=100&TC_SFUNCNO=1&userKey=" + KAVCoder::encodePrivateKeyWithRSA() + "&loginType=0";
    }
    void parsResponseWithData(const Bytes& data, int status) override
    {
        auto sets = KAVTCRS::buildMuTableTCRSWithData(data);
        if (!sets.empty() && sets[0]->fetchFirst())
            label->setText("会话 " + sets[0]->toStringWithFieldName("session").value_or(""));
        ++replies;
    }
    void makeRequest() override
    {
        ++sent;
        KAVViewControllers::makeRequest();
    }

    std::shared_ptr<UILabel> label;
    int built { 0 };
    int sent { 0 };
    int replies { 0 };
};

// A screen with pickers that notes what its hooks hear.
class PickerScreen : public TestScreen {
public:
    int numberOfComponentsInPickerView(UIPickerView&) override { return 1; }
    int numberOfRowsInComponent(UIPickerView&, int) override { return 5; }
    std::string titleForRow(UIPickerView&, int row, int) override { return "第" + std::to_string(row + 1) + "项"; }
    void choicePickViewContent(int slot) override
    {
        heard.push_back("choice " + std::to_string(slot) + (pullDownPanel(slot)->isHidden() ? " hidden" : " shown")
            + " row " + std::to_string(listPicker(slot) ? listPicker(slot)->selectedRowInComponent(0) : -1));
    }
    void settingSomething(int slot) override { heard.push_back("setting " + std::to_string(slot)); }
    // A page to tap around an open panel: a button at the top of the content and a strip of one button along
    // the screen's bottom, as a date bar stands.
    void addPageButtons()
    {
        const CGRect b = view()->bounds();
        topButton = std::make_shared<UIButton>(CGRectMake(10, 10, 100, 40), UIButtonType::Custom);
        topButton->addTarget(this, &PickerScreen::pageTapped, UIControlEventTouchUpInside);
        contentView->addSubview(topButton);
        stripButton = std::make_shared<UIButton>(CGRectMake(0, b.size.height - 44, b.size.width, 44), UIButtonType::Custom);
        stripButton->addTarget(this, &PickerScreen::pageTapped, UIControlEventTouchUpInside);
        view()->addSubview(stripButton);
        // The content scrolls, so that a drag would show on it.
        contentView->setContentSize(CGSizeMake(b.size.width, 3 * b.size.height));
    }
    void pageTapped(UIButton*) { ++pageTaps; }
    std::vector<std::string> heard;
    std::shared_ptr<UIButton> topButton;
    std::shared_ptr<UIButton> stripButton;
    int pageTaps { 0 };
};

class BaseScreenTest : public ::testing::Test {
protected:
    // The app is launched and its first screen shown; then the screen goes on the centre stack.
    template<typename Screen>
    std::shared_ptr<Screen> show(bool autoRequest = false, bool requestOnLoad = false)
    {
        if (!app)
            app = harness.launchToFirstScreen();
        auto screen = std::make_shared<Screen>();
        screen->willRequestDidLoad = requestOnLoad;
        screen->wantsAutoRequest = autoRequest;
        app->navigationController()->pushViewController(screen, false);
        harness.runUntilIdle();
        return screen;
    }
    void setInterval(int64_t wifiSeconds)
    {
        KAVUserDefoult::standerDefoult().setInt(wifiSeconds, "auto refresh wait time wifi");
    }

    AppHarness harness;
    std::shared_ptr<AppDelegate> app;
};

TEST_F(BaseScreenTest, ScreenSendsItsRequestOverLoopbackAndShowsTheReply)
{
    auto screen = show<SessionScreen>(false, true);
    EXPECT_EQ(screen->sent, 1);
    ASSERT_TRUE(harness.runUntil([&] { return screen->replies > 0; }));
    EXPECT_EQ(screen->label->text().rfind("会话 ", 0), 0u);
    EXPECT_GT(screen->label->text().size(), std::string("会话 ").size());
    auto request = harness.simulator().lastRequest();
    ASSERT_TRUE(request);
    EXPECT_EQ(request->function, SimFunction(100, 1));

    // Appearing again sends nothing more.
    app->navigationController()->pushViewController(std::make_shared<TestScreen>(), false);
    harness.runUntilIdle();
    app->navigationController()->popViewControllerAnimated(false);
    harness.wait(10);
    EXPECT_EQ(screen->sent, 1);
}

TEST_F(BaseScreenTest, RefreshTimerStartsOnlyWithAutoRequestAUsableNetworkAndAPositiveInterval)
{
    struct Case {
        const char* name;
        bool autoRequest;
        int64_t interval;  // -1: the key is absent
        bool timer;
        int requestsAfter12Seconds;
    };
    const Case cases[] = {
        { "auto request off", false, 5, false, 0 },
        { "interval 0 (no refresh)", true, 0, false, 0 },
        { "interval missing", true, -1, true, 0 },
        { "every 5 seconds", true, 5, true, 2 },
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        AppHarness local;
        auto app = local.launchToFirstScreen();
        if (c.interval >= 0)
            KAVUserDefoult::standerDefoult().setInt(c.interval, "auto refresh wait time wifi");
        else
            KAVUserDefoult::standerDefoult().removeValueForKey("auto refresh wait time wifi");
        auto screen = std::make_shared<SessionScreen>();
        screen->wantsAutoRequest = c.autoRequest;
        app->navigationController()->pushViewController(screen, false);
        local.runUntilIdle();
        EXPECT_EQ(screen->timer() != nullptr, c.timer);
        // Ticks at 5 and 10 s, each followed by its request half a second later; replies are not awaited
        // here, so take each tick's request in flight as done before the next.
        for (int i = 0; i < 24; ++i) {
            local.wait(0.5);
            UIApplication::sharedApplication().setNetworkActivityIndicatorVisible(false);
        }
        EXPECT_EQ(screen->sent, c.requestsAfter12Seconds);
        // Going away stops the timer.
        app->navigationController()->pushViewController(std::make_shared<TestScreen>(), false);
        local.runUntilIdle();
        EXPECT_EQ(screen->timer(), nullptr);
    }
}

TEST_F(BaseScreenTest, TickSendsTheRequestHalfASecondLaterUnlessARequestIsInFlightOrTheDrawerIsOpen)
{
    setInterval(5);
    auto screen = show<SessionScreen>(true);
    ASSERT_TRUE(screen->timer());
    UIApplication::sharedApplication().setNetworkActivityIndicatorVisible(false);

    harness.wait(5);
    EXPECT_EQ(g_autoRefreshFlag, 1);
    EXPECT_EQ(screen->sent, 0);
    harness.wait(0.5);
    EXPECT_EQ(screen->sent, 1);
    ASSERT_TRUE(harness.runUntil([&] { return screen->replies == 1; }));
    EXPECT_FALSE(UIApplication::sharedApplication().isNetworkActivityIndicatorVisible());

    // A request in flight: the tick is skipped, and the flag stays set for the next request.
    UIApplication::sharedApplication().setNetworkActivityIndicatorVisible(true);
    harness.wait(5.5);
    EXPECT_EQ(screen->sent, 1);
    EXPECT_EQ(g_autoRefreshFlag, 1);
    UIApplication::sharedApplication().setNetworkActivityIndicatorVisible(false);

    // The drawer open: skipped as well.
    app->bShowLeftController = true;
    harness.wait(5);
    EXPECT_EQ(screen->sent, 1);
    app->bShowLeftController = false;
    harness.wait(5.5);
    EXPECT_EQ(screen->sent, 2);
}

TEST_F(BaseScreenTest, RefreshButtonHidesWhileARequestRunsButNotForATick)
{
    auto screen = show<SessionScreen>();
    screen->setNavigationRightButtons2(false);
    auto refresh = screen->navigationItem().rightBarButtonItems()[1]->customView();
    ASSERT_EQ(refresh->tag(), 200);

    g_autoRefreshFlag = 0;
    screen->makeRequest();
    EXPECT_TRUE(refresh->isHidden());
    screen->showRefesh(false);
    EXPECT_FALSE(refresh->isHidden());
    g_autoRefreshFlag = 1;
    screen->makeRequest();
    EXPECT_FALSE(refresh->isHidden());

    // With fewer than two right items nothing changes.
    screen->SetNavigationRightButtons(true);
    screen->showRefesh(true);
    EXPECT_FALSE(screen->navigationItem().rightBarButtonItem()->customView()->isHidden());
}

TEST_F(BaseScreenTest, DefaultErrorAnswerIsAnAlertTitledWithTheMessage)
{
    auto screen = show<TestScreen>();
    screen->requestErrorWithError(NSError { "连接超时!", 101, {} });
    auto alerts = UIAlertView::visibleAlerts();
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0]->title(), "连接超时!");
    EXPECT_EQ(alerts[0]->buttonTitleAtIndex(0), "确定");
}

TEST_F(BaseScreenTest, PoppingCancelsThePendingRequestAndPushingDoesNot)
{
    auto screen = show<SessionScreen>();
    auto& network = KAVNetwork::shareNetwork();
    screen->makeRequest();
    EXPECT_TRUE(network.isNetWorking());
    app->navigationController()->pushViewController(std::make_shared<TestScreen>(), false);
    EXPECT_TRUE(network.isNetWorking());
    app->navigationController()->popViewControllerAnimated(false);
    EXPECT_FALSE(network.isNetWorking());
}

TEST_F(BaseScreenTest, ReleasedScreenIsNeverCalledBack)
{
    std::weak_ptr<SessionScreen> weak;
    {
        auto screen = show<SessionScreen>();
        weak = screen;
        screen->makeRequest();
        app->navigationController()->setViewControllers({ app->navigationController()->viewControllers().front() });
    }
    harness.wait(1);
    EXPECT_TRUE(weak.expired());
    // Its answer, had it come, would be in once every transfer is over.
    ASSERT_TRUE(harness.waitForReplies());
    EXPECT_TRUE(UIAlertView::visibleAlerts().empty());
}

TEST_F(BaseScreenTest, MessageBoxGeometryAndCallbacks)
{
    auto screen = show<TestScreen>();
    std::vector<std::string> ran;
    screen->setClickButtonOK([&] { ran.push_back("ok"); });
    screen->setClickButtonCancel([&] { ran.push_back("cancel"); });

    // Two buttons: cancelling on the left, confirming on the right.
    screen->customAlert("短消息", "提示", "确定", std::string("取消"));
    auto box = screen->m_showMsg;
    ASSERT_TRUE(box);
    auto panel = box->myContentView();
    double w = 320 - 40;
    double m = KAVViewControllers::getFontSize("短消息", UIFont::systemFontOfSize(17), w - 20).height;
    EXPECT_DOUBLE_EQ(panel->frame().size.width, w);
    EXPECT_DOUBLE_EQ(panel->frame().size.height, m + 105);
    EXPECT_DOUBLE_EQ(panel->center().y, 568 / 2.0);
    auto cancel = harness.findButton("取消");
    auto ok = harness.findButton("确定");
    ASSERT_TRUE(cancel && ok);
    EXPECT_DOUBLE_EQ(cancel->frame().origin.x, 10);
    EXPECT_DOUBLE_EQ(ok->frame().origin.x, (w - 30) / 2 + 20);
    EXPECT_DOUBLE_EQ(ok->frame().origin.y, m + 50);
    harness.tap(*ok);
    EXPECT_EQ(ran, std::vector<std::string> { "ok" });
    EXPECT_FALSE(screen->m_showMsg);

    // A long message grows the box; a second box replaces the first; one wide button runs the cancel callback.
    std::string longText = "委托已提交，请在当日委托中查看成交情况。若长时间未成交，可撤单后以新的价格重新委托。委托已提交，请在当日委托中查看成交情况。";
    screen->customAlert("first", "一", "好", std::nullopt);
    auto first = screen->m_showMsg;
    screen->customAlert(longText, "二", "知道了", std::nullopt);
    EXPECT_NE(screen->m_showMsg, first);
    double longHeight = KAVViewControllers::getFontSize(longText, UIFont::systemFontOfSize(17), w - 20).height;
    EXPECT_GT(longHeight, m);
    EXPECT_DOUBLE_EQ(screen->m_showMsg->myContentView()->frame().size.height, longHeight + 105);
    auto single = harness.findButton("知道了");
    ASSERT_TRUE(single);
    EXPECT_DOUBLE_EQ(single->frame().size.width, w - 20);
    harness.wait(0.5);
    EXPECT_FALSE(harness.screenshot("shell-message-box").empty());
    harness.tap(*single);
    EXPECT_EQ(ran, (std::vector<std::string> { "ok", "cancel" }));
}

TEST_F(BaseScreenTest, ToastsCloseThemselvesAfterASecond)
{
    auto screen = show<TestScreen>();
    screen->showClearSuccessFor_exit_Save("保存成功");
    ASSERT_TRUE(screen->m_showTradeLogin);
    EXPECT_EQ(screen->m_showTradeLogin->tag(), 12345);
    EXPECT_EQ(screen->m_showTradeLogin->windowLevel(), UIWindowLevelStatusBar);
    auto note = screen->m_showTradeLogin->myContentView();
    EXPECT_EQ(note->frame().size, CGSizeMake(200, 50));
    EXPECT_TRUE(harness.findLabel("保存成功"));
    // Once its bounce has settled, half way through its second.
    harness.wait(0.5);
    harness.screenshot("shell-save-toast");
    harness.wait(0.5);
    EXPECT_FALSE(screen->m_showTradeLogin);

    screen->showClearSuccess("已清除");
    ASSERT_TRUE(screen->showTradeControllerAlertView);
    EXPECT_EQ(screen->showTradeControllerAlertView->tag(), 2333);
    // No dimming behind the short toast.
    EXPECT_EQ(screen->showTradeControllerAlertView->myBackgroundView()->backgroundColor(), UIColor::clearColor());
    harness.wait(1.0);
    EXPECT_FALSE(screen->showTradeControllerAlertView);

    // The delayed toasts of a saved page and a login that jumps.
    screen->showStringContent();
    harness.wait(0.2);
    EXPECT_TRUE(harness.findLabel("保存成功"));
    harness.wait(1.0);
    screen->responseForTheJumpThTheCorrensepeng();
    harness.wait(0.2);
    EXPECT_TRUE(harness.findLabel("登录成功"));
    harness.wait(1.0);
    EXPECT_FALSE(harness.findLabel("登录成功"));
}

TEST_F(BaseScreenTest, ListPickerSlotsOpenHideAndAnswer)
{
    auto screen = show<PickerScreen>();
    screen->InitContentOfPullDown(1, 7, nullptr, 0, 3);
    auto dimming = screen->pullDownDimmingView(1);
    auto panel = screen->pullDownPanel(1);
    ASSERT_TRUE(dimming && panel);
    EXPECT_EQ(dimming->frame(), CGRectMake(0, 0, 320, 568));
    EXPECT_EQ(panel->frame(), CGRectMake(0, 568 - 225, 320, 225));
    EXPECT_EQ(dimming->window(), app->window().get());
    EXPECT_EQ(screen->listPicker(1)->tag(), 7);
    EXPECT_EQ(screen->listPicker(1)->selectedRowInComponent(0), 3);
    auto cancel = std::dynamic_pointer_cast<UIButton>(panel->viewWithTag(1039));
    auto ok = std::dynamic_pointer_cast<UIButton>(panel->viewWithTag(1040));
    ASSERT_TRUE(cancel && ok);
    EXPECT_EQ(cancel->frame(), CGRectMake(20, 175, 100, 40));
    EXPECT_EQ(ok->frame(), CGRectMake(200, 175, 100, 40));
    EXPECT_EQ(ok->currentTitle(), "确 定");
    harness.screenshot("shell-list-picker");

    // OK: the screen reads the picker before the panel hides.
    harness.tap(*ok);
    EXPECT_EQ(screen->heard, std::vector<std::string> { "choice 1 shown row 3" });
    EXPECT_TRUE(panel->isHidden());
    EXPECT_TRUE(dimming->isHidden());

    // Opening again reuses the views; row -2 keeps the selection, a row selects it.
    screen->InitContentOfPullDown(1, 7, nullptr, 0, -2);
    EXPECT_EQ(screen->pullDownPanel(1), panel);
    EXPECT_EQ(screen->listPicker(1)->selectedRowInComponent(0), 3);
    screen->InitContentOfPullDown(1, 7, nullptr, 0, 1);
    EXPECT_EQ(screen->listPicker(1)->selectedRowInComponent(0), 1);

    // Cancel only hides, unless the screen asked to hear of it.
    harness.tap(*cancel);
    EXPECT_EQ(screen->heard.size(), 1u);
    screen->m_flagForPulldown = 1;
    screen->InitContentOfPullDown(1, 7, nullptr, 0, -2);
    harness.tap(*cancel);
    EXPECT_EQ(screen->heard.back(), "setting 1");

    // Another slot number, or a foreign button, does nothing.
    screen->InitContentOfPullDown(4, 7, nullptr, 0, 0);
    EXPECT_FALSE(screen->pullDownPanel(4));
    UIButton stray;
    stray.setTag(1041);
    screen->onCommandOKOfPullDown(&stray);
    EXPECT_EQ(screen->heard.size(), 2u);
}

TEST_F(BaseScreenTest, DatePanelStandsOnTheWindowAtTheScreensBottomOrLiftedAboveIt)
{
    auto screen = show<PickerScreen>();
    const CGRect page = screen->view()->convertRectToView(screen->view()->bounds(), nullptr);
    for (double lift : { 0.0, 44.0 }) {
        SCOPED_TRACE(lift);
        screen->InitContentOfPullDownDate(2, 5, nullptr, lift);
        auto panel = screen->pullDownPanel(2);
        ASSERT_TRUE(panel);
        // On the window, above the dimming that covers all of it.
        EXPECT_EQ(panel->superview(), app->window().get());
        EXPECT_EQ(screen->pullDownDimmingView(2)->frame(), app->window()->bounds());
        EXPECT_EQ(panel->frame(), CGRectMake(page.origin.x, CGRectGetMaxY(page) - 225 - lift, page.size.width, 225));
        EXPECT_EQ(screen->datePicker(2)->datePickerMode(), UIDatePickerMode::Date);
        auto cancel = std::dynamic_pointer_cast<UIButton>(panel->viewWithTag(2039));
        ASSERT_TRUE(cancel && std::dynamic_pointer_cast<UIButton>(panel->viewWithTag(2040)));
        ASSERT_TRUE(harness.tap(*cancel));
        EXPECT_TRUE(panel->isHidden());
    }
}

// While a panel is up, a tap anywhere outside it (the page above it, the strip below a lifted one, the
// navigation bar's back button) does nothing, and all of it is dimmed; its own buttons work, and once it has
// gone the page takes taps again.
TEST_F(BaseScreenTest, APanelUpHoldsThePageStillAndDimsAllButItself)
{
    struct Case {
        const char* name;
        std::function<void(PickerScreen&)> open;
        int slot;
    };
    const Case cases[] = {
        { "list panel", [](PickerScreen& s) { s.InitContentOfPullDown(1, 7, nullptr, 0, 2); }, 1 },
        { "date panel over the strip", [](PickerScreen& s) { s.InitContentOfPullDownDate(2, 5, nullptr, 0); }, 2 },
        { "date panel above the strip", [](PickerScreen& s) { s.InitContentOfPullDownDate(3, 5, nullptr, 44); }, 3 },
    };
    auto screen = show<PickerScreen>();
    screen->addPageButtons();
    harness.runUntilIdle();
    auto back = screen->navigationItem().leftBarButtonItem();
    ASSERT_TRUE(back && back->customView());
    const std::vector<std::pair<const char*, CGPoint>> outside {
        { "top of the page", AppHarness::screenCentre(*screen->topButton) },
        { "left end of the strip", CGPointMake(30, 568 - 22) },
        { "back button", AppHarness::screenCentre(*back->customView()) },
    };
    auto before = ScreenRenderer::render();
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.open(*screen);
        harness.runUntilIdle();
        auto panel = screen->pullDownPanel(c.slot);
        ASSERT_TRUE(panel && !panel->isHidden());
        const CGRect shown = panel->convertRectToView(panel->bounds(), nullptr);

        auto after = ScreenRenderer::render();
        auto brightness = [](const CGContext& shot, CGPoint p) {
            RGBA8 c = shot.pixel(int(p.x * 2), int(p.y * 2));
            return int(c.r) + c.g + c.b;
        };
        for (auto& [where, point] : outside) {
            if (CGRectContainsPoint(shown, point))
                continue;
            EXPECT_LT(brightness(*after, point), brightness(*before, point) - 20) << where << " is not dimmed";
        }
        EXPECT_EQ(after->pixel(int(shown.origin.x * 2 + 4), int(shown.origin.y * 2 + 2)), (RGBA8 { 245, 245, 245, 255 })) << "the panel is dimmed";

        for (auto& [where, point] : outside) {
            if (CGRectContainsPoint(shown, point))
                continue;
            harness.tapAt(point);
            harness.runUntilIdle();
            EXPECT_EQ(screen->pageTaps, 0) << where;
            EXPECT_EQ(app->navigationController()->topViewController(), screen) << where;
            EXPECT_FALSE(panel->isHidden()) << where;
        }
        // A drag over the page does not move it either.
        harness.drag(CGPointMake(160, 250), CGPointMake(160, 80));
        harness.wait(1);
        EXPECT_EQ(screen->contentView->contentOffset(), CGPointZero);

        auto ok = std::dynamic_pointer_cast<UIButton>(panel->viewWithTag(c.slot * 1000 + 40));
        ASSERT_TRUE(ok);
        ASSERT_TRUE(harness.tap(*ok));
        EXPECT_TRUE(panel->isHidden());
        EXPECT_TRUE(screen->pullDownDimmingView(c.slot)->isHidden());
        ASSERT_TRUE(harness.tap(*screen->stripButton));
        ASSERT_TRUE(harness.tap(*screen->topButton));
        EXPECT_EQ(screen->pageTaps, 2);
        screen->pageTaps = 0;
    }
    screen->InitContentOfPullDownDate(3, 5, nullptr, 44);
    harness.screenshot("shell-date-panel-lifted");
}

// A second panel asked for while one is up is not opened; once the first has gone it opens as asked.
TEST_F(BaseScreenTest, OnePanelAtATime)
{
    auto screen = show<PickerScreen>();
    screen->InitContentOfPullDownDate(1, 5, nullptr, 44);
    ASSERT_TRUE(screen->pullDownPanel(1));
    screen->InitContentOfPullDownDate(2, 5, nullptr, 44);
    screen->InitContentOfPullDown(3, 7, nullptr, 0, 1);
    EXPECT_FALSE(screen->pullDownPanel(2));
    EXPECT_FALSE(screen->pullDownPanel(3));
    EXPECT_EQ(screen->openPullDownSlot(), 1);
    // The panel up may be asked for again.
    screen->InitContentOfPullDownDate(1, 5, nullptr, 44);
    EXPECT_EQ(screen->openPullDownSlot(), 1);

    ASSERT_TRUE(harness.tap(*screen->pullDownPanel(1)->viewWithTag(1039)));
    EXPECT_EQ(screen->openPullDownSlot(), 0);
    screen->InitContentOfPullDown(3, 7, nullptr, 0, 1);
    EXPECT_EQ(screen->openPullDownSlot(), 3);
    screen->InitContentOfPullDownDate(1, 5, nullptr, 44);
    EXPECT_TRUE(screen->pullDownPanel(1)->isHidden());
    ASSERT_TRUE(harness.tap(*screen->pullDownPanel(3)->viewWithTag(3040)));
    screen->InitContentOfPullDownDate(1, 5, nullptr, 44);
    EXPECT_EQ(screen->openPullDownSlot(), 1);
}

// A panel goes with its screen, reporting nothing, when another screen covers it (a login shown over it);
// the screen shown then takes taps, and coming back the page is live. A screen the user has left opens none.
TEST_F(BaseScreenTest, APanelGoesWithItsScreen)
{
    auto screen = show<PickerScreen>();
    screen->m_flagForPulldown = 1;
    for (int slot : { 1, 2 }) {
        SCOPED_TRACE(slot);
        if (slot == 1)
            screen->InitContentOfPullDown(1, 7, nullptr, 0, 2);
        else
            screen->InitContentOfPullDownDate(2, 5, nullptr, 44);
        auto cover = show<PickerScreen>();
        cover->addPageButtons();
        harness.runUntilIdle();
        EXPECT_TRUE(screen->pullDownPanel(slot)->isHidden());
        EXPECT_TRUE(screen->pullDownDimmingView(slot)->isHidden());
        EXPECT_EQ(screen->openPullDownSlot(), 0);
        ASSERT_TRUE(harness.tap(*cover->topButton));
        EXPECT_EQ(cover->pageTaps, 1);
        app->navigationController()->popViewControllerAnimated(false);
        harness.runUntilIdle();
        EXPECT_TRUE(screen->pullDownPanel(slot)->isHidden());
        EXPECT_TRUE(screen->heard.empty());
    }
    // Left by the back button, it opens nothing when its delayed opening comes.
    app->navigationController()->popViewControllerAnimated(false);
    harness.runUntilIdle();
    screen->InitContentOfPullDown(3, 7, nullptr, 0, 1);
    EXPECT_FALSE(screen->pullDownPanel(3));
}

}
