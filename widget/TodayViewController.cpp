/*
 * Builds a row of buttons from a fixed table when the view loads and opens a URL when one is
 * tapped. The button's tag is the only link between the two: it is set from the table entry, comes
 * back with the tapped button and is looked up in the table again. Layout uses the view's width at
 * load time.
 */
#include "widget/TodayViewController.h"

#include "platform/graphics/UIFont.h"
#include "platform/graphics/UIImage.h"
#include "platform/services/NSExtensionContext.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIDevice.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIScreen.h"

#include <cstdlib>

// The order here is the order on screen, from left to right. Tags must be unique, since the lookup
// stops at the first match, and the URLs' scheme must be among those that main registers for the
// containing application.
const std::array<TodayViewController::Entry, 4> TodayViewController::kEntries { {
    { 100, "TodayMainMenu_hangqing", "行情", "com.widget.tallowin://query?market" },
    { 101, "Todayicon_alarm", "预警", "com.widget.tallowin://query?warning" },
    { 102, "Todayfunction_search", "搜索", "com.widget.tallowin://query?search" },
    { 103, "TodayMainMenu_jiaoyi", "交易", "com.widget.tallowin://query?trade" },
} };

void TodayViewController::viewDidLoad()
{
    UIViewController::viewDidLoad();
    createAndInitInterface();
    setPreferredContentSize({ UIScreen::mainScreen().bounds().size.width, kHeight });
}

void TodayViewController::createAndInitInterface()
{
    double width = view()->bounds().size.width;
    // Four equal buttons with 10-point gaps and margins.
    double buttonWidth = (width - 50) / 4;
    for (size_t i = 0; i < kEntries.size(); ++i) {
        const Entry& entry = kEntries[i];
        auto button = UIButton::buttonWithType(UIButtonType::Custom);
        // With a width of 370 each button is 80 wide and x runs 10, 100, 190, 280; the last button
        // ends at 360, which leaves the right margin of 10.
        double x = static_cast<double>(i + 1) * 10 + static_cast<double>(i) * buttonWidth;
        button->setFrame(CGRectMake(x, 25, buttonWidth, 60));

        // The picture keeps to a 25-point column at the top centre.
        double f = (buttonWidth - 25) / 2;
        button->setImage(UIImage::imageNamed(entry.image), UIControlStateNormal);
        // The bottom inset of 35 leaves 25 of the 60 points in height; for a button 80 wide, f is
        // 27.5 and the picture gets 25 by 25.
        button->setImageEdgeInsets({ 0, f, 35, f });

        button->setTitle(entry.title, UIControlStateNormal);
        button->setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
        button->titleLabel()->setFont(UIFont::systemFontOfSize(15));
        button->setContentHorizontalAlignment(UIControlContentHorizontalAlignment::Center);
        // The title moves under the picture, measured from where the button first places it.
        button->layoutIfNeeded();
        // Picture, title, font and alignment must be set before this is read, as they decide where
        // the title is first placed. For f = 27.5 and a title at 30, the left inset becomes 16.5 -
        // 30 = -13.5.
        double titleX = button->titleLabel()->frame().origin.x;
        button->setTitleEdgeInsets({ 10, 3 * f / 5 - titleX, 0, 0 });

        button->setTag(entry.tag);
        button->addTarget(this, &TodayViewController::launchHostapp, UIControlEventTouchUpInside);
        view()->addSubview(button);
    }
}

void TodayViewController::launchHostapp(UIButton* sender)
{
    // Only the leading number of the version counts, so "9.3.1" reads as 9.3, and a text that is
    // no number reads as 0 and stops here. Extension contexts exist from iOS 8 on.
    if (!sender || std::strtod(UIDevice::currentDevice().systemVersion().c_str(), nullptr) < 8)
        return;
    std::string url = urlForTag(sender->tag());
    if (url.empty() || !extensionContext())
        return;
    // The result is ignored, so a URL that fails to open goes unreported.
    extensionContext()->openURL(url, [](bool) { });
}

// Searches the table in order; the empty string for an unknown tag is what makes launchHostapp do
// nothing.
std::string TodayViewController::urlForTag(int tag)
{
    for (auto& entry : kEntries) {
        if (entry.tag == tag)
            return entry.url;
    }
    return {};
}

void TodayViewController::widgetPerformUpdateWithCompletionHandler(std::function<void(NCUpdateResult)> completionHandler)
{
    // Nothing here changes over time; the system is told there is something new so it shows the widget.
    if (completionHandler)
        completionHandler(NCUpdateResultNewData);
}

UIEdgeInsets TodayViewController::widgetMarginInsetsForProposedMarginInsets(UIEdgeInsets)
{
    // The buttons reach the widget's edges.
    return {};
}
