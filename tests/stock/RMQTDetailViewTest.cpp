/*
 * Checks the quote panel that slides up over a chart, without the app or the simulator. stockQuote
 * lists the fields of a quote, quoteSet turns them into a record set by way of the wire format,
 * and makePanel puts a panel into a bare window for the set to be shown in. The tests then find
 * labels by tag and compare text, colour and frame, first for the layout and then for the sliding,
 * the add button and two pictures. The defaults, the run loop and the clock are shared by the
 * process, so the fixture resets them before and after each test.
 */
#include "stock/chartviews/RMQTDetailView.h"
#include "tests/platform/TempHome.h"
#include "tests/stock/ChartTestSupport.h"

#include "network/KAVUserDefoult.h"
#include "network/WatchLists.h"
#include "platform/foundation/ManualClock.h"
#include "platform/foundation/NSRunLoop.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIViewController.h"
#include "platform/ui/UIWindow.h"

#include <gtest/gtest.h>

using namespace chart_test;

namespace {

// One column of a quote together with its value, so that a test can change or cut a quote before
// it is written.
struct Field {
    std::string name;
    int64_t type;
    Value value;
};

// A quote of 浦发银行 closing at 10.00 yesterday, now 10.25, with the five levels.
std::vector<Field> stockQuote()
{
    // The order counts: tests change values by position. Index 1 is the code, 3 the present price,
    // 4 yesterday's close, 5 and 6 the change and its percentage. These first 17 fields come
    // before the levels, so a cut to 17 removes the levels and nothing else.
    std::vector<Field> f = {
        { "name", kText, Value("浦发银行") }, { "code", kText, Value("600000") }, { "exchid", kInt, Value(int64_t(2)) },
        { "zjcj", kFixed, Value(wire(10.25)) }, { "zrsp", kFixed, Value(wire(10.00)) }, { "zhd", kFixed, Value(wire(0.25)) },
        { "zdf", kFixed, Value(wire(2.50)) }, { "jrkp", kFixed, Value(wire(9.98)) }, { "zgcj", kFixed, Value(wire(10.31)) },
        { "zdcj", kFixed, Value(wire(9.95)) }, { "cjsl", kFixed, Value(wire(12.34)) }, { "cjje", kFixed, Value(wire(3.21)) },
        { "cjjj", kFixed, Value(wire(10.12)) }, { "hsl", kFixed, Value(wire(0.87)) }, { "syl", kFixed, Value(wire(6.12)) },
        { "wb", kFixed, Value(wire(0.5)) }, { "lb", kFixed, Value(wire(1.00)) },
    };
    // The buying prices fall from 10.24 to 10.20 and the selling prices rise from 10.25 to 10.29.
    // The amounts are 1250, 2500 and so on up to 6250 for buying, and 1000 to 1400 for selling.
    for (int i = 1; i <= 5; ++i) {
        std::string n = std::to_string(i);
        f.push_back({ "bj" + n, kFixed, Value(wire(10.25 - 0.01 * i)) });
        f.push_back({ "sj" + n, kFixed, Value(wire(10.25 + 0.01 * (i - 1))) });
        f.push_back({ "bl" + n, kInt, Value(int64_t(1250 * i)) });
        f.push_back({ "sl" + n, kInt, Value(int64_t(900 + 100 * i)) });
    }
    return f;
}

// The set is written out and read back instead of being filled directly, so the panel gets values
// as a parsed reply holds them. Column and value are added in the same turn of the loop, which
// keeps the two lists aligned. at(0) throws if nothing could be read.
std::shared_ptr<RMQTTCRS> quoteSet(const std::vector<Field>& fields)
{
    RecordSetWriter set;
    ValueArray record;
    for (const Field& f : fields) {
        set.addColumn(f.type, f.name);
        record.push_back(f.value);
    }
    set.addRecord(record);
    return rmqtSets({ set }).at(0);
}

// Members are built before the constructor's body and destroyed after the destructor's body, so
// the temporary home exists around both resets of the defaults.
class DetailPanel : public ::testing::Test {
protected:
    DetailPanel()
    {
        KAVUserDefoult::resetForTesting();
        NSRunLoop::resetForTesting();
        clock = ManualClock::install();
        window = std::make_shared<UIWindow>();
        window->setRootViewController(std::make_shared<UIViewController>());
        window->makeKeyAndVisible();
        parent = window->rootViewController()->view();
    }
    ~DetailPanel() override
    {
        KAVUserDefoult::resetForTesting();
        NSRunLoop::resetForTesting();
        // The manual clock was installed for the whole process; tests that run later need the real
        // one back.
        Clock::setCurrent(std::make_shared<SystemClock>());
    }

