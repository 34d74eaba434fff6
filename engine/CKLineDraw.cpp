/*
 * Draws a stock chart in two panes, candles with overlay lines above and volume or an indicator
 * below, for a window of consecutive records. SetKLineData stores the records and places the
 * window. OnDraw lays out the panes if the rectangle changed; DrawChart then computes value
 * ranges, builds the axes from them and paints, in that order, since each step reads what the one
 * before left in the members. Measuring and painting go through m_DCPhMem, which has a context
 * only while OnDraw runs.
 */
#include "engine/CKLineDraw.h"

#include "engine/ChartCrossHairGrid.h"
#include "engine/PhFormat.h"
#include "engine/PhText.h"
#include "engine/RMQTKLineView.h"
#include "network/PhTime.h"

#include <algorithm>
#include <cmath>
#include <cstring>

// DrawCrossHair prints the month and day below as a tag when this is 1, and leaves the tag out for
// any other value.
int32_t g_iShowDateTag = 0;
int32_t g_iCurMonth = 0;
int32_t g_iCurDay = 0;

void resetKLineGlobalsForTesting()
{
    g_iShowDateTag = 0;
    g_iCurMonth = 0;
    g_iCurDay = 0;
}

namespace {

// Starting value for the maxima in ComputeRange. A price maximum still equal to it means that no
// price was found.
constexpr float kSmallestPositive = 1.1754944e-38f;
// Record times are midnight in China; the calendar functions apply no zone.
constexpr int64_t kChinaOffsetSeconds = 28800;

// The first record speaks for all of them; the fallback serves an empty list.
int32_t recordDecimals(const phvector<CKLine>& records, int32_t fallback)
{
    return records.m_iCur > 0 ? records.m_pData[0].m_cDecimals : fallback;
}

} // namespace

CKLineDraw::CKLineDraw() = default;
CKLineDraw::~CKLineDraw() = default;

void CKLineDraw::Invalidate(const T_phRect*)
{
    // What the layout sets up while painting is drawn in that same pass: its grids ask for nothing more.
    if (!m_painting)
        invalidateKLineView();
}

int32_t CKLineDraw::GetCharSize(int32_t fontSize) { return m_DCPhMem.GetCharSize(fontSize); }

void CKLineDraw::GetTextExtent(int32_t fontSize, const char16_t* text, int32_t length, int32_t& width, int32_t& height)
{
    m_DCPhMem.GetTextExtent(fontSize, text, length, width, height);
}

// SAR and BOLL are drawn over the candles, so the lower pane goes on showing volume with them.
bool CKLineDraw::isVolumeCode() const
{
    return m_sIndexType.empty() || m_sIndexType == "SAR" || m_sIndexType == "BOLL";
}

void CKLineDraw::OnDraw(const T_phRect& rect, IDCBackend* context)
{
    // The context must be set before Layout, which measures text through it.
    m_DCPhMem.SetContext(context);
    m_painting = true;
    // The layout is kept until a different rectangle arrives, so repaints of the same size skip
    // it.
    if (!(rect == m_rectPaint))
        Layout(rect);
    DrawChart();
    m_painting = false;
    m_DCPhMem.SetContext(nullptr);
}

// Replaces the records. Within the same period the window stays where the user left it if it still
// fits; a new period starts again at the newest records.
void CKLineDraw::SetKLineData(const phvector<CKLine>& records, const std::string& indexType, const char16_t* circleType)
{
    m_kLineData.Assign(records);
    // This has to be compared before the stored period is overwritten at the end.
    bool newPeriod = wideStrCmp(circleType, m_szCircleType) != 0;
    int32_t n = m_iNodeCountPerScreen;
    // A new period fills the view at the current zoom step: a width of 300 with candles 6 wide
    // gives 50, which is then limited to the number of records.
    if (newPeriod)
        n = m_iViewWidth / kCandleWidths[m_iStartSet];
    int32_t total = count();
    n = std::min(n, total);
    m_iNodeCountPerScreen = static_cast<int16_t>(n);
    // The window moves to the end when it would run past the last record or the period is new: 120
    // records with 50 on screen give start 70 and current record 119. With no records the current
    // one becomes -1, which the drawing methods check for.
    if (total < m_startPos + n || newPeriod) {
        m_startPos = static_cast<int16_t>(total - n);
        m_iCurKLine = static_cast<int16_t>(total - 1);
    }
    m_sIndexType = indexType;
    m_szCircleType[0] = 0;
    wideStrCopyN(m_szCircleType, 16, circleType);
}

