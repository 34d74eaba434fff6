// The credit query pager over loopback HTTP: opening highlights the opener's tab, shows the first page and
// asks nothing beyond the pages' own load-time lists (only the last of which is answered); a tab asks its
// page with the page's link on the credit session; a swipe frames the page again and asks it.
#include "network/KAVScreenRegistry.h"
#include "tests/margin/CreditHubFixture.h"
#include "trade/Margin/KAVDBPTransferCodeViewController.h"
#include "trade/Margin/KAVRZRQXJHKViewController.h"
#include "trade/Margin/RMQTFinacingQueryViewController.h"
#include "trade/kit/KAVHistoryViewController.h"

#include <algorithm>
#include <set>

namespace {

class CreditQueryPagerTest : public CreditHubFixture {
protected:
    void SetUp() override
    {
        CreditHubFixture::SetUp();
        // The credit lists of the debts and targets, as their answers look.
        for (int sub : { 128, 129, 137, 138, 139, 141 }) {
            script(sub, [sub] {
                return std::vector<RecordSetWriter> { textSet({ { "stkcode", "证券代码" }, { "stkname", "证券名称" }, { "market", "交易市场" },
                                                                  { "amount", "数量" } },
                    { { "600000", "浦发银行", "1", std::to_string(sub) }, { "000001", "平安银行", "0", "200" } }) };
            });
        }
    }

    std::shared_ptr<RMQTFinacingQueryViewController> openPager(int type)
    {
        auto screen = std::dynamic_pointer_cast<RMQTFinacingQueryViewController>(KAVScreenRegistry::makeScreen("RMQTFinacingQueryViewController"));
        EXPECT_TRUE(screen);
        if (!screen)
            return nullptr;
        screen->initWithType(type);
        stack()->pushViewController(screen, true);
        settle();
        return screen;
    }
    static std::shared_ptr<KAVTradeQueryViewController> table(RMQTFinacingQueryViewController& pager, int index)
    {
        return std::dynamic_pointer_cast<KAVTradeQueryViewController>(pager.page(index));
    }
    // The texts a debt page's grid shows in a column, row by row (the first column is the stock's name).
    static std::vector<std::string> columnShown(KAVTradeQueryViewController& page, const std::string& title)
    {
        const auto shown = titles(page);
        auto at = std::find(shown.begin() + 1, shown.end(), title);
        EXPECT_NE(at, shown.end()) << title;
        std::vector<std::string> texts;
        auto& grid = *page.tableView();
        for (int row = 0; at != shown.end() && row < grid.rows(); ++row)
            texts.push_back(grid.cellText(row, static_cast<int>(at - shown.begin()) - 1));
        return texts;
    }
    // What a page's request carries past its function pairs (which travel in the clear): the rest of its
    // link's pairs, then the credit session.
    std::string expectedStart(int index) const
    {
        const std::string& link = RMQTFinacingQueryViewController::pageLinks()[index];
        return link.substr(link.find('&', link.find("tc_sfuncno=")) + 1) + "&" + creditSession;
    }
};

}

