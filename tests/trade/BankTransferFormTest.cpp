// The bank–securities transfer form over loopback HTTP: the bank list by direction, the balance step,
// the amount and password rules, the confirmation, the transfer text of both account kinds, and a form
// that never sends a transfer twice nor stays locked.
#include "tests/trade/TransferFixture.h"
#include "trade/StockTrade/KAVTransferController.h"
#include "trade/kit/TypedNumber.h"
#include "uikit/RMQTCustomLabel.h"

namespace {

class BankTransferFormTest : public TransferFixture {
protected:
    // A form as the hubs make it; the hub's page action loads it.
    std::shared_ptr<KAVTransferController> openForm(int direction, int type = 0)
    {
        auto form = open<KAVTransferController>("banktransfer", [&](KAVTransferController& page) {
            page.initWithDirection(direction);
            page.setType(type);
        });
        form->makeRequest();
        settle();
        return form;
    }
    void chooseBank(KAVTransferController& form, int row)
    {
        choose(*form.bankButton(), 1, row, [&] { return form.listPicker(1); });
    }
    void chooseCurrency(KAVTransferController& form, int row)
    {
        choose(*form.currencyButton(), 2, row, [&] { return form.listPicker(2); });
    }
    // Fills password and amount, taps "确 定"; answers the confirmation's title (empty when none showed).
    std::string submit(KAVTransferController& form, const std::string& password, const std::string& amount)
    {
        form.passwordField()->setText(password);
        form.amountField()->setText(amount);
        harness.tap(*form.okButton());
        harness.wait(0.5);
        auto sheet = harness.alertTexts();
        // The confirmation is the sheet with "确定" and "取消"; an alert has one button.
        return sheet && sheet->buttons.size() == 2 && sheet->buttons[0] == "确定" ? sheet->title : std::string();
    }
    void confirm()
    {
        ASSERT_TRUE(harness.tapAlertButton("确定"));
        settle();
    }

    // A bank list of records: code, name, currency, kind, fund-password flag, bank-password flag, fund account.
    static RecordSetWriter bankList(const std::vector<std::vector<std::string>>& rows)
    {
        return textSet({ { "bankcode", "银行代码" }, { "bankname", "银行名称" }, { "moneytype", "币种" }, { "banktrantype", "转账类型" },
                           { "fundpwd_flag", "资金密码标志" }, { "bankpwd_flag", "银行密码标志" }, { "fund_account", "资金账号" } },
            rows);
    }
};

}

TEST_F(BankTransferFormTest, BankListKeepsItsDirectionAndSameNamedBanks)
{
    script(20, [] {
        return std::vector<RecordSetWriter> { bankList({
            { "2001", "农业银行", "0", "1", "0", "1", "A1" },
            { "2002", "农业银行", "1", "1", "0", "0", "A2" },
            { "2003", "交通银行", "0", "2", "1", "0", "A3" },
            { "2004", "光大银行", "0", "4", "0", "1", "A4" },
        }) };
    });
    auto form = openForm(1);
    EXPECT_EQ(form->userBankNames(), (std::vector<std::string> { "农业银行", "农业银行" }));
    EXPECT_EQ(form->fundArray(), (std::vector<std::string> { "A1", "A2" }));
    // The first entry shows, with the later bank's currency and flags (the name keys the bank).
    EXPECT_EQ(form->bankLabel()->text(), "农业银行");
    EXPECT_EQ(form->fundAccountLabel()->text(), "A1");
    EXPECT_EQ(form->currencyLabel()->text(), "港元");
    EXPECT_FALSE(form->passwordNeeded());
    EXPECT_EQ(form->passwordField()->getPlaceHolder(), "无需填写");
    // Direction 1 never asks for the balance.
    EXPECT_TRUE(requestsOf(2).empty());

    chooseBank(*form, 1);
    EXPECT_EQ(form->fundAccountLabel()->text(), "A2");
    chooseCurrency(*form, 0);
    ASSERT_FALSE(submit(*form, "", "10").empty());
    confirm();
    auto sent = requestsOf(21);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_TRUE(startsWith(sentText(sent[0]), sessionWithAccount("A2") + "&moneytype=0&bankcode=2002&banktrantype=1&tranamt=10&")) << sentText(sent[0]);

    // A list without a bank of the direction leaves the fields empty; the chooser then asks to wait.
    auto other = openForm(2);
    EXPECT_TRUE(other->userBankNames().size() == 1);
    script(20, [] { return std::vector<RecordSetWriter> { bankList({ { "2004", "光大银行", "0", "4", "0", "1", "A4" } }) }; });
    other->makeRequest();
    settle();
    dismissAlerts();
    EXPECT_TRUE(other->userBankNames().empty());
    EXPECT_EQ(other->bankLabel()->text(), "");
    EXPECT_EQ(other->fundAccountLabel()->text(), "");
    harness.tap(*other->bankButton());
    harness.wait(0.5);
    EXPECT_EQ(alertTitles(), std::vector<std::string> { KAVTransferController::kWaitForBanks });
}

