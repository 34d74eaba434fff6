#pragma once
// A bottom sheet hosting the caller's list picker or date picker with a done item (index 0) and a
// cancel item (index 1) in the toolbar under it. The caller reads the picker after index 0.
#include "platform/ui/UIDatePicker.h"
#include "platform/ui/UIPickerView.h"
#include "uikit/KAVActionSheet.h"

class KAVSheetPicker : public KAVActionSheet {
public:
    static constexpr double kPickerHeight = 390;
    static constexpr double kDatePickerHeight = 393;

    // The done title goes on the done item; the cancel title on the cancel item.
    KAVSheetPicker(const std::string& title, std::shared_ptr<UIPickerView> customePicker,
        std::weak_ptr<UIActionSheetDelegate> delegate, const std::string& cancelButtonTitle, const std::string& otherButtonTitles);
    KAVSheetPicker(const std::string& title, std::shared_ptr<UIDatePicker> customeDatePicker,
        std::weak_ptr<UIActionSheetDelegate> delegate, const std::string& cancelButtonTitle, const std::string& otherButtonTitles);

    void done() { dismissWithClickedButtonIndex(0, true); }
    void docancel() { dismissWithClickedButtonIndex(1, true); }

    const std::shared_ptr<UIPickerView>& picker() const { return m_picker; }
    const std::shared_ptr<UIDatePicker>& datePicker() const { return m_datePicker; }

private:
    std::shared_ptr<UIPickerView> m_picker;
    std::shared_ptr<UIDatePicker> m_datePicker;
};

// Puts the hosted view into the sheet's content area, the toolbar right under it, and the done and
// cancel items into the toolbar (done in the given style). Shared by the picker and table sheets.
void hostInSheet(KAVActionSheet& sheet, const std::shared_ptr<UIView>& hosted, UIBarButtonItemStyle doneStyle,
    const std::string& cancelTitle, const std::string& doneTitle, std::function<void()> done, std::function<void()> cancel,
    std::weak_ptr<const void> alive);
