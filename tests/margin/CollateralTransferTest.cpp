// The collateral transfer list with its login, the transfer entry and its cancel against the simulator, and
// the credit holdings lists (卖券还款, 股份查询) a cancelled transfer leaves as they were.
#include "network/KAVNetwork.h"
#include "network/KAVScreenRegistry.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIPickerView.h"
#include "platform/ui/UITextField.h"
#include "tests/margin/CreditHubFixture.h"
#include "tests/trade/PagedHubDriver.h"
#include "trade/Margin/KAVRZRQDBPHZOperateViewController.h"
#include "trade/Margin/KAVRZRQDPPCDQureryViewController.h"
#include "trade/Margin/RMQTAssureTransferViewController.h"
#include "trade/Margin/KAVRZRQDBPHZSelectViewController.h"
#include "trade/Margin/RMQTFinancingViewController.h"

#include <algorithm>
#include <filesystem>
#include <unistd.h>

namespace {

constexpr const char* kCollateralLink = "rzrq_dbphz?tc_mfuncno=500&tc_sfuncno=3&sign=income&position=poststr&creditid=1";

class CollateralTransferTest : public CreditHubFixture {
protected:
    std::shared_ptr<KAVRZRQDBPHZSelectViewController> openList()
    {
        return open<KAVRZRQDBPHZSelectViewController>(kCollateralLink, [](KAVRZRQDBPHZSelectViewController& screen) {
            screen.setM_flagFor_Trade(6);
            screen.setM_flagForDanBaoPingHuaZhuang(1);
            screen.setM_flag_for_Name(1);
        });
    }
    void logIn(KAVRZRQDBPHZSelectViewController& list, const std::string& password)
    {
        auto prompt = list.loginPrompt();
        ASSERT_TRUE(prompt);
        prompt->secretTextField()->setText(password);
        confirmPrompt(*prompt);
    }
    // The login pop-up's 确定 tapped.
    void confirmPrompt(KXAlertPrompt2& prompt)
    {
        for (auto& child : prompt.subviews()) {
            auto button = std::dynamic_pointer_cast<UIButton>(child);
            if (button && button->tag() == 0) {
                harness.tap(*button);
                break;
            }
        }
        settle();
    }
    // The screen stays while its alert shows; once the alert is answered it leaves `delay` seconds later,
    // uncovering `below`.
    void expectLeavesAfterAlert(const std::shared_ptr<UIViewController>& screen, const std::shared_ptr<UIViewController>& below, double delay)
    {
        harness.wait(1);
        EXPECT_EQ(stack()->topViewController(), screen);
        ASSERT_TRUE(harness.tapAlertButton("确定"));
        harness.wait(delay - 0.1);
        EXPECT_EQ(stack()->topViewController(), screen);
        harness.wait(0.2);
        harness.runUntilIdle();
        EXPECT_EQ(stack()->topViewController(), below);
    }
    // What the list shows in the column titled so on the row of a stock ("" when no row names it).
    static std::string shown(KAVTradeQueryViewController& list, const std::string& code, const std::string& title)
    {
        auto& grid = *list.tableView();
        auto titles = grid.titleArray();
        auto column = std::find(titles.begin(), titles.end(), title);
        for (int row = 0; column != titles.end() && row < grid.rows(); ++row) {
            auto first = grid.firstColumnTexts(row);
            if (std::find(first.begin(), first.end(), code) != first.end())
                return grid.cellText(row, static_cast<int>(column - titles.begin()));
        }
        return {};
    }
    // A transfer of the list's first row (or the row of a code) typed on the entry and confirmed; answers
    // once its alert is dismissed and the entry has left.
    void transferFirstRow(KAVRZRQDBPHZSelectViewController& list, const std::string& qty, const std::string& code = {})
    {
        int row = 0;
        for (; !code.empty() && row < list.tableView()->rows(); ++row) {
            auto first = list.tableView()->firstColumnTexts(row);
            if (std::find(first.begin(), first.end(), code) != first.end())
                break;
        }
        tapRow(list, row);
        auto form = std::dynamic_pointer_cast<KAVRZRQDBPHZOperateViewController>(stack()->topViewController());
        ASSERT_TRUE(form);
        typeInto(*form->countTxt(), qty);
        form->countTxt()->field()->resignFirstResponder();
        harness.runUntilIdle();
        ASSERT_TRUE(harness.tap(*form->confirmButton()));
        settle();
        answerSheet("确定");
        ASSERT_TRUE(harness.tapAlertButton("确定"));
        harness.wait(0.5);
        settle();
        ASSERT_NE(stack()->topViewController(), form);
    }
    // The codes of a holdings list's rows, top to bottom: its 证券代码 column, or the code its first column
    // shows beside the name.
    static std::vector<std::string> shownCodes(KAVTradeQueryViewController& list)
    {
        auto& grid = *list.tableView();
        auto titles = grid.titleArray();
        auto column = std::find(titles.begin(), titles.end(), "证券代码");
        std::vector<std::string> codes;
        for (int row = 0; row < grid.rows(); ++row) {
            if (column != titles.end()) {
                codes.push_back(grid.cellText(row, static_cast<int>(column - titles.begin())));
                continue;
            }
            auto first = grid.firstColumnTexts(row);
            auto code = std::find_if(first.begin(), first.end(),
                [](const std::string& text) { return text.size() == 6 && std::all_of(text.begin(), text.end(), ::isdigit); });
            codes.push_back(code == first.end() ? "?" : *code);
        }
        return codes;
    }
    // The credit account's holdings as the book keeps them, by code.
    std::vector<std::string> creditCodes()
    {
        return sim().tradeBook().withAccount(true, [](SimTradeBook::Account& account) {
            std::vector<std::string> codes;
            for (auto& holding : account.holdings)
                codes.push_back(holding.code);
            return codes;
        });
    }
    // The margin home as the trade menu opens it, on its 担保品划转 page.
    std::shared_ptr<RMQTFinancingViewController> openHome()
    {
        auto home = std::dynamic_pointer_cast<RMQTFinancingViewController>(KAVScreenRegistry::makeScreen("RMQTFinancingViewController"));
        EXPECT_TRUE(home);
        home->initWithType(RMQTFinancingViewController::kAssureTransferPage);
        home->setM_currentTradeType(1);
        stack()->pushViewController(home, false);
        settle();
        return home;
    }
    // A row of one of the home's option tables tapped.
    void tapOption(RMQTFinancingViewController& home, int page, int row)
    {
        tapHubTab(harness, *home.hub(), page);
        settle();
        auto cell = home.optionTable(page)->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(row, 0));
        ASSERT_TRUE(cell);
        ASSERT_TRUE(harness.tap(*cell));
        settle();
    }
    // The codes 卖券还款 (the home's page) and 股份查询 (pushed from 综合查询, then left) list, each checked
    // to be the credit holdings the book keeps; screenshots named after `shot` when given.
    std::vector<std::string> creditLists(RMQTFinancingViewController& home, const std::string& shot = {})
    {
        subFunctions();
        tapHubTab(harness, *home.hub(), 10);
        settle();
        auto repay = std::dynamic_pointer_cast<KAVTradeQueryViewController>(home.page(10));
        EXPECT_TRUE(repay);
        if (!repay)
            return {};
        const auto sellToRepay = shownCodes(*repay);
        EXPECT_EQ(sellToRepay, creditCodes());
        if (!shot.empty())
            harness.screenshot(shot + "-sell-to-repay");
        tapOption(home, RMQTFinancingViewController::kQueryPage, 1);
        auto* holdings = dynamic_cast<KAVTradeQueryViewController*>(harness.topScreen());
        EXPECT_TRUE(holdings);
        if (!holdings)
            return {};
        EXPECT_EQ(shownCodes(*holdings), sellToRepay);
        if (!shot.empty())
            harness.screenshot(shot + "-holdings");
        stack()->popViewControllerAnimated(false);
        settle();
        // Both lists were answered now (a request the server's restart found without a session is sent
        // again after the new login).
        auto asked = subFunctions();
        EXPECT_GE(std::count(asked.begin(), asked.end(), 3), 2);
        EXPECT_TRUE(alerts().empty());
        return sellToRepay;
    }
    // The collateral hub from the home's 担保品划转 row, logging in with the pop-up where it asks.
    RMQTAssureTransferViewController* openCollateralHub(RMQTFinancingViewController& home, int row)
    {
        tapOption(home, RMQTFinancingViewController::kAssureTransferPage, row);
        if (auto prompt = home.loginPrompt()) {
            EXPECT_TRUE(harness.tap(*prompt->secretTextField()));
            harness.typeText(accounts().normalPassword);
            confirmPrompt(*prompt);
            EXPECT_TRUE(harness.tapAlertButton("确定"));
            settle();
        }
        return dynamic_cast<RMQTAssureTransferViewController*>(harness.topScreen());
    }
    // 100 shares of a stock moved to the credit account through the home's collateral hub, whose cancel page
    // is then shown, listing that transfer.
    std::shared_ptr<KAVRZRQDPPCDQureryViewController> transferAndShowCancelPage(RMQTFinancingViewController& home, const std::string& code)
    {
        auto* hub = openCollateralHub(home, 0);
        EXPECT_TRUE(hub);
        if (!hub)
            return nullptr;
        transferFirstRow(*hub->transferViewController(), "100", code);
        chooseTab(*hub->hub(), 1);
        auto page = hub->withdrawViewController();
        EXPECT_EQ(page->tableView()->rows(), 1);
        return page;
    }
    // A moment of the test's week: a day (0 Monday) and an hour of it, Beijing time.
    static double weekMoment(int day, double hours) { return ManualClock::defaultStart - 9.5 * 3600 + day * 86400 + hours * 3600; }
    // The cancel page's row tapped and its sheet confirmed; answers the alert's title, then dismisses it.
    std::string cancelRow(KAVRZRQDPPCDQureryViewController& page, int row)
    {
        tapRow(page, row);
        answerSheet("确定");
        auto titles = alerts();
        harness.dismissAlerts();
        settle();
        return titles.empty() ? std::string() : titles[0];
    }
    // A stock the normal account may move 100 of that the credit account does not hold.
    std::string stockTheCreditAccountNeverHeld()
    {
        credit().financingDebts();
        const auto held = creditCodes();
        auto normal = sim().tradeBook().withAccount(false, [](SimTradeBook::Account& account) { return account.holdings; });
        for (auto& holding : normal) {
            if (std::find(held.begin(), held.end(), holding.code) == held.end() && sim().tradeBook().sellable(false, holding.code) >= 100)
                return holding.code;
        }
        return {};
    }

