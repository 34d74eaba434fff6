// The stock finder as a user meets it: opened from the watch list, typed on its own keyboard, searched over
// loopback HTTP, paged by 20, a row chosen in every mode, and the watch-list check buttons uploading the
// default group.
#include "market/RMQTStockFinderTableViewCell.h"
#include "market/RMQTStockFinderViewController.h"
#include "market/RMQTYuJingEditViewController.h"
#include "market/RMQTZXViewController.h"
#include "network/KAVNetwork.h"
#include "network/KAVUIFactory.h"
#include "network/KAVUserDefoult.h"
#include "network/WatchLists.h"
#include "platform/graphics/UIImage.h"
#include "platform/ui/UIBarButtonItem.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UIKeyboard.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UITableView.h"
#include "platform/ui/UITableViewCell.h"
#include "shell/AppDelegate.h"
#include "shell/RMQTNavigationController.h"
#include "shell/ShellScreens.h"
#include "sim/BrokerSimulator.h"
#include "sim/RecordSetWriter.h"
#include "stock/detail/RMQTKLineViewController.h"
#include "sim/SimMarket.h"
#include "sim/SimMarketUniverse.h"
#include "tests/market/FirstStartWatchList.h"
#include "tests/support/AppHarness.h"
#include "tests/support/PagedListFinger.h"
#include "uikit/QXWRefreshTableFooterView.h"
#include "uikit/QXWRefreshTableHeaderView.h"
#include "uikit/RMQTFingerboard.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

class Receiver : public RMQTStockFinderViewControllerDelegate {
public:
    void selectStock(const std::shared_ptr<KAVStock>& stock) override { chosen.push_back(stock); }
    std::vector<std::shared_ptr<KAVStock>> chosen;
};

class StockFinderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        app = harness.launchToFirstScreen();
        ASSERT_TRUE(app);
        ASSERT_TRUE(firstStartWatchListSettled(harness));
    }
    RMQTStockFinderViewController* finder() { return dynamic_cast<RMQTStockFinderViewController*>(harness.topScreen()); }
    std::shared_ptr<UIButton> buttonWithImage(const std::string& name)
    {
        for (auto& button : harness.findViews<UIButton>())
            if (button->imageForState(UIControlStateNormal) && button->imageForState(UIControlStateNormal)->isNamed(name))
                return button;
        return nullptr;
    }
    // Taps the watch list's search button and waits until the finder has slid in with its keyboard.
    void openFromWatchList()
    {
        auto search = buttonWithImage("function_search.png");
        ASSERT_TRUE(search);
        harness.tap(*search);
        harness.wait(0.5);
        ASSERT_TRUE(finder());
    }
    void tapKey(const std::string& title)
    {
        auto key = harness.findButton(title);
        ASSERT_TRUE(key) << title;
        harness.tap(*key);
    }
    // The search requests the simulator received, as "type pattern offset".
    std::vector<std::string> searches()
    {
        std::vector<std::string> found;
        for (auto& r : harness.simulator().requests())
            if (r.function.mainFunction == 31000 && r.function.subFunction == 10)
                found.push_back(r.parameters.valueOr("type") + " " + r.parameters.valueOr("pattern") + " " + r.parameters.valueOr("offset"));
        return found;
    }
    bool quiet()
    {
        return harness.waitForReplies();
    }
    // A search for the text, as the keyboard's search key sends it, answered.
    void search(const std::string& text)
    {
        finder()->displayTextField()->setText(text);
        finder()->returnFromKeyboard(*finder()->m_keyboard());
        ASSERT_TRUE(quiet());
    }
    // Answers every search with `total` stocks "6xxxxx" in all, a page at the request's offset and count.
    void scriptResults(int total)
    {
        harness.simulator().setHandler(31000, 10, [total](const SimRequest& r) {
            RecordSetWriter set;
            set.addColumn(9, "code").addColumn(101, "name").addColumn(4, "exchid").addColumn(4, "classid").addColumn(9, "pycode");
            const int offset = std::stoi(r.parameters.valueOr("offset", "0"));
            const int end = std::min(total, offset + std::stoi(r.parameters.valueOr("count", "20")));
            for (int n = offset; n < end; ++n)
                set.addRecord({ Value(std::to_string(610000 + n)), Value("股票" + std::to_string(n)), Value(int64_t(2)), Value(int64_t(3)),
                    Value(std::string("GP")) });
            return SimReply({ set });
        });
    }
    // The key of the finder's keyboard with the tag (201 hides it, 202 clears the field).
    void tapFunctionKey(int tag)
    {
        auto key = finder()->m_keyboard()->viewWithTag(tag);
        ASSERT_TRUE(key);
        ASSERT_TRUE(harness.tap(*key));
    }
    // A page turned by a pull, its rows in.
    void turnPage(bool next)
    {
        pullPastEnd(harness, *finder()->myTableView(), next);
        ASSERT_TRUE(finder()->qxwRefreshTableDataSourceIsLoading(*finder()->myTableView()));
        harness.wait(RMQTStockFinderViewController::kPageDelay + 0.1);
        ASSERT_TRUE(quiet());
        harness.runUntilIdle();
    }
    bool shown(int row) { return rowWhollyShown(*finder()->myTableView(), row, finder()->strips()); }
    double offsetY() { return finder()->myTableView()->contentOffset().y; }
    KAVUserDefoult& settings() { return KAVUserDefoult::standerDefoult(); }
    std::string rootClass() { return AppHarness::className(app->navigationController()->viewControllers().front().get()); }

    AppHarness harness;
    std::shared_ptr<AppDelegate> app;
};

