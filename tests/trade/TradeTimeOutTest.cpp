// The trade time-out over what a trade screen left open: an order's 信息确认, a transfer's confirmation
// sheet, the number pad and a date panel. The time-out box comes over each of them and takes the taps
// meant for them; its 确定 takes the app back to the trade home with all of them gone, nothing is sent
// from them for the logged-out account, and the next trade entry opens at the first tap.
#include "network/KAVScreenRegistry.h"
#include "platform/ui/UIDatePicker.h"
#include "platform/ui/UIKeyboard.h"
#include "platform/ui/UILabel.h"
#include "tests/trade/PagedHubDriver.h"
#include "tests/trade/TransferFixture.h"
#include "trade/StockTrade/KAVTradeController.h"
#include "trade/StockTrade/KAVTransferController.h"
#include "trade/StockTrade/RMQTBankTransferViewController.h"
#include "trade/StockTrade/RMQTChooseTradeTypeViewController.h"
#include "trade/kit/KAVHistoryViewController.h"
#include "uikit/CustomeAlertView.h"

#include <functional>

namespace {

const std::string kTimeOutNotice = "您已经30分钟未操作，请重新登录!";

class TradeTimeOutTest : public TransferFixture {
protected:
    void SetUp() override
    {
        TransferFixture::SetUp();
        // Other suites of this program put a recorder in the order page's place.
        KAVScreenRegistry::registerScreenClass<KAVTradeController>("KAVTradeController");
    }

    // What a screen left open: where its confirming button is, whether it still shows, and the trade
    // function that button sends (0: none).
    struct LeftOpen {
        CGPoint confirm {};
        std::function<bool()> shows;
        int sub { 0 };
    };

    // The customer logged in (again), as the trade login leaves it.
    void logInAgain()
    {
        storeSessions();
        storeShareholderAccounts();
        KAVParamter::shareParamter().setString(accounts().normalPassword, "tradepassword");
        app->setHasLoginStockTrade(true);
    }

    // The frontmost button on screen with this title (the windows in front come last).
    std::shared_ptr<UIButton> frontButton(const std::string& title) const
    {
        std::shared_ptr<UIButton> found;
        for (auto& button : harness.findViews<UIButton>()) {
            if (button->currentTitle() == title && AppHarness::isOnScreen(*button))
                found = button;
        }
        return found;
    }

    // The 买入 form of the stock trade screen with a held stock's code typed and the quantity being typed.
    std::shared_ptr<KAVTradeController> fillBuyForm()
    {
        auto screen = openStockTrade(RMQTStockTradeViewController::Buy);
        auto buy = screen ? std::dynamic_pointer_cast<KAVTradeController>(screen->page(RMQTStockTradeViewController::Buy)) : nullptr;
        EXPECT_TRUE(buy);
        if (!buy)
            return nullptr;
        const auto code = sim().tradeBook().withAccount(false, [](SimTradeBook::Account& account) { return account.holdings.front().code; });
        type(*buy->codeField(), code);
        settle();
        type(*buy->countField(), "100");
        settle();
        return buy;
    }

    LeftOpen leaveOrderConfirmation()
    {
        if (!fillBuyForm())
            return {};
        closeKeyboard();
        auto commit = harness.findButton("买 入");
        EXPECT_TRUE(commit && harness.tap(*commit));
        settle();
        auto ok = frontButton("确定");
        EXPECT_TRUE(harness.findLabel("信息确认") && ok);
        return { ok ? AppHarness::screenCentre(*ok) : CGPoint {}, [this] { return harness.findLabel("信息确认") != nullptr; }, 900 };
    }

    LeftOpen leaveNumberPad()
    {
        if (!fillBuyForm())
            return {};
        harness.wait(0.3);
        auto done = frontButton("完成");
        EXPECT_TRUE(UIKeyboard::shared().showsNumberPad() && done);
        return { done ? AppHarness::screenCentre(*done) : CGPoint {}, [] { return UIKeyboard::shared().isVisible(); }, 0 };
    }

    // The transfer hub on a page, as the trade menu opens it.
    std::shared_ptr<UIViewController> openTransferPage(int tab)
    {
        auto hub = std::dynamic_pointer_cast<RMQTBankTransferViewController>(KAVScreenRegistry::makeScreen("RMQTBankTransferViewController"));
        EXPECT_TRUE(hub);
        if (!hub)
            return nullptr;
        stack()->pushViewController(hub, true);
        settle();
        tapHubTab(harness, *hub->hub(), tab);
        settle();
        dismissAlerts();
        return hub->page(tab);
    }

