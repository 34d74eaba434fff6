// The fund TA account opening against the simulator: the company list and its preselection, the picker,
// the confirmation sheet and the opening (44), its success and the way back, a second "确 定" while the
// opening is under way, the risk notice of the signing flow, and the answers that change nothing.
#include "platform/ui/UIApplication.h"
#include "platform/ui/UIPickerView.h"
#include "platform/ui/UITextView.h"
#include "tests/funds/FundFixture.h"

namespace {

// Opens the account screen either as the hub does or as the signing flow does, works it by touch
// and checks the requests that went out, the accounts the simulated desk then holds, and what the
// user and the delegate are told. An opening passes through the form's button, the sheet's button
// and then request 44, and doTradeNow tells whether one is armed. The tests follow that flag
// through success, refusal, cancel and a lost connection. One listener, shared by the screens a
// test opens, counts the delegate calls.
class OpeningListener : public KAVJJNewAccountDelegate {
public:
    void openAccountSuccess() override { ++told; }
    int told { 0 };
};

class FundAccountOpeningTest : public FundFixture {
protected:
    // As the hub opens it (or, with `signing`, as the signing screen does).
    std::shared_ptr<KAVJJNewAccount> openAccountScreen(bool signing = false, const std::string& name = {})
    {
        // Mode, name, menu and delegate are all set before the push, so the screen has them when
        // it first appears and asks for the list.
        auto screen = std::make_shared<KAVJJNewAccount>();
        if (signing)
            screen->setFlagForHoskarn();
        if (!name.empty())
            screen->setStrJJName(name);
        auto menu = std::make_shared<KAVMenu>();
        menu->setLink("of_jjkh");
        screen->setViewMenu(menu);
        screen->setDelegate(listener);
        stack()->pushViewController(screen, false);
        settle();
        return screen;
    }
    void confirm(KAVJJNewAccount& screen) { tapIn(*screen.contentView, "确 定"); }
    // Rows count from 0: row 1 is 澄岚基金 and row 3 is 溯溪基金. An ASSERT that fails in here leaves only
    // this helper, and the calling test runs on.
    void pickRow(KAVJJNewAccount& screen, int row)
    {
        auto cell = screen.myTableView()->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(0, 0));
        ASSERT_TRUE(cell);
        ASSERT_TRUE(harness.tap(*cell));
        harness.wait(0.5);
        ASSERT_TRUE(screen.pullDownPanel(1));
        ASSERT_FALSE(screen.pullDownPanel(1)->isHidden());
        screen.listPicker(1)->selectRow(row, 0, false);
        // The panel and the form each have a button captioned 确 定, so the search is confined to
        // the panel.
        tapIn(*screen.pullDownPanel(1), "确 定");
    }

    // Held by the fixture, so the count can still be read once a screen has left.
    std::shared_ptr<OpeningListener> listener = std::make_shared<OpeningListener>();
};

}

TEST_F(FundAccountOpeningTest, FromTheHubTheListComesOnceAndItsFirstCompanyIsChosen)
{
    sim().clearRequests();
    auto screen = openAccountScreen();
    expectLastRequest(48, fundPrefix(48));
    // Reading the sub-functions also empties the record: the 48 taken here no longer counts when
    // none is expected at the end of the test.
    EXPECT_EQ(subFunctions(), std::vector<int> { 48 });
    EXPECT_EQ(screen->fundcompony()->text(), "深市TA");
    EXPECT_EQ(screen->componyCode(), "98");
    EXPECT_FALSE(screen->m_fundQueryView());
    EXPECT_EQ(screen->m_flagForTradeTimeOut, 1);
    // The drop-down title, not a plain one.
    EXPECT_TRUE(screen->navigationItem().titleView());
    EXPECT_TRUE(screen->navigationItem().rightBarButtonItem());
    // Coming back to it asks nothing again.
    tapIn(*screen->contentView, "确 定");
    ASSERT_TRUE(harness.tapAlertButton("取消"));
    settle();
    screen->makeRequest();
    settle();
    EXPECT_TRUE(subFunctions().empty());
}