TEST(StockFinderRequest, SearchTypeByLengthAndLetters)
{
    struct Case {
        const char* pattern;
        int64_t offset;
        const char* request;
    };
    const Case cases[] = {
        { "600", 0, "tc_mfuncno=31000&tc_sfuncno=10&type=1&pattern=600&offset=0&count=20" },
        { "PFYH", 0, "tc_mfuncno=31000&tc_sfuncno=10&type=2&pattern=PFYH&offset=0&count=20" },
        { "A1", 40, "tc_mfuncno=31000&tc_sfuncno=10&type=2&pattern=A1&offset=40&count=20" },
        { "PFYH6", 0, "tc_mfuncno=31000&tc_sfuncno=10&type=1&pattern=PFYH6&offset=0&count=20" },
        { "P", 0, "tc_mfuncno=31000&tc_sfuncno=10&type=1&pattern=P&offset=0&count=20" },
        { "600000", 20, "tc_mfuncno=31000&tc_sfuncno=10&type=1&pattern=600000&offset=20&count=20" },
        // Nothing pasted into the field changes the request's structure.
        { "60&x=1", 0, "tc_mfuncno=31000&tc_sfuncno=10&type=1&pattern=60x1&offset=0&count=20" },
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.pattern);
        EXPECT_EQ(RMQTStockFinderViewController::searchRequest(c.pattern, c.offset), c.request);
    }
}

TEST_F(StockFinderTest, TypedOnItsKeyboardSearchesLiveAndPagesByTwenty)
{
    openFromWatchList();
    auto* screen = finder();
    EXPECT_EQ(screen->title(), "股票查询");
    EXPECT_EQ(screen->m_flag_for_Zixuan(), 1);
    EXPECT_EQ(screen->fromKLineController(), 0);
    EXPECT_TRUE(screen->displayTextField()->isFirstResponder());

    // Live search from two characters on; digits mode keeps six characters at most.
    tapKey("6");
    EXPECT_TRUE(searches().empty());
    tapKey("0");
    ASSERT_TRUE(quiet());
    EXPECT_EQ(searches(), std::vector<std::string> { "1 60 0" });
    for (const char* key : { "0", "0", "0", "0", "1" })
        tapKey(key);
    ASSERT_TRUE(quiet());
    EXPECT_EQ(screen->displayTextField()->text(), "600000");
    harness.screenshot("stock-finder-keyboard");

    // A full page shows both strips; a page turn asks for its rows 2 seconds after the release.
    search("60");
    ASSERT_EQ(screen->results().size(), 20u);
    EXPECT_TRUE(screen->headerView() && screen->headerView()->superview());
    EXPECT_TRUE(screen->footerView() && screen->footerView()->superview());
    harness.simulator().clearRequests();
    screen->qxwRefreshTableDidTriggerRefresh(1);
    harness.wait(1.9);
    EXPECT_TRUE(searches().empty());
    harness.wait(0.2);
    ASSERT_TRUE(quiet());
    screen->qxwRefreshTableDidTriggerRefresh(1);
    harness.wait(2.1);
    ASSERT_TRUE(quiet());
    screen->qxwRefreshTableDidTriggerRefresh(1);
    harness.wait(2.1);
    ASSERT_TRUE(quiet());
    EXPECT_EQ(screen->pageNum(), 3);
    EXPECT_EQ(searches(), (std::vector<std::string> { "1 60 20", "1 60 40", "1 60 60" }));
    // Pulling down goes back one page; on page 0 it loads page 0 again.
    harness.simulator().clearRequests();
    search("60");
    screen->qxwRefreshTableDidTriggerRefresh(0);
    harness.wait(2.1);
    ASSERT_TRUE(quiet());
    EXPECT_EQ(searches(), (std::vector<std::string> { "1 60 0", "1 60 0" }));
    EXPECT_FALSE(screen->qxwRefreshTableDataSourceIsLoading(*screen->headerView()));

    // Fewer than 20 rows: neither strip. Letters search the pinyin initials with type 2.
    const auto& first = harness.simulator().market().universe().instruments();
    std::string pycode;
    for (auto& i : first)
        if (i.classid == 3 && i.pycode.size() == 4) {
            pycode = i.pycode;
            break;
        }
    harness.simulator().clearRequests();
    search(pycode);
    EXPECT_EQ(searches(), std::vector<std::string> { "2 " + pycode + " 0" });
    ASSERT_FALSE(screen->results().empty());
    EXPECT_LT(screen->results().size(), 20u);
    EXPECT_FALSE(screen->headerView()->superview());
    EXPECT_FALSE(screen->footerView()->superview());
    EXPECT_EQ(screen->results().front()->pycode(), pycode);

    // The search key on an empty field asks for a code and sends nothing.
    harness.simulator().clearRequests();
    screen->displayTextField()->setText("");
    screen->returnFromKeyboard(*screen->m_keyboard());
    auto alert = harness.alertTexts();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->title, "温馨提示");
    EXPECT_EQ(alert->message, "请输入代码");
    EXPECT_EQ(alert->buttons, std::vector<std::string> { "确定" });
    harness.dismissAlerts();
    EXPECT_TRUE(searches().empty());

    // In letter mode the field is not cut.
    screen->m_keyboard()->setCharaterInputMode(nullptr);
    screen->setText("ABCDEFGH");
    EXPECT_EQ(screen->displayTextField()->text(), "ABCDEFGH");
}

