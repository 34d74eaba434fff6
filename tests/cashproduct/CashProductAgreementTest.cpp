// The electronic-signature agreement page: its load (the menu item's link with the session), the
// delegate's news, reading before ticking, "同意签署" through the base refresh (301 with client_rights
// "e"), "不同意", and the signature rule that every signing screen shares.
#include "tests/cashproduct/CashProductFixture.h"
#include "trade/kit/ElectronicSignature.h"

namespace {

using Agreement = RMQTLCCPContractSignViewController;

// Keeps the delegate calls in order and is not emptied, so each check compares the whole history
// of the test.
class AgreementRecorder : public RMQTLCCPContractSignViewControllerDelegate {
public:
    void resetStatus() override { news.push_back("reset"); }
    void loadTheAgreementViewComplate() override { news.push_back("loaded"); }
    std::vector<std::string> news;
};

class CashProductAgreementTest : public CashProductFixture {
protected:
    // Delegate and menu link are set before the push, because showing the page starts its load.
    // After settle the load has been sent and answered.
    std::shared_ptr<Agreement> pushAgreement()
    {
        auto page = std::make_shared<Agreement>();
        page->setDelegate(recorder);
        auto menu = std::make_shared<KAVMenu>();
        menu->setLink("LCCPSignature?tc_mfuncno=501&tc_sfuncno=30");
        page->setViewMenu(menu);
        stack()->pushViewController(page, false);
        settle();
        return page;
    }
    // The session text with the value of client_rights replaced by "e". The 14 is the length of
    // "client_rights=", and the value runs to the next '&' or to the end, so
    // "client_rights=ab&x=1" gives "client_rights=e&x=1". The field must be present in
    // normalSession.
    std::string sessionWithRightsE() const
    {
        std::string text = normalSession;
        const size_t at = text.find("client_rights=") + 14;
        return text.replace(at, text.find('&', at) - at, "e");
    }

    std::shared_ptr<AgreementRecorder> recorder { std::make_shared<AgreementRecorder>() };
};

}

TEST_F(CashProductAgreementTest, ItLoadsTheAgreementReadsTicksAndSigns)
{
    // Only the requests of the page itself are to be counted below.
    sim().clearRequests();
    auto page = pushAgreement();
    auto loads = requestsOf(501, 30);
    ASSERT_EQ(loads.size(), 1u);
    expectWhole(loads[0], "tc_mfuncno=501&tc_sfuncno=30&" + session());
    EXPECT_TRUE(loads[0].encrypted);
    EXPECT_EQ(page->title(), Agreement::kTitle);
    EXPECT_EQ(recorder->news, (std::vector<std::string> { "loaded" }));
    ASSERT_TRUE(page->mytcrs());
    EXPECT_EQ(page->mytcrs()->toStringWithFieldName("htmllink"), documentAddress(0));
    harness.screenshot("cashproduct-agreement");

    // A tap before the reading brings the notice and leaves the sign button off.
    ASSERT_TRUE(harness.tap(*page->acceptanceBox()));
    harness.runUntilIdle();
    EXPECT_TRUE(harness.findLabel(Agreement::kReadFirst));
    // The notice goes after a second.
    harness.wait(1.1);
    EXPECT_FALSE(page->signTermActionButton()->isEnabled());

    // The button is kept in a variable because the document is opened a second time after "不同意".
    auto agreement = harness.findButton("电子签名约定书");
    ASSERT_TRUE(agreement);
    ASSERT_TRUE(harness.tap(*agreement));
    settle();
    expectDocumentPageAndLeave("电子签名约定书", documentAddress(0));
    ASSERT_TRUE(harness.tap(*page->acceptanceBox()));
    ASSERT_TRUE(page->signTermActionButton()->isEnabled());
    EXPECT_EQ(imageOf(*page->acceptanceBox()), "checkedbox");

    // "不同意" clears the tick and the reading.
    ASSERT_TRUE(harness.tap(*harness.findButton("不同意")));
    EXPECT_FALSE(page->signTermActionButton()->isEnabled());
    EXPECT_FALSE(page->m_bReadContractValue());
    ASSERT_TRUE(harness.tap(*page->acceptanceBox()));
    EXPECT_FALSE(page->signTermActionButton()->isEnabled());
    harness.wait(1.1);
    ASSERT_TRUE(harness.tap(*agreement));
    settle();
    goBack();
    ASSERT_TRUE(harness.tap(*page->acceptanceBox()));
    ASSERT_TRUE(page->signTermActionButton()->isEnabled());

    // "同意签署": half a second later, through the base refresh.
    sim().clearRequests();
    ASSERT_TRUE(harness.tap(*page->signTermActionButton()));
    // runUntilIdle handles the tap but does not pass the half second, so no 301 may be out yet.
    // The settle after it runs past the delay.
    harness.runUntilIdle();
    EXPECT_TRUE(requestsOf(500, 301).empty());
    settle();
    auto signs = requestsOf(500, 301);
    ASSERT_EQ(signs.size(), 1u);
    // The request differs from the plain session only in its rights, which are sent as "e".
    expectWhole(signs[0], "tc_mfuncno=500&tc_sfuncno=301&" + sessionWithRightsE());
    EXPECT_EQ(alert(), (std::vector<std::string> { Agreement::kSigned, "" }));
    answerSheet("确定");
    // The history is cumulative: "loaded" is from the first load and "reset" from the signing.
    EXPECT_EQ(recorder->news, (std::vector<std::string> { "loaded", "reset" }));
    EXPECT_TRUE(signedFlag());
    EXPECT_EQ(harness.topScreen(), page.get());
}

