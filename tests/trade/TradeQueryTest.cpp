// The query table over loopback HTTP: the link protocol, the column and colour rules, the delegate, local
// paging, the empty and failed answers.
#include "platform/foundation/NSNotificationCenter.h"
#include "platform/graphics/UIImage.h"
#include "platform/ui/UILabel.h"
#include "tests/trade/TradeQueryFixture.h"

#include <cmath>
#include <cstdlib>

namespace {

class TradeQueryTest : public TradeQueryFixture { };

// Keeps what the list reports, in order of arrival. Tests count the entries as well as read them,
// because an extra or missing call is itself an error.
class RecordingDelegate : public KAVTradeQueryDelegate {
public:
    void handleResponseData(const std::vector<std::vector<std::string>>& rows, KAVTradeQueryViewController&) override
    {
        pages.push_back(rows);
    }
    void responseMyHold(float total) override { totals.push_back(total); }
    bool selectStockForNew(const ValueDictionary& stock) override
    {
        picked.push_back(stock);
        return takesPicks;
    }
    // One entry for each call, indexed by call, then row, then cell.
    std::vector<std::vector<std::vector<std::string>>> pages;
    std::vector<float> totals;
    std::vector<ValueDictionary> picked;
    bool takesPicks { true };
};

}

TEST_F(TradeQueryTest, LinkPairsBecomeTheRequestWithTheSessionOfTheLinksSide)
{
    // Requests are checked in two halves, since the function pairs and the remaining pairs travel
    // in different parts.
    struct Case {
        const char* what;
        std::string link;
        bool todaysEntrust;
        std::string clear; // the function pairs, which travel in the clear; empty: nothing is sent
        std::string data;  // how the encrypted part begins: the other pairs, the session, the suffix
    };
    const std::string fn2 = "tc_mfuncno=500&tc_sfuncno=2";
    // In the third case "bad=a=b" has two equals signs and "noequal" has none, so both vanish. Of
    // the rest, the two function pairs go in the clear part, while sign and position go in the
    // encrypted part ahead of the session.
    const std::vector<Case> cases = {
        { "pairs in link order, then the normal session", "tradequery?tc_mfuncno=500&tc_sfuncno=2", false, fn2, normalSession + "&" },
        { "creditid=1 takes the credit session", "tradequery?tc_mfuncno=500&tc_sfuncno=2&creditid=1", false, fn2,
            "creditid=1&" + creditSession + "&" },
        { "pieces without one '=' are dropped", "tradequery?tc_mfuncno=500&bad=a=b&noequal&tc_sfuncno=3&sign=income&position=poststr", false,
            "tc_mfuncno=500&tc_sfuncno=3", "sign=income&position=poststr&" + normalSession + "&" },
        { "only what follows the last '?'", "page?x=1?tc_mfuncno=500&tc_sfuncno=13", false, "tc_mfuncno=500&tc_sfuncno=13",
            normalSession + "&" },
        { "today's-entrust suffix", "tradequery?tc_mfuncno=500&tc_sfuncno=15&creditid=1", true, "tc_mfuncno=500&tc_sfuncno=15",
            "creditid=1&" + creditSession + "&entrust_type=0&request_num=1000&" },
        { "no pairs: no request", "tradequery?", false, "", "" },
    };
    for (auto& c : cases) {
        // Leaves just this case's traffic, so the count of one below also catches a request sent
        // twice.
        sim().clearRequests();
        // The flag is set inside the configure step because open() loads the view right after it,
        // and loading sends the request.
        auto screen = open(c.link, [&](KAVTradeQueryViewController& s) { s.setM_Flag_For_Today_EnTrust(c.todaysEntrust ? 1 : 0); });
        if (c.clear.empty()) {
            EXPECT_TRUE(tradeRequests().empty()) << c.what;
        } else {
            ASSERT_EQ(tradeRequests().size(), 1u) << c.what;
            auto request = tradeRequests().back();
            // The clear part may hold other text around the pairs, so they are searched for
            // anywhere; the encrypted text, checked next, must begin with the expected data.
            EXPECT_NE(request.clearPart.find(c.clear), std::string::npos) << c.what << "\n" << request.clearPart;
            EXPECT_EQ(lastTradeData().rfind(c.data, 0), 0u) << c.what << "\n" << lastTradeData();
            EXPECT_TRUE(request.encrypted) << c.what;
            EXPECT_TRUE(request.acceptsCompression) << c.what;
        }
        dismissAlerts();
        // The screen is taken off and given time to leave before the next case. The count of grids
        // after the loop relies on this too.
        stack()->popViewControllerAnimated(false);
        harness.wait(0.5);
    }
    // Running the set-up again, as containers do, builds nothing twice.
    auto screen = open("tradequery?tc_mfuncno=500&tc_sfuncno=2");
    auto grid = screen->tableView();
    screen->viewWillDidLoad();
    // The same object, not just an equal one: a rebuilt grid would have lost its rows.
    EXPECT_EQ(screen->tableView(), grid);
    EXPECT_EQ(harness.findViews<RMQTTableView>().size(), 1u);
    // A container may send the set-up before the view exists.
    auto page = std::make_shared<KAVTradeQueryViewController>();
    // No one has asked for the view yet, so the set-up has to load it.
    page->viewWillDidLoad();
    EXPECT_TRUE(page->isViewLoaded());
    EXPECT_TRUE(page->tableView());
}

