// The credit account's bank transfer hub over loopback HTTP: the first page by the opener's row with only
// its request answered, every page on the credit account but the balance page, which follows the home's
// account marker, and the balance page's return by a tab tap versus a swipe.
#include "network/KAVScreenRegistry.h"
#include "tests/margin/CreditHubFixture.h"
#include "trade/Margin/RMQTFinancingBankTransferViewController.h"
#include "trade/StockTrade/KAVBankInquiryController.h"
#include "trade/StockTrade/KAVTransferController.h"

#include <algorithm>

namespace {

class CreditBankHubTest : public CreditHubFixture {
protected:
    void SetUp() override
    {
        CreditHubFixture::SetUp();
        // The day's transfer list of the credit account, as the list answers it.
        script(22, [] {
            return std::vector<RecordSetWriter> { textSet({ { "operdate", "转账日期" }, { "bankname", "银行名称" }, { "tranamt", "转账金额" },
                                                              { "status", "处理结果" } },
                { { "20261215", "工商银行", "1000.00", "成功" }, { "20261215", "工商银行", "300.00", "成功" } }) };
        });
    }

    // Opened as the margin home opens it: the row, then the home's account marker, then pushed.
    std::shared_ptr<RMQTFinancingBankTransferViewController> openHub(int row, int tradeType)
    {
        auto screen = std::dynamic_pointer_cast<RMQTFinancingBankTransferViewController>(
            KAVScreenRegistry::makeScreen("RMQTFinancingBankTransferViewController"));
        EXPECT_TRUE(screen);
        if (!screen)
            return nullptr;
        screen->initWithType(row);
        screen->setM_currentTradeType(tradeType);
        stack()->pushViewController(screen, true);
        settle();
        return screen;
    }
    static bool isCredit(const std::string& text, const std::string& session) { return text.find(session) != std::string::npos; }
};

}

TEST_F(CreditBankHubTest, OpensOnTheOpenersPageWithOnlyItsRequestAnswered)
{
    struct Case {
        int row;
        int lastSub;
    } cases[] = { { 0, 20 }, { 1, 2 }, { 2, 20 }, { 3, 22 } };
    const char* const shots[] = { "credit-bank-hub-bank-to-securities", "credit-bank-hub-securities-to-bank", "credit-bank-hub-balance",
        "credit-bank-hub-transfers" };
    for (auto& c : cases) {
        sim().clearRequests();
        auto hub = openHub(c.row, 1);
        ASSERT_TRUE(hub);
        EXPECT_EQ(topClass(), "RMQTFinancingBankTransferViewController");
        EXPECT_EQ(hub->navigationItem().title(), "银证转账");
        EXPECT_EQ(hub->m_flagForTradeTimeOut, 1);
        auto& pages = *hub->hub();
        ASSERT_EQ(pages.pages().size(), 4u);
        EXPECT_EQ(highlightedTab(pages), c.row) << c.row;
        EXPECT_EQ(pages.currentPage(), c.row) << c.row;
        auto requests = tradeRequests();
        ASSERT_FALSE(requests.empty());
        // Dropped requests are answered on other server threads, so the log's order is no guide: the shown
        // page's request is among them, and below only its page has an answer.
        EXPECT_TRUE(std::any_of(requests.begin(), requests.end(), [&](const auto& request) { return request.function.subFunction == c.lastSub; }))
            << c.row;
        // Every page of this hub asks with the credit account, and none moves money on opening.
        for (auto& request : requests) {
            EXPECT_TRUE(isCredit(request.decryptedData.value_or(""), creditSession)) << c.row << " " << request.function.subFunction;
            EXPECT_NE(request.function.subFunction, 21);
            EXPECT_NE(request.function.subFunction, 67);
        }
        // Only the page shown has its answer.
        EXPECT_EQ(!hub->bankToStockViewController()->userBankNames().empty(), c.row == 0) << c.row;
        EXPECT_EQ(!hub->stockToBankViewController()->userBankNames().empty(), c.row == 1) << c.row;
        EXPECT_EQ(!hub->bankBalaceViewController()->bankData().empty(), c.row == 2) << c.row;
        EXPECT_EQ(hub->accountBalanceViewController()->data() != nullptr, c.row == 3) << c.row;
        harness.screenshot(shots[c.row]);
        if (c.row == 3) {
            EXPECT_EQ(titles(*hub->accountBalanceViewController()), (std::vector<std::string> { "转账日期", "银行名称", "转账金额", "处理结果" }));
            EXPECT_EQ(size_t(hub->accountBalanceViewController()->tableView()->rows()), 2u);
        }
        stack()->popViewControllerAnimated(false);
        settle();
    }
}