// ---- Layout ----

void CKLineDraw::Layout(const T_phRect& rect)
{
    m_rectPaint = m_rectKLine = rect;
    auto L = static_cast<int32_t>(rect.left), T = static_cast<int32_t>(rect.top);
    auto R = static_cast<int32_t>(rect.right), B = static_cast<int32_t>(rect.bottom);
    // One text row: the height of the title strip, and also the space kept free under the lower
    // pane.
    int32_t c = padTextHeight(GetCharSize(10), 0);
    int32_t w = 0, h = 0;
    GetTextExtent(10, u"8888.88", 7, w, h);
    int32_t e = w + 2;
    // The title grid takes three such columns. If one would need more than a quarter of the width,
    // the column width becomes 0: 42 is too much for a view of 160, but fits one of 320.
    if (float(e) > float(R - L + 1) * 0.25f)
        e = 0;
    int32_t* X = m_aiXKLine;
    int32_t* Y = m_aiYKLine;
    X[0] = X[1] = L;
    X[2] = R + 1;
    Y[0] = T;
    Y[1] = Y[0] + c;
    // The split lies at three fifths of the height. For a top of 0 and a bottom of 199, u is 120,
    // so the price pane ends at 118 and the lower pane begins at 129.
    int32_t u = Y[0] + (B - T + 1) * 3 / 5;
    Y[2] = u - 1;
    Y[3] = u + 4;
    Y[5] = B + 1;
    Y[4] = Y[5] + 1 - c;
    m_ChartGridPrice.m_rectDraw = { float(X[0]), float(Y[1]), float(X[2] - 1), float(u - 2) };
    m_ChartGridVolume.m_rectDraw = { float(X[0]), float(u + 9), float(X[2] - 1), float(Y[5] - c) };
    m_rectVolumeTitle = { float(X[0]), float(u + 4), float(X[2] - 2), float(u + 4) };
    if (m_pGridCtrlTitle) {
        m_pGridCtrlTitle->SetRect({ float(X[0]), float(Y[0]), float(L + e * 3 - 1), float(Y[1] - 1) });
        sizeChartGridEvenly(*m_pGridCtrlTitle);
    }
    if (m_pGridCtrlCurKLine) {
        m_pGridCtrlCurKLine->SetRect({ float(X[0]), float(Y[1]), 50, float(Y[1] + (c - 2) * (16 - 2) + 2) });
        sizeChartGridEvenly(*m_pGridCtrlCurKLine);
    }
}

// ---- Scales ----

void CKLineDraw::DrawChart()
{
    float priceMin = m_ChartGridPrice.m_fValueMin, priceMax = m_ChartGridPrice.m_fValueMax;
    float lowerMin = m_ChartGridVolume.m_fValueMin, lowerMax = m_ChartGridVolume.m_fValueMax;
    int32_t n = m_iNodeCountPerScreen;
    // The window must lie wholly inside the records, because ComputeRange indexes them without
    // checking.
    bool computed = count() > 0 && m_startPos >= 0 && m_startPos <= count() - n;
    if (computed)
        ComputeRange(priceMin, priceMax, lowerMin, lowerMax);
    BuildXAxis();
    // With records present but a window outside them, both value axes keep their last state. With
    // no records they are rebuilt from the stored ranges.
    if (computed || count() == 0) {
        BuildPriceAxis(priceMin, priceMax);
        BuildLowerAxis(lowerMin, lowerMax);
    }
    CDCPh& dc = m_DCPhMem;
    dc.SetBrushColor(kBackground);
    // The background covers the whole rectangle, so it has to come before everything else that is
    // painted.
    dc.FillRect(m_rectPaint);
    DrawPricePane();
    DrawLowerPane();
    DrawTitles();
    DrawCrossHair();
    DrawDateLabels();
}

