// The A-share order page against the simulator: buy and sell transcripts from a typed code, a tapped
// holding, the finder and a handed-in stock; limit and market-price orders checked field by field; the
// pre-check's delisting notice; the contract box; no retry of a dropped order; the refresh timer; the
// failure boxes; the form's input rules, price types and tap bands; and, on the stock trade screen, a
// day's buy sellable from the next morning and the number pad going down with the page left.
#include "market/RMQTStockFinderViewController.h"
#include "network/KAVScreenRegistry.h"
#include "network/KAVStock.h"
#include "network/KAVTCRS.h"
#include "network/WatchLists.h"
#include "platform/services/AnalyticsClient.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIKeyboard.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIPickerView.h"
#include "shell/AppDelegate.h"
#include "sim/SimCreditBook.h"
#include "sim/SimExchange.h"
#include "sim/SimFault.h"
#include "sim/SimTextSet.h"
#include "sim/SimTradeBook.h"
#include "tests/trade/TradeQueryFixture.h"
#include "trade/StockTrade/KAVTradeController.h"
#include "trade/StockTrade/RMQTChooseTradeTypeViewController.h"
#include "trade/StockTrade/RMQTStockTradeViewController.h"
#include "trade/StockTrade/RMQTTradeHoldViewController.h"
#include "uikit/RMQTTableView.h"
#include "uikit/CustomeAlertView.h"

#include <algorithm>
#include <map>

namespace {

class TradeOrderEntryTest : public TradeQueryFixture {
protected:
    void SetUp() override
    {
        TradeQueryFixture::SetUp();
        // Other suites of this program put a recorder in the order page's place.
        KAVScreenRegistry::registerScreenClass<KAVTradeController>("KAVTradeController");
        storeShareholderAccounts();
        KAVParamter::shareParamter().setString(accounts().normalPassword, "tradepassword");
        KAVUserDefoult::standerDefoult().setInt(5, "auto refresh wait time wifi");
        KAVUserDefoult::standerDefoult().setInt(5, "auto refresh wait time 2g/3g/4g");
        holdings = sim().tradeBook().withAccount(false, [](SimTradeBook::Account& account) { return account.holdings; });
    }

    // A page hosted as the container hosts it, shown, its holdings asked.
    std::shared_ptr<KAVTradeController> openPage(int type)
    {
        auto page = std::dynamic_pointer_cast<KAVTradeController>(ShellScreens::make("KAVTradeController"));
        EXPECT_TRUE(page);
        page->initWithType(type);
        stack()->pushViewController(page, false);
        harness.wait(0.5);
        sim().clearRequests();
        page->tradeMakeRequest();
        settle();
        return page;
    }

    const SimTradeBook::Holding& holdingIn(const std::string& market)
    {
        for (auto& holding : holdings) {
            if (holding.market == market)
                return holding;
        }
        ADD_FAILURE() << "no holding in market " << market;
        return holdings.front();
    }

    void typeInto(UITextField& field, const std::string& text)
    {
        type(field, text);
        settle();
    }

    // The functions of the requests received since the last call ("500/4", "31000/4"), oldest first.
    std::vector<std::string> functionsSent()
    {
        std::vector<std::string> result;
        for (auto& request : sim().requests())
            result.push_back(std::to_string(request.function.mainFunction) + "/" + std::to_string(request.function.subFunction));
        sim().clearRequests();
        return result;
    }

    std::optional<SimRequest> lastOf(int main, int sub)
    {
        std::optional<SimRequest> found;
        for (auto& request : sim().requests()) {
            if (request.function == SimFunction(main, sub))
                found = request;
        }
        return found;
    }

    void press(const std::string& title)
    {
        auto button = harness.findButton(title);
        ASSERT_TRUE(button) << title;
        ASSERT_TRUE(harness.tap(*button));
        settle();
    }

    // A holding's row of the assets page, cell by the column's title; empty when the stock has no row.
    static std::map<std::string, std::string> assetsRow(RMQTTradeHoldViewController& assets, const std::string& code)
    {
        auto names = titles(*assets.stockList());
        for (auto& row : assets.stockList()->pageRows()) {
            // The code sits under the name in a cell of its own, which has no title.
            if (std::find(row.begin(), row.end(), code) == row.end() || row.size() != names.size() + 1)
                continue;
            std::map<std::string, std::string> cells;
            for (size_t i = 0; i < names.size(); ++i)
                cells[names[i]] = row[i + 1];
            return cells;
        }
        return {};
    }

    size_t ordersInBook()
    {
        return sim().tradeBook().withAccount(false, [](SimTradeBook::Account& account) { return account.orders.size(); });
    }

