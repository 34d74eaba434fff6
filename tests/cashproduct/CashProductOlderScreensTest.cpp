// The cash product's older screens against the simulator over loopback, opened by name with links of
// their own (nothing in the app opens them): the menu's rows and the container types they open, the
// older reserved-withdrawal form (its list, count, row fill, amount rule and 500/308 with the link's
// pairs), the electronic-signature status page (its states, request, button and signing), and the order
// query that keeps the product's rows.
#include "network/KAVMessage.h"
#include "network/RMQTTCRS.h"
#include "platform/foundation/NSDate.h"
#include "platform/foundation/NSDateFormatter.h"
#include "platform/ui/UIDatePicker.h"
#include "platform/ui/UITableView.h"
#include "platform/ui/UITextField.h"
#include "tests/cashproduct/CashProductFixture.h"
#include "trade/CashProduct/RMQTLCCPGetViewController.h"
#include "trade/CashProduct/RMQTLCCPSignatureViewController.h"
#include "trade/CashProduct/RMQTLCCPtradequeryViewController.h"
#include "trade/CashProduct/RMQTVBQViewController.h"
#include "uikit/RMQTTableView.h"

namespace {

class CashProductOlderScreensTest : public CashProductFixture {
protected:
    std::string account() { return accounts().normalAccount; }

    void tapRowLabel(const std::string& title)
    {
        auto label = harness.findLabel(title);
        ASSERT_TRUE(label) << title;
        ASSERT_TRUE(harness.tap(*label)) << title;
        settleChain();
    }
    static int shownPage(RMQTVBQContentViewController& container)
    {
        auto area = container.hub()->pageArea();
        return static_cast<int>(area->contentOffset().x / area->bounds().size.width + 0.5);
    }
};

}

// MARK: Menu

TEST_F(CashProductOlderScreensTest, EachMenuRowOpensTheContainerAtItsIndex)
{
    auto menu = open<RMQTVBQViewController>("RMQTVBQViewController", nullptr);
    ASSERT_TRUE(menu);
    EXPECT_EQ(menu->options(), (std::vector<std::string> { "电子签名", "电子合同", "理财产品登记", "理财产品修改", "理财产品解约",
                                   "理财产品取款", "理财产品撤单", "理财产品查询", "理财产品委托查询" }));
    EXPECT_EQ(menu->m_CurrenttopTitle, "Fenwood");
    EXPECT_TRUE(menu->navigationItem().rightBarButtonItem());
    harness.screenshot("cashproduct-older-menu");

    // Every row opens the container at the tab of its index; the last row lies below the table's fold and
    // is dragged into view. Rows 6 to 8 lie past the six pages, where no page is told to ask (the
    // sign-up's chain does not run).
    product().setRegistrations(account(), { { "970188", "98", "1", "1000.00", "20260105" } });
    for (int row = 0; row < 9; ++row) {
        SCOPED_TRACE(menu->options()[row]);
        if (row == 8)
            harness.dragBy(*menu->tableView(), 0, -120, false);
        tapRowLabel(menu->options()[row]);
        auto* container = dynamic_cast<RMQTVBQContentViewController*>(harness.topScreen());
        ASSERT_TRUE(container);
        EXPECT_EQ(container->type(), row);
        EXPECT_EQ(shownPage(*container), row);
        if (row >= 6)
            EXPECT_FALSE(container->dzqmController()->m_loadFinishValue());
        goBack();
        EXPECT_EQ(harness.topScreen(), menu.get());
    }

    // Again, as a person comes back: row 2's tab is the modification form, whose list is read; past the
    // pages a tab still works.
    tapRowLabel("理财产品登记");
    auto* container = dynamic_cast<RMQTVBQContentViewController*>(harness.topScreen());
    ASSERT_TRUE(container);
    auto modify = std::dynamic_pointer_cast<LCCPFormPage>(container->page(2));
    ASSERT_TRUE(modify);
    EXPECT_EQ(modify->tableView()->rows(), 1);
    goBack();
    tapRowLabel("理财产品委托查询");
    container = dynamic_cast<RMQTVBQContentViewController*>(harness.topScreen());
    ASSERT_TRUE(container);
    EXPECT_EQ(container->type(), 8);
    sim().clearRequests();
    ASSERT_TRUE(harness.tap(*container->hub()->tabBar()->tabAtIndex(1)));
    settleChain();
    EXPECT_EQ(shownPage(*container), 1);
    EXPECT_FALSE(requestsOf(500, 312).empty());
}