// Finds the lowest and highest value of each pane over the window and prepares the volume or
// indicator texts, of which BuildLowerAxis uses the upper one.
void CKLineDraw::ComputeRange(float& priceMin, float& priceMax, float& lowerMin, float& lowerMax)
{
    priceMin = kPhNoValue;
    priceMax = kSmallestPositive;
    lowerMin = kPhNoValue;
    lowerMax = kSmallestPositive;
    bool volume = isVolumeCode();
    int32_t n = m_iNodeCountPerScreen;
    for (int32_t i = m_startPos; i < m_startPos + n; ++i) {
        const CKLine& r = m_kLineData.m_pData[i];
        priceMin = std::min(priceMin, r.m_fLow);
        priceMax = std::max(priceMax, r.m_fHigh);
        // The lines and dots over the candles are scaled with them, or an average far from the window's
        // prices would be drawn flat along the pane's edge; a missing value stays out.
        for (float v : overlayValues(r)) {
            // Both markers stand for a missing value; overlayValues itself fills unused places
            // with -1.
            if (v == -1 || v == kPhNoValue || !std::isfinite(v))
                continue;
            priceMin = std::min(priceMin, v);
            priceMax = std::max(priceMax, v);
        }
        if (volume) {
            auto v = float(r.m_iVolume);
            // The volume scale starts at 1 whatever the smallest volume is, so bar heights can be
            // compared with each other.
            if (v < lowerMin)
                lowerMin = 1;
            if (v > lowerMax) {
                lowerMax = v;
                // The record is remembered so that the axis can show the volume text the server
                // sent for it.
                m_maxVolumeIndex = i;
            }
        } else {
            for (float v : { r.m_fIndex1, r.m_fIndex2, r.m_fIndex3 }) {
                lowerMin = std::min(lowerMin, v);
                lowerMax = std::max(lowerMax, v);
            }
        }
    }
    // Without usable prices the range becomes 0 to 0, which BuildPriceAxis treats as flat.
    if (priceMin == kPhNoValue || priceMax == kSmallestPositive)
        priceMin = priceMax = 0;
    m_szMaxVolume[0] = m_szAvgVolume[0] = 0;
    if (volume) {
        // The index is a member and can outlast the records it was found in, hence the check
        // against the present count.
        if (m_maxVolumeIndex >= 0 && m_maxVolumeIndex < count()) {
            const CKLine& top = m_kLineData.m_pData[m_maxVolumeIndex];
            wideStrCopyN(m_szMaxVolume, 32, top.m_szVolume);
            // Half of the largest volume, in the same unit: 3.4 gives 1.7, followed by the unit
            // character. The length test leaves room for that character and the terminator.
            formatNumberWithUnit(unsigned(top.m_iVolumeUnit), m_szAvgVolume, false, false, false, top.m_fVolume / 2);
            int32_t len = wideStrLen(m_szAvgVolume);
            if (top.m_wVolumeUnit && len < 31) {
                m_szAvgVolume[len] = top.m_wVolumeUnit;
                m_szAvgVolume[len + 1] = 0;
            }
        }
    } else {
        formatNumberWithUnit(2, m_szMaxVolume, false, true, false, lowerMax);
        formatNumberWithUnit(2, m_szAvgVolume, false, true, false, lowerMax / 2);
    }
}

