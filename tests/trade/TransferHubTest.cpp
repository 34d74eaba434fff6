// The transfer hub "银证转账" over loopback HTTP: ten pages on the paged hub, one answered request at
// open, tab and swipe page actions, the collection page's own action, and transfer pages that never send
// a transfer again when they are shown again.
#include "network/KAVScreenRegistry.h"
#include "platform/foundation/NSDateFormatter.h"
#include "platform/ui/UIDatePicker.h"
#include "tests/trade/PagedHubDriver.h"
#include "sim/SimTextSet.h"
#include "tests/trade/TransferFixture.h"
#include "trade/StockTrade/KAVBankInquiryController.h"
#include "trade/StockTrade/KAVFundCollectionViewContrller.h"
#include "trade/StockTrade/KAVFundTransferViewController.h"
#include "trade/StockTrade/KAVTransferController.h"
#include "trade/StockTrade/RMQTBankTransferViewController.h"
#include "trade/StockTrade/RMQTFundHistoryQueryViewController.h"
#include "trade/StockTrade/RMQTTradeQueryViewController.h"
#include "trade/kit/KAVHistoryViewController.h"
#include "trade/kit/TradeFormParts.h"
#include "trade/kit/TypedNumber.h"

#include <algorithm>
#include <functional>

namespace {

class TransferHubTest : public TransferFixture {
protected:
    void SetUp() override
    {
        TransferFixture::SetUp();
        hub = std::dynamic_pointer_cast<RMQTBankTransferViewController>(KAVScreenRegistry::makeScreen("RMQTBankTransferViewController"));
        ASSERT_TRUE(hub);
        stack()->pushViewController(hub, true);
        settle();
    }

    KAVPagedHub& pages() { return *hub->hub(); }
    void chooseTab(int index)
    {
        tapHubTab(harness, pages(), index);
        settle();
    }
    int highlightedTab() { return highlightedHubTab(pages()); }
    // The sub-functions of the trade requests received since the count.
    std::vector<int> subFunctionsSince(size_t count)
    {
        std::vector<int> subs;
        auto requests = tradeRequests();
        for (size_t i = count; i < requests.size(); ++i)
            subs.push_back(requests[i].function.subFunction);
        return subs;
    }

    std::shared_ptr<RMQTBankTransferViewController> hub;
};

// A date-range bar as the user meets it.
struct RangeButtons {
    std::shared_ptr<UIButton> start;
    std::shared_ptr<UIButton> stop;
    std::shared_ptr<UIButton> query;
};

}

TEST_F(TransferHubTest, OpensOnTheFirstPageWithOneAnsweredRequest)
{
    EXPECT_EQ(topClass(), "RMQTBankTransferViewController");
    ASSERT_EQ(pages().pages().size(), 10u);
    EXPECT_EQ(RMQTBankTransferViewController::tabMenuTitles()[0], "银行转证券");
    for (int i = 0; i < 10; ++i) {
        auto container = pages().pageArea()->viewWithTag(KAVPagedHub::kFirstPageTag + i);
        ASSERT_TRUE(container) << i;
        EXPECT_EQ(container->frame().origin.x, i * 320) << i;
        EXPECT_TRUE(container->clipsToBounds()) << i;
    }
    EXPECT_EQ(pages().pageArea()->tag(), KAVPagedHub::kPageAreaTag);
    EXPECT_EQ(highlightedTab(), 0);
    EXPECT_EQ(pages().currentPage(), 0);
    // The pages that load by themselves were dropped for the first page's bank list: whatever of theirs
    // reached the server before the drop, only the bank list was answered to the app (the pages below hold
    // nothing). The server answers a dropped query on another connection at the same time as the bank
    // list, so the order of its log says nothing about which request the app kept.
    auto requests = tradeRequests();
    EXPECT_TRUE(std::any_of(requests.begin(), requests.end(), [](const SimRequest& request) {
        return request.function.subFunction == 20 && request.httpStatus == 200;
    }));
    // Which of the pages' own queries reached the server before the drop depends on the worker thread's
    // timing; none of them is a transfer.
    for (auto& request : requests) {
        int sub = request.function.subFunction;
        EXPECT_TRUE(sub != 21 && sub != 112 && sub != 121) << sub;
    }
    auto first = std::dynamic_pointer_cast<KAVTransferController>(hub->page(0));
    ASSERT_TRUE(first);
    EXPECT_EQ(first->bankLabel()->text(), "工商银行");
    EXPECT_TRUE(std::dynamic_pointer_cast<KAVBankInquiryController>(hub->page(2))->bankData().empty());
    EXPECT_FALSE(std::dynamic_pointer_cast<KAVTradeQueryViewController>(hub->page(3))->data());
    EXPECT_TRUE(std::dynamic_pointer_cast<KAVFundTransferViewController>(hub->page(4))->bankArry().empty());
    EXPECT_FALSE(std::dynamic_pointer_cast<KAVFundCollectionViewContrller>(hub->page(5))->data());
    EXPECT_TRUE(std::dynamic_pointer_cast<RMQTFundHistoryQueryViewController>(hub->page(8))->bankData().empty());
    EXPECT_TRUE(std::dynamic_pointer_cast<RMQTFundHistoryQueryViewController>(hub->page(9))->bankData().empty());
    harness.screenshot("transfer-hub");
}

