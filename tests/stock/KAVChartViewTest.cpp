/*
 * Exercises the chart view base class through a subclass whose drawing steps paint fixed squares.
 * Gestures given as start and end points go through perform, which sends the chart a began event
 * and then an ended or cancelled one; a recording delegate keeps what the chart reports, and its
 * answer decides whether the gesture counts as handled. The drawing tests render into in-memory
 * bitmaps and read single pixels back, to check the layer order and how price and volume lines
 * treat gaps, points off the axis and unusable input.
 */
#include "stock/chartviews/KAVChartView.h"
#include "tests/stock/ChartTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

using namespace chart_test;

namespace {

// A chart with fixed rectangles whose steps paint marks and count their calls.
class ProbeChart : public KAVChartView {
public:
    explicit ProbeChart(const CGRect& frame) : KAVChartView(frame)
    {
        // The five rectangles meet only at their edges, so a point well inside one belongs to no
        // other. Together they end at y 180, which leaves the strip below free in a chart 200
        // points high.
        _lineRect = CGRectMake(0, 0, 200, 100);
        _cjlRect = CGRectMake(0, 100, 200, 50);
        _detailRect = CGRectMake(0, 150, 100, 20);
        _vBarRect = CGRectMake(100, 150, 100, 20);
        _hBarRect = CGRectMake(0, 170, 200, 10);
        // The base's constructor cannot reach an override; a subclass lays out once it stands.
        prepareRectWithMaxPrice(maxPriceText());
    }
    // Keeps the text of each layout request and leaves the rectangles alone, so a later layout
    // pass through this override cannot move the areas the tests measure against.
    void prepareRectWithMaxPrice(const std::string& maxPrice) override { prepared.push_back(maxPrice); }
    // The squares of the three steps overlap on purpose: blue covers 0 to 10, red 5 to 15 and
    // green 8 to 12 both ways. Sampling (2,2), (6,6) and (9,9) therefore shows which step painted
    // last at each spot.
    void drawGridWithContext(CGContext& c) override { ++grids; fillRectWithColorIn(c, UIColor::blueColor(), 0, 0, 10, 10); }
    void drawChartWithContext(CGContext& c) override { ++charts; fillRectWithColorIn(c, UIColor::redColor(), 5, 5, 10, 10); }
    void drawCursorWithContext(CGContext& c) override { ++cursors; fillRectWithColorIn(c, UIColor::greenColor(), 8, 8, 4, 4); }
    // The index is simply x with its fraction cut off, so a test can tell from the cursor index
    // which point reached this method: a touch at x 77 gives 77.
    int64_t setCursorIndexWithPoint(CGPoint p) override { _cursorIndex = static_cast<int64_t>(p.x); return _cursorIndex; }

    static void fillRectWithColorIn(CGContext& c, const UIColor& colour, CGFloat x, CGFloat y, CGFloat w, CGFloat h)
    {
        c.setFillColor(colour);
        c.fillRect(CGRectMake(x, y, w, h));
    }
    // Moves the left edge without changing the width, so the step between points stays the same
    // and only the offset of a drawn line differs.
    void setLineLeft(CGFloat x) { _lineRect.origin.x = x; }

