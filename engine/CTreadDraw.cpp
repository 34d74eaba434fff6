/*
 * Paints an intraday chart: a price pane above a volume pane on a common time axis, with a cross
 * hair on top. The setters store the data and rebuild the axes it affects; OnDraw runs Layout only
 * for a new rectangle and then draws from the stored axes. SetTrendData resets the price range, so
 * SetPriceRange has to follow it, while SetVolumeTexts belongs before it because the average text
 * is copied when the volume axis is built. Axis positions come from the pane rectangles, which
 * Layout sets, so Layout builds the axes again when there is data.
 */
#include "engine/CTreadDraw.h"

#include "engine/CTimePh.h"
#include "engine/ChartCrossHairGrid.h"
#include "engine/PhFormat.h"
#include "engine/PhText.h"
#include "engine/RMQTTreadView.h"

#include <algorithm>

namespace {

constexpr float kSmallestPositiveFloat = 1.1754944e-38f;
constexpr int32_t kTimeDivisions = 20;
constexpr int64_t kStepSeconds = 120;

// One trading span of the day and the time labelled inside it (hour, minute each).
struct TradingSpan {
    // The label time has to fall on a two-minute step from the start, because BuildXAxis looks for
    // equality: 10:30 is 60 minutes after 9:30, so step 30.
    int startHour, startMinute, endHour, endMinute, labelHour, labelMinute;
};

constexpr TradingSpan kLongDay[2] = { { 9, 30, 12, 0, 11, 0 }, { 13, 0, 16, 0, 15, 0 } };
constexpr TradingSpan kDay[2] = { { 9, 30, 11, 30, 10, 30 }, { 13, 0, 15, 0, 14, 0 } };

int64_t secondsOf(int hour, int minute) { return CTimePh(2000, 1, 1, hour, minute, 0).GetTime(); }

CAxisDivide timeDivision(int32_t pos, const char16_t* text)
{
    CAxisDivide d;
    d.pos = pos;
    wideStrCopyN(d.text, 32, text);
    d.kind = 1;
    d.level = 1;
    d.format = DT_PH_CENTER | DT_PH_VCENTER;
    d.colour = CTreadDraw::kLabel;
    return d;
}

} // namespace

CTreadDraw::CTreadDraw() = default;
CTreadDraw::~CTreadDraw() = default;

void CTreadDraw::Invalidate(const T_phRect*)
{
    // What the layout sets up while painting is drawn in that same pass: its grids ask for nothing more.
    if (!m_painting)
        invalidateTreadView();
}

int32_t CTreadDraw::GetCharSize(int32_t fontSize) { return m_DCPhMem.GetCharSize(fontSize); }

void CTreadDraw::GetTextExtent(int32_t fontSize, const char16_t* text, int32_t length, int32_t& width, int32_t& height)
{
    m_DCPhMem.GetTextExtent(fontSize, text, length, width, height);
}

int32_t CTreadDraw::CreateChart()
{
    if (!prepareChartGrid(m_pGridCtrlCurTrend, this, 8, 1, true))
        return 0;
    static const char16_t* const labels[4] = { u"时间", u"价格", u"均价", u"成交" };
    // Rows go in pairs: an even row r holds labels[r / 2], so row 2 gets labels[1], and the odd
    // row below is right-aligned for a value whose text is not set here.
    for (int32_t r = 0; r < 8; ++r) {
        CGridCellBase* cell = m_pGridCtrlCurTrend->GetCell(r, 0);
        if (!cell)
            continue;
        cell->SetFontSize(14);
        if (r % 2 == 0) {
            cell->SetFormat(DT_PH_VCENTER);
            cell->SetTextClr(0x4e45c9);
            cell->SetText(labels[r / 2]);
        } else {
            cell->SetFormat(DT_PH_VCENTER | DT_PH_RIGHT);
        }
    }
    if (CGridCellBase* cell = m_pGridCtrlCurTrend->GetCell(1, 0))
        cell->SetTextClr(0xffd8c8);
    sizeChartGridEvenly(*m_pGridCtrlCurTrend);
    return 1;
}

void CTreadDraw::OnDraw(const T_phRect& rect, IDCBackend* context)
{
    m_DCPhMem.SetContext(context);
    m_painting = true;
    if (!(rect == m_rectPaint))
        Layout(rect);
    DrawChart();
    m_painting = false;
    m_DCPhMem.SetContext(nullptr);
}

void CTreadDraw::SetTrendData(const phvector<TreadData>& points)
{
    // An empty set leaves the previous points and axes in place.
    if (points.m_iCur == 0)
        return;
    m_vTreadData.Assign(points);
    m_fPriceMax = kSmallestPositiveFloat;
    m_fVolumeMax = kSmallestPositiveFloat;
    m_fPriceMin = kPhNoValue;
    for (int32_t i = 0; i < count(); ++i)
        m_fVolumeMax = std::max(m_fVolumeMax, float(m_vTreadData.m_pData[i].m_iVolume));
    BuildXAxis();
    BuildVolumeAxis(0, m_fVolumeMax);
}

