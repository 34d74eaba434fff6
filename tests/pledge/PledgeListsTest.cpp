// The home's two list pages against the simulator: the financing orders cancelled in a batch (grid order,
// one 500/413 after each answer, a refusal, an unreadable answer, "全选", the double tap, orders that
// cannot be cancelled) and the early repurchase (26 columns, markets by name, the sheet, 500/405, its
// message and the contracts listed again at the next showing).
#include "tests/pledge/PledgeFixture.h"

#include "sim/SimFault.h"
#include "trade/Drossmere/RMQTFinanceCancelViewController.h"
#include "trade/Drossmere/RMQTPrepaymentViewController.h"

namespace {

class PledgeListsTest : public PledgeFixture {
protected:
    // Three orders of the day (two on Shenzhen, one on Shanghai), the home open on "融资撤单".
    void SetUp() override
    {
        PledgeFixture::SetUp();
        seedContracts({ held("0"), held("1"), held("0") });
        for (auto& contract : sim().pledge().contracts())
            freeze(contract);
        home = openHome();
        takeRequests();
        dismissAlerts();
    }
    RMQTFinanceCancelViewController& cancelPage()
    {
        tapTitle(*home, 1);
        return *home->financeCancel();
    }
    // The texts of the 500/413 requests since the last call; the rest of the log is dropped.
    std::vector<std::string> cancels()
    {
        std::vector<std::string> texts;
        for (auto& [sub, text] : takeRequests()) {
            if (sub == 413)
                texts.push_back(text);
        }
        return texts;
    }
    ::testing::AssertionResult cancelOf(const std::string& sent, const std::string& number) const
    {
        return sentPairs(sent, "&srp_kind=1&entrust_no=" + number);
    }
    // Takes the contract's shares out of the available quantity, as its order did.
    void freeze(const SimPledge::Contract& contract)
    {
        sim().tradeBook().withAccount(false, [&](SimTradeBook::Account& account) {
            for (auto& holding : account.holdings) {
                if (holding.code == contract.code)
                    holding.enable -= contract.qty;
            }
        });
    }
    std::vector<std::string> statuses()
    {
        std::vector<std::string> result;
        for (auto& order : sim().pledge().orders())
            result.push_back(order.status);
        return result;
    }

    std::shared_ptr<RMQTDrossmereViewController> home;
};

TEST_F(PledgeListsTest, BatchCancelRunsInGridOrderThenListsAgain)
{
    auto& page = cancelPage();
    auto sent = takeRequests();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].first, 408);
    EXPECT_TRUE(sentPairs(sent[0].second, "&query_mode=1&srp_kind=1&request_num=50"));
    auto& grid = *page.tableView();
    ASSERT_EQ(grid.rows(), 3);
    EXPECT_EQ(grid.titleName(), "全选");
    EXPECT_EQ(grid.titleArray().front(), "委托编号");
    EXPECT_EQ(page.gridRows()[0][0], "900001");
    const auto holdingBefore = held("0").enable;

    // Ticked out of order: sent in the grid's order, each after the previous answer.
    tickRows(page, { 2, 0, 1 });
    EXPECT_EQ(confirmCancel(page, "确定"), "您是要撤销单号为：900001,900002,900003的委托单吗？");
    auto texts = cancels();
    ASSERT_EQ(texts.size(), 3u);
    for (size_t i = 0; i < 3; ++i)
        EXPECT_TRUE(cancelOf(texts[i], "90000" + std::to_string(i + 1)));
    EXPECT_EQ(takeAlerts(), std::vector<std::string> { CancelRunner::kSubmitted });
    // The list came again, now empty; the shares are back.
    EXPECT_EQ(statuses(), (std::vector<std::string> { SimPledge::kCancelled, SimPledge::kCancelled, SimPledge::kCancelled }));
    EXPECT_TRUE(sim().pledge().contracts().empty());
    EXPECT_EQ(held("0").enable, holdingBefore + 400);
    EXPECT_EQ(page.gridRows().size(), 0u);
}

TEST_F(PledgeListsTest, RefusalAndUnreadableAnswerEndTheRun)
{
    auto& page = cancelPage();
    takeRequests();
    // The second was cancelled elsewhere after the list came: refused, the third never sent, the list again.
    auto orders = sim().pledge().orders();
    orders[1].status = SimPledge::kCancelled;
    sim().pledge().setOrders(orders);
    tickRows(page, { 0, 1, 2 });
    ASSERT_EQ(page.tableView()->getAllSelectedRowNum(), (std::vector<int> { 0, 1, 2 }));
    confirmCancel(page, "确定");
    auto all = takeRequests();
    EXPECT_EQ(subs(all), (std::vector<int> { 413, 413, 408 }));
    EXPECT_EQ(takeAlerts(), std::vector<std::string> { SimPledge::kNotCancellable });
    EXPECT_EQ(statuses()[2], SimPledge::kReported);
    ASSERT_EQ(page.gridRows().size(), 1u);

    // An undecodable answer to the first of a batch: the run ends there, unaccepted, and nothing more goes out.
    orders = sim().pledge().orders();
    auto extra = contractOn(held("1"), "ZY900004", 50);
    auto contracts = sim().pledge().contracts();
    contracts.push_back(extra);
    sim().pledge().setContracts(contracts);
    orders.push_back(orderOf(extra, "900004"));
    sim().pledge().setOrders(orders);
    page.makeRequest();
    settle();
    takeRequests();
    ASSERT_EQ(page.gridRows().size(), 2u);
    scriptRaw(413, Bytes { 7, 7, 7 });
    auto corner = page.tableView()->topLeftTitleLabel()->viewWithTag(RMQTTableView::kCornerTag);
    ASSERT_TRUE(corner);
    harness.tap(*corner);
    harness.runUntilIdle();
    EXPECT_EQ(page.tableView()->getAllSelectedRowNum(), (std::vector<int> { 0, 1 }));
    confirmCancel(page, "确定");
    EXPECT_EQ(subs(takeRequests()), std::vector<int> { 413 });
    EXPECT_EQ(takeAlerts(), std::vector<std::string> { CancelRunner::kUnreadableLast });
    EXPECT_FALSE(page.isReadyToCancel());
    EXPECT_EQ(statuses()[3], SimPledge::kReported);
}