    std::vector<std::string> prepared;
    int grids { 0 }, charts { 0 }, cursors { 0 };
};

// Stores each report before running onAction, then returns answer. The three vectors grow
// together, so the last elements of all three describe the same gesture.
class RecordingDelegate : public KAVChartViewDelegate {
public:
    bool doAction(KAVChartView&, int64_t action, const CGRect& rect, CGPoint point) override
    {
        actions.push_back(action);
        rects.push_back(rect);
        points.push_back(point);
        if (onAction)
            onAction();
        return answer;
    }
    // Runs inside doAction, while the chart is still handling the gesture, which lets a test call
    // back into the chart at that moment. Left empty, it is skipped.
    std::function<void()> onAction;
    std::vector<int64_t> actions;
    std::vector<CGRect> rects;
    std::vector<CGPoint> points;
    bool answer { true };
};

// A parent that records the touches its chart passes on.
class Parent : public UIView {
public:
    using UIView::UIView;
    // Counts without calling the base, so a touch passed up by the chart ends its journey here.
    void touchesEnded(const UITouchSet&, UIEvent*) override { ++ended; }
    void touchesCancelled(const UITouchSet&, UIEvent*) override { ++cancelled; }
    int ended { 0 }, cancelled { 0 };
};

// Fingers that go down at the start points and lift at the end points; the n-th finger is the n-th by
// address, as the chart orders them.
struct Gesture {
    // Both lists are read with the same index, one entry per finger, so to needs at least as many
    // points as from.
    std::vector<CGPoint> from, to;
    int tapCount { 1 };
};

UIEvent eventOf(const std::vector<std::shared_ptr<UITouch>>& touches)
{
    UIEvent event;
    event.setTouches(UITouchSet(touches.begin(), touches.end()));
    return event;
}

std::vector<std::shared_ptr<UITouch>> fingers(size_t n)
{
    std::vector<std::shared_ptr<UITouch>> touches;
    for (size_t i = 0; i < n; ++i)
        touches.push_back(std::make_shared<UITouch>());
    // Sorting by address ties index 0 to the finger the chart treats as first. Without it the
    // allocation order would decide which start point is reported, and the checks against from[0]
    // could fail at random.
    std::sort(touches.begin(), touches.end());
    return touches;
}

// Runs the gesture through the handlers; answers what ended returned.
bool perform(KAVChartView& chart, const Gesture& g, bool cancel = false)
{
    auto touches = fingers(g.from.size());
    for (size_t i = 0; i < touches.size(); ++i) {
        touches[i]->placeAt(g.from[i]);
        touches[i]->setTapCount(g.tapCount);
    }
    UIEvent began = eventOf(touches);
    // The chart has to see the touches at their start points before they are moved, because the
    // point it later reports is where the first finger went down.
    chart.touchesBegan(began.allTouches(), &began);
    for (size_t i = 0; i < touches.size(); ++i) {
        touches[i]->moveTo(g.to[i]);
        touches[i]->setPhase(cancel ? UITouchPhase::Cancelled : UITouchPhase::Ended);
    }
    UIEvent ended = eventOf(touches);
    // Calls the handlers that return whether the gesture was handled; the plain touchesEnded and
    // touchesCancelled entry points return nothing and may pass the touch on to the parent.
    return cancel ? chart.chartViewTouchesCancelled(ended.allTouches(), &ended) : chart.chartViewTouchesEnded(ended.allTouches(), &ended);
}

} // namespace

TEST(KAVChartViewGestures, FinishedGesturesAreClassifiedByTheirCode)
{
    struct Case {
        const char* what;
        Gesture gesture;
        int64_t code;
    };
    // For two fingers the direction comes from how the first one moved, and the change in their
    // distance decides the rest. Across, 80 points shrinking to 40 gives 6 and 40 growing to 80
    // gives 7; an unchanged 80 still gives 6, whereas the same thing downwards gives 0. A first
    // finger moving 20 both ways has no direction and gives 0, while a single finger doing so
    // counts as a swipe down.
    const Case cases[] = {
        { "tap, moved under 10 both ways", { { { 50, 50 } }, { { 59, 59 } } }, 0 },
        { "double tap wins over a long move", { { { 50, 50 } }, { { 150, 50 } }, 2 }, 1 },
        { "swipe right", { { { 50, 50 } }, { { 100, 60 } } }, 2 },
        { "swipe left", { { { 100, 50 } }, { { 50, 60 } } }, 3 },
        { "swipe down", { { { 50, 50 } }, { { 60, 100 } } }, 4 },
        { "swipe up", { { { 50, 100 } }, { { 60, 50 } } }, 5 },
        { "equal move across and down counts as down", { { { 50, 50 } }, { { 70, 70 } } }, 4 },
        { "pinch across", { { { 40, 50 }, { 120, 50 } }, { { 60, 52 }, { 100, 52 } } }, 6 },
        { "fingers across keeping their distance: pinch", { { { 40, 50 }, { 120, 50 } }, { { 60, 50 }, { 140, 50 } } }, 6 },
        { "spread across", { { { 60, 50 }, { 100, 50 } }, { { 40, 50 }, { 120, 50 } } }, 7 },
        { "pinch down", { { { 50, 40 }, { 50, 120 } }, { { 52, 60 }, { 52, 100 } } }, 8 },
        { "spread down", { { { 50, 60 }, { 50, 100 } }, { { 52, 40 }, { 52, 120 } } }, 9 },
        { "fingers down keeping their distance: none", { { { 50, 40 }, { 50, 120 } }, { { 52, 60 }, { 52, 140 } } }, 0 },
        { "two fingers, first moved as much across as down", { { { 40, 40 }, { 120, 40 } }, { { 60, 60 }, { 100, 60 } } }, 0 },
        { "three fingers", { { { 10, 10 }, { 50, 10 }, { 90, 10 } }, { { 80, 10 }, { 120, 10 }, { 160, 10 } } }, 0 },
    };
    // One chart serves all the cases, so the table also checks that a finished gesture leaves
    // nothing behind that changes how the next is classified.
    auto chart = std::make_shared<ProbeChart>(CGRectMake(0, 0, 200, 180));
    auto delegate = std::make_shared<RecordingDelegate>();
    chart->setChartDelegate(delegate);
    for (const Case& c : cases) {
        EXPECT_TRUE(perform(*chart, c.gesture)) << c.what;
        EXPECT_EQ(delegate->actions.back(), c.code) << c.what;
        EXPECT_EQ(delegate->points.back(), c.gesture.from[0]) << c.what;
    }
}

