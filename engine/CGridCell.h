#pragma once
// The cell a grid creates for each of its rows and columns: its own texts (31 units at most each),
// owner value, format, colours, font size, margin and image; unset values (-1, or kColorUnset for
// colours) fall back to the grid's default cell for the cell's fixed bits.
#include "engine/CGridCellBase.h"

class CGridCell : public CGridCellBase {
public:
    explicit CGridCell(ICoorTrans* coorTrans);

    void SetText(const char16_t* text) override;
    void SetTextPair(const char16_t* text, const char16_t* text2) override;
    void SetFlashStep(int32_t step) override { m_nFlashStep = step; }
    void UpdateText(const char16_t* text, int32_t compare) override;
    void SetData(uint32_t value) override { m_nData = value; }
    void SetFormat(int32_t format) override { m_nFormat = format; }
    void SetTextClr(uint32_t color) override { m_uiColorText = color; }
    void SetBackClr(uint32_t color) override { m_uiColorBack = color; }
    void SetFontSize(int32_t size) override;
    void SetMargin(int32_t margin) override { m_nMargin = margin; }
    void SetImageAlign(int32_t flags) override { m_nImageAlign = flags; }
    void SetImageIndex(int32_t index) override;
    void ClearImage() override;
    void SetGrid(CGridCtrl* grid) override { m_pGrid = grid; }
    void SetCoords(int32_t, int32_t) override { }
    void SetCombin(const CCellCombin& combin) override { m_combin = combin; }

    void GetText(char16_t* buffer, int32_t n) const override;
    void GetSecondText(char16_t* buffer, int32_t n) const override;
    int32_t GetFlashStep() const override { return m_nFlashStep; }
    uint32_t GetData() const override { return m_nData; }
    int32_t GetFormat() const override;
    uint32_t GetTextClr() const override { return m_uiColorText; }
    uint32_t GetBackClr() const override { return m_uiColorBack; }
    int32_t GetFontSize() const override;
    CGridCtrl* GetGrid() const override { return m_pGrid; }
    int32_t GetMargin() const override;
    int32_t GetImageAlign() const override;
    int32_t GetImageIndex() const override { return m_nImage; }
    T_phImage GetImage() const override { return m_pImage; }
    CCellCombin GetCombin() const override { return m_combin; }
    bool IsDefaultFont() const override { return m_nFontSize < 1; }

    void Reset() override;

    char16_t m_szText[32] {};
    char16_t m_szText2[32] {};
    uint32_t m_nData { 0 };
    int32_t m_nFormat { -1 };
    uint32_t m_uiColorText { kColorUnset };
    uint32_t m_uiColorBack { kColorUnset };
    int32_t m_nFontSize { -1 };
    int32_t m_nMargin { -1 };
    int32_t m_nImage { -1 };
    T_phImage m_pImage;
    int32_t m_nImageAlign { -1 };
    CGridCtrl* m_pGrid { nullptr };

protected:
    // Asks the grid for a repaint; a cell without a grid cannot.
    void redraw();
};