TEST_F(TransferHubTest, EveryTabSendsItsPagesRequest)
{
    // What each page asks when chosen: the collection page through its own action.
    const std::vector<std::vector<int>> expected { { 20 }, { 20, 2 }, { 20 }, { 111 }, { 111 }, { 111 }, { 113 }, { 116 }, { 20 }, { 20 } };
    const char* const shots[] = { "bank-to-securities", "securities-to-bank", "bank-balance", "accounts", "between-accounts", "collection",
        "journal-today", "journal-history", "transfers-today", "transfers-history" };
    for (int i = 0; i < 10; ++i) {
        size_t before = tradeRequests().size();
        chooseTab(i);
        dismissAlerts();
        EXPECT_EQ(subFunctionsSince(before), expected[i]) << i;
        EXPECT_EQ(pages().currentPage(), i);
        EXPECT_EQ(highlightedTab(), i);
        harness.screenshot(std::string("transfer-hub-") + shots[i]);
    }
    // The page already shown asks again.
    size_t before = tradeRequests().size();
    chooseTab(9);
    EXPECT_EQ(subFunctionsSince(before), std::vector<int> { 20 });
    auto collection = std::dynamic_pointer_cast<KAVFundCollectionViewContrller>(hub->page(5));
    ASSERT_TRUE(collection);
    EXPECT_FALSE(collection->confirmView()->isHidden());
}

TEST_F(TransferHubTest, SwipeHighlightsTheTabAndLoadsThePage)
{
    chooseTab(2);
    ASSERT_EQ(pages().currentPage(), 2);
    size_t before = tradeRequests().size();
    harness.dragBy(*pages().pageArea(), -200, 0);
    settle();
    EXPECT_EQ(pages().currentPage(), 3);
    EXPECT_EQ(highlightedTab(), 3);
    EXPECT_EQ(subFunctionsSince(before), std::vector<int> { 111 });

    // The strip's hint arrows follow its scrolling.
    auto& strip = *pages().tabBar()->m_submenuView();
    strip.setContentOffset(CGPointMake(strip.contentSize().width - strip.bounds().size.width, 0));
    harness.runUntilIdle();
    EXPECT_TRUE(pages().tabBar()->rightArrow()->isHidden());
    EXPECT_FALSE(pages().tabBar()->leftArrow()->isHidden());
    strip.setContentOffset(CGPointMake(0, 0));
    harness.runUntilIdle();
    EXPECT_TRUE(pages().tabBar()->leftArrow()->isHidden());
    EXPECT_FALSE(pages().tabBar()->rightArrow()->isHidden());
}

