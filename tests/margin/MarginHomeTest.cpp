// The margin home "融资融券" over loopback HTTP: its first page, the tab and swipe rules of its sixteen
// pages (the number pad going down with the order page left), the twelve credit queries it pushes, and the
// collateral login pop-up.
#include "network/KAVNetwork.h"
#include "network/KAVScreenRegistry.h"
#include "platform/ui/UIBarButtonItem.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIKeyboard.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIScreen.h"
#include "platform/ui/UITextField.h"
#include "tests/margin/MarginFixture.h"
#include "tests/support/PageOverdraw.h"
#include "tests/trade/PagedHubDriver.h"
#include "trade/Margin/KAVRZRQCreditTradeViewController.h"
#include "trade/Margin/KAVRZRQDBPHZSelectViewController.h"
#include "trade/Margin/KAVRZRQXYZCSelectViewController.h"
#include "trade/Margin/RMQTAssureTransferViewController.h"
#include "trade/Margin/RMQTContractViewController.h"
#include "trade/Margin/RMQTFinancingBankTransferViewController.h"
#include "trade/Margin/RMQTFinancingViewController.h"
#include "trade/StockTrade/KAVResignPasswordController.h"
#include "trade/kit/KAVHistoryViewController.h"

#include <map>

namespace {

// The list pages and what each asks when it is chosen.
const std::map<int, int> kPageRequests { { 4, 8 }, { 5, 15 }, { 6, 9 }, { 7, 127 }, { 8, 127 }, { 9, 132 }, { 10, 3 } };

class MarginHomeTest : public MarginFixture {
protected:
    std::shared_ptr<RMQTFinancingViewController> openHome(int type, bool quiet = true)
    {
        auto home = std::dynamic_pointer_cast<RMQTFinancingViewController>(KAVScreenRegistry::makeScreen("RMQTFinancingViewController"));
        EXPECT_TRUE(home);
        home->initWithType(type);
        home->setM_currentTradeType(1);
        sim().clearRequests();
        stack()->pushViewController(home, false);
        settle();
        if (quiet)
            quietServer();
        return home;
    }

    // The pages' dropped load-time requests may still reach the server after the app has its answer (a
    // transfer already under way when it was dropped); the rules below count only what comes after them.
    void quietServer()
    {
        harness.waitForReplies();
        sim().clearRequests();
    }

    void chooseTab(RMQTFinancingViewController& home, int index)
    {
        tapHubTab(harness, *home.hub(), index);
        settle();
    }
    void swipeLeft(RMQTFinancingViewController& home)
    {
        harness.dragBy(*home.hub()->pageArea(), -200, 0);
        settle();
    }

    void chooseRow(RMQTFinancingViewController& home, int page, int row)
    {
        auto table = home.optionTable(page);
        ASSERT_TRUE(table);
        home.didSelectRowAtIndexPath(*table, NSIndexPath::indexPathForRow(row, 0));
        settle();
    }

    // The pop-up's button (0 确定, 1 取消) tapped, with the password typed first when given.
    void answerPrompt(RMQTFinancingViewController& home, int tag, const std::optional<std::string>& password = std::nullopt)
    {
        auto prompt = home.loginPrompt();
        ASSERT_TRUE(prompt);
        if (password)
            prompt->secretTextField()->setText(*password);
        for (auto& child : prompt->subviews()) {
            auto button = std::dynamic_pointer_cast<UIButton>(child);
            if (button && button->tag() == tag) {
                ASSERT_TRUE(harness.tap(*button));
                break;
            }
        }
        settle();
    }
    // The front alert's message, then the alert closed.
    std::string takeWarning()
    {
        auto texts = harness.alertTexts();
        std::string message = texts ? texts->title + "|" + texts->message : std::string();
        dismissAlerts();
        harness.runUntilIdle();
        return message;
    }
    void dismissAlerts()
    {
        harness.dismissAlerts();
        harness.runUntilIdle();
    }

    double pageHeight() const { return UIScreen::mainScreen().bounds().size.height - 60; }
    bool framedAsPage(UIViewController& page) const
    {
        return CGRectEqualToRect(page.view()->frame(), CGRectMake(0, 0, UIScreen::mainScreen().bounds().size.width, pageHeight()));
    }
};

// A home that notes what it could see when the time-out's re-login asked it to tidy up.
class TidyingHome : public RMQTFinancingViewController {
public:
    void processYourSelfThings() override
    {
        promptOpenAtTidy = loginAlertView() != nullptr;
        RMQTFinancingViewController::processYourSelfThings();
        promptClosedByTidy = loginAlertView() == nullptr;
    }
    bool promptOpenAtTidy { false };
    bool promptClosedByTidy { false };
};

}

