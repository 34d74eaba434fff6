/*
 * Feeds made-up quote replies to a KAVXXJGView and checks what it paints and how its ten book
 * buttons behave. A quote starts as a name-to-value map, is altered by the test, and goes through
 * setOf and kavSets into parseHQData. Results are read back as pixels of the chart layer, as
 * button state or through accessors. Text is checked by drawing the expected string into a second
 * bitmap and comparing the two. The fixture gives each test a fresh view and resets the settings
 * and navigation provider, which are reached through static calls and would otherwise carry over.
 */
#include "stock/chartviews/KAVXXJGView.h"
#include "tests/stock/ChartTestSupport.h"
#include "tests/platform/TempHome.h"

#include "network/KAVMainNavigation.h"
#include "network/KAVUserDefoult.h"
#include "network/QuoteColors.h"
#include "network/SharedFunctions.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UIViewController.h"
#include "stock/chartviews/ChartDrawing.h"

#include <gtest/gtest.h>

#include <map>

using namespace chart_test;

namespace {

// A 320 x 360 panel: rows of d = 30, left column a = 140, right column from x1 = 140, b = 180, t = 60.
constexpr CGFloat kW = 320, kH = 360, kD = 30, kA = 140, kB = 180, kT = 60;

using Quote = std::map<std::string, Value>;

// The latest price 10.25 stands above the previous close 10.00, so the unchanged quote is a rise.
// Market 2 with class 0 is also a combination that enables the book buttons.
Quote stockQuoteFields()
{
    Quote q = {
        { "name", Value("浦发银行") }, { "code", Value("600000") }, { "exchid", Value(int64_t(2)) }, { "classid", Value(int64_t(0)) },
        { "zrsp", Value(wire(10.00)) }, { "zjcj", Value(wire(10.25)) }, { "zgcj", Value(wire(10.31)) }, { "zdcj", Value(wire(9.95)) },
        { "zhd", Value(wire(0.25)) }, { "zdf", Value(wire(2.50)) }, { "jrkp", Value(wire(9.98)) }, { "cjjj", Value(wire(10.12)) },
        { "lb", Value(wire(1.12)) }, { "wb", Value(wire(-23.5)) }, { "hsl", Value(wire(0.87)) }, { "syl", Value(wire(6.12)) },
        { "cjsl", Value(wire(12.34)) }, { "cjje", Value(wire(3.21)) },
    };
    // Bids fall from 10.24 to 10.20 and asks climb from 10.25 to 10.29. Bid volume grows with the
    // level while ask volume shrinks: bid 5 holds 20000 x 5 + 300 = 100300 shares, the largest,
    // and ask 1 holds 15000 x 5 = 75000. The bar widths expected below rest on these two.
    for (int i = 1; i <= 5; ++i) {
        std::string n = std::to_string(i);
        q["bj" + n] = Value(wire(10.25 - 0.01 * i));
        q["sj" + n] = Value(wire(10.25 + 0.01 * (i - 1)));
        q["bl" + n] = Value(int64_t(20000 * i + 300));
        q["sl" + n] = Value(int64_t(15000 * (6 - i)));
    }
    return q;
}

// Column and value are added in the same pass, so both follow the map's key order and line up. The
// type comes from the name alone: an l as second letter means integer, which catches bl1 to bl5
// and sl1 to sl5. A new decimal field with such a name would need a case of its own.
RecordSetWriter setOf(const Quote& q)
{
    RecordSetWriter set;
    ValueArray record;
    for (auto& [name, value] : q) {
        bool text = name == "name" || name == "code";
        bool integer = name == "exchid" || name == "classid" || name[1] == 'l';
        set.addColumn(text ? kText : integer ? kInt : kFixed, name);
        record.push_back(value);
    }
    set.addRecord(record);
    return set;
}

bool isBar(RGBA8 p) { return near(p, RGBA8 { 26, 26, 153, 255 }, 6); }

// The leftmost and rightmost column of bar colour along the row's middle; {-1, -1} for none.
std::pair<int, int> barExtent(const CGContext& c, int row)
{
    // Row 9 is probed at y = 9 x 30 + 15 = 285. Just the outermost hits count, so text drawn
    // across a bar does not shorten the result.
    int y = static_cast<int>(row * kD + kD / 2), left = -1, right = -1;
    for (int x = 0; x < c.pixelsWide(); ++x) {
        if (isBar(c.pixel(x, y))) {
            if (left < 0)
                left = x;
            right = x;
        }
    }
    return { left, right };
}

// Members are built in declaration order, so home is in place before view is made and outlives it
// on destruction.
class DetailedQuote : public ::testing::Test {
protected:
    // The screen reads the settings: never the user's own.
    TempHome home;
    DetailedQuote() { KAVUserDefoult::resetForTesting(); }
    ~DetailedQuote() override
    {
        KAVMainNavigation::resetForTesting();
        KAVUserDefoult::resetForTesting();
    }

