// The date-range query over loopback HTTP: nothing sent at open, the range from the clock, the query lock,
// the date panels, the plain table and its failures; and every date-range bar of the trade and credit
// queries refusing a start after the end, or after today, through the one range check.
#include "platform/foundation/NSDateFormatter.h"
#include "platform/host/ScreenRenderer.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIPickerView.h"
#include "platform/ui/UIScrollView.h"
#include "platform/ui/UIBarButtonItem.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIDatePicker.h"
#include "tests/trade/TradeQueryFixture.h"
#include "trade/Margin/RMQTContractViewController.h"
#include "trade/Margin/RMQTFinacingQueryViewController.h"
#include "trade/StockTrade/RMQTBankHistoryViewController.h"
#include "trade/StockTrade/RMQTFundHistoryQueryViewController.h"
#include "trade/StockTrade/RMQTStockQueryViewController.h"
#include "trade/kit/KAVHistoryViewController.h"

#include <functional>

namespace {

class TradeHistoryTest : public TradeQueryFixture {
protected:
    std::shared_ptr<KAVHistoryViewController> openHistory(const std::string& link,
        const std::function<void(KAVHistoryViewController&)>& configure = {}, int type = 1)
    {
        return open<KAVHistoryViewController>(link, configure, type);
    }
    void query(KAVHistoryViewController& screen)
    {
        ASSERT_TRUE(harness.tap(*screen.queryButton()));
        settle();
    }
};

}

TEST_F(TradeHistoryTest, NothingAtOpenThenTheRangeFromTheClockAndTheLock)
{
    auto screen = openHistory("hisquery?tc_mfuncno=500&tc_sfuncno=11&position=poststr");
    EXPECT_TRUE(tradeRequests().empty());
    // The manual clock starts on 2026-01-05: the range runs from 30 days before.
    EXPECT_EQ(screen->startDateText(), "2025/12/06");
    EXPECT_EQ(screen->stopDateText(), "2026/01/05");
    EXPECT_EQ(screen->startButton()->currentTitle(), "2025/12/06");
    query(*screen);
    ASSERT_EQ(tradeRequests().size(), 1u);
    auto data = lastTradeData();
    EXPECT_EQ(data.rfind("position=poststr&" + normalSession + "&strdate=20251206&enddate=20260105&begin_date=20251206&", 0), 0u) << data;
    // Rows of the fund flow, titles as described, the position field hidden.
    EXPECT_GT(screen->tableView()->rows(), 0);
    EXPECT_EQ(screen->tableView()->titleName(), "发生日期");
    auto& titles = screen->tableView()->titleArray();
    EXPECT_EQ(std::count(titles.begin(), titles.end(), "定位串"), 0);
    harness.screenshot("trade-history-fund-flow");

    // A second tap inside 3 seconds does nothing; after them it queries again.
    harness.tap(*screen->queryButton());
    settle(); // about a second of the clock
    EXPECT_EQ(tradeRequests().size(), 1u);
    harness.wait(2.1);
    query(*screen);
    EXPECT_EQ(tradeRequests().size(), 2u);
}

TEST_F(TradeHistoryTest, DatePanelsSetTheRangeAsChosen)
{
    auto screen = openHistory("hisquery?tc_mfuncno=500&tc_sfuncno=18&position=poststr");
    ASSERT_TRUE(harness.tap(*screen->startButton()));
    harness.wait(0.5);
    auto picker = screen->datePicker(1);
    ASSERT_TRUE(picker);
    EXPECT_EQ(picker->datePickerMode(), UIDatePickerMode::Date);
    EXPECT_EQ(NSDateFormatter("yyyy/MM/dd").stringFromDate(picker->date()), "2025/12/06");
    picker->setDate(*NSDateFormatter("yyyy/MM/dd").dateFromString("2025/12/20"));
    auto ok = harness.findButton("确 定");
    ASSERT_TRUE(ok);
    harness.tap(*ok);
    harness.wait(0.5);
    EXPECT_EQ(screen->startDateText(), "2025/12/20");
    EXPECT_EQ(screen->startButton()->currentTitle(), "2025/12/20");
    query(*screen);
    EXPECT_NE(lastTradeData().find("&strdate=20251220&enddate=20260105&begin_date=20251220"), std::string::npos);
    // The end panel opens on its own date.
    ASSERT_TRUE(harness.tap(*screen->stopButton()));
    harness.wait(0.5);
    ASSERT_TRUE(screen->datePicker(2));
    EXPECT_EQ(NSDateFormatter("yyyy/MM/dd").stringFromDate(screen->datePicker(2)->date()), "2026/01/05");
}

