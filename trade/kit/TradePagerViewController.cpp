/*
 * Runs a row of pages under a scrolling bar of title buttons and keeps the two in step. A subclass
 * fills the titles and pages while the view loads, and from then on one index ties together a
 * page, its title and its button. The start page, a tap on a title and a finished swipe all end in
 * bringToPage, which marks and centres the title, updates the arrows and then tells the subclass
 * through pageShown. Swipes take their neighbours from the same page array. Leaving cancels
 * network requests and pops the screen, while logging out goes through a single box held in
 * m_showTradeLogin.
 */
#include "trade/kit/TradePagerViewController.h"

#include "network/KAVMainNavigation.h"
#include "network/KAVNetwork.h"
#include "platform/graphics/TextLayout.h"
#include "platform/graphics/UIImage.h"
#include "platform/ui/UIBarButtonItem.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UIResponder.h"
#include "platform/ui/UIScrollView.h"
#include "shell/KAVTradeSecrets.h"
#include "uikit/RMQTSubMenuView.h"

#include <algorithm>

namespace {

UIColor pagerBarColour() { return UIColor::rgb255(43, 43, 43); }
UIColor pagerHighlightColour() { return UIColor::rgb255(61, 167, 240); }
UIColor pagerLineColour() { return UIColor::rgb255(0, 160, 233); }

}

TradePagerViewController::TradePagerViewController()
    : UIPageViewController(UIPageViewControllerTransitionStyle::Scroll, UIPageViewControllerNavigationOrientation::Horizontal)
{
}

TradePagerViewController::~TradePagerViewController()
{
    // The box's actions point at this pager, so an open box must not stay up after it.
    if (m_showTradeLogin)
        m_showTradeLogin->dismiss();
}

// MARK: Set-up

void TradePagerViewController::viewDidLoad()
{
    UIPageViewController::viewDidLoad();
    view()->setBackgroundColor(UIColor::whiteColor());
    navigationItem().setTitle(pagerTitle());
    setNavgation();
    setDataSource(sharedAs<UIPageViewControllerDataSource>());
    setDelegate(sharedAs<UIPageViewControllerDelegate>());
    // Titles and pages have to be filled before the steps below: the bar makes one button per
    // title, and showPageIndex ignores any index while the page array is empty.
    initTitle();
    initUI();
    // The pages lie side by side: each draws within its own frame. A grid's title row runs on past the
    // grid's right edge (it does not clip, so the grid's corner can cover titles scrolled to the left) and
    // would otherwise draw over the page beside it.
    for (auto& page : m_controllerViewArray)
        page->view()->setClipsToBounds(true);
    creatTitleScollerView();
    const int64_t start = startPage();
    showPageIndex(start);
    showGroupBox(start);
}

void TradePagerViewController::setNavgation()
{
    auto back = std::make_shared<UIButton>(CGRectMake(0, 0, 58, 34), UIButtonType::Custom);
    back->setImage(UIImage::imageNamed("top_back.png"), UIControlStateNormal);
    // The insets leave 25 by 16 points for the picture (58 - 6 - 27 and 34 - 10 - 8), while the
    // whole 58 by 34 button takes touches.
    back->setImageEdgeInsets(UIEdgeInsetsMake(10, 6, 8, 27));
    back->addTarget(this, &TradePagerViewController::backAction, UIControlEventTouchUpInside);
    navigationItem().setLeftBarButtonItem(std::make_shared<UIBarButtonItem>(back), true);

    auto container = std::make_shared<UIView>(CGRectMake(0, 0, 33, 23));
    container->setBackgroundColor(UIColor::clearColor());
    auto exit = std::make_shared<UIButton>(CGRectMake(8, 0, 23, 20), UIButtonType::Custom);
    exit->setImage(UIImage::imageNamed("exit_btn"), UIControlStateNormal);
    exit->addTarget(this, &TradePagerViewController::exitLoginForTrade, UIControlEventTouchUpInside);
    container->addSubview(exit);
    navigationItem().setRightBarButtonItem(std::make_shared<UIBarButtonItem>(container));
}

