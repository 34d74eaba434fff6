// The deal and order card pages against the simulator: the four requests, the cards of buys and sells,
// a listed field the answer lacks, the detail push (not while the list scrolls), the date bar and the
// failure messages.
#include "platform/foundation/NSDateFormatter.h"
#include "platform/ui/UIApplication.h"
#include "platform/ui/UIDatePicker.h"
#include "platform/ui/UILabel.h"
#include "sim/SimFault.h"
#include "sim/SimTradeBook.h"
#include "tests/trade/TradeQueryFixture.h"
#include "trade/StockTrade/RMQTStockQueryMoreViewController.h"
#include "trade/StockTrade/RMQTStockQueryViewController.h"
#include "trade/StockTrade/RMQTTradeTableViewCell.h"

#include <algorithm>

namespace {

// The field lists the query container hands to its four pages.
const std::vector<std::vector<std::string>> kFields = {
    { "stock_name", "stkcode", "~bsflag", "business_time", "business_price", "business_amount", "~real_status", "secuid", "ordersno" },
    { "stock_name", "stkcode", "~bsflag", "occur_amount", "business_price", "init_date", "secuid", "business_status", "report_no",
        "business_balance", "remark", "ordersno", "~market", "exchange_rate", "fare0", "fare1", "fare2" },
    { "stock_name", "stkcode", "~bsflag", "price", "qty", "business_amount", "entrust_time", "secuid", "ordersno", "~market",
        "~entrust_status" },
    { "stock_name", "stkcode", "~bsflag", "price", "qty", "business_amount", "withdraw_amount", "entrust_date", "~market", "secuid",
        "remark", "report_no", "~entrust_status" },
};

// The tests share one path: openPage() puts a page on the navigation stack, a request goes out
// through query() or the search button, and then the page's lists, its cards and the simulator's
// request log are compared.
class StockQueryPageTest : public TradeQueryFixture {
protected:
    // The kind picks the page type and, when no fields are given, also indexes kFields, so it must
    // then be 0 to 3. An empty list means the default one, so a page without fields can't be
    // opened this way. The fields are set before the push, so they are in place when the page
    // comes on screen.
    std::shared_ptr<RMQTStockQueryViewController> openPage(int64_t kind, std::vector<std::string> fields = {})
    {
        auto page = RMQTStockQueryViewController::initWithType(kind);
        page->setArrayEnglishTitles(fields.empty() ? kFields[static_cast<size_t>(kind)] : fields);
        stack()->pushViewController(page, false);
        harness.wait(0.5);
        return page;
    }
    // The log is cleared first, so tradeRequests() afterwards holds only what this one request
    // caused.
    void query(RMQTStockQueryViewController& page)
    {
        sim().clearRequests();
        page.makeRequest();
        settle();
    }
    // Gives null when the table has no cell for the row or the cell is of another type, so callers
    // assert on the result before using it.
    std::shared_ptr<RMQTTradeTableViewCell> card(RMQTStockQueryViewController& page, int row)
    {
        return std::dynamic_pointer_cast<RMQTTradeTableViewCell>(page.tableView()->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(row, 0)));
    }
    // Counts back in steps of 86400 seconds from now and formats without dashes, the form the
    // requests carry: day(0) is today, day(30) lies 2592000 seconds back.
    static std::string day(int daysBefore)
    {
        NSDateFormatter formatter("yyyyMMdd");
        return formatter.stringFromDate(NSDate::dateWithTimeIntervalSinceNow(-daysBefore * 86400.0));
    }
};

