/*
 * Paints a grid cell and holds the behaviour cells share: copying, check box clicks and the lookup
 * of defaults. Draw resolves the colours, then layers borders and glow, the selection, focus or
 * plain background, the check box, the image and finally the text, so each layer covers the ones
 * before it. It also records the cell's rectangle, which OnClick later uses to bound a press.
 * Without a grid or a default cell nothing is painted.
 */
#include "engine/CGridCellBase.h"

#include "engine/CGridCtrl.h"
#include "engine/CGridDefaultCell.h"
#include "engine/PhColor.h"

#include <algorithm>

CGridDefaultCell* CGridCellBase::GetDefaultCell() const
{
    CGridCtrl* grid = GetGrid();
    if (!grid)
        return nullptr;
    uint32_t state = GetState();
    return grid->GetDefaultCell(state & kCellFixedRow, state & kCellFixedCol);
}

void CGridCellBase::CopyFrom(const CGridCellBase& src)
{
    if (&src == this)
        return;
    // The grid comes first because the getters and repaint requests of this cell go through it;
    // the target therefore joins the source's grid.
    SetGrid(src.GetGrid());
    char16_t text[32];
    src.GetText(text, 32);
    SetText(text);
    SetFlashStep(src.GetFlashStep());
    SetData(src.GetData());
    // All state bits are taken over, including focus, selection and flashing.
    SetState(src.GetState());
    SetFormat(src.GetFormat());
    SetTextClr(src.GetTextClr());
    SetBackClr(src.GetBackClr());
    // A default font is passed on as 0, so the copy keeps following its default cell. Format and
    // margin arrive as resolved numbers instead, and later changes to the default cell do not
    // reach them.
    SetFontSize(src.IsDefaultFont() ? 0 : src.GetFontSize());
    SetMargin(src.GetMargin());
    SetImageAlign(src.GetImageAlign());
    SetImageIndex(src.GetImageIndex());
    m_nBorder = src.m_nBorder;
    m_uiColorBorder = src.m_uiColorBorder;
    SetCombin(src.GetCombin());
    SetOverflow(src.GetOverflow());
    SetOverflowBlock(src.GetOverflowBlock());
    SetClickable(src.IsClickable());
    SetCheckBox(src.HasCheckBox());
    SetCheck(src.GetCheck());
}

void CGridCellBase::Reset()
{
    m_nState = 0;
    m_nFlashStep = 0;
}

// The side is the height less four margins. For a cell at 0, 0 with bottom 20 and margin 2, the
// box runs from 2 to 14 across and from 4 to 16 down.
T_phRect CGridCellBase::CheckBoxRect(const T_phRect& rect) const
{
    float m = static_cast<float>(GetMargin());
    return { rect.left + m, rect.top + 2 * m, rect.left + m + (rect.bottom - rect.top - 4 * m), rect.bottom - 2 * m };
}

// Expects a rectangle already inset by the margin, as Draw passes it, and not the cell itself. In
// a cell from 0 to 20 with margin 2 the inset one is 2 to 18, its box ends at 12, and the text
// starts at 14: exactly the right edge of the box Draw paints from the full cell.
int32_t CGridCellBase::AdjustTextRect(T_phRect& rect)
{
    if (HasCheckBox())
        rect.left = CheckBoxRect(rect).right + static_cast<float>(GetMargin());
    return 1;
}

T_phSize CGridCellBase::GetCellExtent(const CDCPh* dc)
{
    // The context only selects this branch. A margin of 3 gives 46 by 24, whatever the text.
    if (dc) {
        int32_t m = GetMargin();
        return { 2 * m + 40, 2 * m + 18 };
    }
    const CGridDefaultCell* fallback = GetDefaultCell();
    return fallback ? T_phSize { fallback->GetWidth(), fallback->GetHeight() } : T_phSize {};
}

T_phSize CGridCellBase::GetTextSize(const char16_t*, const CDCPh*)
{
    return IsFixed() ? T_phSize { 41, 19 } : T_phSize { 40, 18 };
}

int32_t CGridCellBase::OnClick(T_phPoint point)
{
    if (!HasCheckBox())
        return 0;
    // m_rect comes from the latest Draw call, while the point is relative to the cell, so only the
    // width and height matter. The edges themselves count as inside.
    if (point.x < 0 || point.y < 0 || point.x > m_rect.right - m_rect.left || point.y > m_rect.bottom - m_rect.top)
        return 0;
    SetCheck(!GetCheck());
    return 1;
}

