// The new-share menu and its five pages over loopback HTTP: the stored flags, only the chosen page asking
// (on opening, by tab, by swipe), the quota page's one or two requests and its restart, the winning
// allotments' translations, the give-up checks and request, and a give-up that failed in transport.
#include "network/KAVUserDefoult.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UITableView.h"
#include "sim/SimMarketUniverse.h"
#include "tests/trade/NewStockFixture.h"
#include "trade/StockTrade/RMQTCashAllotViewController.h"
#include "trade/StockTrade/RMQTNewStockQueryViewController.h"
#include "trade/StockTrade/RMQTNewStockTitleViewController.h"
#include "trade/StockTrade/RMQTQueryNewStockEquityViewController.h"
#include "trade/kit/KAVHistoryViewController.h"
#include "uikit/RMQTTableView.h"

#include <cmath>

namespace {

class NewStockPagesTest : public NewStockFixture {
protected:
    // The menu, its row tapped; answers the pages opened.
    std::shared_ptr<RMQTNewStockQueryViewController> openFromMenu(int row, bool shoot = false)
    {
        auto menu = std::dynamic_pointer_cast<RMQTNewStockTitleViewController>(ShellScreens::make("RMQTNewStockTitleViewController"));
        EXPECT_TRUE(menu);
        stack()->pushViewController(menu, false);
        harness.wait(0.5);
        if (shoot)
            harness.screenshot("new-stock-menu");
        takeRequests();
        auto cell = menu->tableView()->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(row, 0));
        EXPECT_TRUE(cell);
        if (cell)
            harness.tap(*cell);
        harness.wait(0.1);
        auto pages = std::dynamic_pointer_cast<RMQTNewStockQueryViewController>(stack()->topViewController());
        settle();
        return pages;
    }
    int highlightedTab(RMQTNewStockQueryViewController& pages)
    {
        auto tab = pages.hub()->tabBar()->currentTab();
        return tab ? tab->tag() - RMQTSubMenuView::kFirstTabTag : -1;
    }
    std::vector<int> subs()
    {
        std::vector<int> result;
        for (auto& [sub, text] : takeRequests())
            result.push_back(sub);
        return result;
    }
    std::string sessionPart() const { return normalSession + "&entrust_prop=3&exchange_type="; }
};

TEST_F(NewStockPagesTest, MenuStoresFlagsAndOnlyTheChosenPageAsks)
{
    auto& settings = KAVUserDefoult::standerDefoult();
    settings.setBool(false, "buy_sell");
    settings.setBool(false, "new_stock");
    auto pages = openFromMenu(3, true);
    ASSERT_TRUE(pages);
    EXPECT_TRUE(settings.getBoolForKey("buy_sell"));
    EXPECT_TRUE(settings.getBoolForKey("new_stock"));
    EXPECT_EQ(pages->queryType(), 3);
    EXPECT_EQ(pages->navigationItem().title(), "新股查询");
    EXPECT_EQ(highlightedTab(*pages), 3);
    EXPECT_EQ(pages->hub()->currentPage(), 3);
    EXPECT_EQ(subs(), std::vector<int> { 903 });
    harness.screenshot("new-stock-page-3");

    // Each tab asks its own page's function, and nothing else.
    const std::vector<std::vector<int>> expected { { 902 }, { 23 }, { 901, 901 }, { 903 }, { 920 } };
    for (int tab = 0; tab < 5; ++tab) {
        pages->hub()->tabBar()->setClickButtonIndex(tab);
        settle();
        dismissAlerts();
        EXPECT_EQ(subs(), expected[tab]) << tab;
        EXPECT_EQ(highlightedTab(*pages), tab);
        harness.screenshot("new-stock-page-" + std::to_string(tab));
    }
    // A swipe from page 1 to page 2 asks for the quota once it settles; back asks for page 1 again.
    pages->hub()->tabBar()->setClickButtonIndex(1);
    settle();
    subs();
    harness.dragBy(*pages->hub()->pageArea(), -200, 0);
    settle();
    EXPECT_EQ(pages->hub()->currentPage(), 2);
    EXPECT_EQ(highlightedTab(*pages), 2);
    EXPECT_EQ(subs(), (std::vector<int> { 901, 901 }));
    harness.dragBy(*pages->hub()->pageArea(), 200, 0);
    settle();
    EXPECT_EQ(highlightedTab(*pages), 1);
    EXPECT_EQ(subs(), std::vector<int> { 23 });
}

