#pragma once
// The newcomer guide: five full-screen help pictures swiped through a paging strip. Pushed by the splash
// after a menu download (leaving it opens the first real screen) and by the settings screen (leaving it
// only returns). Sends no requests. Main thread only.
#include "shell/KAVViewControllers.h"

#include <memory>
#include <string>

class UIPageControl;
class UIScrollView;

class RMQTNewcomerGuidViewController : public KAVViewControllers, public UIScrollViewDelegate {
public:
    static constexpr int kPageCount = 5;

    // The help picture of the page: "help0N" on screens up to 470 points high (less the status bar),
    // "help5N" on taller ones.
    static std::string pictureName(int page, double screenHeight);

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    // The "立即使用" button: leaves the guide unless m_bFirst is set.
    void GoToMainView();
    void scrollViewDidEndDragging(UIScrollView& scrollView, bool decelerate) override;
    void scrollViewDidEndDecelerating(UIScrollView& scrollView) override;

    bool m_bFirst() const { return _m_bFirst; }
    void setM_bFirst(bool on) { _m_bFirst = on; }
    const std::shared_ptr<UIScrollView>& m_scollView() const { return _m_scollView; }
    const std::shared_ptr<UIPageControl>& m_pageConlrol() const { return _m_pageConlrol; }
    const std::shared_ptr<UIButton>& useButton() const { return m_useButton; }

private:
    // The screen below the guide is the splash, which pushed it after a menu download.
    bool standsOnTheSplash();
    void leaveGuide();

    std::shared_ptr<UIScrollView> _m_scollView;
    std::shared_ptr<UIPageControl> _m_pageConlrol;
    std::shared_ptr<UIButton> m_useButton;
    bool _m_bFirst { false };
};
