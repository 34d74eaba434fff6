// Row taps of the query table: the four-button bar, the 31000/10 lookup and where it leads, the
// new-share pick and the collateral hook, over loopback HTTP.
#include "network/ApplicationFlags.h"
#include "network/KAVNetwork.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "stock/detail/RMQTKLineViewController.h"
#include "tests/trade/TradeEntryRecorder.h"
#include "tests/trade/TradeQueryFixture.h"
#include "trade/StockTrade/RMQTStockTradeViewController.h"

namespace {

// Gives "(none)" for a missing key, so a failed comparison tells an absent field from one that
// came empty.
std::string textOf(const ValueDictionary& dictionary, const char* key)
{
    auto text = dictionary.stringForKey(key);
    return text ? *text : "(none)";
}

// Both ways of showing the holdings list start here. Tests of the bar itself push the list on the
// stack with open(); tests of where the bar leads put it inside a stock trade screen with
// holdingsInTradeScreen(), because buy and sell need that container's pages.
class TradeQueryRowActionsTest : public TradeQueryFixture {
protected:
    // The order pages are recorders: these tests look at what the container tells them.
    void SetUp() override
    {
        TradeQueryFixture::SetUp();
        // Must run before a test makes the stock trade screen: tradeNotes() can read the
        // container's pages only when they are the recording kind.
        TradeEntryRecorder::install();
    }

    void TearDown() override
    {
        // These three are globals that outlive the fixture. The placement test leaves the dragging
        // mark at 1 and the rest offset at 100, which would hide or shift the bar in the next test
        // if they were not put back.
        g_gridContentDragging = 0;
        g_gridContentRestOffsetY = 0;
        g_kLineShowFlag = 0;
        TradeQueryFixture::TearDown();
    }

    // The market field is named in unlist, so the grid has no column for it, yet its value stays
    // in the record and still decides whether buy and sell are enabled.
    static constexpr const char* kHoldings = "tradequery?tc_mfuncno=500&tc_sfuncno=3&sign=income&position=poststr&unlist=|market|";

    // Has to be applied before the view loads, as both callers do: open() runs it ahead of view(),
    // and holdingsInTradeScreen() calls it before asking for the page's view.
    static void holdingsPage(KAVTradeQueryViewController& s)
    {
        s.setM_flag_for_myHold(1);
        s.setM_flagForMyHoldFrame(1);
        s.setM_flag_for_four_button(1);
    }

    // The holdings page inside the stock trade screen, as the trade container shows it.
    std::shared_ptr<KAVTradeQueryViewController> holdingsInTradeScreen()
    {
        // Kept in the member because tradeNotes() looks up the buy and sell pages through it after
        // the taps.
        trade = ShellScreens::make("RMQTStockTradeViewController");
        stack()->pushViewController(trade, false);
        harness.wait(0.5);
        auto page = std::make_shared<KAVTradeQueryViewController>();
        auto menu = std::make_shared<KAVMenu>();
        menu->setLink(kHoldings);
        page->setViewMenu(menu);
        holdingsPage(*page);
        // The list is added as a subview and is not pushed, so the trade screen stays on top of
        // the stack. Asking for page->view() here is also what loads the list and sends its
        // request.
        trade->view()->addSubview(page->view());
        page->setTableViewType(0);
        settle();
        return page;
    }

