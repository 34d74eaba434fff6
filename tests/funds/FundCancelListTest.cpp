// The open-end fund cancel list against the simulator: today's cancellable fund orders (500/47), ticking,
// the confirmation and the run of 500/37 cancels one after another, each text whole; a refusal in the
// middle, error and empty answers, and ticked rows the list does not have.
#include "tests/funds/FundOrderFixture.h"
#include "trade/Funds/KAVJJWTCDQueryViewController.h"

namespace {

constexpr const char* kCancelLink = "of_wtcd?tc_mfuncno=500&tc_sfuncno=47";

class FundCancelListTest : public FundOrderFixture {
protected:
    // A purchase of today through the desk, as the purchase page places it; its number.
    std::string placeOrder(const std::string& code, double amount, const std::string& secuid = {})
    {
        SimFundDesk::Order order;
        order.function = 35;
        order.code = code;
        order.name = desk().nameOf(code, "");
        order.amount = amount;
        order.date = SimTradeBook::today();
        order.time = SimTradeBook::timeNow();
        order.secuid = secuid;
        return desk().addOrder(order);
    }
    std::shared_ptr<KAVJJWTCDQueryViewController> openList()
    {
        return open<KAVJJWTCDQueryViewController>(kCancelLink, [](KAVJJWTCDQueryViewController& page) {
            page.setM_flagFor_Trade(5);
            page.setM_Flag_For_Today_EnTrust(1);
        });
    }
    void tickAll(KAVJJWTCDQueryViewController& page)
    {
        auto corner = page.tableView()->topLeftTitleLabel()->viewWithTag(RMQTTableView::kCornerTag);
        ASSERT_TRUE(corner);
        harness.tap(*corner);
        harness.runUntilIdle();
    }
    void tapCancel(KAVJJWTCDQueryViewController& page)
    {
        ASSERT_TRUE(press(*page.cancelButton()));
        settle();
    }
    std::string cancelText(const std::string& number, const std::string& market, const std::string& secuid, const std::string& fundidOfRow,
        const std::string& code)
    {
        const auto orders = desk().orders();
        auto found = std::find_if(orders.begin(), orders.end(), [&](auto& o) { return o.serialNo == number; });
        return fundPrefix(37) + "&fundid=" + fundidOfRow + "&ordersno=" + number + "&market=" + market + "&secuid=" + secuid + "&ofcode=" + code
            + "&allotno=A" + found->date + number + "&date=" + found->date + "&tacode=" + found->taCode;
    }
};

}

TEST_F(FundCancelListTest, ListsTodaysOrdersWithoutThePositionColumn)
{
    placeOrder("160105", 1000);
    placeOrder("519066", 2000);
    sim().clearRequests();
    auto page = openList();
    ASSERT_EQ(requestsOf({ 500, 47 }).size(), 1u);
    expectRequest({ 500, 47 }, "tc_mfuncno=500&tc_sfuncno=47&" + normalSession + "&entrust_type=0&request_num=1000");
    EXPECT_EQ(page->tableView()->rows(), 2);
    EXPECT_EQ(page->tableView()->titleName(), "全选");
    auto shown = titles(*page);
    EXPECT_EQ(std::count(shown.begin(), shown.end(), "定位串"), 0);
    EXPECT_EQ(std::count(shown.begin(), shown.end(), ""), 0);
    EXPECT_EQ(std::count(shown.begin(), shown.end(), "交易市场"), 1);
    EXPECT_EQ(std::count(shown.begin(), shown.end(), "申请编号"), 1);

    // Nothing ticked: nothing is sent.
    subFunctions();
    tapCancel(*page);
    EXPECT_EQ(alerts(), std::vector<std::string> { CancelRunner::kNothingTicked });
    harness.dismissAlerts();
    EXPECT_TRUE(subFunctions().empty());
}

TEST_F(FundCancelListTest, CancelsEveryTickedOrderInTurnThenReloads)
{
    const double cash = yuanAvailable();
    const std::vector<std::string> numbers { placeOrder("160105", 1000), placeOrder("519066", 2000), placeOrder("000001", 500) };
    auto page = openList();
    subFunctions();
    tickAll(*page);
    tapCancel(*page);
    EXPECT_EQ(sheetTitle(), "您是要撤销单号为:" + numbers[0] + "," + numbers[1] + "," + numbers[2] + "的委托单吗");
    answerSheet("确定");
    EXPECT_EQ(subFunctions(), (std::vector<int> { 37, 37, 37, 47 }));
    EXPECT_EQ(alerts(), std::vector<std::string> { KAVJJWTCDQueryViewController::kSubmitted });
    harness.dismissAlerts();
    EXPECT_EQ(page->tableView()->rows(), 0);
    EXPECT_FALSE(page->isReadyToCancel());
    // A cancel gives back what its order held: placed by the test without taking the money, nothing.
    EXPECT_NEAR(yuanAvailable(), cash, 1e-6);
    for (auto& order : desk().orders())
        EXPECT_TRUE(order.cancelled) << order.serialNo;
}