void CGridCellBase::DrawCheckBox(CDCPh& dc, const T_phRect& rect, int32_t tick, uint32_t color)
{
    T_phRect r { rect.left + 1, rect.top + 1, rect.right - 1, rect.bottom - 1 };
    dc.SetPenColor(color);
    dc.FrameRect(r);
    if (!tick)
        return;
    // The tick stays inside the frame. For a box from 0 to 12 the frame is 1 to 11 and the tick
    // area 3 to 9, which gives the points (3, 6), (5, 9) and (9, 4).
    r = { r.left + 2, r.top + 2, r.right - 2, r.bottom - 2 };
    dc.SetBrushColor(color);
    dc.MoveTo(static_cast<int32_t>(r.left), static_cast<int32_t>(r.top + (r.bottom - r.top + 1) * 0.5));
    dc.LineToWidth(static_cast<int32_t>(r.left + (r.right - r.left + 1) / 3), static_cast<int32_t>(r.bottom), 2);
    dc.LineToWidth(static_cast<int32_t>(r.right), static_cast<int32_t>(r.top + (r.bottom - r.top + 1) * 0.25), 2);
}

// The edges the border flags ask for. Before the fill the left edges reach one point further, so
// that the later fill leaves a continuous line.
void CGridCellBase::drawBorders(CDCPh& dc, const T_phRect& rect, bool afterFill)
{
    if (!m_nBorder)
        return;
    int32_t l = static_cast<int32_t>(rect.left), t = static_cast<int32_t>(rect.top);
    int32_t r = static_cast<int32_t>(rect.right), b = static_cast<int32_t>(rect.bottom);
    int32_t tail = afterFill ? 0 : 1;
    dc.SetPenColor(m_uiColorBorder);
    if (m_nBorder & kBorderDotLeft)
        dc.DashLine(l, t, l, b + tail);
    if (m_nBorder & kBorderDotRight)
        dc.DashLine(r, t, r, b + tail);
    if (m_nBorder & kBorderDotTop)
        dc.DashLine(l, t, r, t);
    if (m_nBorder & kBorderDotBottom)
        dc.DashLine(l, b, r + 2, b);
    if (m_nBorder & kBorderLeft) {
        dc.MoveTo(l, t - tail);
        dc.LineTo(l, b);
    }
    if (m_nBorder & kBorderRight) {
        dc.MoveTo(r, t);
        dc.LineTo(r, b);
    }
    if (m_nBorder & kBorderTop) {
        dc.MoveTo(l, t);
        dc.LineTo(r + 2, t);
    }
    if (m_nBorder & kBorderBottom) {
        dc.MoveTo(l, b);
        dc.LineTo(r + 2, b);
    }
}

// A glow fades from the inverted background at the middle of the edge to the background at its ends.
void CGridCellBase::drawGlow(CDCPh& dc, const T_phRect& rect, uint32_t back)
{
    int32_t l = static_cast<int32_t>(rect.left), t = static_cast<int32_t>(rect.top);
    int32_t r = static_cast<int32_t>(rect.right), b = static_cast<int32_t>(rect.bottom);
    // A top or bottom glow takes precedence: with either flag set, the left and right glow flags
    // have no effect.
    bool across = m_nBorder & (kBorderGlowTop | kBorderGlowBottom);
    // Half the edge length. For an edge from 0 to 100 both n and m are 50: the first step sets
    // pixel 50, the last sets 1 and 99. An edge shorter than 2 gives n = 0 and no glow, so
    // blendColor is not called with a zero range.
    int32_t n = static_cast<int32_t>((across ? rect.right - rect.left : rect.bottom - rect.top) * 0.5);
    int32_t m = (across ? l : t) + n;
    for (int32_t i = 0; i < n; ++i) {
        dc.SetPenColor(blendColor(invertColor(back), back, i, n));
        for (int32_t p : { m - i, m + i }) {
            if (across) {
                if (m_nBorder & kBorderGlowTop)
                    dc.SetPixel(p, t);
                if (m_nBorder & kBorderGlowBottom)
                    dc.SetPixel(p, b);
            } else {
                if (m_nBorder & kBorderGlowLeft)
                    dc.SetPixel(l, p);
                if (m_nBorder & kBorderGlowRight)
                    dc.SetPixel(r, p);
            }
        }
    }
}

