// The stock detail screen's F10 hosting: the pinned tab rows, the scroll handling with the buy/sell bar,
// the page frames and the operations the two F10 pages call.
#include "stock/detail/RMQTKLineViewController.h"

#include "network/KAVStock.h"
#include "network/KAVUserDefoult.h"
#include "platform/graphics/UIImage.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UINavigationController.h"
#include "shell/AppDelegate.h"
#include "shell/RMQTNavigationController.h"

#include <cmath>

namespace {

UIColor f10Accent() { return UIColor::rgb255(0, 160, 233); }
// Settings key of a one-shot flag. While it is set, scrollViewDidScroll leaves out the hand-over
// from the first pinned row to the second for one event, then clears it.
const char* const kScrollFlag = "kline_F10_scroll";

// The first F10 state of each tab (page one 0-3, page two 4-6) and the state whose flag says it has arrived.
struct Tab {
    int64_t first;
    int64_t arrived;
};
// The index counts the tabs across both pages, so page two starts at 4. The order follows the
// button titles, not the state numbers: entry 4 covers states 18 to 20 and entry 5 covers 14 to
// 17. resetF10View and resetF10View2 hold the same pairing the other way round and have to change
// with this table.
constexpr Tab kTabs[7] = { { 4, 4 }, { 5, 5 }, { 6, 9 }, { 10, 13 }, { 18, 20 }, { 14, 17 }, { 21, 24 } };

// Buttons start at x = 5 with 10 between them. On a 320 wide view, four buttons of (320 - 40) / 4
// = 70 stand at 5, 85, 165 and 245, which leaves 5 at the right edge. Tags run from firstTag in
// title order, and the menu handlers subtract it again to get the tab index.
std::shared_ptr<UIView> tabRow(const CGRect& frame, const std::vector<const char*>& titles, int firstTag, double width,
    const std::function<void(UIButton*)>& action, const std::weak_ptr<void>& owner)
{
    auto row = std::make_shared<UIView>(frame);
    row->setBackgroundColor(UIColor::whiteColor());
    for (size_t k = 0; k < titles.size(); ++k) {
        auto button = std::make_shared<UIButton>(CGRectMake(5 + double(k) * (width + 10), 4, width, 34), UIButtonType::Custom);
        button->setTitle(titles[k], UIControlStateNormal);
        button->titleLabel()->setFont(UIFont::systemFontOfSize(17));
        button->setTitleColor(f10Accent(), UIControlStateNormal);
        button->setTitleColor(UIColor::whiteColor(), UIControlStateSelected);
        button->setBackgroundImage(UIImage::imageNamed("SubMenubackground02.png"), UIControlStateSelected);
        button->setTag(firstTag + int(k));
        // One button starts selected, and selectIn counts on there being no more than one: it
        // clears the first it finds and stops.
        button->setSelected(k == 0);
        button->addTarget(UIControl::Action(owner, [action](UIControl* sender) { action(static_cast<UIButton*>(sender)); }),
            UIControlEventTouchUpInside);
        row->addSubview(button);
    }
    return row;
}

// A tab chosen while the content stands below its page's top shows the top of the new tab, not what
// happens to lie at the old offset (often blank space below a shorter tab).
void showPageTop(UIScrollView& content, const UIView& page)
{
    const double top = page.frame().origin.y;
    // Only an offset past the page top moves. With the page at 500, an offset of 800 becomes 500
    // and one of 300 stays.
    if (content.contentOffset().y > top)
        content.setContentOffset(CGPointMake(content.contentOffset().x, top));
}

// Content that shrank under the offset comes to rest at its new end instead of over blank space.
void keepOffsetInContent(UIScrollView& content)
{
    // For content shorter than the view the maximum offset can fall below the minimum, so the
    // larger of the two is the resting end.
    const double bottom = std::max(content.maximumContentOffset().y, content.minimumContentOffset().y);
    if (content.contentOffset().y > bottom && !content.isDragging() && !content.isDecelerating())
        content.setContentOffset(CGPointMake(content.contentOffset().x, bottom));
}

} // namespace

