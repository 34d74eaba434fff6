// The transfer hub "银证转账" over loopback HTTP: ten pages on the paged hub, one answered request at
// open, tab and swipe page actions, the collection page's own action, and transfer pages that never send
// a transfer again when they are shown again.
#include "network/KAVScreenRegistry.h"
#include "tests/trade/PagedHubDriver.h"
#include "tests/trade/TransferFixture.h"
#include "trade/StockTrade/KAVBankInquiryController.h"
#include "trade/StockTrade/KAVFundCollectionViewContrller.h"
#include "trade/StockTrade/KAVFundTransferViewController.h"
#include "trade/StockTrade/KAVTransferController.h"
#include "trade/StockTrade/RMQTBankTransferViewController.h"
#include "trade/StockTrade/RMQTFundHistoryQueryViewController.h"

#include <algorithm>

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
