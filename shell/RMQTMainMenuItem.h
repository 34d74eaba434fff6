#pragma once
// One row of the drawer's main menu: a background picture (tag 100), an icon (tag 101), a title (tag 102)
// and an unread mark (tag 103, hidden at first), under a clear button that reports a tap to the delegate
// (the main menu, not owned). Main thread only.
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIView.h"

#include <memory>

class RMQTMainMenuItem;

class RMQTMainMenuItemDelegate {
public:
    virtual ~RMQTMainMenuItemDelegate() = default;
    virtual void selectMenuItem(RMQTMainMenuItem* item) = 0;
};

class RMQTMainMenuItem : public UIView {
public:
    explicit RMQTMainMenuItem(const CGRect& frame);

    const std::shared_ptr<UIImageView>& m_backgroundView() const { return _m_backgroundView; }
    const std::shared_ptr<UIImageView>& m_icon() const { return _m_icon; }
    const std::shared_ptr<UILabel>& m_title() const { return _m_title; }
    const std::shared_ptr<UIImageView>& m_unRead() const { return _m_unRead; }
    void setDelegate(std::weak_ptr<RMQTMainMenuItemDelegate> delegate) { m_delegate = std::move(delegate); }

    void selectedAction();
    void selectingAction() { }
    void showReadImage() { _m_unRead->setHidden(false); }
    void hiddenReadImage() { _m_unRead->setHidden(true); }
    bool isUnreadShown() const { return !_m_unRead->isHidden(); }

private:
    // The row layout "MenuItem": the four tagged views.
    void loadLayout();

    std::shared_ptr<UIImageView> _m_backgroundView;
    std::shared_ptr<UIImageView> _m_icon;
    std::shared_ptr<UILabel> _m_title;
    std::shared_ptr<UIImageView> _m_unRead;
    std::weak_ptr<RMQTMainMenuItemDelegate> m_delegate;
};
