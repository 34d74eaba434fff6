/*
 * Lays the help pictures side by side in a paging strip and decides where the user lands on
 * leaving. viewDidLoad builds the strip, the page dots and the button; after that the strip's
 * delegate calls move the dots or, on a drag beyond the end, leave the guide. Button and drag meet
 * in leaveGuide, which chooses between going back and opening the first screen. The m_bFirst flag
 * holds back the button but not the drag.
 */
#include "shell/RMQTNewcomerGuidViewController.h"

#include "network/KAVUserDefoult.h"
#include "platform/graphics/UIImage.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UIPageControl.h"
#include "platform/ui/UIScreen.h"
#include "platform/ui/UIScrollView.h"
#include "shell/ShellNeighbours.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace {

// Screens taller than this (less the status bar) get the tall pictures and layout.
constexpr double kShortScreenHeight = 470;

bool isTallScreen()
{
    // The exact opposite of the test in pictureName, and it has to stay so, or tall pictures would
    // get the short layout. A screen 480 high leaves 460 and is short; one 568 high leaves 548 and
    // is tall.
    return UIScreen::mainScreen().bounds().size.height - 20 > kShortScreenHeight;
}

}

std::string RMQTNewcomerGuidViewController::pictureName(int page, double screenHeight)
{
    // Page 2 is "help02" on a screen 480 high and "help52" on one 568 high.
    return (screenHeight - 20 <= kShortScreenHeight ? "help0" : "help5") + std::to_string(page);
}

void RMQTNewcomerGuidViewController::viewDidLoad()
{
    KAVViewControllers::viewDidLoad();
    hideToolBar();
    contentView->setBackgroundColor(UIColor::blackColor());
    CGRect frame = contentView->frame();
    double screenHeight = UIScreen::mainScreen().bounds().size.height;
    // The height is set before the strip is made, because the strip copies these bounds and the
    // pages, the content size and the button take their measures from them.
    contentView->setFrame(CGRectMake(frame.origin.x, frame.origin.y, frame.size.width, screenHeight));
    if (auto picture = contentView->m_imageView()) {
        picture->removeFromSuperview();
        contentView->setM_imageView(nullptr);
    }

    _m_scollView = std::make_shared<UIScrollView>(contentView->bounds());
    auto& strip = *_m_scollView;
    strip.setDirectionalLockEnabled(true);
    strip.setPagingEnabled(true);
    strip.setShowsHorizontalScrollIndicator(false);
    strip.setShowsVerticalScrollIndicator(false);
    strip.setScrollsToTop(false);
    strip.setDelegate(sharedAs<UIScrollViewDelegate>());
    contentView->addSubview(_m_scollView);
    CGRect s = strip.frame();
    // At a width of 320 the content is 1600 wide and page i starts at i * 320, so each paging stop
    // shows one whole picture.
    strip.setContentSize(CGSizeMake(kPageCount * s.size.width, s.size.height));
    for (int i = 0; i < kPageCount; ++i) {
        auto page = std::make_shared<UIImageView>(CGRectMake(i * s.size.width, s.origin.y, s.size.width, s.size.height));
        page->setImage(UIImage::imageNamed(pictureName(i, screenHeight)));
        strip.addSubview(page);
    }

    bool tall = isTallScreen();
    CGRect content = contentView->frame();
    _m_pageConlrol = std::make_shared<UIPageControl>(CGRectMake(0, tall ? 110 : 70, content.size.width, 20));
    _m_pageConlrol->setBackgroundColor(UIColor::clearColor());
    _m_pageConlrol->setHidesForSinglePage(true);
    // With interaction off, a touch on the dots goes to the strip beneath, so a swipe can begin
    // there too.
    _m_pageConlrol->setUserInteractionEnabled(false);
    _m_pageConlrol->setNumberOfPages(kPageCount);
    _m_pageConlrol->setCurrentPage(0);
    contentView->addSubview(_m_pageConlrol);

    // Invisible over the last page's drawn button.
    CGRect buttonFrame = tall ? CGRectMake(4 * content.size.width + 20, content.size.height - 120, 280, 120)
                              : CGRectMake(4 * content.size.width + 20, content.size.height - 160, content.size.width - 40, 160);
    // The frame is in the strip's coordinates, so the button scrolls with the last page: at a
    // width of 320 it starts at 4 * 320 + 20 = 1300. The 4 is kPageCount - 1 and must follow it if
    // the number of pages changes.
    m_useButton = std::make_shared<UIButton>(buttonFrame, UIButtonType::Custom);
    m_useButton->setBackgroundColor(UIColor::clearColor());
    m_useButton->setTitle("立即使用", UIControlStateNormal);
    m_useButton->setTitleColor(UIColor::clearColor(), UIControlStateNormal);
    m_useButton->addTarget(this, &RMQTNewcomerGuidViewController::GoToMainView, UIControlEventTouchUpInside);
    strip.addSubview(m_useButton);
}