    const CGContext& layer() { return view->chartLayer()->context(); }
    // Whether the chart layer shows, in the box, exactly what the text drawn alone there would show.
    ::testing::AssertionResult shows(CGRect box, const std::string& text, const UIColor& colour, NSTextAlignment alignment)
    {
        // The bitmap has the panel's full size, so the text lands on the same coordinates as in
        // the layer and pixels can be compared one to one, without tolerance.
        auto expected = CGContext::bitmap({ kW, kH }, 1);
        drawChartTextInRect(*expected, text, getDefaultFont(), colour, kCGTextFill, alignment, box.origin.x, box.origin.y,
            box.size.width, box.size.height);
        // The edges are left out: the book's lines end in round caps that reach into neighbouring boxes.
        for (int y = static_cast<int>(box.origin.y) + 3; y < static_cast<int>(CGRectGetMaxY(box)) - 3; ++y)
            for (int x = static_cast<int>(box.origin.x) + 3; x < static_cast<int>(CGRectGetMaxX(box)) - 3; ++x)
                if (!(expected->pixel(x, y) == layer().pixel(x, y)))
                    return ::testing::AssertionFailure() << "differs at " << x << "," << y << " from \"" << text << "\"";
        return ::testing::AssertionSuccess();
    }
    // The value box of a left-hand row.
    static CGRect valueBox(int row) { return CGRectMake(kA / 2, row * kD, kA / 2, kD); }

    std::shared_ptr<KAVXXJGView> view = std::make_shared<KAVXXJGView>(CGRectMake(0, 0, kW, kH));
};

} // namespace

// Button k covers row k less one point above and below: button 3 runs from y = 91 to 119 inside
// the row from 90 to 120.
TEST_F(DetailedQuote, TenClearButtonsLieOverTheBookRows)
{
    EXPECT_EQ(view->backgroundColor(), UIColor::blackColor());
    EXPECT_EQ(view->lineRect(), CGRectMake(0, 0, kW, kH));
    for (int k = 0; k < 10; ++k) {
        const auto& button = view->bookButton(k);
        EXPECT_EQ(button->tag(), 10 + k);
        EXPECT_EQ(button->frame(), CGRectMake(140, k * kD + 1, 180, 28));
        EXPECT_EQ(button->alpha(), 0.5);
        EXPECT_EQ(button->superview(), view.get());
    }
}

TEST_F(DetailedQuote, TheLatestPriceSizeFollowsItsLengthAndTheTextFitsItsBox)
{
    view->parseHQData(kavSets({ setOf(stockQuoteFields()) }));
    // Five characters in a 320-point panel: (320 / 2 - 20) / 5 x 1.3.
    EXPECT_NEAR(view->latestPriceFontSize(), 36.4, 1e-9);
    EXPECT_EQ(view->abstractTitle(), "详细报价-浦发银行");

    // The text function shrinks a text to its width, but not below size 10.
    auto ink = [](CGFloat width, CGFloat size) {
        // Returns the rightmost painted column, or -1 for none. The text starts at x = 10, hence
        // the 10 + in the limits: in a width of 80 the ink has to end between 71 and 90, shrunk
        // but still filling most of the box.
        auto c = CGContext::bitmap({ 300, 60 }, 1);
        drawChartTextInRect(*c, "12345.678", UIFont::fontWithName("Helvetica-Bold", size), UIColor::whiteColor(), kCGTextFill,
            NSTextAlignmentLeft, 10, 0, width, 60);
        int right = -1;
        for (int y = 0; y < 60; ++y)
            for (int x = 0; x < 300; ++x)
                if (c->pixel(x, y).a > 0)
                    right = std::max(right, x);
        return right;
    };
    EXPECT_LE(ink(80, 40), 10 + 80);
    EXPECT_GT(ink(80, 40), 10 + 60);
    EXPECT_GT(ink(200, 40), 10 + 150) << "a text that fits keeps its size";
}

