// The bank balance inquiry over loopback HTTP: the balance-query banks, the password rule, the query
// text of both account kinds, and a list without a balance-query bank.
#include "tests/trade/TransferFixture.h"
#include "trade/StockTrade/KAVBankInquiryController.h"

namespace {

// Drives the inquiry page by taps and typed text, then checks what reached the server by function
// number: 20 is the bank list, 67 the balance inquiry.
class BankInquiryTest : public TransferFixture {
protected:
    // The credit id is set before the page loads, because the bank list request sent on opening
    // already carries it.
    std::shared_ptr<KAVBankInquiryController> openInquiry(int creditid = 0)
    {
        return open<KAVBankInquiryController>("bankbalance?tc_mfuncno=500&tc_sfuncno=67", [&](KAVBankInquiryController& page) {
            page.setCreditid(creditid);
            page.viewWillDidLoad();
        });
    }
    // Types the password, taps "确 定"; answers whether the confirmation showed.
    bool ask(KAVBankInquiryController& screen, const std::string& password)
    {
        screen.passwordField()->setText(password);
        harness.tap(*screen.okButton());
        harness.wait(0.5);
        auto sheet = harness.alertTexts();
        // Two buttons mark the confirmation, while a refusal alert has one, so false covers both a
        // refusal and no sheet at all. The sheet stays open, and the caller has to answer it.
        return sheet && sheet->buttons.size() == 2;
    }
};

}

TEST_F(BankInquiryTest, PasswordRuleThenTheQueryOfTheBankShown)
{
    auto screen = openInquiry();
    // Opening the page asks for the bank list once, without a separate page action.
    ASSERT_EQ(requestsOf(20).size(), 1u);
    // The balance-query banks: 工商银行, 建设银行 and 中国银行 (港币).
    ASSERT_EQ(screen->bankData().size(), 3u);
    EXPECT_EQ(screen->bankNameLabel()->text(), "工商银行");
    EXPECT_EQ(screen->strFundCode(), accounts().normalAccount);
    EXPECT_EQ(screen->passwordField()->getPlaceHolder(), "请输入银行密码！");
    harness.screenshot("transfer-bank-balance");

    struct Case {
        const char* password;
        bool passes;
    } cases[] = { { "", false }, { "13579", false }, { "135790", true }, { "1357900", true } };
    // Empty and five characters are refused, six and seven pass: the rule sets a minimum length,
    // not an exact one.
    for (auto& c : cases) {
        EXPECT_EQ(ask(*screen, c.password), c.passes) << c.password;
        if (c.passes) {
            harness.tapAlertButton("取消");
        } else {
            EXPECT_EQ(alertTitles(), std::vector<std::string> { KAVBankInquiryController::kBadPassword }) << c.password;
            dismissAlerts();
            // The refused password's field takes the focus.
            EXPECT_TRUE(screen->passwordField()->isFirstResponder());
            closeKeyboard();
        }
    }
    ASSERT_TRUE(ask(*screen, "135790"));
    auto sheet = harness.alertTexts();
    EXPECT_EQ(sheet->title, "银行余额查询请求确认查询银行余额 \n银行名称：工商银行 \n");
    harness.tapAlertButton("确定");
    settle();
    auto sent = requestsOf(67);
    // Exactly one inquiry also proves that the two confirmations cancelled in the loop sent
    // nothing.
    ASSERT_EQ(sent.size(), 1u);
    // The closing "&" ends the bankpwd value, so a longer password starting with 135790 would not
    // match.
    EXPECT_TRUE(startsWith(sentText(sent[0]), normalSession + "&fundpwd=246810&moneytype=0&bankcode=1002&bankpwd=135790&")) << sentText(sent[0]);
    EXPECT_EQ(alertTitles(), std::vector<std::string> { KAVBankInquiryController::kSubmitted });
    EXPECT_EQ(screen->passwordField()->getText(), "");
    dismissAlerts();
    // The bank's balance is in the day's journal of its account.
    EXPECT_EQ(sim().tradeBook().journal().back().business, "查询银行余额");

    // A bank without the password flag sends an empty one and skips the rule: 建设银行.
    choose(*screen->bankButton(), 1, 1, [&] { return screen->listPicker(1); });
    EXPECT_FALSE(screen->passwordField()->getEnable());
    EXPECT_EQ(screen->passwordField()->getPlaceHolder(), "无需填写");
    // This bank belongs to another fund account, the normal one with "1" appended, and the query's
    // session text below must name that account too.
    EXPECT_EQ(screen->strFundCode(), accounts().normalAccount + "1");
    // The empty password refused for 工商银行 above now reaches the confirmation.
    ASSERT_TRUE(ask(*screen, ""));
    harness.tapAlertButton("确定");
    settle();
    // The first bank's inquiry is still on record, so the latest one is read; "bankpwd=&" shows
    // the key is sent with no value.
    EXPECT_TRUE(startsWith(sentText(requestsOf(67).back()),
        sessionWithAccount(accounts().normalAccount + "1") + "&fundpwd=246810&moneytype=0&bankcode=1005&bankpwd=&"))
        << sentText(requestsOf(67).back());
    dismissAlerts();
    // 中国银行 keeps its accounts in 港币.
    choose(*screen->bankButton(), 1, 2, [&] { return screen->listPicker(1); });
    EXPECT_EQ(screen->currencyLabel()->text(), "港 币");
}

