/*
 * Builds one table row from seven empty labels over a thin bottom line. The owner fills the labels
 * through the public members.
 */
#include "stock/f10/RMQTMainBusinessCell.h"

#include "platform/ui/UILabel.h"
#include "stock/f10/F10Style.h"

RMQTMainBusinessCell::RMQTMainBusinessCell(const CGRect& frame) : UIView(frame)
{
    setBackgroundColor(UIColor::whiteColor());
    // The columns follow the screen width, not the frame. At 320 points c is 56, so the value
    // columns start at 76, 132, 188 and 244, and the last ends at 300.
    double c = columnWidth(F10Style::screenWidth());
    auto font = UIFont::systemFontOfSize(14);
    auto make = [&](CGRect rect, NSTextAlignment alignment) {
        auto label = F10Style::label(rect, "", F10Style::text(), font, alignment);
        addSubview(label);
        return label;
    };
    m_lblTitle = make(CGRectMake(10, 0, c + 10, 50), NSTextAlignmentLeft);
    // Zero lifts the line limit, so a long name wraps.
    m_lblTitle->setNumberOfLines(0);
    m_lblTitle->setLineBreakMode(NSLineBreakByWordWrapping);
    m_lblTitle1_up = make(CGRectMake(c + 20, 4, c, 20), NSTextAlignmentCenter);
    m_lblTitle1_down = make(CGRectMake(c + 20, 24, c, 20), NSTextAlignmentCenter);
    m_lblTitle2_up = make(CGRectMake(2 * c + 20, 4, c, 20), NSTextAlignmentCenter);
    m_lblTitle2_down = make(CGRectMake(2 * c + 20, 24, c, 20), NSTextAlignmentCenter);
    m_lblTitle3 = make(CGRectMake(3 * c + 20, 10, c, 30), NSTextAlignmentCenter);
    m_lblTitle4 = make(CGRectMake(4 * c + 20, 10, c, 30), NSTextAlignmentCenter);
    addSubview(F10Style::line(CGRectMake(0, 49, frame.size.width, 1), 243));
}
