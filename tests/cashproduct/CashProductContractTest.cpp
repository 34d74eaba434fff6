// The electronic contract list (pushed and as the signing screens' hidden probe), its reports to the
// delegate, the cells it shows, and the contract signing page it embeds or pushes: documents read and
// ticked, "我同意签署" (302) and "我不同意签署", view mode.
#include "tests/cashproduct/CashProductFixture.h"

#include <functional>

namespace {

using List = RMQTLCCPContractViewController;
using Order = RMQTLCCPContractOrderViewController;

// Records the list's reports in the order they come, under short names.
class ReportRecorder : public RMQTLCCPContractViewControllerDelegate {
public:
    void clickConfirm() override { reports.push_back("confirm"); }
    void adjustForThrDelegateNotSign() override { reports.push_back("not signed"); }
    void adjustForTheDelegateSign() override { reports.push_back("signed"); }
    // Hands over the reports and leaves the recorder empty, so each call covers only what came
    // since the last one.
    std::vector<std::string> take() { return std::exchange(reports, {}); }
    std::vector<std::string> reports;
};

// Drives the list in two ways: pushed on the stack, where appearing makes it ask, and unpushed as
// a probe, where ask() does so. The signing page has its own helpers.
class CashProductContractTest : public CashProductFixture {
protected:
    // A list that has its menu link but is not shown and has no delegate yet. The link decides
    // which session the request carries, as the credit test shows.
    std::shared_ptr<List> makeList(const std::string& link = List::kContractLink)
    {
        auto list = std::make_shared<List>();
        auto menu = std::make_shared<KAVMenu>();
        menu->setLink(link);
        list->setViewMenu(menu);
        return list;
    }
    // The hidden probe as the signing screens keep it: delegate, menu, a frame (which loads it), makeRequest.
    std::shared_ptr<List> probe()
    {
        auto list = makeList();
        list->setDelegate(recorder);
        list->view()->setFrame(CGRectMake(0, 0, 320, 310));
        ask(*list);
        return list;
    }
    // One more request on the same list, settled so that its answer has been handled on return.
    void ask(List& list)
    {
        list.makeRequest();
        settle();
    }
    std::shared_ptr<List> pushList(const std::string& link = List::kContractLink)
    {
        auto list = makeList(link);
        list->setTitle("电子合同");
        stack()->pushViewController(list, false);
        settleChain();
        return list;
    }
    // The title and value of each cell in list order, so a test can also pick a cell by position.
    static std::vector<std::pair<std::string, std::string>> cellTexts(const List& list)
    {
        std::vector<std::pair<std::string, std::string>> texts;
        for (auto& cell : list.cells())
            texts.emplace_back(cell->m_lblTitle()->text(), cell->m_lblValue()->text());
        return texts;
    }
    // A contract signing page pushed on the stack and loaded.
    std::shared_ptr<Order> pushOrder(bool signedMode)
    {
        // Signed mode names the company and product up front and shows the contract for viewing.
        // The plain constructor gives the page that signs. Both load through the same link.
        auto order = signedMode ? Order::initWithCompanyCode("98", CashProductIdentity::kFundCode, true) : std::make_shared<Order>();
        auto menu = std::make_shared<KAVMenu>();
        menu->setLink(List::kContractLink);
        order->setViewMenu(menu);
        stack()->pushViewController(order, false);
        settle();
        return order;
    }
    // Opens the document of a row, comes back and ticks its box, in that order, since an unread
    // document cannot be ticked. A failing ASSERT leaves only this helper, and the calling test
    // goes on.
    void readAndTick(Order& order, size_t row)
    {
        ASSERT_TRUE(harness.tap(*order.documents().documentButton(row)));
        settle();
        ASSERT_TRUE(dynamic_cast<RMQTContractDetailViewController*>(harness.topScreen())) << row;
        goBack();
        ASSERT_TRUE(harness.tap(*order.documents().box(row)));
        harness.runUntilIdle();
    }

