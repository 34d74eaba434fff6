/*
 * Builds and fills a two-line cell in separate steps. The constructor sets just the background;
 * initUI then creates the badge, labels and lines from the current bounds, and
 * setcontentWithStockName puts in the texts and moves both labels to suit the measured height of
 * the name. Filling before initUI has no effect.
 */
#include "uikit/RMQTFirstColCellOfDouble.h"

#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"
#include "uikit/UILabelAddPrive.h"

namespace {

// The labels start right of the badge's place whether or not a badge is shown.
constexpr double kLabelX = 15;
// The tallest a one-line name gets.
constexpr double kOneLineHeight = 21;

}

RMQTFirstColCellOfDouble::RMQTFirstColCellOfDouble(const CGRect& frame)
    : UIView(frame)
{
    setBackgroundColor(UIColor::rgb255(244, 244, 244));
}

// Meant to run once per cell, after the frame and font size are set: each call adds new views and
// removes none.
void RMQTFirstColCellOfDouble::initUI(bool showBadge, int kind)
{
    double w = bounds().size.width, h = bounds().size.height;
    if (showBadge) {
        // Ends at x 14, just short of the labels at kLabelX, and is centred vertically: a height
        // of 50 gives y 20.
        m_stockMarkImage = std::make_shared<UIImageView>(CGRectMake(1, (h - 10) / 2, 13, 10));
        m_stockMarkImage->setBackgroundColor(UIColor::clearColor());
        m_stockMarkImage->setContentMode(UIViewContentMode::ScaleAspectFit);
        if (kind == 1)
            m_stockMarkImage->setImage(UIImage::imageNamed("market_hgt"));
        else if (kind == 2)
            m_stockMarkImage->setImage(UIImage::imageNamed("maket_hk"));
        addSubview(m_stockMarkImage);
    }

    m_lblStockName = std::make_shared<UILabel>(CGRectMake(kLabelX, 2, 80, 35));
    m_lblStockName->setTextColor(UIColor::rgb255(85, 85, 85));
    m_lblStockName->setFont(UIFont::systemFontOfSize(fLBLStockNameFontSize()));
    m_lblStockName->setTextAlignment(NSTextAlignmentLeft);
    // Zero lifts the line limit, and character wrapping lets a name without spaces break anywhere.
    m_lblStockName->setNumberOfLines(0);
    m_lblStockName->setLineBreakMode(NSLineBreakByCharWrapping);
    m_lblStockName->setBackgroundColor(UIColor::clearColor());
    addSubview(m_lblStockName);

    m_lblStockCode = std::make_shared<UILabel>(CGRectMake(kLabelX, 30, 80, 15));
    m_lblStockCode->setTextColor(UIColor::rgb255(206, 206, 206));
    m_lblStockCode->setFont(UIFont::systemFontOfSize(13));
    m_lblStockCode->setTextAlignment(NSTextAlignmentLeft);
    m_lblStockCode->setBackgroundColor(UIColor::clearColor());
    addSubview(m_lblStockCode);

    m_verticalLine = std::make_shared<UIView>(CGRectMake(w - 0.5, -1, 0.5, h));
    m_verticalLine->setBackgroundColor(UIColor::rgb255(218, 218, 218));
    // Starts hidden; the holder of the cell can show it through verticalLine().
    m_verticalLine->setHidden(true);
    addSubview(m_verticalLine);
    m_horizontalLine = std::make_shared<UIView>(CGRectMake(0, h - 0.5, w, 0.5));
    m_horizontalLine->setBackgroundColor(UIColor::rgb255(234, 234, 234));
    addSubview(m_horizontalLine);
}

void RMQTFirstColCellOfDouble::setcontentWithStockName(const std::string& name, const std::string& code)
{
    // Nothing to fill before initUI built the labels.
    if (!m_lblStockName)
        return;
    UIFont font = UIFont::systemFontOfSize(fLBLStockNameFontSize());
    setText(*m_lblStockName, name, m_lblStockName->bounds().size.width, font);
    // Must come before the frames are read, because the fitted height decides the layout below.
    m_lblStockName->sizeToFit();
    CGRect nameFrame = m_lblStockName->frame();
    CGRect codeFrame = m_lblStockCode->frame();
    // A height of 20 puts the name at y 10 and the code at 30; a height of 40 moves them to 2 and
    // 41.
    if (nameFrame.size.height <= kOneLineHeight) {
        nameFrame.origin.y = 10;
        codeFrame.origin.y = 30;
    } else {
        nameFrame.origin.y = 2;
        codeFrame.origin.y = 41;
    }
    // The frames above are copies, so the new positions count only once they are set back.
    m_lblStockName->setFrame(nameFrame);
    m_lblStockCode->setFrame(codeFrame);
    m_lblStockCode->setText(code);
}
