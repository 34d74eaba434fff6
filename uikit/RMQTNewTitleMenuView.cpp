/*
 * Lays out a row of title buttons in a scroll view and slides one underline beneath the chosen
 * title. initUI builds everything from the titles and the scroll switch as they are at that
 * moment. Buttons and underline are found again by tag, and the underline's tag contains the
 * number of titles, so that number has to stay the same after initUI. A tap runs through
 * swtichTitle, which calls the callback and then highlight; switchTitleIndex goes to highlight
 * directly.
 */
#include "uikit/RMQTNewTitleMenuView.h"

#include "platform/graphics/TextLayout.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"

#include <algorithm>

namespace {

const UIColor kBlue = UIColor::rgb255(61, 167, 240);
const UIColor kGrey = UIColor::rgb255(154, 154, 154);

}

RMQTNewTitleMenuView::RMQTNewTitleMenuView(const CGRect& frame)
    : UIView(frame)
{
}

void RMQTNewTitleMenuView::initUI()
{
    const double w = bounds().size.width, h = bounds().size.height;
    if (m_scroll) {
        m_leftImg = std::make_shared<UIImageView>(CGRectMake(2, (h - 10) / 2, 8, 10));
        m_leftImg->setImage(UIImage::imageNamed("submenu_arrow_left"));
        addSubview(m_leftImg);
        m_rightImg = std::make_shared<UIImageView>(CGRectMake(w - 12, (h - 10) / 2, 8, 10));
        m_rightImg->setBackgroundColor(UIColor::clearColor());
        m_rightImg->setImage(UIImage::imageNamed("submenu_arrow_right"));
        addSubview(m_rightImg);
    }

    m_scrollView = std::make_shared<UIScrollView>(CGRectMake(5, 0, w - 10, h));
    // The scroll view is added after the arrows and overlaps them; its clear background lets them
    // show through.
    m_scrollView->setBackgroundColor(UIColor::clearColor());
    m_scrollView->setScrollEnabled(true);
    m_scrollView->setShowsHorizontalScrollIndicator(false);
    m_scrollView->setShowsVerticalScrollIndicator(false);
    if (auto self = sharedAs<RMQTNewTitleMenuView>())
        m_scrollView->setDelegate(std::static_pointer_cast<UIScrollViewDelegate>(self));
    addSubview(m_scrollView);

    // The buttons come first because the underline copies the first button's frame. With no titles
    // there is no button 0, and no underline is made.
    creatTitleBtn();

    if (auto first = titleButton(0)) {
        CGRect f = first->frame();
        auto line = std::make_shared<UIView>(CGRectMake(f.origin.x, f.origin.y + 30, f.size.width, 6));
        line->setBackgroundColor(kBlue);
        // With four titles the buttons have the tags 100 to 103 and the underline 104.
        line->setTag(kFirstTitleTag + int(m_titles.size()));
        m_scrollView->addSubview(line);
    }

    auto bottom = std::make_shared<UIView>(CGRectMake(0, m_scrollView->bounds().size.height - 2, w, 2));
    bottom->setBackgroundColor(kBlue);
    addSubview(bottom);
}

CGSize RMQTNewTitleMenuView::getSringHeightAndWide(const std::string& text) const
{
    TextStyle style { UIFont::boldSystemFontOfSize(17) };
    style.lineBreakMode = NSLineBreakByWordWrapping;
    return TextLayout::sizeOfText(text, CGSizeMake(bounds().size.width - 20, 1000), style);
}

// Take a strip 300 wide with titles of 40, 60 and 140: the equal share is 100, the last title
// exceeds it by 40, and the result is (300 - 40) / 3, about 86.7. creatTitleBtn then makes buttons
// of 86.7, 86.7 and 140, about 313 in all. If no title exceeds its share, the row fills the strip
// exactly.
double RMQTNewTitleMenuView::avgTitleWide() const
{
    if (m_titles.empty() || !m_scrollView)
        return 0;
    const double n = double(m_titles.size());
    const double v = m_scrollView->bounds().size.width;
    const double m = v / n;
    double excess = 0;
    for (const std::string& title : m_titles) {
        double wi = getSringHeightAndWide(title).width;
        if (wi > m)
            excess += wi - m;
    }
    return (v - excess) / n;
}