TEST_F(DetailedQuote, DayFieldsShowTheOpenBeyondHighOrLowAndAnIndexHasNoAverage)
{
    // The same map is changed step by step, so each parse below also carries the earlier edits.
    Quote q = stockQuoteFields();
    q["jrkp"] = Value(wire(10.40));
    view->parseHQData(kavSets({ setOf(q) }));
    UIColor red = UIColor::colorWithPatternImage(UIImage::imageNamed("stocklist_bg_red"));
    EXPECT_TRUE(shows(valueBox(5), "10.40", red, NSTextAlignmentLeft)) << "open above the high shows as high";
    EXPECT_TRUE(shows(valueBox(7), "10.12", red, NSTextAlignmentLeft));
    // Row 4 is the previous close, coloured by comparing it with itself, which gives the colour
    // for no change.
    EXPECT_TRUE(shows(valueBox(4), "10.00", getCompareColor(KAVFloat(1000, 2), KAVFloat(1000, 2)), NSTextAlignmentLeft));
    EXPECT_TRUE(shows(valueBox(9), "-23.50", UIColor::whiteColor(), NSTextAlignmentLeft));

    // 9.90 lies under the low of 9.95, and the high falls back to its own 10.31.
    q["jrkp"] = Value(wire(9.90));
    view->parseHQData(kavSets({ setOf(q) }));
    UIColor green = UIColor::colorWithPatternImage(UIImage::imageNamed("stocklist_bg_green"));
    EXPECT_TRUE(shows(valueBox(6), "9.90", green, NSTextAlignmentLeft)) << "open below the low shows as low";

    // A fall: its own sign, no "+", both green.
    q["zhd"] = Value(wire(-0.12));
    q["zdf"] = Value(wire(-1.20));
    view->parseHQData(kavSets({ setOf(q) }));
    EXPECT_TRUE(shows(CGRectMake(0, 2 * kD, kA / 2, kD), "-0.12", green, NSTextAlignmentCenter));
    EXPECT_TRUE(shows(CGRectMake(kA / 2, 2 * kD, kA / 2, kD), "-1.20%", green, NSTextAlignmentCenter));
    q["zhd"] = Value(wire(0.25));
    q["zdf"] = Value(wire(2.50));
    view->parseHQData(kavSets({ setOf(q) }));
    EXPECT_TRUE(shows(CGRectMake(0, 2 * kD, kA / 2, kD), "+0.25", red, NSTextAlignmentCenter));
    EXPECT_TRUE(shows(CGRectMake(kA / 2, 2 * kD, kA / 2, kD), "+2.50%", red, NSTextAlignmentCenter));

    // Class 2 makes the quote an index. The average field still arrives as 10.12, yet dashes are
    // expected, in the same red that value had.
    q["classid"] = Value(int64_t(2));
    view->parseHQData(kavSets({ setOf(q) }));
    EXPECT_TRUE(shows(valueBox(7), "--", red, NSTextAlignmentLeft));
}

TEST_F(DetailedQuote, QuickOrdersOnlyForStocksOutsideHongKong)
{
    struct Case {
        int64_t exchid, classid;
        bool enabled;
    };
    // Classes 0 and 1 pass on markets 2 and 1. Class 2 switches the buttons off even on market 2,
    // and markets 3 and 0 switch them off even for class 0.
    for (Case c : { Case { 2, 0, true }, Case { 1, 1, true }, Case { 2, 2, false }, Case { 3, 0, false }, Case { 0, 0, false } }) {
        Quote q = stockQuoteFields();
        q["exchid"] = Value(c.exchid);
        q["classid"] = Value(c.classid);
        view->parseHQData(kavSets({ setOf(q) }));
        for (int k = 0; k < 10; ++k)
            EXPECT_EQ(view->bookButton(k)->isEnabled(), c.enabled) << "market " << c.exchid << " class " << c.classid;
    }
    // The trade screen lookup answers no screen, so a tap opens nothing.
    auto nav = std::make_shared<UINavigationController>(std::make_shared<UIViewController>());
    KAVMainNavigation::setProvider([nav] { return nav; });
    // The last case left the buttons disabled; the unchanged quote enables them again before the
    // taps.
    view->parseHQData(kavSets({ setOf(stockQuoteFields()) }));
    for (int k = 0; k < 10; ++k)
        view->bookButton(k)->sendActionsForControlEvents(UIControlEventTouchUpInside);
    // One controller is the root that nav was created with, so nothing was pushed.
    EXPECT_EQ(nav->viewControllers().size(), 1u);
}