TEST_F(NewStockPagesTest, NewShareRowOpensTheFormInPlaceOfThePages)
{
    auto pages = openFromMenu(0);
    ASSERT_TRUE(pages);
    EXPECT_EQ(subs(), std::vector<int> { 902 });
    auto list = std::dynamic_pointer_cast<KAVTradeQueryViewController>(pages->page(0));
    ASSERT_TRUE(list);
    ASSERT_EQ(list->tableView()->rows(), 4);
    harness.tap(*list->tableView()->showRow(0).title);
    settle();
    auto form = std::dynamic_pointer_cast<KAVNewStockTradeController>(stack()->topViewController());
    ASSERT_TRUE(form);
    EXPECT_EQ(form->stockCode()->text(), "002999");
    EXPECT_EQ(subs(), (std::vector<int> { 4, 901 }));
    // Back goes to the menu: the pages were taken off the stack.
    auto below = stack()->viewControllers();
    ASSERT_GE(below.size(), 2u);
    EXPECT_TRUE(std::dynamic_pointer_cast<RMQTNewStockTitleViewController>(below[below.size() - 2]));
    form->num()->setText("500");
    harness.screenshot("new-stock-form");
}

TEST_F(NewStockPagesTest, QuotaAsksEachHeldMarketShenzhenFirstAndRestarts)
{
    struct Case {
        const char* name;
        std::vector<const char*> markets;
        std::vector<std::string> exchanges;
        std::vector<std::string> rows;
    };
    const Case cases[] = {
        { "both", { "0", "1" }, { "0", "1" }, { "15000", "22000" } },
        { "Shanghai only", { "1" }, { "1" }, { "22000" } },
        { "Shenzhen only", { "0" }, { "0" }, { "15000" } },
        { "neither", {}, {}, {} },
    };
    KAVUserDefoult::standerDefoult().setString("100200300", "your trade account");
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<SimTradeAccounts::Shareholder> rows;
        for (auto* market : c.markets)
            rows.push_back({ market, market, market == std::string("0") ? "深圳A股" : "上海A股", market == std::string("0") ? "0012345678" : "A123456789", "1" });
        keepShareholders(rows);
        auto pages = openFromMenu(2);
        ASSERT_TRUE(pages);
        auto quota = std::dynamic_pointer_cast<RMQTQueryNewStockEquityViewController>(pages->page(2));
        ASSERT_TRUE(quota);
        for (int round = 0; round < 2; ++round) {
            auto sent = takeRequests();
            ASSERT_EQ(sent.size(), c.exchanges.size()) << round;
            for (size_t i = 0; i < sent.size(); ++i) {
                EXPECT_EQ(sent[i].first, 901);
                EXPECT_EQ(sent[i].second.rfind(sessionPart() + c.exchanges[i] + "&", 0), 0u) << sent[i].second;
            }
            // The remaining quota of each row, Shenzhen first.
            std::vector<std::string> shown;
            for (int row = 0; row < quota->tableView()->rows(); ++row) {
                if (quota->tableView()->dataColumnCount() > 1)
                    shown.push_back(quota->tableView()->cellText(row, 1));
            }
            EXPECT_EQ(shown, c.rows);
            // The host's next query restarts at Shenzhen.
            pages->hub()->tabBar()->setClickButtonIndex(2);
            settle();
        }
        if (c.markets.size() == 2)
            harness.screenshot("new-stock-quota");
        stack()->popViewControllerAnimated(false);
        stack()->popViewControllerAnimated(false);
        settle();
    }
}