// MARK: Older reserved-withdrawal form

TEST_F(CashProductOlderScreensTest, TheFormListsItsLinksRecordsCountsThemAndFillsTheCodeFromARow)
{
    product().setRegistrations(account(), { { "970188", "98", "1", "1000.00", "20260105" }, { "970189", "98", "1", "200.00", "20260106" },
                                              { "970190", "98", "0", "300.00", "20260107" } });
    sim().clearRequests();
    auto form = open<RMQTLCCPGetViewController>("RMQTLCCPGetViewController", kFormLink, "理财产品取款");
    ASSERT_TRUE(form);
    auto lists = requestsOf(500, 304);
    ASSERT_EQ(lists.size(), 1u);
    expectWhole(lists[0], std::string("tc_mfuncno=500&tc_sfuncno=304&request_num=50&") + session());
    EXPECT_TRUE(lists[0].encrypted);
    EXPECT_EQ(form->title(), "理财产品取款(3)");
    auto& grid = *form->tableView();
    EXPECT_EQ(grid.rows(), 3);
    EXPECT_EQ(grid.titleName(), "产品代码");
    // The product-account title mode names the shareholder column after the product.
    EXPECT_TRUE(harness.findLabel("理财账号"));
    EXPECT_EQ(form->codeField()->text(), "970188");
    EXPECT_FALSE(form->codeField()->isEnabled());
    EXPECT_EQ(form->dateField()->text(), LCCPFormPage::stringFromDateNew(NSDate::dateWithTimeIntervalSinceNow(86400)));
    harness.screenshot("cashproduct-older-form");

    ASSERT_TRUE(harness.tap(*grid.showRow(2).title));
    settleChain();
    EXPECT_EQ(form->codeField()->text(), "970190");

    // Asked again, the count replaces the old one.
    form->freshStatus();
    form->makeRequest();
    settleChain();
    EXPECT_EQ(form->title(), "理财产品取款(3)");
}