TEST_F(StockFinderTest, EveryChangeOfTheTextReplacesOrClearsTheRowsAtOnce)
{
    openFromWatchList();
    auto* screen = finder();
    auto codesStartWith = [&](const std::string& prefix) {
        if (screen->results().empty() || screen->myTableView()->numberOfRowsInSection(0) != int(screen->results().size()))
            return false;
        for (auto& stock : screen->results())
            if (stock->code().rfind(prefix, 0) != 0)
                return false;
        return true;
    };
    auto noRows = [&] { return screen->results().empty() && screen->myTableView()->numberOfRowsInSection(0) == 0; };

    for (const char* key : { "6", "0", "0" })
        tapKey(key);
    ASSERT_TRUE(quiet());
    EXPECT_TRUE(codesStartWith("600"));
    // Deleting down to one character leaves nothing to search: the rows go with the text.
    ASSERT_TRUE(harness.tapKey(UIKeyboardDeleteKeyLabel));
    ASSERT_TRUE(quiet());
    EXPECT_TRUE(codesStartWith("60"));
    ASSERT_TRUE(harness.tapKey(UIKeyboardDeleteKeyLabel));
    EXPECT_EQ(screen->displayTextField()->text(), "6");
    EXPECT_TRUE(noRows());

    // Text that reaches the field past the screen's keyboard (the window's desktop keys) searches as a key does.
    harness.simulator().clearRequests();
    harness.typeWithDesktopKeys("00");
    ASSERT_TRUE(quiet());
    // The search of "60" it replaced may reach the server after it, or not at all.
    const auto sent = searches();
    EXPECT_NE(std::find(sent.begin(), sent.end(), "1 600 0"), sent.end());
    EXPECT_TRUE(codesStartWith("600"));
    harness.typeWithDesktopKeys("0");
    ASSERT_TRUE(quiet());
    EXPECT_TRUE(codesStartWith("6000"));

    // The clear key empties the list with the field; a search answered after that shows nothing.
    auto clear = screen->m_keyboard()->viewWithTag(202);
    ASSERT_TRUE(clear);
    harness.typeWithDesktopKeys("1");
    ASSERT_TRUE(harness.tap(*clear));
    ASSERT_TRUE(quiet());
    harness.runUntilIdle();
    EXPECT_EQ(screen->displayTextField()->text(), "");
    EXPECT_TRUE(noRows());
    EXPECT_FALSE(harness.alertTexts());
    harness.screenshot("stock-finder-cleared");
}

