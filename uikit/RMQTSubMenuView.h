#pragma once
// The scrolling tab bar of the trade, query, transfer and fund screens: one button per title (tagged
// 100 + index) in a strip that scrolls when the titles do not fit, scroll hints at both ends, a blue
// line along the bottom. A tap selects the tab, centres it and tells the delegate; highlighting from
// code (when the user pages the content instead) does not. Two process-wide switches change the next
// construction only: boxed tabs, and equal tabs across the screen for two or three titles.
// Main thread only.
#include "platform/ui/UIScrollView.h"
#include "platform/ui/UIView.h"

#include <memory>
#include <string>
#include <vector>

class RMQTSubMenuView;
class UIButton;
class UIImageView;

// 1 = boxed style for the next bar built: tabs at least 60 wide on the blue plate.
inline int g_subMenuBoxedStyle = 0;
// 1 = tabs of equal width across the screen for the next bar built with two or three titles.
inline int g_subMenuEvenSpread = 0;

// Both operations are optional.
class SubMenuViewDelegate {
public:
    virtual ~SubMenuViewDelegate() = default;
    virtual void selectedMenuIndex(int index) { }
    virtual void selectedMenu(RMQTSubMenuView& bar, int index) { }
};

class RMQTSubMenuView : public UIView, public UIScrollViewDelegate {
public:
    static constexpr int kFirstTabTag = 100;
    // The tag a screen gives a strip whose scrolling should keep the hint arrows up to date.
    static constexpr int kArrowStripTag = 190;
    static constexpr double kStripHeight = 38;

    // The empty bar.
    explicit RMQTSubMenuView(const CGRect& frame);
    // The bar with one tab per title (initWithFrame:withMenus:).
    RMQTSubMenuView(const CGRect& frame, const std::vector<std::string>& menus);

    void menuPressAction(UIButton* button);
    // As if the tab were tapped: the delegate hears of it.
    void setClickButtonIndex(int index);
    // Selects the tab without telling the delegate; a negative index does nothing.
    void setMenuHighLightIndex(int index);
    // Tells the delegate as a tap does, without changing the selection.
    void MoveToIndex(int index);
    void setCursorPosition(UIButton* button);
    // Scrolls the strip so that x lies in its middle, as far as the content allows.
    void setScollerViewOffset(double x);
    // Evenly spaced tabs for three or four titles.
    void resetButtonFrame(const std::vector<std::string>& titles);
    // Two-colour style for the first n tabs.
    void setButtonTitleColor(int count);
    void fitSubmenuWidthForYujing();
    void setViewUserInterface(bool enabled);
    // Fixes the strip: no scrolling, offset kept at 0.
    void setm_flagForSetContent();
    void SetBlueLineHide(bool hidden);
    void setLeftImageHidden(bool hidden);
    void setRightImageHidden(bool hidden);
    void scrollViewDidScroll(UIScrollView& scrollView) override;
    // The hint arrows of a scrolling strip of titles: the left one while titles lie hidden to the left,
    // the right one while titles lie hidden to the right (a narrow band at either end keeps its state).
    static void showArrowsForStrip(const UIScrollView& strip, UIView& left, UIView& right);

    std::shared_ptr<SubMenuViewDelegate> delegate() const { return m_delegate.lock(); }
    void setDelegate(std::weak_ptr<SubMenuViewDelegate> delegate) { m_delegate = std::move(delegate); }
    const std::shared_ptr<UIScrollView>& m_submenuView() const { return m_strip; }
    void setM_submenuView(std::shared_ptr<UIScrollView> strip) { m_strip = std::move(strip); }
    const std::shared_ptr<UIView>& m_cursorView() const { return m_cursor; }
    void setM_cursorView(std::shared_ptr<UIView> cursor) { m_cursor = std::move(cursor); }
    const std::shared_ptr<UIView>& m_blueLine() const { return m_line; }
    void setM_blueLine(std::shared_ptr<UIView> line) { m_line = std::move(line); }

    // The tab tagged 100 + index, or null.
    std::shared_ptr<UIButton> tabAtIndex(int index) const;
    std::shared_ptr<UIButton> currentTab() const { return m_lastHightLightedBtn.lock(); }
    // 0 plain, 1 two-colour style, 2 two-tab split.
    int flag() const { return m_flag; }
    const std::shared_ptr<UIImageView>& leftArrow() const { return m_arrowLeftimgView; }
    const std::shared_ptr<UIImageView>& rightArrow() const { return m_arrowRightimgView; }
    // The tag that marks the strip whose scrolling moves the arrows, where a screen uses another than
    // kArrowStripTag.
    void setArrowStripTag(int tag) { m_arrowStripTag = tag; }

    // A title's width in the tabs' measuring font.
    static double titleWidth(const std::string& title);

private:
    void build();
    void notifyDelegate(int index);
    // The 5-point strips at both edges of the bar.
    void addSideViews(const UIColor& color);

    std::shared_ptr<UIImageView> m_arrowLeftimgView;
    std::shared_ptr<UIImageView> m_arrowRightimgView;
    int m_arrowStripTag { kArrowStripTag };
    int m_flag { 0 };
    std::shared_ptr<UIView> m_leftView;
    std::shared_ptr<UIView> m_rightView;
    std::shared_ptr<UIScrollView> m_strip;
    std::shared_ptr<UIView> m_cursor;
    std::weak_ptr<SubMenuViewDelegate> m_delegate;
    // The current tab; the strip owns it.
    std::weak_ptr<UIButton> m_lastHightLightedBtn;
    std::shared_ptr<UIView> m_line;
    int m_flagForSetContent { 0 };
};