TEST(KAVChartViewGestures, TheReportNamesTheRectangleOfTheFirstPointAndTheDelegateDecides)
{
    auto parent = std::make_shared<Parent>(CGRectMake(0, 0, 200, 200));
    auto chart = std::make_shared<ProbeChart>(CGRectMake(0, 0, 200, 200));
    parent->addSubview(chart);
    // Without a delegate nothing handles the gesture.
    EXPECT_FALSE(perform(*chart, { { { 50, 50 } }, { { 50, 50 } } }));

    auto delegate = std::make_shared<RecordingDelegate>();
    chart->setChartDelegate(delegate);
    // One point inside each rectangle, and a last one at y 190 that is within the view but below
    // all of them, for which an empty rectangle is expected.
    const std::pair<CGPoint, CGRect> where[] = {
        { { 50, 50 }, chart->lineRect() },
        { { 50, 120 }, chart->cjlRect() },
        { { 20, 160 }, chart->detailRect() },
        { { 150, 160 }, chart->vBarRect() },
        { { 50, 175 }, chart->hBarRect() },
        { { 50, 190 }, CGRectZero },
    };
    for (auto [point, rect] : where) {
        perform(*chart, { { point }, { point } });
        EXPECT_EQ(delegate->rects.back(), rect) << point;
    }

    // The entry point passes the end on only when the delegate leaves it; a cancel only when handled.
    auto lift = [&](bool cancel) {
        auto touch = fingers(1);
        touch[0]->placeAt({ 50, 50 });
        UIEvent e = eventOf(touch);
        chart->touchesBegan(e.allTouches(), &e);
        // Goes through the entry points, unlike perform, since passing a touch on to the parent
        // happens there.
        cancel ? chart->touchesCancelled(e.allTouches(), &e) : chart->touchesEnded(e.allTouches(), &e);
    };
    lift(false);
    EXPECT_EQ(parent->ended, 0);
    delegate->answer = false;
    lift(false);
    EXPECT_EQ(parent->ended, 1);
    lift(true);
    EXPECT_EQ(parent->cancelled, 0);
    delegate->answer = true;
    lift(true);
    EXPECT_EQ(parent->cancelled, 1);
    // The view's lock is recursive: a delegate may redraw the chart while the gesture holds it.
    int charts = chart->charts;
    delegate->onAction = [&] { chart->drawGraphics(); };
    lift(false);
    // Exactly one more chart pass shows that the redraw ran to its end from within the delegate
    // call; a lock that cannot be taken twice by one thread would block here.
    EXPECT_EQ(chart->charts, charts + 1);
    delegate->onAction = nullptr;
    // A delegate that is gone is not asked.
    delegate.reset();
    // The reset dropped the test's only owning pointer, so an unhandled gesture also shows that
    // the chart does not keep its delegate alive.
    EXPECT_FALSE(perform(*chart, { { { 50, 50 } }, { { 50, 50 } } }));

    // A move of one finger follows the cursor only while it is shown.
    auto touch = fingers(1);
    touch[0]->placeAt({ 77, 20 });
    UIEvent move = eventOf(touch);
    EXPECT_FALSE(chart->chartViewTouchesMoved(move.allTouches(), &move));
    chart->setShowCursor(true);
    EXPECT_TRUE(chart->chartViewTouchesMoved(move.allTouches(), &move));
    EXPECT_EQ(chart->cursorIndex(), 77);
    auto two = fingers(2);
    UIEvent pinch = eventOf(two);
    // The cursor is still shown at this point, so it is the second finger alone that makes the
    // move unhandled.
    EXPECT_FALSE(chart->chartViewTouchesMoved(pinch.allTouches(), &pinch));
    // An event without touches is taken as handled at its start.
    UIEvent empty;
    EXPECT_TRUE(chart->chartViewTouchesBegan({}, &empty));
}

