/*
 * Builds the bar's fixed views, lays the tabs along the strip and keeps one of them as the current
 * tab. Selecting by tap or from code runs the same steps: clear the previous tab, mark the new
 * one, move the cursor and, unless the bar is a two-tab split, scroll the strip. Tabs are not kept
 * in a list but found by tag, so the tags tie buttons, indexes and delegate calls together.
 * m_flag, set by construction or by the two-colour style, decides which steps run.
 */
#include "uikit/RMQTSubMenuView.h"

#include "platform/foundation/StringUtilities.h"
#include "platform/graphics/TextLayout.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIScreen.h"

#include <algorithm>

namespace {

UIColor rgb(int r, int g, int b)
{
    return UIColor::rgb255(r, g, b);
}

double screenWidth()
{
    return UIScreen::mainScreen().bounds().size.width;
}

}

// The tabs draw in the 17-point system font, so this is a layout measure, not the drawn width. Tab
// widths and the cursor both rest on it.
double RMQTSubMenuView::titleWidth(const std::string& title)
{
    TextStyle style { UIFont::fontWithName("Helvetica-Bold", 18) };
    return TextLayout::sizeOfText(title, CGSizeMake(1000, 100), style).width;
}

RMQTSubMenuView::RMQTSubMenuView(const CGRect& frame)
    : UIView(frame)
{
    build();
}

// Both constructors call this before they touch a member view, as those are null until then.
void RMQTSubMenuView::build()
{
    const double w = bounds().size.width, h = bounds().size.height;
    setBackgroundColor(rgb(43, 43, 43));

    m_arrowLeftimgView = std::make_shared<UIImageView>(CGRectMake(5, 14, 8, 10));
    m_arrowLeftimgView->setImage(UIImage::imageNamed("submenu_arrow_left"));
    m_arrowLeftimgView->setBackgroundColor(UIColor::clearColor());
    addSubview(m_arrowLeftimgView);
    // Placed from the screen's width, not the bar's: on a 320-wide screen it spans 307 to 315.
    m_arrowRightimgView = std::make_shared<UIImageView>(CGRectMake(screenWidth() - 13, 14, 8, 10));
    m_arrowRightimgView->setImage(UIImage::imageNamed("submenu_arrow_right"));
    m_arrowRightimgView->setBackgroundColor(UIColor::clearColor());
    addSubview(m_arrowRightimgView);

    // The 20 points left free at each end hold the arrows; the 40 in the width sums comes from
    // here.
    m_strip = std::make_shared<UIScrollView>(CGRectMake(20, 0, w - 40, kStripHeight));
    m_strip->setBackgroundColor(UIColor::clearColor());
    m_strip->setScrollEnabled(true);
    m_strip->setShowsHorizontalScrollIndicator(false);
    m_strip->setShowsVerticalScrollIndicator(false);
    addSubview(m_strip);

    // Starts hidden, yet each selection still moves it. As a child of the strip it scrolls along
    // with the tabs.
    m_cursor = std::make_shared<UIView>(CGRectMake(10, 32, 40, 2));
    m_cursor->setBackgroundColor(rgb(61, 167, 240));
    m_cursor->setHidden(true);
    m_strip->addSubview(m_cursor);

    m_line = std::make_shared<UIView>(CGRectMake(0, h - 2, w, 2));
    m_line->setBackgroundColor(rgb(0, 160, 233));
    addSubview(m_line);
}