TEST_F(FundAccountOpeningTest, TheSigningFlowShowsTheRiskNoticeFirstAndChoosesTheNamedCompany)
{
    struct Case {
        std::string name;
        std::string shown;
        std::string code;
    };
    // A name the list lacks leaves text and code empty; it does not fall back to the first
    // company, as an opening from the hub without a name does.
    const Case cases[] = { { "溯溪基金", "溯溪基金", "05" }, { "深市TA", "深市TA", "98" }, { "不存在的TA", "", "" } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto screen = openAccountScreen(true, c.name);
        ASSERT_TRUE(screen->m_fundQueryView());
        EXPECT_FALSE(screen->m_fundQueryView()->isHidden());
        EXPECT_EQ(screen->title(), KAVJJNewAccount::kRiskTitle);
        EXPECT_FALSE(screen->navigationItem().titleView());
        std::shared_ptr<UITextView> notice;
        for (auto& view : screen->m_fundQueryView()->subviews()) {
            if (auto text = std::dynamic_pointer_cast<UITextView>(view); text && text->text() == KAVJJNewAccount::kRiskNotice)
                notice = text;
        }
        // Read only, yet it scrolls to its last line and no further: the user agrees to all of it.
        ASSERT_TRUE(notice);
        EXPECT_FALSE(notice->isEditable());
        EXPECT_TRUE(notice->isUserInteractionEnabled());
        if (c.name == "深市TA")
            dragPastTheEnd(*notice);
        // The offset is 0 even in the case that drags, so the last line is already in view without
        // scrolling.
        EXPECT_EQ(notice->contentOffset().y, 0);
        if (c.name == "溯溪基金")
            harness.screenshot("fund-account-risk-notice");
        tapIn(*screen->m_fundQueryView(), "确定");
        EXPECT_TRUE(screen->m_fundQueryView()->isHidden());
        EXPECT_EQ(screen->title(), KAVJJNewAccount::kTitle);
        EXPECT_EQ(screen->fundcompony()->text(), c.shown);
        EXPECT_EQ(screen->componyCode(), c.code);
        stack()->popViewControllerAnimated(false);
        settle();
    }
}

TEST_F(FundAccountOpeningTest, APickedCompanyIsOpenedAndTheScreenLeavesAfterTheSuccess)
{
    auto screen = openAccountScreen();
    pickRow(*screen, 3);
    EXPECT_EQ(screen->fundcompony()->text(), "溯溪基金");
    EXPECT_EQ(screen->componyCode(), "05");
    harness.screenshot("fund-account-opening");

    sim().clearRequests();
    confirm(*screen);
    auto texts = harness.alertTexts();
    ASSERT_TRUE(texts);
    EXPECT_EQ(texts->title, KAVJJNewAccount::kSheetTitle);
    ASSERT_TRUE(harness.tapAlertButton("确定"));
    settle();
    expectLastRequest(44, fundPrefix(44) + "&tacode=05");
    auto accounts = desk().taAccounts();
    // The desk starts with one account, so the new one makes two and stands last.
    ASSERT_EQ(accounts.size(), 2u);
    EXPECT_EQ(accounts.back().taCode, "05");
    EXPECT_FALSE(screen->doTradeNow());
    EXPECT_EQ(boxTexts(), (std::vector<std::string> { "提示", KAVJJNewAccount::kOpened }));
    // Not the signing flow: the delegate hears nothing.
    EXPECT_EQ(listener->told, 0);
    closeBox();
    harness.wait(1);
    EXPECT_NE(harness.topScreen(), screen.get());
}

TEST_F(FundAccountOpeningTest, OnlyTheSigningFlowsShenzhenTAOpeningIsToldToTheDelegate)
{
    struct Case {
        bool signing;
        std::string name;
        int told;
    };
    // Both conditions must hold: the signing flow with another company tells nothing, nor does the
    // hub with 深市TA.
    const Case cases[] = { { true, "深市TA", 1 }, { true, "溯溪基金", 0 }, { false, "深市TA", 0 } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name + (c.signing ? " signing" : " hub"));
        // The first and third cases open the same company; without emptying the desk the third
        // would be refused as already open.
        desk().setTAAccounts({});
        listener->told = 0;
        auto screen = openAccountScreen(c.signing, c.name);
        if (c.signing)
            tapIn(*screen->m_fundQueryView(), "确定");
        confirm(*screen);
        ASSERT_TRUE(harness.tapAlertButton("确定"));
        settle();
        EXPECT_EQ(listener->told, c.told);
        closeBox();
        harness.wait(1);
    }
}

