#pragma once
// The enlarged letter shown above the letter key under the finger on the stock-code keyboard.
#include "platform/ui/UIView.h"

#include <memory>
#include <string>

class UIImageView;
class UILabel;

class ShowBigKeyView : public UIView {
public:
    // The pop-up of one key; its picture depends on whether the key sits at a row's left or right end.
    ShowBigKeyView(const CGRect& frame, const std::string& title);

    // Adds the pop-up to the view.
    void showInView(UIView& view);

    const std::shared_ptr<UILabel>& lbl_key() const { return m_lbl_key; }
    void setLbl_key(std::shared_ptr<UILabel> label) { m_lbl_key = std::move(label); }

private:
    std::shared_ptr<UIImageView> m_imageView;
    std::shared_ptr<UILabel> m_lbl_key;
};