TEST_F(PledgeListsTest, DoubleTapNothingTickedAndCodesThatCannotBeCancelled)
{
    auto& page = cancelPage();
    takeRequests();
    // Nothing ticked.
    harness.tap(*page.cancelButton());
    settle();
    EXPECT_EQ(takeAlerts(), std::vector<std::string> { CancelRunner::kNothingTicked });

    // The grid reports no double taps itself; its handler confirms what is ticked at that moment.
    page.tableView()->setRowToHighligntWithIndex(1);
    page.doubleClickAtIndex(*page.tableView(), 1);
    harness.runUntilIdle();
    auto sheet = harness.alertTexts();
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->title, "您是要撤销单号为：900002的委托单吗？");
    harness.tapAlertButton("取消");
    settle();
    EXPECT_TRUE(cancels().empty());
    page.tableView()->setRowToNormalWithIndex(1);

    // Orders whose code is not six characters long: named "没有选中任何记录!", no sheet, nothing sent.
    auto orders = sim().pledge().orders();
    for (auto& order : orders)
        order.code = "12345";
    sim().pledge().setOrders(orders);
    page.makeRequest();
    settle();
    takeRequests();
    tickRows(page, { 0, 2 });
    harness.tap(*page.cancelButton());
    settle();
    EXPECT_EQ(takeAlerts(), (std::vector<std::string> { CancelRunner::kNoChosenRecord, CancelRunner::kNoChosenRecord }));
    EXPECT_FALSE(harness.alertTexts());
    EXPECT_TRUE(takeRequests().empty());
    EXPECT_EQ(statuses()[0], SimPledge::kReported);
}

TEST_F(PledgeListsTest, EarlyRepurchaseOfAContract)
{
    tapTitle(*home, 2);
    auto& page = *home->prepayment();
    auto sent = takeRequests();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].first, 406);
    EXPECT_TRUE(sentPairs(sent[0].second, "&query_type=1&srp_kind=1&request_num=50"));
    ASSERT_EQ(page.titles().size(), 26u);
    EXPECT_EQ(page.titles().front(), "合同号");
    EXPECT_EQ(page.titles().back(), "交易市场");
    EXPECT_EQ(page.tableView()->titleName(), "名称");
    ASSERT_EQ(page.gridRows().size(), 3u);
    EXPECT_EQ(page.gridRows()[0][1], held("0").code);
    EXPECT_EQ(page.gridRows()[0].back(), "深圳A");
    EXPECT_EQ(page.gridRows()[1].back(), "上海A");
    EXPECT_EQ(page.contractIDs(), (std::vector<std::string> { "ZY900001", "ZY900002", "ZY900003" }));

    // A tap on the second contract; "取消" sends nothing, "确定" the repurchase.
    harness.tap(*page.tableView()->showRow(1).title);
    harness.runUntilIdle();
    auto sheet = harness.alertTexts();
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->title, "您是要提前购回合同号为：ZY900002的委托单号吗");
    harness.tapAlertButton("取消");
    settle();
    EXPECT_TRUE(takeRequests().empty());
    harness.tap(*page.tableView()->showRow(1).title);
    harness.runUntilIdle();
    harness.tapAlertButton("确定");
    settle();
    sent = takeRequests();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].first, 405);
    EXPECT_TRUE(sentPairs(sent[0].second, "&srp_kind=1&join_contract_id=ZY900002"));
    ASSERT_EQ(sim().pledge().ended().size(), 1u);
    const std::string number = sim().pledge().orders().back().no;
    EXPECT_EQ(takeAlerts(), std::vector<std::string> { "提前购回提交成功，委托编号为：" + number });

    // Away and back: the contracts again, each once, without a second repurchase.
    tapTitle(*home, 3);
    tapTitle(*home, 2);
    EXPECT_EQ(subs(takeRequests()), std::vector<int> { 406 });
    EXPECT_EQ(page.contractIDs(), (std::vector<std::string> { "ZY900001", "ZY900003" }));
    EXPECT_EQ(page.tableView()->rows(), 2);

    // None left: "没有相关记录".
    sim().pledge().setContracts({});
    tapTitle(*home, 3);
    tapTitle(*home, 2);
    EXPECT_EQ(takeAlerts(), std::vector<std::string> { RMQTPrepaymentViewController::kNoRecords });
    EXPECT_EQ(page.tableView()->rows(), 0);
}

}
