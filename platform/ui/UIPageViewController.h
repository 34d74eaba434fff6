#pragma once
// Pages of screens turned by a horizontal swipe or in code: the current page is a child controller,
// its neighbours come from the data source and sit beside it, ready to be dragged in. Pages appear
// and disappear in the platform's order while they move (the one arriving will-appear and the one
// leaving will-disappear as a drag starts, did-appear / did-disappear when it settles, the reverse
// when it falls back), and the delegate hears how each swipe ended. Only the scroll style is drawn;
// a page-curl controller turns its pages the same way. Main thread only.
#include "platform/ui/UIViewController.h"

#include <functional>
#include <memory>
#include <vector>

class NSTimer;
class UIPageViewController;
class UIScrollView;

enum class UIPageViewControllerTransitionStyle { PageCurl = 0, Scroll = 1 };
enum class UIPageViewControllerNavigationOrientation { Horizontal = 0, Vertical = 1 };
enum class UIPageViewControllerNavigationDirection { Forward = 0, Reverse = 1 };

class UIPageViewControllerDataSource {
public:
    virtual ~UIPageViewControllerDataSource() = default;
    // Null: no page on that side.
    virtual std::shared_ptr<UIViewController> viewControllerBeforeViewController(UIPageViewController& pageViewController, UIViewController& viewController) { return nullptr; }
    virtual std::shared_ptr<UIViewController> viewControllerAfterViewController(UIPageViewController& pageViewController, UIViewController& viewController) { return nullptr; }
};

class UIPageViewControllerDelegate {
public:
    virtual ~UIPageViewControllerDelegate() = default;
    // A swipe started bringing these pages in.
    virtual void willTransitionToViewControllers(UIPageViewController& pageViewController, const std::vector<std::shared_ptr<UIViewController>>& pendingViewControllers) { }
    // A swipe settled; completed tells whether the new page stayed (previous: the pages shown before).
    virtual void didFinishAnimating(UIPageViewController& pageViewController, bool finished,
        const std::vector<std::shared_ptr<UIViewController>>& previousViewControllers, bool completed) { }
};

class UIPageViewController : public UIViewController {
public:
    UIPageViewController(UIPageViewControllerTransitionStyle style = UIPageViewControllerTransitionStyle::Scroll,
        UIPageViewControllerNavigationOrientation orientation = UIPageViewControllerNavigationOrientation::Horizontal,
        double interPageSpacing = 0);
    ~UIPageViewController() override;

    UIPageViewControllerTransitionStyle transitionStyle() const { return m_style; }
    UIPageViewControllerNavigationOrientation navigationOrientation() const { return m_orientation; }
    std::shared_ptr<UIPageViewControllerDataSource> dataSource() const { return m_dataSource.lock(); }
    // The neighbours are asked for again.
    void setDataSource(std::weak_ptr<UIPageViewControllerDataSource> dataSource);
    std::shared_ptr<UIPageViewControllerDelegate> delegate() const { return m_delegate.lock(); }
    void setDelegate(std::weak_ptr<UIPageViewControllerDelegate> delegate) { m_delegate = std::move(delegate); }

    // The page shown (one controller), empty before the first is set.
    std::vector<std::shared_ptr<UIViewController>> viewControllers() const;
    // Shows the first controller of the list; animated, it slides in from the side the direction says and
    // the completion runs when it has arrived.
    void setViewControllers(const std::vector<std::shared_ptr<UIViewController>>& viewControllers,
        UIPageViewControllerNavigationDirection direction, bool animated, std::function<void(bool finished)> completion = {});

    // The scroll view the pages sit in (for hosts and tests).
    std::shared_ptr<UIScrollView> scrollView();
    // Whether a swipe or a page change in code is still under way.
    bool isTransitioning() const { return m_pending != nullptr || m_animating; }

    void loadView() override;
    void viewDidLayoutSubviews() override;

protected:
    std::vector<UIViewController*> appearanceChildren() override;

private:
    class Pager;
    friend class Pager;

    // Puts the current page and its neighbours side by side, the current one in view.
    void arrange();
    void placePage(const std::shared_ptr<UIViewController>& page, int slot);
    double pageWidth() const;
    int slotOf(const UIViewController* page) const;
    void offsetChanged();
    void settle();
    void beginSwipe(const std::shared_ptr<UIViewController>& page);
    void fallBack();

    UIPageViewControllerTransitionStyle m_style;
    UIPageViewControllerNavigationOrientation m_orientation;
    double m_interPageSpacing;
    std::weak_ptr<UIPageViewControllerDataSource> m_dataSource;
    std::weak_ptr<UIPageViewControllerDelegate> m_delegate;
    std::shared_ptr<Pager> m_pager;
    std::shared_ptr<UIScrollView> m_scroll;

    std::shared_ptr<UIViewController> m_current;
    std::shared_ptr<UIViewController> m_before;
    std::shared_ptr<UIViewController> m_after;
    // The neighbour a swipe is bringing in.
    std::shared_ptr<UIViewController> m_pending;
    bool m_arranging { false };
    bool m_animating { false };
    std::shared_ptr<NSTimer> m_animationTimer;
};