TEST_F(TradeQueryTest, ColumnRules)
{
    // One record for each case, so the titles and cells show exactly what the rule did to the
    // columns.
    struct Case {
        const char* what;
        std::string linkTail;
        int newStock;
        // Name and description are both needed: the market code is translated by field name, so
        // "market" changes while "m2" does not, whereas 定位串 is hidden by its description, even
        // with blanks around it.
        std::vector<std::pair<std::string, std::string>> fields;
        // Values as the server sends them, in the order of fields, including those whose column
        // will be hidden.
        std::vector<std::string> row;
        std::vector<std::string> titles; // corner title first
        std::vector<std::string> cells;
    };
    // For ykbl and income, the fields start as name, code, a, ykbl, income. Moving ykbl to third
    // place gives name, code, ykbl, a, income; then income goes to the same place and pushes ykbl
    // to fourth. For times, "94501" is padded to six digits and shown as 09:45:01, while "930" is
    // too short and stays. Market codes depend on the list: 1 is Shanghai in the ordinary one,
    // while the new-share lists use 2 for Shenzhen and 3 for Shanghai.
    const std::vector<Case> cases = {
        { "position field and unlisted names hidden, ~market kept", "&position=poststr&unlist=|market|", 0,
            { { "stock_name", "证券名称" }, { "market", "市场" }, { "~market", "交易市场" }, { "poststr", "位置" } },
            { "平安银行", "0", "深圳", "7" }, { "证券名称", "交易市场" }, { "平安银行", "深圳" } },
        { "定位串 never a column, nor an empty or blank description", "", 0,
            { { "stock_name", "证券名称" }, { "pos", " 定位串 " }, { "x", "" }, { "y", "  " }, { "qty", "数量" } },
            { "甲", "1", "2", "3", "400" }, { "证券名称", "数量" }, { "甲", "400" } },
        { "income fifth is the third column", "", 0,
            { { "stock_name", "证券名称" }, { "stkcode", "代码" }, { "a", "A" }, { "b", "B" }, { "income", "浮动盈亏" } },
            { "甲", "000001", "1", "2", "3.5" }, { "证券名称", "代码", "浮动盈亏", "A", "B" }, { "甲", "000001", "3.5", "1", "2" } },
        { "ykbl and income: the later inserted first", "", 0,
            { { "stock_name", "证券名称" }, { "stkcode", "代码" }, { "a", "A" }, { "ykbl", "盈亏" }, { "income", "浮动盈亏" } },
            { "甲", "000001", "1", "2.1", "3.5" }, { "证券名称", "代码", "浮动盈亏", "盈亏比例", "A" },
            { "甲", "000001", "3.5", "2.1", "1" } },
        { "translations", "", 0,
            { { "name", "名称" }, { "market", "市场" }, { "m2", "市场2" }, { "charge_type", "收费" }, { "c2", "收费2" } },
            { "甲", "1", "0", "1", "3" }, { "名称", "市场", "市场2", "收费", "收费2" }, { "甲", "上海", "0", "1-后端收费", "3" } },
        { "unknown codes as received", "", 0, { { "name", "名称" }, { "market", "市场" }, { "charge_type", "收费" } },
            { "甲", "6", "3" }, { "名称", "市场", "收费" }, { "甲", "6", "3" } },
        { "an empty charge type stays empty", "", 0, { { "name", "名称" }, { "charge_type", "收费" } }, { "甲", "" }, { "名称", "收费" },
            { "甲", "" } },
        { "the new-share lists' second pair of market codes", "", 1, { { "stock_name", "证券名称" }, { "market", "交易市场" } },
            { "新股", "2" }, { "证券名称", "交易市场" }, { "新股", "深圳" } },
        { "...and its Shanghai code", "", 1, { { "stock_name", "证券名称" }, { "market", "交易市场" } }, { "新股", "3" },
            { "证券名称", "交易市场" }, { "新股", "上海" } },
        { "a column titled as the market's code shows the code", "", 0,
            { { "stock_name", "证券名称" }, { "~market", "交易市场" }, { "market", "市场代码" } }, { "甲", "上海", "1" },
            { "证券名称", "交易市场", "市场代码" }, { "甲", "上海", "1" } },
        { "times of day as hh:mm:ss; dates and short texts as received", "", 0,
            { { "stock_name", "证券名称" }, { "entrust_time", "委托时间" }, { "business_time", "成交时间" }, { "occur_time", "发生时间" },
                { "report_time", "申报时间" }, { "init_date", "发生日期" }, { "time", "委托时间" }, { "timestamp", "时间戳" } },
            { "甲", "94501", "143000", "930", "9:30:01", "20261215", "081819", "081819" },
            { "证券名称", "委托时间", "成交时间", "发生时间", "申报时间", "发生日期", "委托时间", "时间戳" },
            { "甲", "09:45:01", "14:30:00", "930", "9:30:01", "20261215", "08:18:19", "081819" } },
        { "new-share renames and hidden fields", "", 1,
            { { "stock_name", "证券名称" }, { "stkcode", "证券代码" }, { "last_price", "市价" }, { "high_amount", "交易最高数量" },
                { "low_amount", "交易最低数量" }, { "e1", "错误号" }, { "e2", "错误信息" }, { "u", "涨停价" }, { "d", "跌停价" } },
            { "新股", "732999", "9.99", "15000", "500", "0", "", "14.39", "5.59" },
            { "证券名称", "申购代码", "申购价", "申购上限", "申购下限" }, { "新股", "732999", "9.99", "15000", "500" } },
    };
    for (auto& c : cases) {
        // The answer has to be in place before open(), which sends the request while it loads the
        // view.
        script(3, [&] { return std::vector<RecordSetWriter> { textSet(c.fields, { c.row }) }; });
        auto screen = open("tradequery?tc_mfuncno=500&tc_sfuncno=3" + c.linkTail,
            [&](KAVTradeQueryViewController& s) { s.setM_flagForNewStock(c.newStock); });
        EXPECT_EQ(titles(*screen), c.titles) << c.what;
        // Stops the test before the first row is read from an empty page.
        ASSERT_EQ(screen->pageRows().size(), 1u) << c.what;
        // pageRows holds the text as displayed, with the corner column at index 0, so the cells
        // line up one to one with titles().
        EXPECT_EQ(screen->pageRows()[0], c.cells) << c.what;
        stack()->popViewControllerAnimated(false);
        harness.wait(0.5);
    }
}