TEST_F(CreditQueryPagerTest, OpensOnTheFirstPageWithTheOpenersTabHighlighted)
{
    auto pager = openPager(5);
    ASSERT_TRUE(pager);
    EXPECT_EQ(topClass(), "RMQTFinacingQueryViewController");
    EXPECT_EQ(pager->m_CurrenttopTitle, "综合查询");
    EXPECT_EQ(pager->m_flagForTradeTimeOut, 0);
    auto& pages = *pager->hub();
    ASSERT_EQ(pages.pages().size(), 12u);
    EXPECT_EQ(highlightedTab(pages), 5);
    EXPECT_EQ(pages.currentPage(), 0);
    for (int i = 0; i < 12; ++i) {
        EXPECT_EQ(pages.pages()[i].title, RMQTFinacingQueryViewController::tabMenuTitles()[i]);
        ASSERT_TRUE(pager->page(i)) << i;
        EXPECT_EQ(pager->page(i)->view()->frame(), CGRectMake(0, 0, 320, pager->tableViewHeight())) << i;
    }
    EXPECT_EQ(pager->tableViewHeight(), 568 - 20 - 40 - 44);
    // The holdings page had its column type before its grid existed; the other tables have it.
    EXPECT_EQ(table(*pager, 0)->tableView()->myTableFirstColType(), 1);
    EXPECT_EQ(table(*pager, 1)->tableView()->myTableFirstColType(), 0);
    EXPECT_EQ(table(*pager, 6)->tableView()->myTableFirstColType(), 1);
    EXPECT_TRUE(std::dynamic_pointer_cast<KAVDBPTransferCodeViewController>(pager->page(2)));
    EXPECT_TRUE(std::dynamic_pointer_cast<KAVHistoryViewController>(pager->page(9)));

    // Only the query tables' own load-time lists went out (which of them reached the server, and in which
    // order, before the next replaced it is timing); only the last is answered.
    const std::set<int> loadLists { 2, 3, 128, 129, 139, 137, 138, 132 };
    auto subs = subFunctions();
    ASSERT_FALSE(subs.empty());
    for (int sub : subs)
        EXPECT_TRUE(loadLists.count(sub)) << sub;
    EXPECT_TRUE(std::count(subs.begin(), subs.end(), 138));
    EXPECT_FALSE(table(*pager, 0)->data());
    EXPECT_FALSE(table(*pager, 6)->data());
    ASSERT_TRUE(table(*pager, 11)->data());
    harness.screenshot("credit-query-pager-opened");
}

TEST_F(CreditQueryPagerTest, EachTabAsksItsPageWithItsLinkOnTheCreditSession)
{
    auto pager = openPager(0);
    ASSERT_TRUE(pager);
    auto& pages = *pager->hub();
    const int expected[] = { 2, 3, 131, 10, 18, 132, 128, 129, 139, 141, 137, 138 };
    for (int i = 0; i < 12; ++i) {
        sim().clearRequests();
        chooseTab(pages, i);
        dismissAlerts();
        EXPECT_EQ(pages.currentPage(), i);
        EXPECT_EQ(highlightedTab(pages), i);
        EXPECT_EQ(subFunctions(), std::vector<int> { expected[i] }) << i;
        sim().clearRequests();
        // The request again, to read its text.
        chooseTab(pages, i);
        dismissAlerts();
        const std::string text = lastTradeData();
        const std::string start = expectedStart(i);
        EXPECT_EQ(text.substr(0, start.size()), start) << i << "\n" << text;
        if (auto history = std::dynamic_pointer_cast<KAVHistoryViewController>(pager->page(i))) {
            EXPECT_NE(text.find(creditSession + "&strdate="), std::string::npos) << i << " " << text;
        }
        if (i == 2) {
            EXPECT_NE(text.find(creditSession + "&stkcode="), std::string::npos) << text;
        }
    }
    // A debt page shows its rows without the market code.
    auto debts = table(*pager, 6);
    chooseTab(pages, 6);
    ASSERT_TRUE(debts->data());
    EXPECT_EQ(size_t(debts->tableView()->rows()), 2u);
    auto shown = titles(*debts);
    EXPECT_EQ(std::count(shown.begin(), shown.end(), "交易市场"), 0);
    harness.screenshot("credit-query-pager-debts");
    chooseTab(pages, 0);
    EXPECT_TRUE(table(*pager, 0)->data());
    harness.screenshot("credit-query-pager-funds");
}

