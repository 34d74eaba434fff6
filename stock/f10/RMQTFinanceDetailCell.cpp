/*
 * Lays out a label and a value side by side over a one-point separator; the user of the row fills
 * in both texts afterwards.
 */
#include "stock/f10/RMQTFinanceDetailCell.h"

#include "platform/ui/UILabel.h"
#include "stock/f10/F10Style.h"

RMQTFinanceDetailCell::RMQTFinanceDetailCell(const CGRect& frame) : UIView(frame)
{
    // On a 320-point screen the title spans 10 to 170 and the value 180 to 310, whatever the
    // frame's width.
    double s = F10Style::screenWidth();
    auto font = UIFont::systemFontOfSize(18);
    m_title = F10Style::label(CGRectMake(10, 5, s / 2, 30), "", F10Style::text(), font);
    m_title->setNumberOfLines(0);
    m_title->setLineBreakMode(NSLineBreakByCharWrapping);
    addSubview(m_title);
    m_value = F10Style::label(CGRectMake(s / 2 + 20, 5, s / 2 - 30, 30), "", F10Style::text(), font);
    addSubview(m_value);
    addSubview(F10Style::line(CGRectMake(0, 39, frame.size.width, 1), 243));
}
