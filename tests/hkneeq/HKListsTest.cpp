// The Hong Kong connect lists against the simulator: the column rules per page and type, every request
// whole, the assets chain, today's and the date-range lists, the rates and spreads grid, and the alerts of
// error and undecodable answers.
#include "tests/hkneeq/HKOrderFixture.h"

#include "platform/foundation/NSDate.h"
#include "platform/foundation/NSDateFormatter.h"
#include "platform/graphics/TextLayout.h"
#include "platform/graphics/UIImage.h"
#include "platform/ui/UIDatePicker.h"
#include "trade/HKTrade/HKCancelOrderViewController.h"
#include "trade/HKTrade/HKGridView.h"
#include "trade/HKTrade/HKHistoryDetailViewController.h"
#include "trade/HKTrade/HKQueryExchangeRateViewController.h"
#include "trade/HKTrade/HKQueryPositionViewController.h"
#include "trade/HKTrade/HKTradeQueryDetailViewController.h"
#include "trade/kit/QueryColumns.h"
#include "uikit/RMQTFirstColCellOfDouble.h"
#include "uikit/RMQTFirstColCellOfSingle.h"

namespace {

using Rows = std::vector<std::vector<std::string>>;

// Joins each collected column as "name:title", so one vector comparison checks which fields are
// kept, their order and their titles together.
std::vector<std::string> names(const QueryColumnRules& rules, const std::vector<std::pair<std::string, std::string>>& fields)
{
    std::vector<std::string> result;
    for (auto& column : collectQueryColumns(fields, rules))
        result.push_back(column.name + ":" + column.title);
    return result;
}

// The fields as (name, description), the description the name in capitals-free form "d-<name>".
std::vector<std::pair<std::string, std::string>> described(std::initializer_list<const char*> list)
{
    // The "d-" prefix shows where a title came from: "market:d-market" carries the answer's own
    // description, while "report_time:委托时间" can only be a title fixed by the rules.
    std::vector<std::pair<std::string, std::string>> fields;
    for (const char* name : list)
        fields.emplace_back(name, std::string("d-") + name);
    return fields;
}

// Fixture for the list pages. Its helpers build a page for a type, push it and return it settled,
// so a test can read the grid and the requests at once. The helpers hand back shared ownership, so
// a page outlives back() and can be pushed again.
class HKListsTest : public HKOrderFixture {
protected:
    template <typename Page> std::shared_ptr<Page> show(std::shared_ptr<Page> page)
    {
        // Cleared before the push, so that whatever is recorded afterwards was caused by this
        // showing and not by an earlier page or order.
        sim().clearRequests();
        stack()->pushViewController(page, false);
        settle();
        return page;
    }
    std::shared_ptr<HKTradeQueryDetailViewController> today(int type)
    {
        auto page = std::make_shared<HKTradeQueryDetailViewController>();
        page->init(type);
        return show(page);
    }
    std::shared_ptr<HKHistoryDetailViewController> history(int type)
    {
        auto page = std::make_shared<HKHistoryDetailViewController>();
        page->init(type);
        return show(page);
    }
    std::shared_ptr<HKQueryPositionViewController> position(int type)
    {
        // Unlike the other pages here, this one gets its type through a setter and has no init()
        // call.
        auto page = std::make_shared<HKQueryPositionViewController>();
        page->setM_HKQueryType(type);
        return show(page);
    }
    std::shared_ptr<HKCancelOrderViewController> cancelList()
    {
        auto page = std::make_shared<HKCancelOrderViewController>();
        page->init();
        return show(page);
    }
    std::shared_ptr<HKQueryExchangeRateViewController> rates(int type, const std::string& link)
    {
        // The menu goes in before init(). The text after "?" in its link is what goes out as the
        // request: "hisquery?tc_mfuncno=500&tc_sfuncno=231&position=poststr" sends
        // "tc_mfuncno=500&tc_sfuncno=231&position=poststr" plus the session.
        auto page = std::make_shared<HKQueryExchangeRateViewController>();
        auto menu = std::make_shared<KAVMenu>();
        menu->setLink(link);
        page->setViewMenu(menu);
        page->init(type);
        return show(page);
    }
    // A whole lot of the first connect stock bought `steps` price steps from the carried price (up: it
    // deals at once; down: it rests).
    void placeOrder(int steps = 5)
    {
        auto order = openPage(0, carried(connect[0]));
        order->countField()->setText(std::to_string(connect[0].lot));
        // The size of `steps` gives the number of taps and its sign picks the button: -5 taps
        // price down five times, 5 taps price up five times.
        for (int step = 0; step < std::abs(steps); ++step)
            tapButton(order->formButton(steps < 0 ? HKBuySaleViewController::kPriceDownTag : HKBuySaleViewController::kPriceUpTag).get());
        tapButton(order->orderButton().get());
        // A fatal assertion leaves only this helper, which is why it returns void. The calling
        // test runs on, so tests that need the order check the book or the rows themselves.
        ASSERT_TRUE(harness.tapAlertButton("确定"));
        settle();
        // Alerts left by the order are closed here, so they don't turn up in a later check of
        // alert messages or cover the next page.
        dismissAlerts();
        back();
        ASSERT_FALSE(book().orders().empty());
        // Guards the price assumption the tests build on: if the steps no longer crossed the
        // market, the dealt and resting cases would silently swap meaning.
        ASSERT_EQ(book().orders().back().dealt > 0, steps > 0) << "a buy above the market deals, one below it rests";
    }
    void back()
    {
        // Popped without animation. Only the stack's hold on the page ends here; a test that kept
        // the pointer still reads the same page.
        stack()->popViewControllerAnimated(false);
        settle();
    }