void CGridCellBase::drawFocus(CDCPh& dc, const T_phRect& rect, uint32_t textColor, bool box3D)
{
    dc.SetPenColor(textColor);
    if (!box3D) {
        dc.FrameRect(rect);
        return;
    }
    // The largest square centred in the cell, drawn as a raised box.
    float l = rect.left, t = rect.top, r = rect.right, b = rect.bottom;
    // Both edges belong to the cell, hence the + 1. A cell 0 to 99 wide and 0 to 19 high measures
    // 100 by 20, so 40 comes off each side and the square spans 40 to 59.
    float w = r - l + 1, h = b - t + 1;
    if (w > h) {
        l += (w - h) / 2;
        r -= (w - h) / 2;
    } else if (h > w) {
        t += (h - w) / 2;
        b -= (h - w) / 2;
    }
    int32_t L = static_cast<int32_t>(l), T = static_cast<int32_t>(t);
    int32_t R = static_cast<int32_t>(r), B = static_cast<int32_t>(b);
    // Two nested outlines, 3 and 4 units in, make the bevel two lines thick: light along the top
    // and left, dark along the right and bottom.
    for (int32_t k : { 3, 4 }) {
        dc.SetPenColor(0xc0c0c0);
        dc.MoveTo(R - k, T + k);
        dc.LineTo(L + k, T + k);
        dc.LineTo(L + k, B - k);
        dc.SetPenColor(0x303030);
        dc.MoveTo(R - k, T + k);
        dc.LineTo(R - k, B - k);
        dc.LineTo(L + k, B - k);
    }
}

// Writes the text in one of three ways: a single text, a pair stacked in two halves, or, with
// overflow on, the first text alone in an enlarged rectangle. Here rect is the whole cell, which
// places the sort arrow, and t is the area left for text.
void CGridCellBase::drawTexts(CDCPh& dc, const T_phRect& rect, const T_phRect& t, uint32_t textColor)
{
    char16_t text[32];
    char16_t second[32] = {};
    GetText(text, 32);
    if (m_bTextPair)
        GetSecondText(second, 32);
    int32_t fontSize = GetFontSize();
    uint32_t format = static_cast<uint32_t>(GetFormat());
    dc.SetTextColor(textColor);
    dc.SetFontSize(fontSize);

    if (!GetOverflow()) {
        if (!m_bTextPair) {
            if (IsSortMarked() && (text[0] == u'\u2191' || text[0] == u'\u2193')) {
                int32_t w = 0, h = 0;
                dc.GetTextExtent(fontSize, text, -1, w, h);
                // Centres the image vertically at the text's height: a cell height of 20 and a
                // text height of 12 leave 4 above and below.
                int32_t dy = static_cast<int32_t>((rect.bottom - rect.top - h) * 0.5);
                dc.DrawImageInRect(text[0] == u'\u2191' ? "titlesortup.png" : "titlesortdown.png",
                    rect.right - 1 - 2 - w, rect.top + dy, rect.right - 1, rect.bottom - dy);
            }
            dc.TextOut(text, -1, t, format);
            return;
        }
        // The second text takes the lower half at full size. The first goes above it at four
        // fifths, so a font size of 15 becomes 12.
        float middle = t.top + (t.bottom - t.top + 1) * 0.5f;
        dc.TextOut(second, -1, { t.left, middle, t.right, t.bottom }, format);
        dc.SetTextColor(0xc56a31);
        dc.SetFontSize(fontSize * 4 / 5);
        dc.TextOut(text, -1, { t.left, t.top, t.right, middle }, format);
        return;
    }

    // The text may run past the edges its alignment points away from, unless that edge is blocked.
    T_phRect r = t;
    uint32_t f = format;
    int32_t block = GetOverflowBlock();
    // Centred text needs the same extension on both sides, so that its middle stays in place when
    // neither is blocked.
    if ((f & DT_PH_VCENTER) && !(block & 8))
        r.bottom += 500;
    if ((f & (DT_PH_BOTTOM | DT_PH_VCENTER)) && !(block & 4))
        r.top -= 500;
    if ((f & DT_PH_CENTER) && !(block & 2))
        r.right += 500;
    if ((f & (DT_PH_RIGHT | DT_PH_CENTER)) && !(block & 1))
        r.left -= 500;
    // If the text is still too large, the rectangle is fitted to it, growing away from the blocked
    // edge. With the left blocked, a text 120 wide in 0 to 100 gets a right edge of 121, even if
    // the right is blocked as well. Only the local flags change, not the cell's format.
    if (block) {
        int32_t w = 0, h = 0;
        dc.GetTextExtent(fontSize, text, -1, w, h);
        if (w > r.right - r.left) {
            if (!(block & 1)) {
                r.left = r.right - (w - 1) + 2;
                f |= DT_PH_RIGHT;
            } else {
                r.right = r.left + (w - 1) + 2;
                f &= ~uint32_t(DT_PH_RIGHT);
            }
        }
        if (h > r.bottom - r.top) {
            if (!(block & 4)) {
                r.top = r.bottom - (h - 1);
                f |= DT_PH_BOTTOM;
            } else {
                r.bottom = r.top + (h - 1);
                f &= ~uint32_t(DT_PH_BOTTOM);
            }
        }
    }
    dc.TextOut(text, -1, r, f);
}