TEST_F(MarginHomeTest, OpensOnEachKindOfFirstPageWithOnlyTheLastRequestAnswered)
{
    // Page 10's list is the last of the pages' own load-time requests; a list page chosen first asks after it.
    struct Case {
        int type;
        int answeredPage;
    };
    for (const Case c : { Case { 0, 10 }, Case { 2, 10 }, Case { 4, 4 }, Case { 6, 6 }, Case { 11, 10 }, Case { 13, 10 }, Case { 15, 10 } }) {
        SCOPED_TRACE(c.type);
        auto home = openHome(c.type, false);
        ASSERT_EQ(home->hub()->pages().size(), 16u);
        EXPECT_EQ(home->navigationItem().title(), "融资融券");
        EXPECT_EQ(home->hub()->currentPage(), c.type);
        EXPECT_EQ(highlightedHubTab(*home->hub()), c.type);
        EXPECT_EQ(home->remarkLabel()->isHidden(), c.type != 13);
        auto requests = tradeRequests();
        ASSERT_FALSE(requests.empty());
        // The home asks nothing of its own (no login). Which dropped requests reached the server, and in which
        // order, is the worker thread's timing; the answered page's request reached it on the credit session.
        for (auto& request : requests)
            EXPECT_NE(request.function.subFunction, 1);
        auto asked = std::find_if(requests.begin(), requests.end(),
            [&](const SimRequest& request) { return request.function.subFunction == kPageRequests.at(c.answeredPage); });
        ASSERT_NE(asked, requests.end());
        EXPECT_NE(asked->decryptedData->find(creditSession), std::string::npos);
        // Every other list page's request was dropped: its table stayed empty.
        for (int page : { 4, 5, 6, 7, 8, 10 }) {
            auto list = std::dynamic_pointer_cast<KAVTradeQueryViewController>(home->page(page));
            ASSERT_TRUE(list) << page;
            EXPECT_EQ(list->data() != nullptr, page == c.answeredPage) << page;
        }
        if (c.type == 4)
            harness.screenshot("margin-home-cancel-page");
        stack()->popViewControllerAnimated(false);
        harness.wait(0.5);
    }
    // Plain init (the risk notice's way) opens on the first order page.
    auto plain = std::make_shared<RMQTFinancingViewController>();
    stack()->pushViewController(plain, false);
    settle();
    EXPECT_EQ(plain->hub()->currentPage(), 0);
    EXPECT_EQ(plain->currentTradeTypeMarker(), 0);
    harness.screenshot("margin-home-order-page");

    // The exit item is the margin log-out.
    auto item = plain->navigationItem().rightBarButtonItem();
    ASSERT_TRUE(item && item->customView());
    auto buttons = item->customView()->subviews();
    ASSERT_EQ(buttons.size(), 1u);
    ASSERT_TRUE(harness.tap(*buttons[0]));
    harness.wait(0.5);
    EXPECT_TRUE(harness.findLabel("确定退出融资融券吗？"));
}

TEST_F(MarginHomeTest, OrderPagesShowTheirButtonsAndTheTypedFieldAboveTheKeyboard)
{
    auto home = openHome(0);
    auto form = std::dynamic_pointer_cast<KAVRZRQCreditTradeViewController>(home->page(0));
    ASSERT_TRUE(form);
    // The window rectangle of a view, and what the page area shows of the screen.
    auto onScreen = [](const UIView& view) { return view.convertRectToView(view.bounds(), nullptr); };
    const CGRect page = onScreen(*form->view()->superview());
    const double screenBottom = UIScreen::mainScreen().bounds().size.height;
    for (auto* button : { form->resetButton().get(), form->okButton().get() }) {
        ASSERT_TRUE(button);
        EXPECT_LE(CGRectGetMaxY(onScreen(*button)), screenBottom) << button->titleForState(UIControlStateNormal).value_or("");
        EXPECT_GE(onScreen(*button).origin.y, CGRectGetMaxY(onScreen(*form->point(0))));
    }
    const CGRect resting = form->okButton()->frame();
    harness.screenshot("margin-credit-order-page");

    // Price, then quantity, then back to the price: the field and both buttons stand between the tab bar
    // and the keyboard.
    for (auto* field : { form->price().get(), form->num().get(), form->price().get() }) {
        ASSERT_TRUE(harness.tap(*field->field()));
        harness.wait(0.5);
        ASSERT_TRUE(UIKeyboard::shared().isVisible());
        const double keyboardTop = UIKeyboard::shared().frame().origin.y;
        for (const UIView* shown : { static_cast<const UIView*>(field->field().get()), static_cast<const UIView*>(form->resetButton().get()),
                 static_cast<const UIView*>(form->okButton().get()) }) {
            const CGRect r = onScreen(*shown);
            EXPECT_GE(r.origin.y, page.origin.y) << (field == form->num().get() ? "quantity" : "price");
            EXPECT_LE(CGRectGetMaxY(r), keyboardTop) << (field == form->num().get() ? "quantity" : "price");
        }
        if (field == form->num().get())
            harness.screenshot("margin-credit-order-typing-quantity");
    }
    // The keyboard's done key: the form and its buttons come back to rest.
    ASSERT_TRUE(harness.tapKey(UIKeyboardReturnKeyLabel));
    harness.wait(0.5);
    EXPECT_FALSE(UIKeyboard::shared().isVisible());
    EXPECT_EQ(form->okButton()->frame(), resting);
    EXPECT_EQ(form->contentView->contentInset().bottom, 0);
    EXPECT_EQ(form->contentView->contentOffset().y, 0);
    EXPECT_LE(form->contentView->contentSize().height, form->contentView->bounds().size.height) << "the form fits its page";
}