TEST_F(TradeQueryTest, MarginListsLeaveOutUnknownExchangesAndCodeCanLead)
{
    script(3, [] {
        return std::vector<RecordSetWriter> { textSet({ { "stock_name", "名称" }, { "stkcode", "代码" }, { "~market", "交易市场" } },
            { { "甲", "000001", "深圳" }, { "乙", "600000", "前台未知交易所" }, { "丙", "600001", "上海" } }) };
    });
    auto screen = open("tradequery?tc_mfuncno=500&tc_sfuncno=3", [](KAVTradeQueryViewController& s) {
        s.setM_flagForRongzi(1);
        s.setM_flag_for_Name(1);
    }, 0);
    // The row with 前台未知交易所 is dropped, so 丙 moves up from third to second, both in the page's rows
    // and in the grid.
    ASSERT_EQ(screen->pageRows().size(), 2u);
    EXPECT_EQ(screen->pageRows()[1][0], "丙");
    EXPECT_EQ(screen->tableView()->rows(), 2);
    // Code first, then name, in the fixed column.
    auto cells = harness.findViews<UILabel>();
    // Finds the first label with the text and gives its place in window coordinates, so labels
    // under different parents can be compared. A text that is not shown gives -1.
    auto at = [&](const std::string& text) {
        auto label = std::find_if(cells.begin(), cells.end(), [&](auto& l) { return l->text() == text; });
        return label == cells.end() ? CGPoint { -1, -1 } : (*label)->convertPointToView(CGPoint {}, nullptr);
    };
    // Checked first because a missing code label would sit at -1 and pass the comparison below by
    // accident.
    EXPECT_GE(at("000001").y, 0);
    EXPECT_LT(at("000001").y, at("甲").y);
}