bool CGridCellBase::Draw(CDCPh& dc, int32_t, int32_t, T_phRect rect, bool erase)
{
    // Stored before the early returns, so OnClick sees the latest rectangle even when nothing is
    // painted.
    m_rect = rect;
    CGridCtrl* grid = GetGrid();
    // Edges are inclusive: left and right both at 10 is one column and still drawn, while right at
    // 9 is empty.
    if (!grid || static_cast<int32_t>(rect.right - rect.left + 1) < 1 || static_cast<int32_t>(rect.bottom - rect.top + 1) < 1)
        return false;
    const CGridDefaultCell* fallback = GetDefaultCell();
    if (!fallback)
        return false;

    uint32_t textColor = GetTextClr();
    if (textColor == kColorUnset)
        textColor = fallback->GetTextClr();
    // A cell with its own background must fill it even if the caller asked for no erase; the
    // default background is filled only on request or while flashing.
    uint32_t back = GetBackClr();
    if (back == kColorUnset)
        back = fallback->GetBackClr();
    else
        erase = true;

    drawBorders(dc, rect, false);
    if (m_nBorder & (kBorderGlowLeft | kBorderGlowRight | kBorderGlowTop | kBorderGlowBottom))
        drawGlow(dc, rect, back);

    // Both the state bit and a positive step are needed, so setting the step to 0 ends the
    // highlight even if the bit remains.
    bool flashing = (GetState() & kCellFlashing) && m_nFlashStep > 0;
    bool selected = IsSelected(), focused = IsFocused();
    if (selected) {
        uint32_t selBack = grid->GetSelBkColor();
        uint32_t fill = selBack == kColorUnset ? back : selBack;
        if (flashing)
            fill = blendColor(fill, grid->GetFlashColor(), m_nFlashStep, 5);
        if (selBack != kColorUnset) {
            // The wider rectangle stays in force for the rest of the call, so the focus frame and
            // the right edge of the text area move by 2 as well.
            rect.right += 2;
            dc.SetBrushColor(fill);
            if (!m_bTextPair && !m_bGradient) {
                dc.FillRect(rect);
                dc.SetPenColor(fill);
                dc.FrameRect(rect);
            } else {
                dc.GradientFillRect(rect);
            }
        }
    }
    if (focused && (grid->m_bDrawFocusFrame || grid->m_bFocusBox3D))
        drawFocus(dc, rect, textColor, grid->m_bFocusBox3D);
    // A selected or focused cell skips this block, so it gets no plain background and keeps the
    // borders from the first pass.
    if (!selected && !focused) {
        // Keeps the true edges, because the fill widens rect by one and the borders must not move
        // with it.
        const T_phRect own = rect;
        uint32_t fill = back;
        if (flashing) {
            fill = blendColor(back, grid->GetFlashColor(), m_nFlashStep, 5);
            erase = true;
        }
        if (erase) {
            rect.right += 1;
            dc.SetBrushColor(fill);
            dc.FillRect(rect);
            dc.SetPenColor(fill);
        }
        drawBorders(dc, own, true);
    }

    if (HasCheckBox())
        DrawCheckBox(dc, CheckBoxRect(rect), GetCheck(), 0x0000b0);

    int32_t margin = GetMargin();
    T_phRect textRect { rect.left + margin, rect.top + margin, rect.right - margin, rect.bottom - margin };
    AdjustTextRect(textRect);

    if (T_phImage image = GetImage()) {
        int32_t align = GetImageAlign();
        // A copy, so the 10 units kept free at the right of a right-aligned image do not narrow
        // the text area.
        T_phRect imageRect = textRect;
        if (align & DT_PH_RIGHT)
            imageRect.right -= 10;
        dc.DrawImageAligned(image, imageRect, static_cast<uint32_t>(align));
    }

    uint32_t shownColor = focused && grid->m_bInvertFocusText ? invertColor(textColor) : textColor;
    drawTexts(dc, rect, textRect, shownColor);
    return true;
}
