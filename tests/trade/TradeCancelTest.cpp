// The cancel page against the simulator: the list of today's open orders, ticks that follow the order
// number, the confirmation, the cancels one after the other in ticking order with the market, account
// and fund looked up, a failed cancel stopping the run, the failure boxes, and no cancel in the calls'
// last minutes.
#include "network/KAVTCRS.h"
#include "sim/SimExchange.h"
#include "sim/SimFault.h"
#include "sim/SimTradeBook.h"
#include "tests/trade/TradeQueryFixture.h"
#include "trade/StockTrade/KAVTradeCancelViewController.h"
#include "trade/StockTrade/KAVTradeController.h"
#include "trade/StockTrade/RMQTTradeTableViewCell.h"

#include <algorithm>

namespace {

// Clock times in these tests are in seconds.
constexpr double kHour = 3600;
// Monday 2026-01-05 00:00 in Beijing.
constexpr double kMondayMidnight = ManualClock::defaultStart - 9.5 * kHour;

// Days count from that Monday: onDay(1, 9, 16) adds 86400 + 32400 + 960 seconds to its midnight,
// which is Tuesday 09:16.
double onDay(int days, int hours, int minutes) { return kMondayMidnight + days * 24 * kHour + hours * kHour + minutes * 60; }

class TradeCancelTest : public TradeQueryFixture {
protected:
    void SetUp() override
    {
        TradeQueryFixture::SetUp();
        // The shareholder accounts a normal login keeps.
        auto sets = KAVTCRS::buildMuTableTCRSWithData(RecordSetWriter::body({ accounts().shareholderSet(accounts().normalAccount, false) }));
        ASSERT_EQ(sets.size(), 1u);
        KAVParamter::shareParamter().setObject(sets[0], "tradeUserTCRS");
        // Three more open orders today, beside the demo customer's own.
        sim().tradeBook().withAccount(false, [](SimTradeBook::Account& account) {
            const char* numbers[] = { "2001", "2002", "2003" };
            for (size_t i = 0; i < 3; ++i) {
                // The orders go over the holdings in turn and wrap round, so the account needs at
                // least one holding. With two, 2003 lands on the first again. The orders become
                // 2001 buy 100 at 10.5, 2002 sell 200 at 11.5 and 2003 buy 300 at 12.5, timed
                // 103000, 103010 and 103020.
                auto& holding = account.holdings[i % account.holdings.size()];
                account.orders.push_back({ numbers[i], holding.code, "股票" + std::to_string(i), holding.market, i == 1 ? "卖出" : "买入",
                    10.5 + static_cast<double>(i), 100 * static_cast<int64_t>(i + 1), 0, 0, SimTradeBook::today(), "1030" + std::to_string(i) + "0" });
            }
        });
    }

    // Builds a new page on every call, so ticks never carry over from an earlier one. On return
    // the list has been asked for and answered.
    std::shared_ptr<KAVTradeCancelViewController> openPage()
    {
        auto page = std::dynamic_pointer_cast<KAVTradeCancelViewController>(ShellScreens::make("KAVTradeCancelViewController"));
        stack()->pushViewController(page, false);
        harness.wait(0.5);
        page->queryCommit();
        settle();
        return page;
    }

    // The row of an order number, tapped as a person does.
    void tick(KAVTradeCancelViewController& page, const std::string& number)
    {
        auto& list = page.arrayQueryList();
        auto it = std::find_if(list.begin(), list.end(), [&](auto& row) { return row.get("no").toString() == number; });
        ASSERT_NE(it, list.end()) << number;
        const int row = static_cast<int>(it - list.begin());
        // A table view hands out cells only for rows on screen, so the row is scrolled into view
        // before its cell is fetched and tapped.
        page.tableView()->scrollToRowAtIndexPath(NSIndexPath::indexPathForRow(row, 0), UITableViewScrollPosition::Top, false);
        harness.runUntilIdle();
        auto cell = page.tableView()->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(row, 0));
        ASSERT_TRUE(cell);
        ASSERT_TRUE(harness.tap(*cell));
        // Runs what is due without moving on as settle() does, so a tick can be made while an
        // answer is still held back.
        harness.runUntilIdle();
    }
    // Reads the drawn card, where tickedNumbers() reads the page's own state, so tests can check
    // that the two agree. Label 4 carries the order number. False means unticked or not among the
    // visible cards.
    bool ticked(KAVTradeCancelViewController& page, const std::string& number)
    {
        for (auto& cell : page.tableView()->visibleCells()) {
            auto card = std::dynamic_pointer_cast<RMQTTradeTableViewCell>(cell);
            if (card && card->dataLabel(4)->text() == number)
                return card->isChecked();
        }
        return false;
    }

