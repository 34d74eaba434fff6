/*
 * Keeps a slider and its text in step: a drag reaches updateText through the value-changed event,
 * while defoultWithValue writes the text itself.
 */
#include "shell/InfoView.h"

#include "platform/graphics/UIFont.h"

#include <cmath>
#include <string>

namespace {

std::string wholeNumber(float value)
{
    return std::to_string(std::lround(value));
}

}

InfoView::InfoView(const CGRect& frame)
    : UIView(frame)
{
    m_slider = std::make_shared<UISlider>(sliderFrame(bounds()));
    m_slider->setBackgroundColor(UIColor::clearColor());
    m_slider->setMinimumValue(10);
    m_slider->setMaximumValue(20);
    m_slider->setContinuous(true);
    m_slider->setValue(15);
    m_slider->addTarget(this, &InfoView::updateText, UIControlEventValueChanged);

    m_info = std::make_shared<UILabel>(frame);
    m_info->setTextColor(UIColor::grayColor());
    m_info->setBackgroundColor(UIColor::clearColor());
    m_info->setFont(UIFont::systemFontOfSize(14));
    m_info->setText("15");
    m_info->setTextAlignment(NSTextAlignmentRight);

    // The slider is added second, so it lies above the full-width label where the two overlap and
    // receives the touches.
    addSubview(m_info);
    addSubview(m_slider);
    setAutoresizesSubviews(true);
}

CGRect InfoView::sliderFrame(const CGRect& b)
{
    // A view of 150 by 25 gives a slider 115 wide at y = 9.
    return CGRectMake(0, std::round((b.size.height - 7) / 2), b.size.width - 35, 7);
}

void InfoView::layoutSubviews()
{
    UIView::layoutSubviews();
    m_info->setFrame(bounds());
    m_slider->setFrame(sliderFrame(bounds()));
}

void InfoView::defoultWithValue(float value, float minValue, float maxValue)
{
    // The range goes first because a UISlider clamps its value: within the constructor's 10 to 20,
    // a value of 60 would end at 20.
    m_slider->setMinimumValue(minValue);
    m_slider->setMaximumValue(maxValue);
    m_slider->setValue(value);
    m_info->setText(wholeNumber(value));
}

void InfoView::updateText()
{
    m_info->setText(wholeNumber(m_slider->value()));
}