    // Taps the row's fixed title part. An ASSERT in a helper leaves just the helper, so after a
    // failure here the test itself runs on.
    void tapRow(KAVTradeQueryViewController& screen, int row)
    {
        ASSERT_LT(row, screen.tableView()->rows());
        ASSERT_TRUE(harness.tap(*screen.tableView()->showRow(row).title));
        harness.runUntilIdle();
    }
    // Buttons are found by consecutive tags: 0 is buy, 1 sell, 2 the chart and 3 the K-line. A tag
    // that is not found gives a null pointer, which the callers check.
    std::shared_ptr<UIButton> barButton(KAVTradeQueryViewController& screen, int i)
    {
        return std::dynamic_pointer_cast<UIButton>(screen.fourButtonBar()->viewWithTag(KAVTradeQueryViewController::kFirstBarButtonTag + i));
    }
    // The tap starts a 31000/10 lookup, and the page acts on the stock when the answer comes.
    // Settling here lets callers check the destination straight away.
    void tapBar(KAVTradeQueryViewController& screen, int i)
    {
        auto button = barButton(screen, i);
        ASSERT_TRUE(button);
        ASSERT_TRUE(harness.tap(*button));
        settle();
    }
    // The stocks the trade screen handed to its buy (side 0) and sell (side 1) pages, as
    // "tradeForBuyAndSell:<code>:<side>".
    std::vector<std::string> tradeNotes()
    {
        std::vector<std::string> notes;
        // A null pointer, and so an empty list, when the test never made a trade screen.
        auto* container = dynamic_cast<RMQTStockTradeViewController*>(trade.get());
        if (!container)
            return notes;
        const std::string prefix = "SelectedStockForFourButton:";
        // Page 0 is buy and page 1 is sell. A message "SelectedStockForFourButton:600000" received
        // by page 0 becomes "tradeForBuyAndSell:600000:0". Reading does not clear the messages, so
        // a later call returns the earlier notes again.
        for (int side : { 0, 1 }) {
            auto* page = dynamic_cast<KAVPlaceholderViewController*>(container->page(side).get());
            for (auto& message : page ? page->receivedMessages() : std::vector<std::string> {}) {
                if (message.rfind(prefix, 0) == 0)
                    notes.push_back("tradeForBuyAndSell:" + message.substr(prefix.size()) + ":" + std::to_string(side));
            }
        }
        return notes;
    }

    std::shared_ptr<UIViewController> trade;
};

}

TEST_F(TradeQueryRowActionsTest, BarPlacementAndEnablement)
{
    // The third and fourth rows have the same exchange name but the market codes "6" and "1",
    // which shows that the code and not the name greys the buttons.
    script(3, [] {
        return std::vector<RecordSetWriter> { textSet({ { "stock_name", "名称" }, { "stkcode", "代码" }, { "market", "市场" }, { "~market", "交易市场" } },
            { { "甲", "000001", "0", "深圳" }, { "乙", "600000", "1", "上海" }, { "丙", "900901", "6", "上海" }, { "丁", "600001", "1", "上海" } }) };
    });
    auto screen = open(kHoldings, holdingsPage, 0);
    auto bar = screen->fourButtonBar();
    ASSERT_TRUE(bar);
    EXPECT_TRUE(bar->isHidden());
    EXPECT_EQ(bar->tag(), 900);
    for (int i = 0; i < 4; ++i) {
        auto button = barButton(*screen, i);
        ASSERT_TRUE(button) << i;
        // Four buttons share 320 points with five gaps of 5, so each is 73.75 wide and they start
        // at 5, 83.75, 162.5 and 241.25. The last ends at 315, leaving the fifth gap.
        EXPECT_EQ(button->frame(), CGRectMake(5 + i * ((320 - 25) / 4.0 + 5), 0, (320 - 25) / 4.0, 30)) << i;
    }
    tapRow(*screen, 1);
    EXPECT_FALSE(bar->isHidden());
    // The bar sits 55 points down for each row index: 55 for row 1 here and 110 for row 2 below.
    EXPECT_EQ(bar->frame().origin.y, 55);
    EXPECT_EQ(screen->selectedRowIndex(), 1);
    EXPECT_TRUE(barButton(*screen, 0)->isUserInteractionEnabled());
    harness.screenshot("trade-query-holdings-bar");

    // Market "6": buy and sell greyed, chart and K-line still work.
    tapRow(*screen, 2);
    EXPECT_EQ(bar->frame().origin.y, 110);
    EXPECT_FALSE(barButton(*screen, 0)->isUserInteractionEnabled());
    EXPECT_FALSE(barButton(*screen, 1)->isUserInteractionEnabled());
    EXPECT_EQ(barButton(*screen, 1)->backgroundColor(), UIColor::lightGrayColor());
    EXPECT_TRUE(barButton(*screen, 2)->isUserInteractionEnabled());
    EXPECT_TRUE(barButton(*screen, 3)->isUserInteractionEnabled());

    // The rows' rest offset moves the bar up, never above the top.
    screen->HideTemp();
    // Row 0 would land at 0 - 100 = -100 and is held at 0; row 3 lands at 165 - 100 = 65. The
    // global is set by hand and the grid is not really scrolled, so the rows are chosen with
    // clickAtIndex instead of a tap.
    g_gridContentRestOffsetY = 100;
    screen->clickAtIndex(*screen->tableView(), 0);
    EXPECT_EQ(bar->frame().origin.y, 0);
    screen->clickAtIndex(*screen->tableView(), 3);
    EXPECT_EQ(bar->frame().origin.y, 65);
    // Row 3 has market "1", so the buy button has its normal colour again after row 2 greyed it.
    EXPECT_EQ(barButton(*screen, 0)->backgroundColor(), UIColor::rgb255(196, 152, 69));
    // A tap while the rows move remembers the row and shows no bar.
    screen->HideTemp();
    g_gridContentDragging = 1;
    screen->clickAtIndex(*screen->tableView(), 2);
    EXPECT_TRUE(bar->isHidden());
    EXPECT_EQ(screen->selectedRowIndex(), 2);
}

