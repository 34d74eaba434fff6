/*
 * Draws one day's price line over its volume, on an axis centred on the previous close.
 * parseHQData runs the steps in a fixed order: store both sets, fill the gaps in the points,
 * compute the price limits, then ask for drawing. The drawing methods depend on the rectangles
 * from prepareRectWithMaxPrice and on the limits left by computationBeforeDrawing. Filling changes
 * the received point set itself, so the line drawing needs no special case for missing points.
 */
#include "stock/chartviews/KAVZXChart.h"

#include "network/QuoteColors.h"
#include "network/SharedFunctions.h"
#include "platform/graphics/TextLayout.h"
#include "stock/chartviews/ChartDrawing.h"

#include <cmath>
#include <string>

namespace {

// Both ends count: 120 steps of two minutes span 240 minutes and need 121 points.
constexpr int64_t kPoints = 121;
const char* const kSuppleError = "补点错误!";

// Clock numbers cannot be subtracted directly across an hour, so they become minutes of the day:
// 935 gives 9 * 60 + 35 = 575, and hhmmOfMinutes turns 575 back into 935.
int64_t minutesOfHHmm(int64_t hhmm) { return hhmm / 100 * 60 + hhmm % 100; }
int64_t hhmmOfMinutes(int64_t minutes) { return minutes / 60 * 100 + minutes % 60; }

// Zero, negative and over-large integers count as no price, which sends the axis to its fallback.
bool isWirePrice(int64_t wire) { return wire >= 1 && wire <= FixedPointNumber::kLargestWireInteger; }

} // namespace

KAVZXChart::KAVZXChart(const CGRect& frame)
    : KAVChartView(frame)
{
    _maxPoints = kPoints;
    prepareRectWithMaxPrice(maxPriceText());
}

void KAVZXChart::parseHQData(const std::vector<std::shared_ptr<KAVTCRS>>& data)
{
    if (data.size() < 2 || !data[0] || !data[1])
        return;
    _maxPoints = kPoints;
    // An error set shows its own message and leaves the stored sets alone.
    if (data[0]->isError()) {
        showAlertMessage(data[0]->getError(), std::nullopt);
        return;
    }
    _baseHQRS = data[0];
    _baseHQRS->fetchFirst();
    _stkName = _baseHQRS->toStringWithFieldName("name").value_or("");
    _stKCode = _baseHQRS->toStringWithFieldName("code").value_or("");
    _stkMarketID = _baseHQRS->toIntWithFieldName("exchid");
    _stkClass = _baseHQRS->toIntWithFieldName("classid");
    _chartHQRS = data[1];
    // Must precede drawing, which reads the points by position up to _maxPoints - 1.
    if (!supplePoints()) {
        showAlertMessage(kSuppleError, std::nullopt);
        return;
    }
    computationBeforeDrawing();
    drawGraphics();
}

