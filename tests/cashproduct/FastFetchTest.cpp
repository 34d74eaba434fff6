// Fast withdrawal against the simulator over loopback: the check chain read back whole, the boxes of the
// failed checks switching the container below the form, the submit rule, the withdrawal with its toast
// and re-query, and the agreement page signing.
#include "network/KAVParamter.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIWebView.h"
#include "sim/SimContentServer.h"
#include "platform/ui/UITextField.h"
#include "tests/cashproduct/CashProductFixture.h"
#include "trade/CashProduct/RMQTVBQFastFetchProtocolViewController.h"
#include "trade/CashProduct/RMQTVBQFastFetchViewController.h"

namespace {

// The container stays in m_container below the form, so a test can read from m_lastIndexValue
// which tab a closed box chose while the form is still the top screen. The simulator's product
// holds contract, registrations, agreement and share per account, so a test arranges them before
// it opens the form, because the checks run as the form comes up.
class FastFetchTest : public CashProductFixture {
protected:
    std::string account() { return accounts().normalAccount; }

    // The container the form reports to, then the form on top of it.
    std::shared_ptr<RMQTVBQFastFetchViewController> openForm(std::optional<SimFault> formFault = std::nullopt)
    {
        m_container = openContainer(0);
        // The container's sign-up tab asks 500/303 as well. With the record emptied here, a count
        // of one 303 in a test is the form's own request.
        sim().clearRequests();
        // The container's own pages ask first; a fault meant for the form is armed after them.
        if (formFault)
            sim().addFault(*formFault);
        auto form = std::dynamic_pointer_cast<RMQTVBQFastFetchViewController>(ShellScreens::make("RMQTVBQFastFetchViewController"));
        EXPECT_TRUE(form);
        stack()->pushViewController(form, false);
        // The checks follow one another, a later request going out after an earlier answer, so the
        // form is handed back once the chain has ended or stopped at a box.
        settleChain();
        return form;
    }
    // The tap puts the focus in the field before the keys are sent. A failed ASSERT here returns
    // from this helper and not from the test that called it, which runs on with the failure
    // recorded.
    void typeAmount(RMQTVBQFastFetchViewController& form, const std::string& text)
    {
        ASSERT_TRUE(harness.tap(*form.fetchAmountTextField()));
        harness.typeText(text);
        harness.runUntilIdle();
    }
    // Without this contract the chain stops at its 303 check, so a test aimed at a later check has
    // to call it before openForm.
    void signContract() { product().signContract(account(), "20260101"); }

    std::shared_ptr<RMQTVBQContentViewController> m_container;
};

}

TEST_F(FastFetchTest, TheChecksPassAndAWithdrawalIsToastedThenTheShareAskedAgain)
{
    // Contract and agreement are both arranged, so no box interrupts the chain and it runs through
    // 303, 603 and 605 to an enabled submit button.
    signContract();
    product().setFastAgreementSigned(account(), true);
    auto form = openForm();
    ASSERT_TRUE(form);
    const std::string code = CashProductIdentity::kFundCode;
    auto contract = requestsOf(500, 303);
    ASSERT_EQ(contract.size(), 1u);
    expectWhole(contract[0], "tc_mfuncno=500&tc_sfuncno=303&fund_code=" + code + "&" + session());
    ASSERT_EQ(requestsOf(500, 603).size(), 1u);
    expectWhole(requestsOf(500, 603)[0], "tc_mfuncno=500&tc_sfuncno=603&" + session());
    ASSERT_EQ(requestsOf(500, 605).size(), 1u);
    expectWhole(requestsOf(500, 605)[0], "tc_mfuncno=500&tc_sfuncno=605&fund_company=98&fund_code=" + code + "&agree_type=m&" + session());
    EXPECT_EQ(form->enableSellTextField()->text(), "25000.00");
    EXPECT_TRUE(form->submitButton()->isEnabled());

    // The opening chain has already sent one 605. Emptying the record here makes the single 605
    // counted further down the re-query after the withdrawal.
    sim().clearRequests();
    typeAmount(*form, "100");
    ASSERT_TRUE(harness.tap(*form->submitButton()));
    // Without moving the clock: the toast's three seconds are counted below.
    for (int reply = 0; reply < 3; ++reply) {
        // One pass takes in the replies that are due and runs what they start. The 605 goes out
        // only after the 602 is answered, so a single pass would leave the share field at its old
        // value.
        harness.waitForReplies();
        harness.runUntilIdle();
    }
    auto withdrawal = requestsOf(500, 602);
    ASSERT_EQ(withdrawal.size(), 1u);
    expectWhole(withdrawal[0], "tc_mfuncno=500&tc_sfuncno=602&fund_company=98&fund_code=" + code + "&entrust_amount=100&" + session());
    // The withdrawal of 100 is booked at the server, 25000 - 100 = 24900, and the form's own field
    // below shows the same figure after the re-query.
    EXPECT_EQ(product().share(account()), 24900);
    EXPECT_TRUE(form->VBQFetchAlertView());
    EXPECT_EQ(requestsOf(500, 605).size(), 1u);
    EXPECT_EQ(form->fetchAmountTextField()->text(), "");
    EXPECT_EQ(form->enableSellTextField()->text(), "24900.00");
    // The two waits bracket the toast's three seconds: it is still up at 2.9 and gone at 2.9 + 0.2
    // = 3.1. A wait added earlier in this test would shift both readings.
    harness.wait(2.9);
    EXPECT_TRUE(form->VBQFetchAlertView());
    harness.wait(0.2);
    EXPECT_FALSE(form->VBQFetchAlertView());
}