void RMQTKLineViewController::setf10TabView()
{
    double W = view()->bounds().size.width;
    // Added to the screen's view, not to the content, so the row stays put while the content
    // scrolls beneath it. It starts hidden and scrollViewDidScroll decides when it shows.
    m_FixedTabScrollView = std::make_shared<UIScrollView>(CGRectMake(0, 0, W, kF10TabHeight));
    m_FixedTabScrollView->setBackgroundColor(UIColor::clearColor());
    m_FixedTabScrollView->setHidden(true);
    // The user cannot scroll the pinned rows; scrollViewDidScroll sets their offset to slide one
    // row out and the other in.
    m_FixedTabScrollView->setScrollEnabled(false);
    view()->addSubview(m_FixedTabScrollView);
    m_F10TabView = tabRow(CGRectMake(0, 0, W, kF10TabHeight), { "新闻", "公告", "财务", "主营" }, kPageOneTabTag, (W - 40) / 4,
        [this](UIButton* b) { menuPressActionF(b); }, lifetimeToken());
    m_FixedTabScrollView->addSubview(m_F10TabView);
}

void RMQTKLineViewController::setf10TabView2()
{
    double W = view()->bounds().size.width;
    // Placed directly under row one, outside the one-row frame of the pinned view. setf10TabView
    // has to run first, because it creates the view this row is added to.
    m_F10TabView2 = tabRow(CGRectMake(0, kF10TabHeight, W, kF10TabHeight), { "简况", "研报", "诊断" }, kPageTwoTabTag, (W - 30) / 3,
        [this](UIButton* b) { menuPressActionF2(b); }, lifetimeToken());
    m_F10TabView2->setHidden(true);
    m_FixedTabScrollView->addSubview(m_F10TabView2);
}

void RMQTKLineViewController::menuPressActionF(UIButton* button)
{
    int64_t index = button->tag() - kPageOneTabTag;
    resetF10TabSelected(index);
    m_f10view->setClickAtIndex(index);
    contentScrollView->setContentOffset(CGPointMake(0, m_f10view->frame().origin.y));
    // Hidden last: the line above puts the offset at page one's top, and scrollViewDidScroll shows
    // the pinned row from that offset on.
    m_FixedTabScrollView->setHidden(true);
}

// Unlike menuPressActionF, this neither scrolls the content nor hides the pinned row itself.
void RMQTKLineViewController::menuPressActionF2(UIButton* button)
{
    int64_t index = button->tag() - kPageTwoTabTag;
    resetF10TabSelected2(index);
    m_f10view2->setClickAtIndex(index);
}

namespace {

// Moves the selection by clearing the old button before setting the new one, so choosing the
// current tab again leaves it selected. An index outside the row leaves no button selected.
void selectIn(UIView& row, int firstTag, int count, int64_t index)
{
    for (int k = 0; k < count; ++k) {
        if (auto button = std::dynamic_pointer_cast<UIButton>(row.viewWithTag(firstTag + k)); button && button->isSelected()) {
            button->setSelected(false);
            break;
        }
    }
    if (auto button = std::dynamic_pointer_cast<UIButton>(row.viewWithTag(firstTag + int(index))))
        button->setSelected(true);
}

int64_t selectedIn(UIView& row, int firstTag, int count)
{
    for (int k = 0; k < count; ++k) {
        if (auto button = std::dynamic_pointer_cast<UIButton>(row.viewWithTag(firstTag + k)); button && button->isSelected())
            return k;
    }
    return -1;
}

} // namespace

void RMQTKLineViewController::resetF10TabSelected(int64_t index)
{
    if (m_F10TabView)
        selectIn(*m_F10TabView, kPageOneTabTag, 4, index);
}

void RMQTKLineViewController::resetF10TabSelected2(int64_t index)
{
    if (m_F10TabView2)
        selectIn(*m_F10TabView2, kPageTwoTabTag, 3, index);
}

// Gives -1 both when the row is not built yet and when no button is selected.
int64_t RMQTKLineViewController::getF10ViewSelectIndex() const
{
    return m_F10TabView ? selectedIn(*m_F10TabView, kPageOneTabTag, 4) : -1;
}