void CTreadDraw::SetVolumeTexts(const char16_t* avgVolume, const char16_t* maxVolume)
{
    m_szAvgVolume[0] = m_szMaxVolume[0] = 0;
    wideStrCopyN(m_szAvgVolume, 32, avgVolume ? avgVolume : u"");
    wideStrCopyN(m_szMaxVolume, 32, maxVolume ? maxVolume : u"");
}

void CTreadDraw::SetPriceRange(float top, float bottom)
{
    m_fPriceMax = top;
    m_fPriceMin = bottom;
    // The order turns round here: this method takes the top first, BuildPriceAxis the bottom.
    BuildPriceAxis(bottom, top);
}

// ---- Layout and axes ----

void CTreadDraw::Layout(const T_phRect& rect)
{
    m_rectPaint = m_rectTrend = rect;
    auto L = static_cast<int32_t>(rect.left), T = static_cast<int32_t>(rect.top);
    auto R = static_cast<int32_t>(rect.right), B = static_cast<int32_t>(rect.bottom);
    int32_t c = padTextHeight(GetCharSize(10), 0);
    int32_t* X = m_aiXTrend;
    int32_t* Y = m_aiYTrend;
    X[0] = X[1] = L;
    X[2] = R + 1;
    Y[0] = T;
    Y[1] = T + 7;
    // The price pane gets about three fifths of the height, and a band of 15 pixels for the time
    // labels separates it from the volume: T = 0 and B = 299 give u = 180, price down to 177 and
    // volume from 192.
    int32_t u = T + (B - T + 1) * 3 / 5;
    Y[2] = u - 3;
    Y[3] = u + 12;
    Y[5] = B + 1;
    // One text height c is kept free under the volume pane; the pane's bottom, Y[5] - c, equals
    // the Y[4] - 1 where DrawVolumePane strokes its base line.
    Y[4] = Y[5] + 1 - c;
    m_ChartGridPrice.m_rectDraw = { float(X[0]), float(Y[1]), float(X[2] - 1), float(Y[2]) };
    m_ChartGridVolume.m_rectDraw = { float(X[0]), float(Y[3]), float(X[2] - 1), float(Y[5] - c) };
    if (m_pGridCtrlCurTrend) {
        m_pGridCtrlCurTrend->SetRect({ float(X[0]), float(Y[1]), 50, float(T + (c - 2) * (8 - 2) + 6) });
        sizeChartGridEvenly(*m_pGridCtrlCurTrend);
    }
    // The axes depend on the panes' size: a first paint after the data, or a new size, places them anew.
    if (count() > 0) {
        BuildXAxis();
        BuildVolumeAxis(0, m_fVolumeMax);
        BuildPriceAxis(m_fPriceMin, m_fPriceMax);
    }
}

void CTreadDraw::BuildXAxis()
{
    CChartGrid& price = m_ChartGridPrice;
    price.m_aXAxisDivide.SetSize(0);
    price.m_aXAxisNode.SetSize(0);
    if (count() > 0) {
        const int32_t n = nodeCount();
        price.m_aXAxisDivide.SetSize(kTimeDivisions);
        price.m_aXAxisNode.SetSize(n);
        auto paneLeft = static_cast<int32_t>(price.m_rectDraw.left), paneRight = static_cast<int32_t>(price.m_rectDraw.right);
        // Width of one step over the pixels from paneLeft + 1 to paneRight - 3: with paneLeft = 0,
        // paneRight = 304 and n = 101 it is 301 / 100 = 3.01.
        float w = float((paneRight - 3) - (paneLeft + 1) + 1) / float(n - 1);
        const TradingSpan* spans = n == kLongDayNodes ? kLongDay : kDay;
        int32_t k = 0, divisions = 0;
        auto divide = [&](int32_t node, const char16_t* text) {
            if (divisions < kTimeDivisions)
                price.m_aXAxisDivide.m_pData[divisions++] = timeDivision(price.m_aXAxisNode.m_pData[node].centre, text);
        };
        for (int s = 0; s < 2; ++s) {
            const TradingSpan& span = spans[s];
            int64_t label = secondsOf(span.labelHour, span.labelMinute);
            // Both ends of a span count: 9:30 to 11:30 gives 61 steps, as does 13:00 to 15:00. k
            // runs on across the spans, so the midday break takes no width, and filling stops at n
            // nodes.
            for (int64_t t = secondsOf(span.startHour, span.startMinute); t <= secondsOf(span.endHour, span.endMinute);
                 t += kStepSeconds, ++k) {
                if (k >= n)
                    break;
                CAxisNode& node = price.m_aXAxisNode.m_pData[k];
                // A node begins where the one before ended, so no gaps arise. Node 0 has no width;
                // with the step of 3.01 from above, node 1 runs from 1 to int(1 + 3.01) = 4 and
                // its centre is 2.
                int32_t left = k == 0 ? paneLeft + 1 : price.m_aXAxisNode.m_pData[k - 1].right;
                int32_t right = k == n - 1 ? paneRight - 3 : static_cast<int32_t>(float(paneLeft + 1) + w * float(k));
                left = std::min(left, right);
                node.left = static_cast<int16_t>(left);
                node.right = static_cast<int16_t>(right);
                // The first and last centres sit on the outer edges, so a line through the centres
                // spans the whole width.
                node.centre = static_cast<int16_t>(k == 0 ? left : k == n - 1 ? right : (left + right) / 2);
                node.value = k;
                if (t == label) {
                    char16_t text[16];
                    formatWideText(text, 16, u"%02d:%02d", span.labelHour, span.labelMinute);
                    divide(k, text);
                }
                if (k == n / 2)
                    divide(k, u"13:00");
            }
        }
    }
    // Copies of the price axis: both panes have the same left and right, so a point's price and
    // volume stand above each other.
    m_ChartGridVolume.m_aXAxisDivide.Assign(price.m_aXAxisDivide);
    m_ChartGridVolume.m_aXAxisNode.Assign(price.m_aXAxisNode);
}

