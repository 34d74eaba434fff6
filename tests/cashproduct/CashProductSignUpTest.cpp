// The cash product's sign-up in its container against the simulator: the loading chain in order with
// each request whole, the three steps as the customer's state makes them, the agreement and the contract
// signed by touch, the gate, the abandon question, and the answers that change nothing.
#include "tests/cashproduct/CashProductFixture.h"
#include "trade/Funds/KAVJJNewAccount.h"

#include <algorithm>

namespace {

using SignUp = RMQTLCCPSignatureAndContractViewController;

class CashProductSignUpTest : public CashProductFixture {
protected:
    std::shared_ptr<SignUp> openSignUp()
    {
        container = openContainer(0);
        return container ? container->dzqmController() : nullptr;
    }
    void openAccountAt98()
    {
        auto accounts = desk().taAccounts();
        accounts.push_back({ CashProductIdentity::kFundCompany, CashProductIdentity::kRegistrarName, "9800000001" });
        desk().setTAAccounts(accounts);
    }
    // A document row read (its page opened and left) and ticked, as a person does.
    void readAndTick(SignUp& screen, size_t row)
    {
        auto& documents = screen.documents();
        ASSERT_TRUE(press(*documents.documentButton(row)));
        settle();
        auto* page = dynamic_cast<RMQTContractDetailViewController*>(harness.topScreen());
        ASSERT_TRUE(page) << row;
        goBack();
        ASSERT_TRUE(press(*documents.box(row)));
        harness.runUntilIdle();
    }

    std::shared_ptr<RMQTVBQContentViewController> container;
};

// Whether the chain's requests reached the server in its order. A replaced request may reach it at any
// moment (before or after the ones that follow it), so the chain is looked for as a subsequence.
bool chainInOrder(const std::vector<std::string>& sent, const std::vector<std::string>& chain)
{
    auto at = sent.begin();
    for (const auto& step : chain) {
        at = std::find(at, sent.end(), step);
        if (at == sent.end())
            return false;
        ++at;
    }
    return true;
}

}

TEST_F(CashProductSignUpTest, TheChainAsksTheAccountsTheAgreementTheContractAndTheDocumentsInOrder)
{
    sim().clearRequests();
    auto screen = openSignUp();
    ASSERT_TRUE(screen);
    // The page's load request and the tab's own one: the newer replaces the older, then the chain runs.
    // With no contract the hidden list lays its signing page over itself, which asks for the documents
    // too, and the sign-up's own request for them replaces that one. A replaced request may or may not
    // have reached the server (in any order): the chain is looked for in its order among them.
    auto accounts = requestsOf(500, 43);
    auto documents = requestsOf(501, 30);
    auto contracts = requestsOf(500, 303);
    // The other tabs' first requests (the forms' lists and the order list), replaced, may be among them.
    const auto sent = functions();
    EXPECT_TRUE(chainInOrder(sent, { "500/43", "501/30", "500/303", "501/30" })) << ::testing::PrintToString(sent);
    EXPECT_EQ(std::count(sent.begin(), sent.end(), "500/303"), 1);

    ASSERT_FALSE(accounts.empty());
    expectWhole(accounts.back(), "tc_mfuncno=500&tc_sfuncno=43&" + session() + "&fundid=" + fundid);
    EXPECT_TRUE(accounts.back().encrypted);
    ASSERT_GE(documents.size(), 2u);
    // The agreement by the tab's own link alone; the documents by the contract link, with the session.
    expectWhole(documents.front(), "tc_mfuncno=501&tc_sfuncno=30");
    EXPECT_EQ(documents.front().decryptedData.value_or("").find("client_id="), std::string::npos);
    expectWhole(documents.back(), "tc_mfuncno=501&tc_sfuncno=30&" + session());
    ASSERT_EQ(contracts.size(), 1u);
    expectWhole(contracts[0], "tc_mfuncno=500&tc_sfuncno=303&" + session());
    EXPECT_TRUE(contracts[0].acceptsCompression);

    // No TA account, no signature, no contract: the three unsigned bodies.
    EXPECT_EQ(statusOf(*screen, SignUp::kFirstStatus), "未开通");
    EXPECT_FALSE(screen->firstNotOpenView()->isHidden());
    EXPECT_EQ(statusOf(*screen, SignUp::kSecondStatus), "未签订");
    EXPECT_FALSE(screen->secondNotSignView()->isHidden());
    EXPECT_TRUE(screen->secondSignView()->isHidden());
    EXPECT_EQ(statusOf(*screen, SignUp::kThirdStatus), "未签订");
    EXPECT_FALSE(screen->notSignContractView()->isHidden());
    EXPECT_TRUE(screen->thirdView()->isHidden());
    EXPECT_TRUE(screen->m_loadFinishValue());
    EXPECT_EQ(screen->contentHight(), 40 + 100 + 40 + 250 + 40 + 310);
    EXPECT_EQ(screen->documents().titles(), (std::vector<std::string> { "电子签名约定书", "风险揭示书", "交易申请表", "产品说明书", "资产管理合同" }));
    EXPECT_EQ(screen->mytcrs()->toStringWithFieldName("htmltext"), "电子签名约定书");
    harness.screenshot("cashproduct-signup-unsigned");

    // Loaded: choosing the tab again only quiets what is pending.
    ASSERT_TRUE(harness.tap(*container->hub()->tabBar()->viewWithTag(RMQTSubMenuView::kFirstTabTag)));
    settle();
    EXPECT_TRUE(functions().empty());
}

