/*
 * Opens a date picker in a pull-down slot, checks that a start date does not lie after its end
 * date, and switches a query button off for a set time.
 */
#include "trade/kit/TradeDatePanel.h"

#include "network/SharedFunctions.h"
#include "platform/foundation/NSDate.h"
#include "platform/foundation/NSDateFormatter.h"
#include "platform/foundation/PerformRequest.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIDatePicker.h"
#include "shell/KAVViewControllers.h"

void openTradeDatePanel(KAVViewControllers& screen, int slot, const std::string& text, const char* format, double lift)
{
    auto picker = std::make_shared<UIDatePicker>();
    picker->setDatePickerMode(UIDatePickerMode::Date);
    picker->setLocale("zh_CN");
    // A text that does not parse in the format sets no date, and the panel opens all the same.
    if (auto date = NSDateFormatter(format).dateFromString(text)) {
        if (auto existing = screen.datePicker(slot))
            existing->setDate(*date);
        else
            picker->setDate(*date);
    }
    screen.InitContentOfPullDownDate(slot, 0, picker, lift);
}

bool checkQueryDateRange(const NSDate& start, const NSDate& end)
{
    // Equal dates give 0 and pass, so a range of a single day can be queried.
    if (end.timeIntervalSinceDate(start) >= 0)
        return true;
    showAlertMessage("系统提示", "起始日期不能大于截止日期");
    return false;
}

bool checkQueryDateRange(const std::string& start, const std::string& end, const char* format)
{
    NSDateFormatter formatter(format);
    auto from = formatter.dateFromString(start);
    auto to = formatter.dateFromString(end);
    // The dates are dereferenced only when both texts parsed, because || stops at the first
    // missing one.
    return !from || !to || checkQueryDateRange(*from, *to);
}

void restQueryButton(UIButton* button, double seconds)
{
    if (!button)
        return;
    button->setUserInteractionEnabled(false);
    // The waiting block holds the button weakly, so the delay does not keep a closed screen's
    // button alive.
    std::weak_ptr<UIView> weak = button->sharedAs<UIView>();
    PerformRequest::performAfterDelay(weak, seconds, [weak] {
        if (auto locked = weak.lock())
            locked->setUserInteractionEnabled(true);
    });
}
