#pragma once
// A transient toast: a text in the system font 14, white, on a rounded box of a given background colour,
// placed over a view (centred horizontally, its centre at a fraction of the view's height). It fades in
// over 0.3 s, starts fading out 1.5 s after it was shown and leaves its superview when that ends.
// Main thread only.
#include "platform/graphics/UIColor.h"
#include "platform/ui/UIView.h"

#include <memory>
#include <string>

class UILabel;

class UIToastView : public UIView {
public:
    static constexpr double kFadeInSeconds = 0.3;
    static constexpr double kShownSeconds = 1.5;
    static constexpr double kFadeOutSeconds = 0.3;

    // Shows the toast over the view and returns it; nothing when there is no view.
    static std::shared_ptr<UIToastView> showText(const std::string& text, const UIColor& background,
        const std::shared_ptr<UIView>& view, double heightFraction);

    explicit UIToastView(const std::string& text, const UIColor& background);
    const std::string& text() const;

private:
    std::shared_ptr<UILabel> m_label;
};
