/*
 * Draws and switches the parts common to both refresh strips, while the subclasses decide when to
 * change state. Their setState picks showNormal, showLoading or turnArrow and then stores the new
 * state; the helpers here leave _state alone. Dates and the loading flag are asked of the delegate
 * when needed and not cached.
 */
#include "uikit/QXWRefreshStripView.h"

#include "platform/foundation/NSDateFormatter.h"
#include "platform/foundation/NSUserDefaults.h"
#include "platform/graphics/UIImage.h"
#include "platform/ui/UIActivityIndicatorView.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIScrollView.h"

#include <cmath>

namespace {

std::shared_ptr<UILabel> stripLabel(const CGRect& frame, const UIFont& font, const UIColor& color)
{
    auto label = std::make_shared<UILabel>(frame);
    label->setAutoresizingMask(UIViewAutoresizingFlexibleWidth);
    label->setFont(font);
    label->setTextColor(color);
    label->setShadowColor(UIColor::colorWithWhite(0.9, 1));
    label->setShadowOffset(CGSizeMake(0, 1));
    label->setBackgroundColor(UIColor::clearColor());
    label->setTextAlignment(NSTextAlignmentCenter);
    return label;
}

}

// Leaves the first setState to the subclass constructors, since it is pure virtual here and cannot
// be called while this part is being built.
QXWRefreshStripView::QXWRefreshStripView(const CGRect& frame, const std::string& arrowImageName, const UIColor& textColor,
    double lastUpdatedY, double statusY, double arrowY, double activityY)
    : UIView(frame)
{
    double w = frame.size.width;
    setAutoresizingMask(UIViewAutoresizingFlexibleWidth);
    setBackgroundColor(UIColor::rgb255(226, 231, 237));

    _lastUpdatedLabel = stripLabel(CGRectMake(0, lastUpdatedY, w, 20), UIFont::systemFontOfSize(14), textColor);
    addSubview(_lastUpdatedLabel);
    _statusLabel = stripLabel(CGRectMake(0, statusY, w, 20), UIFont::boldSystemFontOfSize(13), textColor);
    addSubview(_statusLabel);

    _arrowImage = std::make_shared<UIImageView>(CGRectMake(25, arrowY, 30, 55));
    _arrowImage->setContentMode(UIViewContentMode::ScaleAspectFit);
    _arrowImage->setImage(UIImage::imageNamed(arrowImageName));
    addSubview(_arrowImage);

    // Spinner and arrow share the left edge at 25, as they take turns: showLoading hides the
    // arrow, and showNormal stops the spinner and brings the arrow back.
    _activityView = std::make_shared<UIActivityIndicatorView>(UIActivityIndicatorViewStyle::Gray);
    _activityView->setFrame(CGRectMake(25, activityY, 20, 20));
    addSubview(_activityView);
}

// With no delegate, or one already gone, the answer is false.
bool QXWRefreshStripView::isLoading()
{
    auto d = delegate();
    return d && d->qxwRefreshTableDataSourceIsLoading(*this);
}

// Sets a fixed angle and does not add to the current one, so asking twice for the same position
// leaves the arrow where it is.
void QXWRefreshStripView::turnArrow(bool turned, double duration)
{
    auto apply = [this, turned] { _arrowImage->setTransform(turned ? CGAffineTransformMakeRotation(M_PI) : CGAffineTransformIdentity); };
    if (duration > 0)
        UIView::animateWithDuration(duration, apply);
    else
        apply();
}

void QXWRefreshStripView::showNormal(const std::string& text, bool arrowTurned)
{
    _statusLabel->setText(text);
    _activityView->stopAnimating();
    _arrowImage->setHidden(false);
    turnArrow(arrowTurned, 0);
    refreshLastUpdatedDate();
}

void QXWRefreshStripView::showLoading()
{
    _statusLabel->setText("正在加载数据...");
    _activityView->startAnimating();
    _arrowImage->setHidden(true);
}

// Without a delegate or a date the line is emptied, but the text saved earlier stays in the
// defaults.
void QXWRefreshStripView::refreshLastUpdatedDate()
{
    auto d = delegate();
    auto date = d ? d->qxwRefreshTableDataSourceLastUpdated(*this) : std::nullopt;
    if (!date) {
        _lastUpdatedLabel->setText("");
        return;
    }
    std::string text = "上次刷新: "
        + NSDateFormatter::localizedStringFromDate(*date, NSDateFormatterStyle::ShortStyle, NSDateFormatterStyle::ShortStyle);
    _lastUpdatedLabel->setText(text);
    // What is saved is the finished display text, not the date. Header and footer write to the
    // same key, so the later write wins.
    auto& defaults = NSUserDefaults::standardUserDefaults();
    defaults.setObject(Value(text), kLastRefreshKey);
    defaults.synchronize();
}

void QXWRefreshStripView::qxwRefreshScrollViewDataSourceDidFinishedLoading(UIScrollView& scrollView)
{
    UIView::animateWithDuration(0.3, [&scrollView] { scrollView.setContentInset(UIEdgeInsetsZero); });
    // Ends kLoading; while that state lasts, the strips' scroll handlers keep setting the loading
    // inset again.
    setState(kNormal);
}