TEST(KAVChartView, LayersComposeGridChartCursorAndOnlyDrawGraphicsRedrawsTheChart)
{
    auto chart = std::make_shared<ProbeChart>(CGRectMake(30, 40, 60, 50));
    // The view stays where it was put; the bitmap has one pixel per point of its size.
    EXPECT_EQ(chart->frame(), CGRectMake(30, 40, 60, 50));
    ASSERT_NE(chart->bitmapContext(), nullptr);
    EXPECT_EQ(chart->bitmapContext()->pixelsWide(), 60);
    EXPECT_EQ(chart->bitmapContext()->scale(), 1);
    EXPECT_EQ(chart->drawRectArea(), CGRectMake(0, 0, 60, 50));

    chart->drawGraphics();
    auto screen = CGContext::bitmap({ 60, 50 }, 1);
    chart->drawRect(*screen);
    chart->drawRect(*screen);
    // One drawGraphics and two drawRect calls give one chart pass but two grid and two cursor
    // passes: drawRect reuses the chart layer and paints the other two afresh.
    EXPECT_EQ(chart->charts, 1);
    EXPECT_EQ(chart->grids, 2);
    EXPECT_EQ(chart->cursors, 2);
    const CGContext& bitmap = *chart->bitmapContext();
    EXPECT_EQ(bitmap.colorAt({ 2, 2 }), (RGBA8 { 0, 0, 255, 255 }));
    EXPECT_EQ(bitmap.colorAt({ 6, 6 }), (RGBA8 { 255, 0, 0, 255 }));
    EXPECT_EQ(bitmap.colorAt({ 9, 9 }), (RGBA8 { 0, 255, 0, 255 }));
    // No step paints here, so a fully transparent pixel shows that composing the layers adds no
    // background of its own.
    EXPECT_EQ(bitmap.colorAt({ 30, 30 }), (RGBA8 {}));
    EXPECT_EQ(screen->colorAt({ 9, 9 }), (RGBA8 { 0, 255, 0, 255 }));

    // Layout runs for "123" until a maximum price is known, then for its text before each chart pass.
    EXPECT_EQ(chart->prepared.front(), "123");
    chart->setPrice_max(KAVFloat::KAVFloatWithLong(wire(12.34)));
    chart->drawGraphics();
    EXPECT_EQ(chart->prepared.back(), "12.34");
    chart->resizeRect(CGRectMake(0, 0, 80, 40));
    EXPECT_EQ(chart->bitmapContext()->pixelsWide(), 80);
    EXPECT_EQ(chart->prepared.back(), "12.34");
}

namespace {

// Counts pixels with any opacity at all, so even a faint antialiased edge makes the result
// non-zero.
int paintedPixels(const CGContext& c)
{
    int n = 0;
    for (int y = 0; y < c.pixelsHigh(); ++y)
        for (int x = 0; x < c.pixelsWide(); ++x)
            n += c.pixel(x, y).a != 0;
    return n;
}

// Builds one record per price, with kMissing standing for a gap. The volume column is zero
// throughout; it exists so that the integer drawing can be called on the same set with a field
// that is present.
std::shared_ptr<KAVTCRS> priceSet(const std::vector<int64_t>& wires)
{
    RecordSetWriter set;
    set.addColumn(kFixed, "zjcj").addColumn(kInt, "avol");
    for (int64_t w : wires)
        set.addRecord({ Value(w), Value(int64_t(0)) });
    return kavSet(set);
}

} // namespace