    // The grid's titles: the corner title, then the data titles.
    static std::vector<std::string> titlesOf(const RMQTTableView& grid)
    {
        // Index 0 is the corner title, so data column c has its title at index c + 1.
        std::vector<std::string> result { grid.titleName() };
        for (auto& title : grid.titleArray())
            result.push_back(title);
        return result;
    }
    // Each row as the first column's texts (name, and code when it holds two) followed by the data cells.
    static Rows rowsOf(const RMQTTableView& grid)
    {
        Rows rows(static_cast<size_t>(grid.rows()));
        for (int r = 0; r < grid.rows(); ++r) {
            // A first column with name and code takes two places, so data column c lands at c + 2;
            // with the name alone it lands at c + 1. Row indexes therefore differ from title
            // indexes on the two-text grids.
            rows[size_t(r)] = grid.firstColumnTexts(r);
            for (int column = 0; column < grid.dataColumnCount(); ++column)
                rows[size_t(r)].push_back(grid.cellText(r, column));
        }
        return rows;
    }
    std::vector<std::string> noticeTexts()
    {
        harness.waitForReplies();
        harness.wait(0.2);
        return harness.visibleTexts();
    }
    static bool has(const std::vector<std::string>& texts, const std::string& text)
    {
        // Matches a whole cell or label, not a part of one: "成交" is not found in "成交数量".
        return std::find(texts.begin(), texts.end(), text) != texts.end();
    }
};

TEST_F(HKListsTest, ColumnRulesPerPageAndType)
{
    // One answer's fields in the order received, and the columns the rules must make of them in
    // display order.
    struct Case {
        const char* page;
        QueryColumnRules rules;
        std::vector<std::pair<std::string, std::string>> fields;
        std::vector<std::string> expected;
    };
    // Read each row as input order against output order. In "today orders" the code comes first in
    // the answer but second in the result, and market, entrust_prop and poststr are dropped. The
    // same field can differ by type: init_date is dropped from history deals, retitled 委托日期 in
    // history orders and kept under its own description in delivery.
    const Case table[] = {
        // The code is hidden from the walk, yet stands second under its description.
        { "today orders", HKTradeQueryDetailViewController::columnRules(2),
            described({ "stkcode", "bsflag", "stock_name", "report_time", "ordersno", "report_no", "market", "entrust_prop", "poststr" }),
            { "stock_name:d-stock_name", "stkcode:d-stkcode", "bsflag:d-bsflag", "report_time:委托时间", "ordersno:委托编号", "report_no:流水号" } },
        // Deals keep their market and the title of each field.
        { "today deals", HKTradeQueryDetailViewController::columnRules(1),
            described({ "stock_name", "stkcode", "business_time", "market", "real_status", "ordersno" }),
            { "stock_name:d-stock_name", "stkcode:d-stkcode", "market:d-market", "real_status:d-real_status", "ordersno:d-ordersno" } },
        { "history deals", HKHistoryDetailViewController::columnRules(1),
            described({ "stkcode", "real_status", "stock_code", "stock_name", "init_date" }),
            { "stock_name:d-stock_name", "stock_code:d-stock_code", "real_status:d-real_status" } },
        { "history orders", HKHistoryDetailViewController::columnRules(2),
            described({ "init_date", "stock_name", "stkcode", "ordersno", "market" }),
            { "stock_name:d-stock_name", "stkcode:d-stkcode", "init_date:委托日期", "ordersno:委托编号" } },
        { "delivery", HKHistoryDetailViewController::columnRules(3), described({ "init_date", "stock_name", "poststr", "market" }),
            { "init_date:d-init_date", "stock_name:d-stock_name", "market:d-market" } },
        // Income third, whatever its place in the answer.
        { "assets", HKQueryPositionViewController::columnRules(0),
            described({ "stkcode", "current_amount", "stock_name", "secuid", "income", "delist_flag", "market_value" }),
            { "stock_name:d-stock_name", "stkcode:d-stkcode", "income:d-income", "current_amount:d-current_amount", "delist_flag:退市标志",
                "market_value:d-market_value" } },
        // With fewer than two fields before it, income goes last.
        { "assets short", HKQueryPositionViewController::columnRules(0), described({ "income", "stock_name" }),
            { "stock_name:d-stock_name", "income:d-income" } },
        { "assets shorter", HKQueryPositionViewController::columnRules(0), described({ "income", "stock_name", "cost_price", "amount" }),
            { "stock_name:d-stock_name", "amount:d-amount", "income:d-income" } },
        { "votes", HKQueryPositionViewController::columnRules(3), described({ "init_date", "deal_status", "poststr" }),
            { "init_date:d-init_date", "deal_status:处理状态" } },
    };
    for (auto& c : table) {
        SCOPED_TRACE(c.page);
        // The vectors must be equal, so an extra column fails as surely as a missing or misplaced
        // one.
        EXPECT_EQ(names(c.rules, c.fields), c.expected);
    }
}

TEST_F(HKListsTest, ValueTexts)
{
    struct Case {
        QueryColumnRules rules;
        const char* field;
        const char* value;
        const char* text;
    };
    // Codes are case-sensitive: "B" is a buy and "b" a sell. The fallback for an unknown code
    // depends on the field: entrust_status "Q" and stock_type "q" come through unchanged, while
    // deal_status "5" gives an empty text. It depends on the type too: "HCD" stays raw under type
    // 3 and reads 撤销 under type 4. A report_time of five digits is left alone, one of seven uses
    // its first six, so "0930151" becomes "09:30:15"; history orders don't format it at all.
    const Case table[] = {
        { HKTradeQueryDetailViewController::columnRules(2), "entrust_status", "J", "复核未通过" },
        { HKTradeQueryDetailViewController::columnRules(2), "entrust_status", "Q", "Q" },
        { HKTradeQueryDetailViewController::columnRules(2), "bsflag", "B", "买入" },
        { HKTradeQueryDetailViewController::columnRules(2), "bsflag", "b", "卖出" },
        { HKTradeQueryDetailViewController::columnRules(2), "report_time", "93015", "93015" },
        { HKTradeQueryDetailViewController::columnRules(2), "report_time", "0930151", "09:30:15" },
        { HKTradeQueryDetailViewController::columnRules(1), "market", "1", "港股通" },
        { HKTradeQueryDetailViewController::columnRules(1), "real_status", "4", "确认" },
        { HKHistoryDetailViewController::columnRules(1), "real_status", "2", "废单" },
        { HKHistoryDetailViewController::columnRules(2), "report_time", "093015", "093015" },
        { HKQueryPositionViewController::columnRules(0), "stock_type", "a", "私募债" },
        { HKQueryPositionViewController::columnRules(0), "stock_type", "A", "基金申赎" },
        { HKQueryPositionViewController::columnRules(0), "stock_type", "q", "q" },
        { HKQueryPositionViewController::columnRules(0), "delist_flag", "0", "正常" },
        { HKQueryPositionViewController::columnRules(0), "delist_flag", "1", "退市" },
        { HKQueryPositionViewController::columnRules(3), "deal_status", "5", "" },
        { HKQueryPositionViewController::columnRules(3), "hkdc_business_type", "H62", "港股通投票申报业务回报" },
        { HKQueryPositionViewController::columnRules(3), "hkdc_report_type", "HCD", "HCD" },
        { HKQueryPositionViewController::columnRules(4), "hkdc_report_type", "HCD", "撤销" },
        { HKQueryPositionViewController::columnRules(4), "hkdc_report_type", "HXX", "" },
    };
    for (auto& c : table) {
        // Names the field and value in a failure, since many rows share the same rules.
        SCOPED_TRACE(std::string(c.field) + "=" + c.value);
        EXPECT_EQ(c.rules.cellText(c.field, c.value), c.text);
    }
}

TEST_F(HKListsTest, EveryRequestWhole)
{
    // `text` is the request without its session part, which the loop appends. `open` is run inside
    // the loop, so each page is shown only when its turn comes.
    struct Case {
        int sub;
        std::function<void()> open;
        std::string text;
    };
    const Case table[] = {
        { 225, [&] { today(1); }, "tc_mfuncno=500&tc_sfuncno=225" },
        { 224, [&] { today(2); }, "tc_mfuncno=500&tc_sfuncno=224" },
        { 237, [&] { position(1); }, "tc_mfuncno=500&tc_sfuncno=237" },
        { 236, [&] { position(2); }, "tc_mfuncno=500&tc_sfuncno=236&exchange_type=G" },
        { 235, [&] { position(3); }, "tc_mfuncno=500&tc_sfuncno=235&exchange_type=G" },
        { 233, [&] { position(4); }, "tc_mfuncno=500&tc_sfuncno=233&exchange_type=G" },
        { 231, [&] { rates(0, "hisquery?tc_mfuncno=500&tc_sfuncno=231&position=poststr"); },
            "tc_mfuncno=500&tc_sfuncno=231&position=poststr" },
        { 230, [&] { rates(1, "hisquery?tc_mfuncno=500&tc_sfuncno=230&position=poststr"); },
            "tc_mfuncno=500&tc_sfuncno=230&position=poststr" },
    };
    for (auto& c : table) {
        SCOPED_TRACE(c.text);
        c.open();
        // lastOf() must come before sent(), because sent() empties the record as it returns it.
        ASSERT_TRUE(lastOf(c.sub));
        expectText(*lastOf(c.sub), c.text + "&" + normalSession);
        // Checks that the showing sent this one request and nothing beside it.
        EXPECT_EQ(sent(), std::vector<int> { c.sub });
        back();
    }
}

TEST_F(HKListsTest, AssetsChainOnEachShowing)
{
    // An amount unlike any default, so the label can only show it if the funds answer was really
    // read.
    book().setCash(123456.78);
    auto page = position(0);
    auto requests = tradeRequests();
    // Funds (223) go first and holdings (222) second. The order matters, because the chain stops
    // when the funds answer is an error.
    ASSERT_EQ(requests.size(), 2u);
    expectText(requests[0], "tc_mfuncno=500&tc_sfuncno=223&exchange_type=G&" + normalSession);
    expectText(requests[1], "tc_mfuncno=500&tc_sfuncno=222&exchange_type=G&" + normalSession);
    // tradeRequests() was only read, so the record is cleared by hand before the second showing is
    // counted.
    sim().clearRequests();
    EXPECT_EQ(page->fundsLabel()->text(), "123456.78");
    // Name above code, income third, the last collected column (the exchange) cut.
    auto& grid = *page->tableView();
    EXPECT_EQ(titlesOf(grid), (std::vector<std::string> { "证券名称", "浮动盈亏", "当前数量", "可卖数量", "最新价", "最新市值", "证券类别",
                                  "退市标志", "退市日期" }));
    auto rows = rowsOf(grid);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0][0], connect[0].name);
    EXPECT_EQ(rows[0][1], connect[0].code);
    // Nine titles give ten texts, because the first column holds both name and code. Each data
    // cell thus sits one past its title: 证券类别 is title 6 and cell 7, 退市标志 is title 7 and cell 8.
    EXPECT_EQ(rows[0].size(), 10u);
    EXPECT_EQ(rows[0][7], "股票");
    EXPECT_EQ(rows[0][8], "正常");

    // Swiping away and back asks both again.
    back();
    // The same page object is pushed again, not a new one. `grid` refers to its table, so the
    // checks below also rely on the page keeping that table between showings.
    stack()->pushViewController(page, false);
    settle();
    EXPECT_EQ(sent(), (std::vector<int> { 223, 222 }));

    // Income colours by its integer part.
    for (auto& shade : std::vector<std::pair<std::string, std::string>> {
             { "12.5", "stocklist_bg_red.png" }, { "-3", "stocklist_bg_green.png" }, { "0.5", "stocklist_bg_grey.png" } }) {
        // The income is copied into the scripted answer, which is called later, when the page
        // asks. Cut to whole numbers the three values are 12, -3 and 0, giving red, green and
        // grey; 0.5 is a gain but still counts as zero.
        const std::string income = shade.first;
        const std::string image = shade.second;
        SCOPED_TRACE(income);
        script(222, [income] {
            return std::vector<RecordSetWriter> { textSet({ { "stock_name", "名称" }, { "stkcode", "代码" }, { "income", "盈亏" }, { "amount", "数量" },
                                                              { "market_value", "市值" } },
                { { "腾讯", "00700", income, "100", "3000" } }) };
        });
        back();
        stack()->pushViewController(page, false);
        settle();
        // Five fields come down to three titles: the code moves under the name, income is already
        // third, and market_value is cut as the last column.
        EXPECT_EQ(titlesOf(grid), (std::vector<std::string> { "名称", "盈亏", "数量" }));
        // Two data columns remain, with income at data column 0, where its text and colour are
        // read next.
        ASSERT_EQ(grid.dataColumnCount(), 2);
        EXPECT_EQ(grid.cellText(0, 0), income);
        EXPECT_TRUE(grid.cellLook(0, 0).value().textColor == UIColor::colorWithPatternImage(UIImage::imageNamed(image)));
    }

    // An error in the funds stops the chain and keeps the label; an empty funds answer empties it and the
    // holdings still come.
    script(223, [] { return std::vector<RecordSetWriter> { SimReply::errorSet("资金查询失败") }; });
    back();
    // Called only to empty the record, so that the next check sees just this showing's requests.
    sent();
    stack()->pushViewController(page, false);
    settle();
    // Only 223 goes out: after the error the holdings are never asked for.
    EXPECT_EQ(sent(), std::vector<int> { 223 });
    EXPECT_EQ(alertMessages(), std::vector<std::string> { "资金查询失败" });
    // The amount from the earlier showing stays; an error does not blank it.
    EXPECT_EQ(page->fundsLabel()->text(), "123456.78");
    // A set with its field header but no rows is a valid answer, not an error, so the chain goes
    // on to 222.
    script(223, [] { return std::vector<RecordSetWriter> { textSet({ { "fundavl", "可用资金" } }, {}) }; });
    back();
    sent();
    stack()->pushViewController(page, false);
    // The replies are awaited by hand instead of through settle(), so that the notice is looked
    // for while it is still on screen.
    harness.waitForReplies();
    harness.wait(0.2);
    EXPECT_TRUE(has(harness.visibleTexts(), "没有相关记录!"));
    settle();
    EXPECT_EQ(sent(), (std::vector<int> { 223, 222 }));
    EXPECT_EQ(page->fundsLabel()->text(), "");
}

