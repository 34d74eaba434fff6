#pragma once
// A slider with a label showing its value as a whole number, for the settings page's intervals and
// sizes. The label fills the view; the slider runs across it, leaving 35 points at the right for the text.
#include "platform/ui/UILabel.h"
#include "platform/ui/UISlider.h"
#include "platform/ui/UIView.h"

#include <memory>

class InfoView : public UIView {
public:
    explicit InfoView(const CGRect& frame);

    const std::shared_ptr<UISlider>& slider() const { return m_slider; }
    const std::shared_ptr<UILabel>& info() const { return m_info; }

    void layoutSubviews() override;
    // Sets minimum, maximum and value in that order; the label shows the value to the nearest whole number.
    void defoultWithValue(float value, float minValue, float maxValue);
    // Forwarded to the slider: the action receives the slider.
    template<typename T, typename Method>
    void addTarget(T* target, Method method, unsigned events) { m_slider->addTarget(target, method, events); }
    void updateText();

private:
    static CGRect sliderFrame(const CGRect& bounds);

    std::shared_ptr<UILabel> m_info;
    std::shared_ptr<UISlider> m_slider;
};
