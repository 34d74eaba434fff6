// The credit query pager over loopback HTTP: opening highlights the opener's tab, shows the first page and
// asks nothing beyond the pages' own load-time lists (only the last of which is answered); a tab asks its
// page with the page's link on the credit session; a swipe frames the page again and asks it.
#include "network/KAVScreenRegistry.h"
#include "tests/margin/CreditHubFixture.h"
#include "trade/Margin/KAVDBPTransferCodeViewController.h"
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
