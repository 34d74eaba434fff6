/*
 * Paints a record set as a price pane above an indicator pane, with the settings and ranges held
 * in the object. The public entry draws price bars first, then three averages over them, then the
 * lower pane. The painters place record i through the same first-bar offset and bar step, so bars,
 * averages and indicators of one record line up vertically. They walk the set with its own cursor
 * and rewind it when done, so a set must not be in the middle of another walk when it is handed
 * in.
 */
#include "stock/chartviews/KAVKXChart.h"

#include "network/QuoteColors.h"
#include "platform/graphics/TextLayout.h"
#include "stock/chartviews/ChartDrawing.h"

#include <cmath>

namespace {

UIColor pattern(const char* name) { return UIColor::colorWithPatternImage(UIImage::imageNamed(name)); }

bool usable(const std::shared_ptr<KAVTCRS>& data) { return data && !data->isError() && data->rowsAffected() > 0; }

// A pane's range when it can place anything: the top's integer value above the bottom's.
bool hasRange(const std::optional<KAVFloat>& top, const std::optional<KAVFloat>& bottom)
{
    // The painters divide by top minus bottom to place a value, so a missing, equal or reversed
    // pair makes them return before drawing.
    return top && bottom && top->value() > bottom->value();
}

} // namespace

// The lead is half the width the bars leave over. With a 300-wide pane, bars of 5 and a gap of 1,
// 49 records leave 6, so the first bar starts 3 in. 40 records leave 60, and a lead of 30 exceeds
// one bar width, so they start at the left edge instead. 51 records give a lead of -3: the first
// bar begins outside the pane.
CGFloat KAVKXChart::firstBarLeft(const CGRect& rect, const KAVKXItem& item, int64_t count)
{
    CGFloat step = item.ITEM_WIDTH + item.ITEM_GAP;
    CGFloat lead = std::round((rect.size.width - step * static_cast<CGFloat>(count)) / 2);
    return lead > item.ITEM_WIDTH ? rect.origin.x : rect.origin.x + lead;
}

// The key is cut from a year-month-day text: "20150715" gives "2015" for months, "20150715" for
// periods below a day, and "201507" for the day period and the rest. A separator falls where this
// key changes.
size_t KAVKXChart::separatorPrefixLength(int64_t kxType)
{
    if (kxType == kMonthPeriod)
        return 4;
    return kxType < kDayPeriod ? 8 : 6;
}

std::string KAVKXChart::separatorLabel(const std::string& prefix, int64_t kxType)
{
    if (kxType == kMonthPeriod)
        return prefix.size() >= 4 ? prefix + "年" : std::string();
    // The same split as the test against kDayPeriod (0x201) in separatorPrefixLength. The two must
    // change together: a six-character key reaching this branch would give an empty label.
    if (kxType <= 0x200)
        return prefix.size() > 6 ? prefix.substr(6) + "日" : std::string();
    return prefix.size() > 4 ? prefix.substr(4) + "月" : std::string();
}

// Since y grows downwards, the smaller y is the rectangle's top. With the zero line at 100, a
// value at 80 gives top 80 and height 20, and one at 130 gives top 100 and height 30. Colour comes
// from the value itself, because the caller clamps the two y positions and they may coincide.
KAVKXChart::Bar KAVKXChart::macdBar(CGFloat left, CGFloat width, CGFloat zeroY, CGFloat valueY, int64_t value)
{
    return { CGRectMake(left, std::min(zeroY, valueY), width, std::abs(valueY - zeroY)), value >= 0 };
}

// MARK: grid

