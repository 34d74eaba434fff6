#pragma once
// The cell family of the engine's grid: a cell keeps its texts, state bits, colours, font size, margin,
// image, merge span, check box and border settings, falls back to one of its grid's four default cells
// for whatever it leaves unset, and paints itself into a CDCPh. This base holds what every cell shares
// and the painter; CGridCell stores the per-cell values. Main thread only.
#include "engine/CDCPh.h"
#include "engine/PhTypes.h"

#include <cstdint>

class CGridCtrl;
class CGridDefaultCell;
class ICoorTrans;

// Cell state bits.
enum : uint32_t {
    kCellFocused = 0x1,
    kCellSelected = 0x2,
    kCellState4 = 0x4,
    kCellState8 = 0x8,
    kCellFixed = 0x10,
    kCellFixedRow = 0x20,
    kCellFixedCol = 0x40,
    kCellModified = 0x80,
    kCellFlashing = 0x100,
    kCellCovered = 0x200,
    kCellSortMark = 0x400,
};

// Border flags: dotted and solid edges, then a glow along an edge.
enum : int32_t {
    kBorderDotLeft = 0x1,
    kBorderLeft = 0x2,
    kBorderDotRight = 0x4,
    kBorderRight = 0x8,
    kBorderDotTop = 0x10,
    kBorderTop = 0x20,
    kBorderDotBottom = 0x40,
    kBorderBottom = 0x80,
    kBorderGlowLeft = 0x100,
    kBorderGlowRight = 0x200,
    kBorderGlowTop = 0x400,
    kBorderGlowBottom = 0x800,
};

// The sort key every cell starts with: no numeric key.
constexpr float kNoSortValue = 999999999.99f;

class CGridCellBase {
public:
    explicit CGridCellBase(ICoorTrans* coorTrans) : m_pCoorTrans(coorTrans) { }
    virtual ~CGridCellBase() = default;
    CGridCellBase(const CGridCellBase&) = delete;
    CGridCellBase& operator=(const CGridCellBase&) = delete;

    virtual void SetText(const char16_t* text) = 0;
    virtual void SetTextPair(const char16_t*, const char16_t*) { }
    virtual void SetGradient(int32_t flag) { m_bGradient = flag; }
    virtual void SetFlashStep(int32_t step) = 0;
    // Stores the text and starts the change highlight; with compare set an equal text changes nothing.
    virtual void UpdateText(const char16_t* text, int32_t compare) = 0;
    virtual void SetData(uint32_t value) = 0;
    virtual void SetState(uint32_t state) { m_nState = state; }
    virtual void SetFormat(int32_t format) = 0;
    virtual void SetTextClr(uint32_t color) = 0;
    virtual void SetBackClr(uint32_t color) = 0;
    virtual void SetFontSize(int32_t size) = 0;
    virtual void SetMargin(int32_t margin) = 0;
    virtual void SetImageAlign(int32_t flags) = 0;
    virtual void SetImageIndex(int32_t index) = 0;
    virtual void ClearImage() = 0;
    virtual void SetGrid(CGridCtrl* grid) = 0;
    virtual void SetCoords(int32_t row, int32_t col) = 0;
    virtual void SetCombin(const CCellCombin& combin) = 0;
    virtual void SetOverflow(int32_t flag) { m_bOverflow = flag; }
    virtual void SetOverflowBlock(int32_t edges) { m_nOverflowBlock = edges; }
    virtual void SetClickable(int32_t flag) { m_bClickable = flag; }
    virtual void SetCheckBox(int32_t flag) { m_bCheckBox = flag; }
    virtual void SetCheck(int32_t flag) { m_bChecked = flag; }

