#pragma once
// The rename dialog of the older picker, 290 x 170: "修改分组名称", the name field, "确定" and "取消".
// A name longer than 10 characters is refused with a warning; a tap on the dialog ends editing. Main
// thread only.
#include "market/RenameGroupNameViewDelegate.h"
#include "platform/ui/UIGestureRecognizer.h"
#include "platform/ui/UITextField.h"
#include "platform/ui/UIView.h"

#include <memory>

class UIButton;
class UITapGestureRecognizer;

class RenameGroupNameView : public UIView, public UIGestureRecognizerDelegate {
public:
    explicit RenameGroupNameView(const CGRect& frame);
    static std::shared_ptr<RenameGroupNameView> make(const CGRect& frame);

    void setDelegate(std::weak_ptr<RenameGroupNameViewDelegate> delegate) { m_delegate = std::move(delegate); }
    void clickAction(UIButton* sender);
    void setupHideKeyboardHandler();
    void cleanupHideKeyboardHandler();
    void hideKeyboardForCountField(UIGestureRecognizer* recognizer);
    void hideKeyboardForPriceField();

    std::shared_ptr<UITextField> m_txtField;

private:
    std::weak_ptr<RenameGroupNameViewDelegate> m_delegate;
    std::shared_ptr<UITapGestureRecognizer> hideKeyboardRecognizer;
};