// On a 320-point screen the funds caption of the assets page shows whole, clear of the left edge.
TEST_F(HKListsTest, TheFundsCaptionShowsWholeClearOfTheEdge)
{
    position(0);
    auto caption = harness.findLabel("港股可用资金（人民币）:");
    ASSERT_TRUE(caption);
    // Converting to a null view gives window coordinates, so the left margin is measured from the
    // screen edge whatever views hold the caption.
    const CGRect shown = caption->convertRectToView(caption->bounds(), nullptr);
    EXPECT_GE(shown.origin.x, 5);
    // The text is measured in the font the label draws with and must fit the label's width. Half a
    // point is allowed for rounding.
    EXPECT_LE(TextLayout::sizeOfText(caption->text(), caption->fontForDrawing()).width, shown.size.width + 0.5);
    // This only checks that a picture was produced; its content is not compared.
    EXPECT_FALSE(harness.screenshot("hk-assets-caption").empty());
}

// 500/224 lists the whole day: the 当日委托 page shows every order of it, newest first, whatever became of
// it, while the cancel page, reading the same list, offers only what is still open. After the close the
// day's orders stay listed, the one that lapsed withdrawn, and nothing is left to cancel.
TEST_F(HKListsTest, TodaysOrdersShowTheWholeDayWhileTheCancelPageOffersWhatIsOpen)
{
    placeOrder(); // deals at once
    placeOrder(-5); // rests, and is withdrawn below
    placeOrder(-5); // rests until the close
    // A copy taken while all three orders are as placed. Later changes in the book don't reach it,
    // so it serves for numbers, prices and quantities, not for the current state.
    auto placed = book().orders();
    ASSERT_EQ(placed.size(), 3u);
    // cancelOrder() gives a false value on success; the order then reads 已撤 in the list below.
    ASSERT_FALSE(book().cancelOrder(placed[1].ordersNo));
    // The book holds the oldest order first and the page shows the newest first, so the numbers
    // are listed in reverse.
    const std::vector<std::string> numbers { placed[2].ordersNo, placed[1].ordersNo, placed[0].ordersNo };

    auto orders = today(2);
    auto& grid = *orders->tableView();
    EXPECT_EQ(titlesOf(grid), (std::vector<std::string> { "证券名称", "买卖标志", "委托价格", "委托数量", "成交数量", "委托状态", "委托时间",
                                  "委托编号", "流水号" }));
    auto rows = rowsOf(grid);
    ASSERT_EQ(rows.size(), 3u);
    const auto& r = placed[2];
    // The newest row in full: name and code from the first column, price with three decimals,
    // nothing dealt, the time split in pairs ("093015" would read "09:30:15") and the report
    // number made of "H" and the order number.
    EXPECT_EQ(rows[0], (std::vector<std::string> { r.name, r.code, "买入", SimTextSet::money(r.price, 3),
                           std::to_string(r.qty), "0", "已报",
                           r.time.substr(0, 2) + ":" + r.time.substr(2, 2) + ":" + r.time.substr(4, 2), r.ordersNo, "H" + r.ordersNo }));
    EXPECT_EQ(column(grid, "委托编号"), numbers);
    // The three states in display order: resting, withdrawn, dealt. Only the last, the oldest
    // order, has a dealt quantity.
    EXPECT_EQ(column(grid, "委托状态"), (std::vector<std::string> { "已报", "已撤", "已成" }));
    EXPECT_EQ(column(grid, "成交数量"), (std::vector<std::string> { "0", "0", std::to_string(placed[0].qty) }));
    back();

    const auto& o = placed[0];
    auto deals = today(1);
    auto dealRows = rowsOf(*deals->tableView());
    // Of the three orders only the first one dealt, so the deals list has a single row.
    ASSERT_EQ(dealRows.size(), 1u);
    EXPECT_EQ(dealRows[0][0], o.name);
    EXPECT_EQ(dealRows[0][1], o.code);
    EXPECT_TRUE(has(dealRows[0], "港股通"));
    EXPECT_TRUE(has(dealRows[0], "成交"));
    back();

    auto open = cancelList();
    // The withdrawn and dealt orders are left out, although today's list has just shown them.
    EXPECT_EQ(open->entrustNoArray(), std::vector<std::string> { r.ordersNo });
    EXPECT_EQ(column(*open->tableView(), "委托状态"), std::vector<std::string> { "已报" });
    back();

    // The clock starts at 09:30:00; 6.5 hours and 30 seconds later it is half a minute past the
    // 16:00 close. The time is set from the start, not added to the present, so the seconds spent
    // above don't matter.
    harness.clock().setNow(ManualClock::defaultStart + 6.5 * 3600 + 30); // 16:00:30
    orders = today(2);
    EXPECT_EQ(sent(), std::vector<int> { 224 });
    EXPECT_EQ(column(*orders->tableView(), "委托编号"), numbers);
    // Only the first state changes, from 已报 to 已撤: the resting order lapsed at the close.
    EXPECT_EQ(column(*orders->tableView(), "委托状态"), (std::vector<std::string> { "已撤", "已撤", "已成" }));
    EXPECT_FALSE(harness.screenshot("hk-today-orders-after-the-close").empty());
    back();
    open = cancelList();
    // The request did go out, so the empty grid below is the result of an answer and not of a page
    // that never asked.
    EXPECT_EQ(sent(), std::vector<int> { 224 });
    EXPECT_EQ(open->tableView()->rows(), 0);
    EXPECT_TRUE(open->entrustNoArray().empty());
}