TEST_F(CashProductSignUpTest, ASignedCustomerWithAnAccountAndAContractSeesThreeDoneSteps)
{
    openAccountAt98();
    logInWithRights("e");
    product().signContract(accounts().normalAccount, "20161201");
    sim().clearRequests();
    auto screen = openSignUp();
    ASSERT_TRUE(screen);
    // The contract is there: the chain ends with the list, no documents are asked.
    const auto sent = functions();
    EXPECT_TRUE(chainInOrder(sent, { "500/43", "501/30", "500/303" })) << ::testing::PrintToString(sent);
    EXPECT_EQ(std::count(sent.begin(), sent.end(), "501/30"), 1) << ::testing::PrintToString(sent);
    EXPECT_EQ(std::count(sent.begin(), sent.end(), "500/303"), 1);
    EXPECT_EQ(statusOf(*screen, SignUp::kFirstStatus), "已开通");
    EXPECT_FALSE(screen->firstOpenView()->isHidden());
    EXPECT_EQ(statusOf(*screen, SignUp::kSecondStatus), "已签订");
    EXPECT_FALSE(screen->secondSignView()->isHidden());
    EXPECT_EQ(statusOf(*screen, SignUp::kThirdStatus), "已签订");
    EXPECT_FALSE(screen->thirdView()->isHidden());
    EXPECT_TRUE(screen->notSignContractView()->isHidden());
    EXPECT_TRUE(screen->m_loadFinishValue());
    EXPECT_EQ(screen->contentHight(), 40 + 100 + 40 + 110 + 40 + 310 - 200);
    harness.screenshot("cashproduct-signup-signed");

    // The signed agreement opens as a document; "电子合同详情" opens the contract list, which asks on coming on screen.
    tapIn(*screen->secondSignView(), "电子签名约定书");
    expectDocumentPageAndLeave("电子签名约定书", documentAddress(0));
    sim().clearRequests();
    tapIn(*screen->thirdView(), "电子合同详情");
    auto* list = dynamic_cast<RMQTLCCPContractViewController*>(harness.topScreen());
    ASSERT_TRUE(list);
    EXPECT_EQ(list->title(), "电子合同");
    EXPECT_EQ(functions(), (std::vector<std::string> { "500/303" }));
    EXPECT_FALSE(list->cells().empty());
}

