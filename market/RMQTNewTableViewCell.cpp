/*
 * Draws one stock row: name and code at the left, price in the middle and the change at the right,
 * optionally with a market badge. The subviews are created once, from the constructor, and stay
 * with the cell; setLabelValue then refills them for each row, clearing the previous row's colours
 * first. The initUI that takes a market only deals with the badge.
 */
#include "market/RMQTNewTableViewCell.h"

#include "platform/graphics/UIImage.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIScreen.h"
#include "shell/KAVViewControllers.h"

#include <algorithm>

namespace {

UIColor greyPattern()
{
    return UIColor::colorWithPatternImage(UIImage::imageNamed("stocklist_bg_grey.png"));
}

std::shared_ptr<UILabel> label(const CGRect& frame, const UIFont& font, NSTextAlignment alignment)
{
    auto label = std::make_shared<UILabel>(frame);
    label->setFont(font);
    label->setTextAlignment(alignment);
    return label;
}

}

RMQTNewTableViewCell::RMQTNewTableViewCell(UITableViewCellStyle style, std::string reuseIdentifier)
    : UITableViewCell(style, std::move(reuseIdentifier))
{
    initUI();
}

void RMQTNewTableViewCell::initUI()
{
    const double W = UIScreen::mainScreen().bounds().size.width;
    const double L = nameColumnWidth(W);
    const double H = frame().size.height;
    auto content = contentView();
    // Each subview is created only while its pointer is empty, so a second call adds no
    // duplicates.
    if (!m_nameBackground) {
        m_nameBackground = std::make_shared<UIView>(CGRectMake(0, 0, L, 48));
        content->addSubview(m_nameBackground);
    }
    if (!m_badge) {
        m_badge = std::make_shared<UIImageView>(CGRectMake(1, (H - 10) / 2, 13, 10));
        m_badge->setBackgroundColor(UIColor::clearColor());
        m_badge->setContentMode(UIViewContentMode::ScaleAspectFit);
        m_badge->setHidden(true);
        content->addSubview(m_badge);
    }
    if (!m_name) {
        m_name = label(CGRectMake(15, 2, L - 15, 30), UIFont::systemFontOfSize(16), NSTextAlignmentLeft);
        m_name->setTextColor(UIColor::colorWithWhite(0.2));
        m_name->setNumberOfLines(2);
        m_name->setLineBreakMode(NSLineBreakByCharWrapping);
        m_name->setBackgroundColor(UIColor::clearColor());
        content->addSubview(m_name);
    }
    if (!m_code) {
        m_code = label(CGRectMake(15, 25, L - 15, 15), UIFont::systemFontOfSize(13), NSTextAlignmentLeft);
        m_code->setTextColor(UIColor::colorWithWhite(206 / 255.0));
        m_code->setBackgroundColor(UIColor::clearColor());
        content->addSubview(m_code);
    }
    if (!m_price) {
        m_price = label(CGRectMake(L, 9, (W - L) / 2, 30), UIFont::fontWithName("Helvetica-Bold", 20), NSTextAlignmentCenter);
        content->addSubview(m_price);
    }
    if (!m_change) {
        m_change = label(CGRectMake(L + (W - L) / 2 + 10, 5, (W - L) / 2 - 20, 38), UIFont::fontWithName("Helvetica-Bold", 16),
            NSTextAlignmentCenter);
        content->addSubview(m_change);
        // The separator has no member of its own and shares the m_change check, which keeps it
        // single. It ends at 48, the height of the name background.
        auto line = std::make_shared<UIView>(CGRectMake(L, 47.5, W - L, 0.5));
        line->setBackgroundColor(UIColor::colorWithWhite(238 / 255.0));
        content->addSubview(line);
    }
    resetInit();
}

void RMQTNewTableViewCell::initUI(int64_t market, bool bShowimage)
{
    // The badge starts hidden, so a plain list needs no work here.
    if (!bShowimage)
        return;
    m_badge->setHidden(false);
    m_badge->setImage(market == 3 ? UIImage::imageNamed("maket_hk") : market == 6 ? UIImage::imageNamed("market_hgt") : nullptr);
}

void RMQTNewTableViewCell::resetInit()
{
    for (auto* label : { &m_price, &m_change }) {
        (*label)->setBackgroundColor(UIColor::whiteColor());
        (*label)->setTextColor(greyPattern());
    }
}

void RMQTNewTableViewCell::setLabelValue(const NewHQRow& row, int64_t index)
{
    // A reused cell may still have the filled change box of its last row. The box is only set for
    // a colour other than white, so it has to be cleared first.
    resetInit();
    m_nameBackground->setBackgroundColor(UIColor::colorWithWhite((index % 2 ? 238 : 246) / 255.0));
    setcontentWithStockName(row.name, row.code);
    m_price->setText(row.zjcj);
    m_change->setText(row.change);
    m_price->setTextColor(row.color[0]);
    // White stands for no box: the change text then keeps the colours from resetInit. Any other
    // colour fills the box and puts the text in white.
    if (row.color[1] != UIColor::whiteColor()) {
        m_change->setBackgroundColor(row.color[1]);
        m_change->setTextColor(UIColor::whiteColor());
    }
}

CGSize RMQTNewTableViewCell::getSringHeightAndWide(const std::string& text) const
{
    return KAVViewControllers::getFontSize(text, UIFont::boldSystemFontOfSize(16), m_name->frame().size.width);
}

void RMQTNewTableViewCell::setcontentWithStockName(const std::string& name, const std::string& code)
{
    m_name->setText(name);
    // The height measured at the label's width decides between one and two lines. A height of 19
    // puts the name at 8 and the code at 25; 38 counts as two lines and puts the name at 0 and the
    // code at 35. Anything taller is capped at 39.
    const double h = std::min(39.0, getSringHeightAndWide(name).height);
    CGRect nameFrame = m_name->frame();
    CGRect codeFrame = m_code->frame();
    // Two lines push the code down.
    nameFrame.origin.y = h > 20 ? 0 : 8;
    nameFrame.size.height = h;
    codeFrame.origin.y = h > 20 ? 35 : 25;
    m_name->setFrame(nameFrame);
    m_code->setFrame(codeFrame);
    m_code->setText(code);
}