void RMQTNewTitleMenuView::creatTitleBtn()
{
    const double average = avgTitleWide();
    double x = 0;
    for (size_t i = 0; i < m_titles.size(); ++i) {
        // The average turns negative when the long titles' excess is more than the whole strip;
        // each button then gets its title's own width.
        double width = std::max(average, getSringHeightAndWide(m_titles[i]).width);
        auto button = UIButton::buttonWithType(UIButtonType::Custom);
        button->setFrame(CGRectMake(x, 5, width, 30));
        button->setTitle(m_titles[i], UIControlStateNormal);
        button->setTitleColor(i == 0 ? UIColor::whiteColor() : kGrey, UIControlStateNormal);
        button->titleLabel()->setFont(UIFont::systemFontOfSize(17));
        button->layer().setCornerRadius(2);
        button->setBackgroundColor(UIColor::clearColor());
        button->setTag(kFirstTitleTag + int(i));
        button->addTarget(this, &RMQTNewTitleMenuView::swtichTitle, UIControlEventTouchUpInside);
        m_scrollView->addSubview(button);
        x += width;
    }
    m_scrollView->setContentSize(CGSizeMake(x, 0));
}

std::shared_ptr<UIButton> RMQTNewTitleMenuView::titleButton(int index) const
{
    if (!m_scrollView || index < 0 || index >= int(m_titles.size()))
        return nullptr;
    for (auto& view : m_scrollView->subviews())
        if (view->tag() == kFirstTitleTag + index)
            if (auto button = std::dynamic_pointer_cast<UIButton>(view))
                return button;
    return nullptr;
}

std::shared_ptr<UIView> RMQTNewTitleMenuView::underline() const
{
    if (!m_scrollView)
        return nullptr;
    for (auto& view : m_scrollView->subviews())
        if (view->tag() == kFirstTitleTag + int(m_titles.size()))
            return view;
    return nullptr;
}

void RMQTNewTitleMenuView::highlight(UIButton& button)
{
    resetTitleAllColor();
    button.setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
    CGRect f = button.frame();
    if (m_scroll)
        setTitleScollerViewOffset(f.origin.x + f.size.width / 2);
    if (auto line = underline()) {
        CGRect l = line->frame();
        line->setFrame(CGRectMake(f.origin.x, l.origin.y, f.size.width, l.size.height));
    }
}

void RMQTNewTitleMenuView::swtichTitle(UIButton* button)
{
    if (!button)
        return;
    // keep and held are there only to hold the view and the button while the callback runs, as it
    // may drop the strip.
    auto keep = sharedAs<RMQTNewTitleMenuView>();
    auto held = button->sharedAs<UIButton>();
    const int index = button->tag() - kFirstTitleTag;
    // One animation for the callback's changes and the highlight's.
    UIView::animateWithDuration(kSwitchDuration, [this, button, held, index] {
        if (m_swtichTitle)
            m_swtichTitle(index);
        // Tested after the callback, so a callback that calls setSelectMore(true) affects this
        // very tap: with five titles, index 4 then leaves the highlight where it was. A tap on
        // another tab clears the flag and moves the highlight.
        if (index == int(m_titles.size()) - 1 && m_bSelectMore) {
            m_bSelectMore = false;
            return;
        }
        m_bSelectMore = false;
        highlight(*button);
    });
}

// An index outside the titles, or a call before initUI, changes nothing.
void RMQTNewTitleMenuView::switchTitleIndex(int index)
{
    auto button = titleButton(index);
    if (!button)
        return;
    UIView::animateWithDuration(kSwitchDuration, [this, button] { highlight(*button); });
}

void RMQTNewTitleMenuView::resetTitleAllColor()
{
    if (!m_scrollView)
        return;
    for (auto& view : m_scrollView->subviews())
        if (auto button = std::dynamic_pointer_cast<UIButton>(view))
            button->setTitleColor(kGrey, UIControlStateNormal);
}

// x is the middle of a button in content coordinates; the row scrolls to centre it as far as its
// ends allow. With a width of 310 and content of 600, x 100 gives offset 0, x 300 gives 145 and x
// 500 gives 290, the far end.
void RMQTNewTitleMenuView::setTitleScollerViewOffset(double x)
{
    const double width = m_scrollView->bounds().size.width;
    const double content = m_scrollView->contentSize().width;
    const double half = width / 2;
    if (x < half) {
        m_scrollView->setContentOffset(CGPointMake(0, 0), true);
        setImageShow(true);
    } else if (x < content - half) {
        m_scrollView->setContentOffset(CGPointMake(x - half, 0), true);
        setImageShow(true);
    } else {
        // Titles that fit leave no room to scroll: the strip stays at its start.
        m_scrollView->setContentOffset(CGPointMake(std::max(content - width, 0.0), 0), true);
        setImageShow(false);
    }
}

void RMQTNewTitleMenuView::setImageShow(bool show)
{
    if (m_leftImg)
        m_leftImg->setHidden(show);
    if (m_rightImg)
        m_rightImg->setHidden(!show);
}