    LeftOpen leaveTransferConfirmation()
    {
        auto form = std::dynamic_pointer_cast<KAVTransferController>(openTransferPage(1));
        EXPECT_TRUE(form);
        if (!form)
            return {};
        typeInto(*form->passwordField(), accounts().normalFundPassword);
        typeInto(*form->amountField(), "500");
        EXPECT_TRUE(harness.tap(*form->okButton()));
        harness.wait(0.5);
        auto sheet = harness.alertTexts();
        EXPECT_TRUE(sheet && sheet->title.rfind("证券转银行确认", 0) == 0);
        auto ok = frontButton("确定");
        EXPECT_TRUE(ok);
        return { ok ? AppHarness::screenCentre(*ok) : CGPoint {}, [this] { return harness.alertTexts().has_value(); }, 21 };
    }

    LeftOpen leaveDatePanel()
    {
        auto page = std::dynamic_pointer_cast<KAVHistoryViewController>(openTransferPage(7));
        EXPECT_TRUE(page);
        if (!page)
            return {};
        EXPECT_TRUE(harness.tap(*page->startButton()));
        harness.wait(0.5);
        std::weak_ptr<UIDatePicker> picker = page->datePicker(1);
        auto panel = page->pullDownPanel(1);
        auto ok = panel ? panel->viewWithTag(1040) : nullptr;
        EXPECT_TRUE(picker.lock() && AppHarness::isOnScreen(*picker.lock()) && ok);
        return { ok ? AppHarness::screenCentre(*ok) : CGPoint {}, [picker] {
                    auto shown = picker.lock();
                    return shown && AppHarness::isOnScreen(*shown);
                },
            0 };
    }
};

TEST_F(TradeTimeOutTest, WhatATradeScreenLeftOpenGoesWithTheTimeOutBox)
{
    const struct {
        const char* name;
        std::function<LeftOpen()> leave;
    } cases[] = {
        { "order confirmation", [this] { return leaveOrderConfirmation(); } },
        { "transfer confirmation", [this] { return leaveTransferConfirmation(); } },
        { "number pad", [this] { return leaveNumberPad(); } },
        { "date panel", [this] { return leaveDatePanel(); } },
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        logInAgain();
        const LeftOpen left = c.leave();
        ASSERT_TRUE(left.shows && left.shows());
        sim().clearRequests();

        harness.wait(1801);
        ASSERT_TRUE(harness.findLabel(kTimeOutNotice));
        // The box lies over what was left open and takes the tap meant for it.
        EXPECT_TRUE(harness.tapAt(left.confirm));
        settle();
        EXPECT_TRUE(harness.findLabel(kTimeOutNotice));
        harness.screenshot(std::string("trade-timeout-over-") + c.name);

        auto ok = frontButton("确定");
        ASSERT_TRUE(ok);
        ASSERT_TRUE(harness.tap(*ok));
        settle();
        EXPECT_EQ(topClass(), "RMQTTradeViewController");
        EXPECT_FALSE(app->hasLoginStockTrade());
        EXPECT_FALSE(left.shows());
        ASSERT_TRUE(harness.runWithClockUntil([&] { return harness.findViews<CustomeAlertView>().empty(); })) << "the exit note goes";
        EXPECT_EQ(UIApplication::sharedApplication().visibleWindows().size(), 1u) << "only the app's window is left";
        harness.screenshot(std::string("trade-timeout-after-") + c.name);
        if (left.sub != 0)
            EXPECT_TRUE(requestsOf(left.sub).empty()) << "500/" << left.sub << " sent for the logged-out account";

        // The app takes the next touch: 卖出 on the trade home's menu opens the trade login.
        auto sell = home()->previousController()->gridHeader()->viewWithTag(
            RMQTChooseTradeTypeViewController::kFirstGridTag + RMQTStockTradeViewController::Sell);
        ASSERT_TRUE(sell && AppHarness::isOnScreen(*sell));
        ASSERT_TRUE(harness.tap(*sell));
        settle();
        EXPECT_EQ(topClass(), "RMQTTradeLoginViewController");
        stack()->popToRootViewControllerAnimated(false);
        settle();
    }
}

}