    // The header box tapped, the picker turned to the row and confirmed, as a person chooses a direction.
    void chooseDirection(KAVRZRQDBPHZSelectViewController& list, int row, const std::string& screenshot = {})
    {
        ASSERT_TRUE(harness.tap(*list.directionButton()));
        harness.wait(0.5);
        auto picker = list.directionPicker();
        ASSERT_TRUE(picker);
        ASSERT_FALSE(list.pullDownPanel(1)->isHidden());
        ASSERT_EQ(picker->numberOfRowsInComponent(0), 2);
        EXPECT_EQ(list.titleForRow(*picker, 0, 0), "担保品提交");
        EXPECT_EQ(list.titleForRow(*picker, 1, 0), "担保品返还");
        picker->selectRow(row, 0, false);
        if (!screenshot.empty())
            harness.screenshot(screenshot);
        auto confirm = harness.findButton("确 定");
        ASSERT_TRUE(confirm);
        ASSERT_TRUE(harness.tap(*confirm));
        settle();
        EXPECT_TRUE(list.pullDownPanel(1)->isHidden());
    }
};

}

TEST_F(CollateralTransferTest, LoginStoresBothKeySetsAndListsTheSubmitDirection)
{
    auto list = openList();
    // Nothing goes out before the pop-up supplies the password; its account is the credit session's "cid".
    EXPECT_TRUE(subFunctions().empty());
    ASSERT_TRUE(list->loginPrompt());
    EXPECT_EQ(list->loginPrompt()->plainTextField()->text(), accounts().customerId);
    harness.screenshot("margin-collateral-login");
    logIn(*list, accounts().normalPassword);
    auto requests = tradeRequests();
    ASSERT_GE(requests.size(), 2u);
    EXPECT_EQ(requests[0].function, SimFunction(500, 1));
    const std::string login = "operway=g&inputtype=Z&custorgid=101&inputid=" + accounts().customerId + "&trdpwd=" + accounts().normalPassword + "&";
    EXPECT_EQ(requests[0].decryptedData->substr(0, login.size()), login);
    auto& store = KAVParamter::shareParamter();
    const auto session = store.getStringForKey("tradeDBPRZRQUserInfo");
    ASSERT_TRUE(session);
    EXPECT_EQ(store.getStringForKey("tradeUserInfo"), session);
    EXPECT_NE(session->find("fund_account=" + accounts().normalAccount), std::string::npos);
    EXPECT_TRUE(store.getObjectForKey<KAVTCRS>("tradeDBPRZRQUserTCRS"));
    EXPECT_EQ(store.getStringForKey("rzrqDBPtradepassword"), accounts().normalPassword);
    // The list: 629 on the collateral session less only "&operway=g", then "creditid=0".
    EXPECT_EQ(requests.back().function, SimFunction(500, 629));
    const std::string listText = *requests.back().decryptedData;
    const std::string bare = session->substr(0, session->size() - 10);
    EXPECT_NE(listText.find("count=100&" + bare + "&creditid=0"), std::string::npos) << listText;
    EXPECT_EQ(countInLastRequest("creditid="), 1u);
    const size_t held = sim().tradeBook().withAccount(false, [](SimTradeBook::Account& account) { return account.holdings.size(); });
    EXPECT_EQ(size_t(list->tableView()->rows()), held);
    harness.screenshot("margin-collateral-list");

    // The return direction, chosen in the header's picker, lists the credit holdings on the credit session.
    sim().clearRequests();
    chooseDirection(*list, 1, "margin-collateral-direction-picker");
    EXPECT_EQ(list->directionLabel()->text(), "担保品返还");
    EXPECT_EQ(list->dirTypeValue(), "2");
    EXPECT_EQ(tradeRequests().back().function, SimFunction(500, 3));
    EXPECT_NE(lastTradeData().find("&creditid=1&getNum=1"), std::string::npos) << lastTradeData();
    EXPECT_EQ(countInLastRequest("creditid="), 1u);
    const size_t creditHeld = sim().tradeBook().withAccount(true, [](SimTradeBook::Account& account) { return account.holdings.size(); });
    EXPECT_EQ(size_t(list->tableView()->rows()), creditHeld);
    // Cancelling the picker changes nothing and asks nothing; the first row goes back to submitting.
    sim().clearRequests();
    ASSERT_TRUE(harness.tap(*list->directionButton()));
    harness.wait(0.5);
    EXPECT_EQ(list->directionPicker()->selectedRowInComponent(0), 1);
    auto cancel = harness.findButton("取 消");
    ASSERT_TRUE(cancel);
    ASSERT_TRUE(harness.tap(*cancel));
    settle();
    EXPECT_TRUE(tradeRequests().empty());
    EXPECT_EQ(list->directionLabel()->text(), "担保品返还");
    chooseDirection(*list, 0);
    EXPECT_EQ(list->directionLabel()->text(), "担保品提交");
    EXPECT_EQ(subFunctions(), std::vector<int> { 629 });
}