RMQTSubMenuView::RMQTSubMenuView(const CGRect& frame, const std::vector<std::string>& menus)
    : UIView(frame)
{
    const double w = frame.size.width;
    const double sw = screenWidth();
    const size_t n = menus.size();
    const bool boxed = g_subMenuBoxedStyle == 1;
    // Equal tabs exist for two and three titles only; any other count takes the ordinary layout.
    const bool evenSpread = g_subMenuEvenSpread == 1 && (n == 2 || n == 3);

    std::vector<double> natural;
    double total = 0;
    // Titles 45 and 80 wide take 60 and 80 when boxed, 140 in all; in the plain style they take 60
    // and 95, so 155.
    for (const std::string& title : menus) {
        double wi = titleWidth(title);
        natural.push_back(wi);
        total += boxed ? std::max(wi, 60.0) : wi + 15;
    }

    build();
    // Asks whether the tabs fit the strip: in a 320-wide bar a total of 280 hides both arrows, 281
    // leaves them showing.
    if (total + 40 <= w) {
        m_arrowLeftimgView->setHidden(true);
        m_arrowRightimgView->setHidden(true);
    }
    m_strip->setContentSize(evenSpread ? CGSizeMake(sw - 40, kStripHeight) : CGSizeMake(total, kStripHeight));

    double x = evenSpread && n == 2 ? 10 : 0;
    for (size_t i = 0; i < n; ++i) {
        auto tab = UIButton::buttonWithType(UIButtonType::Custom);
        tab->setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
        tab->setTitle(menus[i], UIControlStateNormal);
        tab->titleLabel()->setFont(UIFont::systemFontOfSize(17));
        tab->addTarget(this, &RMQTSubMenuView::menuPressAction, UIControlEventTouchUpInside);
        tab->setBackgroundImage(UIImage::imageNamed(boxed ? "SubMenubackground02.png" : "SubMenubackground01.png"), UIControlStateSelected);
        // The tag is the tab's only link to its index: tabAtIndex adds 100 to find it,
        // menuPressAction takes 100 off to report it.
        tab->setTag(kFirstTabTag + int(i));
        m_strip->addSubview(tab);

        double width;
        if (evenSpread) {
            m_arrowLeftimgView->setHidden(true);
            m_arrowRightimgView->setHidden(true);
            width = n == 2 ? (sw - 30) / 2 : (w - 40) / 3;
        } else if (n == 2) {
            // Two tabs share the strip with 10 points to spare: 135 each in a 320-wide bar, whose
            // strip is 280. Flag 2 then tells the selection code not to scroll.
            width = (w - 50) / 2;
            m_flag = 2;
        } else {
            width = boxed ? std::max(natural[i], 60.0) : natural[i] + 15;
        }
        tab->setFrame(CGRectMake(x, 6, width, 32));
        x += width;
    }
    // The switch serves one construction; a count it cannot spread still uses it up.
    g_subMenuEvenSpread = 0;

    // The first tab becomes current without the selected state and without a delegate call. With
    // no titles there is no current tab.
    if (auto first = tabAtIndex(0)) {
        m_lastHightLightedBtn = first;
        setCursorPosition(first.get());
    }
    // The constructor without titles leaves both switches standing for a later bar.
    g_subMenuBoxedStyle = 0;
}

std::shared_ptr<UIButton> RMQTSubMenuView::tabAtIndex(int index) const
{
    if (index < 0)
        return nullptr;
    for (auto& view : m_strip->subviews()) {
        // Another kind of view with the same tag fails the cast, and the search goes on.
        if (view->tag() == kFirstTabTag + index)
            if (auto button = std::dynamic_pointer_cast<UIButton>(view))
                return button;
    }
    return nullptr;
}

void RMQTSubMenuView::notifyDelegate(int index)
{
    // The delegate may drop the last reference to the bar in the first call; this keeps it alive
    // for the second.
    auto keep = sharedAs<RMQTSubMenuView>();
    if (auto delegate = m_delegate.lock()) {
        delegate->selectedMenuIndex(index);
        delegate->selectedMenu(*this, index);
    }
}