    // Serves page buttons and message box buttons alike, as both are found by title. It settles
    // afterwards, so the replies and the box that follow are there when it returns.
    void press(const std::string& title)
    {
        auto button = harness.findButton(title);
        ASSERT_TRUE(button) << title;
        ASSERT_TRUE(harness.tap(*button));
        settle();
    }

    // The cancels among the recorded requests, in the order sent. Function 625 is the cancel and
    // 626 the list query, so the re-query after a run is not counted.
    std::vector<SimRequest> cancels()
    {
        std::vector<SimRequest> result;
        for (auto& request : tradeRequests()) {
            if (request.function == SimFunction(500, 625))
                result.push_back(request);
        }
        return result;
    }
    // A buy of 100 shares at the day's lower limit, which the market does not come down to, typed on the buy
    // page and confirmed there; answers its number.
    std::string placeRestingBuy(const std::string& code)
    {
        // The login keeps the password under this key; here it is set directly, before the buy
        // page is built.
        KAVParamter::shareParamter().setString(accounts().normalPassword, "tradepassword");
        auto buy = std::dynamic_pointer_cast<KAVTradeController>(ShellScreens::make("KAVTradeController"));
        // ASSERT_TRUE returns without a value and so works only in void functions. Here the check
        // is an EXPECT followed by an early return of an empty number.
        EXPECT_TRUE(buy);
        if (!buy)
            return {};
        buy->initWithType(0);
        stack()->pushViewController(buy, false);
        harness.wait(0.5);
        buy->tradeMakeRequest();
        settle();
        type(*buy->codeField(), code);
        // The lower limit comes with the answer to the code. It must have arrived before the label
        // is read for the price.
        settle();
        type(*buy->priceField(), buy->limitDownLabel()->text());
        type(*buy->countField(), "100");
        settle();
        closeKeyboard();
        press("买 入");
        press("确定");
        // New orders go to the end of the book, so the last one is the buy just confirmed. It is
        // returned as a copy and can be used after the callback ends.
        const auto order = sim().tradeBook().withAccount(false, [](SimTradeBook::Account& account) { return account.orders.back(); });
        EXPECT_TRUE(boxShows("温馨提示", "委托已提交，合同号：" + order.ordersNo));
        EXPECT_EQ(order.dealt, 0) << "the buy rests";
        press("继续交易");
        // Takes the buy page away again, so the stack is as the caller left it.
        stack()->popViewControllerAnimated(false);
        harness.wait(0.5);
        return order.ordersNo;
    }
    // Looks in the rows the page last received, whether or not they are scrolled into view.
    bool listed(KAVTradeCancelViewController& page, const std::string& number)
    {
        auto& list = page.arrayQueryList();
        return std::any_of(list.begin(), list.end(), [&](auto& row) { return row.get("no").toString() == number; });
    }

    // Asks the simulator's book, not the page, so it shows what really happened to the order. Some
    // withdrawn quantity counts as cancelled, a filled order still answers "open", and an unknown
    // number gives "none".
    std::string statusOf(const std::string& number)
    {
        return sim().tradeBook().withAccount(false, [&](SimTradeBook::Account& account) {
            for (auto& order : account.orders) {
                if (order.ordersNo == number)
                    return order.withdrawn > 0 ? std::string("已撤") : std::string("open");
            }
            return std::string("none");
        });
    }
};

TEST_F(TradeCancelTest, ListAndNothingTicked)
{
    auto page = openPage();
    auto requests = tradeRequests();
    // The page may have asked more than once while opening, so only the last request is examined.
    ASSERT_FALSE(requests.empty());
    ASSERT_TRUE(requests.back().decryptedData);
    EXPECT_EQ(requests.back().decryptedData->rfind(normalSession + "&unlist=|market|&sign=~bsflag&position=poststr", 0), 0u);
    EXPECT_EQ(requests.back().function, SimFunction(500, 626));
    // The demo customer's open sell and the three added orders.
    EXPECT_EQ(page->arrayQueryList().size(), 4u);
    EXPECT_EQ(page->arrayQueryListMore()[0].size(), 10u);
    // Row 0 is the customer's own order. The added ones follow in the order they were put in the
    // book.
    EXPECT_EQ(page->arrayQueryList()[1].get("no").toString(), "2001");
    EXPECT_EQ(page->arrayQueryList()[1].get("time").toString(), "103000");

    press("撤单");
    EXPECT_TRUE(boxShows("提示", KAVTradeCancelViewController::kNothingTicked));
    EXPECT_TRUE(cancels().empty());
    press("确定");
}

