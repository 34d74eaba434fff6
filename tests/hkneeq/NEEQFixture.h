#pragma once
// The NEEQ and income-certificate pager against the simulator: the demo customer logged in with its
// shareholder accounts stored as the trade login stores them (a NEEQ account among them), the pager pushed
// on the centre stack as the trade home opens it, and readers of the grids and forms it shows.
#include "network/KAVUserDefoult.h"
#include "platform/ui/UITextField.h"
#include "sim/SimNEEQBook.h"
#include "tests/hkneeq/HKOrderFixture.h"
#include "trade/NEEQ/NEEQBuySaleViewController.h"
#include "trade/NEEQ/NEEQDealEntrustViewController.h"
#include "trade/NEEQ/UIPageMainViewController.h"
#include "uikit/RMQTTableView.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

class NEEQFixture : public HKOrderFixture {
protected:
    void SetUp() override
    {
        HKOrderFixture::SetUp();
        app->setHasLoginStockTrade(true);
        neeq = sim().neeqBook().stocks(3);
        ASSERT_EQ(neeq.size(), 3u);
    }

    SimNEEQBook& neeqBook() { return sim().neeqBook(); }

    // After a day away the trade login has timed out: the user logs in again, as the trade login stores it.
    virtual void tradeLoginAgain()
    {
        storeSessions();
        storeShareholderAccounts();
        app->setHasLoginStockTrade(true);
        KAVUserDefoult::standerDefoult().setBool(false, "trade_time_out");
    }

    // The user leaves the trade screens and comes back at a later moment: the trade login timed out
    // meanwhile, which a box tells; its 确定, and a new login.
    void comeBackAt(double moment)
    {
        while (stack()->viewControllers().size() > 1)
            stack()->popViewControllerAnimated(false);
        settle();
        harness.clock().setNow(moment);
        harness.runUntilIdle();
        // The box shows at once over a trade screen; elsewhere the next trade screen would show it.
        if (auto confirm = harness.findButton("确定")) {
            ASSERT_TRUE(harness.tap(*confirm));
            settle();
        }
        while (stack()->viewControllers().size() > 1)
            stack()->popViewControllerAnimated(false);
        tradeLoginAgain();
    }
    std::string neeqSecuid() { return sim().tradeBook().shareholderOf(false, "6"); }

    // The pager of the page type, pushed, then told its start page and type, as the trade home does.
    std::shared_ptr<UIPageMainViewController> openPager(int64_t type, int64_t start = 0)
    {
        auto pager = std::make_shared<UIPageMainViewController>();
        sim().clearRequests();
        stack()->pushViewController(pager, false);
        pager->init(start);
        pager->setM_PageType(type);
        settle();
        return pager;
    }

    template <typename Page> std::shared_ptr<Page> page(UIPageMainViewController& pager, size_t index)
    {
        return index < pager.pages().size() ? std::dynamic_pointer_cast<Page>(pager.pages()[index]) : nullptr;
    }

    // Taps the page's title, sliding the bar first as a finger would, and waits for what the page sent.
    void showPage(UIPageMainViewController& pager, int64_t index)
    {
        slideTitleIntoView(pager, index);
        auto button = pager.titleButton(index);
        ASSERT_TRUE(button);
        harness.runUntilIdle();
        sim().clearRequests();
        ASSERT_TRUE(harness.tap(*button));
        settle();
    }

    // The page at the index, shown first by its title unless it shows already.
    template <typename Page> std::shared_ptr<Page> shownPage(UIPageMainViewController& pager, size_t index)
    {
        if (pager.shownPageIndex() != static_cast<int64_t>(index))
            showPage(pager, static_cast<int64_t>(index));
        auto form = page<Page>(pager, index);
        EXPECT_TRUE(form);
        return form;
    }

    // Types the code on the keyboard on screen; the sixth digit sends the look-up and then the quote.
    void typeCode(NEEQOrderForm& form, const std::string& code)
    {
        sim().clearRequests();
        typeInto(*form.codeField(), code);
        settle();
    }

    // "买入" or "卖出", then "确定" in the confirmation; answers the confirmation's message.
    std::string placeOrder(NEEQOrderForm& form)
    {
        sim().clearRequests();
        tapButton(form.orderButton().get());
        auto confirmation = harness.alertTexts();
        if (!confirmation)
            return {};
        EXPECT_EQ(confirmation->buttons, (std::vector<std::string> { "确定", "取消" }));
        EXPECT_TRUE(harness.tapAlertButton("确定"));
        settle();
        return confirmation->message;
    }

    // The requests of a function received since the last clear.
    std::vector<SimRequest> requestsOf(int main, int sub) { return sim().requestsOf(SimFunction(main, sub)); }

    std::vector<SimNEEQBook::Stock> neeq;
};