TEST_F(BankTransferFormTest, AmountRules)
{
    auto form = openForm(1);
    ASSERT_TRUE(form->passwordNeeded());
    // Whole cents above zero pass; the refusal otherwise (none: the confirmation shows).
    const char* const checkAmount = KAVTransferController::kCheckAmount;
    struct Case {
        const char* amount;
        const char* refusal;
    } cases[] = { { "0.5", nullptr }, { "1200", nullptr }, { "3000.50", nullptr }, { "0", TypedNumber::kTransferNotAboveZero },
        { "0.00", TypedNumber::kTransferNotAboveZero }, { "3000.505", TypedNumber::kTransferBeyondCents },
        { "0.001", TypedNumber::kTransferBeyondCents }, { "", checkAmount }, { "12.", checkAmount }, { ".5", checkAmount },
        { "1 2", checkAmount }, { "1.2.3", checkAmount }, { "-3", checkAmount }, { "abc", checkAmount } };
    for (auto& c : cases) {
        std::string title = submit(*form, "135790", c.amount);
        if (!c.refusal) {
            EXPECT_FALSE(title.empty()) << c.amount;
            EXPECT_EQ(form->passwordField()->getText(), "135790") << c.amount;
            harness.tapAlertButton("取消");
        } else {
            EXPECT_TRUE(title.empty()) << c.amount;
            EXPECT_EQ(alertTitles(), std::vector<std::string> { c.refusal }) << c.amount;
            EXPECT_EQ(form->passwordField()->getText(), "") << c.amount;
        }
        dismissAlerts();
    }
    // The password the bank needs.
    EXPECT_TRUE(submit(*form, "", "100").empty());
    EXPECT_EQ(alertTitles(), std::vector<std::string> { KAVTransferController::kPasswordMissing });
    dismissAlerts();
    EXPECT_TRUE(requestsOf(21).empty());
}

TEST_F(BankTransferFormTest, BankToSecuritiesTextAndConfirmation)
{
    auto form = openForm(1);
    harness.screenshot("transfer-bank-to-securities");
    EXPECT_EQ(form->fundAccountLabel()->text(), accounts().normalAccount);
    EXPECT_EQ(form->bankLabel()->text(), "工商银行");
    EXPECT_EQ(submit(*form, "135790", "1000"), "银行转证券确认 \n转出银行：工商银行 \n转出金额：1000 元\n币种：人民币 \n");
    confirm();
    auto sent = requestsOf(21);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_TRUE(startsWith(sentText(sent[0]),
        normalSession + "&moneytype=0&bankcode=1002&banktrantype=1&tranamt=1000&bankpwd=135790&"))
        << sentText(sent[0]);
    EXPECT_EQ(alertTitles(), std::vector<std::string> { KAVTransferController::kSubmitted });
    dismissAlerts();
    // The answer resets the form; the money is in the book.
    EXPECT_EQ(form->passwordField()->getText(), "");
    EXPECT_EQ(form->amountField()->getText(), "");
    auto journal = sim().tradeBook().journal();
    EXPECT_EQ(journal.back().amount, 1000);
    EXPECT_EQ(journal.back().business, "银行转证券");
    // A refused password is the server's message as the alert's title.
    submit(*form, "111111", "5");
    confirm();
    EXPECT_EQ(alertTitles(), std::vector<std::string> { "银行密码错误" });
}

TEST_F(BankTransferFormTest, SecuritiesToBankShowsTheBalanceMapAndAsksItAgainAfterATransfer)
{
    auto form = openForm(2);
    ASSERT_EQ(requestsOf(2).size(), 1u);
    EXPECT_TRUE(startsWith(sentText(requestsOf(2)[0]), normalSession)) << sentText(requestsOf(2)[0]);
    // 人民币 fetchable from the book (the seeded day sold nothing, so all of it); 港币 is stored as 港元.
    EXPECT_EQ(form->moneyTypeAndAble().at("人民币"), "125680.50");
    EXPECT_EQ(form->moneyTypeAndAble().at("港元"), "5200.00");
    EXPECT_EQ(form->ableField()->getText(), "125680.50");
    chooseCurrency(*form, 1);
    EXPECT_EQ(form->ableField()->getText(), "5200.00");
    EXPECT_EQ(form->amountField()->getPlaceHolder(), "单位：港元");
    harness.screenshot("transfer-securities-to-bank");
    chooseCurrency(*form, 0);

    EXPECT_EQ(submit(*form, "246810", "500.5"), "证券转银行确认\n转入银行：工商银行 \n转入金额：500.5 元\n币种：人民币 \n");
    confirm();
    auto sent = requestsOf(21);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_TRUE(startsWith(sentText(sent[0]), normalSession + "&moneytype=0&bankcode=1002&banktrantype=2&tranamt=500.5&fundpwd=246810&"))
        << sentText(sent[0]);
    dismissAlerts();
    // The balance is asked again and shows the money gone.
    EXPECT_EQ(requestsOf(2).size(), 2u);
    EXPECT_EQ(form->ableField()->getText(), "125180.00");

    // A currency the answer lacks shows "0".
    script(2, [] {
        return std::vector<RecordSetWriter> { textSet({ { "~moneytype", "币种" }, { "fetch_balance", "可取资金" } }, { { "人民币", "10.00" } }) };
    });
    form->makeRequest();
    settle();
    chooseCurrency(*form, 2);
    EXPECT_EQ(form->ableField()->getText(), "0");
}