TEST_F(TradeQueryTest, SignColours)
{
    // The expected colours are patterns built from the same images as the grid's, so they can be
    // compared directly.
    auto red = UIColor::colorWithPatternImage(UIImage::imageNamed("stocklist_bg_red.png"));
    auto green = UIColor::colorWithPatternImage(UIImage::imageNamed("stocklist_bg_green.png"));
    auto grey = UIColor::colorWithPatternImage(UIImage::imageNamed("stocklist_bg_grey.png"));
    // Income is the fourth field and moves to third place, so the data cells read a, income, b
    // from left to right.
    const std::vector<std::pair<std::string, std::string>> fields { { "stock_name", "名称" }, { "a", "A" }, { "b", "B" }, { "income", "盈亏" } };
    // Data-cell colours of a one-column-type grid: cells 1..3 (a, b, and income, which moves to the third place).
    auto coloursOf = [&](const std::string& income, bool useDefault, const std::string& sign) {
        // Captures by copy, because the simulator keeps the function and calls it later, when the
        // request arrives.
        script(3, [=] { return std::vector<RecordSetWriter> { textSet(fields, { { "甲", "1", "2", income } }) }; });
        auto screen = open("tradequery?tc_mfuncno=500&tc_sfuncno=3&sign=" + sign, [&](KAVTradeQueryViewController& s) { s.setUseDefaultColor(useDefault); });
        std::vector<UIColor> colours;
        for (int column = 0; column < screen->tableView()->dataColumnCount(); ++column)
            colours.push_back(screen->tableView()->cellLook(0, column).value().textColor);
        stack()->popViewControllerAnimated(false);
        harness.wait(0.5);
        // Colours are collected before the screen is popped; this list no longer depends on the
        // grid.
        return colours;
    };
    // Without useDefaultColor every cell is grey whatever the sign.
    EXPECT_EQ(coloursOf("5", false, "income"), (std::vector<UIColor> { grey, grey, grey }));
    // With it the sign colour goes first, and the second colour copies the first.
    EXPECT_EQ(coloursOf("5", true, "income"), (std::vector<UIColor> { red, red, grey }));
    // A loss turns the same two cells green; b stays grey.
    EXPECT_EQ(coloursOf("-0.5", true, "income"), (std::vector<UIColor> { green, green, grey }));
    // An amount this small counts as zero and takes the neutral colour, although it is above zero.
    EXPECT_EQ(coloursOf("0.0000001", true, "income"), (std::vector<UIColor> { grey, grey, grey }));
    // A shown ~bsflag colours by the record's side.
    const std::vector<std::pair<std::string, std::string>> orderFields { { "stock_name", "名称" }, { "~bsflag", "买卖" }, { "qty", "数量" } };
    for (const auto& [sideText, colour] : { std::pair { "买入", red }, std::pair { "卖出", UIColor::rgb255(200, 216, 255) } }) {
        const std::string side = sideText;
        script(15, [&] { return std::vector<RecordSetWriter> { textSet(orderFields, { { "甲", side, "100" } }) }; });
        auto screen = open("tradequery?tc_mfuncno=500&tc_sfuncno=15&sign=~bsflag", [](KAVTradeQueryViewController& s) { s.setUseDefaultColor(true); });
        // The name is the corner column, so data column 0 is ~bsflag itself.
        EXPECT_EQ(screen->tableView()->cellLook(0, 0).value().textColor, colour) << side;
        stack()->popViewControllerAnimated(false);
        harness.wait(0.5);
    }
}

