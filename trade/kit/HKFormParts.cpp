#include "trade/kit/HKFormParts.h"

#include "network/SharedFunctions.h"
#include "platform/graphics/UIImage.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIScrollView.h"
#include "platform/ui/UITouch.h"

#include <cmath>
#include <cstdint>

namespace {

// The table in thousandths of a Hong Kong dollar, so band edges and steps compare exactly; every edge
// lies on the steps of both bands beside it.
struct HKStepBand {
    int64_t from;
    int64_t to;
    int64_t step;
};
constexpr HKStepBand kHKStepBands[] = { { 10, 250, 1 }, { 250, 500, 5 }, { 500, 10000, 10 }, { 10000, 20000, 20 }, { 20000, 100000, 50 },
    { 100000, 200000, 100 }, { 200000, 500000, 200 }, { 500000, 1000000, 500 }, { 1000000, 2000000, 1000 }, { 2000000, 5000000, 2000 },
    { 5000000, 9995000, 5000 } };

int64_t hkThousandths(double price) { return std::isfinite(price) && std::fabs(price) < 1e12 ? std::llround(price * 1000) : 0; }

int64_t hkStepUnits(int64_t units)
{
    for (auto& band : kHKStepBands) {
        if (units >= band.from && units < band.to)
            return band.step;
    }
    return 0;
}

}

double hkPriceStep(double price) { return static_cast<double>(hkStepUnits(hkThousandths(price))) / 1000; }

double hkSteppedPrice(double price, bool up)
{
    const int64_t units = hkThousandths(price);
    const int64_t step = hkStepUnits(units);
    if (step == 0)
        return price;
    // The nearest price on the step below: for a price on a band's lower edge, the band beneath's step.
    auto onStepBelow = [units] {
        const int64_t beneath = hkStepUnits(units - 1);
        return beneath == 0 ? units - 1 : (units - 1) / beneath * beneath;
    };
    if (units % step != 0)
        return static_cast<double>(up ? (units / step + 1) * step : onStepBelow()) / 1000;
    if (up)
        return static_cast<double>(units + step) / 1000;
    // A whole step down stays on the step except from 20, 500 and 5000, where the band beneath's steps
    // do not divide it: there the nearest price below that is on the step.
    const int64_t down = units - step;
    const int64_t downStep = hkStepUnits(down);
    // Nothing trades below the table's lowest price: the lowest stays.
    if (downStep == 0)
        return price;
    return static_cast<double>(down % downStep == 0 ? down : onStepBelow()) / 1000;
}

void hkBorder(UIView& view, const UIColor& color)
{
    view.layer().setBorderWidth(0.5);
    view.layer().setBorderColor(color);
    view.layer().setCornerRadius(1);
}

std::shared_ptr<UILabel> makeHKRowLabel(UIScrollView& form, const std::string& text, double y)
{
    auto label = std::make_shared<UILabel>(CGRectMake(10, y, 80, 38));
    label->setText(text);
    label->setFont(getDefaultFont());
    label->setTextAlignment(NSTextAlignmentLeft);
    label->setBackgroundColor(UIColor::clearColor());
    form.addSubview(label);
    return label;
}

std::shared_ptr<UITextField> makeHKInputBox(UIView& form, const CGRect& frame, const std::string& placeholder, UIKeyboardType keyboard,
    std::weak_ptr<UITextFieldDelegate> delegate)
{
    auto field = std::make_shared<UITextField>(frame);
    field->setBackgroundColor(UIColor::whiteColor());
    hkBorder(*field, UIColor::grayColor());
    field->setLeftView(std::make_shared<UIView>(CGRectMake(0, 0, 5, frame.size.height)));
    field->setLeftViewMode(UITextFieldViewMode::Always);
    field->setFont(getDefaultFont());
    field->setPlaceholder(placeholder);
    field->setKeyboardType(keyboard);
    field->setDelegate(std::move(delegate));
    form.addSubview(field);
    return field;
}

bool touchOnBareForm(UITouch* touch, const UIView* root, const UIView* kept)
{
    for (UIView* view = touch ? touch->view().get() : nullptr; view && view != root; view = view->superview()) {
        if (dynamic_cast<UIControl*>(view) || (kept && view == kept))
            return false;
    }
    return true;
}

std::shared_ptr<UILabel> makeHKNameLabel(UIScrollView& form, const CGRect& frame)
{
    auto label = std::make_shared<UILabel>(frame);
    hkBorder(*label, UIColor::lightGrayColor());
    label->setBackgroundColor(UIColor::rgb255(230, 230, 230).colorWithAlphaComponent(0.3));
    label->setFont(getDefaultFont());
    form.addSubview(label);
    return label;
}

std::shared_ptr<UIButton> makeHKBottomButton(UIScrollView& form, const std::string& title, const CGRect& frame, const char* picture)
{
    auto button = UIButton::buttonWithType(UIButtonType::Custom);
    button->setFrame(frame);
    button->setTitle(title, UIControlStateNormal);
    button->titleLabel()->setFont(UIFont::boldSystemFontOfSize(20));
    button->setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
    button->setBackgroundImage(UIImage::imageNamed(picture), UIControlStateNormal);
    form.addSubview(button);
    return button;
}