TEST(KAVChartViewLines, ALineBreaksAtGapsAndLeavesOutPointsOutsideTheArea)
{
    // Prices 1, 2, none, 3, 9 (above the axis), 4 on an axis of 0..5 over five steps of 40 points:
    // x 0, 40, 80, 120, 160, 200 and y 80, 60, -, 40, -80, 20.
    auto chart = std::make_shared<ProbeChart>(CGRectMake(0, 0, 200, 100));
    auto set = priceSet({ wire(1), wire(2), kMissing, wire(3), wire(9), wire(4) });
    auto max = KAVFloat::KAVFloatWithLong(wire(5)), min = KAVFloat::KAVFloatWithLong(wire(0));
    CGRect area = CGRectMake(0, 0, 200, 100);

    auto line = CGContext::bitmap({ 200, 100 }, 1);
    chart->drawHQLineInContext(*line, area, set, "zjcj", UIColor::whiteColor(), 1, 2, max, min, 5);
    EXPECT_GT(line->colorAt({ 20, 70 }).a, 100) << "first piece";
    EXPECT_EQ(line->colorAt({ 60, 50 }).a, 0) << "no line across the gap";
    // A line joining the neighbours of the gap, (40,60) and (120,40), would pass through exactly
    // this point.
    EXPECT_EQ(line->colorAt({ 100, 45 }).a, 0) << "no line across the gap";
    EXPECT_EQ(line->colorAt({ 132, 5 }).a, 0) << "no line towards the point above the axis";
    // Unlike a gap, a point outside the area does not break the line: its neighbours (120,40) and
    // (200,20) are joined directly, and the middle of that piece is (160,30).
    EXPECT_GT(line->colorAt({ 160, 30 }).a, 100) << "the line goes on from the next point inside";

    // As an area the gap drops the outline to the bottom.
    auto fill = CGContext::bitmap({ 200, 100 }, 1);
    chart->drawHQLineInContext(*fill, area, set, "zjcj", UIColor::whiteColor(), 2, 1, max, min, 5);
    EXPECT_EQ(fill->colorAt({ 20, 90 }), (RGBA8 { 255, 255, 255, 255 }));
    EXPECT_EQ(fill->colorAt({ 20, 60 }).a, 0);
    // The outline runs from (40,60) down to (80,100) and up again to (120,40), so at x 80 nothing
    // is filled, while at x 100 its edge is at y 70 and the pixel at y 90 is covered.
    EXPECT_EQ(fill->colorAt({ 80, 95 }).a, 0) << "gap drawn at the bottom";
    EXPECT_EQ(fill->colorAt({ 100, 90 }), (RGBA8 { 255, 255, 255, 255 }));

    // x counts from the price area's left edge, whatever rectangle is passed.
    chart->setLineLeft(20);
    auto shifted = CGContext::bitmap({ 240, 100 }, 1);
    chart->drawHQLineInContext(*shifted, area, set, "zjcj", UIColor::whiteColor(), 1, 2, max, min, 5);
    // With the left edge at 20 the first piece runs from (20,80) to (60,60), so its middle moves
    // from x 20 to x 40 although the passed rectangle still starts at 0.
    EXPECT_GT(shifted->colorAt({ 40, 70 }).a, 100);
    EXPECT_EQ(shifted->colorAt({ 15, 80 }).a, 0);
}