    std::vector<SimTradeBook::Holding> holdings;
};

TEST_F(TradeOrderEntryTest, BuyFromTypedCodeThroughTheOrder)
{
    auto page = openPage(0);
    auto sent = functionsSent();
    ASSERT_EQ(sent, (std::vector<std::string> { "500/629" }));
    EXPECT_EQ(page->arrayDataList().size(), holdings.size());
    EXPECT_TRUE(page->timerRunning());

    const auto& held = holdingIn("1");
    auto stock = sim().tradeBook().stockOfCode(held.code);
    ASSERT_TRUE(stock);
    typeInto(*page->codeField(), held.code);
    auto lookup = lastOf(500, 4);
    ASSERT_TRUE(lookup);
    EXPECT_EQ(lookup->decryptedData->rfind(normalSession + "&stkcode=" + held.code + "&", 0), 0u) << *lookup->decryptedData;
    EXPECT_FALSE(lookup->parameters.contains("entrust_price"));
    auto quote = lastOf(31000, 4);
    ASSERT_TRUE(quote);
    EXPECT_EQ(quote->parameters.valueOr("code"), held.code + ".2");
    EXPECT_EQ(functionsSent(), (std::vector<std::string> { "500/4", "31000/4" }));

    EXPECT_EQ(page->codeField()->text(), held.code + " " + stock->name);
    EXPECT_EQ(page->markID(), 2);
    EXPECT_EQ(page->accountType(), 0);
    EXPECT_EQ(page->strGDCode(), "market=1&secuid=" + sim().tradeBook().shareholderOf(false, "1"));
    EXPECT_NE(page->limitUpLabel()->text(), "--");
    EXPECT_NE(page->limitDownLabel()->text(), "--");
    EXPECT_NE(page->panelLabel(0)->text(), "--");
    EXPECT_NE(page->panelLabel(10)->text(), "--");
    EXPECT_NE(page->maxLabel()->text(), "0");
    const std::string price = page->priceField()->text();
    EXPECT_EQ(price, *page->strCurrPrice());
    harness.screenshot("trade-order-buy-stock");

    typeInto(*page->countField(), "100");
    // The number pad covers 买 入 until its 完成 key puts it away.
    harness.wait(0.3);
    auto commit = harness.findButton("买 入");
    ASSERT_TRUE(commit);
    auto done = harness.findButton("完成");
    ASSERT_TRUE(done) << "the number pad shows its 完成 key";
    EXPECT_TRUE(CGRectContainsPoint(UIKeyboard::shared().frame(), AppHarness::screenCentre(*done))) << "the 完成 key lies on the pad";
    EXPECT_TRUE(harness.showsOneDoneTitle(*done)) << "the pad's own 完成 shows through";
    EXPECT_GE(AppHarness::screenCentre(*commit).y, UIKeyboard::shared().frame().origin.y) << "the keyboard covers the commit button";
    harness.screenshot("trade-order-number-pad");
    ASSERT_TRUE(harness.tap(*done));
    harness.wait(0.5);
    EXPECT_FALSE(UIKeyboard::shared().isVisible());
    EXPECT_FALSE(harness.findButton("完成"));
    AnalyticsClient::shared().resetForTesting();
    ASSERT_TRUE(harness.tap(*commit));
    settle();
    EXPECT_EQ(functionsSent(), (std::vector<std::string> { "500/26" }));
    ASSERT_FALSE(AnalyticsClient::shared().events().empty());
    EXPECT_EQ(AnalyticsClient::shared().events().back().eventId, "TradeBuy");
    EXPECT_EQ(AnalyticsClient::shared().events().back().label, "买入");
    EXPECT_TRUE(boxShows("信息确认", "买入确定\n您确定要买入" + stock->name + "？\n买入价格：" + price + " 元\n买入数量：100 股\n"));

    const size_t before = ordersInBook();
    press("确定");
    auto order = lastOf(500, 900);
    ASSERT_TRUE(order);
    const std::string fund = accounts().normalAccount;
    // The trade prefix, the service pair (sent in the clear), the chosen account's fund, then the order.
    EXPECT_EQ(order->decryptedData->rfind(normalSession + "&fundid=" + fund + "&fundid=" + fund + "&trdpwd=" + accounts().normalPassword
                      + "&bsflag=B&price=" + price + "&qty=100&stkcode=" + held.code + ".2&" + page->strGDCode() + "&entrust_prop=0&",
                  0),
        0u)
        << *order->decryptedData;
    EXPECT_EQ(order->parameters.valueOr("tc_service"), "300");
    EXPECT_EQ(order->parameters.valueOr("tc_isunicode"), "1");
    EXPECT_EQ(order->parameters.values("fundid").size(), 2u);
    EXPECT_EQ(ordersInBook(), before + 1);
    const std::string number = sim().tradeBook().withAccount(false, [](SimTradeBook::Account& account) { return account.orders.back().ordersNo; });
    EXPECT_TRUE(boxShows("温馨提示", "委托已提交，合同号：" + number));
    // The form is cleared and the stock stands first in the current watch-list group.
    EXPECT_EQ(page->codeField()->text(), "");
    EXPECT_FALSE(page->timerRunning());
    auto entries = watchListStockEntries(watchListCurrentGroupKey());
    ASSERT_FALSE(entries.empty());
    EXPECT_EQ(entries.front().rfind(held.code + ".2.", 0), 0u) << entries.front();
    press("当日委托");
    EXPECT_EQ(topClass(), "RMQTTradeQueryViewController");
}

// Before the open the buy form shows the coming session's limits (the last close's band, as the same
// form shows once trading), and a buy at the limit of the day before is refused with the exchange's text.
TEST_F(TradeOrderEntryTest, BeforeTheOpenTheBuyFormShowsTheComingSessionsLimits)
{
    const double friday = ManualClock::defaultStart + 4 * 86400; // Friday 09:30
    const auto& held = holdingIn("1");
    harness.clock().setNow(friday + 30 * 60);
    const auto during = *sim().tradeBook().stockOfCode(held.code);
    harness.clock().setNow(friday - 24 * 3600 + 4.5 * 3600);
    const auto yesterday = *sim().tradeBook().stockOfCode(held.code);
    harness.clock().setNow(friday - 50 * 60); // 08:40
    const size_t ordersBefore = ordersInBook();
    auto page = openPage(0);
    typeInto(*page->codeField(), held.code);
    EXPECT_EQ(page->limitUpLabel()->text(), SimTextSet::money(during.limitUp));
    EXPECT_EQ(page->limitDownLabel()->text(), SimTextSet::money(during.limitDown));
    harness.screenshot("trade-order-buy-before-open");
    // The day before's top, where it lies above today's, is refused as it would be during the session.
    if (yesterday.limitUp > during.limitUp + 0.001) {
        typeInto(*page->priceField(), SimTextSet::money(yesterday.limitUp));
        typeInto(*page->countField(), "100");
        harness.wait(0.3);
        press("完成");
        harness.wait(0.5);
        press("买 入");
        press("确定");
        EXPECT_TRUE(boxShows("错误提示", SimExchange::kOutsideLimits));
        EXPECT_EQ(ordersInBook(), ordersBefore) << "nothing taken";
    }
}

TEST_F(TradeOrderEntryTest, ABuyAtATypedPriceShowsOnTheAssetsPageAtTheAveragedCost)
{
    auto page = openPage(0);
    const auto held = holdingIn("1");
    auto stock = sim().tradeBook().stockOfCode(held.code);
    ASSERT_TRUE(stock);
    typeInto(*page->codeField(), held.code);
    // The best ask, typed, so that the buy deals at once; leaving the price field asks the maximum at it.
    char price[16];
    std::snprintf(price, sizeof price, "%.2f", stock->terms.ask);
    typeInto(*page->priceField(), price);
    typeInto(*page->countField(), "100");
    auto lookup = lastOf(500, 4);
    ASSERT_TRUE(lookup);
    EXPECT_EQ(lookup->parameters.valueOr("entrust_price"), price);
    const int64_t most = std::stoll(page->maxLabel()->text());
    EXPECT_GT(most, 0);
    EXPECT_EQ(most % 100, 0) << "the maximum is whole lots: " << most;
    harness.wait(0.3);
    press("完成");
    harness.wait(0.5);
    press("买 入");
    press("确定");
    press("继续交易");
    auto after = sim().tradeBook().withAccount(false, [](SimTradeBook::Account& account) { return account; });
    ASSERT_EQ(after.orders.back().dealt, 100) << "the buy dealt";
    const double paid = SimTradeBook::clearingOf(after.orders.back());
    const double cost = (held.costPrice * static_cast<double>(held.amount) + paid) / static_cast<double>(held.amount + 100);

    // The assets page: 可取 below 现金, as the book has them after the buy.
    auto assets = openAssetsPage();
    ASSERT_TRUE(assets);
    auto& cash = after.cash[0];
    auto money = [](double value) {
        char text[32];
        std::snprintf(text, sizeof text, "%.2f", value);
        return std::string(text);
    };
    EXPECT_EQ(assets->valueLabels()[1]->text(), money(cash.current));
    EXPECT_EQ(assets->valueLabels()[2]->text(), money(cash.fetch()));
    EXPECT_LE(std::stod(assets->valueLabels()[2]->text()), std::stod(assets->valueLabels()[1]->text()));
    // The holding's row: the cost averaged over both buys with their fees, the gain worked on it.
    auto row = assetsRow(*assets, held.code);
    ASSERT_FALSE(row.empty()) << held.code << " " << ::testing::PrintToString(titles(*assets->stockList()));
    char costText[32];
    std::snprintf(costText, sizeof costText, "%.3f", cost);
    EXPECT_EQ(row["成本价"], costText);
    EXPECT_EQ(row["当前数量"], std::to_string(held.amount + 100));
    EXPECT_NEAR(std::stod(row["浮动盈亏"]), (std::stod(row["最新价"]) - cost) * static_cast<double>(held.amount + 100), 0.011);
    harness.screenshot("trade-assets-after-buy");
}

TEST_F(TradeOrderEntryTest, SellFromTappedHoldingAtMarketPrice)
{
    auto page = openPage(1);
    functionsSent();
    const auto& held = holdingIn("1");
    auto rows = page->arrayDataList();
    auto it = std::find_if(rows.begin(), rows.end(), [&](auto& row) { return row.get("code").toString() == held.code; });
    ASSERT_NE(it, rows.end());
    page->clickAtIndex(*page->holdingsGrid(), static_cast<int>(it - rows.begin()));
    settle();
    EXPECT_EQ(functionsSent(), (std::vector<std::string> { "500/4", "500/5", "31000/4" }));
    // The sellable quantity, not the buyable one.
    EXPECT_EQ(page->maxLabel()->text(), std::to_string(sim().tradeBook().sellable(false, held.code)));

    // The second Shanghai price type: immediate-or-cancel, sent as "U".
    page->showStockTradeTypeList(nullptr);
    harness.wait(0.5);
    ASSERT_TRUE(page->typePicker());
    EXPECT_EQ(page->typePicker()->numberOfRowsInComponent(0), 3);
    harness.screenshot("trade-order-sell-type-picker");
    page->typePicker()->selectRow(1, 0, false);
    page->choicePickViewContent(KAVTradeController::kPriceTypeSlot);
    harness.runUntilIdle();
    EXPECT_EQ(page->priceField()->text(), KAVTradeController::kMarketPrice);
    EXPECT_EQ(page->priceTypeLabel()->text(), " 即时成交剩余撤销");

    page->countField()->setText("100");
    page->tradeCommit(nullptr);
    settle();
    EXPECT_TRUE(harness.findLabel("卖出确定\n您确定要卖出" + page->strStkName() + "？\n卖出价格：市价委托 元\n卖出数量：100 股\n"));
    const int64_t before = held.enable;
    const auto watchBefore = watchListStockEntries(watchListCurrentGroupKey());
    press("确定");
    auto order = lastOf(500, 900);
    ASSERT_TRUE(order);
    EXPECT_FALSE(order->parameters.contains("price"));
    EXPECT_EQ(order->parameters.valueOr("bsflag"), "S");
    EXPECT_EQ(order->parameters.valueOr("entrust_prop"), "U");
    auto after = sim().tradeBook().withAccount(false, [&](SimTradeBook::Account& account) {
        for (auto& holding : account.holdings) {
            if (holding.code == held.code)
                return holding.enable;
        }
        return int64_t(-1);
    });
    EXPECT_EQ(after, before - 100);
    // A sale leaves the watch list alone.
    EXPECT_EQ(watchListStockEntries(watchListCurrentGroupKey()), watchBefore);
    press("继续交易");
}

TEST_F(TradeOrderEntryTest, TheDaysOpenSaleHoldsItsSharesOnTheAssetsPageAndTheSalePage)
{
    // The second holding has a sale of 500 shares left open since the morning.
    const auto held = holdings.at(1);
    const auto orders = sim().tradeBook().withAccount(false, [](SimTradeBook::Account& account) { return account.orders; });
    ASSERT_TRUE(std::any_of(orders.begin(), orders.end(), [&](auto& order) {
        return order.code == held.code && order.bsflag == "卖出" && order.date == SimTradeBook::today() && order.qty == 500 && order.dealt == 0
            && order.withdrawn == 0;
    }));
    const int64_t free = held.enable - 500;

    // The assets page: all the shares held, less the open sale's to sell.
    auto assets = openAssetsPage();
    ASSERT_TRUE(assets);
    auto row = assetsRow(*assets, held.code);
    ASSERT_FALSE(row.empty()) << ::testing::PrintToString(titles(*assets->stockList()));
    EXPECT_EQ(row["当前数量"], std::to_string(held.amount));
    EXPECT_EQ(row["可卖数量"], std::to_string(free));
    harness.screenshot("trade-assets-open-sale");
    stack()->popViewControllerAnimated(false);
    settle();

    // The sale page, from the tapped holding: the same.
    auto page = openPage(1);
    auto rows = page->arrayDataList();
    auto it = std::find_if(rows.begin(), rows.end(), [&](auto& one) { return one.get("code").toString() == held.code; });
    ASSERT_NE(it, rows.end());
    page->clickAtIndex(*page->holdingsGrid(), static_cast<int>(it - rows.begin()));
    settle();
    EXPECT_EQ(page->maxLabel()->text(), std::to_string(free));
    harness.screenshot("trade-order-sell-open-sale");

    // Selling the shares the open sale holds as well is refused, and the form is kept for another try.
    const std::string code = page->codeField()->text();
    typeInto(*page->countField(), std::to_string(free + 100));
    harness.wait(0.3);
    press("完成");
    harness.wait(0.5);
    const size_t before = ordersInBook();
    press("卖 出");
    press("确定");
    EXPECT_TRUE(boxShows("错误提示", SimCreditBook::kNoShares));
    harness.screenshot("trade-order-sell-beyond-free");
    press("确定");
    EXPECT_EQ(ordersInBook(), before);
    EXPECT_EQ(page->codeField()->text(), code);
    EXPECT_EQ(page->countField()->text(), std::to_string(free + 100));
    EXPECT_EQ(sim().tradeBook().sellable(false, held.code), free);
}

TEST_F(TradeOrderEntryTest, HandedInStockAndFinderChoice)
{
    auto page = openPage(0);
    const auto& held = holdingIn("0");
    auto stock = std::make_shared<KAVStock>();
    stock->setCode(held.code);
    stock->setName("递交");
    stock->setMarketID(1);
    stock->setPrice(12.5f);
    functionsSent();
    page->SelectedStockForFourButton(stock);
    EXPECT_TRUE(functionsSent().empty());
    page->tradeMakeRequest();
    settle();
    EXPECT_EQ(functionsSent(), (std::vector<std::string> { "500/629", "500/4", "31000/4" }));
    // The quick price shows once, for its own stock.
    EXPECT_EQ(page->priceField()->text(), "12.500") << ::testing::PrintToString(harness.visibleTexts());
    EXPECT_EQ(page->quickPrice(), 0);
    EXPECT_EQ(page->accountType(), 1);

    // The finder's stock replaces the form's and a later price keeps what was typed.
    page->searchStock(nullptr);
    harness.wait(1);
    EXPECT_EQ(topClass(), "RMQTStockFinderViewController");
    const auto& other = holdingIn("1");
    auto chosen = std::make_shared<KAVStock>();
    chosen->setCode(other.code);
    chosen->setName("查到");
    chosen->setMarketID(2);
    page->selectStock(chosen);
    harness.wait(1);
    settle();
    EXPECT_NE(topClass(), "RMQTStockFinderViewController");
    EXPECT_EQ(page->strStkCode(), other.code);
    EXPECT_EQ(page->markID(), 2);
    const std::string last = *page->strCurrPrice();
    EXPECT_EQ(page->priceField()->text(), last);
    page->priceField()->setText("1.23");
    page->textFieldDidEndEditing(*page->priceField());
    settle();
    auto lookup = lastOf(500, 4);
    ASSERT_TRUE(lookup);
    EXPECT_EQ(lookup->parameters.valueOr("entrust_price"), "1.23");
    EXPECT_EQ(page->priceField()->text(), "1.23");
}

TEST_F(TradeOrderEntryTest, HandOverFromTheApplicationWaitsForTimeOut)
{
    auto delegate = AppDelegate::shared();
    ASSERT_TRUE(delegate);
    auto stock = std::make_shared<KAVStock>();
    stock->setCode(holdingIn("1").code);
    stock->setMarketID(2);
    delegate->currentTradeStock = stock;
    delegate->tradeBuySellType = 1;
    KAVUserDefoult::standerDefoult().setBool(true, "trade_time_out");
    auto sell = openPage(1);
    EXPECT_EQ(delegate->currentTradeStock, stock);
    EXPECT_EQ(sell->strStkCode(), "");
    KAVUserDefoult::standerDefoult().setBool(false, "trade_time_out");
    stack()->popViewControllerAnimated(false);
    auto again = openPage(1);
    EXPECT_FALSE(delegate->currentTradeStock);
    EXPECT_EQ(again->strStkCode(), stock->code());
}

TEST_F(TradeOrderEntryTest, DelistingNoticeAndCommitChecks)
{
    auto page = openPage(0);
    // Input errors stop the commit before anything is sent.
    struct Case {
        std::string code, price, count, message;
    };
    const Case cases[] = {
        { "", "10", "100", KAVTradeController::kNoStock },
        { "600000", "", "100", KAVTradeController::kBadPrice },
        { "600000", "-0.01", "100", KAVTradeController::kBadPrice },
        { "600000", "1.2.3", "100", KAVTradeController::kBadPrice },
        { "600000", "10", "0", KAVTradeController::kNoQuantity },
        { "600000", "10", "", KAVTradeController::kNoQuantity },
    };
    for (auto& c : cases) {
        page->codeField()->setText(c.code);
        page->priceField()->setText(c.price);
        page->countField()->setText(c.count);
        sim().clearRequests();
        page->tradeCommit(nullptr);
        settle();
        EXPECT_TRUE(boxShows("错误提示", c.message)) << c.message;
        EXPECT_TRUE(sim().requests().empty()) << c.message;
        press("确定");
    }

    auto flagged = sim().tradeBook().delistingStock();
    ASSERT_TRUE(flagged);
    typeInto(*page->codeField(), flagged->code);
    typeInto(*page->countField(), "100");
    sim().clearRequests();
    page->tradeCommit(nullptr);
    settle();
    auto check = lastOf(500, 26);
    ASSERT_TRUE(check);
    EXPECT_FALSE(check->parameters.contains("authid"));
    EXPECT_TRUE(boxShows("提示信息", SimCreditBook::kDelistingWarning));
    press("取消");
    EXPECT_FALSE(lastOf(500, 900));
    EXPECT_FALSE(harness.findLabel("信息确认"));
}

TEST_F(TradeOrderEntryTest, FailureBoxesAndNoRetryOfTheOrder)
{
    auto page = openPage(0);
    typeInto(*page->codeField(), "999999");
    EXPECT_TRUE(boxShows("错误提示", SimCreditBook::kUnknownStock));
    press("确定");

    scriptRaw(4, Bytes { 'n', 'o', ' ', 's', 'e', 't' });
    typeInto(*page->codeField(), holdingIn("1").code);
    EXPECT_TRUE(boxShows("错误提示", "数据解析错误"));
    press("确定");
    sim().restoreStandardHandlers();

    // A price above the day's limit is refused by the server.
    typeInto(*page->codeField(), holdingIn("1").code);
    const double up = std::stod(page->limitUpLabel()->text());
    page->priceField()->setText(std::to_string(up + 1).substr(0, 6));
    typeInto(*page->countField(), "100");
    page->tradeCommit(nullptr);
    settle();
    press("确定");
    EXPECT_TRUE(boxShows("错误提示", SimCreditBook::kOutsideLimits));
    press("确定");

    // A dropped order is told at once and never sent again.
    typeInto(*page->codeField(), holdingIn("1").code);
    typeInto(*page->countField(), "100");
    page->tradeCommit(nullptr);
    settle();
    sim().addFault(SimFault(SimFault::Kind::DropConnection, 5, SimFunction { 500, 900 }));
    sim().clearRequests();
    const size_t before = ordersInBook();
    press("确定");
    harness.wait(5);
    settle();
    size_t orders = 0;
    for (auto& request : sim().requests())
        orders += request.function == SimFunction(500, 900) ? 1 : 0;
    EXPECT_EQ(orders, 1u);
    EXPECT_EQ(ordersInBook(), before);
    EXPECT_EQ(alertTitles(), std::vector<std::string> { KAVTradeController::kUnconfirmed });
    dismissAlerts();
}

TEST_F(TradeOrderEntryTest, TimerStopsWithoutAStockAndRefreshesWithOne)
{
    auto page = openPage(0);
    functionsSent();
    EXPECT_TRUE(page->timerRunning());
    harness.wait(6);
    EXPECT_FALSE(page->timerRunning());
    EXPECT_TRUE(functionsSent().empty());

    typeInto(*page->codeField(), holdingIn("1").code);
    functionsSent();
    EXPECT_TRUE(page->timerRunning());
    harness.wait(5.5);
    settle();
    EXPECT_EQ(functionsSent(), (std::vector<std::string> { "31000/4" }));
    page->stopTimer();
    harness.wait(6);
    EXPECT_TRUE(functionsSent().empty());
}

TEST_F(TradeOrderEntryTest, NEEQHoldingCannotBeLoaded)
{
    script(629, [] {
        return std::vector<RecordSetWriter> { textSet({ { "ykbl", "盈亏" }, { "income", "浮动盈亏" }, { "stock_name", "名称" }, { "stkcode", "代码" },
                                                          { "market", "市场" }, { "secuid", "股东" } },
            { { "1.5", "0", "新三板样本", "830001", "6", "0800000001" }, { "3.1", "12.5", "上海样本", "600000", "3", "A000000001" } }) };
    });
    auto page = openPage(0);
    ASSERT_EQ(page->arrayDataList().size(), 2u);
    EXPECT_EQ(page->arrayDataList()[0].get("market").toInt(), -1);
    page->buttonSelected(harness.findButton("持仓").get());
    harness.wait(1);
    harness.screenshot("trade-order-holdings");
    EXPECT_TRUE(harness.findLabel("新三板"));
    EXPECT_TRUE(harness.findLabel("上海"));
    EXPECT_TRUE(harness.findLabel("盈亏比例"));
    sim().clearRequests();
    page->clickAtIndex(*page->holdingsGrid(), 0);
    settle();
    EXPECT_TRUE(boxShows("温馨提示", KAVTradeController::kNoNEEQ));
    EXPECT_TRUE(functionsSent().empty());
    press("确定");
}

// MARK: The form's rules

TEST_F(TradeOrderEntryTest, InputRules)
{
    auto page = openPage(0);
    struct Case {
        const char* field;
        std::string typed, shown;
    };
    const Case cases[] = {
        { "price", ".", "0." },
        { "price", "12.3456", "12.345" },
        { "price", "12.3", "12.3" },
        { "price", "1.2.", "1.2" },
        { "price", "12345678901", "1234567890" },
        { "count", "12345678901", "1234567890" },
        { "count", "1a2", "12" },
        { "code", "12a", "12" },
    };
    for (auto& c : cases) {
        auto& field = std::string(c.field) == "price" ? page->priceField() : std::string(c.field) == "count" ? page->countField() : page->codeField();
        field->setText(c.typed);
        page->textFieldChange(field.get());
        EXPECT_EQ(field->text(), c.shown) << c.field << " " << c.typed;
    }
    // A pasted seven-digit code keeps its first six and starts one lookup.
    sim().clearRequests();
    page->codeField()->setText("6000001");
    page->textFieldChange(page->codeField().get());
    settle();
    EXPECT_EQ(page->strStkCode(), "600000");
    EXPECT_EQ(lastOf(500, 4)->parameters.valueOr("stkcode"), "600000");

    // Steps.
    page->countField()->setText("50");
    page->countChange(page->priceMinusButton().get());
    EXPECT_EQ(page->countField()->text(), "0");
    page->countField()->setText("");
    page->countChange(page->pricePlusButton().get());
    EXPECT_EQ(page->countField()->text(), "100");
    page->setPrecision(3);
    EXPECT_EQ(page->pricePlusButton()->titleForState(UIControlStateNormal), "0.001");
    EXPECT_DOUBLE_EQ(page->addPrice(), 0.001);
    page->priceField()->setText("12.000");
    page->priceChange(page->pricePlusButton().get());
    EXPECT_EQ(page->priceField()->text(), "12.001");
    page->setPrecision(4);
    EXPECT_EQ(page->priceMinusButton()->titleForState(UIControlStateNormal), "0.0001");
    page->setPrecision(0);
    EXPECT_EQ(page->priceMinusButton()->titleForState(UIControlStateNormal), "0.01");
    EXPECT_DOUBLE_EQ(page->addPrice(), 0.0001);
}

TEST_F(TradeOrderEntryTest, PriceTypesAndTapBands)
{
    const std::pair<int, std::string> codes[] = { { 0, "0" }, { 1, "Q" }, { 2, "S" }, { 3, "T" }, { 4, "R" }, { 5, "U" }, { 6, "V" }, { 7, "" }, { -1, "" } };
    for (auto& [type, code] : codes)
        EXPECT_EQ(KAVTradeController::getTradePriceTypeFlag(type), code) << type;

    auto page = openPage(0);
    typeInto(*page->codeField(), holdingIn("0").code);
    EXPECT_EQ(page->accountType(), 1) << holdingIn("0").code << ::testing::PrintToString(harness.visibleTexts());
    EXPECT_EQ(page->priceTypeEntries().size(), 6u);
    page->changeTradePriceType(4);
    EXPECT_EQ(page->priceType(), 5);
    EXPECT_EQ(page->priceField()->text(), KAVTradeController::kMarketPrice);
    // A tap on the panel takes nothing while the price is the market price.
    page->choiceWuDangPrice(CGPointMake(20, 20));
    EXPECT_EQ(page->priceField()->text(), KAVTradeController::kMarketPrice);
    page->changeTradePriceType(0);
    EXPECT_EQ(page->priceField()->text(), *page->strCurrPrice());

    const double width = page->panelView()->bounds().size.width;
    struct Band {
        double x, y;
        int index; // -1: nothing taken
    };
    const Band bands[] = { { 20, 50, 0 }, { 20, 54, -1 }, { 20, 60, 2 }, { 20, 100, 4 }, { 20, 140, 6 }, { 20, 180, 8 }, { width / 2 + 5, 10, 10 },
        { width / 2 + 5, 171, -1 }, { width / 2 + 5, 172, 18 } };
    for (auto& band : bands) {
        page->priceField()->setText("x");
        page->choiceWuDangPrice(CGPointMake(band.x, band.y));
        const std::string expected = band.index < 0 ? "x" : page->panelLabel(band.index)->text();
        EXPECT_EQ(page->priceField()->text(), expected) << band.x << "," << band.y;
    }
    settle();

    // Accounts: the picker lists the shareholder accounts; a chosen Shanghai account makes Shanghai types.
    page->showUserTradeAccountList(nullptr);
    harness.wait(0.5);
    ASSERT_TRUE(page->accountPicker());
    EXPECT_EQ(page->accountPicker()->numberOfRowsInComponent(0), static_cast<int>(page->accountEntries().size()));
    harness.screenshot("trade-order-account-picker");
    for (size_t row = 0; row < page->accountEntries().size(); ++row) {
        page->changeTradeAccountType(static_cast<int>(row));
        EXPECT_EQ(page->accountLabel()->text(), page->accountEntries()[row]);
    }
}

TEST_F(TradeOrderEntryTest, AccountRowsStayAlignedWhenOneIsLeftOut)
{
    // The first account row lacks its shareholder account: the entries skip it, the choice does not shift.
    RecordSetWriter set;
    set.addColumn(ColumnType::Text, "market").addColumn(ColumnType::UnicodeText, "~market").addColumn(ColumnType::Text, "secuid")
        .addColumn(ColumnType::Text, "fundid").addColumn(ColumnType::Text, "main_flag");
    set.addRecord({ Value(std::string("0")), Value(std::string("深圳")), Value(), Value(std::string("F1")), Value(std::string("1")) });
    set.addRecord({ Value(std::string("1")), Value(std::string("上海")), Value(std::string("A123")), Value(std::string("F2")), Value(std::string("1")) });
    auto sets = KAVTCRS::buildMuTableTCRSWithData(RecordSetWriter::body({ set }));
    ASSERT_EQ(sets.size(), 1u);
    KAVParamter::shareParamter().setObject(sets[0], "tradeUserTCRS");
    auto page = openPage(0);
    ASSERT_EQ(page->accountEntries().size(), 1u);
    page->changeTradeAccountType(0);
    EXPECT_EQ(page->strGDCode(), "market=1&secuid=A123");
    EXPECT_EQ(page->accountType(), 0);
}

}