// 600 typed on the finder's keys fills a page of 20: dragged up, its 20th row shows whole with the strip
// below it; the pulled strip turns to the next page, shown from its first row, and the strip above turns
// back to the page before, shown from its last. A new search from the scrolled list shows from its top.
TEST_F(StockFinderTest, EveryRowOfAFullPageCanBeScrolledToAndEveryPageShowsFromItsFirstRow)
{
    openFromWatchList();
    auto* screen = finder();
    auto& table = *screen->myTableView();
    harness.typeText("600");
    ASSERT_TRUE(quiet());
    ASSERT_EQ(screen->results().size(), 20u);
    tapFunctionKey(201);
    harness.runUntilIdle();
    EXPECT_FALSE(screen->displayTextField()->isFirstResponder());
    scrollListToEnd(harness, table);
    EXPECT_EQ(offsetY(), 20 * 44 - table.bounds().size.height);
    EXPECT_TRUE(shown(19));
    ASSERT_TRUE(screen->strips().footerShown());
    EXPECT_EQ(screen->footerView()->frame().origin.y, 20 * 44) << "the strip begins where the 20th row ends";
    EXPECT_TRUE(harness.findLabel(screen->results()[19]->code()));
    harness.simulator().clearRequests();
    turnPage(true);
    EXPECT_EQ(searches(), std::vector<std::string> { "1 600 20" });
    ASSERT_FALSE(screen->results().empty());
    EXPECT_EQ(offsetY(), 0);
    for (int row = 0; row < int(std::min<size_t>(10, screen->results().size())); ++row)
        EXPECT_TRUE(shown(row)) << row;

    // 600's second page is its last (fewer than 20): no strip offers a page after it, so pulled past its
    // end twice it asks nothing and keeps its rows.
    ASSERT_LT(screen->results().size(), 20u);
    EXPECT_FALSE(screen->strips().footerShown());
    EXPECT_FALSE(screen->strips().headerShown());
    const std::string lastPageFirst = screen->results().front()->code();
    const size_t lastPageRows = screen->results().size();
    harness.simulator().clearRequests();
    for (int pull = 0; pull < 2; ++pull) {
        pullPastEnd(harness, table);
        harness.wait(RMQTStockFinderViewController::kPageDelay + 0.1);
        ASSERT_TRUE(quiet());
        EXPECT_TRUE(searches().empty());
        EXPECT_EQ(screen->pageNum(), 1);
        ASSERT_EQ(screen->results().size(), lastPageRows);
        EXPECT_EQ(screen->results().front()->code(), lastPageFirst);
        EXPECT_TRUE(shown(int(lastPageRows) - 1));
    }
    harness.screenshot("stock-finder-600-last-page-pulled");

    // 60 (one key deleted) has full pages to turn both ways.
    ASSERT_TRUE(harness.tap(*screen->displayTextField()));
    ASSERT_TRUE(harness.tapKey(UIKeyboardDeleteKeyLabel));
    ASSERT_TRUE(quiet());
    ASSERT_EQ(screen->searchKey(), "60");
    tapFunctionKey(201);
    const std::string firstPageLast = screen->results()[19]->code();
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        scrollListToEnd(harness, table);
        EXPECT_TRUE(shown(19));
        turnPage(true);
        ASSERT_EQ(screen->results().size(), 20u);
        EXPECT_EQ(offsetY(), 0);
        EXPECT_TRUE(shown(0));
        EXPECT_EQ(table.contentInset(), UIEdgeInsetsZero);
        // Back to the page before, from its last row.
        turnPage(false);
        EXPECT_EQ(screen->pageNum(), 0);
        EXPECT_EQ(screen->results()[19]->code(), firstPageLast);
        EXPECT_EQ(offsetY(), table.maximumContentOffset().y);
        EXPECT_TRUE(shown(19));
    }
    // On the first page the strip above loads it again, from its first row.
    turnPage(false);
    EXPECT_EQ(screen->pageNum(), 0);
    EXPECT_EQ(offsetY(), 0);

    // From the 20th row a new search of a full page shows from its first row.
    scrollListToEnd(harness, table);
    ASSERT_GT(offsetY(), 0);
    ASSERT_TRUE(harness.tap(*screen->displayTextField()));
    harness.typeText("0");
    ASSERT_TRUE(quiet());
    ASSERT_EQ(screen->searchKey(), "600");
    ASSERT_EQ(screen->results().size(), 20u);
    EXPECT_EQ(offsetY(), 0);
    EXPECT_TRUE(shown(0));
    EXPECT_TRUE(screen->displayTextField()->isFirstResponder()) << "the list's own return to its top keeps the keyboard";
    // And cleared and 6000 typed, its few rows from the top.
    tapFunctionKey(201);
    scrollListToEnd(harness, table);
    ASSERT_TRUE(harness.tap(*screen->displayTextField()));
    tapFunctionKey(202);
    harness.typeText("6000");
    ASSERT_TRUE(quiet());
    harness.runUntilIdle();
    ASSERT_FALSE(screen->results().empty());
    ASSERT_LT(screen->results().size(), 20u);
    EXPECT_EQ(offsetY(), 0);
    for (int row = 0; row < int(screen->results().size()); ++row)
        EXPECT_TRUE(shown(row)) << row;
}