int64_t RMQTKLineViewController::getF10View2SelectIndex() const
{
    return m_F10TabView2 ? selectedIn(*m_F10TabView2, kPageTwoTabTag, 3) : -1;
}

void RMQTKLineViewController::resetF10View(int64_t state)
{
    // The first number is a tab's arrived state from kTabs, the second its index within the page.
    // States in between, such as 6 to 8, match nothing and leave the page as it is.
    const std::pair<int64_t, int64_t> tabs[] = { { 4, 0 }, { 5, 1 }, { 9, 2 }, { 13, 3 } };
    for (const auto& [s, tab] : tabs) {
        if (s == state)
            m_f10view->adjustViewByMenuIndex(tab);
    }
}

void RMQTKLineViewController::resetF10View2(int64_t state)
{
    // Here state 17 belongs to tab 1 and state 20 to tab 0, as page two's entries in kTabs are not
    // in state order.
    const std::pair<int64_t, int64_t> tabs[] = { { 17, 1 }, { 20, 0 }, { 24, 2 } };
    for (const auto& [s, tab] : tabs) {
        if (s == state)
            m_f10view2->adjustViewByMenuIndex(tab);
    }
}

void RMQTKLineViewController::setYouF10Status()
{
    // m_lastButtonIndex runs over both pages, 0 to 6, the same numbering as kTabs. A tab whose
    // last state has arrived is not requested again; otherwise loading starts from its first
    // state.
    if (m_lastButtonIndex < 0 || m_lastButtonIndex > 6)
        return;
    const Tab& tab = kTabs[m_lastButtonIndex];
    if (pageFlag(tab.arrived) == 0)
        requestF10(tab.first);
}

void RMQTKLineViewController::NewButtonClickResponse(int64_t index)
{
    // Runs before the range check, so the page goes to its top even for an index that requests
    // nothing.
    showPageTop(*contentScrollView, *m_f10view);
    if (index < 0 || index > 3)
        return;
    const Tab& tab = kTabs[index];
    if (pageFlag(tab.arrived) == 0)
        requestF10(tab.first);
}

void RMQTKLineViewController::NewButtonClickResponse2(int64_t index)
{
    showPageTop(*contentScrollView, *m_f10view2);
    if (index < 0 || index > 2)
        return;
    // Page two's indexes are shifted past page one's four entries: index 1 reads entry 5, checks
    // the flag of state 17 and requests from 14.
    const Tab& tab = kTabs[index + 4];
    if (pageFlag(tab.arrived) == 0)
        requestF10(tab.first);
}

void RMQTKLineViewController::adjustF10ViewAction()
{
    if (isIndexScreen())
        return;
    double W = contentView->bounds().size.width;
    // Directly under page one, which also keeps it clear of the Hong Kong block when that is open.
    double top = CGRectGetMaxY(m_f10view->frame());
    // Page two keeps its own height and only moves. With page one at 500 and 700 tall, a 400 tall
    // page two lands at 1200 and the content ends at 1600.
    CGRect two = m_f10view2->frame();
    m_f10view2->setFrame(CGRectMake(two.origin.x, top, two.size.width, two.size.height));
    contentScrollView->setContentSize(CGSizeMake(W, top + two.size.height));
    // Has to follow setContentSize, since the furthest allowed offset comes from the new size.
    keepOffsetInContent(*contentScrollView);
}

void RMQTKLineViewController::adjustF10View2Action()
{
    if (isIndexScreen())
        return;
    double W = contentView->bounds().size.width;
    // Only page two's height matters here: nothing lies below it, so no frame has to move.
    contentScrollView->setContentSize(CGSizeMake(W, CGRectGetMaxY(m_f10view2->frame())));
    keepOffsetInContent(*contentScrollView);
}

void RMQTKLineViewController::jumpToKLineControllerWithStockCode(const std::string& code, const std::string& name, int64_t marketID)
{
    auto app = m_delegate.lock();
    if (!app || !app->navigationController())
        return;
    auto stack = app->navigationController();
    // The pop comes before the push so that the new detail screen replaces the top one instead of
    // piling up on it. Only the push is animated.
    stack->popViewControllerAnimated(false);
    auto next = std::make_shared<RMQTKLineViewController>();
    next->initWithKAVStock(std::make_shared<KAVStock>(code, name, marketID, 0));
    stack->pushViewController(next, true);
}