TEST_F(CashProductSignUpTest, AnAccountOpenedFromStepOneShowsInTheNextContainerAndASecondOpeningIsRefusedSoundly)
{
    auto screen = openSignUp();
    ASSERT_TRUE(screen);
    ASSERT_EQ(statusOf(*screen, SignUp::kFirstStatus), "未开通");
    // "开通深TA户" opens the fund account opening at the product's registrar, notice first.
    auto openFromStepOne = [&]() -> std::shared_ptr<KAVJJNewAccount> {
        tapIn(*screen->firstNotOpenView(), "开通深TA户");
        auto opening = harness.topScreen()->sharedAs<KAVJJNewAccount>();
        if (!opening)
            return nullptr;
        tapIn(*opening->m_fundQueryView(), "确定");
        EXPECT_EQ(opening->fundcompony()->text(), CashProductIdentity::kRegistrarName);
        tapIn(*opening->contentView, "确 定");
        EXPECT_TRUE(harness.tapAlertButton("确定"));
        settle();
        return opening;
    };
    ASSERT_TRUE(openFromStepOne());
    EXPECT_EQ(boxTexts(), (std::vector<std::string> { "提示", KAVJJNewAccount::kOpened }));
    closeBox();
    EXPECT_EQ(harness.topScreen(), container.get());
    auto opened = desk().taAccounts();
    EXPECT_EQ(std::count_if(opened.begin(), opened.end(), [](auto& a) { return a.taCode == CashProductIdentity::kFundCompany; }), 1);
    // This container's step 1 is not told; a second opening is the counter's refusal, and the screen
    // stays whole: its message, then "重 置" leads back.
    EXPECT_EQ(statusOf(*screen, SignUp::kFirstStatus), "未开通");
    auto again = openFromStepOne();
    ASSERT_TRUE(again);
    EXPECT_EQ(boxTexts(), (std::vector<std::string> { "提示", SimFundDesk::kAlreadyOpen }));
    closeBox();
    EXPECT_EQ(harness.topScreen(), again.get());
    EXPECT_EQ(again->fundcompony()->text(), CashProductIdentity::kRegistrarName);
    tapIn(*again->contentView, "重 置");
    EXPECT_EQ(harness.topScreen(), container.get());
    EXPECT_EQ(desk().taAccounts().size(), opened.size());

    // The next container asks the accounts anew and finds it.
    goBack();
    auto next = openSignUp();
    ASSERT_TRUE(next);
    EXPECT_EQ(statusOf(*next, SignUp::kFirstStatus), "已开通");
    EXPECT_FALSE(next->firstOpenView()->isHidden());
    EXPECT_TRUE(next->firstNotOpenView()->isHidden());
}