class NewStockCashAllotTest : public NewStockPagesTest {
protected:
    void SetUp() override
    {
        NewStockPagesTest::SetUp();
        // Beside the seeded Shenzhen win drawn today (002998, 500), a Shanghai one drawn today too.
        SimNewShareDesk::Subscription won { {}, "605997", "读者文化", "1", accounts().normalShareholders[1].secuid, 6.20, 10000, 1000 };
        won.date = std::to_string(SimMarketUniverse::dateOf(SimMarketUniverse::tradingDayOf(std::stoi(SimTradeBook::today())) - 2));
        won.time = "100000";
        won.won = 1000;
        sim().newShareDesk().addSubscription(won);
    }
    std::shared_ptr<RMQTCashAllotViewController> openAllot()
    {
        auto pages = openFromMenu(4);
        EXPECT_TRUE(pages);
        m_pages = pages;
        auto allot = pages ? std::dynamic_pointer_cast<RMQTCashAllotViewController>(pages->page(4)) : nullptr;
        EXPECT_TRUE(allot);
        takeRequests();
        return allot;
    }
    void take(RMQTCashAllotViewController& allot, int row)
    {
        ASSERT_LT(row, allot.tableView()->rows());
        harness.tap(*allot.tableView()->showRow(row).title);
        harness.runUntilIdle();
    }
    std::shared_ptr<RMQTNewStockQueryViewController> m_pages;
};

TEST_F(NewStockCashAllotTest, ListTranslatesItsCodes)
{
    const std::tuple<const char*, const char*, const char*> cases[] = {
        { "market", "0", "深圳" }, { "market", "2", "深圳" }, { "market", "1", "上海" }, { "market", "3", "上海" }, { "market", "9", "9" },
        { "ipo_info_status", "0", "认购资金不足额" }, { "ipo_info_status", "1", "认购资金足额" }, { "ipo_info_status", "2", "未处理状态" },
        { "ipo_info_status", "5", "5" }, { "ipo_report_flag", "0", "未申报" }, { "ipo_report_flag", "1", "已申报" }, { "ipo_report_flag", "x", "x" },
        { "issue_price", "1", "1" },
    };
    for (auto& [field, value, shown] : cases)
        EXPECT_EQ(RMQTCashAllotViewController::displayText(field, value), shown) << field << "=" << value;

    auto allot = openAllot();
    ASSERT_TRUE(allot);
    auto titles = allot->tableView()->titleArray();
    ASSERT_EQ(titles.size(), 11u);
    EXPECT_EQ(titles[0], "交易市场");
    EXPECT_EQ(titles[1], "交易日期");
    EXPECT_EQ(titles.back(), "清算日期");
    ASSERT_EQ(allot->arrayData().size(), 2u);
    EXPECT_EQ(allot->arrayData()[0].textForKey("market"), "深圳");
    EXPECT_EQ(allot->arrayData()[1].textForKey("market"), "上海");
    EXPECT_EQ(allot->arrayData()[1].textForKey("lucky_count"), "1000");
    EXPECT_TRUE(harness.findLabel("认购资金足额"));
    take(*allot, 1);
    EXPECT_EQ(allot->labelStockCode()->text(), " 605997");
    EXPECT_EQ(allot->labelStockName()->text(), " 读者文化");
    EXPECT_EQ(allot->luckyCount(), 1000);
    EXPECT_EQ(allot->exchangeType(), 1);
    harness.screenshot("new-stock-cash-allot");
}

TEST_F(NewStockCashAllotTest, GiveUpChecksAndRequest)
{
    auto allot = openAllot();
    ASSERT_TRUE(allot);
    struct Case {
        bool taken;
        const char* count;
        const char* message;
    };
    const Case cases[] = {
        { false, "100", "股票代码不能为空" },
        { true, "", "放弃数量不能不能为空" },
        { true, "0", "放弃数量需大于0" },
        { true, "00", "放弃数量需大于0" },
        { true, "501", "放弃数量不能大于中签数量" },
        { true, "99999999999999999999999", "放弃数量不能大于中签数量" },
        { true, "500", "信息确认" },
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.count);
        if (c.taken)
            take(*allot, 0);
        allot->textFieldCount()->setText(c.count);
        allot->giveupCommit();
        harness.runUntilIdle();
        EXPECT_TRUE(harness.findLabel(c.message));
        if (std::string(c.message) != "信息确认")
            allot->msgBoxDismiss();
        harness.runUntilIdle();
    }
    EXPECT_TRUE(takeRequests().empty());
    // "确定" of the confirmation gives up the whole Shenzhen allotment.
    auto ok = harness.findButton("确定");
    ASSERT_TRUE(ok);
    harness.tap(*ok);
    settle();
    auto sent = takeRequests();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].first, 921);
    EXPECT_EQ(sent[0].second.rfind(normalSession + "&exchange_type=0&stock_code=002998&ipo_accancel_amount=500&", 0), 0u) << sent[0].second;
    EXPECT_EQ(sent[1].first, 920);
    EXPECT_TRUE(harness.findLabel("放弃成功"));
    EXPECT_EQ(allot->textFieldCount()->text(), "");
    EXPECT_EQ(allot->labelStockCode()->text(), " 002998");
    auto subscriptions = sim().newShareDesk().subscriptions();
    auto given = std::find_if(subscriptions.begin(), subscriptions.end(), [](auto& s) { return s.code == "002998"; });
    ASSERT_NE(given, subscriptions.end());
    EXPECT_EQ(given->givenUp, 500);
}