TEST_F(StockQueryPageTest, FourRequests)
{
    struct Case {
        int64_t kind;
        int sub;
        std::vector<SimParameters::Pair> tail;
    };
    // The range the date pages send when nobody has picked a date: the last 30 days up to today.
    const std::string start = day(30), end = day(0);
    // Kinds 1 and 3 send a date range, with the start date repeated under two names; kinds 0 and 2
    // send only a row limit.
    const Case cases[] = {
        { 0, 628, { { "request_num", "1000" } } },
        { 1, 10, { { "strdate", start }, { "enddate", end }, { "begin_date", start }, { "count", "1000" } } },
        { 2, 627, { { "request_num", "1000" } } },
        { 3, 18, { { "strdate", start }, { "enddate", end }, { "begin_date", start }, { "count", "1000" } } },
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.kind);
        // Cleared before the page opens, so the emptiness check below covers exactly what loading
        // sends.
        sim().clearRequests();
        auto page = openPage(c.kind);
        EXPECT_TRUE(tradeRequests().empty()) << "nothing is sent at load";
        query(*page);
        auto requests = tradeRequests();
        ASSERT_EQ(requests.size(), 1u);
        EXPECT_EQ(requests[0].function, SimFunction(500, c.sub));
        EXPECT_TRUE(requests[0].encrypted);
        ASSERT_TRUE(requests[0].decryptedData);
        // The session string, then the kind's own pairs, in this order.
        auto text = *requests[0].decryptedData;
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test.
        EXPECT_EQ(text.rfind(normalSession, 0), 0u) << text;
        auto pairs = SimParameters::parse(text.substr(normalSession.size())).pairs();
        // Guards the iterator arithmetic below, which would run past the end if fewer pairs came
        // back. Pairs after the expected ones are allowed: for kind 1 just the first four are
        // compared.
        ASSERT_GE(pairs.size(), c.tail.size());
        EXPECT_EQ(std::vector<SimParameters::Pair>(pairs.begin(), pairs.begin() + static_cast<std::ptrdiff_t>(c.tail.size())), c.tail);
        EXPECT_TRUE(alertTitles().empty());
        EXPECT_GT(page->arrayQueryList().size(), 0u);
        stack()->popViewControllerAnimated(false);
        harness.wait(0.5);
    }
}

TEST_F(StockQueryPageTest, BuyAndSellCards)
{
    auto page = openPage(2);
    query(*page);
    // Today's orders of the demo customer: one buy, one sell.
    ASSERT_EQ(page->arrayQueryList().size(), 2u);
    // Keyed by the side shown on the card, so the test doesn't depend on which of the two orders
    // comes first.
    std::map<std::string, std::shared_ptr<RMQTTradeTableViewCell>> bySide;
    for (int row = 0; row < 2; ++row) {
        auto cell = card(*page, row);
        ASSERT_TRUE(cell);
        EXPECT_EQ(cell->cellType(), 2);
        EXPECT_EQ(cell->reuseIdentifier(), "stockquerycell");
        bySide[cell->buySellLabel()->text()] = cell;
    }
    // Both keys must exist here: operator[] below would otherwise insert a null pointer, which is
    // then dereferenced.
    ASSERT_TRUE(bySide.count("证券买入") && bySide.count("证券卖出"));
    auto& buy = *bySide["证券买入"];
    auto& sell = *bySide["证券卖出"];
    // The label colour is a pattern image, so the sides are told apart by image name and not by
    // colour values.
    EXPECT_EQ(buy.buySellLabel()->textColor().patternImageName(), "stocklist_bg_red");
    EXPECT_EQ(sell.buySellLabel()->textColor().patternImageName(), "stocklist_bg_green");
    EXPECT_EQ(buy.dataLabel(3)->text(), "已成");
    EXPECT_EQ(sell.dataLabel(3)->text(), "已报");
    // The order time reads hh:mm:ss on the card and in the record's detail (the seeded sale's time lies
    // behind the market's moment, so it depends on the clock).
    auto orders = sim().tradeBook().withAccount(false, [](SimTradeBook::Account& a) { return a.orders; });
    // The date condition keeps a sale of another day from being taken for the one on the card.
    auto sale = std::find_if(orders.begin(), orders.end(), [](auto& o) { return o.bsflag == "卖出" && o.date == SimTradeBook::today(); });
    ASSERT_NE(sale, orders.end());
    // The book stores the time as bare digits: "093105" becomes "09:31:05".
    const std::string saleTime = sale->time.substr(0, 2) + ":" + sale->time.substr(2, 2) + ":" + sale->time.substr(4, 2);
    EXPECT_EQ(sell.dataLabel(4)->text(), saleTime);
    bool detailTime = false;
    // Any record may hold the time, since the sale's row isn't known; one match is enough.
    for (auto& values : page->arrayQueryListMore())
        detailTime = detailTime || std::find(values.begin(), values.end(), saleTime) != values.end();
    EXPECT_TRUE(detailTime);
    EXPECT_EQ(sell.dataLabel(2)->text(), "500");
    // The code starts 5 points after the name.
    auto nameFrame = sell.nameLabel()->frame();
    EXPECT_NEAR(sell.codeLabel()->frame().origin.x, nameFrame.origin.x + nameFrame.size.width + 5, 0.01);
    harness.screenshot("stock-query-today-orders");
}