TEST_F(CashProductSignUpTest, TheAgreementIsReadTickedAndSignedThenTheContract)
{
    auto screen = openSignUp();
    ASSERT_TRUE(screen);
    auto& block = screen->agreementBlock();

    // Ticking before reading: the notice, and the button stays off.
    ASSERT_TRUE(press(*block.box));
    harness.runUntilIdle();
    EXPECT_TRUE(harness.findLabel(SignUp::kReadFirst));
    // The notice goes after a second.
    harness.wait(1.1);
    EXPECT_FALSE(block.sign->isEnabled());
    // Step 3 is gated until the agreement is signed.
    ASSERT_TRUE(press(*screen->documents().documentButton(0)));
    EXPECT_EQ(alert(), (std::vector<std::string> { "温馨提示", "请先签署电子签名约定书！" }));
    answerSheet("确定");
    EXPECT_EQ(harness.topScreen(), container.get());

    ASSERT_TRUE(press(*block.agreement));
    settle();
    expectDocumentPageAndLeave("电子签名约定书", documentAddress(0));
    ASSERT_TRUE(press(*block.box));
    harness.runUntilIdle();
    EXPECT_EQ(imageOf(*block.box), "checkedbox");
    ASSERT_TRUE(block.sign->isEnabled());
    // A second tap keeps it ticked.
    ASSERT_TRUE(press(*block.box));
    EXPECT_TRUE(block.sign->isEnabled());

    sim().clearRequests();
    ASSERT_TRUE(press(*block.sign));
    settle();
    auto signatures = requestsOf(500, 301);
    ASSERT_EQ(signatures.size(), 1u);
    std::string rightsE = normalSession;
    rightsE.replace(rightsE.find("client_rights=") + 14, rightsE.find('&', rightsE.find("client_rights=")) - rightsE.find("client_rights=") - 14, "e");
    expectWhole(signatures[0], "tc_mfuncno=500&tc_sfuncno=301&" + rightsE);
    EXPECT_EQ(alert(), (std::vector<std::string> { SignUp::kAgreementSigned, "" }));
    answerSheet("确定");
    EXPECT_TRUE(signedFlag());
    EXPECT_NE(accounts().clientRights().find('e'), std::string::npos);
    EXPECT_EQ(statusOf(*screen, SignUp::kSecondStatus), "已签订");
    EXPECT_FALSE(screen->secondSignView()->isHidden());
    EXPECT_EQ(screen->thirdView()->frame().origin.y, 40 + 100 + 40 + 110 + 40);
    EXPECT_EQ(screen->contentHight(), 40 + 100 + 40 + 110 + 40 + 310);

    // The four documents read and ticked; unticking one turns the button off again.
    auto sign = std::dynamic_pointer_cast<UIButton>(screen->notSignContractView()->viewWithTag(LCCPContractDocuments::kSignButtonTag));
    ASSERT_TRUE(sign);
    for (size_t row = 0; row < 4; ++row)
        readAndTick(*screen, row);
    EXPECT_TRUE(sign->isEnabled());
    ASSERT_TRUE(press(*screen->documents().box(2)));
    EXPECT_FALSE(sign->isEnabled());
    ASSERT_TRUE(press(*screen->documents().box(2)));
    ASSERT_TRUE(sign->isEnabled());

    sim().clearRequests();
    ASSERT_TRUE(press(*sign));
    settle();
    auto contracts = requestsOf(500, 302);
    ASSERT_EQ(contracts.size(), 1u);
    expectWhole(contracts[0], "tc_mfuncno=500&tc_sfuncno=302&" + session() + "&fund_company=98&fund_code=" + CashProductIdentity::kFundCode
            + "&sign_risk_notice=1");
    EXPECT_EQ(alert(), (std::vector<std::string> { SignUp::kContractSigned, "" }));
    answerSheet("确定");
    EXPECT_EQ(statusOf(*screen, SignUp::kThirdStatus), "已签订");
    EXPECT_FALSE(screen->thirdView()->isHidden());
    EXPECT_EQ(product().contractStatus(accounts().normalAccount), "2");
    EXPECT_FALSE(product().contractStatus(accounts().creditAccount));
}

TEST_F(CashProductSignUpTest, AnAddressThatHasNotArrivedOrIsNoWebAddressOpensNothing)
{
    // The documents' addresses are of another scheme: nothing opens, nothing counts as read.
    product().setDocumentBase([] { return std::string("file:///etc"); });
    auto screen = openSignUp();
    ASSERT_TRUE(screen);
    ASSERT_TRUE(screen->mytcrs());
    ASSERT_TRUE(press(*screen->agreementBlock().agreement));
    settle();
    EXPECT_EQ(harness.topScreen(), container.get());
    ASSERT_TRUE(press(*screen->agreementBlock().box));
    EXPECT_FALSE(screen->agreementBlock().sign->isEnabled());

    app->m_Signed = true;
    ASSERT_TRUE(press(*screen->documents().documentButton(1)));
    settle();
    EXPECT_EQ(harness.topScreen(), container.get());
    EXPECT_FALSE(screen->documents().isRead(1));
}