TEST_F(CollateralTransferTest, ARefusedLoginStoresNothingAndLeavesHalfASecondAfterItsAlert)
{
    auto below = stack()->topViewController();
    auto list = openList();
    // The header box asks for the login too, while no collateral session is stored.
    auto first = list->loginPrompt();
    harness.tap(*list->directionButton());
    EXPECT_EQ(list->loginPrompt(), first);
    EXPECT_FALSE(list->directionPicker());
    logIn(*list, "000000");
    EXPECT_EQ(subFunctions(), std::vector<int> { 1 });
    EXPECT_EQ(alerts(), std::vector<std::string> { SimTradeAccounts::kWrongPassword });
    EXPECT_FALSE(KAVRZRQDBPHZSelectViewController::hasCollateralSession());
    expectLeavesAfterAlert(list, below, 0.5);
    EXPECT_TRUE(subFunctions().empty());
}

TEST_F(CollateralTransferTest, ALoginLostOnTheWireIsSentAgainAndItsTextsForgotten)
{
    auto list = openList();
    sim().addFault(SimFault(SimFault::Kind::DropConnection, 1, SimFunction { 500, 1 }));
    logIn(*list, accounts().normalPassword);
    harness.wait(KAVNetwork::kRetryDelaySeconds + 0.5);
    settle();
    size_t logins = 0;
    for (auto& request : sim().requests())
        logins += request.function == SimFunction(500, 1);
    EXPECT_EQ(logins, 2u);
    EXPECT_TRUE(KAVRZRQDBPHZSelectViewController::hasCollateralSession());
    EXPECT_FALSE(list->holdsLoginTexts());
}