TEST_F(CashProductOlderScreensTest, OnlyAPlainDecimalAmountReachesTheConfirmationAndItsFirstButtonApplies)
{
    product().setRegistrations(account(), { { "970188", "98", "1", "1000.00", "20260105" } });
    product().setReservations(account(), {});
    auto form = open<RMQTLCCPGetViewController>("RMQTLCCPGetViewController", kFormLink, "理财产品取款");
    ASSERT_TRUE(form);
    struct Case {
        const char* amount;
        bool confirms;
    };
    for (const Case& c : { Case { "100.", false }, Case { ".5", false }, Case { "1.0.0", false }, Case { "100.555", false }, Case { "", false }, Case { "100.5", true },
             Case { "100", true } }) {
        SCOPED_TRACE(c.amount);
        sim().clearRequests();
        typeInto(*form->amountField(), c.amount);
        ASSERT_TRUE(harness.tap(*form->actionButton()));
        settleChain();
        auto shown = harness.alertTexts();
        ASSERT_TRUE(shown);
        if (!c.confirms) {
            EXPECT_EQ(shown->title, LCCPFormPage::kBadAmount);
            answerSheet("确定");
            EXPECT_TRUE(functions().empty());
            continue;
        }
        EXPECT_EQ(shown->title, "理财产品取款");
        EXPECT_EQ(shown->buttons, (std::vector<std::string> { "确定", "取消" }));
        EXPECT_EQ(shown->message, "请确认一下信息\n产品代码：970188\n产品名称：" + std::string(CashProductIdentity::kProductName) + "\n保留额度："
                + c.amount + "\n保留期限至：" + form->dateField()->text() + "\n");
        answerSheet("取消");
        EXPECT_TRUE(functions().empty());
    }

    // A keep-until day chosen on the date panel goes out as eight digits.
    ASSERT_TRUE(harness.tap(*form->dateButton()));
    harness.wait(0.6);
    auto picker = form->datePicker(1);
    ASSERT_TRUE(picker);
    picker->setDate(NSDateFormatter("yyyyMMdd").dateFromString("20270305").value());
    ASSERT_TRUE(harness.tap(*harness.findButton("确 定")));
    harness.wait(0.5);
    EXPECT_EQ(form->dateField()->text(), "20270305");

    ASSERT_TRUE(harness.tap(*form->actionButton()));
    settleChain();
    answerSheet("确定");
    settleChain();
    auto applications = requestsOf(500, 308);
    ASSERT_EQ(applications.size(), 1u);
    // The link's text with the function numbers replaced: its other pairs go along.
    expectWhole(applications[0], "tc_mfuncno=500&tc_sfuncno=308&request_num=50&" + session()
            + "&money_type=0&fundreserve_type=0&reserve_balance=100&valid_date=20270305");
    auto notice = alert();
    ASSERT_EQ(notice.size(), 2u);
    EXPECT_EQ(notice[0].rfind("请求已提交，流水号：", 0), 0u);
    answerSheet("确定");
    // The list is not asked again; the fields keep their values.
    EXPECT_EQ(functions(), (std::vector<std::string> { "500/308" }));
    EXPECT_EQ(form->amountField()->text(), "100");
    ASSERT_EQ(product().reservations(account()).size(), 1u);
    EXPECT_EQ(product().reservations(account())[0].validDate, "20270305");
}

TEST_F(CashProductOlderScreensTest, TheFormsFailuresAreToldAndWithoutALoginOrLinkNothingIsSent)
{
    sim().addFault(SimFault::errorSet("账户状态异常", 1, SimFunction(500, 304)));
    auto form = open<RMQTLCCPGetViewController>("RMQTLCCPGetViewController", kFormLink, "理财产品取款");
    ASSERT_TRUE(form);
    EXPECT_EQ(alert(), (std::vector<std::string> { "账户状态异常", "" }));
    answerSheet("确定");
    EXPECT_EQ(form->title(), "理财产品取款");

    sim().setHandler(500, 304, [](const SimRequest&) {
        SimReply reply;
        reply.rawBody = Bytes { 7, 7, 7 };
        return reply;
    });
    form->makeRequest();
    settleChain();
    EXPECT_EQ(alert(), (std::vector<std::string> { LCCPFormPage::kUndecodable, "" }));
    answerSheet("确定");

    // Without a link, or without the trade login, the form asks nothing.
    goBack();
    sim().clearRequests();
    ASSERT_TRUE(open<RMQTLCCPGetViewController>("RMQTLCCPGetViewController", nullptr));
    KAVParamter::shareParamter().setString("", "tradeUserInfo");
    ASSERT_TRUE(open<RMQTLCCPGetViewController>("RMQTLCCPGetViewController", kFormLink));
    EXPECT_TRUE(functions().empty());
}

// MARK: Electronic-signature status page