TEST_F(FundAccountOpeningTest, ASecondConfirmWhileTheOpeningIsUnderWayShowsNoSheet)
{
    auto screen = openAccountScreen();
    sim().clearRequests();
    // The answer to the one opening is held back a second, which leaves time for another tap while
    // it is pending.
    sim().addFault(SimFault::delayed(1.0, 1, SimFunction { 500, 44 }));
    confirm(*screen);
    ASSERT_TRUE(harness.tapAlertButton("确定"));
    // Waits only until the request is out; settle() would let the answer in and end the opening.
    ASSERT_TRUE(harness.runUntil([] { return UIApplication::sharedApplication().isNetworkActivityIndicatorVisible(); }));
    ASSERT_TRUE(screen->doTradeNow());
    auto again = buttonIn(*screen->contentView, "确 定");
    ASSERT_TRUE(again);
    ASSERT_TRUE(harness.tap(*again));
    harness.runUntilIdle();
    EXPECT_FALSE(screen->sheet());
    settle();
    // Still one 44 after the answer is in: the second tap was dropped, not queued.
    EXPECT_EQ(countOf(SimFunction(500, 44)), 1u);
    EXPECT_EQ(boxTexts(), (std::vector<std::string> { "提示", KAVJJNewAccount::kOpened }));
    closeBox();
}

TEST_F(FundAccountOpeningTest, RefusalsAndCancelsSendNothingMoreAndLoseNothing)
{
    auto screen = openAccountScreen();
    pickRow(*screen, 1);
    // The account at 澄岚基金 exists: the server's message, the screen stays, the opening stays armed.
    sim().clearRequests();
    confirm(*screen);
    ASSERT_TRUE(harness.tapAlertButton("确定"));
    settle();
    EXPECT_EQ(boxTexts(), (std::vector<std::string> { "提示", SimFundDesk::kAlreadyOpen }));
    closeBox();
    EXPECT_EQ(harness.topScreen(), screen.get());
    EXPECT_TRUE(screen->doTradeNow());
    EXPECT_EQ(desk().taAccounts().size(), 1u);
    // The sheet's "取消" and a new pick both disarm it.
    confirm(*screen);
    ASSERT_TRUE(harness.tapAlertButton("取消"));
    settle();
    EXPECT_FALSE(screen->doTradeNow());
    // Counted since the clearing above: the one is the refused opening, and the cancelled sheet
    // added none.
    EXPECT_EQ(countOf(SimFunction(500, 44)), 1u);

    // An answer that decodes to nothing is ignored silently.
    scriptRaw(44, Bytes { 'x' });
    confirm(*screen);
    ASSERT_TRUE(harness.tapAlertButton("确定"));
    settle();
    EXPECT_TRUE(boxTexts().empty());
    EXPECT_TRUE(alertTitles().empty());
    EXPECT_EQ(harness.topScreen(), screen.get());
    sim().restoreStandardHandlers();

    // "重 置" leaves rather than clearing the field.
    EXPECT_EQ(screen->fundcompony()->text(), "澄岚基金");
    tapIn(*screen->contentView, "重 置");
    harness.wait(1);
    EXPECT_NE(harness.topScreen(), screen.get());
}

TEST_F(FundAccountOpeningTest, ABrokenConnectionEndsTheOpeningSoNothingGoesOutUnconfirmed)
{
    auto screen = openAccountScreen();
    sim().clearRequests();
    sim().addFault(SimFault(SimFault::Kind::DropConnection, 1, SimFunction { 500, 44 }));
    confirm(*screen);
    ASSERT_TRUE(harness.tapAlertButton("确定"));
    // The clock is moved on until the alert shows, since no answer will come to end the wait.
    harness.runWithClockUntil([&] { return !alertTitles().empty(); }, 4, 0.2);
    settle();
    EXPECT_EQ(alertTitles(), std::vector<std::string> { KAVJJNewAccount::kUnconfirmed });
    // Without an answer the screen cannot know whether the account was opened, so the flag is down
    // and another opening needs a new confirmation.
    EXPECT_FALSE(screen->doTradeNow());
    dismissAlerts();
    EXPECT_EQ(countOf(SimFunction(500, 44)), 1u);
    // A later request of the screen is not an opening.
    screen->makeRequest();
    settle();
    // The count stays at 1: makeRequest after the failure did not repeat the 44.
    EXPECT_EQ(countOf(SimFunction(500, 44)), 1u);
}