TEST_F(TransferHubTest, ShowingATransferPageAgainNeverSendsTheTransferAgain)
{
    auto form = std::dynamic_pointer_cast<KAVTransferController>(hub->page(0));
    ASSERT_TRUE(form);
    form->passwordField()->setText("135790");
    form->amountField()->setText("300");
    harness.tap(*form->okButton());
    harness.wait(0.5);
    ASSERT_TRUE(harness.tapAlertButton("确定"));
    settle();
    dismissAlerts();
    ASSERT_EQ(requestsOf(21).size(), 1u);
    // By tab, and by swiping back.
    chooseTab(2);
    chooseTab(0);
    chooseTab(1);
    dismissAlerts();
    harness.dragBy(*pages().pageArea(), 200, 0);
    settle();
    EXPECT_EQ(pages().currentPage(), 0);
    EXPECT_EQ(requestsOf(21).size(), 1u);
    // The form kept its bank; its amount was reset by the answer.
    EXPECT_EQ(form->bankLabel()->text(), "工商银行");
    EXPECT_EQ(form->amountField()->getText(), "");
}

TEST_F(TransferHubTest, HistoryPagesQueryTheRangeChosenOnTheirPanels)
{
    // The hub's pages reach 44 points below the window: each date panel must still open where a finger
    // reaches its "确 定".
    struct Page {
        int index;
        int sub;
        std::function<RangeButtons(const std::shared_ptr<UIViewController>&)> buttons;
    };
    const Page pages[] = {
        { 7, 116, [](const std::shared_ptr<UIViewController>& screen) {
             auto page = std::dynamic_pointer_cast<KAVHistoryViewController>(screen);
             return RangeButtons { page->startButton(), page->stopButton(), page->queryButton() };
         } },
        { 9, 25, [](const std::shared_ptr<UIViewController>& screen) {
             auto page = std::dynamic_pointer_cast<RMQTFundHistoryQueryViewController>(screen);
             return RangeButtons { page->startButton(), page->stopButton(), page->queryButton() };
         } },
    };
    for (int round = 0; round < 2; ++round) {
        for (auto& shown : pages) {
            SCOPED_TRACE("page " + std::to_string(shown.index) + ", round " + std::to_string(round));
            chooseTab(shown.index);
            dismissAlerts();
            auto screen = hub->page(shown.index);
            auto bar = shown.buttons(screen);
            ASSERT_TRUE(bar.start && bar.stop && bar.query);
            const std::string days[] = { round == 0 ? "2025/12/20" : "2025/12/21", "2026/01/02" };
            int slot = 1;
            for (auto& button : { bar.start, bar.stop }) {
                const std::string& day = days[slot - 1];
                ASSERT_TRUE(harness.tap(*button));
                harness.wait(0.5);
                auto picker = std::dynamic_pointer_cast<KAVViewControllers>(screen)->datePicker(slot);
                ASSERT_TRUE(picker && AppHarness::isOnScreen(*picker));
                picker->setDate(*NSDateFormatter("yyyy/MM/dd").dateFromString(day));
                // The panel's own "确 定" (the transfer forms of the other pages have one too).
                auto panel = std::dynamic_pointer_cast<KAVViewControllers>(screen)->pullDownPanel(slot);
                ASSERT_TRUE(panel);
                auto confirm = std::dynamic_pointer_cast<UIButton>(panel->viewWithTag(slot++ * 1000 + 40));
                ASSERT_TRUE(confirm);
                CGPoint centre = AppHarness::screenCentre(*confirm);
                EXPECT_LE(centre.y + 20, 568);
                ASSERT_TRUE(harness.tap(*confirm));
                harness.wait(0.5);
                EXPECT_EQ(button->currentTitle(), day);
            }
            harness.screenshot("transfer-hub-range-" + std::to_string(shown.index));
            harness.wait(3.1); // the query button's rest after the tab's own query
            size_t before = requestsOf(shown.sub).size();
            ASSERT_TRUE(harness.tap(*bar.query));
            settle();
            auto sent = requestsOf(shown.sub);
            ASSERT_EQ(sent.size(), before + 1);
            std::string range = "&strdate=" + textWithout(days[0], '/') + "&enddate=20260102";
            EXPECT_NE(sentText(sent.back()).find(range), std::string::npos) << sentText(sent.back());
        }
    }
}