// Pages of 0, 1, 20 and 21 stocks each show what they hold, and turned to their end never show an empty
// page; a search typed while a page turn waits replaces it, and a strip pulled twice fast turns one page.
TEST_F(StockFinderTest, ListsOfNoneOneTwentyAndTwentyOneRowsAndPullsThatMeetASearch)
{
    openFromWatchList();
    auto* screen = finder();
    auto& table = *screen->myTableView();
    tapFunctionKey(201);
    auto codes = [&] {
        std::vector<std::string> shownCodes;
        for (auto& stock : screen->results())
            shownCodes.push_back(stock->code());
        return shownCodes;
    };
    struct Case {
        int total;
        size_t rows;
        bool strips;
    };
    for (auto c : { Case { 0, 0, false }, Case { 1, 1, false }, Case { 20, 20, true }, Case { 21, 20, true }, Case { 40, 20, true } }) {
        SCOPED_TRACE(c.total);
        scriptResults(c.total);
        search("61");
        harness.runUntilIdle();
        EXPECT_EQ(screen->results().size(), c.rows);
        EXPECT_EQ(table.numberOfRowsInSection(0), int(c.rows));
        EXPECT_EQ(screen->strips().headerShown(), c.strips);
        EXPECT_EQ(screen->strips().footerShown(), c.strips);
        EXPECT_EQ(offsetY(), 0);
        for (int row = 0; row < int(c.rows); ++row) {
            if (row == 10)
                scrollListToEnd(harness, table);
            EXPECT_TRUE(shown(row)) << row;
        }
        if (!c.strips)
            continue;
        // Turned to the end, page by page. A page of rows shows from its first row, and one of fewer than
        // 20 is the last: neither strip offers another. A next page that comes back empty leaves the rows
        // shown where they were pulled, with their page number, and the strip below goes.
        for (int64_t page = 1; screen->strips().footerShown(); ++page) {
            SCOPED_TRACE(page);
            const auto before = codes();
            turnPage(true);
            const int rest = c.total - int(page) * 20;
            EXPECT_FALSE(screen->qxwRefreshTableDataSourceIsLoading(table));
            EXPECT_EQ(table.contentInset(), UIEdgeInsetsZero);
            if (rest <= 0) {
                EXPECT_EQ(screen->pageNum(), page - 1);
                EXPECT_EQ(codes(), before);
                EXPECT_EQ(table.numberOfRowsInSection(0), 20);
                EXPECT_TRUE(screen->strips().headerShown());
                EXPECT_FALSE(screen->strips().footerShown());
                EXPECT_EQ(offsetY(), table.maximumContentOffset().y);
                EXPECT_TRUE(shown(19));
            } else {
                EXPECT_EQ(screen->pageNum(), page);
                EXPECT_EQ(screen->results().size(), size_t(std::min(rest, 20)));
                EXPECT_EQ(screen->strips().headerShown(), rest >= 20);
                EXPECT_EQ(screen->strips().footerShown(), rest >= 20);
                EXPECT_EQ(offsetY(), 0);
                EXPECT_TRUE(shown(0));
            }
            ASSERT_LT(page, 3);
        }
        // A pull past the end of the last page, twice: nothing is asked and the rows stay.
        const auto last = codes();
        const int64_t lastPage = screen->pageNum();
        harness.simulator().clearRequests();
        for (int pull = 0; pull < 2; ++pull) {
            pullPastEnd(harness, table);
            EXPECT_FALSE(screen->qxwRefreshTableDataSourceIsLoading(table));
            harness.wait(RMQTStockFinderViewController::kPageDelay + 0.1);
            ASSERT_TRUE(quiet());
            EXPECT_TRUE(searches().empty());
            EXPECT_EQ(codes(), last);
            EXPECT_EQ(screen->pageNum(), lastPage);
            EXPECT_EQ(offsetY(), table.maximumContentOffset().y);
        }
    }

    // A search typed while a page turn waits: the turn is dropped and the strips stop loading.
    scriptResults(45);
    search("61");
    pullPastEnd(harness, table);
    ASSERT_TRUE(screen->qxwRefreshTableDataSourceIsLoading(table));
    harness.simulator().clearRequests();
    search("62");
    harness.wait(RMQTStockFinderViewController::kPageDelay + 0.1);
    ASSERT_TRUE(quiet());
    EXPECT_EQ(searches(), std::vector<std::string> { "1 62 0" });
    EXPECT_EQ(screen->pageNum(), 0);
    EXPECT_FALSE(screen->qxwRefreshTableDataSourceIsLoading(table));
    EXPECT_EQ(screen->footerView()->state(), QXWRefreshStripView::kNormal);
    EXPECT_EQ(table.contentInset(), UIEdgeInsetsZero);
    EXPECT_EQ(offsetY(), 0);

    // Pulled twice in a row: one page turn, shown from its first row.
    harness.simulator().clearRequests();
    pullPastEnd(harness, table);
    pullPastEnd(harness, table);
    harness.wait(RMQTStockFinderViewController::kPageDelay + 0.1);
    ASSERT_TRUE(quiet());
    EXPECT_EQ(searches(), std::vector<std::string> { "1 62 20" });
    EXPECT_EQ(screen->pageNum(), 1);
    EXPECT_EQ(offsetY(), 0);
    EXPECT_TRUE(shown(0));

    // A page answered with an error: the strips stop loading, the rows stay on their page, and the next pull
    // asks for the page after them, not one further on.
    harness.simulator().addFault(SimFault::errorSet("系统繁忙", 1, SimFunction { 31000, 10 }));
    pullPastEnd(harness, table);
    harness.wait(RMQTStockFinderViewController::kPageDelay + 0.1);
    ASSERT_TRUE(quiet());
    ASSERT_TRUE(harness.alertTexts());
    EXPECT_EQ(harness.alertTexts()->title, "系统繁忙");
    harness.dismissAlerts();
    EXPECT_FALSE(screen->qxwRefreshTableDataSourceIsLoading(table));
    EXPECT_EQ(screen->footerView()->state(), QXWRefreshStripView::kNormal);
    EXPECT_EQ(screen->pageNum(), 1);
    ASSERT_EQ(screen->results().size(), 20u);
    EXPECT_EQ(screen->results().front()->code(), "610020");
    harness.simulator().clearRequests();
    turnPage(true);
    EXPECT_EQ(searches(), std::vector<std::string> { "1 62 40" });
    EXPECT_EQ(screen->results().size(), 5u);
}

