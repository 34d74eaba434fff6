// The transfer queries of one fund account over loopback HTTP: the accounts from the bank list, today's
// and the history texts, the grid's columns and its 20 rows, and the bank transfer history's requests.
#include "tests/trade/TransferFixture.h"
#include "trade/StockTrade/RMQTBankHistoryViewController.h"
#include "trade/StockTrade/RMQTFundHistoryQueryViewController.h"
#include "uikit/RMQTTableView.h"

namespace {

// Checks the history screens by the texts they send and the rows they show. openQuery opens one
// page class in two modes, today (114) and history (25); opening asks for the bank list (20),
// whose chosen account decides what query then sends. The simulator's answers are shared state, so
// a script has to be in place before the step that asks for it. The bank history screen and the
// choice panel are tested without openQuery, the panel without any request, through its delegate.
class FundHistoryQueryTest : public TransferFixture {
protected:
    std::shared_ptr<RMQTFundHistoryQueryViewController> openQuery(bool today)
    {
        return open<RMQTFundHistoryQueryViewController>(today ? "tradequery?tc_mfuncno=500&tc_sfuncno=114&position=poststr"
                                                                  : "YZhisquery?tc_mfuncno=500&tc_sfuncno=25&position=poststr",
            [today](RMQTFundHistoryQueryViewController& page) {
                // The flag is set before viewWillDidLoad, so the page already knows its mode when
                // it loads. Without the call it is the history query.
                if (today)
                    page.resetFlagForToday();
                page.viewWillDidLoad();
            });
    }
    void query(RMQTFundHistoryQueryViewController& page)
    {
        // A failed ASSERT leaves only this helper, not the calling test, which goes on to its own
        // checks.
        ASSERT_TRUE(harness.tap(*page.queryButton()));
        settle();
    }
};

}

TEST_F(FundHistoryQueryTest, TodayForTheChosenFundAccount)
{
    auto page = openQuery(true);
    const std::string main = accounts().normalAccount;
    ASSERT_EQ(requestsOf(20).size(), 1u);
    // The balance-query banks, each with its fund account.
    ASSERT_EQ(page->bankData().size(), 3u);
    EXPECT_EQ(page->bankData()[1].fundAccound, main + "1");
    EXPECT_EQ(page->bankNameLabel()->text(), "工商银行");

    query(*page);
    auto sent = requestsOf(114);
    ASSERT_EQ(sent.size(), 1u);
    // The session is followed directly by softName: today's query carries no dates, unlike the
    // history text.
    EXPECT_TRUE(startsWith(sentText(sent[0]), "position=poststr&" + normalSession + "&softName=")) << sentText(sent[0]);
    // Today's bank movement of the main account, titled by the descriptions.
    ASSERT_EQ(page->tableView()->rows(), 1);
    EXPECT_EQ(page->tableView()->titleName(), "发生日期");
    harness.screenshot("transfer-today-query");

    // The second account: its own fund account in the session, and no movement today.
    choose(*page->bankButton(), 3, 1, [&] { return page->listPicker(3); });
    EXPECT_EQ(page->selectIndex(), 1u);
    EXPECT_EQ(page->bankNameLabel()->text(), "建设银行");
    // The button is tapped here without query(), and the notice is looked for among the visible
    // texts 0.2 s after the replies.
    ASSERT_TRUE(harness.tap(*page->queryButton()));
    harness.waitForReplies();
    harness.wait(0.2);
    auto texts = harness.visibleTexts();
    EXPECT_NE(std::find(texts.begin(), texts.end(), RMQTFundHistoryQueryViewController::kNoRecords), texts.end());
    // back() is the latest request; the first query, for the main account, is still in the list
    // before it.
    EXPECT_TRUE(startsWith(sentText(requestsOf(114).back()), "position=poststr&" + sessionWithAccount(main + "1") + "&softName="))
        << sentText(requestsOf(114).back());
    // The row of the first account must go, or it would stand under the second account's name.
    EXPECT_EQ(page->tableView()->rows(), 0);

    // The step stays at the query: a page action repeats it.
    page->makeRequest();
    settle();
    // Three in all: the main account, the second account and the repeat by makeRequest.
    EXPECT_EQ(requestsOf(114).size(), 3u);
}

TEST_F(FundHistoryQueryTest, HistorySendsTheRangeAndShowsTwentyRows)
{
    auto page = openQuery(false);
    // The range is 30 days: 6 December plus 25 days is the 31st, plus 5 is 5 January. These texts
    // hold only while the harness's clock stands at 5 January 2026.
    EXPECT_EQ(page->startDateText(), "2025/12/06");
    EXPECT_EQ(page->stopDateText(), "2026/01/05");
    query(*page);
    auto sent = requestsOf(25);
    ASSERT_EQ(sent.size(), 1u);
    // The dates lose their slashes on the way out, and the start day travels twice, as strdate and
    // as begin_date.
    EXPECT_TRUE(startsWith(sentText(sent[0]), "position=poststr&" + normalSession + "&strdate=20251206&enddate=20260105&fund_account="
        + accounts().normalAccount + "&begin_date=20251206&"))
        << sentText(sent[0]);
    // The main account's movements of the range: 30 and 12 days ago and today.
    EXPECT_EQ(page->tableView()->rows(), 3);
    harness.screenshot("transfer-history-query");

    script(25, [] {
        std::vector<std::vector<std::string>> rows;
        // 35 records are more than the page shows, so the row count below proves the cut at
        // kMaxRows.
        for (int i = 0; i < 35; ++i)
            rows.push_back({ "2026010" + std::to_string(i % 5), "银行转证券", std::to_string(i), "x" });
        // Each record still has a value for the field without a description, so leaving that
        // column out must not shift the others. The first described field, 发生日期, is missing from
        // titleArray below because the grid keeps the first title apart, as titleName in the today
        // test shows.
        return std::vector<RecordSetWriter> { textSet({ { "init_date", "发生日期" }, { "business_name", "业务名称" }, { "occur_balance", "发生金额" },
                                                          { "secret", "" } },
            rows) };
    });
    query(*page);
    EXPECT_EQ(page->tableView()->rows(), RMQTFundHistoryQueryViewController::kMaxRows);
    // The field without a description is no column.
    EXPECT_EQ(page->tableView()->titleArray(), (std::vector<std::string> { "业务名称", "发生金额" }));
}

