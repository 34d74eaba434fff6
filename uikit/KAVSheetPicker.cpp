/*
 * Fills an action sheet with a caller's picker and a toolbar of done and cancel items. Both
 * constructors size the sheet for their kind of picker, set the delegate and pass the view to
 * hostInSheet, whose items call back into done or docancel. Those dismiss the sheet with index 0
 * or 1.
 */
#include "uikit/KAVSheetPicker.h"

void hostInSheet(KAVActionSheet& sheet, const std::shared_ptr<UIView>& hosted, UIBarButtonItemStyle doneStyle,
    const std::string& cancelTitle, const std::string& doneTitle, std::function<void()> done, std::function<void()> cancel,
    std::weak_ptr<const void> alive)
{
    auto& content = sheet.view();
    // The hosted view gets its size first, because the toolbar's position below is worked out from
    // its height.
    hosted->setFrame(content->bounds());
    hosted->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    content->addSubview(hosted);

    CGRect bar = sheet.toolBar()->frame();
    // With the content at y 40 and a hosted view 250 high, the toolbar goes to y 290.
    bar.origin.y = content->frame().origin.y + hosted->frame().size.height;
    sheet.toolBar()->setFrame(bar);

    auto doneItem = std::make_shared<UIBarButtonItem>(doneTitle, doneStyle,
        UIBarButtonItem::Action(alive, [done](UIBarButtonItem*) { done(); }));
    auto space = std::make_shared<UIBarButtonItem>(UIBarButtonSystemItem::FlexibleSpace);
    auto cancelItem = std::make_shared<UIBarButtonItem>(cancelTitle, UIBarButtonItemStyle::Bordered,
        UIBarButtonItem::Action(alive, [cancel](UIBarButtonItem*) { cancel(); }));
    // The flexible space takes up the spare width, pushing done and cancel to opposite ends.
    sheet.toolBar()->setItems({ doneItem, space, cancelItem });
}

KAVSheetPicker::KAVSheetPicker(const std::string& title, std::shared_ptr<UIPickerView> customePicker,
    std::weak_ptr<UIActionSheetDelegate> delegate, const std::string& cancelButtonTitle, const std::string& otherButtonTitles)
    : KAVActionSheet(kPickerHeight, title)
    , m_picker(std::move(customePicker))
{
    setDelegate(std::move(delegate));
    // Tests the member, as the parameter has been moved from. Without a picker, the sheet gets no
    // hosted view and no toolbar items from here. The closures capture a bare this, so the sheet's
    // alive() token goes with them.
    if (m_picker)
        hostInSheet(*this, m_picker, UIBarButtonItemStyle::Plain, cancelButtonTitle, otherButtonTitles,
            [this] { done(); }, [this] { docancel(); }, alive());
}

KAVSheetPicker::KAVSheetPicker(const std::string& title, std::shared_ptr<UIDatePicker> customeDatePicker,
    std::weak_ptr<UIActionSheetDelegate> delegate, const std::string& cancelButtonTitle, const std::string& otherButtonTitles)
    : KAVActionSheet(kDatePickerHeight, title)
    , m_datePicker(std::move(customeDatePicker))
{
    setDelegate(std::move(delegate));
    if (m_datePicker)
        hostInSheet(*this, m_datePicker, UIBarButtonItemStyle::Done, cancelButtonTitle, otherButtonTitles,
            [this] { done(); }, [this] { docancel(); }, alive());
}
