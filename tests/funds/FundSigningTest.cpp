// The fund signing screen against the simulator: 316 then 43 on every appearance, the TA match, the
// agreement step from the client rights or a 301, the documents read and ticked, the contract (302) and
// the leave rule, the content server's failures, and the answers that change nothing.
#include "platform/ui/UIAlertView.h"
#include "platform/ui/UIToastView.h"
#include "platform/ui/UIWebView.h"
#include "sim/SimContentServer.h"
#include "tests/funds/FundFixture.h"
#include "trade/kit/RMQTContractDetailViewController.h"

namespace {

using Screen = RMQTSignatureAndContractViewController;

// openUnopened() and openOpened() fix the answer to step one in advance, since the TA code either
// is or is not among the customer's accounts. sent() empties the request log as it reads it, so a
// test calls it once to throw away earlier traffic and again to see what its own action sent.
class FundSigningTest : public FundFixture {
protected:
    // The screen with the TA the customer has no account at ("98" 深市TA) or has one at ("01" 澄岚基金).
    std::shared_ptr<Screen> openUnopened() { return openSigning("98", "深市TA"); }
    std::shared_ptr<Screen> openOpened() { return openSigning("01", "澄岚基金"); }

    // Finds the label by its tag inside contentView. A tag that is missing or belongs to another
    // kind of view gives an empty string, so the comparison fails instead of the test crashing.
    std::string status(Screen& screen, int tag)
    {
        auto label = std::dynamic_pointer_cast<UILabel>(screen.contentView->viewWithTag(tag));
        return label ? label->text() : std::string();
    }
    // The sign button is found through the same lookup by tag as the tick boxes.
    std::shared_ptr<UIButton> signButton(Screen& screen) { return box(screen, Screen::kThirdSignButton); }

    // The sub-functions of the trade requests since the last look, oldest first (then forgotten).
    std::vector<int> sent() { return subFunctions(); }
};

}

TEST_F(FundSigningTest, EveryAppearanceAsksTheCustomerThenTheTAAccountsAndTheMatchSwitchesStepOne)
{
    // The log has to be empty before the screen opens, because the count of two below covers
    // everything sent since this point.
    sim().clearRequests();
    auto screen = openUnopened();
    auto requests = tradeRequests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].function, SimFunction(500, 316));
    // Past the function pairs, each is the session and nothing more of the screen's own.
    ASSERT_TRUE(requests[0].decryptedData);
    // Comparing one character past the session, the "&", makes sure its last value ends there and
    // is not just the beginning of a longer one.
    EXPECT_EQ(requests[0].decryptedData->substr(0, normalSession.size() + 1), normalSession + "&");
    expectLastRequest(43, signingRequest(43));
    EXPECT_TRUE(requests[0].encrypted);
    EXPECT_EQ(sim().content().lastProjectCode(), "160105");
    EXPECT_EQ(sim().content().projectUrlRequests(), 1u);

    // No account has the TA code 98, so step one stays undone and only the body with the opening
    // button may show.
    EXPECT_FALSE(screen->firstStep());
    EXPECT_EQ(status(*screen, Screen::kFirstStatus), "未开通");
    EXPECT_FALSE(screen->firstNotOpenView()->isHidden());
    EXPECT_TRUE(screen->firstOpenView()->isHidden());
    EXPECT_TRUE(buttonIn(*screen->firstNotOpenView(), "开通深市TA"));
    harness.screenshot("fund-signing-unsigned");

    // The account is opened elsewhere; coming back from a document page asks both again.
    auto accounts = desk().taAccounts();
    // The list is a copy of the desk's, so the new entry counts only once setTAAccounts() has put
    // it back.
    accounts.push_back({ "98", "深市TA", "9800000001" });
    desk().setTAAccounts(accounts);
    // Drops what was logged so far, so that the comparison after goBack() sees only the requests
    // of the return.
    sent();
    tapIn(*screen->secondNotSignView(), "电子签名约定书");
    ASSERT_TRUE(dynamic_cast<RMQTContractDetailViewController*>(harness.topScreen()));
    goBack();
    // The order matters as well as the pair: 316 goes first. The document page in between adds no
    // trade request of its own.
    EXPECT_EQ(sent(), (std::vector<int> { 316, 43 }));
    EXPECT_TRUE(screen->firstStep());
    EXPECT_EQ(status(*screen, Screen::kFirstStatus), "已开通");
    EXPECT_TRUE(screen->firstNotOpenView()->isHidden());
    EXPECT_FALSE(screen->firstOpenView()->isHidden());
    // The addresses were fetched once, when the view loaded.
    EXPECT_EQ(sim().content().projectUrlRequests(), 1u);

    // And back again when the account is gone.
    desk().setTAAccounts({});
    tapIn(*screen->secondNotSignView(), "电子签名约定书");
    goBack();
    // The match is worked out afresh from every answer to 43, so a step that was done can become
    // undone again.
    EXPECT_FALSE(screen->firstStep());
    EXPECT_EQ(status(*screen, Screen::kFirstStatus), "未开通");
}

