/*
 * Builds a row whose vertical layout is fixed at 50 points; only the lines take their width from
 * the frame.
 */
#include "stock/f10/RMQTDiagnoseViewCell.h"

#include "platform/ui/UILabel.h"
#include "stock/f10/F10Style.h"

RMQTDiagnoseViewCell::RMQTDiagnoseViewCell(const CGRect& frame) : UIView(frame)
{
    setBackgroundColor(UIColor::whiteColor());
    // Made directly rather than through F10Style::label, so font and alignment stay at the label's
    // defaults.
    m_lblTitle = std::make_shared<UILabel>(CGRectMake(10, 0, 200, 50));
    m_lblTitle->setBackgroundColor(UIColor::clearColor());
    m_lblTitle->setTextColor(F10Style::text());
    addSubview(m_lblTitle);
    addSubview(F10Style::line(CGRectMake(0, 0, frame.size.width, 0.5), 243));
    addSubview(F10Style::line(CGRectMake(0, 49.5, frame.size.width, 0.5), 243));
}