TEST_F(NewStockCashAllotTest, GiveUpWorksAgainAfterATransportFailure)
{
    auto allot = openAllot();
    ASSERT_TRUE(allot);
    take(*allot, 1);
    sim().addFault(SimFault(SimFault::Kind::DropConnection, 3, SimFunction(500, 921)));
    allot->textFieldCount()->setText("1000");
    allot->giveupCommit();
    harness.runUntilIdle();
    auto ok = harness.findButton("确定");
    ASSERT_TRUE(ok);
    harness.tap(*ok);
    harness.runWithClockUntil([&] { return !allot->sending(); }, 4, 0.2);
    harness.wait(1);
    dismissAlerts();
    EXPECT_FALSE(allot->sending());
    sim().clearFaults();
    takeRequests();
    allot->textFieldCount()->setText("1000");
    allot->giveupCommit();
    harness.runUntilIdle();
    EXPECT_TRUE(harness.findLabel("信息确认"));
}

}

namespace {

// Thursday 2026-12-17 00:00 in Beijing (the manual clock starts on Monday 2026-01-05 at 09:30).
constexpr double kWeekThursday = ManualClock::defaultStart - 9.5 * 3600 + 346 * 86400.0;

class NewStockWeekTest : public NewStockPagesTest {
protected:
    // Every cell of a page's grid, "row: cell|cell|..." (the fixed first column first).
    static std::string grid(RMQTTableView& table)
    {
        std::string all;
        for (int row = 0; row < table.rows(); ++row) {
            all += std::to_string(row) + ":";
            for (auto& text : table.firstColumnTexts(row))
                all += text + "|";
            for (int column = 0; column < table.dataColumnCount(); ++column)
                all += table.cellText(row, column) + "|";
            all += "\n";
        }
        return all;
    }
    // The grid's row whose cells hold the code ("" when none).
    static std::string rowOf(RMQTTableView& table, const std::string& code)
    {
        for (int row = 0; row < table.rows(); ++row) {
            std::string cells;
            for (auto& text : table.firstColumnTexts(row))
                cells += text + "|";
            for (int column = 0; column < table.dataColumnCount(); ++column)
                cells += table.cellText(row, column) + "|";
            if (cells.find(code) != std::string::npos)
                return cells;
        }
        return {};
    }
    // A page of the new-share pages opened from the menu, its grid as the user sees it after its answer.
    RMQTTableView& page(int index)
    {
        m_pages = openFromMenu(index);
        EXPECT_TRUE(m_pages);
        dismissAlerts();
        auto screen = m_pages->page(index);
        if (auto allot = std::dynamic_pointer_cast<RMQTCashAllotViewController>(screen))
            return *allot->tableView();
        return *std::dynamic_pointer_cast<KAVTradeQueryViewController>(screen)->tableView();
    }
    void closePages()
    {
        stack()->popViewControllerAnimated(false);
        stack()->popViewControllerAnimated(false);
        settle();
    }
    // By touch: the field, the text typed on its keys, then the button.
    void typeAndSubmit(UITextField& field, const std::string& text, const std::string& button)
    {
        harness.tap(field);
        harness.typeText(text);
        auto submit = harness.findButton(button);
        EXPECT_TRUE(submit);
        if (submit)
            harness.tap(*submit);
        harness.runUntilIdle();
    }
    // From the list of the day's issues, by touch: the row, the quantity typed on the keys, 申购 and 确定;
    // the form's most and the answer's alert.
    std::pair<std::string, std::string> submitByTouch(int row, const std::string& qty, const std::string& accountShown)
    {
        auto& list = page(0);
        EXPECT_GT(list.rows(), row);
        harness.tap(*list.showRow(row).title);
        settle();
        auto form = std::dynamic_pointer_cast<KAVNewStockTradeController>(stack()->topViewController());
        EXPECT_TRUE(form);
        if (!form)
            return {};
        EXPECT_EQ(form->gdhLabel()->text(), accountShown);
        const std::string most = form->maxNum()->text();
        typeAndSubmit(*form->num(), qty, "申购");
        EXPECT_TRUE(harness.tapAlertButton("确定"));
        settle();
        const std::string answer = alertTitle();
        if (answer.rfind("委托已提交", 0) != 0)
            harness.screenshot("new-stock-week-refused");
        dismissAlerts();
        stack()->popViewControllerAnimated(false);
        settle();
        return { most, answer };
    }
    std::string subscribeByTouch(int row, const std::string& qty, const std::string& accountShown)
    {
        auto [most, answer] = submitByTouch(row, qty, accountShown);
        EXPECT_EQ(answer.rfind("委托已提交，合同号：", 0), 0u) << answer;
        return most;
    }
    // The usable cash of the normal account as the books hold it after the new shares' course.
    double usable()
    {
        sim().newShareDesk().settle();
        return sim().tradeBook().withAccount(false, [](SimTradeBook::Account& account) { return account.purse().enable; });
    }
    std::shared_ptr<RMQTNewStockQueryViewController> m_pages;
};

}