TEST_F(CollateralTransferTest, ARowOpensTheEntryWhoseOrderMovesTheShares)
{
    auto list = openList();
    logIn(*list, accounts().normalPassword);
    auto holding = sim().tradeBook().withAccount(false, [](SimTradeBook::Account& account) { return account.holdings.at(0); });
    tapRow(*list, 0);
    auto form = std::dynamic_pointer_cast<KAVRZRQDBPHZOperateViewController>(stack()->topViewController());
    ASSERT_TRUE(form);
    EXPECT_EQ(tradeRequests().back().function, SimFunction(500, 4));
    EXPECT_EQ(form->dirLabel()->text(), " 担保品提交");
    EXPECT_EQ(form->maxCountLabel()->text(), " " + std::to_string(sim().tradeBook().sellable(false, holding.code)));
    const auto& creditHolder = accounts().creditShareholders[holding.market == "0" ? 0 : 1];
    const auto& normalHolder = accounts().normalShareholders[holding.market == "0" ? 0 : 1];
    EXPECT_EQ(form->bossNumLabel()->text(), " " + creditHolder.marketName + creditHolder.secuid);

    // While the quantity is typed the form stands 100 points higher and 100 taller, and comes back after.
    const CGRect rest = form->view()->frame();
    typeInto(*form->countTxt(), "100");
    harness.wait(0.4);
    EXPECT_EQ(form->view()->frame().origin.y, rest.origin.y - 100);
    EXPECT_EQ(form->view()->frame().size.height, rest.size.height + 100);
    harness.screenshot("margin-collateral-entry-lifted");
    form->countTxt()->field()->resignFirstResponder();
    harness.wait(0.4);
    EXPECT_EQ(form->view()->frame(), rest);
    ASSERT_TRUE(harness.tap(*form->confirmButton()));
    settle();
    EXPECT_EQ(sheetTitle(), "请确认您的操作\n证券名称：" + form->stkNameLabel()->text() + " \n证券代码：" + holding.code
            + " \n划转方向： 担保品提交 \n划转数量：100 \n");
    harness.screenshot("margin-collateral-entry");
    answerSheet("确定");
    expectLastRequest(140, prefix(140) + "&exchange_type=" + holding.market + "&market=" + holding.market + "&secuid=" + creditHolder.secuid
            + "&stkcode=" + holding.code + "&occur_amount=100&gh_type=1&seat_no=" + creditHolder.seat + "&branch_no_df="
            + accounts().branchNo + "&fund_account_df=" + accounts().normalAccount + "&stock_account_df=" + normalHolder.secuid
            + "&seat_no_df=" + normalHolder.seat + "&password_df=" + accounts().normalPassword + "&creditid=1");
    auto transfers = credit().collateralTransfers();
    ASSERT_EQ(transfers.size(), 1u);
    EXPECT_EQ(alerts(), std::vector<std::string> { std::string(KAVRZRQConfirm::kSubmitted) + transfers[0].ordersNo });
    auto after = sim().tradeBook().withAccount(false, [](SimTradeBook::Account& account) { return account.holdings.at(0); });
    EXPECT_EQ(after.enable, holding.enable - 100);
    EXPECT_TRUE(form->countTxt()->getText().empty());
    expectLeavesAfterAlert(form, list, 0.4);
}