bool KAVZXChart::supplePoints()
{
    // Nothing to fill is a success, and it also protects the back() call below from an empty set.
    if (!_chartHQRS || !_baseHQRS || _chartHQRS->rowsAffected() == 0)
        return true;
    KAVTCRS& points = *_chartHQRS;
    // The open in minutes of the day: 10:00 for market 3, otherwise 9:30.
    const int64_t open = _stkMarketID == 3 ? 600 : 570;
    const size_t width = static_cast<size_t>(points.fieldCount());
    _baseHQRS->fetchFirst();

    // In front: the points from the open up to just before the first sent one, at the open price.
    points.fetchFirst();
    // The added 1 makes an odd first minute count: a first point at 931 gives b = 2 and one insert
    // at 930, while one at 930 gives 1 and none.
    int64_t b = minutesOfHHmm(points.toIntWithFieldName("tm")) - open + 1;
    if (b >= 2) {
        const Value* openPrice = _baseHQRS->fieldValueWithName("jrkp");
        // Each record goes in at index 0, so the latest time must come first. With a first point
        // at 936, b is 7 and the inserts are 934, 932 and 930, leaving the set in rising order.
        for (int64_t n = b / 2; n >= 1; --n) {
            // All other columns stay 0. Column 0 takes the time, and columns 1 and 4 the open
            // price where the set is wide enough.
            ValueArray record(width, Value(int64_t(0)));
            record[0] = Value(std::to_string(hhmmOfMinutes(open - 2 + 2 * n)));
            for (size_t p : { size_t(1), size_t(4) }) {
                if (p < width)
                    record[p] = openPrice ? *openPrice : Value();
            }
            if (points.insertRecord(record, 0) != 0) {
                showAlertMessage(kSuppleError, std::nullopt);
                return false;
            }
        }
    }

    // Behind: copies of the last sent point up to the last update, by clock minutes.
    points.fetchLast();
    // A copy, because the inserts below change the record list it comes from. fetchLast has also
    // moved the set to this row for the time read below.
    const ValueArray lastSent = points.records().back();
    int64_t last = minutesOfHHmm(_baseHQRS->toIntWithFieldName("lastupd"));
    int64_t n = last - minutesOfHHmm(points.toIntWithFieldName("tm"));
    if (n >= 2) {
        // Counting k down makes the times rise, as each copy goes behind the one before.
        for (int64_t k = n / 2; k >= 1; --k) {
            ValueArray record = lastSent;
            if (!record.empty())
                record[0] = Value(std::to_string(hhmmOfMinutes(last - 2 * k)));
            // A failure here only alerts; the chart is still drawn with the points it has.
            if (points.insertRecord(record, -1) != 0)
                showAlertMessage(kSuppleError, std::nullopt);
        }
    }
    // Leaves the set on its first row again after fetchLast.
    points.fetchFirst();
    return true;
}

void KAVZXChart::computationBeforeDrawing()
{
    if (!_baseHQRS)
        return;
    KAVTCRS& base = *_baseHQRS;
    base.fetchFirst();
    if (isWirePrice(base.toIntWithFieldName("zjcj"))) {
        _price_zj = base.toKAVFloatWithFieldName("zjcj");
        _price_zs = base.toKAVFloatWithFieldName("zrsp");
        _price_jk = base.toKAVFloatWithFieldName("jrkp");
        std::optional<KAVFloat> high = base.toKAVFloatWithFieldName("zgcj");
        std::optional<KAVFloat> low = base.toKAVFloatWithFieldName("zdcj");
        // A missing high or low is taken at the latest price.
        if (!high || KAVFloatCompare(high, _price_zj) < 0)
            high = _price_zj;
        if (!low || KAVFloatCompare(low, _price_zj) > 0)
            low = _price_zj;
        // Without a previous close there is no centre for the axis, so both limits are cleared and
        // drawBarWithContext leaves their labels out.
        if (!_price_zs) {
            _price_max = _price_min = std::nullopt;
            return;
        }
        const KAVFloat& zs = *_price_zs;
        // The larger distance from the close is used on both sides, plus a margin of a
        // five-hundredth of the close. A close of 10.00, high of 10.30 and low of 9.90 give 0.30
        // and 0.02, so the limits are 10.32 and 9.68.
        KAVFloat dev = *KAVFloatMax(KAVFloatAbs(KAVFloatSubtract(*high, zs)), KAVFloatAbs(KAVFloatSubtract(zs, *low)));
        KAVFloat margin = KAVFloatDivide(zs, 500);
        _price_max = KAVFloatAdd(KAVFloatAdd(zs, margin), dev);
        _price_min = KAVFloatSubtract(KAVFloatSubtract(zs, margin), dev);
        return;
    }
    // No trade yet: 3 % either side of the previous close, or of the open without one.
    KAVFloat zs = KAVFloat::KAVFloatWithValue(0, 0);
    if (isWirePrice(base.toIntWithFieldName("zrsp")))
        zs = *base.toKAVFloatWithFieldName("zrsp");
    else if (isWirePrice(base.toIntWithFieldName("jrkp")))
        zs = *base.toKAVFloatWithFieldName("jrkp");
    _price_zs = zs;
    // Scales the raw value and keeps its unit: 1000 becomes 1030 here and 970 below.
    _price_max = KAVFloat::KAVFloatWithValue(zs.value() * 103 / 100, zs.unit());
    _price_min = KAVFloat::KAVFloatWithValue(zs.value() * 97 / 100, zs.unit());
    _price_zj = _price_jk = zs;
}