TEST_F(FundSigningTest, TheAccountDetailsAreShownAsTheCustomerInformation)
{
    // The customer information belongs to step 3, which refuses its controls until the agreement
    // is signed, so the login has to carry the right "e".
    logInWithRights("e");
    auto screen = openOpened();
    EXPECT_EQ(screen->strAccountInfo(),
        "客户姓名：王小明\n证件类型：身份证\n证件号码：110101198001010019\n联系电话：13800138000\n邮政编码：100033\n联系地址：北京市西城区金融大街 8 号");
    tapIn(*screen->documentsView(), "客户信息确认");
    // The information opens as a message box, title first and then the text, and not as a pushed
    // page. That is why the signing screen is still on top afterwards.
    EXPECT_EQ(boxTexts(), (std::vector<std::string> { "客户信息确认", screen->strAccountInfo() }));
    closeBox();
    EXPECT_TRUE(boxTexts().empty());
    EXPECT_EQ(harness.topScreen(), screen.get());
}

TEST_F(FundSigningTest, TheClientRightsAndTheAppsKnowledgeDecideStepTwo)
{
    // appSigned is the app's flag as it stands before the screen opens. signedBody and
    // stepThreeWorks are kept apart because the flag alone unlocks step 3 without switching step
    // two to its signed body.
    struct Case {
        const char* name;
        std::string rights;
        bool appSigned;
        bool signedBody;
        double height;
        bool stepThreeWorks;
    };
    // The right counts wherever the "e" stands, as in "0eK". The last row has no "e" but a set
    // flag: the body stays at its unsigned height of 250, yet step 3 works.
    const Case cases[] = {
        { "no e", "", false, false, 250, false },
        { "other rights", "0KH", false, false, 250, false },
        { "e among others", "0eK", false, true, 110, true },
        { "signed earlier in the app", "", true, false, 250, true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        logInWithRights(c.rights);
        // Set on every pass, false included, so that a flag left on by an earlier pass cannot
        // unlock step 3 in this one.
        app->m_Signed = c.appSigned;
        auto screen = openOpened();
        EXPECT_EQ(screen->secondSignView()->isHidden(), !c.signedBody);
        EXPECT_EQ(screen->secondNotSignView()->isHidden(), c.signedBody);
        EXPECT_EQ(screen->secondViewHight(), c.height);
        EXPECT_EQ(status(*screen, Screen::kSecondStatus), c.signedBody ? "已签订" : "未签订");
        // Three headers of 40, the step-one body of 100, the step-two body and the step-three body
        // of 300. Unsigned that is 770, signed 630.
        EXPECT_EQ(screen->contentHight(), 40 + 100 + 40 + c.height + 40 + 300);
        EXPECT_EQ(screen->contentView->contentSize().height, screen->contentHight());
        EXPECT_EQ(screen->secondStep(), c.signedBody);
        // Opening the screen with the right turns the app's flag on, but a login without the right
        // does not turn it off: in the last case it is still true.
        EXPECT_EQ(app->m_Signed, c.signedBody || c.appSigned);
        EXPECT_EQ(screen->bSignStatus(), c.stepThreeWorks);

        // A step-3 control: the customer information, or the refusal while unsigned.
        tapIn(*screen->documentsView(), "客户信息确认");
        if (c.stepThreeWorks) {
            EXPECT_EQ(boxTexts().front(), "客户信息确认");
            closeBox();
            EXPECT_TRUE(alertTitles().empty());
        } else {
            // The refusal is an alert while the information is a message box, so the empty box
            // shows that the information did not open behind the alert.
            EXPECT_TRUE(boxTexts().empty());
            auto texts = harness.alertTexts();
            ASSERT_TRUE(texts);
            EXPECT_EQ(texts->title, "温馨提示");
            EXPECT_EQ(texts->message, Screen::kSignFirst);
            EXPECT_EQ(texts->buttons, std::vector<std::string> { "确定" });
            dismissAlerts();
            // Ticking and signing are refused the same way, and nothing is sent.
            sent();
            ASSERT_TRUE(press(*box(*screen, Screen::kRiskBox)));
            harness.runUntilIdle();
            EXPECT_EQ(alertTitles(), std::vector<std::string> { "温馨提示" });
            dismissAlerts();
            // Called directly because the button is disabled without the four ticks. This reaches
            // the check inside signContract() itself.
            screen->signContract();
            settle();
            EXPECT_EQ(alertTitles(), std::vector<std::string> { "温馨提示" });
            dismissAlerts();
            EXPECT_TRUE(sent().empty());
        }
        // Takes the screen off the stack so that the next case opens a new one, which reads the
        // rights and the flag again.
        stack()->popViewControllerAnimated(false);
        settle();
    }
}

TEST_F(FundSigningTest, TheAgreementIsReadTickedAndSignedThroughTheCounter)
{
    auto screen = openOpened();
    auto agree = screen->signTermActionButton();
    EXPECT_FALSE(agree->isEnabled());
    // Ticking before reading: the notice, and the box stays empty.
    ASSERT_TRUE(press(*screen->agreementBox()));
    harness.runUntilIdle();
    EXPECT_TRUE(harness.findLabel(Screen::kReadFirst));
    EXPECT_EQ(imageOf(*screen->agreementBox()), "checkbox");
    EXPECT_FALSE(agree->isEnabled());
    // Gives the notice time to go away before the screen is used further.
    harness.wait(1.5);

    tapIn(*screen->secondNotSignView(), "电子签名约定书");
    auto* page = dynamic_cast<RMQTContractDetailViewController*>(harness.topScreen());
    ASSERT_TRUE(page);
    EXPECT_EQ(page->title(), "电子签名约定书");
    // The page gets the address the content server handed out for the agreement, so this also
    // checks that the right one of the fetched addresses was used.
    EXPECT_EQ(page->myURL(), contentBase() + "/" + SimContentServer::kSignatureAgreementPage);
    goBack();
    // The second press must change nothing: once ticked, the agreement box stays ticked and the
    // button enabled. The boxes of step 3 behave differently and can be unticked.
    for (int round = 0; round < 2; ++round) {
        ASSERT_TRUE(press(*screen->agreementBox()));
        harness.runUntilIdle();
        EXPECT_EQ(imageOf(*screen->agreementBox()), "checkedbox");
        EXPECT_TRUE(agree->isEnabled());
    }

    // Taken while the unsigned body is still showing, because the answer to 301 moves step 3.
    const double thirdTop = screen->documentsView()->frame().origin.y;
    sent();
    ASSERT_TRUE(press(*agree));
    settle();
    // The request asks for the same letter that the login rights carry, so after a successful 301
    // the rights and the screen agree.
    expectLastRequest(301, signingRequest(301, "&client_rights=e"));
    EXPECT_EQ(boxTexts(), (std::vector<std::string> { "提示", Screen::kAgreementSigned }));
    closeBox();
    // The app's flag, bSignStatus() and secondStep() have to change together. With the flag alone,
    // step 3 would work while step two still showed its unsigned body.
    EXPECT_TRUE(app->m_Signed);
    EXPECT_TRUE(screen->bSignStatus());
    EXPECT_TRUE(screen->secondStep());
    EXPECT_EQ(status(*screen, Screen::kSecondStatus), "已签订");
    EXPECT_TRUE(screen->secondNotSignView()->isHidden());
    EXPECT_FALSE(screen->secondSignView()->isHidden());
    // Step 3 moved up by the difference of the two bodies.
    EXPECT_EQ(screen->documentsView()->frame().origin.y, thirdTop - 140);
    // thirdView and documentsView share one place in the layout, so both have to move even though
    // only one of them is visible. The distance is 250 - 110 = 140.
    EXPECT_EQ(screen->thirdView()->frame().origin.y, thirdTop - 140);
    // The header of step 3 sits 40 above its body and has to move by the same 140, or a gap would
    // open between them.
    EXPECT_EQ(screen->contentView->viewWithTag(Screen::kThirdHeader)->frame().origin.y, thirdTop - 140 - 40);
    EXPECT_EQ(screen->contentHight(), 40 + 100 + 40 + 110 + 40 + 300);
    // The server keeps it: a later login carries the right.
    EXPECT_NE(accounts().clientRights().find('e'), std::string::npos);
    harness.screenshot("fund-signing-agreement-signed");

    // The signed body's button opens the same page.
    tapIn(*screen->secondSignView(), "电子签名约定书");
    ASSERT_TRUE(dynamic_cast<RMQTContractDetailViewController*>(harness.topScreen()));
    goBack();
}

TEST_F(FundSigningTest, AnAgreementAnswerOfAnotherShapeOrAnErrorChangesNothing)
{
    auto screen = openOpened();
    // Reading comes before ticking and ticking before signing. Without both, the sign button would
    // be disabled and no 301 would go out.
    tapIn(*screen->secondNotSignView(), "电子签名约定书");
    goBack();
    ASSERT_TRUE(press(*screen->agreementBox()));
    harness.runUntilIdle();

    // The reply arrives and is no error, but it is not what the screen accepts as a signature. The
    // screen then stays silent: no success box, no error box and no change of state.
    desk().signatureAnswer = SimFundDesk::SignatureAnswer::OtherShape;
    sent();
    tapIn(*screen->secondNotSignView(), "同意签署");
    // Shows that the request did go out, so the unchanged state below comes from the answer and
    // not from a button that did nothing.
    EXPECT_EQ(sent(), std::vector<int> { 301 });
    EXPECT_TRUE(boxTexts().empty());
    EXPECT_FALSE(app->m_Signed);
    EXPECT_FALSE(screen->secondStep());
    EXPECT_EQ(status(*screen, Screen::kSecondStatus), "未签订");

    sim().addFault(SimFault::errorSet("柜台忙，请稍后再试", 1, SimFunction { 500, 301 }));
    // The tick and the enabled button survive the first failed try, so the customer can sign again
    // without reading or ticking anew.
    tapIn(*screen->secondNotSignView(), "同意签署");
    // Errors of the counter come under the title "错误提示", while the screen's own results come under
    // "提示".
    EXPECT_EQ(boxTexts(), (std::vector<std::string> { "错误提示", "柜台忙，请稍后再试" }));
    closeBox();
    EXPECT_FALSE(app->m_Signed);
    EXPECT_TRUE(screen->secondSignView()->isHidden());
}

TEST_F(FundSigningTest, TheContractIsSignedOnlyWithAllFourDocumentsReadAndTicked)
{
    // The right "e" unlocks step 3, while the TA without an account keeps step one undone. The
    // screen therefore stays open after the contract and its final state can be checked.
    logInWithRights("e");
    auto screen = openUnopened();
    // A box of a document never opened: the notice, and it stays unticked.
    ASSERT_TRUE(press(*box(*screen, Screen::kRiskBox)));
    harness.runUntilIdle();
    EXPECT_TRUE(harness.findLabel(Screen::kReadFirst));
    EXPECT_EQ(imageOf(*box(*screen, Screen::kRiskBox)), "checkbox");
    harness.wait(1.5);

    readAll(*screen);
    // Three of four leave signing off; the fourth turns it on; unticking any turns it off again.
    for (int tag : { Screen::kInfoBox, Screen::kRiskBox, Screen::kIntroductionBox }) {
        ASSERT_TRUE(press(*box(*screen, tag)));
        harness.runUntilIdle();
        EXPECT_EQ(imageOf(*box(*screen, tag)), "checkedbox");
        // Checked after the first, second and third tick. The loop leaves out kContractBox, so the
        // button must still be off each time.
        EXPECT_FALSE(signButton(*screen)->isEnabled());
    }
    ASSERT_TRUE(press(*box(*screen, Screen::kContractBox)));
    harness.runUntilIdle();
    EXPECT_TRUE(signButton(*screen)->isEnabled());
    // A second press on a box of step 3 unticks it, and the sign button follows the four boxes on
    // every press, in both directions.
    ASSERT_TRUE(press(*box(*screen, Screen::kRiskBox)));
    harness.runUntilIdle();
    EXPECT_EQ(imageOf(*box(*screen, Screen::kRiskBox)), "checkbox");
    EXPECT_FALSE(signButton(*screen)->isEnabled());
    ASSERT_TRUE(press(*box(*screen, Screen::kRiskBox)));
    harness.runUntilIdle();
    EXPECT_TRUE(signButton(*screen)->isEnabled());

    // Without the TA account: "报入成功！" and the screen stays.
    sent();
    ASSERT_TRUE(press(*signButton(*screen)));
    settle();
    // fund_company is the TA code the screen was opened with and fund_code the fund's own code.
    expectLastRequest(302, signingRequest(302, "&fund_company=98&fund_code=160105&sign_risk_notice=1"));
    EXPECT_EQ(boxTexts(), (std::vector<std::string> { "提示", Screen::kContractSigned }));
    // One press leaves exactly one contract at the desk.
    ASSERT_EQ(desk().contracts().size(), 1u);
    EXPECT_EQ(desk().contracts()[0].fundCode, "160105");
    EXPECT_TRUE(screen->thirdStep());
    EXPECT_EQ(status(*screen, Screen::kThirdStatus), "已签订");
    // The signed body takes the place of the document list, so one of the two has to be hidden
    // when the other shows.
    EXPECT_FALSE(screen->thirdView()->isHidden());
    EXPECT_TRUE(screen->documentsView()->isHidden());
    // The signed body is 190 lower than the document list, 110 instead of 300, which gives 630 -
    // 190 = 440.
    EXPECT_EQ(screen->contentHight(), 40 + 100 + 40 + 110 + 40 + 300 - 190);
    harness.screenshot("fund-signing-contract-signed");
    closeBox();
    // Steps two and three are done but step one is not, so closing the box must not leave the
    // screen.
    EXPECT_EQ(harness.topScreen(), screen.get());

    // The contract list opens titled "电子合同" with its link.
    tapIn(*screen->thirdView(), "电子合同详情");
    // The cast settles only the base class, so the class name is compared as well to pin down the
    // exact screen.
    auto* list = dynamic_cast<KAVViewControllers*>(harness.topScreen());
    ASSERT_TRUE(list);
    EXPECT_EQ(AppHarness::className(list), "RMQTLCCPContractViewController");
    EXPECT_EQ(list->title(), "电子合同");
    EXPECT_EQ(list->viewMenu()->link(), Screen::kContractLink);
}

TEST_F(FundSigningTest, WithAllThreeStepsDoneTheScreenLeavesAfterTheContract)
{
    logInWithRights("e");
    auto screen = openOpened();
    // A precondition: step one comes from the TA account "01" and step two from the right "e", so
    // the contract is the last step missing.
    ASSERT_TRUE(screen->firstStep());
    readAll(*screen);
    tickAll(*screen);
    ASSERT_TRUE(press(*signButton(*screen)));
    settle();
    EXPECT_EQ(boxTexts(), (std::vector<std::string> { "提示", Screen::kContractSigned }));
    // The leave comes after the message box is closed, and the wait lets it finish before the
    // stack is looked at.
    closeBox();
    harness.wait(1);
    EXPECT_NE(harness.topScreen(), screen.get());
    EXPECT_EQ(stack()->viewControllers().size(), 1u);
}

TEST_F(FundSigningTest, AContractAnswerWithoutASerialNumberChangesNothing)
{
    logInWithRights("e");
    auto screen = openOpened();
    readAll(*screen);
    tickAll(*screen);
    // The reply to 302 then comes without the serial number, which the screen takes as its proof
    // that the contract was accepted.
    desk().contractWithoutSerial = true;
    sent();
    ASSERT_TRUE(press(*signButton(*screen)));
    settle();
    EXPECT_EQ(sent(), std::vector<int> { 302 });
    EXPECT_TRUE(boxTexts().empty());
    EXPECT_FALSE(screen->thirdStep());
    EXPECT_EQ(status(*screen, Screen::kThirdStatus), "未签订");
    // The documents stay in view, so the customer still has the way to sign.
    EXPECT_FALSE(screen->documentsView()->isHidden());
    EXPECT_EQ(harness.topScreen(), screen.get());
}

TEST_F(FundSigningTest, EveryContentServerFailureLeavesTheDocumentButtonsWithTheAlert)
{
    logInWithRights("e");
    using Mode = SimContentServer::ProjectUrls;
    // An address with another scheme is treated like a missing one, and an answer that comes too
    // late is not used either.
    const std::pair<const char*, Mode> cases[] = {
        { "unreachable", Mode::Unreachable },
        { "IsSuccess false", Mode::NotSuccess },
        { "JSON null", Mode::NullAddresses },
        { "another scheme", Mode::OtherScheme },
        { "slower than the wait", Mode::Slow },
    };
    for (const auto& [name, mode] : cases) {
        SCOPED_TRACE(name);
        // Has to be set before the screen opens, because the addresses are fetched only once, when
        // the view loads.
        sim().content().projectUrls = mode;
        auto screen = openOpened();
        EXPECT_FALSE(screen->strESignAppoint());
        EXPECT_FALSE(screen->strRiskInfo());
        EXPECT_FALSE(screen->strProdInfo());
        EXPECT_FALSE(screen->strEContract());
        // The customer information is left out here because it is built from the answer to 316 and
        // needs no address.
        for (auto* title : { "风险揭示书", "产品说明书", "资产管理合同" }) {
            tapIn(*screen->documentsView(), title);
            EXPECT_EQ(harness.topScreen(), screen.get());
            EXPECT_EQ(boxTexts(), (std::vector<std::string> { "提示", Screen::kBadAddress }));
            closeBox();
        }
        // The login carries "e", so the agreement is reached through the signed body's button.
        tapIn(*screen->secondSignView(), "电子签名约定书");
        EXPECT_EQ(boxTexts(), (std::vector<std::string> { "提示", Screen::kBadAddress }));
        closeBox();
        // Nothing was read, so nothing can be ticked.
        ASSERT_TRUE(press(*box(*screen, Screen::kContractBox)));
        harness.runUntilIdle();
        EXPECT_EQ(imageOf(*box(*screen, Screen::kContractBox)), "checkbox");
        harness.wait(1.5);
        // The next mode needs a new screen, since this one would not fetch the addresses again.
        stack()->popViewControllerAnimated(false);
        settle();
    }
}

TEST_F(FundSigningTest, AnswerFailuresAreToldAndNothingFollows)
{
    // arm is a stored function, so each fault is set up only when its own case runs and cannot hit
    // an earlier opening.
    struct Case {
        const char* name;
        std::function<void()> arm;
        std::string message;
    };
    // With no message in the error set, the screen falls back to a text of its own. A reply
    // without a record set and a reply that cannot be decoded have separate texts.
    const Case cases[] = {
        { "error set", [&] { sim().addFault(SimFault::errorSet("客户不存在", 1, SimFunction { 500, 316 })); }, "客户不存在" },
        { "error set without a message", [&] { sim().addFault(SimFault::errorSet("", 1, SimFunction { 500, 316 })); }, "服务器返回错误！" },
        { "no record set", [&] { sim().addFault(SimFault(SimFault::Kind::EmptyReply, 1, SimFunction { 500, 316 })); }, "数据返回为空" },
        { "undecodable", [&] { scriptRaw(316, Bytes { 'n', 'o', ' ', 's', 'e', 't' }); }, "数据解析错误" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.arm();
        // Cleared after arming and before opening, so that sent() below lists only what this
        // opening asked.
        sim().clearRequests();
        auto screen = openUnopened();
        EXPECT_EQ(boxTexts(), (std::vector<std::string> { "错误提示", c.message }));
        // The TA accounts are not asked after a failed 316.
        EXPECT_EQ(sent(), std::vector<int> { 316 });
        EXPECT_TRUE(screen->strAccountInfo().empty());
        closeBox();
        EXPECT_EQ(harness.topScreen(), screen.get());
        // Undoes the scripted answer to 316, so that the cases do not depend on their order.
        sim().restoreStandardHandlers();
        stack()->popViewControllerAnimated(false);
        settle();
    }
}

TEST_F(FundSigningTest, DisagreeingAsksFirstAndOnlyConfirmingLeaves)
{
    auto screen = openOpened();
    // The second button belongs to step 3 but works while the agreement is unsigned. It asks its
    // question instead of giving the refusal that the customer information, the tick box and the
    // signing give.
    const std::pair<UIView*, const char*> buttons[] = { { screen->secondNotSignView().get(), "不同意" },
        { screen->documentsView().get(), "我不同意签署" } };
    for (const auto& [body, title] : buttons) {
        SCOPED_TRACE(title);
        tapIn(*body, title);
        auto texts = harness.alertTexts();
        ASSERT_TRUE(texts);
        EXPECT_EQ(texts->title, Screen::kLeaveQuestion);
        // The question is the alert's title, and its message stays empty.
        EXPECT_EQ(texts->message, "");
        EXPECT_EQ(texts->buttons, (std::vector<std::string> { "确定", "取消" }));
        // Cancelling keeps the same screen on top, so the loop can go on with the next button and
        // no reopening.
        ASSERT_TRUE(harness.tapAlertButton("取消"));
        settle();
        EXPECT_EQ(harness.topScreen(), screen.get());
    }
    tapIn(*screen->documentsView(), "我不同意签署");
    ASSERT_TRUE(harness.tapAlertButton("确定"));
    settle();
    EXPECT_NE(harness.topScreen(), screen.get());
}

TEST_F(FundSigningTest, StepOnesButtonOpensTheAccountOpeningForTheFundsTA)
{
    auto screen = openUnopened();
    tapIn(*screen->firstNotOpenView(), "开通深市TA");
    auto* opening = dynamic_cast<KAVJJNewAccount*>(harness.topScreen());
    ASSERT_TRUE(opening);
    EXPECT_EQ(opening->flagForHoskarn(), 1);
    EXPECT_EQ(opening->strJJName(), "深市TA");
    EXPECT_EQ(opening->viewMenu()->link(), "of_jjkh");
    // The account opening starts on its risk page. Confirming there leads to the form, which the
    // change of title shows.
    EXPECT_EQ(opening->title(), KAVJJNewAccount::kRiskTitle);
    EXPECT_EQ(opening->fundcompony()->text(), "深市TA");
    tapIn(*opening->m_fundQueryView(), "确定");
    EXPECT_EQ(opening->title(), KAVJJNewAccount::kTitle);
    // Opened there, the account shows on step 1 on the way back.
    tapIn(*opening->contentView, "确 定");
    // Confirms the alert raised by the form's button, whose own title is written "确 定" with a
    // space and so differs from the alert's.
    ASSERT_TRUE(harness.tapAlertButton("确定"));
    settle();
    EXPECT_EQ(boxTexts(), (std::vector<std::string> { "提示", KAVJJNewAccount::kOpened }));
    // Emptied before the box is closed, because closing it leads back to the signing screen, whose
    // appearance sends the two requests expected below.
    sent();
    closeBox();
    harness.wait(1);
    EXPECT_EQ(harness.topScreen(), screen.get());
    EXPECT_EQ(sent(), (std::vector<int> { 316, 43 }));
    EXPECT_TRUE(screen->firstStep());
}