// A financing buy typed on the number pad, confirmed, answered: the pad steps aside for the answer's
// alert and comes back over the emptied form, and the form's own tab keeps it; today's orders chosen by
// their tab, or the next page swiped in, take it down for good, before that page asks for its list.
TEST_F(MarginHomeTest, TheNumberPadGoesDownWhenTheOrderPageIsLeftAfterAnAnsweredBuy)
{
    auto home = openHome(2);
    auto form = std::dynamic_pointer_cast<KAVRZRQCreditTradeViewController>(home->page(2));
    ASSERT_TRUE(form);
    auto& keyboard = UIKeyboard::shared();
    const std::string code = sim().tradeBook().withAccount(true, [](SimTradeBook::Account& account) { return account.holdings.at(0).code; });
    struct Case {
        const char* name;
        int page;
        bool swiped;
    };
    for (const Case c : { Case { "today's orders by their tab", 5, false }, Case { "the next page by a swipe", 3, true } }) {
        SCOPED_TRACE(c.name);
        chooseTab(*home, 2);
        typeInto(*form->stockCode(), code);
        settle();
        ASSERT_EQ(form->stockName()->text(), sim().tradeBook().stockOfCode(code)->name);
        typeInto(*form->num(), "100");
        ASSERT_TRUE(keyboard.showsNumberPad());
        ASSERT_TRUE(harness.tap(*form->okButton()));
        settle();
        ASSERT_TRUE(harness.tapAlertButton("确定"));
        settle();
        const auto texts = harness.alertTexts();
        ASSERT_TRUE(texts);
        EXPECT_EQ(texts->title.rfind("委托已提交，合同号：", 0), 0u) << texts->title;
        EXPECT_EQ(sim().tradeBook().withAccount(true, [](SimTradeBook::Account& account) { return account.orders.back().bsflag; }), "融资买入");
        EXPECT_FALSE(keyboard.isVisible()) << "not over the answer";
        dismissAlerts();
        harness.wait(0.5);
        ASSERT_TRUE(keyboard.showsNumberPad()) << "back over the form, which the order emptied";
        EXPECT_EQ(form->num()->getText(), "");
        chooseTab(*home, 2);
        EXPECT_TRUE(keyboard.showsNumberPad()) << "the form's own tab leaves it be";

        sim().clearRequests();
        if (c.swiped) {
            // Above the pad, which takes the touches it covers.
            harness.dragFrom(CGPointMake(160, 200), -200, 0);
            settle();
        }
        else
            chooseTab(*home, c.page);
        harness.wait(0.5);
        EXPECT_EQ(home->hub()->currentPage(), c.page);
        EXPECT_FALSE(keyboard.isVisible());
        EXPECT_FALSE(form->num()->field()->isFirstResponder());
        EXPECT_FALSE(harness.findButton("完成")) << "nor the form's own 完成 key";
        harness.screenshot(std::string("margin-pad-gone-on-") + (c.swiped ? "next-page" : "todays-orders"));
        if (c.page == 5) {
            EXPECT_EQ(subFunctions(), std::vector<int> { 15 }) << "the list's request is the one answered";
            auto orders = std::dynamic_pointer_cast<KAVTradeQueryViewController>(home->page(5));
            ASSERT_TRUE(orders);
            EXPECT_GE(orders->tableView()->rows(), 1);
        }
        dismissAlerts();
    }
}

TEST_F(MarginHomeTest, TabsAndSwipesAskOnlyTheListPagesAndSwipesReframeThePageScreens)
{
    auto home = openHome(0);
    ASSERT_EQ(RMQTFinancingViewController::tabMenuTitles().size(), 16u);
    // The password page keeps the frame it had until a swipe brings it to rest.
    EXPECT_FALSE(framedAsPage(*home->page(15)));
    const CGRect odd = CGRectMake(0, 0, 100, 100);
    for (int n = 0; n < 16; ++n) {
        SCOPED_TRACE(n);
        auto page = home->page(n);
        EXPECT_EQ(page == nullptr, n >= 11 && n <= 14);
        EXPECT_EQ(home->optionTable(n) != nullptr, n >= 11 && n <= 14);
        const std::vector<int> asked = kPageRequests.contains(n) ? std::vector<int> { kPageRequests.at(n) } : std::vector<int> {};

        // Tapped: the list pages reload, no page is reframed.
        if (page)
            page->view()->setFrame(odd);
        subFunctions();
        chooseTab(*home, n);
        dismissAlerts();
        EXPECT_EQ(subFunctions(), asked);
        EXPECT_EQ(home->hub()->currentPage(), n);
        EXPECT_EQ(home->remarkLabel()->isHidden(), n != 13);
        if (page) {
            EXPECT_TRUE(CGRectEqualToRect(page->view()->frame(), odd));
        }

        // Swiped onto from the page before: the same requests, and the page screen framed to the page.
        if (n == 0)
            continue;
        chooseTab(*home, n - 1);
        dismissAlerts();
        if (page)
            page->view()->setFrame(odd);
        subFunctions();
        swipeLeft(*home);
        dismissAlerts();
        EXPECT_EQ(home->hub()->currentPage(), n);
        EXPECT_EQ(highlightedHubTab(*home->hub()), n);
        EXPECT_EQ(subFunctions(), asked);
        EXPECT_EQ(home->remarkLabel()->isHidden(), n != 13);
        if (page) {
            EXPECT_TRUE(framedAsPage(*page));
        }
        if (n == 13) {
            EXPECT_EQ(home->remarkLabel()->text(), RMQTFinancingViewController::remarkText());
            harness.screenshot("margin-home-contract-remark");
        }
        if (n == 12)
            harness.screenshot("margin-home-query-options");
    }
    // The password page is the credit account's, with its kind chooser.
    auto password = std::dynamic_pointer_cast<KAVResignPasswordController>(home->page(15));
    ASSERT_TRUE(password);
    EXPECT_EQ(password->type(), 1);
    EXPECT_TRUE(password->showPasswordSegment());
    EXPECT_EQ(password->viewMenu()->link(), RMQTFinancingViewController::pageLinks()[10]);
}