TEST_F(FastFetchTest, ARefusedWithdrawalShowsTheCountersTextAndAZeroAmountIsRefusedUnsent)
{
    signContract();
    product().setFastAgreementSigned(account(), true);
    auto form = openForm();
    ASSERT_TRUE(form);
    sim().clearRequests();
    typeAmount(*form, "0");
    ASSERT_TRUE(harness.tap(*form->submitButton()));
    settleChain();
    // The zero is stopped in the form itself: its box appears although no 602 has left.
    EXPECT_TRUE(requestsOf(500, 602).empty());
    EXPECT_EQ(boxTexts(), (std::vector<std::string> { "提交失败", RMQTVBQFastFetchViewController::kNoAmount }));
    closeBox();

    // This amount is far above the share of 25000, yet the form sends it. The refusal is the
    // server's, so one 602 is counted, and the share must come out of it unchanged.
    typeAmount(*form, "99999999");
    ASSERT_TRUE(harness.tap(*form->submitButton()));
    settleChain();
    EXPECT_EQ(requestsOf(500, 602).size(), 1u);
    EXPECT_EQ(boxTexts(), (std::vector<std::string> { "提交失败", SimCashProduct::kFastRefused }));
    EXPECT_EQ(product().share(account()), 25000);
}

TEST_F(FastFetchTest, AMissingContractSendsTheUserToTheSignUpTabBelowTheForm)
{
    auto form = openForm();
    ASSERT_TRUE(form);
    // The container was opened on tab 0, which is also where the box leads. Moving it to tab 2
    // first makes the 0 read after closeBox a real change and not the starting value.
    m_container->selectedMenuIndex(2);
    EXPECT_TRUE(requestsOf(500, 603).empty());
    EXPECT_EQ(boxTexts(), (std::vector<std::string> { "温馨提示!", RMQTVBQFastFetchViewController::kNoContract }));
    closeBox();
    EXPECT_EQ(m_container->m_lastIndexValue(), 0);
    // The tab changes underneath; the form itself is not popped.
    EXPECT_EQ(harness.topScreen(), form.get());
}

TEST_F(FastFetchTest, AnUnregisteredAccountGoesToTheRegistrationTab)
{
    signContract();
    // The contract is in place and the registrations are emptied, so the chain passes its first
    // check and stops at the registration. The container starts on tab 0, so the 1 read below can
    // only come from the box.
    product().setRegistrations(account(), {});
    auto form = openForm();
    ASSERT_TRUE(form);
    EXPECT_EQ(boxTexts(), (std::vector<std::string> { "温馨提示!", RMQTVBQFastFetchViewController::kNotRegistered }));
    closeBox();
    EXPECT_EQ(m_container->m_lastIndexValue(), 1);
    EXPECT_FALSE(form->submitButton()->isEnabled());
}

