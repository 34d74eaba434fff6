#pragma once
// A scrolling list of titled rows (MenukCell, 40 points each) over a background picture; a tap on a
// row reports its index to the delegate.
#include "platform/ui/UIView.h"
#include "uikit/MenuCellDelegate.h"

#include <memory>
#include <string>
#include <vector>

class UIScrollView;

class MenuSelectViewDelegate {
public:
    virtual ~MenuSelectViewDelegate() = default;
    virtual void youSelectedIndex(int index) { }
};

class MenuSelectView : public UIView, public MenuCellDelegate {
public:
    explicit MenuSelectView(const CGRect& frame) : UIView(frame) { }
    MenuSelectView(const CGRect& frame, std::vector<std::string> menuArray);

    void loadMenuDataSource();
    void selectMenuCell(MenukCell& cell) override;

    const std::shared_ptr<UIScrollView>& contentScrollView() const { return m_contentScrollView; }
    std::shared_ptr<MenuSelectViewDelegate> delegate() const { return m_delegate.lock(); }
    void setDelegate(std::weak_ptr<MenuSelectViewDelegate> delegate) { m_delegate = std::move(delegate); }

private:
    std::vector<std::string> m_menus;
    std::shared_ptr<UIScrollView> m_contentScrollView;
    std::weak_ptr<MenuSelectViewDelegate> m_delegate;
};