void RMQTNewcomerGuidViewController::viewWillAppear(bool animated)
{
    KAVViewControllers::viewWillAppear(animated);
    if (auto* stack = navigationController())
        stack->setNavigationBarHidden(true);
}

void RMQTNewcomerGuidViewController::viewWillDisappear(bool animated)
{
    KAVViewControllers::viewWillDisappear(animated);
    // The bar belongs to the stack, not to this screen, so the hiding has to be undone here or the
    // next screen would appear without it.
    if (auto* stack = navigationController())
        stack->setNavigationBarHidden(false);
}

void RMQTNewcomerGuidViewController::GoToMainView()
{
    if (!_m_bFirst)
        leaveGuide();
}

// Resting on the last page does not count: with content 1600 wide and a view of 320 the limit is
// 1280, exactly that page's offset, so only a pull beyond it leaves.
void RMQTNewcomerGuidViewController::scrollViewDidEndDragging(UIScrollView& scrollView, bool)
{
    // Dragged past the last page.
    if (scrollView.contentOffset().x > scrollView.contentSize().width - contentView->frame().size.width)
        leaveGuide();
}

void RMQTNewcomerGuidViewController::scrollViewDidEndDecelerating(UIScrollView& scrollView)
{
    // Truncation gives the page: offset 640 at width 320 is dot 2. The absolute value keeps an
    // offset left of the first page from giving a negative page, and a zero width leaves the dots
    // as they are.
    double width = scrollView.frame().size.width;
    if (width > 0)
        _m_pageConlrol->setCurrentPage(int(std::fabs(scrollView.contentOffset().x) / width));
}

bool RMQTNewcomerGuidViewController::standsOnTheSplash()
{
    auto* stack = navigationController();
    if (!stack)
        return false;
    const auto& screens = stack->viewControllers();
    auto self = std::find_if(screens.begin(), screens.end(), [this](const auto& screen) { return screen.get() == this; });
    // The first position is ruled out because it has no predecessor for std::prev, and the end
    // position means this screen is not in the stack.
    return self != screens.begin() && self != screens.end()
        && dynamic_cast<RMQTLoginViewControllerServices*>(std::prev(self)->get());
}

void RMQTNewcomerGuidViewController::leaveGuide()
{
    // Holds this screen until the call ends, whatever the back commands do to the stack that owns
    // it.
    auto keep = sharedAs<RMQTNewcomerGuidViewController>();
    // Someone who has used the app came here from the settings: only go back. The splash shows the guide
    // after a menu download, also on a home used before whose menu cache went missing; it has handed over
    // by then, so going back to it would leave the user there for good: the first screen opens instead.
    if (KAVUserDefoult::standerDefoult().getBoolForKey("first_use") && !standsOnTheSplash())
        onCommandBack();
    else
        onCommandBackForGuide();
}
