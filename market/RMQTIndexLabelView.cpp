/*
 * Builds a tile of three text lines with an arrow beside the middle one, fills it on demand and
 * opens the stock detail on a tap. Text and stock identity arrive through two separate calls,
 * setLabelText and setCode. A tap combines them, taking the name from the label and the code,
 * market and type from the stored fields, so both calls must describe the same index.
 */
#include "market/RMQTIndexLabelView.h"

#include "market/MarketLists.h"
#include "network/KAVStock.h"
#include "platform/foundation/TextEncoding.h"
#include "platform/graphics/UIImage.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UITapGestureRecognizer.h"

namespace {

std::shared_ptr<UILabel> tileLabel(const CGRect& frame, double size, NSTextAlignment alignment, const UIColor& colour)
{
    auto label = std::make_shared<UILabel>(frame);
    label->setBackgroundColor(UIColor::clearColor());
    label->setTextAlignment(alignment);
    label->setFont(UIFont::fontWithName("Helvetica-Bold", size));
    label->setTextColor(colour);
    return label;
}

}

RMQTIndexLabelView::RMQTIndexLabelView(const CGRect& frame)
    : UIView(frame)
{
    // Ten points stay free above and below, and the rest is split into three equal lines. For h =
    // 80, f is 20 and the lines start at y = 10, 30 and 50.
    const double w = frame.size.width, h = frame.size.height;
    const double f = (h - 20) / 3;
    const UIColor grey = UIColor::colorWithWhite(0.5);
    m_labelName = tileLabel(CGRectMake(0, 10, w, f), 17, NSTextAlignmentCenter,
        UIColor::colorWithPatternImage(UIImage::imageNamed("stocklist_bg_grey.png")));
    addSubview(m_labelName);
    // Centres the arrow on the middle line: with f = 20 its y is 35 and its centre 40, halfway
    // between 30 and 50.
    m_imageViewArrow = std::make_shared<UIImageView>(CGRectMake(10, f + 10 + (f - 10) / 2, 6, 10));
    addSubview(m_imageViewArrow);
    m_labelLatest = tileLabel(CGRectMake(20, f + 10, w - 20, f), 19, NSTextAlignmentLeft, grey);
    addSubview(m_labelLatest);
    m_labelRiseOrFall = tileLabel(CGRectMake(0, 2 * f + 10, w / 2, f), 14, NSTextAlignmentCenter, grey);
    addSubview(m_labelRiseOrFall);
    m_labelRiseOrFallPer = tileLabel(CGRectMake(w / 2, 2 * f + 10, w / 2, f), 14, NSTextAlignmentCenter, grey);
    addSubview(m_labelRiseOrFallPer);
    addGestureRecognizer(std::make_shared<UITapGestureRecognizer>(
        TargetAction<UIGestureRecognizer>(this, &RMQTIndexLabelView::clickIndexLabel)));
}

void RMQTIndexLabelView::setLabelText(const std::string& name, const std::string& latest, const std::string& riseOrFall,
    const std::string& riseOrFallPer, const std::string& imageArrow, const UIColor& colorFont)
{
    m_labelName->setText(name);
    m_labelLatest->setText(latest);
    m_labelRiseOrFall->setText(riseOrFall);
    m_labelRiseOrFallPer->setText(riseOrFallPer);
    // A long value takes room from the arrow's margin (and keeps it for later values).
    if (utf16Length(latest) > 8) {
        // "12345.67" has 8 units and keeps the layout, "123456.78" has 9 and changes it. Arrow and
        // value both move left by 5, so the gap of 4 between them stays.
        CGRect arrow = m_imageViewArrow->frame();
        arrow.origin.x = 5;
        m_imageViewArrow->setFrame(arrow);
        CGRect value = m_labelLatest->frame();
        value.origin.x = 15;
        value.size.width = frame().size.width - 10;
        m_labelLatest->setFrame(value);
    }
    m_labelLatest->setTextColor(colorFont);
    m_labelRiseOrFall->setTextColor(colorFont);
    m_labelRiseOrFallPer->setTextColor(colorFont);
    // An empty name clears the image, so the arrow of an earlier value does not linger.
    m_imageViewArrow->setImage(imageArrow.empty() ? nullptr : UIImage::imageNamed(imageArrow));
}

void RMQTIndexLabelView::setCode(const std::string& code, int64_t marketID, int64_t typeID)
{
    m_strCode = code;
    m_iMarketID = marketID;
    m_iTypeID = typeID;
}

void RMQTIndexLabelView::clickIndexLabel(UIGestureRecognizer*)
{
    openStockDetail(std::make_shared<KAVStock>(m_strCode, m_labelName->text(), m_iMarketID, m_iTypeID));
}