// MARK: The trading day

namespace {

// Shares bought today are sellable from the next day: on the stock trade screen the sale page's 可卖 and
// the 可卖数量 of its holdings leave the day's buy out until the clock reaches the next day, when the
// customer (whose trade login ended in the night) logs in again and finds them.
class TradeOrderNextDayTest : public TradeOrderEntryTest {
protected:
    // A note box ("成功退出交易", "登录成功") takes every touch until it goes by itself.
    void waitForNotesToGo() { ASSERT_TRUE(harness.runWithClockUntil([&] { return harness.findViews<CustomeAlertView>().empty(); })); }

    // What the sale page shows of a holding: 可卖数量 and 当前数量 in its holdings list, then, with the row
    // tapped, the form's 可卖.
    struct Sellable {
        std::string listed;
        std::string held;
        std::string form;
    };
    Sellable sellableOnSalePage(RMQTStockTradeViewController& screen, const std::string& code)
    {
        auto page = std::dynamic_pointer_cast<KAVTradeController>(screen.page(RMQTStockTradeViewController::Sell));
        EXPECT_TRUE(page);
        if (!page)
            return {};
        // The page's own 持仓 (the buy page behind it has one too) brings its holdings list to the front.
        for (auto& button : harness.findViews<UIButton>()) {
            if (button->currentTitle() == "持仓" && button->isDescendantOfView(page->view().get()))
                harness.tap(*button);
        }
        harness.wait(1);
        auto& grid = *page->holdingsGrid();
        auto titles = grid.titleArray();
        auto column = [&](const char* title) {
            auto at = std::find(titles.begin(), titles.end(), title);
            EXPECT_NE(at, titles.end()) << title << " " << ::testing::PrintToString(titles);
            return static_cast<int>(at - titles.begin());
        };
        Sellable shown;
        for (int row = 0; row < grid.rows(); ++row) {
            auto first = grid.firstColumnTexts(row);
            if (std::find(first.begin(), first.end(), code) == first.end())
                continue;
            shown.listed = grid.cellText(row, column("可卖数量"));
            shown.held = grid.cellText(row, column("当前数量"));
            auto views = grid.showRow(row);
            EXPECT_TRUE(views.title);
            functionsSent();
            if (views.title)
                harness.tap(*views.title);
            settle();
            // The form asked the sellable quantity (500/5) afresh.
            const auto sent = functionsSent();
            EXPECT_NE(std::find(sent.begin(), sent.end(), "500/5"), sent.end()) << ::testing::PrintToString(sent);
            shown.form = page->maxLabel()->text();
            return shown;
        }
        ADD_FAILURE() << code << " is not among the holdings";
        return shown;
    }
};

TEST_F(TradeOrderNextDayTest, TodaysBuyIsSellableFromTheNextMorning)
{
    constexpr double kMondayMidnight = ManualClock::defaultStart - 9.5 * 3600;
    harness.clock().setNow(kMondayMidnight + 10 * 3600); // Monday 10:00
    // The first holding, which has shares bought this morning already.
    const auto held = holdings.front();

    auto screen = openStockTrade(RMQTStockTradeViewController::Sell);
    ASSERT_TRUE(screen);
    const auto before = sellableOnSalePage(*screen, held.code);
    const int64_t sellableBefore = sim().tradeBook().sellable(false, held.code);
    EXPECT_EQ(before.form, std::to_string(sellableBefore));
    EXPECT_EQ(before.listed, before.form);
    EXPECT_EQ(before.held, std::to_string(held.amount));
    const int64_t boughtBefore = sim().tradeBook().withAccount(false, [&](SimTradeBook::Account& account) {
        int64_t bought = 0;
        for (auto& order : account.orders)
            bought += order.code == held.code ? order.sharesBought(SimTradeBook::today()) : 0;
        return bought;
    });
    EXPECT_GT(boughtBefore, 0) << "the morning's buy is not sellable yet";

    // 1,000 shares bought at the day's upper limit, which deals at once at the best ask.
    tapStockTradeTab(*screen, RMQTStockTradeViewController::Buy);
    auto buy = std::dynamic_pointer_cast<KAVTradeController>(screen->page(RMQTStockTradeViewController::Buy));
    ASSERT_TRUE(buy);
    typeInto(*buy->codeField(), held.code);
    typeInto(*buy->priceField(), buy->limitUpLabel()->text());
    ASSERT_GE(std::atoll(buy->maxLabel()->text().c_str()), 1000) << "cash for the buy";
    typeInto(*buy->countField(), "1000");
    harness.wait(0.3);
    press("完成");
    harness.wait(0.5);
    press("买 入");
    press("确定");
    auto order = sim().tradeBook().withAccount(false, [](SimTradeBook::Account& account) { return account.orders.back(); });
    EXPECT_TRUE(boxShows("温馨提示", "委托已提交，合同号：" + order.ordersNo));
    ASSERT_EQ(order.dealt, 1000) << "the buy dealt";
    press("继续交易");

    // The same day: held, not sellable.
    tapStockTradeTab(*screen, RMQTStockTradeViewController::Sell);
    const auto sameDay = sellableOnSalePage(*screen, held.code);
    EXPECT_EQ(sameDay.held, std::to_string(held.amount + 1000));
    EXPECT_EQ(sameDay.listed, before.listed);
    EXPECT_EQ(sameDay.form, before.form);
    harness.screenshot("trade-order-sell-bought-today");

    // Tuesday 09:35: the night's time-out ended the trade login; logged in again, everything held is sellable.
    harness.clock().setNow(kMondayMidnight + 24 * 3600 + 9 * 3600 + 35 * 60);
    harness.runUntilIdle();
    EXPECT_FALSE(app->hasLoginStockTrade());
    EXPECT_TRUE(boxShows("交易提示", "您已经30分钟未操作，请重新登录!"));
    press("确定");
    ASSERT_EQ(topClass(), "RMQTTradeViewController");
    EXPECT_TRUE(harness.runWithClockUntil([&] { return harness.findLabel(RMQTTradeViewController::kLoggedOut) != nullptr; }));
    waitForNotesToGo();
    // 卖出 on the trade home's menu asks for the login first, then opens the sale page.
    auto menu = home()->previousController();
    ASSERT_TRUE(menu);
    auto sell = menu->gridHeader()->viewWithTag(RMQTChooseTradeTypeViewController::kFirstGridTag + RMQTStockTradeViewController::Sell);
    ASSERT_TRUE(sell && AppHarness::isOnScreen(*sell));
    ASSERT_TRUE(harness.tap(*sell));
    settle();
    auto login = std::dynamic_pointer_cast<RMQTTradeLoginViewController>(stack()->topViewController());
    ASSERT_TRUE(login) << topClass();
    logIn(*login, accounts().normalAccount, accounts().normalPassword);
    ASSERT_TRUE(app->hasLoginStockTrade());
    waitForNotesToGo();
    auto again = dynamic_cast<RMQTStockTradeViewController*>(harness.topScreen());
    ASSERT_TRUE(again) << topClass();
    EXPECT_EQ(again->currectPageIndex(), RMQTStockTradeViewController::Sell);
    const auto nextDay = sellableOnSalePage(*again, held.code);
    EXPECT_EQ(nextDay.held, std::to_string(held.amount + 1000));
    EXPECT_EQ(nextDay.form, std::to_string(sim().tradeBook().sellable(false, held.code)));
    EXPECT_EQ(nextDay.form, std::to_string(sellableBefore + boughtBefore + 1000)) << "the morning's and the new buy are sellable";
    EXPECT_EQ(nextDay.listed, nextDay.form);
    harness.screenshot("trade-order-sell-next-day");
}

}