    // A panel made as its owner does: with the parent's height, then given its layout.
    std::shared_ptr<RMQTDetailView> makePanel(int64_t stkClass)
    {
        auto panel = std::make_shared<RMQTDetailView>(CGRectMake(0, 0, parent->bounds().size.width, parent->bounds().size.height));
        parent->addSubview(panel);
        panel->SetDetialViewByStockType(stkClass);
        return panel;
    }
    // Gives null when the panel has no view with the tag or the view is not a label, which the
    // index layout test uses to show that labels are absent.
    static std::shared_ptr<UILabel> label(RMQTDetailView& panel, int tag) { return std::dynamic_pointer_cast<UILabel>(panel.viewWithTag(tag)); }

    // The watch list is saved: into a home of the test's own.
    TempHome home;
    std::shared_ptr<ManualClock> clock;
    std::shared_ptr<UIWindow> window;
    std::shared_ptr<UIView> parent;
};

} // namespace

TEST_F(DetailPanel, StockAndIndexLayouts)
{
    CGFloat h = parent->bounds().size.height;
    auto stock = makePanel(0);
    // The panel begins 70 points above the parent's bottom edge, so 70 of its 250 points show and
    // 180 lie below the edge.
    EXPECT_EQ(stock->frame(), CGRectMake(0, h - 70, 320, 250));
    for (int tag = 10; tag <= 43; ++tag) {
        auto l = label(*stock, tag);
        ASSERT_NE(l, nullptr) << tag;
        EXPECT_EQ(l->text(), "--") << tag;
        EXPECT_EQ(l->backgroundColor(), UIColor::clearColor()) << tag;
    }
    // The five levels fill the lower part in columns a sixth of the width apart, 53.3 points. Tag
    // 24 is in the second column of the first row at y 150. Tag 43 is in the last column, at 160 +
    // 106.7, and in the fifth row, 150 + 4 * 20 = 230, which ends at the panel's height of 250.
    expectRect(label(*stock, 24)->frame(), CGRectMake(320.0 / 6, 150, 320.0 / 6, 20));
    expectRect(label(*stock, 43)->frame(), CGRectMake(160 + 2 * 320.0 / 6, 230, 320.0 / 6, 20));
    EXPECT_EQ(label(*stock, 34)->textColor(), UIColor::yellowColor());
    EXPECT_EQ(label(*stock, 10)->font().pointSize(), 27);
    EXPECT_EQ(label(*stock, 21)->font().pointSize(), 17);
    auto handle = std::dynamic_pointer_cast<UIButton>(stock->viewWithTag(1));
    ASSERT_NE(handle, nullptr);
    EXPECT_EQ(handle->frame(), CGRectMake(140, 0, 40, 10));
    EXPECT_TRUE(handle->backgroundImageForState(UIControlStateNormal)->isNamed("pushup"));

    auto index = makePanel(2);
    // The index panel shows the same 70 points but is 130 high, so only 60 are hidden.
    EXPECT_EQ(index->frame(), CGRectMake(0, h - 70, 320, 130));
    for (int tag : { 10, 11, 12, 13, 14, 15, 16, 17, 18 })
        EXPECT_NE(label(*index, tag), nullptr) << tag;
    // No order or volume ratio, no five levels.
    for (int tag : { 19, 20, 21, 24, 34, 43 })
        EXPECT_EQ(label(*index, tag), nullptr) << tag;
    EXPECT_EQ(label(*index, 16)->frame(), CGRectMake(160, 70, 160, 20));
}