// The hub's pages lie side by side: each grid's title row, which runs on past its page, stays inside it.
TEST_F(MarginHomeTest, EachPageDrawsWithinItsOwnContainer)
{
    auto home = openHome(0);
    for (int index : { 4, 5, 6, 4, 5, 6 }) {
        chooseTab(*home, index);
        dismissAlerts();
        for (auto& container : home->hub()->pageArea()->subviews())
            EXPECT_EQ(viewsDrawnOutsidePage(*container), std::vector<std::string> {}) << "at " << index << ": container " << container->tag();
    }
}

// Each option table dragged to its end shows its last row whole, down to its foot, above the window's
// bottom (综合查询's twelve rows are more than the page shows).
TEST_F(MarginHomeTest, EachOptionTableShowsItsLastRowWholeAtItsEnd)
{
    const double screenHeight = UIScreen::mainScreen().bounds().size.height;
    for (int page = RMQTFinancingViewController::kAssureTransferPage; page <= RMQTFinancingViewController::kBankTransferPage; ++page) {
        SCOPED_TRACE(page);
        auto home = openHome(page);
        auto table = home->optionTable(page);
        ASSERT_TRUE(table);
        for (int drag = 0; drag < 2; ++drag) {
            harness.dragBy(*table, 0, -400);
            ASSERT_TRUE(harness.runWithClockUntil([&] { return !harness.anyScrollViewMoving(); }));
        }
        const int last = table->numberOfRowsInSection(0) - 1;
        auto cell = table->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(last, 0));
        ASSERT_TRUE(cell);
        const CGRect shown = AppHarness::shownPart(*cell, cell->bounds());
        EXPECT_EQ(shown.size.height, cell->bounds().size.height);
        EXPECT_LE(CGRectGetMaxY(cell->convertRectToView(cell->bounds(), nullptr)), screenHeight);
        if (page == RMQTFinancingViewController::kQueryPage)
            harness.screenshot("margin-query-options-end");
        stack()->popViewControllerAnimated(false);
        settle();
    }
}

TEST_F(MarginHomeTest, EveryQueryRowPushesItsListOnTheCreditSession)
{
    auto home = openHome(12);
    struct Case {
        int row;
        const char* screen;
        int asks;  // on opening; the date-range lists ask on "查询"
        bool dated;
    };
    const std::vector<Case> cases {
        { 0, "KAVTradeQueryViewController", 2, false },
        { 1, "KAVTradeQueryViewController", 3, false },
        { 2, "KAVDBPTransferCodeViewController", 0, false },
        { 3, "KAVHistoryViewController", 10, true },
        { 4, "KAVHistoryViewController", 18, true },
        { 5, "KAVRZRQXYZCSelectViewController", 132, false },
        { 6, "KAVTradeQueryViewController", 128, false },
        { 7, "KAVTradeQueryViewController", 129, false },
        { 8, "KAVHistoryViewController", 139, true },
        { 9, "KAVHistoryViewController", 141, true },
        { 10, "KAVTradeQueryViewController", 137, false },
        { 11, "KAVTradeQueryViewController", 138, false },
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.row);
        subFunctions();
        chooseRow(*home, RMQTFinancingViewController::kQueryPage, c.row);
        EXPECT_EQ(topClass(), c.screen);
        auto* screen = dynamic_cast<KAVViewControllers*>(harness.topScreen());
        ASSERT_TRUE(screen);
        EXPECT_EQ(screen->title(), RMQTFinancingViewController::queryOptions()[c.row]);
        ASSERT_TRUE(screen->viewMenu());
        EXPECT_EQ(screen->viewMenu()->link(), RMQTFinancingViewController::queryLinks()[c.row]);
        if (c.dated) {
            EXPECT_TRUE(subFunctions().empty());
            auto* history = dynamic_cast<KAVHistoryViewController*>(screen);
            ASSERT_TRUE(history);
            history->searchData(nullptr);
            settle();
        }
        if (c.asks) {
            auto requests = tradeRequests();
            ASSERT_FALSE(requests.empty());
            EXPECT_EQ(requests.back().function.subFunction, c.asks);
            EXPECT_NE(lastTradeData().find(creditSession), std::string::npos) << lastTradeData();
            EXPECT_TRUE(harness.alertTexts() == std::nullopt) << harness.alertTexts()->title;
        }
        if (c.dated) {
            EXPECT_NE(lastTradeData().find("strdate="), std::string::npos);
        }

        auto* list = dynamic_cast<KAVTradeQueryViewController*>(screen);
        switch (c.row) {
        case 5:
            // The credit-asset list carries the credit session twice.
            EXPECT_EQ(countInLastRequest(creditSession), 2u);
            EXPECT_EQ(list->data()->rowsAffected(), 1);
            break;
        case 6: {
            // Debts under no known exchange are left out.
            ASSERT_TRUE(list->data());
            const size_t debts = credit().financingDebts().size();
            EXPECT_EQ(list->data()->rowsAffected(), static_cast<int64_t>(debts + 2));
            EXPECT_EQ(list->pageRows().size(), debts);
            for (auto& row : list->pageRows())
                EXPECT_EQ(std::find(row.begin(), row.end(), "前台未知交易所"), row.end());
            break;
        }
        case 7:
            EXPECT_EQ(list->pageRows().size(), credit().securitiesOwed().size());
            break;
        case 8:
        case 9: {
            // The default range is the last 30 days: two of the four settled debts.
            auto* history = dynamic_cast<KAVHistoryViewController*>(screen);
            ASSERT_TRUE(history->historyData());
            EXPECT_EQ(history->historyData()->rowsAffected(), 2);
            break;
        }
        case 10: {
            // The financing targets page by twenty rows.
            EXPECT_EQ(list->data()->rowsAffected(), static_cast<int64_t>(SimCreditBook::kFinancingTargets));
            EXPECT_EQ(list->pageRows().size(), 20u);
            EXPECT_EQ(toastTexts(), std::vector<std::string> { "第1页，共3页" });
            harness.screenshot("margin-home-financing-targets");
            list->PageDown();
            EXPECT_EQ(list->pageStart(), 20);
            list->PageDown();
            EXPECT_EQ(list->pageRows().size(), 5u);
            list->PageDown();
            EXPECT_EQ(list->pageStart(), 40);
            list->PageUp();
            EXPECT_EQ(list->pageStart(), 20);
            EXPECT_EQ(list->pageRows().size(), 20u);
            break;
        }
        case 11:
            EXPECT_NE(lastTradeData().find("count=100"), std::string::npos);
            EXPECT_EQ(list->data()->rowsAffected(), static_cast<int64_t>(SimCreditBook::kShortTargets));
            break;
        default:
            break;
        }
        stack()->popViewControllerAnimated(false);
        harness.wait(0.5);
        dismissAlerts();
    }
}

