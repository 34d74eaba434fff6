/*
 * Maps record values and node numbers to pixels inside one chart pane, and draws the grid, axis
 * labels, candles, bars, dots and trend lines there through a CDCPh device. ValueToY gives the
 * vertical position from the range kept by SetValueRange, while GetNodeX and GetNodeCenter give
 * the horizontal one from the node table m_aXAxisNode. The plot rectangle, the range and the nodes
 * must therefore be in place before values are drawn. NodeAtPoint and HitTestNode go the other
 * way, from a touched point to a node. The drawing methods change no grid state and quietly do
 * nothing when drawable() is false.
 */
#include "engine/CChartGrid.h"

#include "engine/PhColor.h"
#include "engine/PhText.h"

#include <algorithm>
#include <cstring>
#include <vector>

// The two ends may come in either order. Sorting them here keeps the minimum at or below the
// maximum, which std::clamp in ValueToY requires.
void CChartGrid::SetValueRange(float a, float b)
{
    m_fValueMax = std::max(a, b);
    m_fValueMin = std::min(a, b);
}

// Out-of-range values are pinned to the nearer end, and the result stays one pixel inside the
// plot's edges. With top 0, bottom 100 and a range of 0 to 10, value 0 gives 99, value 5 gives 49,
// and value 10 first gives 0 and is then moved to 1.
int32_t CChartGrid::ValueToY(float value) const
{
    float v = std::clamp(value, m_fValueMin, m_fValueMax);
    int32_t offset = 0;
    // A flat range would divide by zero, so its offset stays 0 and the value lies just above the
    // bottom edge.
    if (m_fValueMax - m_fValueMin != 0) {
        auto h = static_cast<int32_t>(m_rectDraw.bottom - m_rectDraw.top + 1);
        offset = static_cast<int32_t>((v - m_fValueMin) * float(h - 2) / (m_fValueMax - m_fValueMin) + 0.5f);
    }
    auto y = static_cast<int32_t>(m_rectDraw.bottom - float(offset) - 1);
    if (float(y) <= m_rectDraw.top)
        return static_cast<int32_t>(m_rectDraw.top + 1);
    return y;
}

// An index without a node yields the plot's left edge for all three outputs. drawTrendLine relies
// on this when it asks for the node before the first one.
void CChartGrid::GetNodeX(int32_t index, int32_t& centre, int32_t& left, int32_t& right) const
{
    if (index < 0 || index >= m_aXAxisNode.m_iCur) {
        centre = left = right = static_cast<int32_t>(m_rectDraw.left);
        return;
    }
    const CAxisNode& node = m_aXAxisNode.m_pData[index];
    centre = node.centre;
    left = node.left;
    right = node.right;
}

int32_t CChartGrid::GetNodeCenter(int32_t index) const
{
    int32_t centre, left, right;
    GetNodeX(index, centre, left, right);
    return centre;
}

// The rectangle is tested first because HitTestNode accepts points beyond the outer nodes. `count`
// then rejects nodes that exist on the axis but have no record yet.
std::optional<int32_t> CChartGrid::NodeAtPoint(T_phPoint point, int32_t count) const
{
    int32_t index = -1;
    if (!phPtInRect(m_rectDraw, point) || !HitTestNode(point.x, index) || index < 0 || index >= count)
        return std::nullopt;
    return index;
}

// Binary search over nodes that must be sorted from left to right without overlap. An x outside
// the whole row snaps to the first or last node, but an x in a gap between two nodes returns
// false. In that case index holds the last node probed, so it means nothing to the caller.
bool CChartGrid::HitTestNode(int32_t x, int32_t& index) const
{
    int32_t count = m_aXAxisNode.m_iCur;
    if (count == 0)
        return false;
    const CAxisNode* nodes = m_aXAxisNode.m_pData;
    if (x < nodes[0].left) {
        index = 0;
        return true;
    }
    if (x > nodes[count - 1].right) {
        index = count - 1;
        return true;
    }
    int32_t lo = 0, hi = count - 1;
    for (;;) {
        int32_t mid = (lo + hi) / 2;
        index = mid;
        if (nodes[mid].left > x) {
            hi = mid - 1;
            if (hi < lo)
                return false;
            continue;
        }
        if (x <= nodes[mid].right)
            return true;
        lo = mid + 1;
        // With mid at hi already, lo has passed hi and nothing is left to search. For nodes 0-4,
        // 6-10 and 12-16 and x = 5, node 1 lowers hi to 0, node 0 ends before 5, and the search
        // stops here.
        if (!(mid < hi))
            return false;
    }
}