TEST_F(StockFinderTest, RowsShowBadgesAndErrorsKeepTheList)
{
    openFromWatchList();
    auto* screen = finder();
    // A server page with a Hong Kong and a connect stock.
    harness.simulator().setHandler(31000, 10, [](const SimRequest&) {
        RecordSetWriter set;
        set.addColumn(9, "code").addColumn(101, "name").addColumn(4, "exchid").addColumn(4, "classid").addColumn(9, "pycode");
        set.addRecord({ Value(std::string("00700")), Value(std::string("腾讯控股")), Value(int64_t(3)), Value(int64_t(108)), Value(std::string("TXKG")) });
        set.addRecord({ Value(std::string("00005")), Value(std::string("汇丰控股")), Value(int64_t(6)), Value(int64_t(108)), Value(std::string("HFKG")) });
        set.addRecord({ Value(std::string("600000")), Value(std::string("浦发银行")), Value(int64_t(2)), Value(int64_t(3)), Value(std::string("PFYH")) });
        return SimReply({ set });
    });
    search("00");
    ASSERT_EQ(screen->results().size(), 3u);
    harness.runUntilIdle();
    std::vector<std::shared_ptr<RMQTStockFinderTableViewCell>> cells;
    for (int row = 0; row < 3; ++row)
        cells.push_back(std::dynamic_pointer_cast<RMQTStockFinderTableViewCell>(screen->myTableView()->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(row, 0))));
    ASSERT_TRUE(cells[0] && cells[1] && cells[2]);
    EXPECT_TRUE(cells[0]->badgeView()->image()->isNamed("maket_hk"));
    EXPECT_TRUE(cells[1]->badgeView()->image()->isNamed("market_hgt"));
    EXPECT_FALSE(cells[2]->badgeView());
    EXPECT_EQ(cells[2]->m_lblStockCode()->text(), "600000");
    EXPECT_EQ(cells[2]->m_lblStockName()->text(), "浦发银行");

    // Only connect stocks for the HK-connect order screens: fewer than 20, so no strips.
    screen->setM_isHKTrade(true);
    search("00");
    ASSERT_EQ(screen->results().size(), 1u);
    EXPECT_EQ(screen->results()[0]->marketID(), 6);
    screen->setM_isHKTrade(false);

    // An error set: its text as the title; the rows stay.
    harness.simulator().setHandler(31000, 10, [](const SimRequest&) { return SimReply::error("查询失败"); });
    search("00");
    auto alert = harness.alertTexts();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->title, "查询失败");
    harness.dismissAlerts();
    EXPECT_EQ(screen->results().size(), 1u);
}

TEST_F(StockFinderTest, CheckButtonsAddAndRemoveAndUploadTheDefaultGroup)
{
    const std::string before = KAVUIFactory::GetMacAddress();
    openFromWatchList();
    auto* screen = finder();
    search("600000");
    ASSERT_FALSE(screen->results().empty());
    auto stock = screen->results()[0];
    ASSERT_FALSE(isStockInWatchLists(stock->code(), stock->marketID(), stock->typeID()));
    harness.runUntilIdle();
    auto check = std::dynamic_pointer_cast<UIButton>(screen->myTableView()->viewWithTag(RMQTStockFinderViewController::kCheckButtonTagBase));
    ASSERT_TRUE(check);
    EXPECT_TRUE(check->imageForState(UIControlStateNormal)->isNamed("search_list_unchecked2"));
    EXPECT_EQ(check->frame().size.width, 60);

    harness.simulator().clearRequests();
    harness.tap(*check);
    // The tap sends the upload; how long it stays pending depends on the machine, so wait for it to arrive.
    ASSERT_TRUE(harness.runUntil([&] { return !harness.simulator().requests().empty(); }));
    ASSERT_TRUE(quiet());
    EXPECT_FALSE(screen->uploadPending());
    EXPECT_TRUE(check->imageForState(UIControlStateNormal)->isNamed("search_list_checked2"));
    EXPECT_TRUE(isStockInWatchLists(stock->code(), stock->marketID(), stock->typeID()));
    // One upload of the default group; its reply leaves the rows as they were.
    auto requests = harness.simulator().requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].function.mainFunction, 501);
    EXPECT_EQ(requests[0].function.subFunction, 24);
    std::string list;
    for (auto& entry : watchListGroup(kWatchListDefaultGroup))
        list += (list.empty() ? "" : "|") + entry.toString();
    EXPECT_EQ(watchListUploadRequest(), "&tc_mfuncno=501&tc_sfuncno=24&Usr_id=" + before + "&Usr_optional=" + list + "&Usr_other=");
    EXPECT_EQ(harness.simulator().market().watchList(before), list);
    EXPECT_EQ(watchListGroup(kWatchListDefaultGroup).front().toString(), stock->watchListEntry());
    EXPECT_FALSE(screen->results().empty());

    // Tapped again: removed and uploaded again.
    harness.tap(*check);
    ASSERT_TRUE(quiet());
    EXPECT_TRUE(check->imageForState(UIControlStateNormal)->isNamed("search_list_unchecked2"));
    EXPECT_FALSE(isStockInWatchLists(stock->code(), stock->marketID(), stock->typeID()));
    EXPECT_EQ(harness.simulator().market().watchList(before)->find(stock->code()), std::string::npos);

    // An empty default group uploads an empty list.
    settings().setArray({}, kWatchListDefaultGroup);
    EXPECT_EQ(watchListUploadRequest(), "&tc_mfuncno=501&tc_sfuncno=24&Usr_id=" + before + "&Usr_optional=&Usr_other=");
}

