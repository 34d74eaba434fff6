/*
 * Makes the plain views that the F10 screens share, in one set of greys and font sizes. Most text
 * goes through label(), whose clear background the band and no-record variants then replace with
 * their own. The functions hand back views that are not yet on any page, so the caller adds them
 * and, for the button, attaches the action. The loading layer is the one piece with a life of its
 * own: its spinner runs from creation until remove() is called.
 */
#include "stock/f10/F10Style.h"

#include <algorithm>

#include "platform/foundation/TextEncoding.h"
#include "platform/ui/UIActivityIndicatorView.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIScreen.h"

namespace F10Style {

double screenWidth() { return UIScreen::mainScreen().bounds().size.width; }

std::shared_ptr<UILabel> label(const CGRect& frame, const std::string& text, const UIColor& colour, const UIFont& font, NSTextAlignment alignment)
{
    auto result = std::make_shared<UILabel>(frame);
    result->setBackgroundColor(UIColor::clearColor());
    result->setTextColor(colour);
    result->setFont(font);
    result->setTextAlignment(alignment);
    result->setText(text);
    return result;
}

std::shared_ptr<UIView> line(const CGRect& frame, double level)
{
    auto view = std::make_shared<UIView>(frame);
    view->setBackgroundColor(grey(level));
    return view;
}

std::string dateText(const std::string& date)
{
    // Counted in characters, so a date that carries other text is never cut inside a character.
    auto units = utf8ToUtf16(date);
    // Up to ten units the original string goes back without conversion, which also covers an empty
    // date. A 19-unit date with a time keeps only its first ten units, the date part.
    if (units.size() <= 10)
        return date;
    return utf16ToUtf8(units.substr(0, 10));
}

void LoadingOverlay::remove()
{
    // Both members are checked, so an overlay that was never filled, or was emptied by
    // dropLoading, can be removed without effect. The pointers themselves stay set here.
    if (indicator)
        indicator->stopAnimating();
    if (view) {
        view->setHidden(true);
        view->removeFromSuperview();
    }
}

LoadingOverlay loadingOverlay(double width, double height)
{
    LoadingOverlay overlay;
    overlay.view = std::make_shared<UIView>(CGRectMake(0, 0, width, height));
    overlay.view->setBackgroundColor(UIColor::whiteColor());
    // Centred across but fixed 20 points from the top: a width of 320 puts the container at x 110.
    // Inside its 100 by 40 points the spinner takes x 0 to 20 and the text x 30 to 100.
    overlay.container = std::make_shared<UIView>(CGRectMake((width - 100) / 2, 20, 100, 40));
    overlay.container->setBackgroundColor(UIColor::clearColor());
    overlay.indicator = std::make_shared<UIActivityIndicatorView>(UIActivityIndicatorViewStyle::Gray);
    overlay.indicator->setFrame(CGRectMake(0, 10, 20, 20));
    overlay.indicator->startAnimating();
    overlay.container->addSubview(overlay.indicator);
    overlay.container->addSubview(label(CGRectMake(30, 0, 70, 40), "正在加载", UIColor::grayColor(), UIFont::systemFontOfSize(17)));
    overlay.view->addSubview(overlay.container);
    return overlay;
}

void clearPageExcept(UIView& page, const std::vector<const UIView*>& kept)
{
    // A copy of the list, so that taking views off the page does not disturb the loop running over
    // it.
    auto subviews = page.subviews();
    for (auto& view : subviews)
        if (std::find(kept.begin(), kept.end(), view.get()) == kept.end())
            view->removeFromSuperview();
}

std::shared_ptr<UIView> spaceView(const CGRect& frame)
{
    auto view = std::make_shared<UIView>(frame);
    view->setBackgroundColor(UIColor::whiteColor());
    return view;
}

std::shared_ptr<UILabel> bandLabel(const CGRect& frame, const std::string& title)
{
    auto band = label(frame, title, text(), UIFont::systemFontOfSize(17));
    // The qualifier is needed: the local variable band hides the function of the same name.
    band->setBackgroundColor(F10Style::band());
    return band;
}

std::shared_ptr<UILabel> noRecordLabel(const CGRect& frame)
{
    auto result = label(frame, "--无记录--", text(), UIFont::systemFontOfSize(17), NSTextAlignmentCenter);
    result->setBackgroundColor(UIColor::whiteColor());
    return result;
}

std::shared_ptr<UILabel> emptyListLabel(double width)
{
    // Centred by its fixed width of 60, so a list 320 wide puts it at x 130.
    return label(CGRectMake((width - 60) / 2, 30, 60, 40), "暂无内容", text(), UIFont::systemFontOfSize(15), NSTextAlignmentCenter);
}

std::shared_ptr<UIButton> moreButton(const CGRect& frame, double level)
{
    // Carries only its look and title; without a target added by the caller a tap does nothing.
    auto button = UIButton::buttonWithType(UIButtonType::Custom);
    button->setFrame(frame);
    button->setBackgroundColor(grey(level));
    button->setTitle("查看更多", UIControlStateNormal);
    button->setTitleColor(text(), UIControlStateNormal);
    return button;
}

}