// Gives the values that DrawPricePane puts over the candles for the same code, so that the scale
// covers what is drawn. A new overlay has to be added in both places.
std::array<float, 3> CKLineDraw::overlayValues(const CKLine& r) const
{
    if (m_sIndexType == "BOLL")
        return { r.m_fBoll, r.m_fBollUpper, r.m_fBollLower };
    if (m_sIndexType == "SAR")
        return { r.m_fSar, -1, -1 };
    return { r.m_fMA5, r.m_fMA10, r.m_fMA30 };
}

void CKLineDraw::BuildXAxis()
{
    CChartGrid& price = m_ChartGridPrice;
    price.m_aXAxisDivide.SetSize(0);
    price.m_aXAxisNode.SetSize(0);
    int32_t n = m_iNodeCountPerScreen;
    if (count() > 0 && n > 0) {
        auto paneLeft = static_cast<int32_t>(price.m_rectDraw.left), paneRight = static_cast<int32_t>(price.m_rectDraw.right);
        // Fewer than 15 records get a fixed width of 7 instead of being stretched over the pane.
        // Otherwise they share the inner width: a pane from 0 to 301 with 50 records gives 298 /
        // 50 = 5.96.
        float w = n < 15 ? 7.0f : float((paneRight - 1) - (paneLeft + 1) + 1 - 2) / float(n);
        price.m_aXAxisNode.SetSize(n);
        for (int32_t i = 0; i < n; ++i) {
            CAxisNode& node = price.m_aXAxisNode.m_pData[i];
            int32_t left = i == 0 ? paneLeft + 1 : price.m_aXAxisNode.m_pData[i - 1].right + 1;
            // Each right edge is worked out from the pane's left side with the unrounded width, so
            // rounding errors do not add up. A width of 5.96 from pane left 0 gives nodes 1 to 6,
            // 7 to 12 and 13 to 18.
            auto right = static_cast<int32_t>(float(paneLeft + 1) + w * float(i + 1) + 0.5f - 1);
            // When nodes are narrower than a pixel, the left edge could pass the right one; it is
            // pulled back.
            left = std::min(left, right);
            node.left = static_cast<int16_t>(left);
            node.right = static_cast<int16_t>(right);
            node.centre = static_cast<int16_t>((left + right) / 2);
            // The node carries the index of its record, not its place in the window.
            node.value = m_startPos + i;
        }
        CAxisDivide first, last;
        first.pos = price.m_aXAxisNode.m_pData[0].left;
        last.pos = price.m_aXAxisNode.m_pData[n - 1].right;
        price.m_aXAxisDivide.Add(first);
        price.m_aXAxisDivide.Add(last);
    }
    // The lower pane takes over the same nodes, so each bar stands exactly under its candle.
    // Without records both lists end up empty.
    m_ChartGridVolume.m_aXAxisDivide.Assign(price.m_aXAxisDivide);
    m_ChartGridVolume.m_aXAxisNode.Assign(price.m_aXAxisNode);
}

void CKLineDraw::BuildPriceAxis(float p, float q)
{
    CChartGrid& price = m_ChartGridPrice;
    // A margin of 15 percent on each side keeps the candles off the edges: prices from 10 to 12
    // give an axis from 9.7 to 12.3.
    float d = (q - p) * 0.15f, lo = p - d, hi = q + d;
    bool flat = lo >= hi;
    if (flat) {
        lo = 1;
        hi = 9;
    }
    price.SetValueRange(lo, hi);
    price.m_aYAxisDivide.SetSize(0);
    float s = (hi - lo) / 4;
    const uint32_t colours[5] = { kFall, kFall, 0, kRise, kRise };
    const uint32_t formats[5] = { DT_PH_BOTTOM, DT_PH_VCENTER, DT_PH_VCENTER, DT_PH_VCENTER, 0 };
    auto decimals = static_cast<unsigned>(recordDecimals(m_kLineData, 2));
    for (int32_t i = 0; i < 5; ++i) {
        CAxisDivide div;
        // Lines stand at quarter steps, here 9.7, 10.35, 11, 11.65 and 12.3 for the range above.
        // The last takes hi itself, and both outer lines are pinned to the pane's edges, so
        // rounding cannot shift them.
        float value = i == 4 ? hi : lo + s * float(i);
        div.pos = i == 0 ? static_cast<int32_t>(price.m_rectDraw.bottom)
            : i == 4   ? static_cast<int32_t>(price.m_rectDraw.top)
                       : price.ValueToY(value);
        div.kind = 4;
        div.level = 1;
        div.colour = colours[i];
        div.format = formats[i];
        // Only the bottom, middle and top lines carry a price.
        if (!flat && i % 2 == 0)
            formatNumberWithUnit(decimals, div.text, true, false, false, value);
        price.m_aYAxisDivide.Add(div);
    }
}