double TradePagerViewController::titleButtonWidth(const std::string& title)
{
    TextStyle style { UIFont::boldSystemFontOfSize(17) };
    style.lineBreakMode = NSLineBreakByWordWrapping;
    const double w = view()->bounds().size.width;
    // The width limit is a thousand times the usable width, so a title is measured on one line and
    // never wraps. A title measuring 68 gives a button of 88, the extra 20 being its side margins.
    return TextLayout::sizeOfText(title, CGSizeMake((w - 20) * 1000, 1000), style).width + 20;
}

double TradePagerViewController::pageVisibleTop(const UIView& page)
{
    // The page's holder does not move with it.
    const UIView* holder = page.superview();
    // The holder's origin is converted to window coordinates and the bar's height added: a holder
    // starting at 64 gives 104. A page that is in no view yet gives 0.
    return holder ? holder->convertPointToView(CGPointZero, nullptr).y + kTitleBarHeight : 0;
}

void TradePagerViewController::creatTitleScollerView()
{
    const double w = view()->bounds().size.width;
    m_titleView = std::make_shared<UIView>(CGRectMake(0, 0, w, kTitleBarHeight));
    m_titleView->setBackgroundColor(pagerBarColour());
    view()->addSubview(m_titleView);

    m_leftImg = std::make_shared<UIImageView>(CGRectMake(5, 19, 8, 10));
    m_leftImg->setImage(UIImage::imageNamed("submenu_arrow_left"));
    m_titleView->addSubview(m_leftImg);
    m_rightImg = std::make_shared<UIImageView>(CGRectMake(w - 15, 19, 8, 10));
    m_rightImg->setImage(UIImage::imageNamed("submenu_arrow_right"));
    m_titleView->addSubview(m_rightImg);

    m_titleScollerView = std::make_shared<UIScrollView>(CGRectMake(20, 0, w - 40, kTitleBarHeight));
    m_titleScollerView->setBackgroundColor(UIColor::clearColor());
    m_titleScollerView->setScrollEnabled(true);
    m_titleScollerView->setShowsHorizontalScrollIndicator(false);
    m_titleScollerView->setShowsVerticalScrollIndicator(false);
    // This makes the pager hear of the bar's movement in scrollViewDidScroll, which keeps the
    // arrows right while the user drags.
    m_titleScollerView->setDelegate(sharedAs<UIScrollViewDelegate>());
    m_titleView->addSubview(m_titleScollerView);

    // x is the running left edge: widths of 88 and 70 put the buttons at 0 and 88, and the final
    // 158 becomes the content width.
    double x = 0;
    // A button's position in this list has to equal its page index, so no older buttons may remain
    // in it.
    m_titleButtons.clear();
    for (size_t i = 0; i < m_titleName.size(); ++i) {
        const double width = titleButtonWidth(m_titleName[i]);
        auto button = std::make_shared<UIButton>(CGRectMake(x, 8, width, 32), UIButtonType::Custom);
        button->setTitle(m_titleName[i], UIControlStateNormal);
        button->setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
        button->titleLabel()->setFont(UIFont::systemFontOfSize(17));
        button->layer().setCornerRadius(2);
        // The first title is marked only until bringToPage moves the mark to the start page.
        button->setBackgroundColor(i == 0 ? pagerHighlightColour() : UIColor::clearColor());
        // swtichTitle subtracts the same base again, so the button tagged 102 opens page 2.
        button->setTag(kTitleButtonTag + static_cast<int>(i));
        button->addTarget(this, &TradePagerViewController::swtichTitle, UIControlEventTouchUpInside);
        m_titleScollerView->addSubview(button);
        m_titleButtons.push_back(button);
        x += width;
    }
    m_titleScollerView->setContentSize(CGSizeMake(x, kTitleBarHeight));

    // Added after the bar, the line covers its lowest two points, 38 to 40.
    m_blueLine = std::make_shared<UIView>(CGRectMake(0, 38, w, 2));
    m_blueLine->setBackgroundColor(pagerLineColour());
    view()->addSubview(m_blueLine);
}

