/*
 * Lays out one fixed row of four labels and a separator, leaving the texts for the owner to fill
 * through the public members. The columns follow the screen width while the separator follows the
 * frame, so the row is meant to span the screen.
 */
#include "stock/f10/RMQTCompGGIntroduceCell.h"

#include "platform/ui/UILabel.h"
#include "stock/f10/F10Style.h"

RMQTCompGGIntroduceCell::RMQTCompGGIntroduceCell(const CGRect& frame) : UIView(frame)
{
    // On a 320-point screen g is 100: the columns start at 10, 110, 210 and 260 and end at 310,
    // which leaves a 10-point margin on both sides.
    double g = (F10Style::screenWidth() - 20) / 3;
    auto font = UIFont::systemFontOfSize(18);
    auto make = [&](CGRect rect, bool wraps) {
        auto label = F10Style::label(rect, "", F10Style::text(), font);
        if (wraps) {
            label->setNumberOfLines(0);
            label->setLineBreakMode(NSLineBreakByCharWrapping);
        }
        addSubview(label);
        return label;
    };
    m_lblName = make(CGRectMake(10, 0, g, 40), true);
    m_lblZhiWu = make(CGRectMake(g + 10, 0, g, 40), false);
    m_lblXingBie = make(CGRectMake(2 * g + 10, 0, g / 2, 40), false);
    m_lblXueLi = make(CGRectMake(2 * g + g / 2 + 10, 0, g / 2, 40), true);
    addSubview(F10Style::line(CGRectMake(0, 39, frame.size.width, 1), 243));
}