// Both edges count as part of the plot, so a rectangle with equal left and right is still one
// pixel wide and passes.
bool CChartGrid::drawable() const
{
    return m_rectDraw.right - m_rectDraw.left + 1 > 0 && m_rectDraw.bottom - m_rectDraw.top + 1 > 0;
}

namespace {

// One line of a division in its style; `last` lines of kind 1 are drawn at full width.
void drawDivision(CDCPh& dc, bool horizontal, int32_t pos, int32_t from, int32_t to, int32_t kind, bool last)
{
    // Width 0 selects the plain LineTo; a positive width is handed on to LineToWidth.
    auto line = [&](int32_t at, float width) {
        if (horizontal) {
            dc.MoveTo(from, at);
            width > 0 ? dc.LineToWidth(to, at, width) : dc.LineTo(to, at);
        } else {
            dc.MoveTo(at, from);
            width > 0 ? dc.LineToWidth(at, to, width) : dc.LineTo(at, to);
        }
    };
    // Kinds 2 and 3 build thicker lines from neighbouring one-pixel strokes: at pos 50, kind 2
    // covers 50 and 51, kind 3 covers 49 to 51. An unlisted kind draws nothing.
    switch (kind) {
    case 1: line(pos, last ? 0 : 0.5f); break;
    case 2:
        line(pos, 0);
        line(pos + 1, 0);
        break;
    case 3:
        line(pos, 0);
        line(pos - 1, 0);
        line(pos + 1, 0);
        break;
    case 4:
        if (horizontal)
            dc.DashLineWidth(from, pos, to, pos, 0.5f);
        else
            dc.DashLine(pos, from, pos, to);
        break;
    default: break;
    }
}

// Bars, bodies and wicks gathered per colour and drawn together: the shapes of different records never
// overlap, and where a wick meets its body both have the same colour, so the picture is the same as
// drawing record by record, in far fewer passes.
class ColourBatches {
public:
    void rect(uint32_t colour, const T_phRect& rect) { of(m_rects, colour).push_back(rect); }
    // A segment is stored as two consecutive points, so the list length stays even. LineSegments
    // receives the number of points, not of segments.
    void line(uint32_t colour, int32_t x1, int32_t y1, int32_t x2, int32_t y2)
    {
        auto& pairs = of(m_lines, colour);
        pairs.push_back({ x1, y1 });
        pairs.push_back({ x2, y2 });
    }
    // Rectangles first, then lines; brush and pen end in the last colour drawn.
    void draw(CDCPh& dc) const
    {
        for (const auto& [colour, rects] : m_rects) {
            dc.SetBrushColor(colour);
            dc.SetPenColor(colour);
            dc.FillRects(rects.data(), static_cast<int32_t>(rects.size()));
        }
        for (const auto& [colour, pairs] : m_lines) {
            dc.SetPenColor(colour);
            dc.LineSegments(pairs.data(), static_cast<int32_t>(pairs.size()));
        }
    }

private:
    // Batches stay in the order their colours first appeared, which is also the drawing order. The
    // returned reference may dangle once another new colour grows the vector, so use it before
    // asking for the next one.
    template<typename T>
    static std::vector<T>& of(std::vector<std::pair<uint32_t, std::vector<T>>>& batches, uint32_t colour)
    {
        for (auto& batch : batches) {
            if (batch.first == colour)
                return batch.second;
        }
        return batches.emplace_back(colour, std::vector<T>()).second;
    }

    std::vector<std::pair<uint32_t, std::vector<T_phRect>>> m_rects;
    std::vector<std::pair<uint32_t, std::vector<T_phPoint>>> m_lines;
};

} // namespace

void CChartGrid::DrawGrid(CDCPh& dc, uint32_t colour) const
{
    if (!drawable())
        return;
    dc.SetPenColor(colour);
    auto left = static_cast<int32_t>(m_rectDraw.left), right = static_cast<int32_t>(m_rectDraw.right);
    auto top = static_cast<int32_t>(m_rectDraw.top), bottom = static_cast<int32_t>(m_rectDraw.bottom);
    // Divisions of the Y axis are horizontal lines spanning the width; those of the X axis below
    // are vertical. The last of either is flagged so that a kind 1 line there gets full width.
    for (int32_t i = 0; i < m_aYAxisDivide.m_iCur; ++i) {
        const CAxisDivide& d = m_aYAxisDivide.m_pData[i];
        drawDivision(dc, true, d.pos, left, right, d.kind, i == m_aYAxisDivide.m_iCur - 1);
    }
    for (int32_t i = 0; i < m_aXAxisDivide.m_iCur; ++i) {
        const CAxisDivide& d = m_aXAxisDivide.m_pData[i];
        drawDivision(dc, false, d.pos, top, bottom, d.kind, i == m_aXAxisDivide.m_iCur - 1);
    }
    dc.SetPenColor(colour);
    // The frame comes last so that it lies over the ends of the division lines.
    dc.FrameRect({ float(left), float(top), float(static_cast<int32_t>(m_rectDraw.right - 1)), float(bottom) });
}