// Rows run from ask 5 at the top (row 0) to ask 1 (row 4), then from bid 1 (row 5) to bid 5 (row
// 9).
TEST_F(DetailedQuote, TheBookScalesBarsToTheLargestLevelAndTintsThePressedRow)
{
    // Base set and quote set: the base gives identity and previous close.
    Quote q = stockQuoteFields();
    view->parseHQData(kavSets({ setOf(q), setOf(q) }));
    ASSERT_NE(view->baseHQRS(), nullptr);
    // The largest level (bid 5: 1003 lots) is one third of the column wide, ending 10 points inside.
    auto [left, right] = barExtent(layer(), 9);
    // With b = 180 the widest bar is 60 points and ends 10 short of the edge at 320, so it covers
    // columns 250 to 309.
    EXPECT_NEAR(left, 140 + kB - kB / 3 - 10, 1);
    EXPECT_NEAR(right, 140 + kB - 10 - 1, 1);
    // Ask 1 (750 lots) in proportion.
    auto [askLeft, askRight] = barExtent(layer(), 4);
    // 180 x 750 / 3009 is about 44.9 points; the + 1 counts both end columns.
    EXPECT_NEAR(askRight - askLeft + 1, kB * 750 / (3.0 * 1003), 1.5);
    EXPECT_TRUE(shows(CGRectMake(140 + kT, 9 * kD + 0.5, kT - 10, kD), "10.20",
        UIColor::colorWithPatternImage(UIImage::imageNamed("stocklist_bg_red")), NSTextAlignmentLeft));

    // Pressed, an ask at or above the close tints red, a bid below it green.
    Quote low = q;
    // 9.99 is just under the close of 10.00, so row 9 turns green while row 0, ask 5 at 10.29,
    // stays red.
    low["bj5"] = Value(wire(9.99));
    view->parseHQData(kavSets({ setOf(low) }));
    auto tint = [&](int row) { return view->bookButton(row)->backgroundImageForState(UIControlStateHighlighted)->colorAt({ 5, 5 }); };
    EXPECT_EQ(tint(0), (RGBA8 { 228, 27, 0, 255 }));
    EXPECT_EQ(tint(9), (RGBA8 { 30, 160, 60, 255 }));
    EXPECT_EQ(view->bookButton(9)->backgroundImageForState(UIControlStateHighlighted)->size(), CGSizeMake(180, 28));

    // No volume at any level: no bars, lots "0".
    Quote empty = q;
    for (int i = 1; i <= 5; ++i) {
        empty["bl" + std::to_string(i)] = Value(int64_t(0));
        empty["sl" + std::to_string(i)] = Value(int64_t(0));
    }
    // The largest level is now 0, which leaves nothing to scale the bars by.
    view->parseHQData(kavSets({ setOf(empty) }));
    for (int row = 0; row < 10; ++row)
        EXPECT_EQ(barExtent(layer(), row).first, -1) << row;
    EXPECT_TRUE(shows(CGRectMake(140 + 2 * kT - 10, 0.5, kT, kD), "0", getChartColor(28), NSTextAlignmentRight));
}

TEST_F(DetailedQuote, AnErrorSetDrawsEmptyValuesAndScreenshot)
{
    view->parseHQData(kavSets({ errorSet("无此股票") }));
    // For an empty string the expected bitmap stays unpainted, so the middle of the box in the
    // layer has to be unpainted as well.
    EXPECT_TRUE(shows(valueBox(3), "", UIColor::whiteColor(), NSTextAlignmentLeft));
    EXPECT_TRUE(shows(valueBox(8), "", UIColor::whiteColor(), NSTextAlignmentLeft));

    // The same view takes a good reply after the error and draws normally. Bids begin at row 5, y
    // = 5 x 30 = 150, where the dividing line is sampled.
    view->parseHQData(kavSets({ setOf(stockQuoteFields()) }));
    auto shot = screenshot(*view, "stock-detailed-quote-panel", UIColor::blackColor());
    // The thick line between asks and bids.
    EXPECT_TRUE(near(shot->colorAt({ 250, 150.5 }), (RGBA8 { 128, 128, 128, 255 }), 12));
}