TEST_F(TradeHistoryTest, PlainTableErrorsAndTheWinningListsMarket)
{
    const auto fields = std::vector<std::pair<std::string, std::string>> { { "stock_name", "证券名称" }, { "market", "市场" },
        { "e", "错误号" }, { "qty", "数量" } };
    int answer = 0;
    script(23, [&] {
        if (answer == 1)
            return std::vector<RecordSetWriter> { SimReply::errorSet("查询失败") };
        if (answer == 2)
            return std::vector<RecordSetWriter> { textSet(fields, {}) };
        return std::vector<RecordSetWriter> { textSet(fields, { { "甲", "1", "0", "100" }, { "乙", "0", "0", "200" } }) };
    });
    // Other lists show "market" with its raw code.
    auto plain = openHistory("hisquery?tc_mfuncno=500&tc_sfuncno=23");
    query(*plain);
    EXPECT_EQ(plain->tableView()->titleArray(), (std::vector<std::string> { "市场", "错误号", "数量" }));
    EXPECT_EQ(plain->tableView()->cellText(0, 0), "1");
    EXPECT_EQ(plain->tableView()->cellLook(0, 0).value().textColor, UIColor::darkGrayColor());
    // An error after rows leaves an empty grid.
    answer = 1;
    harness.wait(3);
    query(*plain);
    EXPECT_EQ(alertTitles(), std::vector<std::string> { "查询失败" });
    EXPECT_EQ(plain->tableView()->rows(), 0);
    dismissAlerts();
    stack()->popViewControllerAnimated(false);
    harness.wait(0.5);

    // The winning-allotment list drops "market" and the error fields.
    answer = 0;
    auto winning = openHistory("hisquery?tc_mfuncno=500&tc_sfuncno=23", [](KAVHistoryViewController& s) { s.setM_flagForNewStock(2); });
    harness.wait(3);
    query(*winning);
    EXPECT_EQ(winning->tableView()->titleArray(), (std::vector<std::string> { "数量" }));
    EXPECT_EQ(winning->tableView()->rows(), 2);
    // No rows: the note, and the grid stays empty.
    answer = 2;
    harness.wait(3);
    harness.tap(*winning->queryButton());
    harness.waitForReplies();
    harness.wait(0.2);
    auto texts = harness.visibleTexts();
    EXPECT_NE(std::find(texts.begin(), texts.end(), "没有相关记录!"), texts.end());
    EXPECT_EQ(winning->tableView()->rows(), 0);
    // Undecodable: the alert, an empty grid.
    harness.wait(3);
    scriptRaw(23, Bytes { 'x' });
    query(*winning);
    EXPECT_EQ(alertTitles(), std::vector<std::string> { "数据解析错误!" });
}

