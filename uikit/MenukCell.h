#pragma once
// One titled row of a pop-up menu: a white title, an icon place on the right, a white separator at the
// bottom and a transparent button over all of it that reports the tap to the delegate.
#include "platform/ui/UIView.h"
#include "uikit/MenuCellDelegate.h"

#include <memory>

class UIButton;
class UIImageView;
class UILabel;

class MenukCell : public UIView {
public:
    explicit MenukCell(const CGRect& frame);

    const std::shared_ptr<UILabel>& m_lblTitle() const { return m_title; }
    const std::shared_ptr<UIImageView>& m_icon() const { return m_iconView; }
    std::shared_ptr<MenuCellDelegate> delegate() const { return m_delegate.lock(); }
    void setDelegate(std::weak_ptr<MenuCellDelegate> delegate) { m_delegate = std::move(delegate); }

    void selectAction();

private:
    std::shared_ptr<UILabel> m_title;
    std::shared_ptr<UIImageView> m_iconView;
    std::weak_ptr<MenuCellDelegate> m_delegate;
};