void KAVKXChart::drawGridWithContext(CGContext& c, const CGRect& P, const CGRect& L) const
{
    const UIColor red = getChartColor(12);
    for (const CGRect* pane : { &P, &L }) {
        // Half coordinates let a one-wide stroke cover a single row instead of straddling two. A
        // pane from 10 to 110 gets lines at 9.5 and 110.5, just outside its content.
        CGFloat bottom = std::round(CGRectGetMaxY(*pane)) + 0.5, top = std::round(pane->origin.y) - 0.5;
        drawLineWithRoundCap(c, red, pane->origin.x, bottom, CGRectGetMaxX(*pane), bottom, 1);
        drawLineWithRoundCap(c, red, pane->origin.x, top, CGRectGetMaxX(*pane), top, 1);
    }
    // This band between the panes is also where the separator labels of the price bars are
    // written.
    fillRectWithColor(c, UIColor::colorWithRed(0.33, 0, 0, 0.5), P.origin.x, CGRectGetMaxY(P), P.size.width, L.origin.y - CGRectGetMaxY(P));
    for (int k = 1; k <= 5; ++k) {
        // The step is rounded once and then multiplied, so the guides are evenly spaced and the
        // last band takes the remainder: a height of 200 gives steps of 33 and a last band of 35.
        CGFloat y = std::round(P.origin.y) + 0.5 + k * std::round(P.size.height / 6);
        drawDashedLine(c, 4, 2, red, P.origin.x + 0.5, y, CGRectGetMaxX(P) - 1, y, 1);
    }
    CGFloat y = std::round(L.origin.y + std::round(L.size.height / 2)) + 0.5;
    drawDashedLine(c, 4, 2, red, L.origin.x + 0.5, y, CGRectGetMaxX(L) - 1, y, 1);
}

// MARK: chart

void KAVKXChart::drawChartWithContext(CGContext& c, const std::shared_ptr<KAVTCRS>& data, const CGRect& P, const CGRect& L) const
{
    // The error check is made here; the painters below test only for a null or empty set and a
    // valid range.
    if (!usable(data))
        return;
    drawKXLineWithContext(c, data, m_kxItem, P, m_maxLineValue, m_minlineValue, true);
    drawLineWithContext(c, data, m_kxItem, "MA1", getChartColor(36), 1, P, m_maxLineValue, m_minlineValue);
    drawLineWithContext(c, data, m_kxItem, "MA2", getChartColor(37), 1, P, m_maxLineValue, m_minlineValue);
    drawLineWithContext(c, data, m_kxItem, "MA3", getChartColor(38), 1, P, m_maxLineValue, m_minlineValue);
    drawKXTechWithContext(c, data, m_kxItem, L, m_maxTechValue, m_minTechValue);
}