TEST_F(TradeCancelTest, RunInTickingOrderWithLookups)
{
    auto page = openPage();
    tick(*page, "2003");
    tick(*page, "2001");
    tick(*page, "2002");
    // The second tap on 2002 takes its tick away, which leaves 2003 and 2001 in the order they
    // were tapped, not in list order.
    tick(*page, "2002");
    EXPECT_EQ(page->tickedNumbers(), (std::vector<std::string> { "2003", "2001" }));
    EXPECT_TRUE(ticked(*page, "2001"));
    EXPECT_FALSE(ticked(*page, "2002"));
    harness.screenshot("trade-cancel-ticks");

    sim().clearRequests();
    press("撤单");
    EXPECT_TRUE(boxShows("信息确认", "您是要撤销单号为：2003 2001 的委托单吗？"));
    // "取消" only closes the box.
    press("取消");
    EXPECT_TRUE(cancels().empty());
    // The box comes up again without new ticks, so the refusal above must have kept them.
    press("撤单");
    press("确定");

    auto sent = cancels();
    ASSERT_EQ(sent.size(), 2u);
    const auto& holders = accounts().normalShareholders;
    for (size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        const std::string number = i == 0 ? "2003" : "2001";
        // 2003 is on the first holding's market again (three orders over the holdings, in turn).
        const std::string market = sim().tradeBook().withAccount(false, [&](SimTradeBook::Account& a) {
            for (auto& order : a.orders)
                if (order.ordersNo == number)
                    return order.market;
            return std::string();
        });
        auto holder = std::find_if(holders.begin(), holders.end(), [&](auto& h) { return h.market == market; });
        ASSERT_TRUE(sent[i].decryptedData);
        EXPECT_EQ(sent[i].decryptedData->rfind(normalSession + "&fundid=" + accounts().normalAccount + "&ordersno=" + number + "&market=" + market
                          + "&secuid=" + holder->secuid,
                      0),
            0u)
            << *sent[i].decryptedData;
        EXPECT_EQ(statusOf(number), "已撤");
    }
    EXPECT_EQ(statusOf("2002"), "open");
    EXPECT_TRUE(boxShows("提示", KAVTradeCancelViewController::kSubmitted));
    // The list was asked again after the run: the cancelled orders are gone.
    EXPECT_EQ(tradeRequests().back().function, SimFunction(500, 626));
    // Four open orders less the two cancelled.
    EXPECT_EQ(page->arrayQueryList().size(), 2u);
    EXPECT_TRUE(page->tickedNumbers().empty());
    press("确定");
}

TEST_F(TradeCancelTest, AFailedCancelStopsTheRun)
{
    auto page = openPage();
    for (auto number : { "2001", "2002", "2003" })
        tick(*page, number);
    // 2002 fills before its cancel arrives.
    sim().tradeBook().withAccount(false, [](SimTradeBook::Account& account) {
        for (auto& order : account.orders)
            if (order.ordersNo == "2002")
                order.dealt = order.qty;
    });
    sim().clearRequests();
    press("撤单");
    press("确定");
    auto sent = cancels();
    // The refusal of 2002 ends the run, so 2003 is never sent and stays open.
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].parameters.valueOr("ordersno"), "2001");
    EXPECT_EQ(sent[1].parameters.valueOr("ordersno"), "2002");
    EXPECT_EQ(statusOf("2001"), "已撤");
    EXPECT_EQ(statusOf("2003"), "open");
    EXPECT_TRUE(boxShows("错误提示", SimTradeBook::kNotCancellable));
    // No re-query, but the cards show the ticks dropped.
    EXPECT_EQ(tradeRequests().back().function, SimFunction(500, 625));
    EXPECT_TRUE(page->tickedNumbers().empty());
    EXPECT_FALSE(ticked(*page, "2003"));
    press("确定");
    // Pressing again does not resume with 2003: the failed run dropped its tick, so the page asks
    // for a new choice.
    press("撤单");
    EXPECT_TRUE(boxShows("提示", KAVTradeCancelViewController::kNothingTicked));
    press("确定");
}