TEST_F(HKListsTest, HistoryWaitsForQueryWithTheClocksRangeAndRests)
{
    auto page = history(2);
    EXPECT_TRUE(sent().empty()) << "nothing before 查询";
    EXPECT_EQ(page->tableView()->rows(), 0);
    NSDateFormatter shown("yyyy/MM/dd");
    // The default range starts 30 days of 86400 seconds before now and ends today, both by the
    // same clock the page reads.
    const std::string start = shown.stringFromDate(NSDate::dateWithTimeIntervalSinceNow(-30 * 86400.0));
    const std::string end = shown.stringFromDate(NSDate::date());
    EXPECT_EQ(page->startDateText(), start);
    EXPECT_EQ(page->stopDateText(), end);
    EXPECT_EQ(page->startButton()->currentTitle(), start);
    // Takes the text by value because it edits it: "2016/03/05" becomes "20160305".
    auto digits = [](std::string text) {
        text.erase(std::remove(text.begin(), text.end(), '/'), text.end());
        return text;
    };

    ASSERT_TRUE(harness.tap(*page->queryButton()));
    settle();
    ASSERT_TRUE(lastOf(226));
    // Here the session stands before the dates, not at the end as in the other lists, and the
    // start date is sent twice, as strdate and begin_date.
    expectText(*lastOf(226), "tc_mfuncno=500&tc_sfuncno=226&exchange_type=G&" + normalSession + "&strdate=" + digits(start) + "&enddate="
            + digits(end) + "&begin_date=" + digits(start));
    EXPECT_EQ(sent(), std::vector<int> { 226 });
    // Within three seconds a second tap does nothing.
    harness.tap(*page->queryButton());
    settle();
    EXPECT_TRUE(sent().empty());
    // After the lock time the same tap is accepted again, which shows that the empty result above
    // came from the lock and not from a dead button.
    harness.wait(HKHistoryDetailViewController::kQueryLockSeconds);
    harness.tap(*page->queryButton());
    settle();
    EXPECT_EQ(sent(), std::vector<int> { 226 });

    // A start chosen on the panel goes out as eight digits in both fields.
    harness.tap(*page->startButton());
    // Gives the panel time to open before its picker is fetched.
    harness.wait(0.6);
    auto picker = page->datePicker(1);
    ASSERT_TRUE(picker);
    EXPECT_EQ(NSDateFormatter("yyyy/MM/dd").stringFromDate(picker->date()), start) << "the panel opens on the shown date";
    // Setting the picker is not the whole choice; 确 定 is tapped before the button's title is
    // checked.
    picker->setDate(NSDateFormatter("yyyy/MM/dd").dateFromString("2016/03/05").value());
    auto ok = harness.findButton("确 定");
    ASSERT_TRUE(ok);
    harness.tap(*ok);
    harness.wait(0.5);
    EXPECT_EQ(page->startButton()->currentTitle(), "2016/03/05");
    // The query sent before the panel was opened may still hold the lock, so the full time is
    // waited again.
    harness.wait(HKHistoryDetailViewController::kQueryLockSeconds);
    harness.tap(*page->queryButton());
    settle();
    ASSERT_TRUE(lastOf(226));
    // Only the date part is compared, since the whole text was checked above. The end date must be
    // unchanged by a new start.
    EXPECT_NE(lastOf(226)->decryptedData->find("strdate=20160305&enddate=" + digits(end) + "&begin_date=20160305"), std::string::npos);

    // History deals go through the trade book's 500/10 to the connect's deals.
    back();
    // The book is empty until now, so without this order the deals query would have no row to
    // show.
    placeOrder();
    auto deals = history(1);
    harness.tap(*deals->queryButton());
    settle();
    // Type 1 asks function 10, where type 2 asked 226; the exchange in the request is what narrows
    // it to the connect.
    ASSERT_TRUE(lastOf(10));
    EXPECT_NE(lastOf(10)->decryptedData->find("exchange_type=G"), std::string::npos);
    auto rows = rowsOf(*deals->tableView());
    ASSERT_EQ(rows.size(), 1u);
    // Name alone in the first column; the code starts the data.
    EXPECT_EQ(rows[0][0], connect[0].name);
    EXPECT_EQ(rows[0][1], connect[0].code);
    EXPECT_TRUE(has(rows[0], "成交"));
}