TEST_F(MarginHomeTest, ContractAndBankRowsPushTheirScreens)
{
    auto home = openHome(13);
    chooseRow(*home, RMQTFinancingViewController::kContractPage, 1);
    auto contracts = dynamic_cast<RMQTContractViewController*>(harness.topScreen());
    ASSERT_TRUE(contracts);
    EXPECT_EQ(contracts->title(), "融券合约展期申请");
    stack()->popViewControllerAnimated(false);
    harness.wait(0.5);
    dismissAlerts();

    chooseRow(*home, RMQTFinancingViewController::kBankTransferPage, 2);
    EXPECT_EQ(topClass(), "RMQTFinancingBankTransferViewController");
    auto bankHub = std::dynamic_pointer_cast<RMQTFinancingBankTransferViewController>(stack()->topViewController());
    ASSERT_TRUE(bankHub);
    EXPECT_EQ(bankHub->indexOfSubmenu(), 2);
    EXPECT_EQ(bankHub->currentTradeType(), 1);
}

TEST_F(MarginHomeTest, CollateralLoginChecksTheInputAndStoresBothKeySets)
{
    auto home = openHome(11);
    harness.screenshot("margin-home-assure-options");
    subFunctions();

    // A credit session without "cid" leaves the account empty: only "请输入帐号".
    auto& store = KAVParamter::shareParamter();
    std::string bare = creditSession;
    const size_t cid = bare.find("&cid=");
    ASSERT_NE(cid, std::string::npos) << bare;
    const size_t end = bare.find('&', cid + 1);
    bare.erase(cid, end == std::string::npos ? std::string::npos : end - cid);
    store.setString(bare, "tradeRZRQUserInfo");
    chooseRow(*home, RMQTFinancingViewController::kAssureTransferPage, 0);
    ASSERT_TRUE(home->loginPrompt());
    EXPECT_EQ(home->loginPrompt()->plainTextField()->text(), "");
    answerPrompt(*home, 0, "123456");
    EXPECT_EQ(takeWarning(), "警告|请输入帐号");
    answerPrompt(*home, 1);
    EXPECT_FALSE(home->loginAlertView());
    store.setString(creditSession, "tradeRZRQUserInfo");

    chooseRow(*home, RMQTFinancingViewController::kAssureTransferPage, 1);
    EXPECT_EQ(home->isTransfer(), 1);
    ASSERT_TRUE(home->loginPrompt());
    EXPECT_EQ(home->loginPrompt()->plainTextField()->text(), accounts().customerId);
    EXPECT_FALSE(home->loginPrompt()->plainTextField()->isUserInteractionEnabled());
    EXPECT_TRUE(home->loginPrompt()->secretTextField()->isSecureTextEntry());
    harness.screenshot("margin-home-collateral-login");
    struct Refused {
        std::string password;
        const char* warning;
    };
    for (auto& r : { Refused { "", "警告|请输入密码" }, Refused { std::string(51, '1'), "警告|帐号或密码非法输入" },
             Refused { "12&34", "警告|帐号或密码非法输入" }, Refused { "12=34", "警告|帐号或密码非法输入" },
             Refused { "12\n34", "警告|帐号或密码非法输入" } }) {
        SCOPED_TRACE(r.password);
        answerPrompt(*home, 0, r.password);
        EXPECT_EQ(takeWarning(), r.warning);
        EXPECT_TRUE(home->loginAlertView());
    }
    EXPECT_TRUE(subFunctions().empty());

    // Fifty characters go out; the server's refusal is the alert's title, and 确定 opens a fresh pop-up.
    const std::string fifty(50, '9');
    answerPrompt(*home, 0, fifty);
    EXPECT_EQ(subFunctions(), std::vector<int> { 1 });
    auto first = home->loginPrompt();
    EXPECT_EQ(alertTitles(), std::vector<std::string> { SimTradeAccounts::kWrongPassword });
    ASSERT_TRUE(harness.tapAlertButton("确定"));
    settle();
    ASSERT_TRUE(home->loginPrompt());
    EXPECT_NE(home->loginPrompt(), first);
    EXPECT_EQ(home->loginPrompt()->secretTextField()->text(), "");
    EXPECT_FALSE(KAVRZRQDBPHZSelectViewController::hasCollateralSession());

    // The right password: the login, both key sets, "登录成功", then the collateral hub on the cancel page.
    testing::internal::CaptureStderr();
    answerPrompt(*home, 0, accounts().normalPassword);
    const std::string logged = testing::internal::GetCapturedStderr();
    EXPECT_EQ(logged.find(accounts().normalPassword), std::string::npos);
    auto requests = tradeRequests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].function, SimFunction(500, 1));
    EXPECT_TRUE(requests[0].encrypted);
    EXPECT_FALSE(requests[0].acceptsCompression);
    const std::string login = "operway=g&inputtype=Z&custorgid=101&inputid=" + accounts().customerId + "&trdpwd=" + accounts().normalPassword + "&";
    EXPECT_EQ(requests[0].decryptedData->substr(0, login.size()), login);
    const auto session = store.getStringForKey("tradeDBPRZRQUserInfo");
    ASSERT_TRUE(session);
    EXPECT_NE(session->find("fund_account=" + accounts().normalAccount), std::string::npos);
    EXPECT_EQ(store.getStringForKey("tradeUserInfo"), session);
    auto accountSet = store.getObjectForKey<KAVTCRS>("tradeDBPRZRQUserTCRS");
    EXPECT_TRUE(accountSet);
    EXPECT_EQ(store.getObjectForKey<KAVTCRS>("tradeUserTCRS"), accountSet);
    EXPECT_EQ(store.getStringForKey("rzrqDBPtradepassword"), accounts().normalPassword);
    auto texts = harness.alertTexts();
    ASSERT_TRUE(texts);
    EXPECT_EQ(texts->title, "");
    EXPECT_EQ(texts->message, RMQTFinancingViewController::kLoginSucceeded);
    EXPECT_TRUE(home->loginAlertView());
    ASSERT_TRUE(harness.tapAlertButton("确定"));
    settle();
    EXPECT_FALSE(home->loginAlertView());
    auto hub = dynamic_cast<RMQTAssureTransferViewController*>(harness.topScreen());
    ASSERT_TRUE(hub);
    EXPECT_EQ(hub->hub()->currentPage(), 1);

    // With the collateral session stored, the next tap goes straight to the hub.
    stack()->popViewControllerAnimated(false);
    harness.wait(0.5);
    dismissAlerts();
    subFunctions();
    chooseRow(*home, RMQTFinancingViewController::kAssureTransferPage, 0);
    EXPECT_FALSE(home->loginPrompt());
    auto again = dynamic_cast<RMQTAssureTransferViewController*>(harness.topScreen());
    ASSERT_TRUE(again);
    EXPECT_EQ(again->hub()->currentPage(), 0);
    for (int sub : subFunctions())
        EXPECT_NE(sub, 1);
}