TEST_F(TradeCancelTest, TicksChangedDuringTheRunCountForTheNextRun)
{
    auto page = openPage();
    tick(*page, "2001");
    tick(*page, "2002");
    sim().clearRequests();
    press("撤单");
    // The first answer is held back while the user changes the ticks.
    sim().addFault(SimFault::delayed(1.0, 1, SimFunction(500, 625)));
    // press() would settle and let the delayed answer in, so the button is tapped by hand and only
    // the due work is run.
    auto ok = harness.findButton("确定");
    ASSERT_TRUE(ok);
    harness.tap(*ok);
    harness.runUntilIdle();
    tick(*page, "2002");
    tick(*page, "2003");
    settle();
    auto sent = cancels();
    // The run keeps the numbers confirmed in the box: 2002 is still sent though its tick was
    // removed meanwhile, and 2003 is not sent though it was ticked. Afterwards 2003 remains as the
    // choice for the next run.
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].parameters.valueOr("ordersno"), "2001");
    EXPECT_EQ(sent[1].parameters.valueOr("ordersno"), "2002");
    EXPECT_EQ(page->tickedNumbers(), std::vector<std::string> { "2003" });
    EXPECT_TRUE(ticked(*page, "2003"));
    press("确定");
}

TEST_F(TradeCancelTest, ListValuesEnterTheCancelOnlyWhenSafe)
{
    struct Case {
        const char* name;
        std::string market;
        std::string secuid;
        bool sent;
        std::string fundid;
    };
    // Market and shareholder account come from the list reply and are copied into the cancel. An
    // account missing from the kept accounts only leaves the fund blank. A & or = in a value would
    // change the pairs, as "0&creditid=1" would add a creditid, so the cancel is not sent.
    const Case cases[] = {
        { "unknown account: empty fund", "0", "X999", true, "" },
        { "market with a pair in it", "0&creditid=1", "0012345678", false, "" },
        { "account with an equals sign", "0", "001=2", false, "" },
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Replaces the list answer with a single order 3001 carrying the case's values. The
        // handler holds its own copy of the case.
        script(626, [c] {
            return std::vector<RecordSetWriter> { textSet({ { "stock_name", "证券名称" }, { "stkcode", "证券代码" }, { "~bsflag", "买卖标志" },
                                                              { "price", "委托价格" }, { "qty", "委托数量" }, { "ordersno", "委托编号" },
                                                              { "report_time", "申报时间" }, { "~entrust_status", "委托状态" },
                                                              { "market", "交易市场" }, { "secuid", "股东代码" } },
                { { "平安银行", "000001", "买入", "10.500", "100", "3001", "103000", "已报", c.market, c.secuid } }) };
        });
        auto page = openPage();
        tick(*page, "3001");
        sim().clearRequests();
        press("撤单");
        press("确定");
        auto sent = cancels();
        EXPECT_EQ(sent.size(), c.sent ? 1u : 0u);
        if (c.sent) {
            ASSERT_TRUE(sent[0].decryptedData);
            EXPECT_NE(sent[0].decryptedData->find("&fundid=&ordersno=3001&market=0&secuid=X999"), std::string::npos);
            dismissAlerts();
        } else {
            // The refusal happens in the page before anything is sent, and it drops the tick like
            // a failed cancel.
            EXPECT_TRUE(boxShows("错误提示", "数据解析错误"));
            EXPECT_TRUE(page->tickedNumbers().empty());
        }
        page->msgBoxDismiss();
        stack()->popViewControllerAnimated(false);
        harness.wait(0.5);
        // Takes the scripted list off before the next case sets its own.
        sim().restoreStandardHandlers();
    }
}