// On the stock trade screen the number pad belongs to the page it types for: another tab takes it down
// (before that page asks for its data), the page's own tab leaves it up.
TEST_F(TradeOrderEntryTest, TheNumberPadGoesDownWhenTheStockTradeScreenShowsAnotherPage)
{
    const auto held = holdings.front();
    auto screen = openStockTrade(RMQTStockTradeViewController::Buy);
    ASSERT_TRUE(screen);
    auto buy = std::dynamic_pointer_cast<KAVTradeController>(screen->page(RMQTStockTradeViewController::Buy));
    ASSERT_TRUE(buy);
    for (int64_t next : { RMQTStockTradeViewController::Sell, RMQTStockTradeViewController::Cancel }) {
        SCOPED_TRACE(next);
        tapStockTradeTab(*screen, RMQTStockTradeViewController::Buy);
        typeInto(*buy->codeField(), held.code);
        type(*buy->countField(), "100");
        harness.wait(0.3);
        ASSERT_TRUE(UIKeyboard::shared().showsNumberPad());
        tapStockTradeTab(*screen, RMQTStockTradeViewController::Buy);
        EXPECT_TRUE(UIKeyboard::shared().showsNumberPad()) << "its own tab";
        functionsSent();
        tapStockTradeTab(*screen, next);
        harness.wait(0.5);
        EXPECT_FALSE(UIKeyboard::shared().isVisible());
        EXPECT_FALSE(buy->countField()->isFirstResponder());
        EXPECT_FALSE(harness.findButton("完成"));
        EXPECT_EQ(screen->frontPageView(), screen->page(next)->view());
        harness.screenshot("trade-stock-pad-gone-" + std::to_string(next));
        if (next == RMQTStockTradeViewController::Cancel)
            EXPECT_EQ(functionsSent(), std::vector<std::string> { "500/626" }) << "the cancel list asks last";
    }
}