TEST_F(BankTransferFormTest, CreditAccountVariants)
{
    auto form = openForm(2, 1);
    auto lists = requestsOf(20);
    ASSERT_EQ(lists.size(), 1u);
    EXPECT_TRUE(startsWith(sentText(lists[0]), creditSession)) << sentText(lists[0]);
    EXPECT_NE(sentText(lists[0]).find("&creditid=1&"), std::string::npos);
    auto balance = requestsOf(2);
    ASSERT_EQ(balance.size(), 1u);
    EXPECT_TRUE(startsWith(sentText(balance[0]), "creditid=1&" + creditSession)) << sentText(balance[0]);
    EXPECT_EQ(form->ableField()->getText(), "80000.00");
    harness.screenshot("transfer-credit-securities-to-bank");

    // The credit form takes whole cents above zero too.
    EXPECT_TRUE(submit(*form, "246810", "100.001").empty());
    EXPECT_EQ(alertTitles(), std::vector<std::string> { TypedNumber::kTransferBeyondCents });
    dismissAlerts();
    submit(*form, "246810", "100");
    confirm();
    auto sent = requestsOf(21);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_TRUE(startsWith(sentText(sent[0]), creditSession + "&moneytype=0&bankcode=1002&banktrantype=2&tranamt=100&fundpwd=246810&creditid=1&"))
        << sentText(sent[0]);
    EXPECT_EQ(alertTitles(), std::vector<std::string> { KAVTransferController::kSubmitted });

    // Without a menu the credit form never asks the balance.
    dismissAlerts();
    auto bare = std::make_shared<KAVTransferController>();
    bare->initWithDirection(2);
    bare->setType(1);
    stack()->pushViewController(bare, false);
    settle();
    size_t before = requestsOf(2).size();
    bare->makeRequest();
    settle();
    EXPECT_EQ(requestsOf(2).size(), before);
}

TEST_F(BankTransferFormTest, PasswordFollowsTheChosenBanksFlag)
{
    auto form = openForm(1);
    // 工商银行 needs the bank password; 招商银行 does not.
    form->passwordField()->setText("135790");
    int plain = -1;
    for (size_t i = 0; i < form->userBankNames().size(); ++i) {
        if (form->userBankNames()[i] == "招商银行")
            plain = static_cast<int>(i);
    }
    ASSERT_GE(plain, 0);
    chooseBank(*form, plain);
    EXPECT_FALSE(form->passwordNeeded());
    EXPECT_FALSE(form->passwordField()->getEnable());
    EXPECT_EQ(form->passwordField()->getPlaceHolder(), "无需填写");
    // The password typed before is still sent; none after the reset.
    form->amountField()->setText("10");
    harness.tap(*form->okButton());
    harness.wait(0.5);
    confirm();
    EXPECT_NE(sentText(requestsOf(21).back()).find("&bankpwd=135790&"), std::string::npos);
    dismissAlerts();
    form->amountField()->setText("10");
    harness.tap(*form->okButton());
    harness.wait(0.5);
    confirm();
    EXPECT_EQ(sentText(requestsOf(21).back()).find("bankpwd"), std::string::npos);
}

TEST_F(BankTransferFormTest, ATransferIsSentOnceAndNeverLocksTheForm)
{
    auto form = openForm(1);
    // While the answer is on its way, "确 定" does nothing; a page action then loads the list, not the transfer.
    sim().addFault(SimFault::delayed(0.5, 1, SimFunction { 500, 21 }));
    submit(*form, "135790", "20");
    ASSERT_TRUE(harness.tapAlertButton("确定"));
    harness.runUntilIdle();
    EXPECT_TRUE(form->transferInFlight());
    harness.tap(*form->okButton());
    harness.runUntilIdle();
    EXPECT_FALSE(harness.alertTexts());
    settle();
    dismissAlerts();
    EXPECT_EQ(requestsOf(21).size(), 1u);
    form->makeRequest();
    settle();
    EXPECT_EQ(requestsOf(21).size(), 1u);

    // An undecodable answer and a transport failure both end the in-flight mark.
    scriptRaw(21, Bytes { 1, 2, 3 });
    EXPECT_FALSE(submit(*form, "135790", "20").empty());
    confirm();
    EXPECT_FALSE(form->transferInFlight());
    sim().restoreStandardHandlers();
    sim().addFault(SimFault(SimFault::Kind::Http500, 1, SimFunction { 500, 21 }));
    EXPECT_FALSE(submit(*form, "135790", "20").empty());
    confirm();
    EXPECT_FALSE(form->transferInFlight());
    dismissAlerts();
    EXPECT_FALSE(submit(*form, "135790", "20").empty());
    EXPECT_EQ(requestsOf(21).size(), 3u);
}