TEST_F(DetailPanel, ValuesAndTheirColours)
{
    auto panel = makePanel(0);
    panel->SetDetailData(quoteSet(stockQuote()));
    struct Case {
        int tag;
        const char* text;
        std::optional<const char*> pattern;
        std::optional<UIColor> colour;
    };
    // Prices are coloured against yesterday's close of 10.00: 10.25 is red, 9.98 green. Tag 35 is
    // the second buying amount, 2500 shares or 25 lots, and tag 43 the fifth selling amount, 900 +
    // 500 = 1400 shares or 14 lots. An entry has either a pattern image or a plain colour, and the
    // loop dereferences the colour whenever there is no pattern.
    const Case cases[] = {
        { 10, "10.25", "stocklist_bg_red", {} },
        { 11, "0.25", "stocklist_bg_red", {} },
        { 12, "2.50%", "stocklist_bg_red", {} },
        // An order ratio of 0.5 is below 1: green although positive; a volume ratio of exactly 1 is grey.
        { 19, "0.50", "stocklist_bg_green", {} },
        { 20, "1.00", "stocklist_bg_grey", {} },
        { 14, "12.34亿", {}, UIColor::lightGrayColor() },
        { 21, "10.12", "stocklist_bg_red", {} },
        { 16, "9.98", "stocklist_bg_green", {} },
        { 13, "10.00", {}, UIColor::whiteColor() },
        { 22, "0.87%", {}, UIColor::yellowColor() },
        { 15, "3.21亿", {}, UIColor::yellowColor() },
        { 23, "6.12", {}, UIColor::yellowColor() },
        { 24, "10.24", "stocklist_bg_red", {} },
        { 29, "10.25", "stocklist_bg_red", {} },
        // 1250 shares are 12 lots.
        { 34, "12", {}, UIColor::yellowColor() },
        { 35, "25", {}, UIColor::yellowColor() },
        { 43, "14", {}, UIColor::yellowColor() },
    };
    for (const Case& c : cases) {
        auto l = label(*panel, c.tag);
        EXPECT_EQ(l->text(), c.text) << c.tag;
        if (c.pattern)
            EXPECT_TRUE(l->textColor().isPatternOfImage(*c.pattern)) << c.tag << " " << l->textColor().patternImageName();
        else
            EXPECT_EQ(l->textColor(), *c.colour) << c.tag;
    }

    // A fall shows green with its own sign; a set without the levels leaves them at "--".
    auto falling = stockQuote();
    // Leaves the 17 base fields and drops the 20 of the levels. The same panel has just shown
    // levels, so the "--" expected below also proves that the old values are cleared.
    falling.resize(17);
    falling[5].value = Value(wire(-0.12));
    falling[6].value = Value(wire(-1.20));
    panel->SetDetailData(quoteSet(falling));
    EXPECT_EQ(label(*panel, 11)->text(), "-0.12");
    EXPECT_TRUE(label(*panel, 11)->textColor().isPatternOfImage("stocklist_bg_green"));
    EXPECT_EQ(label(*panel, 12)->text(), "-1.20%");
    EXPECT_EQ(label(*panel, 24)->text(), "--");
    EXPECT_EQ(label(*panel, 34)->text(), "--");
}

TEST_F(DetailPanel, ATouchSlidesThePanelUpAndTheNextOneBack)
{
    auto panel = makePanel(0);
    CGRect down = panel->frame();
    auto handle = std::dynamic_pointer_cast<UIButton>(panel->viewWithTag(1));
    panel->touchesBegan({}, nullptr);
    // pushUp tells what the next touch will do, not where the panel is: it is false once the panel
    // is up and true again when it is down.
    EXPECT_FALSE(panel->pushUp());
    // 180 is the hidden part, 250 - 70, so the whole panel comes into view. The index panel below
    // travels 130 - 70 = 60 for the same reason.
    EXPECT_EQ(panel->frame(), CGRectOffset(down, 0, -180));
    EXPECT_TRUE(handle->backgroundImageForState(UIControlStateNormal)->isNamed("pushdown"));
    // The last subview is drawn on top, so the handle must stay last to remain visible and
    // touchable.
    EXPECT_EQ(panel->subviews().back(), handle);
    panel->touchesBegan({}, nullptr);
    EXPECT_TRUE(panel->pushUp());
    EXPECT_EQ(panel->frame(), down);
    EXPECT_TRUE(handle->backgroundImageForState(UIControlStateNormal)->isNamed("pushup"));

    // An index panel travels 60 points.
    auto index = makePanel(2);
    CGRect indexDown = index->frame();
    index->PushDetailView();
    EXPECT_EQ(index->frame(), CGRectOffset(indexDown, 0, -60));
}