TEST_F(FastFetchTest, AnUnsupportedBankNamesTheBanksAndStopsTheChain)
{
    signContract();
    product().fastBankFlag = "0";
    auto form = openForm();
    ASSERT_TRUE(form);
    EXPECT_TRUE(requestsOf(500, 605).empty());
    auto texts = boxTexts();
    // The two elements are indexed below, so the test has to end here if the box is missing.
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0], "温馨提示!");
    // rfind with position 0 yields 0 only when the text begins with this sentence, so whatever
    // follows it in the box may change freely.
    EXPECT_EQ(texts[1].rfind("快速取款业务暂只支持工商银行、建设银行，其它银行暂不支持", 0), 0u) << texts[1];
}

TEST_F(FastFetchTest, TheAgreementIsSignedOnItsPageAndTheFormComesBack)
{
    signContract();
    // The contract is signed but the fast agreement is not, so the form comes up with the question
    // in place of a finished chain.
    auto form = openForm();
    ASSERT_TRUE(form);
    EXPECT_EQ(boxTexts(), (std::vector<std::string> { "签署协议", RMQTVBQFastFetchViewController::kAskAgreement }));
    // The box belongs to the screen on top, here the form, and its confirm button pushes the
    // agreement page. The cast therefore has to be made before the tap changes the top screen.
    tapIn(*dynamic_cast<KAVViewControllers*>(harness.topScreen())->m_showMsg->myContentView(), "确定");
    auto* page = dynamic_cast<RMQTVBQFastFetchProtocolViewController*>(harness.topScreen());
    ASSERT_TRUE(page);
    sim().clearRequests();
    ASSERT_TRUE(harness.tap(*page->confirmButton()));
    settleChain();
    auto agree = requestsOf(500, 604);
    ASSERT_EQ(agree.size(), 1u);
    expectWhole(agree[0], "tc_mfuncno=500&tc_sfuncno=604&agree_type=m&" + session());
    EXPECT_TRUE(product().fastAgreementSigned(account()));
    // A successful 604 takes the page off the stack by itself; the test never goes back.
    EXPECT_EQ(harness.topScreen(), form.get());
}

namespace {

// Opens the agreement page directly, without the container and the form. The page fetches its list
// on its own queue, so openPage returns while that may still be running, and a test that looks at
// the web view calls waitForList first.
class FastFetchAgreementTest : public FastFetchTest {
protected:
    std::shared_ptr<RMQTVBQFastFetchProtocolViewController> openPage()
    {
        auto page = std::dynamic_pointer_cast<RMQTVBQFastFetchProtocolViewController>(ShellScreens::make("RMQTVBQFastFetchProtocolViewController"));
        EXPECT_TRUE(page);
        stack()->pushViewController(page, false);
        harness.runUntilIdle();
        return page;
    }
    // The list's fetch ends (its answer handed to the main loop, then run), whatever it found.
    void waitForList(RMQTVBQFastFetchProtocolViewController& page)
    {
        // The 15 is an upper limit, and the wait ends as soon as the fetch does. It has to stay
        // longer than the client's own patience, or the slow case below would fail here before the
        // client gives up.
        ASSERT_TRUE(harness.runUntil([&] { return !page.isFetchingList(); }, 15));
        harness.runUntilIdle();
    }
    // Built from the simulator's current address, so no port is fixed in the test.
    std::string agreementAddress() { return "http://" + sim().address() + "/" + SimContentServer::kFastAgreementPage; }
};

}

TEST_F(FastFetchAgreementTest, TheAgreementItemOfTheListIsLoadedOnThePage)
{
    auto page = openPage();
    ASSERT_TRUE(page);
    EXPECT_EQ(page->title(), "快取协议签署");
    waitForList(*page);
    // The request is optional and is dereferenced below, so an empty one must end the test here.
    ASSERT_TRUE(page->webView()->request().has_value());
    EXPECT_EQ(page->htmlString(), agreementAddress());
    EXPECT_EQ(page->webView()->request()->URL, agreementAddress());
}