TEST_F(CollateralTransferTest, AnOrderWithoutTheCounterAccountIsRefusedHere)
{
    auto list = openList();
    logIn(*list, accounts().normalPassword);
    tapRow(*list, 0);
    auto form = std::dynamic_pointer_cast<KAVRZRQDBPHZOperateViewController>(stack()->topViewController());
    ASSERT_TRUE(form);
    KAVParamter::shareParamter().removeValueForKey("tradeDBPRZRQUserTCRS");
    typeInto(*form->countTxt(), "100");
    form->countTxt()->field()->resignFirstResponder();
    sim().clearRequests();
    ASSERT_TRUE(harness.tap(*form->confirmButton()));
    settle();
    EXPECT_EQ(alerts(), std::vector<std::string> { KAVRZRQDBPHZOperateViewController::kNoAccount });
    EXPECT_TRUE(tradeRequests().empty());
}

TEST_F(CollateralTransferTest, TheCancelPageCancelsATransferAndReloads)
{
    // Two transfers to the credit account, typed on the entry.
    auto list = openList();
    logIn(*list, accounts().normalPassword);
    auto holding = sim().tradeBook().withAccount(false, [](SimTradeBook::Account& account) { return account.holdings.at(0); });
    for (int n = 0; n < 2; ++n)
        transferFirstRow(*list, "100");
    auto transfers = credit().collateralTransfers();
    ASSERT_EQ(transfers.size(), 2u);
    credit().refuseCollateralCancelOf(transfers[1].ordersNo);

    sim().clearRequests();
    auto page = open<KAVRZRQDPPCDQureryViewController>(
        "rzrq_dbpcd?tc_mfuncno=500&tc_sfuncno=134&unlist=|market|batch_no|gh_type|entrust_status|&creditid=1",
        [](KAVRZRQDPPCDQureryViewController& screen) { screen.setM_flag_for_Name(1); });
    // The credit session twice.
    EXPECT_EQ(countInLastRequest(creditSession), 2u);
    EXPECT_EQ(subFunctions(), std::vector<int> { 134 });
    ASSERT_EQ(size_t(page->tableView()->rows()), 2u);
    tapRow(*page, 0);
    EXPECT_EQ(sheetTitle(), "请仔细确定撤单信息：\n股票：" + sim().tradeBook().stockOfCode(holding.code)->name + "(" + holding.code
            + ")\n委托数量：100\n委托单号：" + transfers[0].ordersNo);
    harness.screenshot("margin-collateral-cancel");
    answerSheet("确定");
    EXPECT_EQ(subFunctions(), (std::vector<int> { 135, 134 }));
    EXPECT_EQ(alerts(), std::vector<std::string> { KAVRZRQDPPCDQureryViewController::kSubmitted });
    harness.dismissAlerts();
    EXPECT_EQ(size_t(page->tableView()->rows()), 1u);
    EXPECT_EQ(page->preparedCancel(), prefix(135).substr(0, prefix(135).find("&fundid=")) + "&creditid=1&stkcode=" + holding.code
            + "&ordersno=" + transfers[0].ordersNo + "&market=" + holding.market + "&batch_no=" + transfers[0].batchNo);

    // A refused cancel shows the server's text; the list stays.
    tapRow(*page, 0);
    answerSheet("确定");
    EXPECT_EQ(alerts(), std::vector<std::string> { SimTradeBook::kNotCancellable });
    EXPECT_FALSE(page->isReadyToCancel);
}