// A single walk draws each bar and then any separator before it. A record without open or close is
// skipped but still advances i, leaving its slot blank so later bars stay under their averages.
// Its date is skipped too, so a new period starting there is marked at the next record that has
// both prices.
void KAVKXChart::drawKXLineWithContext(CGContext& c, const std::shared_ptr<KAVTCRS>& data, const KAVKXItem& item, const CGRect& R,
    const std::optional<KAVFloat>& maxPrice, const std::optional<KAVFloat>& minPrice, bool needDateLine) const
{
    if (!data || data->rowsAffected() == 0 || !hasRange(maxPrice, minPrice))
        return;
    KAVTCRS& set = *data;
    const CGFloat w = item.ITEM_WIDTH, s = item.ITEM_WIDTH + item.ITEM_GAP;
    const CGFloat x0 = firstBarLeft(R, item, set.rowsAffected());
    const double top = maxPrice->toFloat(), bottom = minPrice->toFloat();
    const CGFloat bottomY = CGRectGetMaxY(R);
    // Linear from the bottom edge up, rounded to whole points: in a pane from 0 to 100 with prices
    // 10 to 20, a price of 15 lands at 50.
    auto y = [&](const KAVFloat& v) { return std::round(bottomY - R.size.height * (v.toFloat() - bottom) / (top - bottom)); };
    const size_t prefixLength = separatorPrefixLength(m_kxType);
    auto prefixOf = [&](const std::string& da) { return da.substr(0, std::min(prefixLength, da.size())); };
    const UIColor red = getChartColor(12);
    const UIFont labelFont = UIFont::fontWithName("Arial", 13);

    set.fetchFirst();
    // Seeded from the first record, so the first bar gets no separator.
    std::string previous = prefixOf(set.toStringWithFieldName("da").value_or(""));
    std::optional<CGPoint> lastClose;
    c.setLineWidth(item.ITEM_LINEWIDTH);
    for (int64_t i = 0; !set.isEOF(); ++i, set.fetchNext()) {
        std::optional<KAVFloat> open = set.toKAVFloatWithFieldName("jrkp"), close = set.toKAVFloatWithFieldName("zjcj");
        if (!open || !close)
            continue;
        std::optional<KAVFloat> high = set.toKAVFloatWithFieldName("zgcj"), low = set.toKAVFloatWithFieldName("zdcj");
        // A missing extreme falls back to the close, which never lies beyond the body, so the wick
        // tests below fail and no wick is drawn on that side.
        KAVFloat hi = high ? *high : *close, lo = low ? *low : *close;
        const CGFloat left = x0 + s * static_cast<CGFloat>(i), right = left + w, cx = left + w / 2;
        const UIColor colour = getCompareColor(close, open);
        const CGFloat yc = y(*close), yo = y(*open);
        if (item.ITEM_TYPE == 0) {
            CGPoint here = CGPointMake(left + 0.5, yc);
            if (lastClose && CGRectContainsPoint(R, CGPointMake(left, yc)))
                drawLineWithRoundCap(c, colour, lastClose->x, lastClose->y, here.x, here.y, item.ITEM_LINEWIDTH);
            // Remembered even when the point is outside the pane, so the next segment starts from
            // the true previous close. Skipped records leave it alone, and the line bridges them.
            lastClose = here;
        } else if (item.ITEM_TYPE == 2) {
            if (CGRectContainsPoint(R, CGPointMake(left, yc))) {
                drawLineWithRoundCap(c, colour, cx + 0.5, yc + 0.5, right + 0.5, yc + 0.5, item.ITEM_LINEWIDTH);
                if (KAVFloatCompare(hi, lo) > 0)
                    drawLineWithRoundCap(c, colour, cx + 0.5, y(hi) + 0.5, cx + 0.5, y(lo) + 0.5, item.ITEM_LINEWIDTH);
            }
        } else {
            int rise = KAVFloatCompare(close, open);
            // Equal open and close would give a body of no height, so a horizontal line stands in
            // for it.
            if (rise == 0) {
                if (CGRectContainsPoint(R, CGPointMake(left, yo))) {
                    drawLineWithRoundCap(c, colour, left, yo, right, yo, item.ITEM_LINEWIDTH);
                    if (KAVFloatCompare(hi, lo) > 0)
                        drawLineWithRoundCap(c, colour, cx + 0.5, y(hi), cx + 0.5, y(lo), item.ITEM_LINEWIDTH);
                }
            } else if (CGRectContainsPoint(R, CGPointMake(cx, yc))) {
                // The body from the higher of open and close down to the lower, the wicks beyond it.
                const KAVFloat& upper = rise > 0 ? *close : *open;
                const KAVFloat& lower = rise > 0 ? *open : *close;
                fillRectWithColor(c, colour, left, y(upper), w, y(lower) - y(upper));
                if (KAVFloatCompare(lo, lower) < 0)
                    drawLineWithRoundCap(c, colour, cx + 0.5, y(lo), cx + 0.5, y(lower), item.ITEM_LINEWIDTH);
                if (KAVFloatCompare(hi, upper) > 0)
                    drawLineWithRoundCap(c, colour, cx + 0.5, y(hi), cx + 0.5, y(upper), item.ITEM_LINEWIDTH);
            }
        }

        std::string prefix = prefixOf(set.toStringWithFieldName("da").value_or(""));
        if (prefix != previous) {
            CGFloat lineX = std::round(left) + 0.5;
            drawLineWithRoundCap(c, red, lineX, R.origin.y, lineX, bottomY, 1);
            std::string label = separatorLabel(prefix, m_kxType);
            // The separator line is drawn either way; only the text depends on the flag, which the
            // lower pane turns off for its small bars.
            if (needDateLine && !label.empty()) {
                CGSize size = sizeOfChartText(label, labelFont);
                // Centred in a strip 22 high below the pane: text 14 high starts 4 below the
                // bottom edge.
                drawChartTextInRect(c, label, labelFont, UIColor::whiteColor(), kCGTextFill, NSTextAlignmentLeft, left,
                    bottomY + std::round((22 - size.height) / 2), size.width, size.height);
            }
            previous = prefix;
        }
    }
    set.fetchFirst();
}

