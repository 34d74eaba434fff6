/*
 * Two flows meet in this view. For data, drawGraphics lays out the rectangles, paints the chart
 * layer and asks for display, and drawRect then stacks the layers in the bitmap and copies it to
 * the parent's context. For touches, the begin points are stored when fingers land, a drag may
 * move the cursor, and the end compares the final points with the stored ones and reports a code
 * to the delegate. resizeRect replaces the bitmap and the layers, so the chart stays blank after
 * it until drawGraphics runs again.
 */
#include "stock/chartviews/KAVChartView.h"

#include "network/QuoteColors.h"
#include "stock/chartviews/ChartDrawing.h"

#include <cmath>
#include <cstdlib>
#include <functional>

namespace {

constexpr int64_t kMissingWireInteger = 999999999;

// Walks the records of the set from the first: x by the record's place across the point count, y by
// `valueY` (nothing for a record without a value). Type 1 strokes the pieces between gaps, keeping only
// the points inside the rectangle; any other type fills the area under the values.
void drawFieldPath(CGContext& context, const CGRect& rect, KAVTCRS& data, CGFloat left, const UIColor& color, int64_t lineType,
    CGFloat lineWidth, int64_t points, CGFloat areaStartX, const std::function<std::optional<CGFloat>()>& valueY)
{
    // The walk moves the record set's own position, and valueY reads whichever record is current,
    // so the two must advance together. The set is left at its end.
    data.fetchFirst();
    context.setLineJoin(kCGLineJoinMiter);
    context.setLineCap(kCGLineCapRound);
    context.setLineWidth(lineWidth);
    CGFloat bottom = CGRectGetMaxY(rect);
    context.beginPath();
    if (lineType == 1) {
        context.setStrokeColor(color);
        bool pieceStarts = true;
        for (int64_t i = 0; !data.isEOF(); ++i, data.fetchNext()) {
            // With width 480, 240 points and left 40, record 3 lands at 480 * 3 / 240 + 40 = 46. A
            // gap still counts in i, so later records keep their places.
            CGFloat x = std::round(rect.size.width * i / points + left);
            std::optional<CGFloat> y = valueY();
            if (!y) {
                pieceStarts = true;
                continue;
            }
            if (pieceStarts) {
                // Paints the piece before the gap and empties the path; for the first piece there
                // is nothing to paint yet.
                context.strokePath();
                context.moveToPoint(x, *y);
                pieceStarts = false;
            } else if (CGRectContainsPoint(rect, CGPointMake(x - 1, *y))) {
                // The test uses x - 1 because a rectangle does not contain its own right edge: in
                // one from 40 to 280, a point at 280 is tested as 279 and kept. A point left out
                // does not end the piece; the next kept one is joined to the last.
                context.addLineToPoint(x, *y);
            }
        }
        // The last piece has no gap after it to trigger its stroke.
        context.strokePath();
        return;
    }
    context.setFillColor(color);
    // The outline starts on the base line, so the fill is closed below the values.
    context.moveToPoint(areaStartX, bottom);
    CGFloat lastX = areaStartX;
    for (int64_t i = 0; !data.isEOF(); ++i, data.fetchNext()) {
        lastX = std::round(rect.size.width * i / points + left);
        std::optional<CGFloat> y = valueY();
        // A missing value drops the outline to the base instead of breaking it. A y of 57.3
        // becomes 57.5.
        context.addLineToPoint(lastX, y ? std::round(*y) + 0.5 : bottom + 0.5);
    }
    // Goes down below the last record, not at the rectangle's right edge, so a set with fewer
    // records than points fills only its own part.
    context.addLineToPoint(lastX, bottom);
    context.closePath();
    context.fillPath();
}

} // namespace

KAVChartView::KAVChartView(const CGRect& frame)
    : UIView(frame)
{
    // The view stays where its owner put it; the bitmap covers its size.
    resizeRect(this->frame());
    // The layout call inside resizeRect reaches only this class's empty version, since a subclass
    // is not yet built while this constructor runs. This flag has drawGraphics lay out again once
    // there is a maximum price.
    _computerRectBeforDrawing = true;
    // The two-finger codes of gestureCodeForEvent need both touches.
    setMultipleTouchEnabled(true);
    setExclusiveTouch(true);
}

