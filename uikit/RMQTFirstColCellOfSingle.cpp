/*
 * Lays out a centred, wrapping label and two thin lines at construction, and lets a picture view
 * be added, swapped or taken away later.
 */
#include "uikit/RMQTFirstColCellOfSingle.h"

#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"

RMQTFirstColCellOfSingle::RMQTFirstColCellOfSingle(const CGRect& frame)
    : UIView(frame)
{
    double w = frame.size.width, h = frame.size.height;
    setBackgroundColor(UIColor::whiteColor());
    // The width stays 95 whatever the frame, while the height follows it, less 2 above and below.
    m_lblStockName = std::make_shared<UILabel>(CGRectMake(0, 2, 95, h - 4));
    m_lblStockName->setTextColor(UIColor::rgb255(51, 51, 51));
    m_lblStockName->setFont(UIFont::fontWithName("Helvetica-Bold", 17));
    m_lblStockName->setTextAlignment(NSTextAlignmentCenter);
    m_lblStockName->setBackgroundColor(UIColor::clearColor());
    m_lblStockName->setNumberOfLines(0);
    m_lblStockName->setLineBreakMode(NSLineBreakByCharWrapping);
    addSubview(m_lblStockName);

    m_verticalLine = std::make_shared<UIView>(CGRectMake(w - 2, -1, 0.5, h));
    m_verticalLine->setBackgroundColor(UIColor::rgb255(218, 218, 218));
    m_verticalLine->setHidden(true);
    addSubview(m_verticalLine);

    m_horizontalLine = std::make_shared<UIView>(CGRectMake(0, h - 1, w, 0.5));
    m_horizontalLine->setBackgroundColor(UIColor::rgb255(234, 234, 234));
    addSubview(m_horizontalLine);
}

void RMQTFirstColCellOfSingle::setBackgroundImage(std::shared_ptr<UIImageView> imageView)
{
    // Setting the same view again must not remove and re-add it; null over null ends here too.
    if (imageView == m_backgroundImage)
        return;
    // Removed while the pointer is still held, or the old picture would stay on screen. Passing
    // null just clears it.
    if (m_backgroundImage)
        m_backgroundImage->removeFromSuperview();
    m_backgroundImage = std::move(imageView);
    if (m_backgroundImage)
        addSubview(m_backgroundImage);
}