TEST_F(CreditBankHubTest, TheBalancePageFollowsTheHomesAccountMarker)
{
    for (int tradeType : { 0, 1 }) {
        sim().clearRequests();
        auto hub = openHub(2, tradeType);
        ASSERT_TRUE(hub);
        EXPECT_EQ(hub->bankBalaceViewController()->creditid(), tradeType);
        // The transfer pages' own bank lists (credit) may reach the log after the balance page's one.
        const auto bankLists = textsOf(20);
        EXPECT_TRUE(std::any_of(bankLists.begin(), bankLists.end(), [&](const std::string& text) {
            return isCredit(text, tradeType ? creditSession : normalSession) && (text.find("creditid=1") != std::string::npos) == (tradeType == 1);
        })) << tradeType;
        EXPECT_FALSE(hub->bankBalaceViewController()->bankData().empty()) << tradeType;
        // The other three pages stay on the credit account whatever the marker.
        for (int page : { 0, 1, 3 }) {
            sim().clearRequests();
            chooseTab(*hub->hub(), page);
            auto requests = tradeRequests();
            ASSERT_FALSE(requests.empty()) << page;
            for (auto& request : requests)
                EXPECT_TRUE(isCredit(request.decryptedData.value_or(""), creditSession)) << tradeType << " " << page;
        }
        stack()->popViewControllerAnimated(false);
        settle();
    }
}

TEST_F(CreditBankHubTest, BalancePageAsksForItsBanksAgainAndASwipeAlsoClearsIt)
{
    auto hub = openHub(2, 1);
    ASSERT_TRUE(hub);
    auto& pages = *hub->hub();
    auto balance = hub->bankBalaceViewController();
    ASSERT_FALSE(balance->bankData().empty());

    // A balance query goes out, then the page is left and chosen again by its tab.
    balance->passwordField()->setText("135790");
    harness.tap(*balance->okButton());
    harness.wait(0.5);
    ASSERT_TRUE(harness.tapAlertButton("确定"));
    settle();
    ASSERT_EQ(tradeRequests().back().function.subFunction, 67);
    dismissAlerts();
    balance->passwordField()->setText("112233");
    chooseTab(pages, 3);
    sim().clearRequests();
    chooseTab(pages, 2);
    EXPECT_EQ(subFunctions(), std::vector<int> { 20 });
    EXPECT_EQ(balance->frameStatus, 1);
    EXPECT_EQ(balance->passwordField()->getText(), "112233");

    // Left and come back to by swiping: the bank list again, and the typed password is gone.
    swipe(pages, true);
    EXPECT_EQ(pages.currentPage(), 3);
    EXPECT_EQ(highlightedTab(pages), 3);
    EXPECT_EQ(subFunctions(), std::vector<int> { 22 });
    swipe(pages, false);
    EXPECT_EQ(pages.currentPage(), 2);
    EXPECT_EQ(highlightedTab(pages), 2);
    EXPECT_EQ(subFunctions(), std::vector<int> { 20 });
    EXPECT_EQ(balance->passwordField()->getText(), "");
    EXPECT_EQ(balance->bankNameLabel()->text(), balance->bankData().front().name);
    harness.screenshot("credit-bank-hub-balance-after-swipe");
}
