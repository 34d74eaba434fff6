// The transfer between fund accounts over loopback HTTP: the accounts on both sides, the amount rules,
// the confirmation, the 500/112 text with its currency codes, and a transfer sent once.
#include "platform/ui/UIAlertView.h"
#include "tests/trade/TransferFixture.h"
#include "trade/StockTrade/KAVFundTransferViewController.h"
#include "trade/kit/TypedNumber.h"

namespace {

// Drives the transfer form by taps and compares what it shows with what the simulator received.
// openForm loads the page and its account list, chooseRow changes an account or the currency, and
// ask enters an amount and taps the button, so a test goes from labels to confirmation to the 112
// request. The simulator's trade book is shared state: accounts must be set before openForm,
// because the form shows what it loaded then.
class FundAccountTransferTest : public TransferFixture {
protected:
    std::shared_ptr<KAVFundTransferViewController> openForm()
    {
        return open<KAVFundTransferViewController>("zjhb?tc_mfuncno=500&tc_sfuncno=112",
            [](KAVFundTransferViewController& page) { page.viewWillDidLoad(); });
    }
    // The picker is passed as a lambda, so form.listPicker(slot) is looked up when choose calls it
    // and not on entry here. The tests use slot 3 for the receiving account and slot 1 for the
    // currency.
    void chooseRow(KAVFundTransferViewController& form, UIButton& chooser, int slot, int row)
    {
        choose(chooser, slot, row, [&] { return form.listPicker(slot); });
    }
    // Taps "确 定" with the amount; answers the confirmation (nothing when an alert refused it).
    std::optional<AppHarness::AlertTexts> ask(KAVFundTransferViewController& form, const std::string& amount)
    {
        form.countText()->setText(amount);
        harness.tap(*form.okButton());
        harness.wait(0.5);
        auto alert = harness.alertTexts();
        // The button count tells the outcomes apart: two buttons are the confirmation, anything
        // else, including no alert, is a refusal. A refusing alert stays on screen, so the caller
        // has to read and dismiss it before asking again.
        if (alert && alert->buttons.size() == 2)
            return alert;
        return std::nullopt;
    }
};

}

TEST_F(FundAccountTransferTest, AccountsOnBothSidesAndTheTransferText)
{
    auto form = openForm();
    const std::string main = accounts().normalAccount;
    EXPECT_EQ(requestsOf(111).size(), 1u);
    EXPECT_EQ(form->mainAccLabel()->text(), main);
    EXPECT_EQ(form->moneyTypeLabel()->text(), "人民币");
    EXPECT_EQ(form->transferOutLabel()->text(), main + "(工商银行)");
    EXPECT_EQ(form->transferInLabel()->text(), main + "1(建设银行)");
    EXPECT_EQ(form->outBalanceLabel()->text(), "125680.50");
    EXPECT_EQ(form->inUsableLabel()->text(), "20000.00");
    harness.screenshot("transfer-between-fund-accounts");

    // The receiving side becomes the third account; the currency 美元 is code 1, 港元 code 2.
    chooseRow(*form, *form->inButton(), 3, 2);
    EXPECT_EQ(form->tranInAcc(), main + "2");
    EXPECT_EQ(form->inBalanceLabel()->text(), "8300.50");
    chooseRow(*form, *form->currencyButton(), 1, 1);
    EXPECT_EQ(form->moneyType(), "1");
    chooseRow(*form, *form->currencyButton(), 1, 2);
    EXPECT_EQ(form->moneyType(), "2");
    // Back to row 0, so the transfer below goes out in 人民币, which the request carries as
    // money_type=0.
    chooseRow(*form, *form->currencyButton(), 1, 0);

    auto confirmation = ask(*form, "300");
    ASSERT_TRUE(confirmation);
    EXPECT_EQ(confirmation->title, "资金划拨确认");
    // The receiving account is named first.
    EXPECT_EQ(confirmation->message, "转入银行：" + main + "2(招商银行) \n转出银行：" + main + "(工商银行) \n转入金额：300 \n货币类型：人民币 \n");
    ASSERT_TRUE(harness.tapAlertButton("确定"));
    settle();
    auto sent = requestsOf(112);
    ASSERT_EQ(sent.size(), 1u);
    // Only the start of the text is compared; the closing "&" makes sure money_type is exactly 0
    // and not a longer value.
    EXPECT_TRUE(startsWith(sentText(sent[0]), normalSession + "&trdpwd=246810&fund_account_s=" + main + "&fund_account_d=" + main
        + "2&tranamt=300&money_type=0&"))
        << sentText(sent[0]);
    EXPECT_EQ(alertTitles(), std::vector<std::string> { KAVFundTransferViewController::kSubmitted });
    dismissAlerts();
    // The balances stay as they were until the page loads again.
    EXPECT_EQ(form->inBalanceLabel()->text(), "8300.50");
    form->makeRequest();
    settle();
    // Loading the page again must not repeat the transfer, so the count stays at one.
    EXPECT_EQ(requestsOf(112).size(), 1u);
    chooseRow(*form, *form->inButton(), 3, 2);
    // The reloaded list has the transfer booked: 8300.50 + 300 = 8600.50.
    EXPECT_EQ(form->inBalanceLabel()->text(), "8600.50");
}