TEST(KAVChartViewLines, IntegerFieldsMarkGapsWithTheMissingValue)
{
    // Volumes 0, 500, none, 1000 on 0..1000 over three steps: x 0, 67, 133, 200 and y 100, 50, -, 0.
    RecordSetWriter writer;
    writer.addColumn(kInt, "avol");
    // The casts give all the elements the type of kMissing; a braced list in a range-for must have
    // a single element type to compile.
    for (int64_t v : { int64_t(0), int64_t(500), kMissing, int64_t(1000) })
        writer.addRecord({ Value(v) });
    auto set = kavSet(writer);
    auto chart = std::make_shared<ProbeChart>(CGRectMake(0, 0, 200, 100));
    CGRect area = CGRectMake(0, 0, 200, 100);

    auto line = CGContext::bitmap({ 200, 100 }, 1);
    chart->drawHQLineIntInContext(*line, area, set, "avol", UIColor::whiteColor(), 1, 2, 1000, 0, 3);
    EXPECT_GT(line->colorAt({ 33, 75 }).a, 100);
    EXPECT_EQ(line->colorAt({ 100, 50 }).a, 0);

    auto fill = CGContext::bitmap({ 200, 100 }, 1);
    chart->drawHQLineIntInContext(*fill, area, set, "avol", UIColor::whiteColor(), 2, 1, 1000, 0, 3);
    EXPECT_EQ(fill->colorAt({ 67, 80 }), (RGBA8 { 255, 255, 255, 255 }));
    EXPECT_EQ(fill->colorAt({ 67, 40 }).a, 0);
    EXPECT_EQ(fill->colorAt({ 133, 95 }).a, 0);
    // After the gap the outline climbs from (133,100) to (200,0), so at x 190 its edge is near y
    // 15 and this pixel lies well inside the fill.
    EXPECT_EQ(fill->colorAt({ 190, 50 }), (RGBA8 { 255, 255, 255, 255 }));
}

TEST(KAVChartViewLines, DegenerateInputDrawsNothing)
{
    auto chart = std::make_shared<ProbeChart>(CGRectMake(0, 0, 200, 100));
    auto set = priceSet({ wire(1), wire(2), wire(3) });
    auto five = KAVFloat::KAVFloatWithLong(wire(5)), zero = KAVFloat::KAVFloatWithLong(wire(0));
    CGRect area = CGRectMake(0, 0, 200, 100);
    // Has the price column but no records, which is a different case from the null set passed
    // further down.
    RecordSetWriter emptyWriter;
    emptyWriter.addColumn(kFixed, "zjcj");
    auto empty = kavSet(emptyWriter);
    for (int64_t type : { 1, 2 }) {
        auto c = CGContext::bitmap({ 200, 100 }, 1);
        // The last three arguments are maximum, minimum and number of steps. An axis from 5 to 5
        // has no height to divide by; the calls after it try a maximum below the minimum, no
        // steps, no maximum, no records and no set.
        chart->drawHQLineInContext(*c, area, set, "zjcj", UIColor::whiteColor(), type, 2, five, five, 3);
        chart->drawHQLineInContext(*c, area, set, "zjcj", UIColor::whiteColor(), type, 2, zero, five, 3);
        chart->drawHQLineInContext(*c, area, set, "zjcj", UIColor::whiteColor(), type, 2, five, zero, 0);
        chart->drawHQLineInContext(*c, area, set, "zjcj", UIColor::whiteColor(), type, 2, std::nullopt, zero, 3);
        chart->drawHQLineInContext(*c, area, empty, "zjcj", UIColor::whiteColor(), type, 2, five, zero, 3);
        chart->drawHQLineInContext(*c, area, nullptr, "zjcj", UIColor::whiteColor(), type, 2, five, zero, 3);
        // A set without the field draws nothing for it, not a sliver along the bottom.
        chart->drawHQLineInContext(*c, area, set, "jrkp", UIColor::whiteColor(), type, 2, five, zero, 3);
        chart->drawHQLineIntInContext(*c, area, set, "cjsl", UIColor::whiteColor(), type, 2, 1000, 0, 3);
        chart->drawHQLineIntInContext(*c, area, set, "avol", UIColor::whiteColor(), type, 2, 1000, 1000, 3);
        chart->drawHQLineIntInContext(*c, area, set, "avol", UIColor::whiteColor(), type, 2, 1000, 0, -1);
        // All the calls for one type share a bitmap, so a failure names the line type but not the
        // call that painted.
        EXPECT_EQ(paintedPixels(*c), 0) << "type " << type;
    }
}
