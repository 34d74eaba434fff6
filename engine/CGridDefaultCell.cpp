/*
 * Gives a default cell its starting format, colours, font size, margin and image alignment, and
 * resets margin and size with each accepted font size.
 */
#include "engine/CGridDefaultCell.h"

CGridDefaultCell::CGridDefaultCell(ICoorTrans* coorTrans) : CGridCell(coorTrans)
{
    m_nFormat = DT_PH_VCENTER;
    m_uiColorText = kColorUnset;
    m_uiColorBack = kColorUnset;
    m_nFontSize = 14;
    m_nMargin = 1;
    m_nImageAlign = DT_PH_CENTER | DT_PH_VCENTER;
}

void CGridDefaultCell::SetFontSize(int32_t size)
{
    if (size < 1)
        return;
    m_nFontSize = size;
    SetMargin(1);
    m_size = { 40, 16 };
}