void RMQTSubMenuView::menuPressAction(UIButton* button)
{
    if (!button)
        return;
    if (auto previous = m_lastHightLightedBtn.lock()) {
        // In the two-colour style the normal title is blue, and whitening it here would lose that.
        if (m_flag != 1) {
            previous->setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
            previous->setBackgroundColor(UIColor::clearColor());
        }
        // Clearing comes before marking, so a tap on the current tab leaves it selected; the
        // delegate is told again even then.
        previous->setSelected(false);
    }
    m_lastHightLightedBtn = std::dynamic_pointer_cast<UIButton>(button->sharedAs<UIView>());
    button->setSelected(true);
    if (m_flag != 2)
        setScollerViewOffset(button->frame().origin.x + button->frame().size.width / 2);
    setCursorPosition(button);
    // Comes last, so a delegate that asks for currentTab() already gets the new tab.
    notifyDelegate(button->tag() - kFirstTabTag);
}

void RMQTSubMenuView::setClickButtonIndex(int index)
{
    if (auto tab = tabAtIndex(index))
        menuPressAction(tab.get());
}

void RMQTSubMenuView::setMenuHighLightIndex(int index)
{
    auto tab = tabAtIndex(index);
    // Returns before the current tab is touched, so an index without a tab leaves the selection as
    // it was.
    if (!tab)
        return;
    auto previous = m_lastHightLightedBtn.lock();
    if (m_flag == 2) {
        if (previous) {
            previous->setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
            previous->setSelected(false);
        }
        m_lastHightLightedBtn = tab;
        tab->setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
        tab->setSelected(true);
        setCursorPosition(tab.get());
        return;
    }
    if (previous) {
        // Flag 2 has returned above, so this is the same test as in menuPressAction.
        if (m_flag == 0) {
            previous->setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
            previous->setBackgroundColor(UIColor::clearColor());
        }
        previous->setSelected(false);
    }
    m_lastHightLightedBtn = tab;
    tab->setSelected(true);
    setCursorPosition(tab.get());
    setScollerViewOffset(tab->frame().origin.x + tab->frame().size.width / 2);
}

void RMQTSubMenuView::MoveToIndex(int index)
{
    // The index goes out as given, with no check that such a tab exists.
    notifyDelegate(index);
}

void RMQTSubMenuView::setCursorPosition(UIButton* button)
{
    if (!button)
        return;
    // Spaces around a title do not count towards the cursor: in a tab at 100, 90 wide, a title
    // measuring 60 puts it at 115.
    double t = titleWidth(stringByTrimmingWhitespace(button->titleForState(UIControlStateNormal).value_or("")));
    CGRect cursor = m_cursor->frame();
    CGRect tab = button->frame();
    m_cursor->setFrame(CGRectMake(tab.origin.x + (tab.size.width - t) / 2, cursor.origin.y, t, cursor.size.height));
}

void RMQTSubMenuView::setScollerViewOffset(double x)
{
    const double stripWidth = m_strip->bounds().size.width;
    const double content = m_strip->contentSize().width;
    const double half = stripWidth / 2;
    double offset;
    // With a strip of 280 and content of 600, x = 100 gives 0, x = 300 gives 160 and x = 550 gives
    // 320, the furthest offset.
    if (x < half)
        offset = 0;
    else if (x < content - half)
        offset = x - half;
    else
        offset = content - stripWidth;
    // Tabs that fit leave no room to scroll: the strip stays where it starts rather than sliding right.
    offset = std::max(offset, 0.0);
    m_strip->setContentOffset(CGPointMake(offset, 0), false);
    if (m_flagForSetContent == 1)
        m_strip->setContentOffset(CGPointMake(0, 0), false);
}