void CKLineDraw::BuildLowerAxis(float a, float b)
{
    CChartGrid& lower = m_ChartGridVolume;
    lower.m_aYAxisDivide.SetSize(0);
    if (count() == 0)
        return;
    // An empty range is replaced so that it can be scaled. If all volumes are 0, the minimum is 1
    // and the maximum almost 0, and the axis becomes 0 to 10.
    if (a >= b) {
        a = 0;
        b = 10;
    }
    lower.SetValueRange(a, b);
    CAxisDivide bottom, middle, top;
    for (CAxisDivide* div : { &bottom, &middle, &top }) {
        div->kind = 4;
        div->level = 1;
        div->colour = 0;
    }
    bottom.pos = static_cast<int32_t>(lower.m_rectDraw.bottom);
    bottom.format = DT_PH_BOTTOM;
    middle.pos = lower.ValueToY(a + (b - a) / 2);
    middle.format = DT_PH_VCENTER;
    top.pos = static_cast<int32_t>(lower.m_rectDraw.top);
    top.format = 0;
    // The only text on this axis is the largest volume or indicator value, so ComputeRange must
    // have run first.
    wideStrCopyN(top.text, 32, m_szMaxVolume);
    lower.m_aYAxisDivide.Add(bottom);
    lower.m_aYAxisDivide.Add(middle);
    lower.m_aYAxisDivide.Add(top);
}

// ---- Painting ----

void CKLineDraw::windowValues(float CKLine::*field, phvector<float>& values) const
{
    int32_t n = m_iNodeCountPerScreen;
    values.SetSize(n);
    for (int32_t k = 0; k < n; ++k) {
        int32_t i = m_startPos + k;
        // Places outside the records get the no-value marker, so the list has one entry for each
        // place in the window.
        values.m_pData[k] = i >= 0 && i < count() ? m_kLineData.m_pData[i].*field : kPhNoValue;
    }
}

void CKLineDraw::drawWindowLine(CChartGrid& pane, float CKLine::*field, uint32_t colour)
{
    phvector<float> values;
    windowValues(field, values);
    pane.DrawLine(m_DCPhMem, colour, values, 0, 0, m_iNodeCountPerScreen);
}

void CKLineDraw::DrawPricePane()
{
    CDCPh& dc = m_DCPhMem;
    CChartGrid& price = m_ChartGridPrice;
    dc.SetAntialias(false);
    price.DrawGrid(dc, kGrid);
    dc.SetPenColor(kGrid);
    const int32_t* X = m_aiXKLine;
    const int32_t* Y = m_aiYKLine;
    // Layout gives X[0] and X[1] the same value, so only the stroke down the left edge has any
    // length.
    dc.MoveTo(X[1], Y[1]);
    dc.LineTo(X[0], Y[1]);
    dc.LineTo(X[0], Y[2] - 1);
    dc.LineTo(X[1], Y[2] - 1);
    int32_t n = m_iNodeCountPerScreen;
    if (count() > 0) {
        // DrawKLine is given the index after the window's last record, while DrawSAR below is
        // given the number of records.
        price.DrawKLine(dc, m_kLineData, count(), m_startPos, m_startPos + n, 0);
        auto line = [&](float CKLine::*field, uint32_t colour) { drawWindowLine(price, field, colour); };
        if (m_sIndexType == "BOLL") {
            line(&CKLine::m_fBoll, kLine1);
            line(&CKLine::m_fBollUpper, kLine2);
            line(&CKLine::m_fBollLower, kLine3);
        } else if (m_sIndexType == "SAR") {
            price.DrawSAR(dc, m_kLineData, count(), m_startPos, n);
        } else {
            line(&CKLine::m_fMA5, kLine1);
            line(&CKLine::m_fMA10, kLine2);
            line(&CKLine::m_fMA30, kLine3);
        }
    }
    // The axis text is painted last, so that candles and lines do not cover it.
    price.DrawAxisText(dc, price.m_aYAxisDivide, { 0, 0, 100, 100 }, true, 15);
}