    // Copies the text into a buffer of n units, cut to n - 1 and terminated.
    virtual void GetText(char16_t* buffer, int32_t n) const = 0;
    virtual void GetSecondText(char16_t*, int32_t) const { }
    virtual int32_t GetFlashStep() const = 0;
    virtual uint32_t GetData() const = 0;
    virtual uint32_t GetState() const { return m_nState; }
    // The getters below answer the default cell's value where the cell leaves its own unset.
    virtual int32_t GetFormat() const = 0;
    virtual uint32_t GetTextClr() const = 0;
    virtual uint32_t GetBackClr() const = 0;
    virtual int32_t GetFontSize() const = 0;
    virtual CGridCtrl* GetGrid() const = 0;
    virtual int32_t GetMargin() const = 0;
    virtual int32_t GetImageAlign() const = 0;
    virtual int32_t GetImageIndex() const = 0;
    virtual T_phImage GetImage() const = 0;
    virtual CCellCombin GetCombin() const = 0;
    virtual int32_t GetOverflow() const { return m_bOverflow; }
    virtual int32_t GetOverflowBlock() const { return m_nOverflowBlock; }
    virtual int32_t IsClickable() const { return m_bClickable; }
    virtual int32_t HasCheckBox() const { return m_bCheckBox; }
    virtual int32_t GetCheck() const { return m_bChecked; }
    // The grid's default cell for this cell's fixed bits; nullptr without a grid.
    virtual CGridDefaultCell* GetDefaultCell() const;
    virtual bool IsDefaultFont() const = 0;
    virtual bool IsFocused() const { return GetState() & kCellFocused; }
    virtual bool IsFixed() const { return GetState() & kCellFixed; }
    virtual bool IsFixedCol() const { return GetState() & kCellFixedCol; }
    virtual bool IsFixedRow() const { return GetState() & kCellFixedRow; }
    virtual bool IsSelected() const { return GetState() & kCellSelected; }
    virtual bool IsSortMarked() const { return GetState() & kCellSortMark; }
    virtual bool HasState8() const { return GetState() & kCellState8; }
    virtual bool IsModified() const { return GetState() & kCellModified; }
    virtual bool HasState4() const { return GetState() & kCellState4; }
    virtual bool IsCovered() const { return GetState() & kCellCovered; }

    // Takes the source's resolved values (defaults applied); not the second text, sort key, gradient or rectangle.
    virtual void CopyFrom(const CGridCellBase& src);
    virtual void Reset();
    virtual void DrawCheckBox(CDCPh& dc, const T_phRect& rect, int32_t tick, uint32_t color);
    // Paints the cell into rect (first and last pixel columns and rows); false when nothing was painted.
    virtual bool Draw(CDCPh& dc, int32_t row, int32_t col, T_phRect rect, bool erase);
    virtual int32_t AdjustTextRect(T_phRect& rect);
    // With a context the measured size, without it the default cell's size.
    virtual T_phSize GetCellExtent(const CDCPh* dc);
    virtual T_phSize GetTextSize(const char16_t* text, const CDCPh* dc);
    virtual void Reserved1(int32_t) { }
    virtual void Reserved2(int32_t) { }
    virtual void Reserved3(int32_t) { }
    // The grid calls this when a fixed cell is pressed; the point is relative to the cell.
    virtual int32_t OnFixedClick(T_phPoint, int32_t) { return 0; }
    // A press relative to the cell; toggles a check box and answers 1 when it did.
    virtual int32_t OnClick(T_phPoint point);
    virtual void Reserved4(int32_t) { }
    virtual void Reserved5(int32_t) { }

    // The check box square at the rectangle's left.
    T_phRect CheckBoxRect(const T_phRect& rect) const;

    uint32_t m_nState { 0 };
    int32_t m_nFlashStep { 0 };
    float m_fSortValue { kNoSortValue };
    int32_t m_nBorder { 0 };
    uint32_t m_uiColorBorder { 0x353535 };
    CCellCombin m_combin;
    int32_t m_bOverflow { 0 };
    int32_t m_nOverflowBlock { 0 }; // 1 left, 2 right, 4 top, 8 bottom
    int32_t m_bClickable { 1 };
    T_phRect m_rect;
    int32_t m_bCheckBox { 0 };
    int32_t m_bChecked { 0 };
    int32_t m_bTextPair { 0 };
    int32_t m_bGradient { 0 };
    ICoorTrans* m_pCoorTrans { nullptr };

private:
    void drawBorders(CDCPh& dc, const T_phRect& rect, bool afterFill);
    void drawGlow(CDCPh& dc, const T_phRect& rect, uint32_t back);
    void drawFocus(CDCPh& dc, const T_phRect& rect, uint32_t textColor, bool box3D);
    void drawTexts(CDCPh& dc, const T_phRect& rect, const T_phRect& textRect, uint32_t textColor);
};