// Labels whose level exceeds maxLevel are left out. For the rest, only the side of the box along
// the axis is derived from the division's position; the other side comes from rect.
void CChartGrid::DrawAxisText(CDCPh& dc, const phvector<CAxisDivide>& divisions, const T_phRect& rect, bool vertical,
    int32_t maxLevel) const
{
    if (!drawable() || rect.right - rect.left <= 1 || rect.bottom - rect.top <= 1 || divisions.m_iCur < 1)
        return;
    int32_t h = dc.GetCharSize(m_iSizeFont), half = h / 2;
    for (int32_t i = 0; i < divisions.m_iCur; ++i) {
        const CAxisDivide& d = divisions.m_pData[i];
        if (d.level > maxLevel)
            continue;
        T_phRect box = rect;
        if (vertical) {
            // The format decides which part of the text touches the division. With pos 50 and a
            // height of 12, the box is 44 to 56 when centred, 38 to 50 when bottom-aligned and 50
            // to 62 otherwise.
            if (d.format & DT_PH_VCENTER) {
                box.top = float(d.pos - half);
                box.bottom = float(d.pos + half);
            } else if (d.format & DT_PH_BOTTOM) {
                box.bottom = float(d.pos);
                box.top = float(d.pos - h);
            } else {
                box.top = float(d.pos);
                box.bottom = float(d.pos + h);
            }
        } else {
            if (d.format & DT_PH_CENTER) {
                // The box extends equally far on both sides so that centred text has its middle on
                // the division, even when that reaches outside rect.
                box.left = float(d.pos - 333);
                box.right = float(d.pos + 333);
            } else if (d.format & DT_PH_RIGHT) {
                box.right = float(d.pos);
                box.left = std::max(float(d.pos - 333), rect.left);
            } else {
                box.left = float(d.pos);
            }
        }
        dc.SetTextColor(d.colour);
        dc.SetFontSize(10);
        dc.TextOut(d.text, -1, box, d.format);
    }
}

// Nodes at least five pixels wide give up their last column, leaving a gap to the next bar;
// narrower ones shrink to a single column at the centre. Five pixels give 3.75, above 3.5, so
// 10-14 becomes 10-13. Four give 3.0, so 10-13 collapses.
void CChartGrid::barColumns(int32_t k, int32_t& left, int32_t& right) const
{
    int32_t centre;
    GetNodeX(k, centre, left, right);
    if (right - left >= 2 && float(right - left + 1) * 3 * 0.25f > 3.5f) {
        right -= 1;
    } else {
        left = right = centre;
    }
}

// Draws the records for the indices from `from` up to but not including `to`; `base` is the index
// that belongs to record 0.
void CChartGrid::DrawKLine(CDCPh& dc, const phvector<CKLine>& records, int32_t count, int32_t from, int32_t to,
    int32_t base) const
{
    if (!drawable())
        return;
    ColourBatches batches;
    int32_t first = std::max(from, 0);
    for (int32_t idx = first; idx < to; ++idx) {
        // k is the slot on the screen and j the record. With from 20 and base 5, index 20 fills
        // slot 0 with record 15. Slots whose index lies before base stay empty.
        int32_t k = idx - first, j = idx - base;
        if (j < 0)
            continue;
        if (j >= count || j >= records.m_iCur)
            break;
        const CKLine& r = records.m_pData[j];
        int32_t yHigh = ValueToY(r.m_fHigh), yLow = ValueToY(r.m_fLow);
        int32_t yOpen = ValueToY(r.m_fOpen), yClose = ValueToY(r.m_fClose);
        int32_t centre = GetNodeCenter(k), left, right;
        barColumns(k, left, right);
        int32_t top = std::min(yOpen, yClose), bottom = std::max(yOpen, yClose);
        uint32_t colour = r.m_fClose < r.m_fOpen ? kFall : kRise;
        // Colours supplied by the view are looked up by record, not by slot, so they stay with
        // their candle when the window scrolls. Records past the end of that list keep the rise or
        // fall colour.
        if (m_bGetClrFromView && j < m_aColorsFromView.m_iCur)
            colour = static_cast<uint32_t>(m_aColorsFromView.m_pData[j]);
        // FillRect outlines the body in the brush colour, which is the pen colour: that is the frame.
        batches.rect(colour, { float(left), float(top), float(right), float(bottom) });
        // With equal open and close the body is flat, so one stroke from high to low does.
        // Otherwise two wicks stop at the body's edges.
        if (r.m_fClose == r.m_fOpen) {
            batches.line(colour, centre, yHigh, centre, yLow);
        } else {
            batches.line(colour, centre, yHigh, centre, top);
            batches.line(colour, centre, yLow, centre, bottom);
        }
    }
    batches.draw(dc);
}