void CKLineDraw::DrawLowerPane()
{
    CDCPh& dc = m_DCPhMem;
    CChartGrid& lower = m_ChartGridVolume;
    dc.SetAntialias(false);
    lower.DrawGrid(dc, kGrid);
    dc.SetPenColor(kGrid);
    if (count() == 0)
        return;
    int32_t n = m_iNodeCountPerScreen;
    auto line = [&](float CKLine::*field, uint32_t colour) { drawWindowLine(lower, field, colour); };
    const std::string& code = m_sIndexType;
    // MACD shows its first value as bars and the other two as lines over them.
    if (code == "MACD") {
        lower.DrawBars(dc, 0, 6, "MACD", m_kLineData, count(), m_startPos, n);
        line(&CKLine::m_fIndex2, kLine2);
        line(&CKLine::m_fIndex3, kLine1);
    } else if (code == "KDJ" || code == "RSI" || code == "WR" || code == "DMA" || code == "AROON" || code == "CCI") {
        // These codes are lines only: one for CCI, two for WR, DMA and AROON, three for KDJ and
        // RSI.
        line(&CKLine::m_fIndex1, kLine3);
        if (code != "CCI")
            line(&CKLine::m_fIndex2, kLine2);
        if (code == "KDJ" || code == "RSI")
            line(&CKLine::m_fIndex3, kLine1);
    } else {
        // Whatever is not listed above is drawn as bars, including the codes that keep the volume
        // in this pane.
        lower.DrawBars(dc, 0, 0, code.c_str(), m_kLineData, count(), m_startPos, n);
    }
    dc.SetAntialias(true);
    // The label's box is 80 wide and 190 high from the pane's top-left corner (taken as right and bottom
    // edges, it ended above its top on the stock detail and drew nothing).
    const float x = float(m_aiXKLine[0] + 1), y = float(m_aiYKLine[3]);
    lower.DrawAxisText(dc, lower.m_aYAxisDivide, { x, y, x + 80, y + 190 }, true, 15);
}

// Adds two entries in the same colour, the label and then the number, so that DrawTitles can
// measure and place them one after the other.
void CKLineDraw::addTitle(const char16_t* label, float value, uint32_t colour)
{
    CTitleInfo title;
    wideStrCopyN(title.text, 32, label);
    title.fontSize = 10;
    title.colour = colour;
    m_topTitles.Add(title);
    // A missing value, marked by -1, is shown as 0.
    formatNumberWithUnit(static_cast<unsigned>(recordDecimals(m_kLineData, 2)), title.text, false, true, false,
        value == -1 ? 0 : value);
    m_topTitles.Add(title);
}

void CKLineDraw::MakeMATitles(const CKLine& r)
{
    addTitle(u"MA5:", r.m_fMA5, kLine1);
    addTitle(u" MA10:", r.m_fMA10, kLine2);
    addTitle(u" MA30:", r.m_fMA30, kLine3);
}

void CKLineDraw::MakeBOLLTitles(const CKLine& r)
{
    addTitle(u"BOLL:", r.m_fBoll, kLine1);
    addTitle(u" UPP1ER:", r.m_fBollUpper, kLine2);
    addTitle(u" LOWER:", r.m_fBollLower, kLine3);
}