TEST_F(StockQueryPageTest, HistoryCardsAndTheirDetail)
{
    auto page = openPage(1);
    ASSERT_TRUE(page->dateBar());
    // The table starts below the date bar, 70 points down.
    EXPECT_EQ(page->tableView()->frame().origin.y, 70);
    // Ten characters is the length of a dashed date such as 2024-01-31.
    EXPECT_EQ(page->startButton()->currentTitle().size(), 10u);
    query(*page);
    ASSERT_GT(page->arrayQueryList().size(), 1u);
    auto first = card(*page, 0);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->titleLabels()[2]->text(), "成交日期");
    auto& record = page->arrayQueryList()[0];
    // On this kind the card's label 3 shows the deal date, which the record keeps under "time"
    // although the field list calls it init_date.
    EXPECT_EQ(first->dataLabel(3)->text(), record.get("time").toString());
    EXPECT_TRUE(record.contains("fare0"));
    // There is one title per listed field, in list order, so index 14 belongs to fare0.
    EXPECT_EQ(page->arrayChineseTitles().size(), kFields[1].size());
    EXPECT_EQ(page->arrayChineseTitles()[14], "佣金");
    harness.screenshot("stock-query-history-deals");

    ASSERT_TRUE(harness.tap(*first));
    harness.wait(0.5);
    auto* detail = dynamic_cast<RMQTStockQueryMoreViewController*>(harness.topScreen());
    ASSERT_TRUE(detail);
    EXPECT_EQ(detail->title(), "记录详情");
    // The detail page pairs titles and values by index, so both lists must arrive whole and in the
    // same order.
    EXPECT_EQ(detail->arrayTitles(), page->arrayChineseTitles());
    EXPECT_EQ(detail->arrayData(), page->arrayQueryListMore()[0]);
    // Each line: the title on the left, the value on the right.
    auto line = detail->tableView()->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(5, 0));
    ASSERT_TRUE(line);
    // Row 5 is init_date, the sixth field of the list, so its value must match the date on the
    // card.
    EXPECT_EQ(line->textLabel()->text(), "成交日期");
    EXPECT_EQ(line->detailTextLabel()->text(), record.get("time").toString());
    EXPECT_EQ(line->textLabel()->textColor(), UIColor::rgb255(137, 137, 137));
    harness.screenshot("stock-query-history-detail");
}

TEST_F(StockQueryPageTest, AListedFieldTheAnswerLacks)
{
    // The scripted answer has five columns and leaves out business_time, which the page below
    // lists as its fourth field.
    script(628, [] {
        return std::vector<RecordSetWriter> { textSet({ { "stock_name", "证券名称" }, { "stkcode", "证券代码" }, { "~bsflag", "买卖标志" },
                                                          { "business_price", "成交价格" }, { "business_amount", "成交数量" } },
            { { "平安银行", "000001", "卖出", "10.500", "300" } }) };
    });
    auto page = openPage(0, { "stock_name", "stkcode", "~bsflag", "business_time", "business_price", "business_amount" });
    query(*page);
    ASSERT_EQ(page->arrayQueryList().size(), 1u);
    // The missing field keeps its place as an empty string at index 3 in both lists. Dropping it
    // from one of them would put the price 10.500 beside the wrong title.
    EXPECT_EQ(page->arrayChineseTitles(), (std::vector<std::string> { "证券名称", "证券代码", "买卖标志", "", "成交价格", "成交数量" }));
    EXPECT_EQ(page->arrayQueryListMore()[0], (std::vector<std::string> { "平安银行", "000001", "卖出", "", "10.500", "300" }));
    auto cell = card(*page, 0);
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->dataLabel(3)->text(), "");
    EXPECT_EQ(cell->dataLabel(1)->text(), "10.500");
    // The answer's bare flag is shown with a prefix: "卖出" becomes "证券卖出".
    EXPECT_EQ(cell->buySellLabel()->text(), "证券卖出");
    // A field not listed never reaches the card, even when the answer has it.
    EXPECT_FALSE(page->arrayQueryList()[0].contains("status"));
}

TEST_F(StockQueryPageTest, CardTapWhileScrollingOpensNothing)
{
    auto page = openPage(3);
    query(*page);
    ASSERT_GT(page->arrayQueryList().size(), 3u);
    auto& table = *page->tableView();
    // The finger stays down after this call, so the table counts as dragging until liftFinger().
    holdDrag(table, 90);
    ASSERT_TRUE(table.isDragging());
    // The handler is called directly, so the page's own check for a moving list is tested and not
    // the touch handling.
    page->didSelectRowAtIndexPath(table, NSIndexPath::indexPathForRow(1, 0));
    harness.runUntilIdle();
    EXPECT_EQ(harness.topScreen(), page.get());
    liftFinger();
    // The ignored tap must not be made up for once the drag ends.
    EXPECT_EQ(harness.topScreen(), page.get());
}