TEST_F(NewStockWeekTest, ThursdaysSubscriptionsOnEachPageFromFridayToTuesday)
{
    // Every subscription wins here (one or two units), so the course shows whole.
    sim().newShareDesk().winningChance = 1;
    sim().newShareDesk().setSubscriptions({});
    harness.clock().setNow(kWeekThursday + 10 * 3600);
    const double before = usable();
    EXPECT_EQ(subscribeByTouch(0, "15000", " 深圳A股0012345678"), "15000");
    EXPECT_EQ(subscribeByTouch(1, "22000", " 上海A股A123456789"), "22000");
    // The Shenzhen bond picks the Shenzhen account and takes ten, with no quota beyond its upper limit.
    EXPECT_EQ(subscribeByTouch(2, "10", " 深圳A股0012345678"), "1000000");
    harness.screenshot("new-stock-week-thursday-form");
    // Thursday: no numbers yet; the quota stands whole for the day's other issues.
    EXPECT_EQ(rowOf(page(1), "002999"), "");
    closePages();
    auto& quota = page(2);
    EXPECT_EQ(quota.columnTexts(1), (std::vector<std::string> { "15000", "22000" })) << grid(quota);
    closePages();

    // Friday: the numbers, one per unit.
    harness.clock().setNow(kWeekThursday + 86400 + 10 * 3600);
    auto& numbers = page(1);
    harness.screenshot("new-stock-week-friday-numbers");
    EXPECT_NE(rowOf(numbers, "002999").find("|30|"), std::string::npos) << grid(numbers);
    EXPECT_NE(rowOf(numbers, "603999").find("|22|"), std::string::npos) << grid(numbers);
    EXPECT_NE(rowOf(numbers, "070999").find("|1|"), std::string::npos) << grid(numbers);
    closePages();
    EXPECT_EQ(rowOf(page(3), "002999"), "");
    closePages();

    // Monday: drawn, in 中签查询 and with what is due in 新股认购资金分配; the cash not yet taken.
    harness.clock().setNow(kWeekThursday + 4 * 86400 + 10 * 3600);
    auto& winnings = page(3);
    harness.screenshot("new-stock-week-monday-winnings");
    const std::string wonRow = rowOf(winnings, "603999");
    EXPECT_NE(wonRow, "") << grid(winnings);
    auto& allot = page(4);
    harness.screenshot("new-stock-week-monday-allot");
    EXPECT_NE(rowOf(allot, "002999").find("认购资金足额"), std::string::npos) << grid(allot);
    closePages();
    EXPECT_EQ(usable(), before);

    // Tuesday: paid at Monday's 16:00; the shares in the holdings at the issue price, none sellable.
    harness.clock().setNow(kWeekThursday + 5 * 86400 + 10 * 3600);
    auto assets = openAssetsPage();
    ASSERT_TRUE(assets);
    settle();
    harness.screenshot("new-stock-week-tuesday-assets");
    auto& held = *assets->stockList()->tableView();
    const std::string shanghai = rowOf(held, "603999");
    EXPECT_NE(shanghai.find("5.410"), std::string::npos) << grid(held);
    EXPECT_NE(rowOf(held, "070999").find("100.000"), std::string::npos) << grid(held);
    int64_t due = 0;
    for (auto& s : sim().newShareDesk().subscriptions()) {
        EXPECT_TRUE(s.settled) << s.code;
        EXPECT_EQ(s.lapsed, 0) << s.code;
        due += std::llround(static_cast<double>(s.paid) * s.price * 100);
    }
    EXPECT_NEAR(usable(), before - due / 100.0, 0.005);
}