    std::shared_ptr<ReportRecorder> recorder { std::make_shared<ReportRecorder>() };
};

}

TEST_F(CashProductContractTest, ThePushedListAsksOnEveryAppearanceOnlyWithTheSignature)
{
    // The first half runs without the signature: the list appears but sends no 303.
    sim().clearRequests();
    auto unsignedList = pushList();
    EXPECT_FALSE(unsignedList->bMakeRequest());
    EXPECT_TRUE(requestsOf(500, 303).empty());
    stack()->popViewControllerAnimated(false);
    settle();

    // The right and the contract must both be in place before the push, because the list asks as
    // it appears.
    logInWithRights("e");
    product().signContract(accounts().normalAccount, "20161201");
    auto list = pushList();
    auto asked = requestsOf(500, 303);
    ASSERT_EQ(asked.size(), 1u);
    expectWhole(asked[0], "tc_mfuncno=500&tc_sfuncno=303&" + session());
    EXPECT_TRUE(asked[0].encrypted);
    EXPECT_TRUE(asked[0].acceptsCompression);
    // Coded values are shown with their meaning, such as "0-个人", while the registrar stays the
    // plain code "98".
    EXPECT_EQ(cellTexts(*list), (std::vector<std::pair<std::string, std::string>> { { "产品代码", CashProductIdentity::kFundCode },
                                    { "产品名称", "Fenwood现金管理" }, { "登记机构", "98" }, { "前后收费类型", "0-前端收费" },
                                    { "客户类别", "0-个人" }, { "签署日期", "20161201" }, { "合同状态", "成功" } }));
    EXPECT_TRUE(list->bSigned());
    EXPECT_EQ(list->index(), 1);
    harness.screenshot("cashproduct-contract-list");

    // "查阅电子合同" opens the product's row in view mode: documents only and the signed note.
    tapIn(*list->contentScrollView(), List::kOpenContract);
    // A plain pointer to the screen on top, used only until goBack leaves it.
    auto* order = dynamic_cast<Order*>(harness.topScreen());
    ASSERT_TRUE(order);
    EXPECT_TRUE(order->m_bSignedMode());
    EXPECT_EQ(order->strFund_Code(), CashProductIdentity::kFundCode);
    EXPECT_EQ(order->strFund_CompanyCode(), "98");
    EXPECT_EQ(order->title(), Order::kTitle);
    // In view mode neither the agree button nor the boxes are created, so both come back null.
    EXPECT_FALSE(order->agreeButton());
    EXPECT_FALSE(order->documents().box(0));
    EXPECT_TRUE(harness.findLabel("状态说明:已签署"));
    auto documents = requestsOf(501, 30);
    ASSERT_EQ(documents.size(), 1u);
    expectWhole(documents[0], "tc_mfuncno=501&tc_sfuncno=30&" + session());
    // The session never travels in the clear.
    EXPECT_TRUE(documents[0].encrypted);
    harness.screenshot("cashproduct-contract-view");
    // The buttons do not follow the order of the records: button 2 opens the document at index 4.
    ASSERT_TRUE(harness.tap(*order->documents().documentButton(2)));
    settle();
    expectDocumentPageAndLeave("资产管理合同", documentAddress(4));
    // Cleared before going back, so the 303 counted below is the one sent by the reappearance.
    sim().clearRequests();
    goBack();

    // Coming back on screen asks again; a second tap opens the same row.
    ASSERT_EQ(harness.topScreen(), list.get());
    EXPECT_EQ(requestsOf(500, 303).size(), 1u);
    tapIn(*list->contentScrollView(), List::kOpenContract);
    ASSERT_TRUE(dynamic_cast<Order*>(harness.topScreen()));
}