TEST_F(DetailPanel, TheAddButtonPutsTheInstrumentOnTheWatchList)
{
    auto panel = makePanel(0);
    panel->SetDetailData(quoteSet(stockQuote()));
    EXPECT_FALSE(isStockInWatchLists("600000", 2, 0));
    std::shared_ptr<UIButton> add;
    // The test does not know a tag for this button and recognises it by its frame.
    for (auto& view : panel->subviews()) {
        auto button = std::dynamic_pointer_cast<UIButton>(view);
        if (button && button->frame() == CGRectMake(0, 10, 25, 23))
            add = button;
    }
    ASSERT_NE(add, nullptr);
    EXPECT_TRUE(add->backgroundImageForState(UIControlStateNormal)->isNamed("addtosel"));
    add->sendActionsForControlEvents(UIControlEventTouchUpInside);
    EXPECT_TRUE(isStockInWatchLists("600000", 2, 0));
}

TEST_F(DetailPanel, Screenshots)
{
    auto panel = makePanel(0);
    panel->SetDetailData(quoteSet(stockQuote()));
    panel->PushDetailView();
    // The slide is given a second of the manual clock before the picture is taken.
    clock->advance(1);
    auto stockShot = screenshot(*parent, "stock-quote-detail-panel-stock", UIColor::whiteColor());
    // Both panels are drawn in the same parent, so the stock panel has to go before the index
    // picture.
    panel->removeFromSuperview();

    auto index = makePanel(2);
    auto fields = stockQuote();
    // The quote is overwritten by position to make a falling index: 3012.45 - 3020.10 = -7.65,
    // about -0.25 percent. The opening value of 3018.00 is below yesterday's close, which is why
    // tag 16 is green further down.
    fields[1].value = Value("000001");
    fields[3].value = Value(wire(3012.45));
    fields[4].value = Value(wire(3020.10));
    fields[5].value = Value(wire(-7.65));
    fields[6].value = Value(wire(-0.25));
    fields[7].value = Value(wire(3018.00));
    fields[8].value = Value(wire(3030.55));
    fields[9].value = Value(wire(3001.20));
    index->SetDetailData(quoteSet(fields));
    EXPECT_TRUE(label(*index, 16)->textColor().isPatternOfImage("stocklist_bg_green"));
    // The label that is yellow on a stock panel is light grey on an index panel.
    EXPECT_EQ(label(*index, 15)->textColor(), UIColor::lightGrayColor());
    index->PushDetailView();
    clock->advance(1);
    auto indexShot = screenshot(*parent, "stock-quote-detail-panel-index", UIColor::whiteColor());
    // Pushed up, the whole panel shows: black from 130 points above the bottom.
    CGFloat bottom = parent->bounds().size.height;
    // 125 points above the bottom is inside the 130 point panel and black; 135 is outside and
    // shows the white background. The stock panel is 250 high, so 245 is still inside it.
    EXPECT_EQ(indexShot->colorAt({ 300, bottom - 125 }), (RGBA8 { 0, 0, 0, 255 }));
    EXPECT_EQ(indexShot->colorAt({ 300, bottom - 135 }), (RGBA8 { 255, 255, 255, 255 }));
    EXPECT_EQ(stockShot->colorAt({ 300, bottom - 245 }), (RGBA8 { 0, 0, 0, 255 }));
}
