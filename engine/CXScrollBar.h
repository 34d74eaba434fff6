#pragma once
// The painted scroll bar of a grid: a range and a position, a thumb placed from them, arrow buttons,
// and presses on buttons or track turned into scroll commands on the grid. Coordinates are the grid's;
// the grid's transform moves them to the host when painting. Main thread only.
#include "engine/CDCPh.h"
#include "engine/PhTypes.h"

#include <cstdint>

class IDrawContainer;
class ICoorTrans;
class IScrollBarCallback;

class CXScrollBar {
public:
    CXScrollBar(IScrollBarCallback* callback, IDrawContainer* container, ICoorTrans* coorTrans, bool horizontal);
    virtual ~CXScrollBar() = default;
    CXScrollBar(const CXScrollBar&) = delete;
    CXScrollBar& operator=(const CXScrollBar&) = delete;

    // Paints nothing until a range, position or rectangle has been set.
    void Draw(CDCPh& dc);
    // A press in grid coordinates on the bar.
    void OnTouchDown(const T_phPoint& point);
    void SetRange(int32_t min, int32_t max, bool repaint);
    // Answers the old position.
    int32_t SetScrollPos(int32_t pos, bool repaint);
    void SetRect(const T_phRect& rect, bool repaint);

    int32_t GetScrollPos() const { return m_iPos; }
    int32_t GetRange() const { return m_iRange; }

    int32_t m_iThumbX { 25 }; // from the bar's left
    int32_t m_iThumbY { 25 }; // from the bar's top
    int32_t m_iPos { 0 };
    int32_t m_iMin { 0 };
    int32_t m_iMax { 0 };
    int32_t m_iRange { 0 };
    T_phRect m_rectBar { -1, -1, -1, -1 };
    int32_t m_bThumbPressed { 0 };
    int32_t m_bHorizontal { 0 };
    int32_t m_iButtonWidth { 10 };
    int32_t m_iButtonHeight { 10 };
    int32_t m_iThumbLength { 10 }; // of a vertical bar
    bool m_bNoArrows { false };    // a vertical bar without arrow buttons
    uint32_t m_uiColorFrom { 0xffd8c8 };
    uint32_t m_uiColorTo { 0xffd8c8 };
    uint32_t m_uiColorBack { 0xffffff };
    uint32_t m_uiColorFrame { 0x808080 };
    uint32_t m_uiColorArrow { 0x6a4800 };
    int32_t m_bRedraw { 0 };
    IScrollBarCallback* m_pCallback { nullptr };
    IDrawContainer* m_pDrawContainer { nullptr };
    ICoorTrans* m_pCoorTrans { nullptr };

private:
    double length() const;
    double track() const;
    int32_t trackStart() const;
    void ThumbFromPos();
    void ClampThumb();
    void PosFromThumb();
    void DrawHorizontal(CDCPh& dc);
    void DrawVertical(CDCPh& dc);
    void drawButton(CDCPh& dc, const T_phRect& button, T_phPoint a, T_phPoint tip, T_phPoint b, T_phPoint tipStep);
    void scroll(int32_t code);
    void invalidate();
    T_phRect toHost(const T_phRect& rect) const;
};
