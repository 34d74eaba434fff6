/*
 * Builds a row from two labels of the same style and a separator, placed once in the constructor
 * at fixed positions; the separator alone takes its width from the frame.
 */
#include "trade/CashProduct/RMQTLCCPContractlCell.h"

namespace {

std::shared_ptr<UILabel> contractCellLabel(const CGRect& frame)
{
    auto label = std::make_shared<UILabel>(frame);
    label->setBackgroundColor(UIColor::clearColor());
    label->setTextColor(UIColor::colorWithWhite(1.0 / 3));
    label->setFont(UIFont::systemFontOfSize(18));
    // In UIKit 0 means no limit on lines, so long values wrap.
    label->setNumberOfLines(0);
    label->setLineBreakMode(NSLineBreakByCharWrapping);
    return label;
}

}

RMQTLCCPContractlCell::RMQTLCCPContractlCell(const CGRect& frame) : UIView(frame)
{
    _m_lblTitle = contractCellLabel(CGRectMake(5, 5, 120, 30));
    addSubview(_m_lblTitle);
    _m_lblValue = contractCellLabel(CGRectMake(120, 0, 200, 40));
    _m_lblValue->setTextAlignment(NSTextAlignmentLeft);
    addSubview(_m_lblValue);
    // Starting at 39 with height 1, the line fills the last point of kHeight and has to move if
    // kHeight changes.
    auto line = std::make_shared<UIView>(CGRectMake(0, 39, frame.size.width, 1));
    line->setBackgroundColor(UIColor::colorWithWhite(243.0 / 255));
    addSubview(line);
}