TEST_F(TradeQueryRowActionsTest, LookupTypeRule)
{
    auto screen = open(kHoldings, holdingsPage, 0);
    // The cases give type 2 to codes of two or three characters that begin with a capital letter.
    // A single capital, five capitals, lower case and digits give type 1.
    const std::vector<std::pair<std::string, std::string>> cases {
        { "600000", "1" }, { "ABC", "2" }, { "ABCDE", "1" }, { "A1", "2" }, { "abc", "1" }, { "A", "1" } };
    for (auto& [code, type] : cases) {
        screen->CheckText(code);
        // Lookup mode is on as soon as CheckText returns, before the reply has been handled.
        EXPECT_TRUE(screen->inLookup()) << code;
        settle();
        auto request = sim().lastRequest();
        ASSERT_TRUE(request) << code;
        EXPECT_EQ(request->function, (SimFunction { 31000, 10 })) << code;
        EXPECT_EQ(request->parameters.valueOr("type"), type) << code;
        EXPECT_EQ(request->parameters.valueOr("pattern"), code) << code;
        EXPECT_EQ(request->parameters.valueOr("offset"), "0") << code;
        EXPECT_EQ(request->parameters.valueOr("count"), "20") << code;
        // Every lookup answer, found or not, ends lookup mode: the next request is the list again.
        EXPECT_FALSE(screen->inLookup()) << code;
        dismissAlerts();
    }
    // Without this, lastRequest() could still hold the last lookup, and the check that something
    // was sent would prove nothing.
    sim().clearRequests();
    screen->makeRequest();
    settle();
    ASSERT_TRUE(sim().lastRequest());
    EXPECT_EQ(sim().lastRequest()->function, (SimFunction { 500, 3 }));
}

TEST_F(TradeQueryRowActionsTest, BuyAndSellGoToTheOrderPageChartAndKLineToTheDetail)
{
    // The stock detail's newcomer guide would cover the second detail.
    KAVUserDefoult::standerDefoult().setInt(0, "EnterZS");
    auto page = holdingsInTradeScreen();
    ASSERT_GT(page->tableView()->rows(), 1);
    // The expected code and name are read from the record itself, so the test does not depend on
    // which stocks the simulator holds. The tapped row must stay the same as this index.
    page->data()->moveToIndex(1);
    const std::string code = page->data()->toStringWithFieldName("stkcode").value_or("");
    const std::string name = page->data()->toStringWithFieldName("stock_name").value_or("");

    tapRow(*page, 1);
    tapBar(*page, 0);
    EXPECT_TRUE(page->fourButtonBar()->isHidden());
    EXPECT_FALSE(page->inLookup());
    auto notes = tradeNotes();
    EXPECT_NE(std::find(notes.begin(), notes.end(), "tradeForBuyAndSell:" + code + ":0"), notes.end());

    tapRow(*page, 1);
    tapBar(*page, 1);
    notes = tradeNotes();
    // The list still contains the buy note from before, so the sell note is searched for and the
    // notes are not counted.
    EXPECT_NE(std::find(notes.begin(), notes.end(), "tradeForBuyAndSell:" + code + ":1"), notes.end());

    // 走势: the stock detail for the stock, without the K-line flag.
    tapRow(*page, 1);
    tapBar(*page, 2);
    EXPECT_EQ(topClass(), "RMQTKLineViewController");
    auto* detail = dynamic_cast<RMQTKLineViewController*>(harness.topScreen());
    ASSERT_TRUE(detail);
    // The detail numbers its markets differently from the records: Shenzhen is 1 here and the rest
    // 2, while a record's market field has 0 for Shenzhen and 1 for Shanghai.
    const int64_t market = page->data()->toStringWithFieldName("~market").value_or("") == "深圳" ? 1 : 2;
    EXPECT_EQ(detail->m_stockCode, code);
    EXPECT_EQ(detail->m_stockName, name);
    EXPECT_EQ(detail->m_marketID, market);
    EXPECT_EQ(g_kLineShowFlag, 0);
    stack()->popViewControllerAnimated(false);
    harness.wait(0.5);
    // k线: the same with the flag set; the detail turns to its K-line after its first quote and clears it.
    tapRow(*page, 1);
    tapBar(*page, 3);
    auto* kLineDetail = dynamic_cast<RMQTKLineViewController*>(harness.topScreen());
    ASSERT_TRUE(kLineDetail);
    // Gives up after 50 rounds of 0.1 seconds, so a detail that never turns fails the expectation
    // below and does not hang the test.
    for (int step = 0; step < 50 && kLineDetail->m_show_type != 2; ++step) {
        harness.waitForReplies();
        harness.wait(0.1);
    }
    EXPECT_EQ(kLineDetail->m_show_type, 2);
    EXPECT_EQ(g_kLineShowFlag, 0);
}