void KAVKXChart::drawLineWithContext(CGContext& c, const std::shared_ptr<KAVTCRS>& data, const KAVKXItem& item, std::string_view fieldName,
    const UIColor& lineColor, CGFloat lineWidth, const CGRect& R, const std::optional<KAVFloat>& maxPrice,
    const std::optional<KAVFloat>& minPrice) const
{
    if (!data || data->rowsAffected() == 0 || !hasRange(maxPrice, minPrice) || data->fieldsIndexWithName(fieldName) < 0)
        return;
    KAVTCRS& set = *data;
    const CGFloat s = item.ITEM_WIDTH + item.ITEM_GAP;
    // Half a bar is added so that points fall on the bars' centres.
    const CGFloat x0 = firstBarLeft(R, item, set.rowsAffected()) + item.ITEM_WIDTH / 2;
    const double top = maxPrice->toFloat(), bottom = minPrice->toFloat();
    // Join, cap, width and colour are changed for this line only; the restore after the stroke
    // keeps them from later drawing.
    c.saveGState();
    c.setLineJoin(kCGLineJoinMiter);
    c.setLineCap(kCGLineCapRound);
    c.setLineWidth(lineWidth);
    c.setStrokeColor(lineColor);
    c.beginPath();
    bool pieceStarts = true;
    set.fetchFirst();
    for (int64_t i = 0; !set.isEOF(); ++i, set.fetchNext()) {
        std::optional<KAVFloat> v = set.toKAVFloatWithFieldName(fieldName);
        if (!v) {
            // A missing value ends the piece, so the next point starts a new one. A value outside
            // the pane does not: with records A inside, B outside and C inside, A is joined
            // straight to C, whereas a missing B leaves a gap.
            pieceStarts = true;
            continue;
        }
        CGPoint p = CGPointMake(x0 + s * static_cast<CGFloat>(i), CGRectGetMaxY(R) - R.size.height * (v->toFloat() - bottom) / (top - bottom));
        if (!CGRectContainsPoint(R, p))
            continue;
        if (pieceStarts)
            c.moveToPoint(p.x, p.y);
        else
            c.addLineToPoint(p.x, p.y);
        pieceStarts = false;
    }
    c.strokePath();
    c.restoreGState();
    set.fetchFirst();
}