TEST_F(HKListsTest, RatesGridSkipsUnknownExchangesAndTakesShortRows)
{
    // Three rows go in and two come out: the middle one is dropped for its ~market text, 前台未知交易所.
    // Neither ~market nor poststr is shown as a cell.
    script(231, [] {
        return std::vector<RecordSetWriter> { textSet({ { "valid_date", "适用日期" }, { "buy_exchange_rate", "买入" }, { "sell_exchange_rate", "卖出" },
                                                          { "middle_exchange_rate", "中间" }, { "~market", "市场" }, { "poststr", "定位串" } },
            { { "20260101", "0.86", "0.89", "0.875", "沪港通", "1" }, { "20260101", "0.1", "0.2", "0.3", "前台未知交易所", "2" },
                { "20260102", "0.87", "0.90", "0.885", "深港通", "3" } }) };
    });
    auto page = rates(0, "hisquery?tc_mfuncno=500&tc_sfuncno=231&position=poststr");
    // Values follow the answer's order under fixed titles.
    EXPECT_EQ(page->gridView()->rowTexts(), (Rows { { "买入汇率", "卖出汇率", "中间汇率", "适用日期" }, { "20260101", "0.86", "0.89", "0.875" },
                                                { "20260102", "0.87", "0.90", "0.885" } }));
    back();
    // A set without one of the four gives rows of three cells, each a third of the width.
    script(231, [] {
        // This set has no ~market field either, and its row is still shown: a missing exchange is
        // not treated as an unknown one.
        return std::vector<RecordSetWriter> { textSet(
            { { "buy_exchange_rate", "买入" }, { "sell_exchange_rate", "卖出" }, { "valid_date", "适用日期" } }, { { "0.86", "0.89", "20260101" } }) };
    });
    stack()->pushViewController(page, false);
    settle();
    EXPECT_EQ(page->gridView()->rowTexts(), (Rows { { "买入汇率", "卖出汇率", "中间汇率", "适用日期" }, { "0.86", "0.89", "20260101" } }));
    back();
    // The simulator's own spreads.
    auto spreads = rates(1, "hisquery?tc_mfuncno=500&tc_sfuncno=230&position=poststr");
    auto texts = spreads->gridView()->rowTexts();
    // Makes sure a first data row exists before it is indexed, and that more than one came.
    ASSERT_GT(texts.size(), 2u);
    EXPECT_EQ(texts[0], (std::vector<std::string> { "价差类型", "起点价格", "终点价格", "价差" }));
    EXPECT_EQ(texts[1], (std::vector<std::string> { "港股价差", "0.010", "0.250", "0.001" }));
    back();
    // "creditid=1" sends the credit session; no link, nothing.
    script(231, [] { return std::vector<RecordSetWriter> { textSet({ { "buy_exchange_rate", "买入" } }, {}) }; });
    // The link is otherwise an ordinary rates link, so creditid=1 alone makes the difference in
    // the session sent.
    rates(0, "hisquery?tc_mfuncno=500&tc_sfuncno=231&creditid=1");
    ASSERT_TRUE(lastOf(231));
    EXPECT_NE(lastOf(231)->decryptedData->find(creditSession), std::string::npos);
    back();
    // This page gets no menu at all, so it has no link to take a request from; showing it must
    // pass without sending anything.
    auto bare = std::make_shared<HKQueryExchangeRateViewController>();
    bare->init(0);
    show(bare);
    EXPECT_TRUE(sent().empty());
}