TEST_F(CreditQueryPagerTest, ASwipeFramesThePageAgainAndAsksIt)
{
    auto pager = openPager(0);
    ASSERT_TRUE(pager);
    auto& pages = *pager->hub();
    chooseTab(pages, 0);
    pager->page(1)->view()->setFrame(CGRectMake(0, 0, 320, 100));
    sim().clearRequests();
    swipe(pages, true);
    EXPECT_EQ(pages.currentPage(), 1);
    EXPECT_EQ(highlightedTab(pages), 1);
    EXPECT_EQ(subFunctions(), std::vector<int> { 3 });
    EXPECT_EQ(pager->page(1)->view()->frame(), CGRectMake(0, 0, 320, pager->tableViewHeight()));
    swipe(pages, true);
    EXPECT_EQ(pages.currentPage(), 2);
    EXPECT_EQ(subFunctions(), std::vector<int> { 131 });
    swipe(pages, false);
    EXPECT_EQ(pages.currentPage(), 1);
    EXPECT_EQ(highlightedTab(pages), 1);
    EXPECT_EQ(subFunctions(), std::vector<int> { 3 });
    EXPECT_TRUE(table(*pager, 1)->data());
}

// The debt pages over the simulator's own answers: each financing debt on its own row with its opening
// day; the older one, repaid in full in cash on the repayment form, is listed among the settled ones with
// today as its closing day.
TEST_F(CreditQueryPagerTest, TheDebtPagesShowEachDebtOnItsOwnDates)
{
    sim().restoreStandardHandlers();
    const std::string today = SimTradeBook::today();
    auto older = creditHolding(1), newer = creditHolding(0);
    credit().setFinancingDebts({ { older.code, older.market, 15000, 0, "20251222", {}, 15000, 0 },
        { newer.code, newer.market, 2345.67, 0, today, {}, 2345.67, 0 } });

    // The older debt repaid on the form: the oldest is paid first, so it is settled whole.
    auto form = std::make_shared<KAVRZRQXJHKViewController>();
    stack()->pushViewController(form, false);
    settle();
    typeInto(*form->backMoneyText(), "15000\n");
    settle();
    harness.tap(*harness.findButton("确 定"));
    settle();
    answerSheet("确定");
    EXPECT_EQ(alerts(), std::vector<std::string> { "还款委托已经成功提交！" });
    dismissAlerts();
    EXPECT_EQ(form->backMoneyCountLabel()->text(), "2345.67");
    stack()->popViewControllerAnimated(false);
    settle();

    auto pager = openPager(0);
    ASSERT_TRUE(pager);
    auto& pages = *pager->hub();
    chooseTab(pages, 6);
    auto open = table(*pager, 6);
    ASSERT_TRUE(open->data());
    // This page keeps the two debts booked under no known exchange, after the account's own.
    ASSERT_EQ(open->tableView()->rows(), 3);
    EXPECT_EQ(columnShown(*open, "开仓日期")[0], today);
    EXPECT_EQ(columnShown(*open, "未还金额")[0], "2345.67");
    EXPECT_EQ(open->tableView()->firstColumnTexts(1), std::vector<std::string> { "非交易所证券" });
    harness.screenshot("credit-query-pager-open-debts-dated");

    // The settled page asks no range: the one settled today first, then the seeded ones, latest first.
    chooseTab(pages, 8);
    auto settled = table(*pager, 8);
    ASSERT_TRUE(settled->data());
    const auto closed = columnShown(*settled, "了结日期");
    ASSERT_EQ(closed.size(), credit().settledDebts(true).size());
    EXPECT_EQ(closed[0], today);
    EXPECT_TRUE(std::is_sorted(closed.rbegin(), closed.rend())) << "latest first";
    EXPECT_EQ(columnShown(*settled, "开仓日期")[0], "20251222");
    EXPECT_EQ(columnShown(*settled, "融资金额")[0], "15000.00");
    EXPECT_EQ(settled->tableView()->firstColumnTexts(0), std::vector<std::string> { sim().tradeBook().stockName(older.code, older.market) });
    harness.screenshot("credit-query-pager-settled-debts-dated");
}
