#pragma once
// The new-share screens against the simulator: the logged-in demo customer with the trade password and the
// shareholder accounts a normal login keeps (optionally with other market codes or fewer rows), helpers
// that open the subscription form as the new-share list does and read the 500 requests it sent.
#include "network/KAVTCRS.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "sim/SimTextSet.h"
#include "tests/trade/TransferFixture.h"
#include "trade/StockTrade/KAVNewStockTradeController.h"

#include <string>
#include <vector>

class NewStockFixture : public TransferFixture {
protected:
    void SetUp() override
    {
        TransferFixture::SetUp();
        keepShareholders(accounts().normalShareholders);
    }

    // Stores these rows as the logged-in account set.
    void keepShareholders(const std::vector<SimTradeAccounts::Shareholder>& rows)
    {
        auto saved = accounts().normalShareholders;
        accounts().normalShareholders = rows;
        auto sets = KAVTCRS::buildMuTableTCRSWithData(RecordSetWriter::body({ accounts().shareholderSet(accounts().normalAccount, false) }));
        accounts().normalShareholders = saved;
        ASSERT_EQ(sets.size(), 1u);
        KAVParamter::shareParamter().setObject(sets[0], "tradeUserTCRS");
    }
    // The demo rows with the market codes 2 (Shenzhen) and 3 (Shanghai) instead of 0 and 1.
    std::vector<SimTradeAccounts::Shareholder> secondCodeSet()
    {
        auto rows = accounts().normalShareholders;
        for (auto& row : rows)
            row.market = row.market == "0" ? "2" : "3";
        return rows;
    }

    // The form as the new-share list opens it: made by name, pushed, then told the share by notification.
    std::shared_ptr<KAVNewStockTradeController> openForm()
    {
        auto screen = std::dynamic_pointer_cast<KAVNewStockTradeController>(ShellScreens::make("KAVNewStockTradeController"));
        EXPECT_TRUE(screen);
        screen->view();
        stack()->pushViewController(screen, false);
        settle();
        return screen;
    }
    void postShare(const SimNewShareDesk::NewShare& share)
    {
        ValueDictionary row;
        row.set("stock_name", Value(share.name));
        row.set("stkcode", Value(share.code));
        row.set("market", Value(share.market));
        row.set("last_price", Value(SimTextSet::money(share.price)));
        row.set("high_amount", Value(std::to_string(share.highAmount)));
        row.set("low_amount", Value(std::to_string(share.lowAmount)));
        row.set("buy_unit", Value(std::to_string(share.buyUnit)));
        NSNotificationCenter::defaultCenter().postNotificationName("Notification_GetStockInfo", nullptr, row);
        settle();
    }
    SimNewShareDesk::NewShare shareOfCode(const std::string& code)
    {
        auto share = sim().newShareDesk().newShareOfCode(code);
        EXPECT_TRUE(share) << code;
        return share.value_or(SimNewShareDesk::NewShare {});
    }
    // The 500 requests received since the last call, as sub-function and the text that travelled.
    std::vector<std::pair<int, std::string>> takeRequests()
    {
        std::vector<std::pair<int, std::string>> result;
        for (auto& request : tradeRequests())
            result.push_back({ request.function.subFunction, sentText(request) });
        sim().clearRequests();
        return result;
    }
    std::string alertTitle() const
    {
        auto texts = harness.alertTexts();
        return texts ? texts->title : std::string();
    }
};