TEST_F(HKListsTest, ErrorAndUndecodableAnswersAlertAndKeepTheGrid)
{
    // Each entry pairs a function number with the page that asks it, so the scripted answer meets
    // the right request.
    struct Case {
        int sub;
        std::function<std::shared_ptr<UIViewController>()> open;
    };
    const Case table[] = {
        { 224, [&] { return today(2); } },
        { 225, [&] { return today(1); } },
        { 235, [&] { return position(3); } },
        { 231, [&] { return rates(0, "hisquery?tc_mfuncno=500&tc_sfuncno=231&position=poststr"); } },
    };
    for (auto& c : table) {
        SCOPED_TRACE(c.sub);
        // A first showing with the simulator's ordinary answer; alerts from it are closed so they
        // can't be counted below.
        c.open();
        dismissAlerts();
        back();
        // Two stray bytes can't be decoded as an answer, so the page shows its own fixed message.
        scriptRaw(c.sub, Bytes { 'x', 'y' });
        c.open();
        EXPECT_EQ(alertMessages(), std::vector<std::string> { "数据解析错误!" });
        back();
        // Replaces the raw answer for the same function. This one decodes but carries an error,
        // and the alert shows the answer's own text.
        script(c.sub, [] { return std::vector<RecordSetWriter> { SimReply::errorSet("查询失败") }; });
        c.open();
        EXPECT_EQ(alertMessages(), std::vector<std::string> { "查询失败" });
        back();
    }
    // A history page's grid is emptied before the answer is read.
    auto page = history(3);
    // History pages send nothing until 查询 is tapped, so this page can't go through the table
    // above, which only opens pages.
    harness.tap(*page->queryButton());
    settle();
    // Without this wait the second tap would fall within the lock, the bad answer would never be
    // asked for and no alert would appear.
    harness.wait(HKHistoryDetailViewController::kQueryLockSeconds);
    scriptRaw(236, Bytes { 'x' });
    harness.tap(*page->queryButton());
    settle();
    EXPECT_EQ(alertMessages(), std::vector<std::string> { "数据解析错误!" });
    EXPECT_EQ(page->tableView()->rows(), 0);
}

