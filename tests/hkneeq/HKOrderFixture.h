#pragma once
// The Hong Kong connect order page against the simulator: the demo customer logged in (its session and
// shareholder accounts stored as the trade login stores them), a page pushed on the centre stack as the
// pager would show it, and readers of the requests it sent.
#include "network/KAVStock.h"
#include "network/KAVTCRS.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIKeyboard.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIPickerView.h"
#include "platform/ui/UIScrollView.h"
#include "sim/SimHKBook.h"
#include "sim/SimMarketUniverse.h"
#include "sim/SimTextSet.h"
#include "tests/trade/TradeQueryFixture.h"
#include "trade/HKTrade/HKBuySaleViewController.h"
#include "trade/kit/SlidingQuotePanel.h"
#include "trade/kit/TradePagerViewController.h"
#include "uikit/RMQTTableView.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

class HKOrderFixture : public TradeQueryFixture {
protected:
    void SetUp() override
    {
        TradeQueryFixture::SetUp();
        storeShareholderAccounts();
        connect = sim().hkBook().connectStocks(3);
        ASSERT_EQ(connect.size(), 3u);
    }

    SimHKBook& book() { return sim().hkBook(); }
    // The usable yuan of the normal account's purse, as the trade book keeps it.
    double purseUsable() { return sim().tradeBook().withAccount(false, [](SimTradeBook::Account& a) { return a.purse().enable; }); }

    static std::shared_ptr<KAVStock> carried(const SimHKBook::Stock& stock)
    {
        return std::make_shared<KAVStock>(stock.code, stock.name, 6, 108);
    }

    // A page of the type made with the stock carried into trade (none: nothing carried), pushed and shown;
    // its chain answered.
    std::shared_ptr<HKBuySaleViewController> openPage(int type, std::shared_ptr<KAVStock> stock = nullptr)
    {
        app->currentTradeStock = std::move(stock);
        auto page = std::make_shared<HKBuySaleViewController>();
        page->init(type);
        sim().clearRequests();
        stack()->pushViewController(page, false);
        settle();
        return page;
    }

    // The sub-functions of the 500 requests received since the last call, oldest first.
    std::vector<int> sent() { return subFunctions(); }

    // The last request of a sub-function received.
    std::optional<SimRequest> lastOf(int sub)
    {
        std::optional<SimRequest> found;
        for (auto& request : tradeRequests()) {
            if (request.function == SimFunction(500, sub))
                found = request;
        }
        return found;
    }

    // The request text the page built, as it travelled: the "tc_" pairs in clear, the others in order
    // inside the envelope, followed by the request core's common pairs.
    static void expectText(const SimRequest& request, const std::string& expected)
    {
        std::string clear;
        std::string data;
        size_t start = 0;
        while (start <= expected.size()) {
            size_t end = expected.find('&', start);
            if (end == std::string::npos)
                end = expected.size();
            const std::string field = expected.substr(start, end - start);
            if (!field.empty())
                (field.rfind("tc_", 0) == 0 ? clear : data) += "&" + field;
            start = end + 1;
        }
        ASSERT_TRUE(request.decryptedData) << expected;
        EXPECT_TRUE(request.encrypted);
        EXPECT_EQ(request.decryptedData->substr(0, data.size() - 1), data.substr(1)) << expected;
        EXPECT_EQ(request.decryptedData->substr(data.size() - 1, 10), "&softName=") << *request.decryptedData;
        EXPECT_NE(request.clearPart.find(clear), std::string::npos) << request.clearPart;
    }

    // Types into a field on the keyboard on screen and waits for what it sent.
    void typeInto(UITextField& field, const std::string& text)
    {
        type(field, text);
        settle();
    }

    // Scrolls the form that holds the view (if any) until the view shows, as a finger would.
    void reveal(UIView& view)
    {
        for (UIView* parent = view.superview(); parent; parent = parent->superview()) {
            auto* scroll = dynamic_cast<UIScrollView*>(parent);
            if (!scroll || scroll->contentSize().height <= scroll->bounds().size.height)
                continue;
            const CGRect frame = view.convertRectToView(view.bounds(), scroll);
            const double height = scroll->bounds().size.height;
            const double most = scroll->contentSize().height - height;
            double offset = scroll->contentOffset().y;
            if (frame.origin.y + frame.size.height > offset + height)
                offset = std::min(most, frame.origin.y + frame.size.height - height + 5);
            if (frame.origin.y < offset)
                offset = std::max(0.0, frame.origin.y - 5);
            scroll->setContentOffset(CGPointMake(0, offset), false);
            harness.runUntilIdle();
            return;
        }
    }

    // Types the quantity on its keys, puts the pad away with its 完成 key (it covers the order button),
    // taps the order button and confirms.
    void orderWithTypedQuantity(HKBuySaleViewController& page, const std::string& quantity)
    {
        typeInto(*page.countField(), quantity);
        ASSERT_TRUE(harness.tapKey(UIKeyboardReturnKeyLabel));
        settle();
        tapButton(page.orderButton().get());
        ASSERT_TRUE(harness.tapAlertButton("确定"));
        settle();
    }

    void tapButton(UIButton* button)
    {
        ASSERT_TRUE(button);
        reveal(*button);
        ASSERT_TRUE(harness.tap(*button));
        settle();
    }

    std::vector<std::string> alertMessages()
    {
        auto titles = alertTitles();
        dismissAlerts();
        return titles;
    }

    // Sets the field's text as the keys would (the keyboard of a field that is not on screen).
    static void setText(UITextField& field, const std::string& text) { field.setText(text); }

    // A Hong Kong share the connect does not list.
    std::string shareOutsideConnect()
    {
        for (auto& instrument : sim().market().universe().instruments()) {
            if (instrument.market == SimMarketId::HongKong && instrument.classid == SimClassId::HongKongShare) {
                if (auto stock = book().stockOfCode(instrument.code); stock && !stock->connect)
                    return instrument.code;
            }
        }
        ADD_FAILURE() << "every Hong Kong share is in the connect";
        return {};
    }

    // Slides a pager's title bar, as a finger would, when the title lies outside it.
    void slideTitleIntoView(TradePagerViewController& pager, int64_t index)
    {
        auto button = pager.titleButton(index);
        ASSERT_TRUE(button);
        auto bar = pager.titleScrollView();
        const double s = bar->frame().size.width;
        const CGRect frame = button->frame();
        double x = bar->contentOffset().x;
        if (frame.origin.x < x)
            x = frame.origin.x;
        if (frame.origin.x + frame.size.width > x + s)
            x = frame.origin.x + frame.size.width - s;
        if (x != bar->contentOffset().x) {
            bar->setContentOffset(CGPointMake(x, 0), false);
            harness.runUntilIdle();
        }
    }

    // Taps a title, first sliding the bar into view.
    void tapTitle(TradePagerViewController& pager, int64_t index)
    {
        slideTitleIntoView(pager, index);
        auto button = pager.titleButton(index);
        ASSERT_TRUE(button);
        ASSERT_TRUE(harness.tap(*button));
        settle();
        // An empty list's one-second notice takes the touches while it shows.
        harness.wait(1.5);
    }

    // The texts of a data column of a grid, one per row.
    static std::vector<std::string> column(const RMQTTableView& grid, const std::string& title)
    {
        const auto& titles = grid.titleArray();
        auto at = std::find(titles.begin(), titles.end(), title);
        if (at == titles.end())
            return {};
        return grid.columnTexts(static_cast<int>(at - titles.begin()));
    }

    std::vector<SimHKBook::Stock> connect;
};