// A win given up whole in 新股认购资金分配 stays drawn in 中签查询, and 新股认购资金分配 shows it given up; a
// quantity with more digits than any number holds is refused as over the upper limit.
TEST_F(NewStockWeekTest, AWinGivenUpWholeStaysInTheResultsAndAHugeQuantityIsOverTheLimit)
{
    sim().newShareDesk().winningChance = 1;
    sim().newShareDesk().setSubscriptions({});
    harness.clock().setNow(kWeekThursday + 10 * 3600);
    EXPECT_EQ(submitByTouch(1, "99999999999999999999000", " 上海A股A123456789").second, SimNewShareDesk::kOverUpperLimit);
    EXPECT_EQ(submitByTouch(1, "23000", " 上海A股A123456789").second, SimNewShareDesk::kOverUpperLimit);
    EXPECT_EQ(subscribeByTouch(1, "22000", " 上海A股A123456789"), "22000");

    // Monday: drawn; the whole win given up by touch.
    harness.clock().setNow(kWeekThursday + 4 * 86400 + 10 * 3600);
    EXPECT_NE(rowOf(page(3), "603999"), "");
    closePages();
    page(4);
    auto allot = std::dynamic_pointer_cast<RMQTCashAllotViewController>(m_pages->page(4));
    ASSERT_TRUE(allot);
    ASSERT_EQ(allot->tableView()->rows(), 1);
    harness.tap(*allot->tableView()->showRow(0).title);
    harness.runUntilIdle();
    const std::string won = std::to_string(allot->luckyCount());
    typeAndSubmit(*allot->textFieldCount(), won, "放弃");
    EXPECT_TRUE(harness.findLabel("信息确认"));
    auto ok = harness.findButton("确定");
    ASSERT_TRUE(ok);
    harness.tap(*ok);
    settle();
    EXPECT_TRUE(harness.findLabel("放弃成功"));
    harness.screenshot("new-stock-given-up");
    ok = harness.findButton("确定");
    ASSERT_TRUE(ok);
    harness.tap(*ok);
    settle();
    closePages();

    // Monday and Tuesday, after the payment moment: 中签查询 shows what was drawn; the allotment page the
    // give-up, with nothing to pay.
    for (const double day : { 4.0, 5.0 }) {
        harness.clock().setNow(kWeekThursday + day * 86400 + 16.5 * 3600);
        auto& results = page(3);
        harness.screenshot("new-stock-given-up-results");
        EXPECT_NE(rowOf(results, "603999").find("|" + won + "|"), std::string::npos) << grid(results);
        closePages();
        auto& allotted = page(4);
        harness.screenshot("new-stock-given-up-allot");
        const std::string row = rowOf(allotted, "603999");
        EXPECT_NE(row.find("|0|0.00|5.41|0|" + won + "|"), std::string::npos) << grid(allotted);
        closePages();
    }
}