TEST_F(TradeQueryRowActionsTest, TwoStocksOfOneCode)
{
    auto page = holdingsInTradeScreen();
    page->data()->moveToIndex(0);
    const std::string code = page->data()->toStringWithFieldName("stkcode").value_or("");
    const std::string name = page->data()->toStringWithFieldName("stock_name").value_or("");
    // Three near matches: the same code under another name, the same code and name, and the same
    // name under another code. The order pages take both records with the code; the detail takes
    // the one where code and name agree.
    sim().setHandler(31000, 10, [&](const SimRequest&) {
        RecordSetWriter set;
        set.addColumn(101, "code").addColumn(101, "name").addColumn(1, "exchid").addColumn(101, "pycode").addColumn(2, "classid");
        set.addRecord({ Value(code), Value(std::string("别名")), Value(int64_t(1)), Value(std::string("BM")), Value(int64_t(3)) });
        set.addRecord({ Value(code), Value(name), Value(int64_t(2)), Value(std::string("PY")), Value(int64_t(3)) });
        set.addRecord({ Value(std::string("999999")), Value(name), Value(int64_t(2)), Value(std::string("PY")), Value(int64_t(3)) });
        return SimReply({ set });
    });
    tapRow(*page, 0);
    tapBar(*page, 0);
    auto notes = tradeNotes();
    // One tap gives two notes, one for each record with the code; 999999 is left out.
    EXPECT_EQ(std::count(notes.begin(), notes.end(), "tradeForBuyAndSell:" + code + ":0"), 2);
    tapRow(*page, 0);
    tapBar(*page, 2);
    auto* detail = dynamic_cast<RMQTKLineViewController*>(harness.topScreen());
    ASSERT_TRUE(detail);
    EXPECT_EQ(detail->m_stockCode, code);
    EXPECT_EQ(detail->m_stockName, name);
    // Market 2 belongs to the second record. The first record, which shares only the code, would
    // have given 1.
    EXPECT_EQ(detail->m_marketID, 2);
}

TEST_F(TradeQueryRowActionsTest, LookupEndsOnErrorsAndTransportFailures)
{
    auto screen = open(kHoldings, holdingsPage, 0);
    sim().setHandler(31000, 10, [](const SimRequest&) { return SimReply::error("代码不存在"); });
    tapRow(*screen, 0);
    tapBar(*screen, 2);
    EXPECT_EQ(alertTitles(), std::vector<std::string> { "代码不存在" });
    EXPECT_FALSE(screen->inLookup());
    EXPECT_TRUE(screen->fourButtonBar()->isHidden());
    // The alert has to go before the next row can be tapped.
    dismissAlerts();
    sim().setHandler(31000, 10, [](const SimRequest&) {
        SimReply reply;
        reply.rawBody = Bytes { 'n', 'o' };
        return reply;
    });
    tapRow(*screen, 0);
    tapBar(*screen, 2);
    EXPECT_EQ(alertTitles(), std::vector<std::string> { "数据解析错误" });
    EXPECT_FALSE(screen->inLookup());
    dismissAlerts();
    // Takes away the undecodable answer set above, so the dropped connection is the one failure
    // left in the last round.
    sim().restoreStandardHandlers();
    sim().addFault(SimFault(SimFault::Kind::DropConnection, 10, SimFunction { 31000, 10 }));
    tapRow(*screen, 0);
    tapBar(*screen, 2);
    // The request core resends a few times on the clock before it reports the failure.
    harness.runWithClockUntil([&] { return !screen->inLookup(); }, 30, 1);
    EXPECT_FALSE(screen->inLookup());
    EXPECT_TRUE(screen->fourButtonBar()->isHidden());
    // With no stock found, the list stays in front and no detail is opened.
    EXPECT_EQ(topClass(), "KAVTradeQueryViewController");
}