TEST_F(CollateralTransferTest, TheHubAsksOnlyTheShownPage)
{
    // With a collateral session stored (as after a login here or on the margin home).
    auto list = openList();
    logIn(*list, accounts().normalPassword);
    stack()->popViewControllerAnimated(false);
    settle();
    sim().clearRequests();

    for (int type : { 1, 0 }) {
        auto hub = std::make_shared<RMQTAssureTransferViewController>(type);
        stack()->pushViewController(hub, false);
        settle();
        EXPECT_EQ(subFunctions(), std::vector<int> { type == 1 ? 134 : 629 }) << type;
        EXPECT_EQ(highlightedTab(*hub->hub()), type);
        EXPECT_FALSE(hub->transferViewController()->loginPrompt());
        // A swipe to the other page and back asks each list again.
        auto& area = *hub->hub()->pageArea();
        const double width = area.bounds().size.width;
        for (int page : { 1 - type, type }) {
            area.setContentOffset(CGPointMake(page * width, 0));
            hub->hub()->scrollViewDidEndDecelerating(area);
            settle();
            EXPECT_EQ(subFunctions(), std::vector<int> { page == 1 ? 134 : 629 }) << type << page;
        }
        harness.screenshot(type == 1 ? "margin-collateral-hub-cancel" : "margin-collateral-hub-transfer");
        stack()->popViewControllerAnimated(false);
        settle();
    }
}

