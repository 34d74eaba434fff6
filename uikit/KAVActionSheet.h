#pragma once
// A bottom sheet of a given height with three layers of its own over the platform sheet: a 38-point
// gradient title bar, a content area for subclasses and callers, and a toolbar. Blank buttons give the
// platform sheet its height. Dismissing in code reports the index to the delegate like a tap.
#include "platform/ui/UIActionSheet.h"
#include "platform/ui/UIToolbar.h"

#include <memory>
#include <string>

class KAVActionTitleLabel;

class KAVActionSheet : public UIActionSheet {
public:
    // initWithHeight:WithSheetTitle:
    KAVActionSheet(double height, const std::string& title);

    // Black styles darken the title bar and toolbar, the default style lightens them, the automatic
    // style leaves them as they are.
    void setActionSheetStyle(UIActionSheetStyle style);
    // The platform's dismissal, then actionSheetClickedButtonAtIndex to the delegate.
    void dismissWithClickedButtonIndex(int buttonIndex, bool animated);

    const std::shared_ptr<UIView>& view() const { return m_view; }
    const std::shared_ptr<UIToolbar>& toolBar() const { return m_toolBar; }
    const std::shared_ptr<KAVActionTitleLabel>& titleLabelView() const { return m_titleLabelView; }
    // The panel holding the three layers; as high as the sheet.
    const std::shared_ptr<UIView>& sheetView() const { return contentView(); }

    static constexpr double kTitleHeight = 38;

protected:
    // A weak handle for bar-item actions set up in constructors: gone with the sheet.
    std::weak_ptr<const void> alive() const { return m_alive; }

private:
    std::shared_ptr<KAVActionTitleLabel> m_titleLabelView;
    std::shared_ptr<UIView> m_view;
    std::shared_ptr<UIToolbar> m_toolBar;
    std::shared_ptr<int> m_alive { std::make_shared<int>(0) };
};