TEST_F(TradeHistoryTest, ContainersLiftTheBarAndShortenTheGrid)
{
    auto screen = openHistory("hisquery?tc_mfuncno=500&tc_sfuncno=11");
    CGRect bar = screen->dateBar()->frame();
    EXPECT_EQ(bar.origin.y, 568 - 40 - 64);
    EXPECT_EQ(bar.size.height, 40);
    EXPECT_EQ(screen->dateBar()->backgroundColor(), UIColor::rgb255(240, 240, 240));
    double gridHeight = screen->tableView()->frame().size.height;
    screen->resetQueryDateViewFrame(49);
    EXPECT_EQ(screen->dateBar()->frame().origin.y, bar.origin.y - 49);
    EXPECT_EQ(screen->tableView()->frame().size.height, gridHeight - 40);
    // Set-up running again builds no second bar.
    screen->viewWillDidLoad();
    EXPECT_EQ(harness.findViews<UIDatePicker>().size(), 0u);
    int bars = 0;
    for (auto& view : screen->view()->subviews())
        bars += view == screen->dateBar();
    EXPECT_EQ(bars, 1);
}

namespace {

// A screen's date-range bar as the user meets it.
struct RangeBar {
    std::shared_ptr<UIViewController> screen;
    std::shared_ptr<UIButton> start;
    std::shared_ptr<UIButton> stop;
    std::shared_ptr<UIButton> query;
};

// A named way to open a screen with a range bar.
struct RangeBarOpener {
    const char* name;
    std::function<RangeBar()> open;
};

class DateRangeQueryTest : public TradeQueryFixture {
protected:
    void SetUp() override
    {
        TradeQueryFixture::SetUp();
        KAVParamter::shareParamter().setString(accounts().normalPassword, "tradepassword");
    }

    template <typename Screen>
    RangeBar history(const std::string& link)
    {
        auto screen = open<Screen>(link, [](Screen& page) { page.viewWillDidLoad(); });
        return { screen, screen->startButton(), screen->stopButton(), screen->queryButton() };
    }
    RangeBar cards(int64_t kind)
    {
        auto page = RMQTStockQueryViewController::initWithType(kind);
        stack()->pushViewController(page, false);
        settle();
        return { page, page->startButton(), page->endButton(), page->searchButton() };
    }
    RangeBar contracts()
    {
        // A financing debt of last year, whose contract fell due within the ranges asked.
        auto stock = sim().tradeBook().aShares(1).at(0);
        sim().creditBook().setFinancingDebts({ { stock.code, stock.market, 5000, 0, "20250303", {}, 5000, 0 } });
        auto screen = std::make_shared<RMQTContractViewController>();
        screen->setTitle("融资合约展期申请");
        stack()->pushViewController(screen, false);
        settle();
        return { screen, screen->startButton(), screen->stopButton(), harness.findButton("合约查询") };
    }

    // The date pickers on screen, back to front.
    std::vector<std::shared_ptr<UIDatePicker>> shownDatePickers() const
    {
        std::vector<std::shared_ptr<UIDatePicker>> found;
        for (auto& candidate : harness.findViews<UIDatePicker>()) {
            if (AppHarness::isOnScreen(*candidate))
                found.push_back(candidate);
        }
        return found;
    }
    // Taps a button of the chooser up: a panel's title ("确 定") or a sheet's ("确定").
    void tapChooserButton(const char* panelTitle, const char* sheetTitle)
    {
        auto button = harness.findButton(panelTitle);
        if (!button)
            button = harness.findButton(sheetTitle);
        ASSERT_TRUE(button);
        ASSERT_TRUE(harness.tap(*button));
        harness.wait(0.5);
    }

    // Opens the date chooser behind the button, turns it to the day ("yyyy/MM/dd") and confirms it.
    void choose(UIButton& button, const std::string& day)
    {
        ASSERT_TRUE(harness.tap(button));
        harness.wait(0.5);
        auto pickers = shownDatePickers();
        ASSERT_FALSE(pickers.empty());
        pickers.back()->setDate(*NSDateFormatter("yyyy/MM/dd").dateFromString(day));
        tapChooserButton("确 定", "确定");
    }
};

}

