#pragma once
// The trade pagers' one design: a horizontally paging page view whose pages are built once when the view
// loads and kept for the pager's life, each drawing within its own frame, a scrolling title bar above them (button tag 100 + page index)
// kept in step with the page shown, the arrows and line of the bar, swipes that stop at either end, a
// back button and the trade log-out box in the navigation bar. A pager names its title, titles, pages
// and start page; one that shows the bar's arrows or its buttons another way overrides that part. The
// pager sends no requests of its own. Main thread only.
#include "platform/ui/UIPageViewController.h"
#include "platform/ui/UIScrollView.h"
#include "uikit/CustomeAlertView.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class UIButton;
class UIImageView;
class UIScrollView;
class UIView;

class TradePagerViewController : public UIPageViewController, public UIPageViewControllerDataSource,
                                 public UIPageViewControllerDelegate, public CustomeAlertViewDelegate, public UIScrollViewDelegate {
public:
    static constexpr int kTitleButtonTag = 100;
    static constexpr double kTitleBarHeight = 40;

    TradePagerViewController();
    ~TradePagerViewController() override;

    void viewDidLoad() override;

    // Shows the page and brings the title bar, its arrows and line in step.
    void showPageIndex(int64_t index);

    // Paging by swipe: the neighbours in page order, none past either end.
    std::shared_ptr<UIViewController> viewControllerBeforeViewController(UIPageViewController&, UIViewController& page) override;
    std::shared_ptr<UIViewController> viewControllerAfterViewController(UIPageViewController&, UIViewController& page) override;
    void didFinishAnimating(UIPageViewController&, bool finished, const std::vector<std::shared_ptr<UIViewController>>& previous,
        bool completed) override;

    // The title bar moved by the user's hand (a drag or its glide): the arrows show where titles lie hidden.
    void scrollViewDidScroll(UIScrollView& scrollView) override;

    // Actions.
    void swtichTitle(UIButton* sender);
    void backAction(UIButton* sender);
    void exitLoginForTrade();
    void buttonClickConfirmForTrade();
    void pressCancelButtonForTrade(UIButton* sender);

    // The bar's offset for a title centred at x: none near the start, the whole rest near the end.
    static double titleOffsetFor(double x, double barWidth, double contentWidth);
    // The window height below which a page's content shows, under the title bar: a page lifted for the
    // keyboard slides under the bar, which stays where it is.
    static double pageVisibleTop(const UIView& page);

    // Parts, for the pagers and tests.
    const std::vector<std::shared_ptr<UIViewController>>& pages() const { return m_controllerViewArray; }
    const std::vector<std::string>& titles() const { return m_titleName; }
    const std::shared_ptr<UIView>& titleView() const { return m_titleView; }
    const std::shared_ptr<UIScrollView>& titleScrollView() const { return m_titleScollerView; }
    const std::shared_ptr<UIImageView>& leftArrow() const { return m_leftImg; }
    const std::shared_ptr<UIImageView>& rightArrow() const { return m_rightImg; }
    const std::shared_ptr<UIView>& blueLine() const { return m_blueLine; }
    const std::shared_ptr<CustomeAlertView>& logoutBox() const { return m_showTradeLogin; }
    std::shared_ptr<UIButton> titleButton(int64_t index) const;
    // The index of the page shown; -1 before the first.
    int64_t shownPageIndex() const;

protected:
    virtual std::string pagerTitle() const = 0;
    // Fills the titles and the pages, in page order.
    virtual void initTitle() = 0;
    virtual void initUI() = 0;
    // The page shown first, read once when the view loads.
    virtual int64_t startPage() const = 0;
    // A title button's width: the title in the bold system font 17 within the view's width, plus 20.
    virtual double titleButtonWidth(const std::string& title);
    // The arrows and line for the page: none left of the first, none right of the last, both between.
    virtual void showGroupBox(int64_t index);
    // The arrows for where the title bar stands: one each way while titles lie hidden that way. Runs
    // after the user moved the bar or swiped to another page; a bar whose titles all show keeps them.
    virtual void showArrowsForTitleBar();
    // After a page has been shown (and the bar brought in step).
    virtual void pageShown(int64_t index) { }

    int64_t lastIndex() const { return static_cast<int64_t>(m_controllerViewArray.size()) - 1; }

    std::vector<std::shared_ptr<UIViewController>> m_controllerViewArray;
    std::vector<std::string> m_titleName;

private:
    void setNavgation();
    void creatTitleScollerView();
    void setTitleScollerViewOffset(double x);
    // Title bar, arrows and line for the page; `turn` also turns the pager to it, `swiped` tells that the
    // user's swipe brought it, which moved the bar under the user's eyes.
    void bringToPage(int64_t index, bool turn, bool swiped = false);
    int64_t indexOfPage(const UIViewController* page) const;

    std::shared_ptr<UIView> m_titleView;
    std::shared_ptr<UIScrollView> m_titleScollerView;
    std::shared_ptr<UIImageView> m_leftImg;
    std::shared_ptr<UIImageView> m_rightImg;
    std::shared_ptr<UIView> m_blueLine;
    std::vector<std::shared_ptr<UIButton>> m_titleButtons;
    std::shared_ptr<CustomeAlertView> m_showTradeLogin;
};
