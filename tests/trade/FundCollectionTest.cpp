// The sweep into the main fund account over loopback HTTP: the explanation, the multi-choice grid with the
// main row locked and 全选, one row per record, the 500/121 text and its result lines.
#include "tests/trade/TransferFixture.h"
#include "trade/StockTrade/KAVFundCollectionViewContrller.h"
#include "uikit/KAVResponse.h"

namespace {

class FundCollectionTest : public TransferFixture {
protected:
    // Opened as the hub makes the page, chosen (showTipsMessage), past the explanation.
    std::shared_ptr<KAVFundCollectionViewContrller> openGrid()
    {
        auto page = open<KAVFundCollectionViewContrller>("zjhj?tc_mfuncno=500&tc_sfuncno=111&unlist=|bankcode|",
            [](KAVFundCollectionViewContrller& screen) {
                screen.reset_m_flag_for_collection();
                screen.viewWillDidLoad();
            });
        page->showTipsMessage();
        settle();
        EXPECT_FALSE(page->confirmView()->isHidden());
        EXPECT_TRUE(page->exitButton()->isHidden());
        harness.tap(*page->explanationButton());
        harness.runUntilIdle();
        return page;
    }
    void tapRow(KAVFundCollectionViewContrller& page, int row)
    {
        harness.tap(*page.tableView()->showRow(row).title);
        harness.runUntilIdle();
    }
    void tapCorner(KAVFundCollectionViewContrller& page)
    {
        auto corner = page.tableView()->topLeftTitleLabel()->viewWithTag(RMQTTableView::kCornerTag);
        ASSERT_TRUE(corner);
        harness.tap(*corner);
        harness.runUntilIdle();
    }
    void sweep(KAVFundCollectionViewContrller& page)
    {
        harness.tap(*page.exitButton());
        harness.wait(0.5);
        auto sheet = harness.alertTexts();
        ASSERT_TRUE(sheet);
        EXPECT_EQ(sheet->title, "您确认要执行资金汇集操作吗？\n");
        ASSERT_TRUE(harness.tapAlertButton("确定"));
        settle();
    }
};

}

TEST_F(FundCollectionTest, MainRowLockedSelectAllAndTheSweepWithARefusedAccount)
{
    auto page = openGrid();
    const std::string main = accounts().normalAccount;
    auto& grid = *page->tableView();
    EXPECT_FALSE(grid.isHidden());
    ASSERT_EQ(grid.rows(), 3);
    EXPECT_EQ(page->arrayChecked(), (std::vector<std::string> { "0", "1", "1" }));
    EXPECT_EQ(page->mainfundid(), main);
    // The bank code is not listed; main_flag and moneytype are translated.
    auto& titles = grid.titleArray();
    EXPECT_EQ(std::count(titles.begin(), titles.end(), "银行代码"), 0);
    EXPECT_EQ(page->gridRows()[0][2], "主");
    EXPECT_EQ(page->gridRows()[1][2], "副");
    EXPECT_EQ(page->gridRows()[1][4], "人民币");

    // The main row cannot be chosen; 全选 takes the others and turns into 取消.
    tapRow(*page, 0);
    EXPECT_TRUE(grid.getAllSelectedRowNum().empty());
    tapCorner(*page);
    EXPECT_EQ(grid.getAllSelectedRowNum(), (std::vector<int> { 1, 2 }));
    EXPECT_EQ(grid.titleName(), "取消");
    harness.screenshot("transfer-fund-collection");
    tapCorner(*page);
    EXPECT_TRUE(grid.getAllSelectedRowNum().empty());
    EXPECT_EQ(grid.titleName(), "全选");
    harness.tap(*page->exitButton());
    harness.wait(0.5);
    EXPECT_EQ(alertTitles(), std::vector<std::string> { KAVFundCollectionViewContrller::kNothingChosen });
    dismissAlerts();
    EXPECT_TRUE(requestsOf(121).empty());

    sim().tradeBook().refuseSweepOf(main + "1");
    tapCorner(*page);
    sweep(*page);
    auto sent = requestsOf(121);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_TRUE(startsWith(sentText(sent[0]), normalSession + "&trdpwd=246810&mainfundid=" + main + "&fundid0=" + main
        + "1&amount0=20000.00&moneytype0=0&fundid1=" + main + "2&amount1=8300.50&moneytype1=0&num=2&"))
        << sentText(sent[0]);
    auto result = harness.alertTexts();
    ASSERT_TRUE(result);
    EXPECT_EQ(result->title, "");
    EXPECT_EQ(result->message, "建设银行<" + main + "1>:汇集错误(账户状态异常)\n招商银行<" + main + "2>:资金汇集成功\n");
    dismissAlerts();
    // The grid stays.
    EXPECT_FALSE(grid.isHidden());
    EXPECT_TRUE(page->confirmView()->isHidden());
}

TEST_F(FundCollectionTest, ResultLinesNameTheChosenAccounts)
{
    auto page = openGrid();
    const std::string main = accounts().normalAccount;
    // Only the last row: its line is the first, and names it.
    tapRow(*page, 2);
    EXPECT_EQ(page->tableView()->getAllSelectedRowNum(), std::vector<int> { 2 });
    sweep(*page);
    EXPECT_NE(sentText(requestsOf(121)[0]).find("&fundid0=" + main + "2&amount0=8300.50&moneytype0=0&num=1&"), std::string::npos);
    auto result = harness.alertTexts();
    ASSERT_TRUE(result);
    EXPECT_EQ(result->message, "招商银行<" + main + "2>:资金汇集成功\n");
}

TEST_F(FundCollectionTest, OneRowPerRecordUpToTwentyWithEmptyCells)
{
    script(111, [] {
        std::vector<std::vector<std::string>> rows;
        rows.push_back({ "M", "工商银行", "1002", "1", "0", "0", "1.00" });
        // A row whose asset_prop is not "0" takes the mark of the row before it.
        rows.push_back({ "X", "", "", "0", "7", "0", "2.00" });
        for (int i = 0; i < 23; ++i)
            rows.push_back({ "A" + std::to_string(i), i % 2 ? "" : "建设银行", "1005", "0", "0", "0", std::to_string(i) + ".00" });
        return std::vector<RecordSetWriter> { textSet({ { "fund_account", "资金账号" }, { "bank_name", "银行名称" }, { "bankcode", "银行代码" },
                                                          { "main_flag", "主副标志" }, { "asset_prop", "资产属性" }, { "moneytype", "币种" },
                                                          { "fundavl", "可用资金" } },
            rows) };
    });
    auto page = openGrid();
    auto& grid = *page->tableView();
    ASSERT_EQ(grid.rows(), KAVFundCollectionViewContrller::kMaxRows);
    ASSERT_EQ(page->arrayChecked().size(), 20u);
    EXPECT_EQ(page->arrayChecked()[0], "0");
    EXPECT_EQ(page->arrayChecked()[1], "0");
    EXPECT_EQ(page->arrayChecked()[2], "1");
    // Every record keeps its own row; an empty bank name is an empty cell.
    EXPECT_EQ(page->gridRows()[1][1], "");
    EXPECT_EQ(page->gridRows()[3][0], "A1");
    EXPECT_EQ(page->gridRows()[3][1], "");
    EXPECT_EQ(page->gridRows()[4][1], "建设银行");
    // A tick on row 3 sweeps record 3.
    tapRow(*page, 3);
    sweep(*page);
    EXPECT_NE(sentText(requestsOf(121)[0]).find("&fundid0=A1&amount0=1.00&"), std::string::npos);
}