TEST_F(DateRangeQueryTest, EveryRangeBarRefusesAStartAfterTheEndOrAfterToday)
{
    const RangeBarOpener bars[] = {
        { "fund flow history", [&] { return history<KAVHistoryViewController>("hisquery?tc_mfuncno=500&tc_sfuncno=11&position=poststr"); } },
        { "credit history", [&] { return history<KAVHistoryViewController>(RMQTFinacingQueryViewController::pageLinks()[4]); } },
        { "history deals", [&] { return cards(RMQTStockQueryViewController::HistoryDeals); } },
        { "history orders", [&] { return cards(RMQTStockQueryViewController::HistoryOrders); } },
        { "transfer history", [&] { return history<RMQTFundHistoryQueryViewController>("YZhisquery?tc_mfuncno=500&tc_sfuncno=25&position=poststr"); } },
        { "bank transfer history", [&] { return history<RMQTBankHistoryViewController>("hisquery?tc_mfuncno=500&tc_sfuncno=25"); } },
        { "credit contracts", [&] { return contracts(); } },
    };
    // The manual clock's today is 2026/01/05.
    struct Range {
        const char* name;
        const char* start;
        const char* stop;
        bool asked;
    };
    const Range ranges[] = {
        { "start after the end", "2026/01/01", "2025/12/20", false },
        { "start after today", "2026/01/06", "2026/01/05", false },
        { "one day", "2026/01/05", "2026/01/05", true },
    };
    for (auto& bar : bars) {
        for (auto& range : ranges) {
            SCOPED_TRACE(std::string(bar.name) + ", " + range.name);
            auto shown = bar.open();
            ASSERT_TRUE(shown.start && shown.stop && shown.query);
            choose(*shown.start, range.start);
            choose(*shown.stop, range.stop);
            sim().clearRequests();
            ASSERT_TRUE(harness.tap(*shown.query));
            settle();
            auto alert = harness.alertTexts();
            if (range.asked) {
                EXPECT_FALSE(tradeRequests().empty());
                EXPECT_FALSE(alert && alert->message == "起始日期不能大于截止日期");
            } else {
                EXPECT_TRUE(tradeRequests().empty());
                ASSERT_TRUE(alert);
                EXPECT_EQ(alert->title, "系统提示");
                EXPECT_EQ(alert->message, "起始日期不能大于截止日期");
            }
            dismissAlerts();
            stack()->popViewControllerAnimated(false);
            harness.wait(0.5);
        }
    }
}

// Every date panel shows its wheels whole: the page above it is dimmed, the panel itself (also one lifted
// above a date bar) is not, and no row of a wheel is drawn outside the panel, whichever end it was
// flung to.
TEST_F(DateRangeQueryTest, EveryDatePanelShowsItsWheelsUndimmedWithinThePanel)
{
    const RangeBarOpener bars[] = {
        { "fund flow history", [&] { return history<KAVHistoryViewController>("hisquery?tc_mfuncno=500&tc_sfuncno=11&position=poststr"); } },
        { "history orders", [&] { return cards(RMQTStockQueryViewController::HistoryOrders); } },
        { "transfer history", [&] { return history<RMQTFundHistoryQueryViewController>("YZhisquery?tc_mfuncno=500&tc_sfuncno=25&position=poststr"); } },
        { "credit contracts", [&] { return contracts(); } },
    };
    for (auto& bar : bars) {
        SCOPED_TRACE(bar.name);
        auto shown = bar.open();
        ASSERT_TRUE(shown.start);
        ASSERT_TRUE(harness.tap(*shown.start));
        harness.wait(0.5);
        auto pickers = shownDatePickers();
        ASSERT_FALSE(pickers.empty());
        auto picker = pickers.back();
        ASSERT_TRUE(picker->superview());
        auto* panel = picker->superview();
        const CGRect onScreen = panel->convertRectToView(panel->bounds(), nullptr);
        auto wheel = std::dynamic_pointer_cast<UIScrollView>(picker->pickerView()->componentView(0));
        ASSERT_TRUE(wheel);
        for (double fling : { 4000.0, -4000.0 }) {
            // The year wheel flung to an end and let go.
            harness.dragFrom(AppHarness::screenCentre(*wheel), 0, fling > 0 ? 150 : -150, true, 2);
            harness.wait(3);
            auto shot = ScreenRenderer::render();
            auto at = [&](double x, double y) { return shot->pixel(int(x * 2), int(y * 2)); };
            const RGBA8 panelColour = at(2, onScreen.origin.y + 1);
            EXPECT_EQ(panelColour, (RGBA8 { 245, 245, 245, 255 })) << "the panel's top is dimmed";
            const RGBA8 above = at(2, onScreen.origin.y - 1);
            EXPECT_LT(above.r, 240) << "the page above the panel is not dimmed";
            for (auto& label : harness.findViews<UILabel>()) {
                if (!label->isDescendantOfView(picker.get()) || label->text().empty())
                    continue;
                CGRect part = AppHarness::shownPart(*label, label->bounds());
                if (CGRectIsEmpty(part))
                    continue;
                EXPECT_TRUE(CGRectContainsRect(onScreen, part)) << label->text() << " drawn outside the panel";
            }
        }
        stack()->popViewControllerAnimated(false);
        harness.wait(0.5);
    }
}