TEST_F(CashProductOlderScreensTest, TheStatusFollowsTheSessionsRightsOrTheAppsFlag)
{
    struct Case {
        const char* name;
        std::optional<std::string> rights; // nothing: no "client_rights=" in the session
        bool appFlag;
        const char* shown;
    };
    for (const Case& c : { Case { "rights ae", "ae", false, "已签署" }, Case { "rights a", "a", false, "未签署" },
             Case { "no rights pair", std::nullopt, false, "未签署" }, Case { "no rights pair, signed here", std::nullopt, true, "已签署" } }) {
        SCOPED_TRACE(c.name);
        logInWithRights(c.rights.value_or("a"));
        if (!c.rights) {
            std::string text = normalSession;
            const size_t at = text.find("client_rights=");
            ASSERT_NE(at, std::string::npos);
            text.erase(at, text.find('&', at) + 1 - at);
            KAVParamter::shareParamter().setString(text, "tradeUserInfo");
        }
        app->m_Signed = c.appFlag;
        auto page = open<RMQTLCCPSignatureViewController>("RMQTLCCPSignatureViewController", kSignatureLink);
        ASSERT_TRUE(page);
        EXPECT_EQ(page->m_signStatusLabel()->text(), c.shown);
        EXPECT_EQ(page->bSignStatus(), std::string(c.shown) == "已签署");
        // Rights that show the signature set the app's flag too.
        if (c.rights == "ae")
            EXPECT_TRUE(signedFlag());
        goBack();
    }
}

TEST_F(CashProductOlderScreensTest, TheButtonWaitsForTheAgreementThenSignsAndOpensItsText)
{
    logInWithRights("a");
    sim().addFault(SimFault::held(1, SimFunction(501, 30)));
    sim().clearRequests();
    auto page = std::dynamic_pointer_cast<RMQTLCCPSignatureViewController>(ShellScreens::make("RMQTLCCPSignatureViewController"));
    ASSERT_TRUE(page);
    page->setViewMenu(KAVMenu::withLink(kSignatureLink));
    page->setTitle("电子签名");
    stack()->pushViewController(page, false);
    ASSERT_TRUE(harness.runUntil([&] { return sim().requestsUnderWay() == 1; }));
    // Until the reply names the agreement, the button opens nothing.
    EXPECT_FALSE(page->signButton()->isEnabled());
    harness.tap(*page->signButton());
    harness.runUntilIdle();
    EXPECT_EQ(harness.topScreen(), page.get());
    sim().releaseHeld();
    settleChain();
    auto loads = requestsOf(501, 30);
    ASSERT_EQ(loads.size(), 1u);
    // The link alone: no session string, not encrypted.
    EXPECT_FALSE(loads[0].encrypted);
    EXPECT_EQ(loads[0].clearPart.find(accounts().normalAccount), std::string::npos);
    EXPECT_EQ(page->m_signStatusLabel()->text(), "未签署");
    EXPECT_TRUE(page->signButton()->isEnabled());
    EXPECT_EQ(page->signButton()->currentTitle(), "电子签名约定书");
    harness.screenshot("cashproduct-older-signature");

    // Not signed: the signing page, on which the user reads, ticks and signs.
    ASSERT_TRUE(harness.tap(*page->signButton()));
    settleChain();
    auto* signing = dynamic_cast<RMQTLCCPContractSignViewController*>(harness.topScreen());
    ASSERT_TRUE(signing);
    ASSERT_TRUE(harness.tap(*harness.findButton("电子签名约定书")));
    settleChain();
    goBack();
    ASSERT_TRUE(harness.tap(*signing->acceptanceBox()));
    ASSERT_TRUE(harness.tap(*signing->signTermActionButton()));
    settleChain();
    EXPECT_EQ(requestsOf(500, 301).size(), 1u);
    answerSheet("确定");
    goBack();
    EXPECT_EQ(harness.topScreen(), page.get());
    EXPECT_EQ(page->m_signStatusLabel()->text(), "已签署");
    EXPECT_TRUE(page->bSignStatus());
    EXPECT_TRUE(signedFlag());

    // Signed: the agreement's text, twice.
    for (int round = 0; round < 2; ++round) {
        ASSERT_TRUE(harness.tap(*page->signButton()));
        settleChain();
        expectDocumentPageAndLeave("电子签名约定书", documentAddress(0));
    }
}