KAVChartView::~KAVChartView() = default;

std::string KAVChartView::maxPriceText() const
{
    return _price_max ? _price_max->toString() : "123";
}

void KAVChartView::resizeRect(const CGRect& rect)
{
    setFrame(rect);
    // Drawing happens in the view's own bitmap, whose origin is the view's top-left corner wherever the
    // view stands in its parent.
    _drawRect = CGRectMake(0, 0, rect.size.width, rect.size.height);
    // The layers were made from the old bitmap, so they are dropped before it is replaced. If no
    // new bitmap can be made they stay null, and the drawing methods skip them.
    _cursorLayer.reset();
    _chartLayer.reset();
    _grideLayer.reset();
    _hqboxLayer.reset();
    // The cast cuts fractions: a width of 320.7 gives 320 pixels, while the layers get the uncut
    // size.
    _myContext = createBitmapContext(static_cast<int>(rect.size.width), static_cast<int>(rect.size.height));
    if (_myContext) {
        CGSize size = rect.size;
        _cursorLayer = CGLayer::CGLayerCreateWithContext(*_myContext, size);
        _chartLayer = CGLayer::CGLayerCreateWithContext(*_myContext, size);
        _grideLayer = CGLayer::CGLayerCreateWithContext(*_myContext, size);
        _hqboxLayer = CGLayer::CGLayerCreateWithContext(*_myContext, size);
    }
    // Runs even without a bitmap, since touches and subclasses use the rectangles too.
    prepareRectWithMaxPrice(maxPriceText());
}

void KAVChartView::drawGraphics()
{
    std::lock_guard<std::recursive_mutex> hold(m_lock);
    // The layout comes before the drawing because a wider price text can move the rectangles the
    // chart is drawn into.
    if (_price_max && _computerRectBeforDrawing)
        prepareRectWithMaxPrice(_price_max->toString());
    if (_chartLayer) {
        CGContext& chart = _chartLayer->context();
        chart.clearRect(_drawRect);
        // Whatever the subclass steps change in the layer's state is undone, so the next pass
        // starts from the same settings. Bars are painted after the chart and lie over it.
        chart.saveGState();
        drawChartWithContext(chart);
        drawBarWithContext(chart);
        chart.restoreGState();
    }
    setNeedsDisplay();
}

void KAVChartView::drawRect(CGContext& context)
{
    std::lock_guard<std::recursive_mutex> hold(m_lock);
    if (!_myContext)
        return;
    CGRect area = bounds();
    // The bitmap outlives the pass, so the last picture, with its old cursor, has to be wiped
    // first.
    _myContext->clearRect(_drawRect);
    if (_grideLayer) {
        CGContext& grid = _grideLayer->context();
        grid.clearRect(_drawRect);
        grid.saveGState();
        drawGridWithContext(grid);
        grid.restoreGState();
        _myContext->drawLayerInRect(area, *_grideLayer);
    }
    // Only copied here: moving the cursor does not walk the records again.
    if (_chartLayer)
        _myContext->drawLayerInRect(area, *_chartLayer);
    if (_cursorLayer) {
        CGContext& cursor = _cursorLayer->context();
        cursor.clearRect(_drawRect);
        cursor.saveGState();
        drawCursorWithContext(cursor);
        cursor.restoreGState();
        _myContext->drawLayerInRect(area, *_cursorLayer);
    }
    drawChartBitmap(context, *_myContext, area);
}