// MARK: Showing a page

void TradePagerViewController::showPageIndex(int64_t index)
{
    bringToPage(index, true);
}

void TradePagerViewController::swtichTitle(UIButton* sender)
{
    if (sender)
        bringToPage(sender->tag() - kTitleButtonTag, true);
}

void TradePagerViewController::didFinishAnimating(UIPageViewController&, bool, const std::vector<std::shared_ptr<UIViewController>>&, bool)
{
    // The page now shown, whichever way the swipe ended; the platform has already turned to it.
    auto shown = viewControllers();
    // A swipe let go too early ends on the old page, so pageShown can run again for a page that
    // was already showing. A page that is not in the array gives -1, which bringToPage ignores.
    if (!shown.empty())
        bringToPage(indexOfPage(shown.front().get()), false, true);
}

void TradePagerViewController::scrollViewDidScroll(UIScrollView& scrollView)
{
    // The bar also moves when a page is shown; that path sets the arrows itself.
    if (&scrollView == m_titleScollerView.get() && (scrollView.isDragging() || scrollView.isDecelerating()))
        showArrowsForTitleBar();
}

void TradePagerViewController::showArrowsForTitleBar()
{
    // The parts are null until creatTitleScollerView has run.
    if (!m_leftImg || !m_rightImg || !m_titleScollerView)
        return;
    if (m_titleScollerView->contentSize().width <= m_titleScollerView->bounds().size.width)
        return;
    RMQTSubMenuView::showArrowsForStrip(*m_titleScollerView, *m_leftImg, *m_rightImg);
}

// The one path by which the shown page and the bar change together. Subclasses should do their
// per-page work in pageShown, which comes last, when the title and arrows are already set.
void TradePagerViewController::bringToPage(int64_t index, bool turn, bool swiped)
{
    // No caller names a page the pager lacks; such a request changes nothing.
    if (index < 0 || index > lastIndex())
        return;
    if (turn)
        setViewControllers({ m_controllerViewArray[static_cast<size_t>(index)] }, UIPageViewControllerNavigationDirection::Forward, true, {});
    // Clearing all the buttons first saves remembering which one was marked before.
    for (auto& button : m_titleButtons)
        button->setBackgroundColor(UIColor::clearColor());
    // With fewer titles than pages there is no button for the index; the page is still shown and
    // the bar keeps its offset.
    if (auto button = titleButton(index)) {
        button->setBackgroundColor(pagerHighlightColour());
        setTitleScollerViewOffset(button->frame().origin.x + button->frame().size.width / 2);
    }
    // The offset set above is no drag or glide, so scrollViewDidScroll leaves the arrows alone and
    // they are updated here.
    if (swiped)
        showArrowsForTitleBar();
    // Runs after showArrowsForTitleBar, so where both set an arrow, this choice stands.
    showGroupBox(index);
    pageShown(index);
}

// x is the title's centre within the content, s the bar's width and c the content's. With s = 280
// and c = 600, a title at 100 leaves the bar at 0, one at 300 moves it by 160 and so sits in the
// middle at 140, and one at 500 stops at 320, where the content ends.
double TradePagerViewController::titleOffsetFor(double x, double s, double c)
{
    if (x < s / 2)
        return 0;
    if (x < c - s / 2)
        return x - s / 2;
    return c - s;
}

void TradePagerViewController::setTitleScollerViewOffset(double x)
{
    if (!m_titleScollerView)
        return;
    // Both widths are read at each call, so the offset follows the bar's present size.
    const double s = m_titleScollerView->frame().size.width;
    const double c = m_titleScollerView->contentSize().width;
    m_titleScollerView->setContentOffset(CGPointMake(titleOffsetFor(x, s, c), 0), false);
}