void CTreadDraw::BuildPriceAxis(float bottom, float top)
{
    CChartGrid& price = m_ChartGridPrice;
    // Without a usable range the axis falls back to 0 to 1 and its five divisions are made without
    // texts.
    bool valid = top > bottom && bottom > 0 && top > 0;
    if (valid)
        price.SetValueRange(bottom, top);
    else
        price.SetValueRange(0, 1);
    price.m_aYAxisDivide.SetSize(0);
    float lo = valid ? bottom : 0, hi = valid ? top : 1;
    float s = (hi - lo) / 4;
    const float values[5] = { lo, lo + s, (lo + hi) / 2, lo + 3 * s, hi };
    const uint32_t colours[5] = { kLabelFall, kLabelFall, kLabel, kLabelRise, kLabelRise };
    const uint32_t formats[5] = { DT_PH_BOTTOM, DT_PH_VCENTER, DT_PH_VCENTER, DT_PH_VCENTER, 0 };
    auto decimals = static_cast<unsigned>(count() > 0 ? m_vTreadData.m_pData[0].m_cDecimals : 2);
    for (int32_t i = 0; i < 5; ++i) {
        CAxisDivide div;
        // The ends are pinned to the pane's edges rather than computed, so rounding cannot move
        // them off the frame.
        div.pos = i == 0 ? static_cast<int32_t>(price.m_rectDraw.bottom)
            : i == 4   ? static_cast<int32_t>(price.m_rectDraw.top)
                       : price.ValueToY(values[i]);
        div.kind = i == 2 ? 4 : 1;
        div.level = 1;
        div.colour = div.colour2 = colours[i];
        div.format = div.format2 = formats[i];
        // Only bottom, middle and top get texts. A value of 11 against m_fZrsp = 10 gives a change
        // of (11 - 10) * 100 / 10 = 10; a zero m_fZrsp would mean dividing by zero, so the change
        // is left out.
        if (valid && i % 2 == 0) {
            formatNumberWithUnit(decimals, div.text, true, false, false, values[i]);
            // The change against the previous close; kept for the labels, not drawn.
            if (m_fZrsp != 0)
                formatNumberWithUnit(2, div.text2, false, false, true, (values[i] - m_fZrsp) * 100 / m_fZrsp);
        }
        price.m_aYAxisDivide.Add(div);
    }
}

void CTreadDraw::BuildVolumeAxis(float bottom, float top)
{
    CChartGrid& volume = m_ChartGridVolume;
    if (top <= 0) {
        bottom = 0;
        top = 10;
    }
    volume.SetValueRange(bottom, top);
    volume.m_aYAxisDivide.SetSize(0);
    CAxisDivide low, middle, high;
    for (CAxisDivide* d : { &low, &middle, &high }) {
        d->kind = 1;
        d->level = 1;
        d->colour = d->colour2 = kLabel;
    }
    low.pos = static_cast<int32_t>(volume.m_rectDraw.bottom);
    low.format = DT_PH_BOTTOM | DT_PH_RIGHT;
    low.format2 = DT_PH_BOTTOM;
    // Half the top is the middle because both callers pass 0 as bottom; the text beside it is the
    // average handed in, not top / 2.
    middle.pos = volume.ValueToY(top / 2);
    middle.format = middle.pos == static_cast<int32_t>(volume.m_rectDraw.bottom) - 1 ? DT_PH_BOTTOM : DT_PH_VCENTER;
    wideStrCopyN(middle.text, 32, m_szAvgVolume);
    high.pos = static_cast<int32_t>(volume.m_rectDraw.top);
    high.format = DT_PH_RIGHT;
    high.format2 = 0;
    volume.m_aYAxisDivide.Add(low);
    volume.m_aYAxisDivide.Add(middle);
    volume.m_aYAxisDivide.Add(high);
}