TEST_F(CashProductContractTest, TheProbeReportsSignedOrNotAndEmbedsTheSigningPageOnce)
{
    // What to set up, then the reports expected in order, whether the signing page gets embedded,
    // and the final report flag.
    struct Case {
        const char* name;
        std::function<void()> arrange;
        std::vector<std::string> reports;
        bool embedded;
        int report;
    };
    // A dash as status gives both reports, "signed" first and then "not signed", and ends like the
    // unsigned cases with the page embedded and the flag at 0. Only the signed row leaves the page
    // out and sets the flag to 1.
    const std::vector<Case> cases = {
        { "no rows", [this] { product().contractRow = SimCashProduct::ContractRow::NoRows; }, { "not signed" }, true, 0 },
        { "row missing", [] {}, { "not signed" }, true, 0 },
        { "status -", [this] { product().contractRow = SimCashProduct::ContractRow::Dash; }, { "signed", "not signed" }, true, 0 },
        { "signed", [this] { product().signContract(accounts().normalAccount, "20161201"); }, { "signed" }, false, 1 },
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Puts the product back to no contract before each case, so that the cases do not depend
        // on their order. The contract added for fund 160105 gives "row missing" a row that is not
        // the product's.
        product().contractRow = SimCashProduct::ContractRow::AsSigned;
        product().setState(Value(ValueArray()));
        desk().addContract({ "01", "160105", "", "20161130", "100000" });
        // Runs after the reset, which would otherwise wipe what the case sets up.
        c.arrange();
        // Each case needs a new list, because a list reports "not signed" only once.
        auto list = probe();
        EXPECT_EQ(recorder->take(), c.reports);
        EXPECT_EQ(static_cast<bool>(list->dzhtController()), c.embedded);
        EXPECT_EQ(list->m_reportValue(), c.report);
        EXPECT_EQ(list->flagForDianzihetong(), 0);
        // A second answer of the same kind reports no second "not signed".
        ask(*list);
        auto again = recorder->take();
        // Only "not signed" is counted, so a repeated "signed" would not fail here.
        EXPECT_EQ(std::count(again.begin(), again.end(), "not signed"), 0);
    }

    // A signed row that then disappears: no cells, no report, the report flag stays.
    product().setState(Value(ValueArray()));
    // The contract is signed again after the state was emptied, and a new probe starts with its
    // own flag.
    product().signContract(accounts().normalAccount, "20161201");
    auto list = probe();
    EXPECT_EQ(recorder->take(), (std::vector<std::string> { "signed" }));
    // The same list is asked again, now with the contract gone from the simulator.
    product().setState(Value(ValueArray()));
    ask(*list);
    EXPECT_TRUE(recorder->take().empty());
    EXPECT_TRUE(list->cells().empty());
    EXPECT_EQ(list->m_reportValue(), 1);
}

TEST_F(CashProductContractTest, ACreditLinkAsksWithTheCreditSessionAndItsOwnContract)
{
    // Only the credit account gets a contract, so the date 20161202 can show up only if the list
    // asked for that account.
    logInWithRights("e");
    product().signContract(accounts().creditAccount, "20161202");
    sim().clearRequests();
    auto list = pushList(std::string(List::kContractLink) + "&creditid=1");
    auto asked = requestsOf(500, 303);
    ASSERT_EQ(asked.size(), 1u);
    // The extra field of the link is passed on in the request, ahead of the credit session.
    expectWhole(asked[0], "tc_mfuncno=500&tc_sfuncno=303&creditid=1&" + creditSession);
    ASSERT_FALSE(list->cells().empty());
    // Position 5 is "签署日期", the sixth cell.
    EXPECT_EQ(cellTexts(*list)[5].second, "20161202");
}