TEST_F(TradeQueryRowActionsTest, NewSharePickWithAndWithoutADelegate)
{
    class Picker : public KAVTradeQueryDelegate {
    public:
        // Returning true tells the list that the pick was taken.
        bool selectStockForNew(const ValueDictionary& stock) override
        {
            picked.push_back(stock);
            return true;
        }
        std::vector<ValueDictionary> picked;
    };
    std::vector<ValueDictionary> posted;
    // Declared after posted, so it is destroyed before the vector the observer writes to.
    auto owner = std::make_shared<int>(0);
    NSNotificationCenter::defaultCenter().addObserver(owner, "Notification_GetStockInfo",
        [&](const NSNotification& note) { posted.push_back(note.userInfo); });

    auto picker = std::make_shared<Picker>();
    auto list = open("tradequery?tc_mfuncno=500&tc_sfuncno=902", [&](KAVTradeQueryViewController& s) {
        s.setM_flagForNewStock(1);
        s.setHandleResponseDataDelegate(picker);
    });
    ASSERT_EQ(list->tableView()->rows(), 4);
    EXPECT_EQ(list->tableView()->titleArray().front(), "申购代码");
    tapRow(*list, 1);
    harness.wait(0.5);
    ASSERT_EQ(picker->picked.size(), 1u);
    EXPECT_EQ(textOf(picker->picked[0], "stkcode"), "603999");
    // The pick carries the record's raw values: the market is the code "1", not the exchange name
    // shown in the grid.
    EXPECT_EQ(textOf(picker->picked[0], "market"), "1");
    EXPECT_EQ(textOf(picker->picked[0], "buy_unit"), "1000");
    EXPECT_EQ(textOf(picker->picked[0], "last_price"), "5.41");
    // A delegate that takes the pick replaces the notification.
    EXPECT_TRUE(posted.empty());
    EXPECT_NE(stack()->topViewController(), list); // the list popped itself

    // Without a delegate, the order form takes the pick by notification.
    auto second = open("tradequery?tc_mfuncno=500&tc_sfuncno=902", [](KAVTradeQueryViewController& s) {
        s.setM_flagForNewStock(1);
        s.setM_flagForWhichNewStock(1);
    });
    tapRow(*second, 0);
    harness.wait(0.5);
    EXPECT_EQ(topClass(), "KAVNewStockTradeController");
    // Exactly one entry, from this second pick, since the first went to the delegate.
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(textOf(posted[0], "stkcode"), "002999");
    EXPECT_EQ(textOf(posted[0], "high_amount"), "15000");
}

TEST_F(TradeQueryRowActionsTest, CollateralLayoutSendsTheConfirmation)
{
    class Collateral : public KAVTradeQueryViewController {
    public:
        // Counts the calls in place of the base class's own action, so the row tap can be checked
        // without what the confirmation would set off.
        void onCommandOK() override { ++confirmations; }
        int confirmations { 0 };
    };
    auto screen = open<Collateral>(kHoldings, [](Collateral& s) { s.setM_flagForDanBaoPingHuaZhuang(1); }, 0);
    EXPECT_EQ(screen->tableView()->frame().origin.y, 50);
    tapRow(*screen, 0);
    EXPECT_EQ(screen->confirmations, 1);
    // The four-button flag is not set here. The bar object exists all the same and has to stay
    // hidden after the tap.
    EXPECT_TRUE(screen->fourButtonBar()->isHidden());
}