void KAVChartView::drawHQLineInContext(CGContext& context, const CGRect& rect, const std::shared_ptr<KAVTCRS>& data,
    std::string_view fieldName, const UIColor& color, int64_t lineType, CGFloat lineWidth, const std::optional<KAVFloat>& maxValue,
    const std::optional<KAVFloat>& minValue, int64_t maxPointInHorizontal)
{
    if (maxPointInHorizontal <= 0 || !data || data->rowsAffected() <= 0 || !maxValue || !minValue)
        return;
    // The comparison below refuses equal limits, which would divide by zero in the scaling, and
    // also limits that are not numbers.
    double max = maxValue->toFloat(), min = minValue->toFloat();
    // A set without the field has nothing to draw for it.
    if (!(min < max) || data->fieldsIndexWithName(fieldName) < 0)
        return;
    CGFloat bottom = CGRectGetMaxY(rect);
    KAVTCRS& set = *data;
    // x is counted from the price area's left edge whatever rectangle is given, so a chart below
    // it lines up record for record.
    drawFieldPath(context, rect, set, _lineRect.origin.x, color, lineType, lineWidth, maxPointInHorizontal, rect.origin.x,
        [&]() -> std::optional<CGFloat> {
            std::optional<KAVFloat> v = set.toKAVFloatWithFieldName(fieldName);
            if (!v)
                return std::nullopt;
            // With bottom 110, height 100 and limits 10 to 20, the value 15 lands at 110 - 100 * 5
            // / 10 = 60.
            return bottom - rect.size.height * (v->toFloat() - min) / (max - min);
        });
}

void KAVChartView::drawHQLineIntInContext(CGContext& context, const CGRect& rect, const std::shared_ptr<KAVTCRS>& data,
    std::string_view fieldName, const UIColor& color, int64_t lineType, CGFloat lineWidth, int64_t maxValue, int64_t minValue,
    int64_t maxPointInHorizontal)
{
    if (maxPointInHorizontal <= 0 || !data || data->rowsAffected() <= 0 || minValue >= maxValue || data->fieldsIndexWithName(fieldName) < 0)
        return;
    CGFloat bottom = CGRectGetMaxY(rect);
    // Points per unit times 1000; valueY divides by 1000 again. Height 50 over 0 to 200 gives 250,
    // so the value 100 lies 250 * 100 / 1000 = 25 points above the bottom.
    CGFloat perUnit = rect.size.height * 1000 / static_cast<CGFloat>(maxValue - minValue);
    KAVTCRS& set = *data;
    drawFieldPath(context, rect, set, _lineRect.origin.x, color, lineType, lineWidth, maxPointInHorizontal, rect.origin.x + 0.5,
        [&]() -> std::optional<CGFloat> {
            int64_t v = set.toIntWithFieldName(fieldName);
            // Checked before scaling, or the marker would be drawn as a huge value far above the
            // rectangle.
            if (v == kMissingWireInteger)
                return std::nullopt;
            return bottom - perUnit * static_cast<CGFloat>(v - minValue) / 1000;
        });
}

// MARK: touches

void KAVChartView::touchesBegan(const UITouchSet& touches, UIEvent* event)
{
    std::lock_guard<std::recursive_mutex> hold(m_lock);
    if (!chartViewTouchesBegan(touches, event))
        UIView::touchesBegan(touches, event);
}

void KAVChartView::touchesMoved(const UITouchSet& touches, UIEvent* event)
{
    std::lock_guard<std::recursive_mutex> hold(m_lock);
    if (!chartViewTouchesMoved(touches, event))
        UIView::touchesMoved(touches, event);
}

void KAVChartView::touchesEnded(const UITouchSet& touches, UIEvent* event)
{
    // The lock stays held while the delegate acts on the gesture. Being recursive, it lets the
    // delegate call drawGraphics on this view from there.
    std::lock_guard<std::recursive_mutex> hold(m_lock);
    if (!chartViewTouchesEnded(touches, event))
        UIView::touchesEnded(touches, event);
}

void KAVChartView::touchesCancelled(const UITouchSet& touches, UIEvent* event)
{
    std::lock_guard<std::recursive_mutex> hold(m_lock);
    if (chartViewTouchesEnded(touches, event))
        UIView::touchesCancelled(touches, event);
}