// ---- Painting ----

void CTreadDraw::DrawChart()
{
    CDCPh& dc = m_DCPhMem;
    dc.SetBrushColor(kBackground);
    dc.FillRect(m_rectPaint);
    DrawPricePane();
    DrawVolumePane();
    DrawTimeLabels();
    DrawCrossHair();
}

void CTreadDraw::DrawPricePane()
{
    CDCPh& dc = m_DCPhMem;
    CChartGrid& price = m_ChartGridPrice;
    const int32_t* X = m_aiXTrend;
    const int32_t* Y = m_aiYTrend;
    dc.SetAntialias(false);
    price.DrawGrid(dc, kGrid);
    dc.SetPenColor(kGrid);
    dc.MoveTo(X[1], Y[1]);
    dc.LineTo(X[0], Y[1]);
    dc.LineTo(X[0], Y[2]);
    dc.LineTo(X[1], Y[2]);
    if (count() > 0) {
        price.DrawTrendArea(dc, kArea, m_vTreadData, count(), 0);
        price.SetValueRange(m_fPriceMax, m_fPriceMin);
        price.DrawPriceLine(dc, kPriceLine, m_vTreadData, count() - 1, 0, count(), 0);
        if (m_stkClass != 2) {
            price.SetValueRange(m_fPriceMax, m_fPriceMin);
            price.DrawAverageLine(dc, kAverageLine, m_vTreadData, count() - 1, 0, count(), 0);
        }
    }
    price.DrawAxisText(dc, price.m_aYAxisDivide, { 0, 0, 100, 100 }, true, 15);
}

void CTreadDraw::DrawVolumePane()
{
    CDCPh& dc = m_DCPhMem;
    CChartGrid& volume = m_ChartGridVolume;
    const int32_t* X = m_aiXTrend;
    const int32_t* Y = m_aiYTrend;
    dc.SetAntialias(false);
    volume.DrawGrid(dc, kGrid);
    dc.SetPenColor(kGrid);
    dc.MoveTo(X[0], Y[3]);
    dc.LineTo(X[0], Y[4] - 1);
    dc.LineTo(X[1], Y[4] - 1);
    if (count() > 0)
        volume.DrawTrendVolume(dc, kPriceLine, m_vTreadData, count(), 0);
    volume.DrawAxisText(dc, volume.m_aYAxisDivide, { 0, 0, 100, 100 }, true, 15);
}

void CTreadDraw::DrawTimeLabels()
{
    const int32_t* X = m_aiXTrend;
    const int32_t* Y = m_aiYTrend;
    // The band is the gap between the panes widened by 2 on either side, 175 to 194 in the example
    // in Layout.
    m_ChartGridPrice.DrawAxisText(m_DCPhMem, m_ChartGridPrice.m_aXAxisDivide,
        { float(X[1]), float(Y[2] - 2), float(X[2] - 1), float(Y[3] + 2) }, false, 1);
}

void CTreadDraw::DrawCrossHair()
{
    // The index is checked against the present count, as new points can be fewer than when it was
    // set.
    if (!m_pGridCtrlCurTrend || !m_bShowCurTrend || m_iCurTrend < 0 || m_iCurTrend >= count())
        return;
    CDCPh& dc = m_DCPhMem;
    const T_phRect& price = m_ChartGridPrice.m_rectDraw;
    const T_phRect& volume = m_ChartGridVolume.m_rectDraw;
    int32_t x = m_ChartGridPrice.GetNodeCenter(m_iCurTrend);
    dc.SetPenColor(kCrossHair);
    // Two separate strokes, so the line does not run through the time labels between the panes.
    dc.DrawLine(x, int32_t(price.top + 1), x, int32_t(price.bottom - 1));
    dc.DrawLine(x, int32_t(volume.top + 1), x, int32_t(volume.bottom - 1));
    m_fRadarInfoPosX = float(x);
    // A finger below the price pane holds the line at that pane's lower edge: with Y[2] = 177, a y
    // of 250 draws at 177.
    int32_t y = std::min(m_pointCur.y, m_aiYTrend[2]);
    dc.DrawLine(int32_t(volume.left + 1), y, int32_t(volume.right - 1), y);
}
