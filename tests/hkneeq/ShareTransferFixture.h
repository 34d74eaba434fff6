#pragma once
// The older share-transfer screens against the simulator: the demo customer logged in as for the NEEQ
// pager (its trade password kept as the trade login keeps it), the hub pushed on the centre stack, and
// helpers that drive its forms by touch.
#include "network/KAVParamter.h"
#include "network/TradeRequestPrefix.h"
#include "platform/ui/UIActionSheet.h"
#include "tests/hkneeq/NEEQFixture.h"
#include "tests/trade/PagedHubDriver.h"
#include "trade/NEEQ/KAVSBBuySaleQueryViewController.h"
#include "trade/NEEQ/KAVSBCancleTradeViewController.h"
#include "trade/NEEQ/KAVYXHQQueryViewController.h"
#include "trade/NEEQ/RMQTStockTransferViewController.h"

#include <memory>
#include <string>

class ShareTransferFixture : public NEEQFixture {
protected:
    void SetUp() override
    {
        NEEQFixture::SetUp();
        KAVParamter::shareParamter().setString(accounts().normalPassword, "tradepassword");
    }
    void tradeLoginAgain() override
    {
        NEEQFixture::tradeLoginAgain();
        KAVParamter::shareParamter().setString(accounts().normalPassword, "tradepassword");
    }

    std::shared_ptr<RMQTStockTransferViewController> openHub()
    {
        auto hub = std::dynamic_pointer_cast<RMQTStockTransferViewController>(ShellScreens::make("RMQTStockTransferViewController"));
        EXPECT_TRUE(hub);
        sim().clearRequests();
        stack()->pushViewController(hub, false);
        settle();
        return hub;
    }

    // The tab tapped as a finger does, and what it sent awaited.
    void tapTab(RMQTStockTransferViewController& hub, int index)
    {
        tapHubTab(harness, *hub.hub(), index);
        settle();
    }

    // A swipe of one page to the left (a negative step) or right, come to rest.
    void swipe(RMQTStockTransferViewController& hub, int pages)
    {
        harness.dragBy(*hub.hub()->pageArea(), pages > 0 ? 200 : -200, 0);
        settle();
    }

    // The code typed on the keys (its sixth digit asks for the stock), then the quantity.
    void fillOrder(KAVSBBuySaleViewController& form, const std::string& code, const std::string& quantity)
    {
        typeInto(*form.stockCode(), code);
        type(*form.num(), quantity);
        form.Done(nullptr);
        harness.runUntilIdle();
    }

    // 买入/卖出 tapped; the confirmation's title, after which "确定" is tapped when `confirm` is set.
    std::optional<std::string> submit(KAVSBBuySaleViewController& form, bool confirm = true)
    {
        sim().clearRequests();
        EXPECT_TRUE(harness.tap(*form.submitButton()));
        harness.runUntilIdle();
        auto sheet = harness.alertTexts();
        if (!sheet || sheet->buttons.size() != 2)
            return std::nullopt;
        if (confirm) {
            harness.tapAlertButton("确定");
            settle();
        }
        return sheet->title;
    }

    // The order text as the forms build it, from its entrust_prop on.
    std::string orderText(const std::string& side, const std::string& prop, const std::string& price, const std::string& qty,
        const std::string& code, const std::string& tail)
    {
        return makeTradeRequestString(104) + "&tc_service=300&tc_isunicode=1&fundid=" + accounts().normalAccount + "&trdpwd="
            + accounts().normalPassword + "&entrust_bs=" + side + "&entrust_prop=" + prop + "&price=" + price + "&qty=" + qty + "&stkcode=" + code
            + tail + "&market=6&secuid=" + neeqSecuid();
    }
};