TEST_F(CashProductSignUpTest, AnAgreementNotYetLoadedOpensNothing)
{
    // The agreement's answer never comes: the tab's request is answered with an error.
    sim().setHandler(501, 30, [](const SimRequest&) { return SimReply::error("系统维护中"); });
    auto screen = openSignUp();
    ASSERT_TRUE(screen);
    EXPECT_EQ(alert(), (std::vector<std::string> { "系统维护中", "" }));
    answerSheet("确定");
    EXPECT_FALSE(screen->mytcrs());
    ASSERT_TRUE(press(*screen->agreementBlock().agreement));
    settle();
    EXPECT_EQ(harness.topScreen(), container.get());
    // The chain stopped at the failed step.
    EXPECT_TRUE(requestsOf(500, 303).empty());
    EXPECT_FALSE(screen->m_loadFinishValue());
}

TEST_F(CashProductSignUpTest, AbandoningAsksFirstAndLeavesTheWholeProduct)
{
    auto screen = openSignUp();
    ASSERT_TRUE(screen);
    ASSERT_EQ(stack()->viewControllers().back(), container);
    ASSERT_TRUE(press(*screen->agreementBlock().refuse));
    auto texts = harness.alertTexts();
    ASSERT_TRUE(texts);
    EXPECT_EQ(texts->title, SignUp::kLeaveQuestion);
    EXPECT_EQ(texts->buttons, (std::vector<std::string> { "确定", "取消" }));
    answerSheet("取消");
    EXPECT_EQ(harness.topScreen(), container.get());
    tapIn(*screen->notSignContractView(), "我不同意签署");
    answerSheet("确定");
    EXPECT_NE(harness.topScreen(), container.get());
}

TEST_F(CashProductSignUpTest, FailedAndOtherShapedAnswersChangeNothing)
{
    struct Case {
        const char* name;
        std::function<void()> arrange;
        std::vector<std::string> alert;
    };
    const std::vector<Case> cases = {
        { "error set", [this] { sim().setHandler(500, 43, [](const SimRequest&) { return SimReply::error("柜台繁忙"); }); }, { "柜台繁忙", "" } },
        { "undecodable", [this] { scriptRaw(43, Bytes { 1, 2, 3, 4, 5 }); }, { "数据解析错误", "" } },
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.arrange();
        sim().clearRequests();
        auto screen = openSignUp();
        ASSERT_TRUE(screen);
        EXPECT_EQ(alert(), c.alert);
        answerSheet("确定");
        // Nothing advanced: no agreement asked, the steps as they were built.
        EXPECT_TRUE(requestsOf(501, 30).empty());
        EXPECT_EQ(statusOf(*screen, SignUp::kFirstStatus), "未开通");
        EXPECT_EQ(screen->m_Frame_status(), SignUp::kTAAccounts);
        stack()->popViewControllerAnimated(false);
        settle();
        sim().restoreStandardHandlers();
    }

    // A 301 in another shape and a 302 without a serial number change nothing and say nothing.
    desk().signatureAnswer = SimFundDesk::SignatureAnswer::OtherShape;
    desk().contractWithoutSerial = true;
    app->m_Signed = false;
    auto screen = openSignUp();
    ASSERT_TRUE(screen);
    ASSERT_TRUE(press(*screen->agreementBlock().agreement));
    settle();
    goBack();
    ASSERT_TRUE(press(*screen->agreementBlock().box));
    ASSERT_TRUE(press(*screen->agreementBlock().sign));
    settle();
    EXPECT_TRUE(alert().empty());
    EXPECT_FALSE(signedFlag());
    EXPECT_EQ(statusOf(*screen, SignUp::kSecondStatus), "未签订");
    // Signed elsewhere since: the server takes the contract.
    app->m_Signed = true;
    accounts().setClientRights("e");
    for (size_t row = 0; row < 4; ++row)
        readAndTick(*screen, row);
    tapIn(*screen->notSignContractView(), "我同意签署");
    EXPECT_TRUE(alert().empty());
    EXPECT_EQ(statusOf(*screen, SignUp::kThirdStatus), "未签订");
    EXPECT_FALSE(product().contractStatus(accounts().normalAccount));
}