// There is no bar for an index or for market 3, and market 6 has one that stays hidden, so
// scrolling must not bring it back.
void RMQTKLineViewController::setBarShown(bool shown)
{
    if (bottomView && m_marketID != 6)
        bottomView->setHidden(!shown);
}

void RMQTKLineViewController::scrollViewDidScroll(UIScrollView& scrollView)
{
    if (scrollView.tag() != kContentTag || !m_f10view || !m_FixedTabScrollView)
        return;
    auto y = int32_t(scrollView.contentOffset().y);
    double pageTop = m_f10view->frame().origin.y, pageBottom = CGRectGetMaxY(m_f10view->frame());
    // The room kept under the content for the bar counts as content: near the end the bar comes back
    // over that room instead of over the last rows.
    double contentHeight = scrollView.contentSize().height + scrollView.contentInset().bottom, viewHeight = scrollView.bounds().size.height;
    // _lastPosition moves only when the bar changes over, so slow scrolling adds up. From 100, an
    // offset of 121 hides the bar and becomes the new mark; back at 100 it shows again. The y >= 1
    // test ignores the bounce above the top, and the limit in the second branch ignores the
    // rebound at the end.
    if (y >= 1 && y - _lastPosition > 20) {
        _lastPosition = y;
        setBarShown(false);
    } else if (_lastPosition - y > 20 && y <= contentHeight - viewHeight - 20) {
        _lastPosition = y;
        setBarShown(true);
    }
    double W = m_FixedTabScrollView->bounds().size.width;
    CGRect row2 = m_F10TabView2->frame();
    // The last branch below may have moved row two to the top, so each event first puts it back
    // under row one.
    m_F10TabView2->setFrame(CGRectMake(row2.origin.x, kF10TabHeight, row2.size.width, row2.size.height));
    if (y >= pageTop)
        m_FixedTabScrollView->setHidden(false);
    if (pageTop > y + 2)
        m_FixedTabScrollView->setHidden(true);
    auto& settings = KAVUserDefoult::standerDefoult();
    // While page two's top edge crosses the height of one row, the pinned view is two rows tall
    // and its offset follows the scroll. At 10 past the start, row one has slid up by 10 and row
    // two stands level with page two's top edge.
    if (y >= pageBottom - kF10TabHeight) {
        if (!settings.getBoolForKey(kScrollFlag)) {
            m_FixedTabScrollView->setFrame(CGRectMake(0, 0, W, 2 * kF10TabHeight));
            m_FixedTabScrollView->setContentSize(CGSizeMake(W, 81));
            m_FixedTabScrollView->setContentOffset(CGPointMake(0, y - (pageBottom - kF10TabHeight)));
            m_F10TabView2->setHidden(false);
            // Once page one is wholly past, the view shrinks to one row and row two sits at its
            // top. It was added after row one and so covers it.
            if (y >= pageBottom) {
                m_FixedTabScrollView->setFrame(CGRectMake(0, 0, W, kF10TabHeight));
                m_F10TabView2->setFrame(CGRectMake(row2.origin.x, 0, row2.size.width, row2.size.height));
                m_FixedTabScrollView->setContentSize(CGSizeMake(0, 0));
                m_FixedTabScrollView->setContentOffset(CGPointMake(0, 0));
            }
        }
    } else {
        m_FixedTabScrollView->setFrame(CGRectMake(0, 0, W, kF10TabHeight));
        m_FixedTabScrollView->setContentSize(CGSizeMake(0, 0));
        m_FixedTabScrollView->setContentOffset(CGPointMake(0, 0));
        m_F10TabView2->setHidden(true);
    }
    // Written only when it turns off, not on every scroll event.
    if (settings.getBoolForKey(kScrollFlag)) {
        settings.setBool(false, kScrollFlag);
        settings.saveToFile();
    }
}