// The pop-up as the user meets it on this screen: the password typed on the keys, then the keyboard's return
// key, which only puts the keyboard away (the password stays, nothing is sent, the pop-up stays), twice over
// on two pop-ups; 确定 then logs in with what was typed.
TEST_F(MarginHomeTest, TheCollateralPasswordIsTypedOnTheKeysAndReturnOnlyPutsTheKeyboardAway)
{
    auto home = openHome(11);
    subFunctions();
    const std::string password = accounts().normalPassword;
    for (int visit = 0; visit < 2; ++visit) {
        SCOPED_TRACE(visit);
        chooseRow(*home, RMQTFinancingViewController::kAssureTransferPage, 0);
        auto prompt = home->loginPrompt();
        ASSERT_TRUE(prompt);
        ASSERT_TRUE(harness.tap(*prompt->secretTextField()));
        ASSERT_TRUE(UIKeyboard::shared().isVisible());
        harness.typeText(password);
        harness.typeText("\n");
        settle();
        EXPECT_FALSE(UIKeyboard::shared().isVisible());
        EXPECT_FALSE(prompt->secretTextField()->isFirstResponder());
        EXPECT_EQ(prompt->secretTextField()->text(), password);
        EXPECT_EQ(home->loginPrompt(), prompt);
        EXPECT_FALSE(harness.alertTexts());
        EXPECT_TRUE(subFunctions().empty());
        if (visit == 0)
            answerPrompt(*home, 1);
    }
    answerPrompt(*home, 0);
    EXPECT_EQ(subFunctions(), std::vector<int> { 1 });
    EXPECT_EQ(KAVParamter::shareParamter().getStringForKey("rzrqDBPtradepassword"), password);
    EXPECT_TRUE(KAVRZRQDBPHZSelectViewController::hasCollateralSession());
}