TEST_F(StockFinderTest, ChosenRowGoesWhereTheOpenerAsked)
{
    auto stack = app->navigationController();
    auto choose = [&](const std::shared_ptr<RMQTStockFinderViewController>& screen, const std::string& text) {
        stack->pushViewController(screen, false);
        harness.wait(0.5);
        search(text);
        ASSERT_FALSE(screen->results().empty());
        screen->didSelectRowAtIndexPath(*screen->myTableView(), NSIndexPath::indexPathForRow(0, 0));
        harness.wait(1);
    };
    auto classes = [&] {
        std::vector<std::string> names;
        for (auto& s : stack->viewControllers())
            names.push_back(AppHarness::className(s.get()));
        return names;
    };
    auto stockOf = [](UIViewController* screen) {
        auto* detail = dynamic_cast<RMQTKLineViewController*>(screen);
        return detail ? detail->m_stockCode : std::string();
    };

    // A delegate takes the stock; the finder stays for the delegate to pop.
    auto receiver = std::make_shared<Receiver>();
    auto finderScreen = RMQTStockFinderViewController::make();
    finderScreen->setDelegate(receiver);
    choose(finderScreen, "600000");
    ASSERT_EQ(receiver->chosen.size(), 1u);
    EXPECT_EQ(receiver->chosen[0]->code(), "600000");
    EXPECT_FALSE(receiver->chosen[0]->name().empty());
    EXPECT_EQ(receiver->chosen[0]->price(), 0);
    EXPECT_EQ(AppHarness::className(harness.topScreen()), "RMQTStockFinderViewController");
    stack->popViewControllerAnimated(false);
    harness.wait(0.5);

    // A gone delegate leaves the choice to the mode: 0 opens a stock detail in the finder's place.
    auto gone = std::make_shared<Receiver>();
    finderScreen = RMQTStockFinderViewController::make();
    finderScreen->setDelegate(gone);
    gone.reset();
    choose(finderScreen, "600000");
    EXPECT_EQ(classes(), (std::vector<std::string> { "RMQTZXViewController", "RMQTKLineViewController" }));
    EXPECT_EQ(stockOf(harness.topScreen()), "600000");

    // Mode 1 from a detail that is the root: the finder pops and the detail switches stock.
    auto detail = ShellScreens::make("RMQTKLineViewController");
    stack->setViewControllers({ detail }, false);
    harness.wait(0.5);
    finderScreen = RMQTStockFinderViewController::make();
    finderScreen->setFromKLineController(1);
    choose(finderScreen, "600000");
    EXPECT_EQ(stack->viewControllers().size(), 1u);
    EXPECT_EQ(stockOf(detail.get()), "600000");

    // Mode 1 from a detail deeper in the stack: that detail is replaced by one for the chosen stock.
    auto root = ShellScreens::make("RMQTHQViewController");
    auto deeper = ShellScreens::make("RMQTKLineViewController");
    auto over = ShellScreens::make("RMQTStockHoldViewController");
    stack->setViewControllers({ root, deeper, over }, false);
    harness.wait(0.5);
    finderScreen = RMQTStockFinderViewController::make();
    finderScreen->setFromKLineController(1);
    choose(finderScreen, "600000");
    EXPECT_EQ(classes(), (std::vector<std::string> { "RMQTHQViewController", "RMQTKLineViewController" }));
    EXPECT_NE(stack->viewControllers()[1], deeper);

    // Mode 3: the alert editor below takes the stock.
    auto editor = RMQTYuJingEditViewController::make();
    stack->setViewControllers({ root, editor }, false);
    harness.wait(0.5);
    finderScreen = RMQTStockFinderViewController::make();
    finderScreen->setFromKLineController(3);
    choose(finderScreen, "600000");
    EXPECT_EQ(stack->topViewController(), editor);
    ASSERT_TRUE(editor->myStock());
    EXPECT_EQ(editor->myStock()->code(), "600000");

    // Alert-list mode and mode 2: a new alert editor for the stock, the finder gone.
    for (int mode : { -1, 2 }) {
        SCOPED_TRACE(mode);
        stack->setViewControllers({ root }, false);
        harness.wait(0.5);
        finderScreen = RMQTStockFinderViewController::make();
        if (mode < 0)
            finderScreen->setM_flagForYujingEdit(1);
        else
            finderScreen->setFromKLineController(mode);
        choose(finderScreen, "600000");
        auto* top = dynamic_cast<RMQTYuJingEditViewController*>(harness.topScreen());
        ASSERT_TRUE(top);
        EXPECT_EQ(top->myStock()->code(), "600000");
        EXPECT_EQ(classes(), (std::vector<std::string> { "RMQTHQViewController", "RMQTYuJingEditViewController" }));
    }
}

