/*
 * Stores one cell's own values and, where format, font size, margin or image alignment is unset,
 * answers with the default cell's. Colours are returned as stored, so the painter has to resolve
 * kColorUnset itself. Changes of text, font size or image ask the grid for a repaint; the setters
 * that merely store a value do not.
 */
#include "engine/CGridCell.h"

#include "engine/CGridCtrl.h"
#include "engine/CGridDefaultCell.h"
#include "engine/PhText.h"

CGridCell::CGridCell(ICoorTrans* coorTrans) : CGridCellBase(coorTrans)
{
    m_nFontSize = -1;
    CGridCell::Reset();
    m_bTextPair = 0;
}

void CGridCell::redraw()
{
    if (m_pGrid)
        m_pGrid->Redraw();
}

void CGridCell::SetText(const char16_t* text)
{
    wideStrCopyN(m_szText, 32, text);
    m_bTextPair = 0;
    redraw();
}

void CGridCell::SetTextPair(const char16_t* text, const char16_t* text2)
{
    wideStrCopyN(m_szText, 32, text);
    wideStrCopyN(m_szText2, 32, text2);
    m_bTextPair = 1;
    redraw();
}

void CGridCell::UpdateText(const char16_t* text, int32_t compare)
{
    // The comparison looks at the first text only. Without compare, an equal text still restarts
    // the highlight.
    if (compare && wideStrCmp(text, m_szText) == 0)
        return;
    SetState(GetState() | kCellFlashing);
    // Draw blends the flash colour in fifths, so 5 is the starting strength.
    m_nFlashStep = 5;
    wideStrCopyN(m_szText, 32, text);
    redraw();
}

void CGridCell::SetFontSize(int32_t size)
{
    m_nFontSize = size;
    redraw();
}

void CGridCell::SetImageIndex(int32_t index)
{
    m_nImage = index;
    releaseImage(m_pImage);
    m_pImage = getImageByIndex(index);
    redraw();
}

void CGridCell::ClearImage()
{
    releaseImage(m_pImage);
    redraw();
}

void CGridCell::GetText(char16_t* buffer, int32_t n) const
{
    wideStrCopyN(buffer, n, m_szText);
}

void CGridCell::GetSecondText(char16_t* buffer, int32_t n) const
{
    wideStrCopyN(buffer, n, m_szText2);
}

int32_t CGridCell::GetFormat() const
{
    if (m_nFormat != -1)
        return m_nFormat;
    const CGridDefaultCell* fallback = GetDefaultCell();
    return fallback ? fallback->GetFormat() : 0;
}

int32_t CGridCell::GetFontSize() const
{
    // Zero counts as unset too, which CopyFrom uses to pass on a default font.
    if (m_nFontSize > 0)
        return m_nFontSize;
    const CGridDefaultCell* fallback = GetDefaultCell();
    return fallback ? fallback->GetFontSize() : -1;
}

int32_t CGridCell::GetMargin() const
{
    if (m_nMargin != -1)
        return m_nMargin;
    const CGridDefaultCell* fallback = GetDefaultCell();
    return fallback ? fallback->GetMargin() : 0;
}

int32_t CGridCell::GetImageAlign() const
{
    if (m_nImageAlign != -1)
        return m_nImageAlign;
    const CGridDefaultCell* fallback = GetDefaultCell();
    return fallback ? fallback->GetImageAlign() : 0;
}

void CGridCell::Reset()
{
    CGridCellBase::Reset();
    // Has to follow the base Reset, which clears all state bits.
    m_nState |= kCellState8;
    m_szText[0] = 0;
    // From here on redraw() does nothing and no default cell is found until SetGrid is called
    // again.
    m_pGrid = nullptr;
    m_nData = 0;
    m_nFormat = -1;
    m_uiColorText = kColorUnset;
    m_uiColorBack = kColorUnset;
    m_nFontSize = -1;
    m_nMargin = -1;
    m_nImage = -1;
    m_nImageAlign = -1;
    releaseImage(m_pImage);
}