TEST_F(FastFetchAgreementTest, AListThatFailsOrLacksTheItemLeavesThePageEmpty)
{
    struct Case {
        const char* name;
        std::function<void(SimContentServer&)> set;
    };
    const std::vector<Case> cases {
        { "not a success", [](SimContentServer& c) { c.isSuccess = false; } },
        { "no such item", [](SimContentServer& c) { c.agreementItem = SimContentServer::AgreementItem::Unlisted; } },
        { "malformed", [](SimContentServer& c) { c.malformed = true; } },
        { "slower than the client waits", [](SimContentServer& c) { c.agreementItem = SimContentServer::AgreementItem::Slow; } },
    };
    for (auto& one : cases) {
        SCOPED_TRACE(one.name);
        auto& content = sim().content();
        // The content server outlives a round, so its three switches are put back before one is
        // turned. Otherwise the first case's isSuccess = false would still hold in the second and
        // hide what that one tests.
        content.isSuccess = true;
        content.malformed = false;
        content.agreementItem = SimContentServer::AgreementItem::Listed;
        one.set(content);
        // The count taken before and after shows that the list was really asked once. An empty
        // page alone would also result if no request had been made.
        const size_t before = content.advertListRequests();
        auto page = openPage();
        ASSERT_TRUE(page);
        waitForList(*page);
        EXPECT_EQ(content.advertListRequests(), before + 1);
        EXPECT_EQ(page->htmlString(), "");
        EXPECT_FALSE(page->webView()->request().has_value());
        stack()->popViewControllerAnimated(false);
        harness.runUntilIdle();
    }
}

TEST_F(FastFetchAgreementTest, OnlyAWebAddressIsLoaded)
{
    auto page = openPage();
    ASSERT_TRUE(page);
    // The agreement's own address is in first (the list arrives on its own queue); other schemes never
    // take its place.
    waitForList(*page);
    ASSERT_TRUE(page->webView()->request().has_value());
    // An accepted address is already loaded, so the comparison after the call shows both that the
    // other scheme was not taken and that the old request was not cleared.
    page->loadContentWithURL("file:///etc/passwd");
    EXPECT_EQ(page->webView()->request()->URL, agreementAddress());
    page->loadContentWithURL("javascript:alert(1)");
    EXPECT_EQ(page->webView()->request()->URL, agreementAddress());
}

TEST_F(FastFetchAgreementTest, WithoutATradeLoginAgreeingSendsNothing)
{
    // Without a trade login nothing is sent.
    KAVParamter::shareParamter().setString("", "tradeUserInfo");
    auto page = openPage();
    ASSERT_TRUE(page);
    sim().clearRequests();
    ASSERT_TRUE(harness.tap(*page->confirmButton()));
    // Time is given for a request to arrive; an empty record read straight after the tap would
    // prove nothing.
    harness.waitForReplies();
    harness.runUntilIdle();
    EXPECT_TRUE(requestsOf(500, 604).empty());
    EXPECT_EQ(harness.topScreen(), page.get());
}

TEST_F(FastFetchTest, ARefusedContractCheckShowsOnlyItsMessage)
{
    struct Case {
        const char* name;
        SimFault fault;
        std::string message;
    };
    const std::vector<Case> cases {
        { "refused", SimFault::errorSet("柜台忙", 1, SimFunction(500, 303)), "柜台忙" },
        { "refused without a text", SimFault::errorSet("", 1, SimFunction(500, 303)), "" },
    };
    // With the contract signed, the armed fault is what stops the chain, not a missing contract.
    signContract();
    for (auto& one : cases) {
        SCOPED_TRACE(one.name);
        auto form = openForm(one.fault);
        ASSERT_TRUE(form);
        m_container->selectedMenuIndex(2);
        EXPECT_TRUE(requestsOf(500, 603).empty());
        // The title is empty here, unlike the titled box of a missing contract. A refusal without
        // a text still opens a box, with two empty strings.
        EXPECT_EQ(boxTexts(), (std::vector<std::string> { "", one.message }));
        closeBox();
        // Not taken as an unsigned contract: the container keeps its tab.
        EXPECT_EQ(m_container->m_lastIndexValue(), 2);
        // Both the form and its container go, since the next round's openForm pushes a new pair.
        stack()->popToRootViewControllerAnimated(false);
        settle();
    }
}