// No name, BOLL and SAR lead to volume bars; another name is drawn only for kind 6, as thin lines
// from the zero level.
void CChartGrid::DrawBars(CDCPh& dc, int32_t, int32_t kind, const char* name, const phvector<CKLine>& records,
    int32_t count, int32_t start, int32_t shown) const
{
    if (!drawable())
        return;
    const char* indicator = name ? name : "";
    if (!*indicator || !std::strcmp(indicator, "BOLL") || !std::strcmp(indicator, "SAR")) {
        // Volume bars need `count` to match the records exactly; on a mismatch nothing is drawn.
        if (records.m_iCur != count)
            return;
        ColourBatches batches;
        // Zero is pinned into the value range like other values, so the bars start from the bottom
        // when the range begins at or above zero.
        int32_t y0 = ValueToY(0);
        for (int32_t k = 0; k < shown; ++k) {
            int32_t j = start + k;
            if (j < 0 || j >= count)
                continue; // the caller keeps the window inside the records
            const CKLine& r = records.m_pData[j];
            if (r.m_iVolume < 1)
                continue;
            int32_t y = ValueToY(float(r.m_iVolume)), left, right;
            barColumns(k, left, right);
            // Here an unchanged record takes kFall, while DrawKLine gives it kRise.
            batches.rect(r.m_fClose > r.m_fOpen ? kRise : kFall,
                { float(left), float(std::min(y, y0)), float(right), float(std::max(y, y0)) });
        }
        batches.draw(dc);
        return;
    }
    if (kind != 6)
        return;
    bool macd = !std::strcmp(indicator, "MACD");
    ColourBatches batches;
    int32_t y0 = ValueToY(0);
    for (int32_t k = 0; k < shown; ++k) {
        int32_t j = start + k;
        if (j < 0)
            continue;
        if (j >= count || j >= records.m_iCur)
            break;
        float v = macd ? records.m_pData[j].m_fIndex1 : 0;
        if (v == kPhNoValue)
            continue;
        int32_t y = ValueToY(v), x = GetNodeCenter(k);
        // Pixels grow downwards, so a larger y means a value below zero. With top 0, bottom 100
        // and a range of -1 to 1, zero lies at 49 and -0.5 at 74, which takes kFall.
        batches.line(y > y0 ? kFall : kRise, x, y0, x, y);
    }
    batches.draw(dc);
}

void CChartGrid::DrawSAR(CDCPh& dc, const phvector<CKLine>& records, int32_t count, int32_t start, int32_t shown) const
{
    if (!drawable())
        return;
    int32_t centre, left, right;
    GetNodeX(0, centre, left, right);
    // The first node's width sets the dot size for the whole row. A width of 5 gives a dot from x
    // - 2 to x + 3; a width of 8 is capped, giving x - 3 to x + 3.
    int32_t w = right - left;
    int32_t offset = std::clamp(w / 2, 1, 3), size = std::clamp(w, 2, 6);
    for (int32_t k = 0; k < shown; ++k) {
        int32_t j = start + k;
        if (j < 0)
            continue;
        if (j >= count || j >= records.m_iCur)
            break;
        const CKLine& r = records.m_pData[j];
        float v = r.m_fSar;
        if (v == kPhNoValue || v == -1)
            continue;
        int32_t y = ValueToY(v), x = GetNodeCenter(k);
        uint32_t colour = v > r.m_fClose ? kRise : v < r.m_fClose ? kFall : 0xffffff;
        dc.Ellipse({ float(x - offset), float(y - offset), float(x - offset + size), float(y - offset + size) }, colour, colour);
    }
}