TEST_F(FundAccountTransferTest, AmountRules)
{
    auto form = openForm();
    // Whole cents above zero pass; the refusal otherwise (none: the confirmation shows).
    const char* const checkAmount = KAVFundTransferViewController::kCheckAmount;
    // A null refusal marks an accepted amount. The others fall into three groups: zero, more than
    // two decimals, and text that is no plain number.
    struct Case {
        const char* amount;
        const char* refusal;
    } cases[] = { { "12", nullptr }, { "12.", nullptr }, { ".5", nullptr }, { "12.34", nullptr }, { "0", TypedNumber::kTransferNotAboveZero },
        { ".00", TypedNumber::kTransferNotAboveZero }, { "12.345", TypedNumber::kTransferBeyondCents }, { "", checkAmount },
        { "1.2.3", checkAmount }, { "1,000", checkAmount }, { ".", checkAmount } };
    for (auto& c : cases) {
        auto confirmation = ask(*form, c.amount);
        EXPECT_EQ(confirmation.has_value(), !c.refusal) << c.amount;
        if (!c.refusal) {
            // Cancelling clears the sheet for the next amount and keeps the accepted ones from
            // being sent, which the last check of this test relies on.
            harness.tapAlertButton("取消");
        } else {
            EXPECT_EQ(alertTitles(), std::vector<std::string> { c.refusal }) << c.amount;
            dismissAlerts();
        }
    }
    EXPECT_TRUE(requestsOf(112).empty());
}

TEST_F(FundAccountTransferTest, OneAccountOnBothSidesAndNoAccountAtAll)
{
    const std::string main = accounts().normalAccount;
    sim().tradeBook().setFundAccounts({ { main, "工商银行", "1002", true, "0", 0, 0 } });
    auto form = openForm();
    EXPECT_EQ(form->transferOutLabel()->text(), main + "(工商银行)");
    EXPECT_EQ(form->transferInLabel()->text(), main + "(工商银行)");
    // Equal accounts do not stop the confirmation; the refusal comes after "确定".
    ASSERT_TRUE(ask(*form, "5"));
    harness.tapAlertButton("确定");
    settle();
    EXPECT_EQ(alertTitles(), std::vector<std::string> { "转出与转入账号不能相同" });
    dismissAlerts();

    // An empty list leaves nothing to send.
    sim().tradeBook().setFundAccounts({});
    auto empty = openForm();
    EXPECT_FALSE(ask(*empty, "5"));
    EXPECT_EQ(alertTitles(), std::vector<std::string> { KAVFundTransferViewController::kNoAccount });
}