TEST_F(StockFinderTest, AFundCodeOpensTheFundDetailNeverAShareQuote)
{
    const auto& universe = harness.simulator().market().universe();
    const SimFundProfile* fund = universe.fund("000001");
    ASSERT_TRUE(fund);
    const std::string fundName = universe.instruments()[fund->instrument].name;
    const auto share = universe.find("000001", SimMarketId::Shenzhen);
    ASSERT_TRUE(share);
    const std::string shareName = universe.instruments()[*share].name;
    ASSERT_NE(fundName, shareName);
    auto stack = app->navigationController();

    // Typed on the finder's own keys, then the row with that name tapped as a finger does.
    auto typeAndTap = [&](const std::string& code, const std::string& name) {
        openFromWatchList();
        harness.typeText(code);
        ASSERT_TRUE(quiet());
        const auto& rows = finder()->results();
        auto row = std::find_if(rows.begin(), rows.end(), [&](auto& stock) { return stock->name() == name; });
        ASSERT_NE(row, rows.end()) << name;
        auto cell = finder()->myTableView()->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(int(row - rows.begin()), 0));
        ASSERT_TRUE(cell);
        harness.simulator().clearRequests();
        ASSERT_TRUE(harness.tap(*cell));
        harness.wait(1);
        ASSERT_TRUE(quiet());
    };
    auto quoteRequests = [&] {
        const auto requests = harness.simulator().requests();
        return std::count_if(requests.begin(), requests.end(), [](auto& r) {
            return r.function.mainFunction == 31000 && r.function.subFunction != 10;
        });
    };
    // Back by the screen's back button, as a finger goes back.
    auto backToWatchList = [&] {
        auto item = harness.topScreen()->navigationItem().leftBarButtonItem();
        ASSERT_TRUE(item);
        auto button = std::dynamic_pointer_cast<UIButton>(item->customView());
        ASSERT_TRUE(button);
        ASSERT_TRUE(harness.tap(*button));
        harness.wait(1);
        ASSERT_TRUE(quiet());
        std::string names;
        for (auto& screen : stack->viewControllers())
            names += AppHarness::className(screen.get()) + " ";
        ASSERT_EQ(stack->viewControllers().size(), 1u) << names;
    };

    // 000001 is the Shenzhen share, the Shanghai index and an open-end fund: three rows, the fund told by
    // its type id. Its row opens the fund detail with the fund's name and net value, and no quote is asked.
    typeAndTap("000001", fundName);
    {
        const auto rows = harness.simulator().requests();
        EXPECT_EQ(AppHarness::className(harness.topScreen()), "RMQTFoundDetailViewController");
        EXPECT_EQ(harness.topScreen()->title(), fundName);
        EXPECT_TRUE(harness.findLabel("000001"));
        char nav[16];
        std::snprintf(nav, sizeof nav, "%.2f", universe.publishedNetValue(fund->instrument, harness.clock().now()).latest);
        EXPECT_TRUE(harness.findLabel(nav)) << nav;
        EXPECT_FALSE(harness.findButton("买入"));
        EXPECT_FALSE(harness.findLabel("市盈率"));
        EXPECT_TRUE(std::any_of(rows.begin(), rows.end(), [](auto& r) {
            return r.function.mainFunction == 504 && r.function.subFunction == 47 && r.parameters.valueOr("Fundcode") == "000001";
        }));
        EXPECT_EQ(quoteRequests(), 0);
    }
    ASSERT_NO_FATAL_FAILURE(backToWatchList());

    // A fund code no listing shares opens its fund too.
    const SimFundProfile* mixed = universe.fund("008361");
    ASSERT_TRUE(mixed);
    const std::string mixedName = universe.instruments()[mixed->instrument].name;
    typeAndTap("008361", mixedName);
    EXPECT_EQ(AppHarness::className(harness.topScreen()), "RMQTFoundDetailViewController");
    EXPECT_EQ(harness.topScreen()->title(), mixedName);
    EXPECT_EQ(quoteRequests(), 0);
    ASSERT_NO_FATAL_FAILURE(backToWatchList());

    // The share's row still opens the share.
    typeAndTap("000001", shareName);
    auto* detail = dynamic_cast<RMQTKLineViewController*>(harness.topScreen());
    ASSERT_TRUE(detail);
    EXPECT_EQ(detail->m_stockCode, "000001");
    EXPECT_EQ(detail->m_stockName, shareName);
    EXPECT_GT(quoteRequests(), 0);
}

}
