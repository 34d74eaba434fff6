#pragma once
// The query table against the simulator: a logged-in demo customer (both sides), a helper that opens a
// configured table on the centre stack as its creating screens do, scripted answers for one function,
// and readers of what the grid shows.
#include "network/KAVTCRS.h"
#include "network/RMQTTCRS.h"
#include "platform/ui/UIToastView.h"
#include "sim/RecordSetWriter.h"
#include "tests/trade/TradeLoginFixture.h"
#include "trade/StockTrade/RMQTStockTradeViewController.h"
#include "trade/StockTrade/RMQTTradeHoldViewController.h"
#include "trade/kit/KAVTradeQueryViewController.h"
#include "uikit/RMQTNewTitleMenuView.h"
#include "uikit/RMQTTableView.h"

#include <functional>
#include <memory>
#include <type_traits>
#include <string>
#include <vector>

class TradeQueryFixture : public TradeLoginFixture {
protected:
    void SetUp() override
    {
        TradeLoginFixture::SetUp();
        storeSessions();
    }

    // The sessions a trade login of each side would store.
    void storeSessions()
    {
        auto& store = KAVParamter::shareParamter();
        accounts().sessionSet(accounts().normalAccount, false);
        normalSession = accounts().issuedSessions().back() + "&operway=g";
        accounts().sessionSet(accounts().creditAccount, true);
        creditSession = accounts().issuedSessions().back() + "&operway=g";
        store.setString(normalSession, "tradeUserInfo");
        store.setString(creditSession, "tradeRZRQUserInfo");
    }

    // The shareholder accounts the simulator's login answers now, as the trade login keeps them.
    void storeShareholderAccounts()
    {
        auto sets = KAVTCRS::buildMuTableTCRSWithData(RecordSetWriter::body({ accounts().shareholderSet(accounts().normalAccount, false) }));
        ASSERT_EQ(sets.size(), 1u);
        KAVParamter::shareParamter().setObject(sets[0], "tradeUserTCRS");
    }

    // A query table (or another screen a link configures) made as its creators make it: plain, a menu with
    // the link, flags, view load (which sends the request), the first-column type where the screen has one;
    // then pushed on the centre stack.
    template <typename Screen = KAVTradeQueryViewController>
    std::shared_ptr<Screen> open(const std::string& link, const std::type_identity_t<std::function<void(Screen&)>>& configure = {}, int type = 1)
    {
        auto screen = std::make_shared<Screen>();
        auto menu = std::make_shared<KAVMenu>();
        menu->setLink(link);
        screen->setViewMenu(menu);
        if (configure)
            configure(*screen);
        screen->view();
        if constexpr (requires { screen->setTableViewType(type); })
            screen->setTableViewType(type);
        stack()->pushViewController(screen, false);
        settle();
        return screen;
    }

    // The assets page, made and pushed as the trade menu opens it.
    std::shared_ptr<RMQTTradeHoldViewController> openAssetsPage()
    {
        std::shared_ptr<UIViewController> screen;
        auto services = ShellScreens::makeAs<RMQTTradeHoldViewControllerServices>("RMQTTradeHoldViewController", &screen);
        services->initWithType(0);
        stack()->pushViewController(screen, false);
        settle();
        return std::dynamic_pointer_cast<RMQTTradeHoldViewController>(screen);
    }

    // The stock trade screen (买入 卖出 撤单 查询 资产) as the trade menu opens it for the logged-in customer,
    // on the page given; that page asks its data.
    std::shared_ptr<RMQTStockTradeViewController> openStockTrade(int64_t firstPage)
    {
        app->setHasLoginStockTrade(true);
        auto screen = std::dynamic_pointer_cast<RMQTStockTradeViewController>(ShellScreens::make("RMQTStockTradeViewController"));
        EXPECT_TRUE(screen);
        if (!screen)
            return nullptr;
        screen->setCurrectPageIndex(firstPage);
        stack()->pushViewController(screen, false);
        settle();
        return screen;
    }
    // A tap on a tab of the stock trade screen: its page comes to the front and asks its data again.
    void tapStockTradeTab(RMQTStockTradeViewController& screen, int64_t page)
    {
        auto button = screen.titleMenuView()->titleButton(static_cast<int>(page));
        ASSERT_TRUE(button);
        ASSERT_TRUE(harness.tap(*button));
        settle();
    }

    // Answers the function with these sets (a session is still required, as the server does).
    void script(int sub, std::function<std::vector<RecordSetWriter>()> sets)
    {
        sim().setHandler(500, sub, [this, sets](const SimRequest& request) {
            if (auto refused = accounts().checkSession(request))
                return *refused;
            return SimReply(sets());
        });
    }
    void scriptRaw(int sub, Bytes body)
    {
        sim().setHandler(500, sub, [body](const SimRequest&) {
            SimReply reply;
            reply.rawBody = body;
            return reply;
        });
    }

    // The balance's answer (500/2): rows of (currency, cash, usable, market value, assets, fetchable).
    void scriptBalance(const std::vector<std::vector<std::string>>& rows)
    {
        script(2, [rows] {
            return std::vector<RecordSetWriter> { textSet({ { "~moneytype", "币种" }, { "current_balance", "资金余额" }, { "enable_balance", "可用资金" },
                                                              { "market_value", "证券市值" }, { "asset_balance", "总资产" }, { "fetch_balance", "可取资金" } },
                rows) };
        });
    }

    // A set of text columns (name, description) with rows of texts.
    static RecordSetWriter textSet(const std::vector<std::pair<std::string, std::string>>& fields,
        const std::vector<std::vector<std::string>>& rows)
    {
        RecordSetWriter set;
        for (auto& [name, desc] : fields)
            set.addColumn(101, name, desc);
        for (auto& row : rows) {
            ValueArray cells;
            for (auto& text : row)
                cells.push_back(Value(text));
            set.addRecord(cells);
        }
        return set;
    }

    // The grid's titles: the corner title, then the data titles (of any screen with a report grid).
    template <typename Screen> static std::vector<std::string> titles(const Screen& screen)
    {
        std::vector<std::string> result { screen.tableView()->titleName() };
        for (auto& title : screen.tableView()->titleArray())
            result.push_back(title);
        return result;
    }

    // The index of the currency tab a holdings page draws as chosen, or -1.
    template <typename HoldingsPage> static int highlightedCurrencyTab(HoldingsPage& page)
    {
        for (int i = 0; i < 3; ++i) {
            if (page.currencyTab(i)->currentTitleColor() == UIColor::rgb255(0, 160, 233))
                return i;
        }
        return -1;
    }

    std::vector<std::string> toastTexts() const
    {
        std::vector<std::string> texts;
        for (auto& toast : harness.findViews<UIToastView>())
            texts.push_back(toast->text());
        return texts;
    }

    // The sub-functions of the trade requests received since the last call, oldest first.
    std::vector<int> subFunctions()
    {
        std::vector<int> subs;
        for (auto& request : tradeRequests())
            subs.push_back(request.function.subFunction);
        sim().clearRequests();
        return subs;
    }

    // The decrypted text of the last trade request.
    std::string lastTradeData()
    {
        auto requests = tradeRequests();
        if (requests.empty() || !requests.back().decryptedData)
            return {};
        return *requests.back().decryptedData;
    }

    std::string normalSession;
    std::string creditSession;
};