TEST_F(HKListsTest, ReportListsOnScreen)
{
    auto votes = position(3);
    auto rows = rowsOf(*votes->tableView());
    ASSERT_EQ(rows.size(), 1u);
    // The cells hold the translated texts, so this checks the value rules through the whole page
    // and not just by calling them.
    EXPECT_TRUE(has(rows[0], "港股通投票申报业务回报"));
    EXPECT_TRUE(has(rows[0], "成功"));
    EXPECT_EQ(titlesOf(*votes->tableView()).back(), "处理状态");
    back();
    auto actions = position(4);
    rows = rowsOf(*actions->tableView());
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_TRUE(has(rows[1], "撤销"));
    EXPECT_TRUE(has(rows[0], "已报"));
    EXPECT_FALSE(harness.screenshot("hk-corporate-actions").empty());
    back();
    auto assets = position(0);
    EXPECT_FALSE(harness.screenshot("hk-assets").empty());
    back();
    auto spreads = rates(1, "hisquery?tc_mfuncno=500&tc_sfuncno=230&position=poststr");
    EXPECT_FALSE(harness.screenshot("hk-spreads").empty());
    back();
    auto rateGrid = rates(0, "hisquery?tc_mfuncno=500&tc_sfuncno=231&position=poststr");
    EXPECT_FALSE(harness.screenshot("hk-rates").empty());
    back();
    // Both the orders and the deals picture below need a dealt order; otherwise they would show
    // empty grids.
    placeOrder();
    auto orders = today(2);
    EXPECT_FALSE(harness.screenshot("hk-today-orders").empty());
    back();
    auto deals = history(1);
    harness.tap(*deals->queryButton());
    settle();
    EXPECT_FALSE(harness.screenshot("hk-history-deals").empty());
}

}