// `start` must not be negative: the first index would end the loop at once and leave the line
// undrawn.
void CChartGrid::DrawLine(CDCPh& dc, uint32_t colour, const phvector<float>& values, int32_t, int32_t start,
    int32_t shown) const
{
    if (!drawable())
        return;
    dc.SetPenColor(colour);
    // Each unbroken run is stroked as one path; a run of one point leaves a zero-length mark.
    std::vector<T_phPoint> run;
    // Clearing the run after the stroke lets the next point begin a new path.
    auto flush = [&] {
        if (run.size() == 1) {
            dc.MoveTo(run[0].x, run[0].y);
            dc.LineToWidth(run[0].x, run[0].y, 0.6f);
        } else if (run.size() > 1) {
            dc.Polyline(run.data(), static_cast<int32_t>(run.size()), colour, 0.6f);
        }
        run.clear();
    };
    for (int32_t k = 0; k < shown; ++k) {
        int32_t i = start + k;
        if (i < 0 || i >= values.m_iCur)
            break;
        float v = values.m_pData[i];
        // A value of -1 is passed over without ending the run, so its neighbours are joined
        // directly: 5, -1, 7 is one stroke from slot 0 to slot 2. kPhNoValue in the middle would
        // leave two separate marks.
        if (v == -1)
            continue;
        if (v == kPhNoValue) {
            flush();
            continue;
        }
        run.push_back({ GetNodeCenter(k), ValueToY(v) });
    }
    // The loop flushes only at gaps, so the run still open at the end needs this call.
    flush();
}

// `last` is the index of the final point, itself included, and must be at least 1, so a single
// point draws nothing. `average` picks the average price instead of the price.
void CChartGrid::drawTrendLine(CDCPh& dc, uint32_t colour, const phvector<TreadData>& points, int32_t last,
    int32_t from, int32_t to, int32_t base, bool average) const
{
    if (!drawable() || last < 1)
        return;
    dc.SetPenColor(colour);
    bool broken = true;
    int32_t first = std::max(from, 0);
    for (int32_t idx = first; idx < to; ++idx) {
        int32_t k = idx - first, j = idx - base;
        if (j < 0)
            continue;
        if (j > last || j >= points.m_iCur)
            break;
        float v = average ? points.m_pData[j].m_fAvgPrice : points.m_pData[j].m_fPrice;
        if (v == kPhNoValue) {
            broken = true;
            continue;
        }
        int32_t y = ValueToY(v);
        // A run opens with a level stroke from the previous node's centre, which keeps a lone
        // point between gaps visible. For slot 0 that centre is the plot's left edge.
        if (broken)
            dc.MoveTo(GetNodeCenter(k - 1), y);
        broken = false;
        dc.LineToWidth(GetNodeCenter(k), y, 0.6f);
    }
}

void CChartGrid::DrawPriceLine(CDCPh& dc, uint32_t colour, const phvector<TreadData>& points, int32_t last,
    int32_t from, int32_t to, int32_t base) const
{
    drawTrendLine(dc, colour, points, last, from, to, base, false);
}

void CChartGrid::DrawAverageLine(CDCPh& dc, uint32_t colour, const phvector<TreadData>& points, int32_t last,
    int32_t from, int32_t to, int32_t base) const
{
    drawTrendLine(dc, colour, points, last, from, to, base, true);
}

// Point i always stands on node i, with no window offset, and `end` is one past the final point.
void CChartGrid::drawTrendVerticals(CDCPh& dc, uint32_t colour, const phvector<TreadData>& points, int32_t end,
    int32_t start, bool volume) const
{
    if (!drawable() || start >= end || end < 1)
        return;
    dc.SetPenColor(colour);
    // For prices, zero usually lies below the range and is pinned to its minimum: with a range of
    // 9 to 11 the strokes run down to the pixel above the bottom edge, which fills the area under
    // the line.
    int32_t y0 = ValueToY(0);
    for (int32_t i = std::max(start, 0); i < end && i < points.m_iCur; ++i) {
        int32_t x = GetNodeCenter(i);
        const TreadData& p = points.m_pData[i];
        dc.MoveTo(x, ValueToY(volume ? float(p.m_iVolume) : p.m_fPrice));
        if (volume)
            dc.LineTo(x, y0);
        else
            dc.LineToWidth(x, y0, 0.5f);
    }
}

// `end` is exclusive, unlike `last` in DrawPriceLine: a day of 121 points takes 121 here and 120
// there.
void CChartGrid::DrawTrendArea(CDCPh& dc, uint32_t colour, const phvector<TreadData>& points, int32_t end,
    int32_t start) const
{
    drawTrendVerticals(dc, colour, points, end, start, false);
}

void CChartGrid::DrawTrendVolume(CDCPh& dc, uint32_t colour, const phvector<TreadData>& points, int32_t end,
    int32_t start) const
{
    drawTrendVerticals(dc, colour, points, end, start, true);
}
