/*
 * Builds a two-column row from the height it is given and, separately, measures how high a value
 * text will be, so that an owner can choose that height before making the row.
 */
#include "stock/f10/RMQTCompIntroduceCell.h"

#include "platform/graphics/TextLayout.h"
#include "platform/ui/UILabel.h"
#include "stock/f10/F10Style.h"

#include <limits>

RMQTCompIntroduceCell::RMQTCompIntroduceCell(const CGRect& frame) : UIView(frame)
{
    // The last point belongs to the separator: a row of 44 gives labels 43 high and a line at y
    // 43. An owner sizing the row from calculateValueHeight has to allow for that point.
    double h = double(float(frame.size.height) - 1.0f);
    auto font = UIFont::systemFontOfSize(16);
    m_lblTitle = F10Style::label(CGRectMake(10, 0, 80, h), "", F10Style::text(), font);
    m_lblValue = F10Style::label(CGRectMake(90, 0, 220, h), "", F10Style::text(), font);
    m_lblValue->setNumberOfLines(0);
    m_lblValue->setLineBreakMode(NSLineBreakByWordWrapping);
    addSubview(m_lblTitle);
    addSubview(m_lblValue);
    addSubview(F10Style::line(CGRectMake(0, h, frame.size.width, 1), 243));
}

double RMQTCompIntroduceCell::calculateValueHeight(const std::string& text)
{
    TextStyle style;
    // Font, wrapping and the 220-point width repeat those of m_lblValue in the constructor; change
    // them together, or the measured height no longer fits the label.
    style.font = UIFont::systemFontOfSize(16);
    style.lineBreakMode = NSLineBreakByWordWrapping;
    return TextLayout::sizeOfText(text, CGSizeMake(220, std::numeric_limits<float>::max()), style).height;
}