TEST_F(MarginHomeTest, AnswersOfTheLoginThatStoreNothing)
{
    auto home = openHome(11);
    // The login carries no trade session of its own: these answers come without one.
    auto answerLogin = [this](std::vector<RecordSetWriter> sets) {
        sim().setHandler(500, 1, [sets](const SimRequest&) { return SimReply(sets); });
    };
    // One plain set: nothing stored, nothing shown, the pop-up stays.
    answerLogin({ textSet({ { "authid", "会话" } }, { { "X1" } }) });
    chooseRow(*home, RMQTFinancingViewController::kAssureTransferPage, 0);
    answerPrompt(*home, 0, "123456");
    EXPECT_FALSE(KAVRZRQDBPHZSelectViewController::hasCollateralSession());
    EXPECT_FALSE(harness.alertTexts());
    EXPECT_TRUE(home->loginAlertView());

    // Undecodable: "数据解析错误", the pop-up stays.
    scriptRaw(1, Bytes { 1, 2, 3 });
    answerPrompt(*home, 0, "123456");
    EXPECT_EQ(alertTitles(), std::vector<std::string> { "数据解析错误" });
    dismissAlerts();
    EXPECT_TRUE(home->loginAlertView());

    // Two one-field sets: the second session under both keys, no account set, "登录成功" all the same.
    answerLogin({ textSet({ { "a", "会话" } }, { { "authid=S1" } }), textSet({ { "b", "会话" } }, { { "authid=S2" } }) });
    answerPrompt(*home, 0, "123456");
    auto& store = KAVParamter::shareParamter();
    EXPECT_EQ(store.getStringForKey("tradeDBPRZRQUserInfo"), "authid=S2&operway=g");
    EXPECT_EQ(store.getStringForKey("tradeUserInfo"), "authid=S2&operway=g");
    EXPECT_FALSE(store.getObjectForKey<KAVTCRS>("tradeDBPRZRQUserTCRS"));
    EXPECT_FALSE(store.getStringForKey("rzrqDBPtradepassword"));
    EXPECT_EQ(harness.alertTexts()->message, RMQTFinancingViewController::kLoginSucceeded);
    sim().restoreStandardHandlers();
}

TEST_F(MarginHomeTest, ALoginLostOnTheWireForgetsTheTypedPassword)
{
    auto home = openHome(11);
    sim().addFault(SimFault(SimFault::Kind::DropConnection, -1, SimFunction { 500, 1 }));
    chooseRow(*home, RMQTFinancingViewController::kAssureTransferPage, 0);
    answerPrompt(*home, 0, "123456");
    // Each resend waits its delay on the clock; the last failure reaches the screen.
    for (int attempt = 0; attempt <= KAVNetwork::kMaxResends; ++attempt) {
        harness.wait(KAVNetwork::kRetryDelaySeconds + 0.5);
        settle();
    }
    EXPECT_FALSE(home->holdsLoginTexts());
    EXPECT_FALSE(KAVRZRQDBPHZSelectViewController::hasCollateralSession());
    sim().clearFaults();
    dismissAlerts();
}

TEST_F(MarginHomeTest, ATimeOutWithThePopUpOpenClosesItOnTheReLogin)
{
    auto home = std::make_shared<TidyingHome>();
    home->initWithType(11);
    stack()->pushViewController(home, false);
    settle();
    app->setHasLoginRZRQTrade(true);
    chooseRow(*home, RMQTFinancingViewController::kAssureTransferPage, 0);
    ASSERT_TRUE(home->loginAlertView());
    home->loginPrompt()->secretTextField()->setText("123456");
    KAVNetwork::shareNetwork().startFreshTimer();
    harness.wait(1801);
    // The box shows at once on the home, over the pop-up; the sessions have ended.
    ASSERT_TRUE(harness.findLabel("您已经30分钟未操作，请重新登录!"));
    EXPECT_FALSE(KAVRZRQDBPHZSelectViewController::hasCollateralSession());
    EXPECT_TRUE(home->loginAlertView());
    harness.screenshot("margin-home-timeout-over-login");
    ASSERT_TRUE(harness.tap(*harness.findButton("确定")));
    harness.wait(1);
    EXPECT_TRUE(home->promptOpenAtTidy);
    EXPECT_TRUE(home->promptClosedByTidy);
    EXPECT_FALSE(home->loginAlertView());
    EXPECT_TRUE(harness.findViews<KXAlertPrompt2>().empty());
    EXPECT_EQ(topClass(), "RMQTTradeViewController");
    EXPECT_FALSE(app->hasLoginRZRQTrade());
}