TEST_F(TradeQueryTest, HoldingsSendRowsAndTheIncomeTotalToTheDelegate)
{
    auto delegate = std::make_shared<RecordingDelegate>();
    auto screen = open("tradequery?tc_mfuncno=500&tc_sfuncno=3&sign=income&position=poststr&unlist=|market|", [&](KAVTradeQueryViewController& s) {
        s.setM_flag_for_myHold(1);
        s.setM_flagForMyHoldFrame(1);
        s.setM_flag_for_four_button(1);
        s.setHandleResponseDataDelegate(delegate);
    }, 0);
    // One load gives one call with the whole page.
    ASSERT_EQ(delegate->pages.size(), 1u);
    auto& rows = delegate->pages[0];
    ASSERT_EQ(rows.size(), 4u);
    // Corner, then the data titles from the third field: income and ykbl lead them.
    EXPECT_EQ(titles(*screen)[1], "浮动盈亏");
    // The name and code share the fixed column in this layout, so titles()[1] is the third field.
    // The rows still carry the code, which puts the same income at row[2] below.
    EXPECT_EQ(titles(*screen)[2], "盈亏比例");
    double sum = 0;
    for (auto& row : rows) {
        ASSERT_GT(row.size(), 2u);
        // Formatted with two decimals.
        auto dot = row[2].find('.');
        ASSERT_NE(dot, std::string::npos) << row[2];
        // Counts from the dot to the end: in "12.34" the dot is at 2 and the length is 5, which
        // leaves 3, the dot and two decimals.
        EXPECT_EQ(row[2].size() - dot, 3u) << row[2];
        sum += std::atof(row[2].c_str());
    }
    ASSERT_EQ(delegate->totals.size(), 1u);
    // The rows are rounded to two decimals, each off by up to 0.005, so four of them can differ
    // from the true total by 0.02.
    EXPECT_NEAR(delegate->totals[0], sum, 0.05);
    EXPECT_FLOAT_EQ(screen->incomeTotal(), delegate->totals[0]);
    // The holdings layout: a short grid at the top.
    EXPECT_EQ(screen->tableView()->frame().origin.y, 0);
    // 464 points, leaving room below the grid.
    EXPECT_EQ(screen->tableView()->frame().size.height, 568 - 104);
    screen->clickAtIndex(*screen->tableView(), 1);
    EXPECT_FALSE(screen->fourButtonBar()->isHidden());
    harness.screenshot("trade-query-holdings");
}