void CKLineDraw::MakeSARTitles(const CKLine& r) { addTitle(u"SAR:", r.m_fSar, 0); }

void CKLineDraw::DrawTitles()
{
    if (count() == 0)
        return;
    // Without a valid current record the titles describe the newest one.
    int32_t index = m_iCurKLine >= 0 && m_iCurKLine < count() ? m_iCurKLine : count() - 1;
    const CKLine& r = m_kLineData.m_pData[index];
    m_topTitles.SetSize(0);
    if (m_sIndexType == "BOLL")
        MakeBOLLTitles(r);
    else if (m_sIndexType == "SAR")
        MakeSARTitles(r);
    else
        MakeMATitles(r);
    // The strip from Layout serves as the band as long as no title grid exists.
    T_phRect band { float(m_aiXKLine[0]), float(m_aiYKLine[0]), float(m_aiXKLine[2]), float(m_aiYKLine[1] - 1) };
    if (m_pGridCtrlTitle)
        band = m_pGridCtrlTitle->RectAddOrigin(m_pGridCtrlTitle->m_rectClient);
    CDCPh& dc = m_DCPhMem;
    int32_t drawn = 0;
    for (int32_t i = 0; i < m_topTitles.m_iCur; ++i) {
        const CTitleInfo& title = m_topTitles.m_pData[i];
        dc.SetTextColor(title.colour);
        dc.SetFontSize(title.fontSize);
        // Each text starts where the widths so far end, less 3: after texts 30 and 40 wide, the
        // third begins 67 from the band's left. The right limit is the chart's, so titles may run
        // beyond the grid.
        dc.TextOut(title.text, -1, { band.left + float(drawn) - 3, band.top, m_rectKLine.right, band.bottom }, DT_PH_VCENTER);
        int32_t w = 0, h = 0;
        GetTextExtent(title.fontSize, title.text, wideStrLen(title.text), w, h);
        drawn += w;
    }
}

void CKLineDraw::DrawCrossHair()
{
    if (!m_bShowCurKLine) {
        // The flag is the opposite of the cross-hair's visibility and is brought up to date only
        // when the chart is painted.
        m_bScaleZoom = 1;
        return;
    }
    m_bScaleZoom = 0;
    if (m_iCurKLine < 0 || m_iCurKLine >= count())
        return;
    CDCPh& dc = m_DCPhMem;
    const T_phRect& price = m_ChartGridPrice.m_rectDraw;
    const T_phRect& lower = m_ChartGridVolume.m_rectDraw;
    // Nodes are counted from the window's start: record 95 in a window starting at 70 is node 25.
    int32_t x = m_ChartGridPrice.GetNodeCenter(m_iCurKLine - m_startPos);
    dc.SetPenColor(kCrossHair);
    // The vertical line is drawn once for each pane, which leaves the gap between them free.
    dc.DrawLine(x, int32_t(price.top + 1), x, int32_t(price.bottom - 1));
    dc.DrawLine(x, int32_t(lower.top + 1), x, int32_t(lower.bottom - 1));
    // The horizontal line follows the pointer but goes no lower than the end of the price area.
    // Both panes have the same left and right edges, so the lower pane's serve here.
    int32_t y = std::min(m_pointCur.y, m_aiYKLine[2]);
    dc.DrawLine(int32_t(lower.left + 1), y, int32_t(lower.right - 1), y);
    if (g_iShowDateTag == 1) {
        char16_t tag[16];
        formatWideText(tag, 16, u"%02d-%02d", g_iCurMonth, g_iCurDay);
        float x0 = float(x);
        // Near the edges the tag is moved inwards. With a pane from 0 to 300, a line at 260 puts
        // the tag at 220 and a line at 20 puts it at 62; otherwise it starts at the line.
        if (float(x) > price.right - 50)
            x0 = price.right - 80;
        else if (float(x) < price.left + 32)
            x0 = price.left + 62;
        dc.SetTextColor(0);
        dc.SetFontSize(10);
        dc.TextOut(tag, -1, { x0, price.bottom - 3, x0 + 30, price.bottom + 12 }, DT_PH_VCENTER);
    }
}