TEST_F(FundCancelListTest, EachCancelNamesItsOrderMarketAndAccount)
{
    const auto& shenzhen = accounts().normalShareholders[0];
    const auto& shanghai = accounts().normalShareholders[1];
    struct Case {
        std::string code;
        std::string secuid;
        std::string market;
        std::string fundidOfRow;
    };
    // Shanghai ("沪A") is cancelled with market 2, any other with 1; an account the customer does not have
    // still sends an empty fund id after the prefix's.
    const std::vector<Case> cases {
        { "160105", shenzhen.secuid, "1", fundid },
        { "519066", shanghai.secuid, "2", fundid },
        { "000001", "0099999999", "1", "" },
    };
    for (auto& c : cases) {
        const std::string number = placeOrder(c.code, 100, c.secuid);
        auto page = openList();
        ASSERT_EQ(page->tableView()->rows(), 1) << c.code;
        harness.tap(*page->tableView()->showRow(0).title);
        harness.runUntilIdle();
        tapCancel(*page);
        EXPECT_EQ(sheetTitle(), "您是要撤销单号为:" + number + "的委托单吗");
        answerSheet("确定");
        harness.dismissAlerts();
        expectRequest({ 500, 37 }, cancelText(number, c.market, c.secuid, c.fundidOfRow, c.code));
        stack()->popToRootViewControllerAnimated(false);
        settle();
    }
}

TEST_F(FundCancelListTest, ARefusalStopsTheRunAndTheListComesAgain)
{
    const std::vector<std::string> numbers { placeOrder("160105", 1000), placeOrder("519066", 2000), placeOrder("000001", 500) };
    desk().refuseCancelOf(numbers[1]);
    auto page = openList();
    subFunctions();
    tickAll(*page);
    tapCancel(*page);
    answerSheet("确定");
    EXPECT_EQ(subFunctions(), (std::vector<int> { 37, 37, 47 }));
    EXPECT_EQ(alerts(), std::vector<std::string> { SimFundDesk::kNotCancellable });
    harness.dismissAlerts();
    // The first stays cancelled; the refused one and the one never sent are listed again.
    EXPECT_EQ(page->tableView()->rows(), 2);
    auto orders = desk().orders();
    EXPECT_TRUE(orders[0].cancelled);
    EXPECT_FALSE(orders[1].cancelled);
    EXPECT_FALSE(orders[2].cancelled);
}

TEST_F(FundCancelListTest, ErrorAndEmptyListAnswersSendNothingMore)
{
    placeOrder("160105", 1000);
    sim().addFault(SimFault::errorSet("系统繁忙", 1, SimFunction { 500, 47 }));
    auto page = openList();
    EXPECT_EQ(alerts(), std::vector<std::string> { "系统繁忙" });
    harness.dismissAlerts();
    EXPECT_EQ(page->tableView()->rows(), 0);
    EXPECT_FALSE(page->data());
    // With no list, "撤单" has nothing to name.
    subFunctions();
    tapCancel(*page);
    EXPECT_EQ(alerts(), std::vector<std::string> { CancelRunner::kNothingTicked });
    harness.dismissAlerts();
    EXPECT_TRUE(subFunctions().empty());

    sim().addFault(SimFault(SimFault::Kind::EmptyReply, 1, SimFunction { 500, 47 }));
    page->makeRequest();
    settle();
    EXPECT_EQ(alerts(), std::vector<std::string> { KAVJJWTCDQueryViewController::kListUndecodable });
    harness.dismissAlerts();
}

TEST_F(FundCancelListTest, RowsPastTheListGiveNoCancel)
{
    placeOrder("160105", 1000);
    auto page = openList();
    ASSERT_EQ(page->tableView()->rows(), 1);
    EXPECT_TRUE(page->getOrderNum(0));
    EXPECT_FALSE(page->getOrderNum(1));
    EXPECT_FALSE(page->getOrderNum(-1));
    EXPECT_TRUE(alerts().empty());

    // The next day nothing is left to cancel: an empty list answers every row with its notice, and no cancel.
    harness.clock().advance(24 * 3600);
    page->makeRequest();
    settle();
    ASSERT_EQ(page->tableView()->rows(), 0);
    EXPECT_FALSE(page->getOrderNum(0));
    EXPECT_EQ(alerts(), std::vector<std::string> { KAVJJWTCDQueryViewController::kNoRecord });
    harness.dismissAlerts();
}