// An amount typed through the keys is refused before any confirmation unless it is whole cents above zero;
// one that is shows in the day's and the history's transfer journals and in the fund flow, the amount it
// confirmed, the fund flow's balance the cash.
TEST_F(TransferHubTest, ATransferInWholeCentsIsWhatTheJournalsAndTheFundFlowShow)
{
    chooseTab(1);
    auto form = std::dynamic_pointer_cast<KAVTransferController>(hub->page(1));
    ASSERT_TRUE(form);
    auto submit = [&](const std::string& amount) {
        typeInto(*form->passwordField(), sim().tradeAccounts().normalFundPassword);
        typeInto(*form->amountField(), amount);
        harness.tap(*form->okButton());
        harness.wait(0.5);
    };
    struct Case {
        const char* amount;
        const char* refusal;
    } cases[] = { { "3000.505", TypedNumber::kTransferBeyondCents }, { "0", TypedNumber::kTransferNotAboveZero },
        { "0.001", TypedNumber::kTransferBeyondCents } };
    for (auto& c : cases) {
        SCOPED_TRACE(c.amount);
        submit(c.amount);
        EXPECT_EQ(form->amountField()->getText(), c.amount);
        auto shown = harness.alertTexts();
        ASSERT_TRUE(shown);
        EXPECT_EQ(shown->title, c.refusal);
        EXPECT_EQ(shown->buttons, std::vector<std::string> { "确定" }) << "no confirmation sheet";
        if (c.amount == std::string("3000.505"))
            harness.screenshot("transfer-amount-beyond-cents");
        dismissAlerts();
    }
    EXPECT_TRUE(requestsOf(21).empty());

    submit("3000.50");
    auto sheet = harness.alertTexts();
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->title, "证券转银行确认\n转入银行：工商银行 \n转入金额：3000.50 元\n币种：人民币 \n");
    ASSERT_TRUE(harness.tapAlertButton("确定"));
    settle();
    EXPECT_EQ(alertTitles(), std::vector<std::string> { KAVTransferController::kSubmitted });
    dismissAlerts();

    // The column a grid shows under a title (the data columns; the first is fixed).
    auto columnOf = [](RMQTTableView& grid, const std::string& title) {
        auto& titles = grid.titleArray();
        auto found = std::find(titles.begin(), titles.end(), title);
        return found == titles.end() ? std::vector<std::string> {} : grid.columnTexts(static_cast<int>(found - titles.begin()));
    };
    for (int index : { 8, 9 }) {
        SCOPED_TRACE(index);
        chooseTab(index);
        dismissAlerts();
        auto page = std::dynamic_pointer_cast<RMQTFundHistoryQueryViewController>(hub->page(index));
        ASSERT_TRUE(page);
        harness.wait(3.1);
        ASSERT_TRUE(harness.tap(*page->queryButton()));
        settle();
        auto amounts = columnOf(*page->tableView(), "发生金额");
        EXPECT_NE(std::find(amounts.begin(), amounts.end(), "3000.50"), amounts.end());
        harness.screenshot("transfer-journal-" + std::to_string(index));
    }

    std::shared_ptr<UIViewController> screen;
    ShellScreens::makeAs<RMQTTradeQueryViewControllerServices>("RMQTTradeQueryViewController", &screen)->initWithType(4);
    stack()->pushViewController(screen, false);
    harness.wait(0.3);
    settle();
    auto flow = std::dynamic_pointer_cast<RMQTTradeQueryViewController>(screen)->balancePage();
    ASSERT_TRUE(flow);
    auto& grid = *flow->tableView();
    auto business = columnOf(grid, "业务名称");
    auto moved = columnOf(grid, "发生金额");
    auto after = columnOf(grid, "资金余额");
    ASSERT_FALSE(business.empty());
    // Newest first: the transfer, and the cash after it.
    EXPECT_EQ(business[0], "证券转银行");
    EXPECT_EQ(moved[0], "-3000.50");
    const std::string cash = sim().tradeBook().withAccount(false, [](SimTradeBook::Account& a) { return SimTextSet::money(a.purse().current); });
    EXPECT_EQ(after[0], cash);
    harness.screenshot("transfer-fund-flow");
}
