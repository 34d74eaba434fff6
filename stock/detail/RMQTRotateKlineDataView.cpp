/*
 * Lays out a row of caption and value labels once, in the constructor, and afterwards only changes
 * their texts and colours. Each setDataValue() call rewrites every value label, so nothing of the
 * previous candle remains. The label factory and the colour rule are usable without an instance,
 * and the trend strip builds on both.
 */
#include "stock/detail/RMQTRotateKlineDataView.h"

#include "platform/graphics/UIImage.h"
#include "platform/ui/UILabel.h"

namespace {

constexpr double kLineHeight = 30;

std::string text(const ValueDictionary& data, const char* key) { return data.get(key).toString(); }

} // namespace

// The strip keeps the label as its subview, so a caller may drop the returned pointer, as the
// constructors do for captions, and keep it only for labels whose text changes later.
std::shared_ptr<UILabel> makeStripLabel(UIView& strip, const CGRect& frame)
{
    auto label = std::make_shared<UILabel>(frame);
    label->setBackgroundColor(UIColor::clearColor());
    label->setTextColor(UIColor::grayColor());
    label->setFont(UIFont::systemFontOfSize(14));
    strip.addSubview(label);
    return label;
}

std::shared_ptr<UILabel> RMQTRotateKlineDataView::creatLabel(double x, double y, double width, double height)
{
    return makeStripLabel(*this, CGRectMake(x, y, width, height));
}

RMQTRotateKlineDataView::RMQTRotateKlineDataView(const CGRect& frame)
    : UIView(frame)
{
    setBackgroundColor(UIColor::whiteColor());
    double a = frame.size.width;
    m_timeView = creatLabel(10, 0, a / 6, kLineHeight);
    struct Column {
        const char* caption;
        double x;
        double captionWidth;
        std::shared_ptr<UILabel>* value;
    };
    // Columns start every sixth of the width. With a = 540 a column is 90 wide: caption 18, value
    // 60 and 12 spare. The last caption has two characters and takes 30, so its value ends exactly
    // at 540.
    const Column columns[] = {
        { "高", a / 6, a / 30, &m_heighView },
        { "开", a / 3, a / 30, &m_openView },
        { "低", a / 2, a / 30, &m_lowView },
        { "收", 2 * a / 3, a / 30, &m_closeView },
        { "涨跌", 5 * a / 6, a / 18, &m_riseView },
    };
    for (const Column& c : columns) {
        creatLabel(c.x, 0, c.captionWidth, kLineHeight)->setText(c.caption);
        *c.value = creatLabel(c.x + c.captionWidth, 0, a / 9, kLineHeight);
    }
}

void RMQTRotateKlineDataView::settextColor(UILabel& label, const std::string& code)
{
    // The code is compared as text, so only exactly "1" or "-1" gives a colour. The pattern image
    // fills the glyphs themselves, not the label's background.
    if (code == "1")
        label.setTextColor(UIColor::colorWithPatternImage(UIImage::imageNamed("stocklist_bg_red.png")));
    else if (code == "-1")
        label.setTextColor(UIColor::colorWithPatternImage(UIImage::imageNamed("stocklist_bg_green.png")));
    else
        label.setTextColor(UIColor::blackColor());
}

void RMQTRotateKlineDataView::setDataValue(const ValueDictionary& data)
{
    m_timeView->setText(text(data, "time"));
    m_timeView->setTextColor(UIColor::blackColor());
    m_heighView->setText(text(data, "height"));
    settextColor(*m_heighView, text(data, "heightcolor"));
    // The open has no colour code of its own and stays black, like the time.
    m_openView->setText(text(data, "open"));
    m_openView->setTextColor(UIColor::blackColor());
    m_lowView->setText(text(data, "low"));
    settextColor(*m_lowView, text(data, "lowcolor"));
    m_closeView->setText(text(data, "close"));
    settextColor(*m_closeView, text(data, "closecolor"));
    m_riseView->setText(text(data, "rise"));
    settextColor(*m_riseView, text(data, "risecolor"));
}