// Every date chooser, a panel of the screen or a picker sheet, holds the page still while it is up: a tap on
// the bar's other date, on its query button, on the list or on the back button does nothing, and all of it is
// dimmed. Its own cancel takes it away, and then the bar chooses and queries again.
TEST_F(DateRangeQueryTest, EveryDateChooserHoldsThePageStillUntilItGoes)
{
    const RangeBarOpener bars[] = {
        { "fund flow history", [&] { return history<KAVHistoryViewController>("hisquery?tc_mfuncno=500&tc_sfuncno=11&position=poststr"); } },
        { "credit history", [&] { return history<KAVHistoryViewController>(RMQTFinacingQueryViewController::pageLinks()[4]); } },
        { "history deals", [&] { return cards(RMQTStockQueryViewController::HistoryDeals); } },
        { "transfer history", [&] { return history<RMQTFundHistoryQueryViewController>("YZhisquery?tc_mfuncno=500&tc_sfuncno=25&position=poststr"); } },
        { "bank transfer history (picker sheet)", [&] { return history<RMQTBankHistoryViewController>("hisquery?tc_mfuncno=500&tc_sfuncno=25"); } },
        { "credit contracts", [&] { return contracts(); } },
    };
    auto brightness = [](const CGContext& shot, CGPoint p) {
        RGBA8 c = shot.pixel(int(p.x * 2), int(p.y * 2));
        return int(c.r) + c.g + c.b;
    };
    for (auto& bar : bars) {
        SCOPED_TRACE(bar.name);
        auto shown = bar.open();
        ASSERT_TRUE(shown.start && shown.stop && shown.query);
        auto top = stack()->topViewController();
        auto back = top->navigationItem().leftBarButtonItem();
        ASSERT_TRUE(back && back->customView());
        const std::vector<std::pair<const char*, CGPoint>> outside {
            { "the other date", AppHarness::screenCentre(*shown.stop) },
            { "query", AppHarness::screenCentre(*shown.query) },
            { "the list", CGPointMake(160, 120) },
            { "back", AppHarness::screenCentre(*back->customView()) },
        };
        auto before = ScreenRenderer::render();
        sim().clearRequests();

        ASSERT_TRUE(harness.tap(*shown.start));
        harness.wait(0.5);
        auto pickers = shownDatePickers();
        ASSERT_EQ(pickers.size(), 1u);
        // What holds the picker: the panel, or the sheet's content area.
        auto* chooser = pickers[0]->superview();
        ASSERT_TRUE(chooser);
        const CGRect onScreen = AppHarness::shownPart(*chooser, chooser->bounds());
        auto after = ScreenRenderer::render();
        for (auto& [where, point] : outside) {
            if (CGRectContainsPoint(onScreen, point))
                continue;
            EXPECT_LT(brightness(*after, point), brightness(*before, point) - 20) << where << " is not dimmed";
            harness.tapAt(point);
            settle();
            EXPECT_TRUE(tradeRequests().empty()) << where;
            auto now = shownDatePickers();
            EXPECT_TRUE(now.size() == 1 && now[0] == pickers[0]) << where << ": " << now.size() << " date choosers up";
            EXPECT_EQ(stack()->topViewController(), top) << where;
        }

        tapChooserButton("取 消", "取消");
        EXPECT_TRUE(shownDatePickers().empty());
        choose(*shown.stop, "2026/01/05");
        ASSERT_TRUE(harness.tap(*shown.query));
        settle();
        EXPECT_FALSE(tradeRequests().empty());
        dismissAlerts();
        stack()->popViewControllerAnimated(false);
        harness.wait(0.5);
    }
}