TEST_F(CashProductOlderScreensTest, TheRequestCarriesTheRightsForAMessageOfTypeZeroAndOnlyUnderALogin)
{
    sim().clearRequests();
    auto page = open<RMQTLCCPSignatureViewController>("RMQTLCCPSignatureViewController", kSignatureLink, "电子签名",
        KAVMessage::messageWithSender(nullptr, {}, 0));
    ASSERT_TRUE(page);
    auto loads = requestsOf(501, 30);
    ASSERT_EQ(loads.size(), 1u);
    expectWhole(loads[0], "tc_mfuncno=501&tc_sfuncno=30&client_rights=e");
    goBack();

    // A reply that is an error set is told, and the button stays off.
    sim().addFault(SimFault::errorSet("系统忙", 1, SimFunction(501, 30)));
    page = open<RMQTLCCPSignatureViewController>("RMQTLCCPSignatureViewController", kSignatureLink);
    EXPECT_EQ(alert(), (std::vector<std::string> { "系统忙", "" }));
    answerSheet("确定");
    EXPECT_FALSE(page->signButton()->isEnabled());
    goBack();

    KAVParamter::shareParamter().setString("", "tradeUserInfo");
    sim().clearRequests();
    page = open<RMQTLCCPSignatureViewController>("RMQTLCCPSignatureViewController", kSignatureLink);
    EXPECT_TRUE(requestsOf(501, 30).empty());
    EXPECT_FALSE(page->signButton()->isEnabled());
}

TEST_F(CashProductOlderScreensTest, ASignedAgreementWhoseAddressIsNoWebAddressOpensNothing)
{
    logInWithRights("ae");
    product().setDocumentBase([] { return std::string("file:///etc"); });
    auto page = open<RMQTLCCPSignatureViewController>("RMQTLCCPSignatureViewController", kSignatureLink);
    ASSERT_TRUE(page);
    ASSERT_TRUE(page->signButton()->isEnabled());
    ASSERT_TRUE(harness.tap(*page->signButton()));
    settleChain();
    EXPECT_EQ(harness.topScreen(), page.get());
}

// MARK: Order query

TEST_F(CashProductOlderScreensTest, TheQueryKeepsOnlyTheProductsRowsInTheirOrder)
{
    addOrder(CashProductIdentity::kFundCode, 100);
    addOrder("160105", 200);
    addOrder(CashProductIdentity::kFundCode, 300);
    addOrder("160105", 400);
    sim().clearRequests();
    auto query = open<RMQTLCCPtradequeryViewController>("RMQTLCCPtradequeryViewController", kQueryLink, "理财产品委托查询");
    ASSERT_TRUE(query);
    auto lists = requestsOf(500, 47);
    ASSERT_EQ(lists.size(), 1u);
    expectWhole(lists[0], "tc_mfuncno=500&tc_sfuncno=47&ofund_type=&" + session());
    ASSERT_TRUE(query->data());
    ASSERT_EQ(query->data()->rowsAffected(), 2);
    std::vector<std::string> amounts;
    for (bool more = query->data()->fetchFirst(); more && !query->data()->isEOF(); more = query->data()->fetchNext()) {
        EXPECT_EQ(query->data()->toStringWithFieldName("ofcode"), CashProductIdentity::kFundCode);
        amounts.push_back(query->data()->toStringWithFieldName("balance").value_or(""));
    }
    EXPECT_EQ(amounts, (std::vector<std::string> { "100.00", "300.00" }));
    EXPECT_EQ(query->tableView()->rows(), 2);
    harness.screenshot("cashproduct-older-query");

    // An error set empties the table's data; nothing is sent without the trade login.
    sim().addFault(SimFault::errorSet("查询失败", 1, SimFunction(500, 47)));
    query->makeRequest();
    settleChain();
    EXPECT_EQ(alert(), (std::vector<std::string> { "查询失败", "" }));
    answerSheet("确定");
    EXPECT_FALSE(query->data());
    KAVParamter::shareParamter().setString("", "tradeUserInfo");
    sim().clearRequests();
    query->makeRequest();
    settleChain();
    EXPECT_TRUE(requestsOf(500, 47).empty());
}