TEST_F(TradeCancelTest, FailureBoxesAndReShowingKeepsTicks)
{
    auto page = openPage();
    tick(*page, "2001");
    // Showing the page again asks again and keeps the ticks.
    page->queryCommit();
    settle();
    EXPECT_TRUE(ticked(*page, "2001"));
    EXPECT_EQ(page->tickedNumbers(), std::vector<std::string> { "2001" });

    struct Case {
        const char* name;
        std::function<void()> arrange;
        std::string message;
    };
    // The three ways a list query fails: bytes that do not parse, a reply without a record set,
    // and an error set whose own text is shown.
    const Case cases[] = {
        { "undecodable", [&] { scriptRaw(626, Bytes { 9, 9, 9 }); }, "数据解析错误" },
        { "no record set", [&] { sim().addFault(SimFault(SimFault::Kind::EmptyReply, 1, SimFunction(500, 626))); }, "数据返回为空" },
        { "error set", [&] { sim().addFault(SimFault::errorSet("查询失败", 1, SimFunction(500, 626))); }, "查询失败" },
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Gives each case a tick to lose. From the second case on, the row is still there although
        // the query before failed, so a failure clears the ticks but not the rows.
        tick(*page, "2002");
        c.arrange();
        page->queryCommit();
        settle();
        EXPECT_TRUE(boxShows("错误提示", c.message));
        EXPECT_TRUE(page->tickedNumbers().empty());
        EXPECT_FALSE(ticked(*page, "2002"));
        page->msgBoxDismiss();
        // Cases arrange their failure either as a fault or as a scripted answer, so both are
        // undone.
        sim().clearFaults();
        sim().restoreStandardHandlers();
    }
}

// The exchanges take no cancel in their calls' last minutes (09:20-09:25, 14:57-15:00): the cancel is refused
// with the exchange's text, the order stays open and the list asked again offers it; before and after those
// minutes the same cancel is taken.
TEST_F(TradeCancelTest, NoCancelInTheCallsLastMinutes)
{
    struct Cancel {
        const char* at;
        double time;
        bool taken;
    };
    struct Case {
        const char* name;
        double placed;
        std::vector<Cancel> cancels;
    };
    // The times only move forward through the table, from Monday 14:50 to Tuesday 14:56, so the
    // clock is never set back. The opening case tries one order twice: refused at 09:21, taken at
    // 09:26.
    const Case cases[] = {
        { "closing call", onDay(0, 14, 50), { { "14:58", onDay(0, 14, 58), false } } },
        { "opening call", onDay(1, 9, 16), { { "09:21", onDay(1, 9, 21), false }, { "09:26", onDay(1, 9, 26), true } } },
        { "before the closing call", onDay(1, 14, 50), { { "14:56", onDay(1, 14, 56), true } } },
    };
    const std::string code = sim().tradeBook().withAccount(false, [](SimTradeBook::Account& account) { return account.holdings[0].code; });
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        harness.clock().setNow(c.placed);
        harness.runUntilIdle();
        const std::string number = placeRestingBuy(code);
        for (auto& cancel : c.cancels) {
            SCOPED_TRACE(cancel.at);
            harness.clock().setNow(cancel.time);
            harness.runUntilIdle();
            auto page = openPage();
            ASSERT_TRUE(listed(*page, number));
            tick(*page, number);
            sim().clearRequests();
            press("撤单");
            press("确定");
            auto sent = cancels();
            // The cancel goes out even in the barred minutes. The refusal is the exchange's
            // answer, not a check in the page.
            ASSERT_EQ(sent.size(), 1u);
            EXPECT_EQ(sent[0].parameters.valueOr("ordersno"), number);
            if (cancel.taken) {
                EXPECT_TRUE(boxShows("提示", KAVTradeCancelViewController::kSubmitted));
                EXPECT_EQ(statusOf(number), "已撤");
                EXPECT_FALSE(listed(*page, number)) << "the list asked again after the run";
            } else {
                EXPECT_TRUE(boxShows("错误提示", SimExchange::kNoCancelInCall));
                // Monday holds only the closing call, so a refused order placed before Tuesday
                // belongs to it, and a later one to the opening call.
                harness.screenshot(std::string("trade-cancel-refused-") + (c.placed < onDay(1, 0, 0) ? "closing-call" : "opening-call"));
                EXPECT_EQ(statusOf(number), "open");
            }
            press("确定");
            stack()->popViewControllerAnimated(false);
            harness.wait(0.5);
            // The order has to survive the refusal, because the opening case cancels the same
            // number again at its next time.
            if (!cancel.taken) {
                // Shown again, the page asks the list again: the order is still offered.
                auto again = openPage();
                EXPECT_TRUE(listed(*again, number));
                stack()->popViewControllerAnimated(false);
                harness.wait(0.5);
            }
        }
    }
}

}