void RMQTSubMenuView::resetButtonFrame(const std::vector<std::string>& titles)
{
    // The strip is widened for any number of titles, even one that then returns with the tabs
    // unmoved. In a 320-wide bar it becomes 310, so four tabs are 70 wide at 0, 80, 160 and 240.
    m_strip->setFrame(CGRectMake(5, 0, bounds().size.width - 10, kStripHeight));
    const double stripWidth = m_strip->bounds().size.width;
    double w;
    if (titles.size() == 3)
        w = (stripWidth - 20) / 3;
    else if (titles.size() == 4)
        w = (stripWidth - 30) / 4;
    else
        return;
    for (size_t i = 0; i < titles.size(); ++i)
        if (auto tab = tabAtIndex(int(i)))
            tab->setFrame(CGRectMake(double(i) * (w + 10), 4, w, 34));
}

void RMQTSubMenuView::setButtonTitleColor(int count)
{
    // Stops the selection code from resetting title colours. It also replaces a 2 from
    // construction, so selecting scrolls again.
    m_flag = 1;
    addSideViews(UIColor::whiteColor());
    for (int i = 0; i < count; ++i) {
        auto tab = tabAtIndex(i);
        if (!tab)
            continue;
        tab->setBackgroundImage(UIImage::imageNamed("SubMenubackground02.png"), UIControlStateSelected);
        tab->setTitleColor(UIColor::whiteColor(), UIControlStateSelected);
        tab->setBackgroundImage(nullptr, UIControlStateNormal);
        tab->setTitleColor(rgb(0, 160, 233), UIControlStateNormal);
    }
}

void RMQTSubMenuView::fitSubmenuWidthForYujing()
{
    addSideViews(UIColor::clearColor());
}

void RMQTSubMenuView::addSideViews(const UIColor& color)
{
    const double h = bounds().size.height;
    m_leftView = std::make_shared<UIView>(CGRectMake(0, 0, 5, h));
    m_leftView->setBackgroundColor(color);
    addSubview(m_leftView);
    m_rightView = std::make_shared<UIView>(CGRectMake(screenWidth() - 5, 0, 5, h));
    m_rightView->setBackgroundColor(color);
    addSubview(m_rightView);
}

void RMQTSubMenuView::setViewUserInterface(bool enabled)
{
    setUserInteractionEnabled(enabled);
    m_cursor->setHidden(true);
    // This is the normal-state colour, so outside the two-colour style selecting another tab turns
    // it white again.
    if (auto current = m_lastHightLightedBtn.lock())
        current->setTitleColor(enabled ? rgb(61, 167, 240) : UIColor::whiteColor(), UIControlStateNormal);
}

void RMQTSubMenuView::setm_flagForSetContent()
{
    m_flagForSetContent = 1;
    m_strip->setScrollEnabled(false);
}

void RMQTSubMenuView::SetBlueLineHide(bool hidden)
{
    m_line->setHidden(hidden);
}

void RMQTSubMenuView::setLeftImageHidden(bool hidden)
{
    m_arrowLeftimgView->setHidden(hidden);
}

void RMQTSubMenuView::setRightImageHidden(bool hidden)
{
    m_arrowRightimgView->setHidden(hidden);
}

void RMQTSubMenuView::scrollViewDidScroll(UIScrollView& scrollView)
{
    // The bar neither tags its strip nor becomes its delegate; until a screen does both, scrolling
    // leaves the arrows alone.
    if (scrollView.tag() != m_arrowStripTag)
        return;
    showArrowsForStrip(scrollView, *m_arrowLeftimgView, *m_arrowRightimgView);
}

void RMQTSubMenuView::showArrowsForStrip(const UIScrollView& strip, UIView& left, UIView& right)
{
    const double x = strip.contentOffset().x;
    // The right-hand threshold is worked out in single precision, as the screens that copy it do.
    const float end = float(strip.contentSize().width - strip.bounds().size.width) - 20;
    if (x < 8.3)
        left.setHidden(true);
    else if (x > 8.4)
        left.setHidden(false);
    // With content of 600 in a strip of 280, end is 300: the arrow hides past 300, 20 points
    // before the last offset, shows below it and stays as it was at exactly 300.
    if (x > end)
        right.setHidden(true);
    else if (x < end)
        right.setHidden(false);
}