TEST_F(TradeQueryTest, PagingByTwentyWithPageToasts)
{
    std::vector<std::vector<std::string>> rows;
    // 45 rows make pages of 20, 20 and 5, so both a full and a partly filled page are passed
    // through.
    for (int i = 0; i < 45; ++i)
        rows.push_back({ "股票" + std::to_string(i), std::to_string(600000 + i), "1", std::to_string(i) });
    script(10, [&] { return std::vector<RecordSetWriter> { textSet({ { "stock_name", "名称" }, { "stkcode", "代码" }, { "market", "市场" }, { "n", "序号" } }, rows) }; });
    auto delegate = std::make_shared<RecordingDelegate>();
    auto screen = open("tradequery?tc_mfuncno=500&tc_sfuncno=10", [&](KAVTradeQueryViewController& s) {
        s.resetCanFinancing();
        s.setHandleResponseDataDelegate(delegate);
    });
    EXPECT_EQ(screen->pageRows().size(), 20u);
    // The first page, built from the answer, translates market "1"; the pages built later by
    // paging do not, as checked below.
    EXPECT_EQ(screen->pageRows()[0][2], "上海");
    EXPECT_EQ(toastTexts(), std::vector<std::string> { "第1页，共3页" });
    screen->PageUp(); // nothing before the first page
    EXPECT_EQ(screen->pageStart(), 0);
    // A refused page change does not call the delegate either.
    EXPECT_EQ(delegate->pages.size(), 1u);
    // Lets the first toast run out, so the next reading finds the second page's toast alone.
    harness.wait(2);
    EXPECT_TRUE(toastTexts().empty());

    screen->PageDown();
    EXPECT_EQ(screen->pageStart(), 20);
    EXPECT_EQ(screen->pageRows().size(), 20u);
    EXPECT_EQ(screen->pageRows()[0][0], "股票20");
    // The rebuild shows codes as received.
    EXPECT_EQ(screen->pageRows()[0][2], "1");
    EXPECT_EQ(toastTexts(), std::vector<std::string> { "第2页，共3页" });
    screen->PageDown();
    // Rows 40 to 44.
    EXPECT_EQ(screen->pageRows().size(), 5u);
    EXPECT_EQ(screen->tableView()->rows(), 5);
    screen->PageDown(); // past the end: nothing
    // The next page would start at 60, beyond the 45 rows, so the start stays where it was.
    EXPECT_EQ(screen->pageStart(), 40);
    screen->PageUp();
    EXPECT_EQ(screen->pageStart(), 20);
    // Page two holds rows 20 to 39, so its last cell shows that going back rebuilt the whole page.
    EXPECT_EQ(screen->pageRows()[19][0], "股票39");
    // The load, two moves down and one move up. The two refused moves added nothing.
    EXPECT_EQ(delegate->pages.size(), 4u);
}

TEST_F(TradeQueryTest, UndecodableErrorAndEmptyAnswersAfterAGoodOne)
{
    const auto good = textSet({ { "stock_name", "名称" }, { "qty", "数量" } }, { { "甲", "100" }, { "乙", "200" } });
    // The handler reads this by reference, so changing it between requests changes the next answer
    // without a new handler.
    int answer = 0;
    sim().setHandler(500, 9, [&](const SimRequest&) {
        SimReply reply;
        switch (answer) {
        case 0: return SimReply({ good });
        case 1: reply.rawBody = Bytes { 'x', 'y' }; return reply;
        case 2: return SimReply::error("查询失败");
        // A set with a column but no records, which is a valid answer and not an error.
        default: return SimReply({ textSet({ { "stock_name", "名称" } }, {}) });
        }
    });
    auto screen = open("tradequery?tc_mfuncno=500&tc_sfuncno=9");
    // The good answer has to be on show first, or the later checks that its rows stay would mean
    // nothing.
    ASSERT_EQ(screen->tableView()->rows(), 2);
    struct Step {
        int answer;
        std::vector<std::string> alerts;
        bool dataKept;
        bool noRecordsNote;
    };
    // An undecodable reply leaves the current data alone, while a server error clears it. The
    // empty answer comes after that, so the data found then is the new, empty set and not the
    // first one.
    for (auto step : { Step { 1, { "数据解析错误!" }, true, false }, Step { 2, { "查询失败" }, false, false }, Step { 3, {}, true, true } }) {
        answer = step.answer;
        screen->makeRequest();
        harness.waitForReplies();
        harness.wait(0.2);
        auto texts = harness.visibleTexts();
        EXPECT_EQ(std::find(texts.begin(), texts.end(), "没有相关记录!") != texts.end(), step.noRecordsNote) << step.answer;
        EXPECT_EQ(alertTitles(), step.alerts) << step.answer;
        EXPECT_EQ(screen->data() != nullptr, step.dataKept) << step.answer;
        // The grid keeps the good answer's rows throughout.
        EXPECT_EQ(screen->tableView()->rows(), 2) << step.answer;
        // Leaves no alert behind for the next step's titles.
        dismissAlerts();
    }
}

