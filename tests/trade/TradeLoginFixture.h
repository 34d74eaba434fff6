#pragma once
// The app at its first screen with the trade home as the centre root, the simulator's demo customer, and
// helpers that open a trade login as its openers do and drive it like a person.
#include "network/KAVNetwork.h"
#include "network/KAVParamter.h"
#include "network/KAVUserDefoult.h"
#include "platform/ui/UIAlertView.h"
#include "platform/ui/UIApplication.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIKeyboard.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UIPageViewController.h"
#include "platform/ui/UITextField.h"
#include "shell/AppDelegate.h"
#include "shell/KAVPlaceholderViewController.h"
#include "shell/RMQTNavigationController.h"
#include "shell/ShellScreens.h"
#include "sim/BrokerSimulator.h"
#include "sim/SimParameters.h"
#include "tests/support/AppHarness.h"
#include "platform/ui/UIBarButtonItem.h"
#include "platform/ui/UITableView.h"
#include "trade/StockTrade/RMQTChooseTradeTypeViewController.h"
#include "trade/StockTrade/RMQTTradeLoginViewController.h"
#include "trade/StockTrade/RMQTTradeViewController.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

class TradeLoginFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        app = harness.launchToFirstScreen();
        ASSERT_TRUE(app);
        auto& settings = KAVUserDefoult::standerDefoult();
        settings.setBool(true, "hide_risk_tips");
        settings.setBool(true, "first_use");
        showTradeHome();
    }

    void showTradeHome()
    {
        app->showCentreScreen(ShellScreens::make("RMQTTradeViewController"), false);
        harness.wait(1);
    }

    BrokerSimulator& sim() { return harness.simulator(); }
    SimTradeAccounts& accounts() { return sim().tradeAccounts(); }
    std::shared_ptr<UINavigationController> stack() const { return app->navigationController(); }
    // The class of the screen on top; a pager's page stands for its pager.
    std::string topClass() const
    {
        auto* top = harness.topScreen();
        if (top && dynamic_cast<UIPageViewController*>(top->parentViewController()))
            top = top->parentViewController();
        return AppHarness::className(top);
    }
    KAVPlaceholderViewController* topPlaceholder() const { return dynamic_cast<KAVPlaceholderViewController*>(harness.topScreen()); }
    RMQTTradeViewController* home() const { return dynamic_cast<RMQTTradeViewController*>(stack()->viewControllers().front().get()); }

    // Taps a grid button or a list row of the trade menu as a person would (scrolling the row into view first).
    static constexpr int kGrid = 0;
    static constexpr int kList = 1;
    void choose(RMQTChooseTradeTypeViewController& menu, int kind, int index)
    {
        if (kind == kGrid) {
            auto button = menu.gridHeader()->viewWithTag(RMQTChooseTradeTypeViewController::kFirstGridTag + index);
            ASSERT_TRUE(button);
            ASSERT_TRUE(harness.tap(*button));
        } else {
            auto& table = *menu.optionsTable();
            table.scrollToRowAtIndexPath(NSIndexPath::indexPathForRow(index, 0), UITableViewScrollPosition::Top, false);
            harness.runUntilIdle();
            auto cell = table.cellForRowAtIndexPath(NSIndexPath::indexPathForRow(index, 0));
            ASSERT_TRUE(cell);
            ASSERT_TRUE(harness.tap(*cell));
        }
        settle();
    }

    // The back item of the screen on top, tapped.
    void tapBack()
    {
        auto* top = dynamic_cast<UIViewController*>(stack()->topViewController().get());
        ASSERT_TRUE(top);
        auto item = top->navigationItem().leftBarButtonItem();
        ASSERT_TRUE(item && item->customView()) << AppHarness::className(top);
        ASSERT_TRUE(harness.tap(*item->customView()));
    }

    // A new login configured by the caller, pushed on the centre stack.
    std::shared_ptr<RMQTTradeLoginViewController> openLogin(const std::function<void(RMQTTradeLoginViewController&)>& configure = {})
    {
        auto login = std::dynamic_pointer_cast<RMQTTradeLoginViewController>(ShellScreens::make("RMQTTradeLoginViewController"));
        if (configure)
            configure(*login);
        stack()->pushViewController(login, false);
        harness.wait(0.5);
        return login;
    }

    // Types into a field as a person does: a tap, then the keys.
    void type(UITextField& field, const std::string& text)
    {
        ASSERT_TRUE(harness.tap(field));
        ASSERT_TRUE(field.isFirstResponder());
        for (size_t n = field.text().size(); n > 0; --n)
            harness.tapKey(UIKeyboardDeleteKeyLabel);
        harness.typeText(text);
    }

    // Fills both fields, taps 登录 and waits until every answer is in (and the requests it led to).
    void logIn(RMQTTradeLoginViewController& login, const std::string& account, const std::string& password)
    {
        type(*login.nameTextField(), account);
        type(*login.passwordTextField(), password);
        tapLogin();
    }
    // The keyboard covers the 登录 button: the 完成 key over the number pad puts it away first.
    void closeKeyboard()
    {
        if (!UIKeyboard::shared().isVisible())
            return;
        harness.wait(0.3);
        auto done = harness.findButton("完成");
        ASSERT_TRUE(done);
        harness.tap(*done);
        harness.wait(0.5);
        ASSERT_FALSE(UIKeyboard::shared().isVisible());
    }
    void tapLogin()
    {
        closeKeyboard();
        auto button = harness.findButton("登录");
        ASSERT_TRUE(button);
        harness.tap(*button);
        settle();
    }
    // Every reply in, and every request the app dropped on the way answered too (so that the simulator's log
    // is complete), before the clock moves on; twice, for the requests the first replies lead to.
    void settle()
    {
        for (int round = 0; round < 2; ++round) {
            harness.waitForReplies();
            harness.wait(0.5);
        }
    }

    // The trade requests received (500/x), oldest first.
    std::vector<SimRequest> tradeRequests()
    {
        std::vector<SimRequest> result;
        for (auto& request : sim().requests()) {
            if (request.function.mainFunction == 500)
                result.push_back(request);
        }
        return result;
    }

    // A finger puts down in the middle of the view and drags up by the distance, and stays down (a tap that
    // arrives meanwhile comes while the list is dragged); liftFinger ends it.
    void holdDrag(const UIView& view, double distance)
    {
        auto& application = UIApplication::sharedApplication();
        m_dragPoint = AppHarness::screenCentre(view);
        application.sendTouch(kDragFinger, UITouchPhase::Began, m_dragPoint);
        for (int step = 1; step <= 6; ++step) {
            harness.clock().advance(0.016);
            m_dragPoint.y -= distance / 6;
            application.sendTouch(kDragFinger, UITouchPhase::Moved, m_dragPoint);
        }
        harness.runUntilIdle();
    }
    void liftFinger()
    {
        UIApplication::sharedApplication().sendTouch(kDragFinger, UITouchPhase::Ended, m_dragPoint);
        harness.wait(3);
    }

    // Whether the base screen's custom box shows this title and message.
    bool boxShows(const std::string& title, const std::string& message) const
    {
        return harness.findLabel(title) && harness.findLabel(message);
    }

    std::vector<std::string> alertTitles() const
    {
        std::vector<std::string> titles;
        for (auto& alert : UIAlertView::visibleAlerts())
            titles.push_back(alert->title());
        return titles;
    }
    void dismissAlerts() { harness.dismissAlerts(); }

    AppHarness harness;
    std::shared_ptr<AppDelegate> app;

private:
    static constexpr int kDragFinger = 7;
    CGPoint m_dragPoint {};
};
