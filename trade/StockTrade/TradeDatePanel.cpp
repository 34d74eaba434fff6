/*
 * Opens the shared date panel on a given date and holds the query button still for a while after a
 * query.
 */
#include "trade/StockTrade/TradeDatePanel.h"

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
    // Text that does not parse in the format sets no date, but the panel still opens.
    if (auto date = NSDateFormatter(format).dateFromString(text)) {
        // A slot that already has a picker gets the date there, and the new picker stays undated.
        if (auto existing = screen.datePicker(slot))
            existing->setDate(*date);
        else
            picker->setDate(*date);
    }
    screen.InitContentOfPullDownDate(slot, 0, picker, lift);
}

void restQueryButton(UIButton* button, double seconds)
{
    if (!button)
        return;
    button->setUserInteractionEnabled(false);
    // Held weakly, so the pending call does not keep the button alive; if it has gone by then,
    // nothing is done.
    std::weak_ptr<UIView> weak = button->sharedAs<UIView>();
    PerformRequest::performAfterDelay(weak, seconds, [weak] {
        if (auto locked = weak.lock())
            locked->setUserInteractionEnabled(true);
    });
}