TEST_F(TradeQueryTest, NoNewSharesLabelGoesWhenSharesCome)
{
    // Has to come before open(), whose view load already asks for the list.
    sim().newShareDesk().setNewShares({});
    auto screen = open("tradequery?tc_mfuncno=500&tc_sfuncno=902", [](KAVTradeQueryViewController& s) { s.setM_flagForNewStock(1); });
    ASSERT_TRUE(screen->noNewShareLabel());
    EXPECT_TRUE(AppHarness::isOnScreen(*screen->noNewShareLabel()));
    EXPECT_EQ(screen->noNewShareLabel()->text(), "今日无新股");
    harness.screenshot("trade-query-no-new-shares");
    // One share, so the grid must go from no rows to one on the same screen.
    sim().newShareDesk().setNewShares({ { "002999", "天禾股份", "0", 21.35, 15000, 500, 500 } });
    screen->makeRequest();
    settle();
    // The label object is still there after the second answer; it is just no longer shown.
    EXPECT_FALSE(AppHarness::isOnScreen(*screen->noNewShareLabel()));
    EXPECT_EQ(screen->tableView()->rows(), 1);
}

namespace {

// Reads what the fixed column really draws, and not the page's data, so a code lost in the layout
// is noticed.
std::string firstColumnText(RMQTTableView& grid, int row)
{
    // A std::function because the lambda calls itself. It goes depth first and returns the first
    // label with text; empty labels are passed over and their own children searched.
    std::function<std::string(const UIView&)> text = [&](const UIView& view) -> std::string {
        if (auto* label = dynamic_cast<const UILabel*>(&view); label && !label->text().empty())
            return label->text();
        for (auto& child : view.subviews()) {
            if (auto found = text(*child); !found.empty())
                return found;
        }
        return {};
    };
    auto views = grid.showRow(row);
    // A row without a first-column view gives an empty string, which fails the comparison in the
    // caller without a crash.
    return views.firstColumn ? text(*views.firstColumn) : std::string();
}

}

// 股东资料 as the trade home opens it: the market code leads each row in the single first column (a code
// is one character long), the market's name under 交易市场, the rights under 股东权限 as sent.
TEST_F(TradeQueryTest, TheShareholderListShowsEachMarketCodeAndItsName)
{
    // Opened with the default type 1, which gives the single first column.
    auto screen = open("tradequery?tc_mfuncno=500&tc_sfuncno=13", [](KAVTradeQueryViewController& s) { s.setM_flagFor_gudong(1); });
    ASSERT_TRUE(alertTitles().empty());
    auto titlesShown = titles(*screen);
    // Guards the two indexed reads that follow.
    ASSERT_GE(titlesShown.size(), 2u);
    EXPECT_EQ(titlesShown[0], "市场代码");
    EXPECT_EQ(titlesShown[1], "交易市场");
    // The expected rows come from the simulator's own account data, so adding a holder there needs
    // no change here.
    const auto& holders = accounts().normalShareholders;
    ASSERT_EQ(screen->tableView()->rows(), static_cast<int>(holders.size()));
    for (size_t row = 0; row < holders.size(); ++row) {
        SCOPED_TRACE(row);
        EXPECT_EQ(firstColumnText(*screen->tableView(), static_cast<int>(row)), holders[row].market);
        // Index 0 is the market code in the first column, so the name is at 1.
        EXPECT_EQ(screen->pageRows()[row][1], holders[row].marketName);
        // The rights show as the counter sends them.
        EXPECT_EQ(screen->pageRows()[row].back(), holders[row].rights);
    }
    // Ties the last cell of each row, checked in the loop, to the rights column.
    EXPECT_EQ(titlesShown.back(), "股东权限");
}