// A transfer taken on Wednesday: the hub's first page shows the moved shares once the entry has left. On
// Thursday the cancel list still on screen offers it, but its cancel is refused with the reason and no share
// moves; the hub opened again on its cancel page lists nothing.
TEST_F(CollateralTransferTest, AWednesdayTransferStandsOnThursdayAndTheHubShowsWhatMoved)
{
    constexpr double kHour = 3600, kDay = 24 * kHour;
    const double monday = ManualClock::defaultStart - 9.5 * kHour;
    harness.clock().setNow(monday + 2 * kDay + 10 * kHour);
    auto hub = std::make_shared<RMQTAssureTransferViewController>(0);
    stack()->pushViewController(hub, false);
    settle();
    auto list = hub->transferViewController();
    logIn(*list, accounts().normalPassword);
    const auto holding = sim().tradeBook().withAccount(false, [](SimTradeBook::Account& account) { return account.holdings.at(0); });
    const int64_t before = sim().tradeBook().sellable(false, holding.code);
    ASSERT_EQ(shown(*list, holding.code, "可卖数量"), std::to_string(before));

    sim().clearRequests();
    transferFirstRow(*list, "100");
    EXPECT_EQ(stack()->topViewController(), hub);
    EXPECT_EQ(subFunctions(), (std::vector<int> { 4, 140, 629 }));
    EXPECT_EQ(shown(*list, holding.code, "可卖数量"), std::to_string(before - 100));
    harness.screenshot("margin-collateral-hub-after-transfer");
    auto transfers = credit().collateralTransfers();
    ASSERT_EQ(transfers.size(), 1u);
    EXPECT_EQ(transfers[0].date, "20260107");
    chooseTab(*hub->hub(), 1);
    auto cancelPage = hub->withdrawViewController();
    ASSERT_EQ(cancelPage->tableView()->rows(), 1);
    EXPECT_EQ(subFunctions(), std::vector<int> { 134 });

    // Thursday 10:00, Wednesday's list still on screen.
    harness.clock().setNow(monday + 3 * kDay + 10 * kHour);
    harness.runUntilIdle();
    auto amounts = [&] {
        auto amount = [&](bool credit) {
            return sim().tradeBook().withAccount(credit, [&](SimTradeBook::Account& a) {
                auto found = std::find_if(a.holdings.begin(), a.holdings.end(), [&](auto& h) { return h.code == holding.code; });
                return found == a.holdings.end() ? int64_t { 0 } : found->amount;
            });
        };
        return std::make_pair(amount(false), amount(true));
    };
    const auto moved = amounts();
    tapRow(*cancelPage, 0);
    answerSheet("确定");
    EXPECT_EQ(alerts(), std::vector<std::string> { SimCreditBook::kTransferStands });
    harness.screenshot("margin-collateral-cancel-refused-next-day");
    harness.dismissAlerts();
    EXPECT_EQ(subFunctions(), std::vector<int> { 135 });
    EXPECT_EQ(amounts(), moved);
    EXPECT_FALSE(credit().collateralTransfers()[0].cancelled);

    // The hub opened again on Thursday, on its cancel page as the margin home's 担保品划转撤单 row opens it.
    stack()->popViewControllerAnimated(false);
    settle();
    hub = std::make_shared<RMQTAssureTransferViewController>(1);
    stack()->pushViewController(hub, false);
    settle();
    EXPECT_EQ(subFunctions(), std::vector<int> { 134 });
    EXPECT_EQ(highlightedTab(*hub->hub()), 1);
    EXPECT_EQ(hub->withdrawViewController()->tableView()->rows(), 0);
    harness.screenshot("margin-collateral-cancel-next-day");
    chooseTab(*hub->hub(), 0);
    EXPECT_EQ(shown(*hub->transferViewController(), holding.code, "可卖数量"), std::to_string(sim().tradeBook().sellable(false, holding.code)));
    EXPECT_EQ(amounts(), moved);
}