void KAVZXChart::prepareRectWithMaxPrice(const std::string& maxPrice)
{
    _maxPoints = kPoints;
    CGFloat x = _drawRect.origin.x, y = _drawRect.origin.y, W = _drawRect.size.width, H = _drawRect.size.height;
    CGFloat w = TextLayout::sizeOfText(maxPrice, UIFont::systemFontOfSize(17)).width;
    // Six equal grid columns share what the widest price text leaves. With W = 320 and a text
    // width of 50, S is 45, the chart is 270 wide and the price column 44.
    CGFloat S = std::round((W - w) / 6);
    _perXStep = std::round(6 * S / 120);
    _vBarRect = CGRectMake(x + 2, y + 2, W - 6 - 6 * S, H - 4);
    // The height is a multiple of 4, so the four grid rows are whole points high.
    _chartRect = CGRectMake(CGRectGetMaxX(_vBarRect) + 2, _vBarRect.origin.y, 6 * S, std::round(_vBarRect.size.height / 4) * 4);
    _lineRect = _chartRect;
}

void KAVZXChart::drawGridWithContext(CGContext& c)
{
    const UIColor grid = getChartColor(12);
    const CGRect& r = _chartRect;
    for (int i = 0; i <= 6; ++i) {
        CGFloat x = std::round(r.origin.x + r.size.width / 6 * i) + 0.5;
        drawLineWithRoundCap(c, grid, x, r.origin.y + 0.5, x, CGRectGetMaxY(r) + 0.5, 1);
    }
    for (int j = 0; j <= 4; ++j) {
        CGFloat y = std::round(r.origin.y + r.size.height / 4 * j) + 0.5;
        // The middle line is the previous close, drawn as a bar.
        if (j == 2)
            fillRectWithColor(c, grid, r.origin.x + 0.5, std::round(y - 1), r.size.width + 0.5, 2);
        else
            drawLineWithRoundCap(c, grid, r.origin.x + 0.5, y, CGRectGetMaxX(r) + 0.5, y, 1);
    }
}

void KAVZXChart::drawChartWithContext(CGContext& c)
{
    const CGRect& r = _chartRect;
    if (_baseHQRS) {
        drawChartTextInRect(c, _stkName + "(" + _stKCode + ")", UIFont::fontWithName("ArialUnicodeMS", 13), UIColor::cyanColor(),
            kCGTextFill, NSTextAlignmentCenter, r.origin.x, r.origin.y, r.size.width, 30);
    }
    if (_chartHQRS) {
        // The volume is drawn first so that the price line lies on top.
        drawHQLineIntInContext(c, r, _chartHQRS, "avol", getChartColor(28), 2, 1, 1000, 0, _maxPoints - 1);
        drawHQLineInContext(c, r, _chartHQRS, "zjcj", getChartColor(27), 1, 2, _price_max, _price_min, _maxPoints - 1);
    }
}

void KAVZXChart::drawBarWithContext(CGContext& c)
{
    const UIFont font = UIFont::fontWithName("Arial", 13);
    const UIColor white = UIColor::whiteColor();
    const CGRect& r = _chartRect;
    CGFloat x = _vBarRect.origin.x, width = _vBarRect.size.width;
    auto price = [&](const std::optional<KAVFloat>& p, CGFloat y) {
        if (p)
            drawChartTextInRect(c, p->toString(), font, white, kCGTextFill, NSTextAlignmentRight, x, y, width, 20);
    };
    // The text boxes are 20 high: the top one hangs from the chart's upper edge, the middle one is
    // centred by the 10, and the bottom one ends at the lower edge.
    price(_price_max, r.origin.y);
    price(_price_zs, CGRectGetMidY(r) - 10);
    price(_price_min, CGRectGetMaxY(r) - 20);
}