// Every date-range grid: the same range asked again refreshes the rows where the user left them, another
// range is a new list shown from its top-left corner.
TEST_F(DateRangeQueryTest, AnotherRangeShowsFromTheTopLeftTheSameRangeKeepsThePlace)
{
    const RangeBarOpener bars[] = {
        { "fund flow history", [&] { return history<KAVHistoryViewController>("hisquery?tc_mfuncno=500&tc_sfuncno=11&position=poststr"); } },
        { "transfer history", [&] { return history<RMQTFundHistoryQueryViewController>("YZhisquery?tc_mfuncno=500&tc_sfuncno=25&position=poststr"); } },
        { "bank transfer history", [&] { return history<RMQTBankHistoryViewController>("hisquery?tc_mfuncno=500&tc_sfuncno=25"); } },
        { "credit contracts", [&] { return contracts(); } },
    };
    auto gridOf = [](const RangeBar& bar) -> std::shared_ptr<RMQTTableView> {
        if (auto list = std::dynamic_pointer_cast<KAVTradeQueryViewController>(bar.screen))
            return list->tableView();
        if (auto transfers = std::dynamic_pointer_cast<RMQTFundHistoryQueryViewController>(bar.screen))
            return transfers->tableView();
        return nullptr;
    };
    for (auto& bar : bars) {
        SCOPED_TRACE(bar.name);
        auto shown = bar.open();
        auto grid = gridOf(shown);
        ASSERT_TRUE(grid);
        auto ask = [&] {
            sim().clearRequests();
            ASSERT_TRUE(harness.tap(*shown.query));
            settle();
            ASSERT_FALSE(tradeRequests().empty());
            // Past the bar's lock against a second tap.
            harness.wait(3);
        };
        choose(*shown.start, "2024/01/01");
        ask();
        auto& rows = *grid->contentView();
        auto& columns = *grid->dataTableView();
        ASSERT_GT(grid->rows(), 0);
        // As far as the rows and columns go, at most 100 points each way.
        rows.setContentOffset(CGPointMake(0, std::min(100.0, rows.maximumContentOffset().y)));
        columns.setContentOffset(CGPointMake(std::min(100.0, columns.maximumContentOffset().x), 0));
        const CGPoint down = rows.contentOffset(), sideways = columns.contentOffset();
        ASSERT_GT(down.y + sideways.x, 0) << "nothing to scroll";
        grid->scrollViewDidEndDecelerating(columns);

        ask();
        EXPECT_EQ(rows.contentOffset().y, down.y);
        EXPECT_EQ(columns.contentOffset().x, sideways.x);

        choose(*shown.start, "2024/02/01");
        ask();
        EXPECT_EQ(rows.contentOffset().y, 0);
        EXPECT_EQ(columns.contentOffset().x, 0);
        EXPECT_EQ(grid->topTitleView()->contentOffset().x, 0);
        dismissAlerts();
        stack()->popViewControllerAnimated(false);
        harness.wait(0.5);
    }
}