void CKLineDraw::DrawDateLabels()
{
    if (count() == 0 || m_iCurKLine >= count() || m_iNodeCountPerScreen < 1)
        return;
    int32_t first = m_startPos, last = m_startPos + m_iNodeCountPerScreen - 1;
    // Both ends of the window must be existing records, as the labels index them directly.
    if (first < 0 || last >= count())
        return;
    CDCPh& dc = m_DCPhMem;
    const T_phRect& price = m_ChartGridPrice.m_rectDraw;
    dc.SetTextColor(0);
    dc.SetFontSize(10);
    auto label = [&](int32_t index, const T_phRect& box) {
        T_phCalendar cal;
        // Midnight in China still falls on the previous day in universal time, so without the
        // eight hours added the label would be one day early.
        secondsToCalendar(m_kLineData.m_pData[index].m_tTime + kChinaOffsetSeconds, &cal);
        char16_t text[16];
        // The calendar counts years from 1900 and months from 0: year 124 and month 0 print as
        // 2024 and 01.
        formatWideText(text, 16, u"%04d%02d%02d", cal.year + 1900, cal.month + 1, cal.day);
        dc.TextOut(text, -1, box, DT_PH_VCENTER);
    };
    label(first, { 2, price.bottom - 3, 32, price.bottom + 12 });
    label(last, { price.right - 50, price.bottom - 3, price.right - 20, price.bottom + 12 });
}

// ---- Grids ----

int32_t CKLineDraw::CreateTitleGrid()
{
    if (!prepareChartGrid(m_pGridCtrlTitle, this, 1, 3, false))
        return 0;
    for (int32_t c = 0; c < 3; ++c) {
        if (CGridCellBase* cell = m_pGridCtrlTitle->GetCell(0, c))
            cell->SetFormat(4 + c);
    }
    sizeChartGridEvenly(*m_pGridCtrlTitle);
    return 1;
}

int32_t CKLineDraw::CreateCrossHairGrid()
{
    // Without a prepared grid there are no cells to fill, and the 0 returned makes CreateChart
    // report failure.
    if (!prepareChartGrid(m_pGridCtrlCurKLine, this, 16, 1, true))
        return 0;
    static const char16_t* const labels[7] = { u"昨收", u"开盘", u"最高", u"最低", u"涨跌", u"成交量", u"金额" };
    for (int32_t r = 0; r < 16; ++r) {
        CGridCellBase* cell = m_pGridCtrlCurKLine->GetCell(r, 0);
        if (!cell)
            continue;
        cell->SetFontSize(14);
        // Odd rows are aligned right, under the labels that stand in the even rows.
        cell->SetFormat(r % 2 == 0 ? DT_PH_VCENTER : DT_PH_VCENTER | DT_PH_RIGHT);
        if (r == 0 || (r >= 2 && r % 2 == 0))
            cell->SetTextClr(kRise);
        // Labels fill the even rows from 2 on: row 2 takes entry 0 and row 14 takes entry 6, the
        // last one. Changing the number of rows means changing the list as well.
        if (r >= 2 && r % 2 == 0)
            cell->SetText(labels[r / 2 - 1]);
    }
    if (CGridCellBase* cell = m_pGridCtrlCurKLine->GetCell(1, 0))
        cell->SetTextClr(0xffd8c8);
    sizeChartGridEvenly(*m_pGridCtrlCurKLine);
    return 1;
}

int32_t CKLineDraw::CreateChart()
{
    // Both grids are attempted before the results are combined, so a failure of the first does not
    // keep the second from being created.
    int32_t title = CreateTitleGrid();
    int32_t crossHair = CreateCrossHairGrid();
    return title && crossHair ? 1 : 0;
}
