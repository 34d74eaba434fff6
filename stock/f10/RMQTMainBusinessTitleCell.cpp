/*
 * Lays out two-line column titles on the same column grid as the data rows. Only the category
 * label is kept as a member, since the other texts are fixed.
 */
#include "stock/f10/RMQTMainBusinessTitleCell.h"

#include "platform/ui/UILabel.h"
#include "stock/f10/F10Style.h"
#include "stock/f10/RMQTMainBusinessCell.h"

RMQTMainBusinessTitleCell::RMQTMainBusinessTitleCell(const CGRect& frame) : UIView(frame)
{
    setBackgroundColor(F10Style::band());
    // Taking the width from the row's own class keeps the titles above their columns. At 320
    // points both start their first value column at 76.
    double c = RMQTMainBusinessCell::columnWidth(F10Style::screenWidth());
    auto font = UIFont::systemFontOfSize(15);
    auto make = [&](CGRect rect, const char* text, NSTextAlignment alignment) {
        auto label = F10Style::label(rect, text, F10Style::text(), font, alignment);
        addSubview(label);
        return label;
    };
    m_lblTitle_up = make(CGRectMake(10, 4, c + 10, 20), "", NSTextAlignmentLeft);
    make(CGRectMake(10, 24, c + 10, 20), "(万元)", NSTextAlignmentLeft);
    const char* titles[4][2] = { { "主营", "收入" }, { "主营", "成本" }, { "利润比", "例(%)" }, { "毛利率", "(%)" } };
    for (int i = 0; i < 4; ++i) {
        make(CGRectMake((i + 1) * c + 20, 4, c, 20), titles[i][0], NSTextAlignmentCenter);
        make(CGRectMake((i + 1) * c + 20, 24, c, 20), titles[i][1], NSTextAlignmentCenter);
    }
}