bool KAVChartView::chartViewTouchesBegan(const UITouchSet& touches, UIEvent* event)
{
    // Answering true with no touches to store keeps the call from the superclass. The normal path
    // answers false, so the superclass also sees the touches.
    if (!event || event->allTouches().empty())
        return true;
    // A touch set is ordered by the touches' addresses.
    int k = 0;
    // Reads all touches of the event, not just the new ones: when a second finger lands later,
    // both begin points are taken afresh. Further fingers are ignored.
    for (const auto& touch : event->allTouches()) {
        if (k == 2)
            break;
        _beginPoint[k++] = touch->locationInView(this);
    }
    return false;
}

bool KAVChartView::chartViewTouchesMoved(const UITouchSet& touches, UIEvent* event)
{
    // Only a one-finger drag with the cursor showing is used up here; other moves go on to the
    // superclass.
    if (touches.size() != 1 || !_showCursor)
        return false;
    setCursorIndexWithPoint((*touches.begin())->locationInView(this));
    setNeedsDisplay();
    return true;
}

// Compares where the touches are now with the stored begin points. A double tap is looked for
// first and wins over any movement.
int64_t KAVChartView::gestureCodeForEvent(UIEvent* event) const
{
    if (!event)
        return 0;
    const UITouchSet& all = event->allTouches();
    for (const auto& touch : all) {
        if (touch->tapCount() == 2)
            return 1;
    }
    std::vector<CGPoint> at;
    for (const auto& touch : all)
        at.push_back(touch->locationInView(this));
    const CGPoint b0 = _beginPoint[0], b1 = _beginPoint[1];
    if (at.size() == 1) {
        // From (100, 50) to (60, 55) the move is 40 across and 5 down, so it is a swipe left, code
        // 3. Below 10 points both ways it is a tap, and an exact diagonal counts as vertical.
        CGFloat across = std::abs(at[0].x - b0.x), down = std::abs(at[0].y - b0.y);
        if (across < 10 && down < 10)
            return 0;
        if (across > down)
            return at[0].x > b0.x ? 2 : 3;
        return at[0].y > b0.y ? 4 : 5;
    }
    if (at.size() == 2) {
        // The first finger's movement picks the axis, then the gap between the fingers picks the
        // code. Begin x of 100 and 200 ending at 130 and 180 shrinks the gap from 100 to 50: code
        // 6. An unchanged gap across is also 6, but down it gives no code of its own.
        CGFloat across = std::abs(at[0].x - b0.x), down = std::abs(at[0].y - b0.y);
        if (across > down)
            return std::abs(b0.x - b1.x) >= std::abs(at[0].x - at[1].x) ? 6 : 7;
        if (down > across) {
            CGFloat start = std::abs(b0.y - b1.y), end = std::abs(at[0].y - at[1].y);
            if (start > end)
                return 8;
            if (start < end)
                return 9;
        }
    }
    // Reached by three or more fingers and by two-finger moves without a clear direction; they
    // share the tap's code.
    return 0;
}

bool KAVChartView::chartViewTouchesEnded(const UITouchSet& touches, UIEvent* event)
{
    int64_t code = gestureCodeForEvent(event);
    // The delegate is held weakly, and the locked pointer keeps it alive through the call. With
    // none, the gesture is unhandled.
    auto delegate = _chartDelegate.lock();
    if (!delegate)
        return false;
    // The gesture belongs to the rectangle it began in, wherever it ended. The first match in the
    // list wins, and a start outside them all passes the zero rectangle.
    CGRect rect = CGRectZero;
    for (const CGRect* candidate : { &_lineRect, &_cjlRect, &_detailRect, &_vBarRect, &_hBarRect }) {
        if (CGRectContainsPoint(*candidate, _beginPoint[0])) {
            rect = *candidate;
            break;
        }
    }
    return delegate->doAction(*this, code, rect, _beginPoint[0]);
}

bool KAVChartView::chartViewTouchesCancelled(const UITouchSet& touches, UIEvent* event)
{
    return chartViewTouchesEnded(touches, event);
}