TEST_F(BankInquiryTest, CreditQueryCarriesTheNormalTradePassword)
{
    auto screen = openInquiry(1);
    auto lists = requestsOf(20);
    ASSERT_EQ(lists.size(), 1u);
    EXPECT_TRUE(startsWith(sentText(lists[0]), creditSession)) << sentText(lists[0]);
    EXPECT_NE(sentText(lists[0]).find("&creditid=1&"), std::string::npos);
    ASSERT_TRUE(ask(*screen, "135790"));
    harness.tapAlertButton("确定");
    settle();
    auto sent = requestsOf(67);
    ASSERT_EQ(sent.size(), 1u);
    // The text matches the normal account's except for the credit session in front and creditid=1
    // after the bank password.
    EXPECT_TRUE(startsWith(sentText(sent[0]), creditSession + "&fundpwd=246810&moneytype=0&bankcode=1002&bankpwd=135790&creditid=1&"))
        << sentText(sent[0]);
    EXPECT_EQ(alertTitles(), std::vector<std::string> { KAVBankInquiryController::kSubmitted });
}

TEST_F(BankInquiryTest, WithoutABalanceQueryBank)
{
    // The answer is scripted before the page opens, since opening asks for the list. It holds one
    // bank, but with banktrantype 1, so the list is not empty and still offers nothing to inquire.
    script(20, [] {
        return std::vector<RecordSetWriter> { textSet({ { "bankcode", "" }, { "bankname", "" }, { "moneytype", "" }, { "banktrantype", "" },
                                                          { "fundpwd_flag", "" }, { "bankpwd_flag", "" }, { "fund_account", "" } },
            { { "1002", "工商银行", "0", "1", "0", "1", "F1" } }) };
    });
    auto screen = openInquiry();
    EXPECT_EQ(screen->bankNameLabel()->text(), KAVBankInquiryController::kNoBank);
    harness.tap(*screen->okButton());
    harness.wait(0.5);
    EXPECT_EQ(alertTitles(), std::vector<std::string> { KAVBankInquiryController::kNoBank });
    dismissAlerts();
    harness.tap(*screen->bankButton());
    harness.wait(0.5);
    auto alert = harness.alertTexts();
    ASSERT_TRUE(alert);
    // Here the text is the alert's message and the title is empty, whereas the refusal from "确 定"
    // above carries its text as the title.
    EXPECT_EQ(alert->title, "");
    EXPECT_EQ(alert->message, KAVBankInquiryController::kNoChoice);
    dismissAlerts();
    // Idle: a page action sends nothing until the reset.
    screen->makeRequest();
    settle();
    // Still the single request from opening, so the page action added none.
    EXPECT_EQ(requestsOf(20).size(), 1u);
    harness.tap(*harness.findButton("重 置"));
    screen->makeRequest();
    settle();
    // One from opening and one after "重 置": the same page action now gets through.
    EXPECT_EQ(requestsOf(20).size(), 2u);
    EXPECT_TRUE(requestsOf(67).empty());
}