TEST_F(MarginHomeTest, TheCreditTransferListAnswersOnTheCreditSessionOnly)
{
    // The credit account's bank journal (the bank hub's "转账查询" list): its two deposits, newest first.
    auto list = open("tradequery?tc_mfuncno=500&tc_sfuncno=22&creditid=1");
    ASSERT_TRUE(list->data());
    ASSERT_EQ(list->data()->rowsAffected(), 2);
    ASSERT_EQ(list->pageRows().size(), 2u);
    const auto& row = list->pageRows()[0];
    EXPECT_NE(std::find(row.begin(), row.end(), "银行转证券"), row.end());
    EXPECT_NE(std::find(row.begin(), row.end(), "30000.00"), row.end());
    EXPECT_NE(std::find(row.begin(), row.end(), accounts().creditAccount), row.end());

    // On the normal session the list is refused.
    stack()->popViewControllerAnimated(false);
    harness.wait(0.5);
    open("tradequery?tc_mfuncno=500&tc_sfuncno=22");
    EXPECT_EQ(alertTitles(), std::vector<std::string> { SimTradeBook::kCreditOnly });
}

// The demo's financing debt as the customer finds it through 综合查询: its 融资买入 on its day in 历史成交查询
// (清算金额 the debt to the cent) and 历史委托查询, its shares in 股份查询 beside the cash-bought ones, and
// 未了结融资负债查询 owing what the deal cleared.
TEST_F(MarginHomeTest, TheSeededFinancingDebtsBuyIsListedHeldAndOwedInTheQueries)
{
    auto home = openHome(12);
    const auto debt = credit().financingDebts().at(0);
    const std::string name = sim().tradeBook().stockName(debt.code, debt.market);
    int64_t cashBought = 0;
    sim().tradeBook().withAccount(true, [&](SimTradeBook::Account& account) {
        for (auto& order : account.orders)
            cashBought += order.code == debt.code && order.bsflag == "买入" ? order.dealt : 0;
    });
    // The row of the stock (by the name its first column shows) whose columns titled `match` hold the texts
    // given, its columns titled `wanted` joined by "|"; "" when no row is such.
    auto shownRow = [&](KAVTradeQueryViewController& screen, std::map<std::string, std::string> match, std::vector<std::string> wanted) {
        const auto shown = titles(screen);
        auto& grid = *screen.tableView();
        auto cell = [&](int row, const std::string& title) {
            auto at = std::find(shown.begin() + 1, shown.end(), title);
            EXPECT_NE(at, shown.end()) << title;
            return at == shown.end() ? std::string("?") : grid.cellText(row, static_cast<int>(at - shown.begin()) - 1);
        };
        for (int row = 0; row < grid.rows(); ++row) {
            const auto first = grid.firstColumnTexts(row);
            if (first.empty() || first[0] != name
                || !std::all_of(match.begin(), match.end(), [&](auto& m) { return cell(row, m.first) == m.second; }))
                continue;
            std::string texts;
            for (auto& title : wanted)
                texts += (texts.empty() ? "" : "|") + cell(row, title);
            return texts;
        }
        return std::string();
    };
    auto openQuery = [&](int row) {
        chooseRow(*home, RMQTFinancingViewController::kQueryPage, row);
        auto* screen = dynamic_cast<KAVTradeQueryViewController*>(harness.topScreen());
        EXPECT_TRUE(screen);
        if (auto* history = dynamic_cast<KAVHistoryViewController*>(screen)) {
            // The last 30 days hold the debt's day.
            EXPECT_LE(history->startDateText(), debt.openDate.substr(0, 4) + "/" + debt.openDate.substr(4, 2) + "/" + debt.openDate.substr(6));
            EXPECT_TRUE(harness.tap(*history->queryButton()));
            settle();
        }
        return screen;
    };
    auto back = [&] {
        stack()->popViewControllerAnimated(false);
        harness.wait(0.5);
    };
    const std::string shares = std::to_string(debt.dealShares);

    auto* deals = openQuery(3);
    ASSERT_TRUE(deals);
    EXPECT_EQ(shownRow(*deals, { { "买卖标志", "融资买入" } }, { "成交日期", "成交数量", "清算金额" }),
        debt.openDate + "|" + shares + "|" + SimTextSet::money(debt.amount));
    harness.screenshot("margin-history-deals-financing-buy");
    back();

    auto* orders = openQuery(4);
    ASSERT_TRUE(orders);
    EXPECT_EQ(shownRow(*orders, { { "买卖标志", "融资买入" } }, { "委托日期", "委托数量", "成交数量", "委托状态" }),
        debt.openDate + "|" + shares + "|" + shares + "|已成");
    back();

    auto* holdings = openQuery(1);
    ASSERT_TRUE(holdings);
    EXPECT_GT(cashBought, 0);
    EXPECT_EQ(shownRow(*holdings, {}, { "当前数量" }), std::to_string(cashBought + debt.dealShares));
    harness.screenshot("margin-holdings-with-financing-buy");
    back();

    auto* owed = openQuery(6);
    ASSERT_TRUE(owed);
    EXPECT_EQ(shownRow(*owed, {}, { "开仓日期", "未还金额" }), debt.openDate + "|" + SimTextSet::money(debt.amount));
}