// The setting selects one branch: empty for volume, then MACD, BOLL or SAR, and for other names
// the lines from field 14 on. Nested line calls move the set's cursor and rewind it, so each loop
// here starts with its own fetchFirst.
void KAVKXChart::drawKXTechWithContext(CGContext& c, const std::shared_ptr<KAVTCRS>& data, const KAVKXItem& item, const CGRect& R,
    const std::optional<KAVFloat>& maxPrice, const std::optional<KAVFloat>& minPrice) const
{
    if (!data || data->rowsAffected() == 0 || !hasRange(maxPrice, minPrice))
        return;
    KAVTCRS& set = *data;
    const CGFloat w = item.ITEM_WIDTH, s = item.ITEM_WIDTH + item.ITEM_GAP;
    const CGFloat x0 = firstBarLeft(R, item, set.rowsAffected());
    // The range is taken as raw integers because volume is read as an integer and the indicator
    // values through value(). Mixing in toFloat() here would put them on another scale.
    const double topValue = static_cast<double>(maxPrice->value()), bottomValue = static_cast<double>(minPrice->value());
    const CGFloat bottomY = CGRectGetMaxY(R);
    auto y = [&](double v) { return std::round(bottomY - R.size.height * (v - bottomValue) / (topValue - bottomValue)); };
    // Holds the zero line and bar ends within the pane. std::clamp requires ordered bounds, so the
    // pane's height must not be negative.
    auto inside = [&](CGFloat v) { return std::clamp(v, R.origin.y, bottomY); };

    if (m_techValue.empty()) {
        for (set.fetchFirst(); !set.isEOF(); set.fetchNext()) {
            int64_t i = set.currentRecord();
            CGFloat top = y(static_cast<double>(set.toIntWithFieldName("avol")));
            UIColor colour = getCompareColor(set.toKAVFloatWithFieldName("zjcj"), set.toKAVFloatWithFieldName("jrkp"));
            CGFloat left = std::round(x0 + s * static_cast<CGFloat>(i));
            // Bars one point wide or less are stroked as a line instead of filled.
            if (w > 1)
                fillRectWithColor(c, colour, left, top, w, bottomY - top);
            else
                drawLineWithRoundCap(c, colour, left, top, left, bottomY, item.ITEM_LINEWIDTH);
        }
    } else if (m_techValue == "MACD") {
        // MACD fields are found by position: 16 and 15 are lines, 14 the histogram. Each is
        // checked against the field count, so a shorter set draws what it has. The histogram comes
        // last and lies over the lines.
        if (set.fieldCount() > 16)
            drawLineWithContext(c, data, item, set.getFieldNameAtIndex(16), getChartColor(33), 1, R, maxPrice, minPrice);
        if (set.fieldCount() > 15)
            drawLineWithContext(c, data, item, set.getFieldNameAtIndex(15), getChartColor(34), 1, R, maxPrice, minPrice);
        // When the range excludes zero, the line sits on the nearer edge: for values 5 to 20 it is
        // the bottom, and bars grow from there.
        CGFloat zero = inside(y(0));
        drawDashedLine(c, 4, 2, pattern("stocklist_bg_grey.png"), R.origin.x, zero, CGRectGetMaxX(R), zero, 1);
        if (set.fieldCount() > 14) {
            for (set.fetchFirst(); !set.isEOF(); set.fetchNext()) {
                std::optional<KAVFloat> v = set.toKAVFloatAtIndex(14);
                if (!v)
                    continue;
                CGFloat left = x0 + s * static_cast<CGFloat>(set.currentRecord());
                CGFloat valueY = inside(y(static_cast<double>(v->value())));
                if (!CGRectContainsPoint(R, CGPointMake(left, valueY)))
                    continue;
                Bar bar = macdBar(left, w, zero, valueY, v->value());
                UIColor colour = pattern(bar.rising ? "stocklist_bg_red.png" : "stocklist_bg_green.png");
                if (w > 1)
                    fillRectWithColor(c, colour, bar.rect.origin.x, bar.rect.origin.y, bar.rect.size.width, bar.rect.size.height);
                else
                    drawLineWithRoundCap(c, colour, left, zero, left, valueY, 1);
            }
        }
    } else if (m_techValue == "BOLL" || m_techValue == "SAR") {
        // The indicator shares the price scale: small bars of the prices under it.
        KAVKXItem small = item;
        small.ITEM_TYPE = 2;
        small.ITEM_LINEWIDTH = 1;
        KAVKXChart plain;
        // Of its own state the bar painter reads only the period; without this the fresh object
        // would place separators by its default, the day period.
        plain.setKxType(m_kxType);
        plain.drawKXLineWithContext(c, data, small, R, maxPrice, minPrice, false);
        if (m_techValue == "BOLL") {
            drawLineWithContext(c, data, small, "BOLL1", getChartColor(36), 1, R, maxPrice, minPrice);
            drawLineWithContext(c, data, small, "BOLL2", getChartColor(37), 1, R, maxPrice, minPrice);
            drawLineWithContext(c, data, small, "BOLL3", getChartColor(38), 1, R, maxPrice, minPrice);
        } else if (set.fieldsIndexWithName("SAR1") >= 0) {
            for (set.fetchFirst(); !set.isEOF(); set.fetchNext()) {
                std::optional<KAVFloat> sar = set.toKAVFloatWithFieldName("SAR1");
                if (!sar)
                    continue;
                CGFloat x = x0 + s * static_cast<CGFloat>(set.currentRecord());
                CGFloat yy = y(static_cast<double>(sar->value()));
                // Half the bar width is the diamond's reach both ways: with a width of 6, x 30 and
                // y 50, the corners are (30,50), (33,53), (36,50) and (33,47).
                CGFloat u = w / 2;
                c.setFillColor(getCompareColor(sar, set.toKAVFloatWithFieldName("zjcj")));
                c.beginPath();
                c.moveToPoint(x, yy);
                c.addLineToPoint(x + u, yy + u);
                c.addLineToPoint(x + w, yy);
                c.addLineToPoint(x + u, yy - u);
                c.closePath();
                c.fillPath();
            }
        }
    } else if (set.fieldCount() >= 15) {
        // One colour per line in field order, stopping at the last field: a set of 17 fields draws
        // fields 14 to 16 with the first three colours.
        const uint64_t colours[5] = { 33, 34, 35, 29, 38 };
        for (int64_t k = 0; k < 5 && 14 + k < set.fieldCount(); ++k)
            drawLineWithContext(c, data, item, set.getFieldNameAtIndex(14 + k), getChartColor(colours[k]), 1, R, maxPrice, minPrice);
    }
    set.fetchFirst();

    const UIFont font = UIFont::fontWithName("Arial", 13);
    // The measured width places the name so that it ends about 7 points before the right edge:
    // with the edge at 300 and text 40 wide, it starts at 253. Drawn last, it stays on top of the
    // indicator.
    CGSize size = sizeOfChartText(m_techValue, font);
    drawChartTextInRect(c, m_techValue, font, UIColor::cyanColor(), kCGTextFill, NSTextAlignmentLeft,
        std::round(CGRectGetMaxX(R) - size.width - 7), std::round(R.origin.y) - 1, std::round(size.width) + 2, std::round(size.height) + 1);
}