TEST_F(StockQueryPageTest, SearchRestsForThreeSecondsAndSendsTheChosenRange)
{
    auto page = openPage(3);
    sim().clearRequests();
    ASSERT_TRUE(harness.tap(*page->searchButton()));
    harness.runUntilIdle();
    EXPECT_FALSE(page->searchButton()->isUserInteractionEnabled());
    // The two waits bracket the three seconds: still disabled after 2.9, enabled again after 3.1.
    harness.wait(2.9);
    EXPECT_FALSE(page->searchButton()->isUserInteractionEnabled());
    harness.wait(0.2);
    EXPECT_TRUE(page->searchButton()->isUserInteractionEnabled());
    settle();
    EXPECT_EQ(tradeRequests().size(), 1u);

    // A picked start date goes into both start pairs, without dashes.
    ASSERT_TRUE(harness.tap(*page->startButton()));
    harness.wait(0.5);
    auto picker = page->datePicker(1);
    ASSERT_TRUE(picker);
    // Forty days back differs from the default of 30, so the request can match only if the picked
    // date was used.
    picker->setDate(NSDate::dateWithTimeIntervalSinceNow(-40 * 86400.0));
    auto confirm = harness.findButton("确 定");
    ASSERT_TRUE(confirm);
    ASSERT_TRUE(harness.tap(*confirm));
    harness.wait(0.5);
    EXPECT_EQ(page->startButton()->currentTitle(), NSDateFormatter("yyyy-MM-dd").stringFromDate(NSDate::dateWithTimeIntervalSinceNow(-40 * 86400.0)));
    sim().clearRequests();
    // This second search works only because the button has been enabled again above.
    ASSERT_TRUE(harness.tap(*page->searchButton()));
    settle();
    auto requests = tradeRequests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].parameters.valueOr("strdate"), day(40));
    EXPECT_EQ(requests[0].parameters.valueOr("begin_date"), day(40));
    // The end date was not touched and stays today.
    EXPECT_EQ(requests[0].parameters.valueOr("enddate"), day(0));
}

TEST_F(StockQueryPageTest, FailuresKeepTheCardsAndNoRecordsEmptiesThem)
{
    auto page = openPage(2);
    query(*page);
    // The number of cards from a good answer, which each failure below must leave unchanged.
    const size_t shown = page->arrayQueryList().size();
    ASSERT_GT(shown, 0u);
    struct Case {
        const char* name;
        std::function<void()> arrange;
        std::string message;
    };
    // Each case makes function 627, the one this page calls, fail in a different way: bytes that
    // don't decode, a reply without a record set, and an error set whose own text must reach the
    // box.
    const Case cases[] = {
        { "undecodable", [&] { scriptRaw(627, Bytes { 1, 2, 3 }); }, "数据解析错误" },
        { "no record set", [&] { sim().addFault(SimFault(SimFault::Kind::EmptyReply, 1, SimFunction(500, 627))); }, "数据返回为空" },
        { "error set", [&] { sim().addFault(SimFault::errorSet("委托查询失败", 1, SimFunction(500, 627))); }, "委托查询失败" },
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.arrange();
        query(*page);
        EXPECT_TRUE(boxShows("错误提示", c.message));
        // The page's list and the table's row count are checked separately, since the table could
        // be reloaded without the list changing, or the other way round.
        EXPECT_EQ(page->arrayQueryList().size(), shown);
        EXPECT_EQ(page->tableView()->numberOfRowsInSection(0), static_cast<int>(shown));
        page->msgBoxDismiss();
        harness.wait(0.5);
        // Puts normal answers back, so the next case meets only its own failure.
        sim().clearFaults();
        sim().restoreStandardHandlers();
    }
    // No records: the cards go and the toast says so.
    script(627, [] { return std::vector<RecordSetWriter> { textSet({ { "stock_name", "证券名称" }, { "stkcode", "证券代码" } }, {}) }; });
    page->makeRequest();
    harness.waitForReplies();
    harness.runUntilIdle();
    EXPECT_TRUE(page->arrayQueryList().empty());
    EXPECT_TRUE(page->arrayQueryListMore().empty());
    EXPECT_EQ(page->tableView()->numberOfRowsInSection(0), 0);
    EXPECT_TRUE(harness.findLabel("没有相关记录!"));
}

}