TEST_F(FundHistoryQueryTest, ListWithoutAccountsLeavesTheLabelEmptyAndTheQueryUnsent)
{
    // The scripted list is not empty: it holds one bank with the account F1, and the page still
    // offers none. It has to be scripted before openQuery, which asks for the list.
    script(20, [] {
        return std::vector<RecordSetWriter> { textSet({ { "bankcode", "" }, { "bankname", "" }, { "moneytype", "" }, { "banktrantype", "" },
                                                          { "fundpwd_flag", "" }, { "bankpwd_flag", "" }, { "fund_account", "" } },
            { { "1002", "工商银行", "0", "1", "0", "1", "F1" } }) };
    });
    auto page = openQuery(true);
    EXPECT_EQ(page->bankNameLabel()->text(), "");
    query(*page);
    EXPECT_EQ(alertTitles(), std::vector<std::string> { RMQTFundHistoryQueryViewController::kNoAccount });
    EXPECT_TRUE(requestsOf(114).empty());
    // One list request came from opening and one from the tap, which asked for the list again in
    // place of sending 114.
    EXPECT_EQ(requestsOf(20).size(), 2u);
}

TEST_F(FundHistoryQueryTest, BankHistorySendsTheBankListAtOpenAndAgainOnQuery)
{
    auto screen = open<RMQTBankHistoryViewController>("hisquery?tc_mfuncno=500&tc_sfuncno=25", [](RMQTBankHistoryViewController& page) {
        page.viewWillDidLoad();
    });
    auto lists = requestsOf(20);
    ASSERT_EQ(lists.size(), 1u);
    EXPECT_TRUE(startsWith(sentText(lists[0]), normalSession)) << sentText(lists[0]);
    // The total is counted as well, to show that opening sends nothing besides the list.
    EXPECT_EQ(tradeRequests().size(), 1u);
    EXPECT_GT(screen->tableView()->rows(), 0);
    EXPECT_EQ(screen->startDateText(), "2025/12/06");
    ASSERT_TRUE(harness.tap(*screen->queryButton()));
    settle();
    EXPECT_EQ(requestsOf(20).size(), 2u);
    EXPECT_EQ(tradeRequests().size(), 2u);
}

namespace {

// Keeps each confirmed text, so a test can check the content and also that a refused range added
// none.
struct ChoiceAnswers : RMQTFundHistoryChoiceDelegate {
    void Confirm(const std::string& request) override { confirmed.push_back(request); }
    void Cancel() override { ++cancelled; }
    std::vector<std::string> confirmed;
    int cancelled { 0 };
};

}

TEST_F(FundHistoryQueryTest, ChoicePanelHandsOverTheRangeAndAccount)
{
    auto panel = std::make_shared<RMQTFundHistoryChoiceMenuView>(CGRectMake(0, 0, 320, 568));
    panel->SetView();
    auto answers = std::make_shared<ChoiceAnswers>();
    panel->setDelegate(answers);
    KAVBank first;
    first.name = "工商银行";
    first.fundAccound = "F1";
    KAVBank second;
    second.name = "建设银行";
    second.fundAccound = "F2";
    panel->SetBankData({ first, second });
    // The panel has no page around it here; it goes into the key window so that the harness can
    // find and tap its buttons.
    harness.keyWindow()->addSubview(panel);
    harness.runUntilIdle();
    EXPECT_EQ(harness.findButton("  工商银行")->currentTitle(), "  工商银行");
    harness.screenshot("transfer-history-choice-panel");
    // A month back from today, in Beijing.
    harness.tap(*harness.findButton("确定"));
    ASSERT_EQ(answers->confirmed.size(), 1u);
    // The start is a calendar month back, 5 December, where the history page goes back 30 days to
    // the 6th. F1 is the first bank's account, taken without any choice being made.
    EXPECT_EQ(answers->confirmed[0], "&strdate=20251205&enddate=20260105&fund_account=F1");
    // An end before the start is refused.
    panel->setEndDate(NSDate::dateWithTimeIntervalSinceNow(-40 * 86400.0));
    // Forty days before 5 January is 26 November, which lies before the panel's start of 5
    // December. The count below stays at one because the delegate is not called.
    harness.tap(*harness.findButton("确定"));
    EXPECT_EQ(answers->confirmed.size(), 1u);
    auto alert = harness.alertTexts();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->title, "系统提示");
    EXPECT_EQ(alert->message, "起始日期不能大于截止日期");
    dismissAlerts();
    harness.tap(*harness.findButton("取消"));
    EXPECT_EQ(answers->cancelled, 1);
    panel->removeFromSuperview();
}