TEST_F(CashProductContractTest, StatusAndValueTextsFollowTheirTables)
{
    // Numbers outside 0 to 5 give an empty text, while "x" and the empty string are treated like
    // "0" and give "未报".
    const std::vector<std::pair<std::string, std::string>> statuses = { { "0", "未报" }, { "1", "已报" }, { "2", "成功" }, { "3", "补正" },
        { "4", "结束" }, { "5", "已补正" }, { "9", "" }, { "-1", "" }, { "x", "未报" }, { "", "未报" } };
    for (auto& [text, shown] : statuses)
        EXPECT_EQ(List::statusText(text), shown) << text;
    // Local to this test, where it hides the Value type that setState takes in the others.
    struct Value {
        const char* title;
        std::optional<std::string> text;
        const char* shown;
    };
    // The title chooses the table: "1" is "1-后端收费" for the charge type but "1-机构" for the client
    // type. A code outside its table is shown as it is, and both an empty and an absent text
    // become "--".
    for (auto& v : { Value { "前后收费类型", "1", "1-后端收费" }, Value { "前后收费类型", "2", "2-混合方式" }, Value { "前后收费类型", "7", "7" },
             Value { "客户类别", "1", "1-机构" }, Value { "客户类别", "3", "3" }, Value { "产品名称", "", "--" },
             Value { "产品名称", std::nullopt, "--" }, Value { "产品名称", "现金", "现金" } })
        EXPECT_EQ(List::valueText(v.title, v.text), v.shown) << v.title;
}

TEST_F(CashProductContractTest, FailedAnswersKeepTheListAndSayWhy)
{
    logInWithRights("e");
    product().signContract(accounts().normalAccount, "20161201");
    auto list = pushList();
    // The list must have cells first, or the check that they survive a failure would prove
    // nothing.
    ASSERT_FALSE(list->cells().empty());
    sim().setHandler(500, 303, [](const SimRequest&) { return SimReply::error("合同查询失败"); });
    ask(*list);
    EXPECT_EQ(alert(), (std::vector<std::string> { "合同查询失败", "" }));
    answerSheet("确定");
    // The failed answer leaves no table data, yet the cells built from the earlier answer stay.
    EXPECT_FALSE(list->tableData());
    EXPECT_FALSE(list->cells().empty());
    // Three bytes that do not decode as an answer, so the list shows its own message instead of
    // one from the server.
    scriptRaw(303, Bytes { 9, 9, 9 });
    ask(*list);
    EXPECT_EQ(alert(), (std::vector<std::string> { List::kUndecodable, "" }));
    answerSheet("确定");
}

TEST_F(CashProductContractTest, WithoutTheSignatureDecideStatusSaysSoAndTheAnswerConfirms)
{
    auto list = makeList();
    list->setDelegate(recorder);
    // Called only to load the view, since this list is never pushed.
    list->view();
    list->decideStatus();
    EXPECT_FALSE(list->bMakeRequest());
    EXPECT_EQ(alert(), (std::vector<std::string> { List::kSignFirstTitle, List::kSignFirst }));
    answerSheet("确定");
    EXPECT_EQ(recorder->take(), (std::vector<std::string> { "confirm" }));
    // The session still lacks the right, so the app's flag alone lets decideStatus go on to the
    // request.
    app->m_Signed = true;
    list->decideStatus();
    EXPECT_TRUE(list->bMakeRequest());
    EXPECT_TRUE(alert().empty());
}