// The customer's morning: 融资融券 › 担保品划转, 担保品提交 of a stock the credit account never held, then its
// 担保品划转撤单 at once. 卖券还款 and 股份查询 list the credit holdings as before, with no row of that stock,
// that day, after Thursday's close and after the server restarts on its state file. A cancel whose answer
// came back damaged, tapped again, is told it was cancelled already, and nothing moves.
TEST_F(CollateralTransferTest, ACancelledTransferLeavesNoRowInTheCreditHoldingLists)
{
    const auto folder = std::filesystem::temp_directory_path() / ("talvex-collateral-cancel-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const std::string path = (folder / "books.sqlite").string();
    ASSERT_EQ(sim().keepStateIn(path), std::nullopt);
    harness.clock().setNow(weekMoment(2, 10));

    auto home = openHome();
    const std::string code = stockTheCreditAccountNeverHeld();
    ASSERT_FALSE(code.empty());
    const auto before = creditLists(*home);
    ASSERT_FALSE(before.empty());
    ASSERT_EQ(std::count(before.begin(), before.end(), code), 0);

    auto cancelPage = transferAndShowCancelPage(*home, code);
    ASSERT_TRUE(cancelPage);
    ASSERT_EQ(credit().collateralTransfers().size(), 1u);
    EXPECT_EQ(cancelRow(*cancelPage, 0), KAVRZRQDPPCDQureryViewController::kSubmitted);
    // The list asked again holds nothing; the grid keeps the row it showed, and a tap on it sends nothing.
    sim().clearRequests();
    tapRow(*cancelPage, 0);
    EXPECT_EQ(alerts(), std::vector<std::string> { KAVRZRQDPPCDQureryViewController::kNoRecord });
    harness.dismissAlerts();
    EXPECT_TRUE(tradeRequests().empty());
    stack()->popViewControllerAnimated(false);
    settle();
    EXPECT_EQ(creditLists(*home, "margin-collateral-cancelled"), before);

    // Again; the cancel's answer comes back damaged, so the list still offers the transfer and the customer
    // taps it again.
    cancelPage = transferAndShowCancelPage(*home, code);
    ASSERT_TRUE(cancelPage);
    sim().addFault(SimFault(SimFault::Kind::CorruptBody, 1, SimFunction { 500, 135 }));
    EXPECT_EQ(cancelRow(*cancelPage, 0), "解密错误");
    ASSERT_TRUE(credit().collateralTransfers().back().cancelled);
    EXPECT_EQ(cancelPage->tableView()->rows(), 1);
    tapRow(*cancelPage, 0);
    answerSheet("确定");
    EXPECT_EQ(alerts(), std::vector<std::string> { SimCreditBook::kTransferCancelled });
    harness.screenshot("margin-collateral-cancelled-twice");
    harness.dismissAlerts();
    stack()->popViewControllerAnimated(false);
    settle();
    EXPECT_EQ(creditLists(*home), before);

    // Thursday after the close, then the server started again on its file (new sessions of both sides).
    harness.clock().setNow(weekMoment(3, 15.5));
    EXPECT_EQ(creditLists(*home), before);
    ASSERT_EQ(harness.restartSimulator(path), std::nullopt);
    storeSessions();
    harness.clock().setNow(weekMoment(4, 10));
    EXPECT_EQ(creditLists(*home, "margin-collateral-cancelled-after-restart"), before);
    std::filesystem::remove_all(folder);
}

// A transfer taken before the close and cancelled after it, the cancel list still on screen: the cancel is
// refused with its reason, the transfer stands and the credit account holds the shares.
TEST_F(CollateralTransferTest, ACancelAfterTheCloseIsRefusedAndTheTransferStands)
{
    harness.clock().setNow(weekMoment(2, 14.8));
    auto home = openHome();
    const std::string code = stockTheCreditAccountNeverHeld();
    ASSERT_FALSE(code.empty());
    auto cancelPage = transferAndShowCancelPage(*home, code);
    ASSERT_TRUE(cancelPage);

    harness.clock().setNow(weekMoment(2, 15) + 60);
    tapRow(*cancelPage, 0);
    answerSheet("确定");
    EXPECT_EQ(alerts(), std::vector<std::string> { SimCreditBook::kTransferStands });
    harness.screenshot("margin-collateral-cancel-after-close");
    harness.dismissAlerts();
    EXPECT_FALSE(credit().collateralTransfers().back().cancelled);
    stack()->popViewControllerAnimated(false);
    settle();
    auto codes = creditLists(*home);
    EXPECT_EQ(std::count(codes.begin(), codes.end(), code), 1);
    EXPECT_EQ(sim().tradeBook().sellable(true, code), 100);
}