TEST_F(CashProductAgreementTest, TheSimulatorSignsBy301AloneNotByTheRightsTheRequestCarries)
{
    // The rights the request carries do not sign: a 303 carrying "client_rights=e" leaves them as they were.
    accounts().setClientRights("");
    // The simulator's account and the session both start without rights, so an 'e' found at the
    // end can only come from the signing.
    logInWithRights("");
    auto page = pushAgreement();
    EXPECT_EQ(accounts().clientRights().find('e'), std::string::npos);
    // A 301 signs, whatever rights it carries.
    ASSERT_TRUE(harness.tap(*harness.findButton("电子签名约定书")));
    settle();
    goBack();
    ASSERT_TRUE(harness.tap(*page->acceptanceBox()));
    ASSERT_TRUE(harness.tap(*page->signTermActionButton()));
    settle();
    answerSheet("确定");
    EXPECT_NE(accounts().clientRights().find('e'), std::string::npos);
}

TEST_F(CashProductAgreementTest, AnOtherShapedAnswerTellsNobodyAndAnErrorKeepsTheTick)
{
    // The signature answer has another shape: no alert is shown, the delegate is not told, and the
    // signed flag stays false.
    desk().signatureAnswer = SimFundDesk::SignatureAnswer::OtherShape;
    auto page = pushAgreement();
    ASSERT_TRUE(harness.tap(*harness.findButton("电子签名约定书")));
    settle();
    goBack();
    ASSERT_TRUE(harness.tap(*page->acceptanceBox()));
    ASSERT_TRUE(harness.tap(*page->signTermActionButton()));
    settle();
    EXPECT_TRUE(alert().empty());
    EXPECT_EQ(recorder->news, (std::vector<std::string> { "loaded" }));
    EXPECT_FALSE(signedFlag());

    // The second try needs no new reading or tick, because the first one left the button enabled.
    // This time the 301 fails, and its text reaches the alert.
    sim().setHandler(500, 301, [](const SimRequest&) { return SimReply::error("签署失败"); });
    ASSERT_TRUE(harness.tap(*page->signTermActionButton()));
    settle();
    EXPECT_EQ(alert(), (std::vector<std::string> { "签署失败", "" }));
    answerSheet("确定");
    EXPECT_TRUE(page->signTermActionButton()->isEnabled());
    EXPECT_FALSE(signedFlag());
}

TEST_F(CashProductAgreementTest, TheSignatureRuleReadsTheClientRightsOrTheAppsFlag)
{
    // A session text and whether it counts as signed.
    struct Case {
        const char* session;
        bool shows;
    };
    // An 'e' counts anywhere inside client_rights, as in "abe", but not in another field, as in
    // "operway=e". The value ends at '&', so "client_rights=&e=1" is empty, and a capital "E" does
    // not match.
    for (auto& c : { Case { "client_id=1&client_rights=e", true }, Case { "client_rights=abe&authid=N1&operway=g", true },
             Case { "client_rights=ab&operway=e", false }, Case { "client_rights=&e=1", false }, Case { "fund_account=100&operway=g", false },
             Case { "", false }, Case { "client_rights=E", false } })
        EXPECT_EQ(ElectronicSignature::sessionShowsSigned(c.session), c.shows) << c.session;

    // The stored session has no 'e' here, so the next two results depend on the app's flag alone.
    // Later the flag is off and the session alone decides.
    KAVParamter::shareParamter().setString("client_rights=ab&operway=g", "tradeUserInfo");
    app->m_Signed = false;
    EXPECT_FALSE(ElectronicSignature::isPresent());
    app->m_Signed = true;
    EXPECT_TRUE(ElectronicSignature::isPresent());
    app->m_Signed = false;
    KAVParamter::shareParamter().setString("client_rights=e&operway=g", "tradeUserInfo");
    EXPECT_TRUE(ElectronicSignature::isPresent());
}