// Covers the whole signing: a box refuses to tick before the reading, the button needs all four
// rows ticked, and "我不同意签署" makes the user tick again but not read again.
TEST_F(CashProductContractTest, TheSigningPageTicksOnlyReadDocumentsAndSigns)
{
    logInWithRights("e");
    sim().clearRequests();
    auto order = pushOrder(false);
    // Five document records arrive, but ticking rows 0 to 3 is enough to enable the button.
    EXPECT_EQ(order->mylinktitleArray().size(), 5u);
    EXPECT_EQ(order->mylinkArray().at(1), documentAddress(1));
    ASSERT_TRUE(order->agreeButton());
    EXPECT_FALSE(order->agreeButton()->isEnabled());
    harness.screenshot("cashproduct-contract-signing");

    // Not read yet: the notice, nothing ticked.
    ASSERT_TRUE(harness.tap(*order->documents().box(0)));
    harness.runUntilIdle();
    EXPECT_TRUE(harness.findLabel("请先阅读相关条款"));
    // The notice goes after a second.
    harness.wait(1.1);
    EXPECT_EQ(imageOf(*order->documents().box(0)), "checkbox");
    for (size_t row = 0; row < 4; ++row)
        readAndTick(*order, row);
    EXPECT_TRUE(order->agreeButton()->isEnabled());
    EXPECT_EQ(imageOf(*order->documents().box(3)), "checkedbox");

    // "我不同意签署" clears the ticks but not the reading: a box ticks again at once.
    ASSERT_TRUE(harness.tap(*order->disagreeButton()));
    harness.runUntilIdle();
    EXPECT_FALSE(order->agreeButton()->isEnabled());
    EXPECT_EQ(imageOf(*order->documents().box(0)), "checkbox");
    EXPECT_EQ(harness.topScreen(), order.get());
    // The boxes are tapped without opening the documents again, which would fail if the reading
    // had been cleared too.
    for (size_t row = 0; row < 4; ++row) {
        ASSERT_TRUE(harness.tap(*order->documents().box(row)));
        harness.runUntilIdle();
    }
    ASSERT_TRUE(order->agreeButton()->isEnabled());

    sim().clearRequests();
    ASSERT_TRUE(harness.tap(*order->agreeButton()));
    settle();
    auto signs = requestsOf(500, 302);
    ASSERT_EQ(signs.size(), 1u);
    // The page was made without a company or product code, yet the request must carry both, after
    // the session.
    expectWhole(signs[0], "tc_mfuncno=500&tc_sfuncno=302&" + session() + "&fund_company=98&fund_code=" + CashProductIdentity::kFundCode
            + "&sign_risk_notice=1");
    EXPECT_TRUE(signs[0].encrypted);
    EXPECT_EQ(alert(), (std::vector<std::string> { Order::kSigned, "" }));
    answerSheet("确定");
    EXPECT_EQ(harness.topScreen(), order.get());
    // Status "2" is the one that the list shows as "成功".
    EXPECT_EQ(product().contractStatus(accounts().normalAccount), "2");
}

TEST_F(CashProductContractTest, FewerDocumentRowsLeaveTheirButtonsAndBoxesDead)
{
    // Replaces the document answer with its first three records. The cells of each record must
    // keep the order of the columns declared above them.
    sim().setHandler(501, 30, [this](const SimRequest&) {
        auto all = product().documentSet();
        RecordSetWriter three = SimTextSet::setOf({ { "doc_id", "编号" }, { "doc_type", "类别" }, { "fund_code", "产品代码" },
            { "htmltext", "标题" }, { "htmllink", "地址" } });
        for (size_t i = 0; i < 3; ++i)
            three.addRecord(SimTextSet::cells({ std::to_string(i), "1", "", product().documents[i].title, documentAddress(i) }));
        return SimReply({ three });
    });
    auto order = pushOrder(false);
    ASSERT_EQ(order->mylinkArray().size(), 3u);
    // "产品说明书" (index 3) and "资产管理合同" (index 4) did not come.
    ASSERT_TRUE(harness.tap(*order->documents().documentButton(1)));
    settle();
    EXPECT_EQ(harness.topScreen(), order.get());
    ASSERT_TRUE(harness.tap(*order->documents().box(1)));
    // A document that cannot be opened cannot count as read, so its box stays empty.
    EXPECT_FALSE(order->documents().isTicked(1));
    harness.wait(1.1);
    // Button 3 belongs to index 2, which did come, so it opens as usual. The rows that arrived
    // work although others are dead.
    ASSERT_TRUE(harness.tap(*order->documents().documentButton(3)));
    settle();
    expectDocumentPageAndLeave("交易申请表", documentAddress(2));
}