void TradePagerViewController::showGroupBox(int64_t index)
{
    if (!m_leftImg || !m_rightImg)
        return;
    if (index == 0) {
        m_leftImg->setHidden(true);
    } else if (index == lastIndex()) {
        m_rightImg->setHidden(true);
    } else {
        m_leftImg->setHidden(false);
        m_rightImg->setHidden(false);
    }
}

std::shared_ptr<UIButton> TradePagerViewController::titleButton(int64_t index) const
{
    // The negative test comes first because the cast would turn -1 into a huge number.
    if (index < 0 || static_cast<size_t>(index) >= m_titleButtons.size())
        return nullptr;
    return m_titleButtons[static_cast<size_t>(index)];
}

int64_t TradePagerViewController::shownPageIndex() const
{
    auto shown = viewControllers();
    return shown.empty() ? -1 : indexOfPage(shown.front().get());
}

int64_t TradePagerViewController::indexOfPage(const UIViewController* page) const
{
    // Pages are matched by address. The -1 for an unknown page is relied on by the swipe methods
    // and by bringToPage, which all treat it as no page.
    for (size_t i = 0; i < m_controllerViewArray.size(); ++i) {
        if (m_controllerViewArray[i].get() == page)
            return static_cast<int64_t>(i);
    }
    return -1;
}

// MARK: Paging by swipe

std::shared_ptr<UIViewController> TradePagerViewController::viewControllerBeforeViewController(UIPageViewController&, UIViewController& page)
{
    const int64_t index = indexOfPage(&page);
    // Testing for more than 0 covers both the first page and the -1 of an unknown one; null tells
    // the page view that nothing lies that way.
    return index > 0 ? m_controllerViewArray[static_cast<size_t>(index - 1)] : nullptr;
}

std::shared_ptr<UIViewController> TradePagerViewController::viewControllerAfterViewController(UIPageViewController&, UIViewController& page)
{
    const int64_t index = indexOfPage(&page);
    // The lower test matters: an unknown page's -1 would otherwise lead to page 0.
    return index >= 0 && index < lastIndex() ? m_controllerViewArray[static_cast<size_t>(index + 1)] : nullptr;
}

// MARK: Back and log-out

void TradePagerViewController::backAction(UIButton*)
{
    // cancel() is called on the shared network object, not on one belonging to this pager, and
    // before the pop.
    KAVNetwork::shareNetwork().cancel();
    popControllersOnMainNavigation(1);
}

void TradePagerViewController::exitLoginForTrade()
{
    // The keyboard is put away before the box comes up, whichever page's field has it.
    if (auto* responder = UIResponder::currentFirstResponder())
        responder->resignFirstResponder();
    // A second tap replaces the box. The old one has to be dismissed first, because its only
    // pointer here is about to be overwritten.
    if (m_showTradeLogin)
        m_showTradeLogin->dismiss();
    m_showTradeLogin = showTradeLogoutBox(false, sharedAs<CustomeAlertViewDelegate>(),
        UIControl::Action(this, &TradePagerViewController::buttonClickConfirmForTrade),
        UIControl::Action(this, &TradePagerViewController::pressCancelButtonForTrade));
}

// Also called by buttonClickConfirmForTrade with a null sender, so the sender must stay unused.
void TradePagerViewController::pressCancelButtonForTrade(UIButton*)
{
    if (m_showTradeLogin)
        m_showTradeLogin->dismiss();
    // Forgetting the box keeps the destructor and the next log-out from dismissing it a second
    // time.
    m_showTradeLogin = nullptr;
}

void TradePagerViewController::buttonClickConfirmForTrade()
{
    // Closing the box and leaving the screen may drop the last other references to the pager, so
    // this one keeps it alive until the method ends.
    auto keep = weak_from_this().lock();
    // The box is closed before the log-out changes the screens, so it does not linger over the
    // next one.
    pressCancelButtonForTrade(nullptr);
    returnAfterTradeLogout(false, 1);
}
