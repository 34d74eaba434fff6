/*
 * Builds a picker from scroll views, one per component, each holding views just for its rows in
 * sight. The picker asks the data source for counts and the delegate for sizes, lays the wheels
 * out side by side and hands each its rows through reload. A scroll, tap or selection in code
 * moves a wheel's offset, and tile then makes, recycles and fades row views. When a user's turn
 * picks a different row, the wheel records it and reports through userSelected to the delegate.
 * Wheels are built lazily, so the entry points that read m_components load them first.
 */
#include "platform/ui/UIPickerView.h"

#include "platform/graphics/CGContext.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIScrollView.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace {
constexpr double kSideMargin = 8;
constexpr double kComponentGap = 5;
}

// One wheel: a vertical scroll view over the rows, whose resting offsets put a row in the middle band.
class UIPickerComponentView : public UIScrollView {
public:
    UIPickerComponentView(UIPickerView* picker, int index)
        : m_picker(picker)
        , m_index(index)
        , m_settler(std::make_shared<Settler>(this))
    {
        setShowsVerticalScrollIndicator(false);
        setShowsHorizontalScrollIndicator(false);
        setScrollsToTop(false);
        setDecelerationRate(0.99);
        setDelegate(m_settler);
    }

    int rows() const { return m_rows; }
    double rowHeight() const { return m_rowHeight; }
    // With no rows m_selected still holds 0, so emptiness has to be turned into -1 here.
    int selected() const { return m_rows > 0 ? m_selected : -1; }

    // Takes the rows afresh (count and height); keeps the selected row where it still exists.
    void reload(int rows, double rowHeight)
    {
        m_rows = std::max(0, rows);
        m_rowHeight = rowHeight > 0 ? rowHeight : UIPickerView::kDefaultRowHeight;
        // The inner max keeps the upper bound from dropping below 0 when there are no rows. With 5
        // rows an old selection of 7 becomes 4.
        m_selected = std::clamp(m_selected, 0, std::max(0, m_rows - 1));
        for (auto& [row, view] : m_visible)
            view->removeFromSuperview();
        m_visible.clear();
        // Spare views go too, so rows made after a reload don't start from views of the old
        // content. Both containers must be emptied before fit, which tiles at once.
        m_reusable.clear();
        fit();
    }

    // Sizes the content to the bounds and puts the selected row in the band.
    void fit()
    {
        // The inset lets the first and last rows reach the middle. With a height of 216 and rows
        // of 32 it is 92, so row 0 rests at offset -92 and row 3 at 96 - 92 = 4.
        double inset = std::max(0.0, (bounds().size.height - m_rowHeight) / 2);
        setContentInset(UIEdgeInsets { inset, 0, inset, 0 });
        setContentSize(CGSizeMake(bounds().size.width, m_rows * m_rowHeight));
        stopScrolling();
        setContentOffset(offsetForRow(m_selected));
        // The offset may be the same as before although the rows are new, so tiling isn't left to
        // an offset change.
        tile();
    }

    void select(int row, bool animated)
    {
        if (m_rows == 0)
            return;
        // The target counts as selected at once, even while the wheel is still turning to it, so
        // settling there later reports nothing.
        m_selected = std::clamp(row, 0, m_rows - 1);
        setContentOffset(offsetForRow(m_selected), animated);
        tile();
    }

    std::shared_ptr<UIView> visibleView(int row) const
    {
        auto it = m_visible.find(row);
        return it == m_visible.end() ? nullptr : it->second;
    }

    void touchesEnded(const UITouchSet& touches, UIEvent* event) override
    {
        // A tap on a row above or below the band turns the wheel to it.
        auto touch = anyTouch(touches);
        if (!touch || isDragging() || isDecelerating()) {
            UIScrollView::touchesEnded(touches, event);
            return;
        }
        // Rows start at 0 below the top inset. Rounding down matters there: y = -5 gives row -1,
        // which is rejected, where truncation would give row 0.
        int row = static_cast<int>(std::floor(touch->locationInView(this).y / m_rowHeight));
        if (row < 0 || row >= m_rows || row == m_selected)
            return;
        select(row, true);
        // select tells nobody, so a tap is reported here, after m_selected holds the new row for a
        // delegate that reads it back.
        m_picker->userSelected(row, m_index);
    }

protected:
    void contentOffsetDidChange() override { tile(); }
    void boundsSizeDidChange(CGSize) override { fit(); }

private:
    class Settler : public UIScrollViewDelegate {
    public:
        explicit Settler(UIPickerComponentView* wheel) : m_wheel(wheel) { }
        void scrollViewWillEndDragging(UIScrollView&, CGPoint, CGPoint* target) override
        {
            // Moves the end of the fling to the nearest row. With inset 92 and rows of 32, a
            // target of 50 gives 142 / 32 = 4.44, so row 4 at offset 36.
            target->y = m_wheel->offsetForRow(m_wheel->rowAt(target->y)).y;
        }
        void scrollViewDidEndDragging(UIScrollView&, bool decelerate) override
        {
            // A wheel that is still decelerating settles in scrollViewDidEndDecelerating instead.
            if (!decelerate)
                m_wheel->settle();
        }
        void scrollViewDidEndDecelerating(UIScrollView&) override { m_wheel->settle(); }

    private:
        // Not owning, since the wheel owns its settler and a shared pointer back would keep both
        // alive.
        UIPickerComponentView* m_wheel;
    };

    CGPoint offsetForRow(int row) const { return CGPointMake(0, row * m_rowHeight - contentInset().top); }
    int rowAt(double offsetY) const
    {
        // Without rows the upper bound below would be -1, which std::clamp doesn't allow.
        if (m_rows == 0)
            return 0;
        return std::clamp(static_cast<int>(std::lround((offsetY + contentInset().top) / m_rowHeight)), 0, m_rows - 1);
    }

    void settle()
    {
        int row = rowAt(contentOffset().y);
        // Corrects a wheel that stopped between rows before deciding whether the selection
        // changed. Returning to the same row isn't reported.
        setContentOffset(offsetForRow(row));
        if (row == m_selected || m_rows == 0)
            return;
        m_selected = row;
        m_picker->userSelected(row, m_index);
    }

    // Makes views for the rows in sight, gives back those that left, and fades rows away from the band.
    void tile()
    {
        double top = contentOffset().y, height = bounds().size.height;
        int first = std::max(0, static_cast<int>(std::floor(top / m_rowHeight)));
        // Without rows this is -1, so the loop below makes nothing. At offset -92 with a height of
        // 216 and rows of 32, rows 0 to 3 are in sight.
        int last = std::min(m_rows - 1, static_cast<int>(std::floor((top + height) / m_rowHeight)));
        // Rows that left are collected first, so that their views can serve the rows entering in
        // this same pass.
        for (auto it = m_visible.begin(); it != m_visible.end();) {
            if (it->first < first || it->first > last) {
                it->second->removeFromSuperview();
                m_reusable.push_back(it->second);
                it = m_visible.erase(it);
            } else {
                ++it;
            }
        }
        double middle = top + height / 2;
        for (int row = first; row <= last; ++row) {
            // Looking up a new row inserts a null entry, which is filled straight away.
            auto& view = m_visible[row];
            if (!view) {
                view = makeRowView(row);
                addSubview(view);
            }
            view->setFrame(CGRectMake(0, row * m_rowHeight, bounds().size.width, m_rowHeight));
            // Distance is counted in half heights, with at least 1 as divisor for a view of no
            // height. At height 216 a row centred 64 points from the middle gets 1 - 0.7 * 0.593,
            // about 0.59; far rows stop at 0.25.
            double distance = std::fabs(row * m_rowHeight + m_rowHeight / 2 - middle) / std::max(1.0, height / 2);
            view->setAlpha(std::clamp(1 - 0.7 * distance, 0.25, 1.0));
        }
    }

    std::shared_ptr<UIView> makeRowView(int row)
    {
        // The spare view is offered to the delegate first. If the delegate gives no view, the
        // spare serves as the title label when it is one of the wheel's own; otherwise a new label
        // is made.
        std::shared_ptr<UIView> reuse;
        if (!m_reusable.empty()) {
            reuse = m_reusable.back();
            m_reusable.pop_back();
        }
        auto delegate = m_picker->delegate();
        if (delegate) {
            if (auto view = delegate->viewForRow(*m_picker, row, m_index, reuse))
                return view;
        }
        auto label = std::dynamic_pointer_cast<UILabel>(reuse);
        if (!label || label->tag() != kTitleTag) {
            label = std::make_shared<UILabel>();
            label->setTag(kTitleTag);
            label->setFont(UIFont::systemFontOfSize(21));
            label->setTextAlignment(NSTextAlignmentCenter);
            label->setAdjustsFontSizeToFitWidth(true);
            label->setMinimumScaleFactor(0.5);
        }
        std::optional<NSAttributedString> attributed;
        std::string title;
        if (delegate) {
            attributed = delegate->attributedTitleForRow(*m_picker, row, m_index);
            // The plain title is asked for only when there is no attributed one.
            if (!attributed)
                title = delegate->titleForRow(*m_picker, row, m_index);
        }
        if (attributed)
            label->setAttributedText(attributed);
        else
            label->setText(title);
        return label;
    }

    // Marks the labels the wheel made itself, so a reused delegate view is never taken for one.
    static constexpr int kTitleTag = -0x7069636b;

    // Not owning: the picker holds its wheels in m_components.
    UIPickerView* m_picker;
    int m_index;
    int m_rows { 0 };
    double m_rowHeight { UIPickerView::kDefaultRowHeight };
    int m_selected { 0 };
    std::map<int, std::shared_ptr<UIView>> m_visible;
    std::vector<std::shared_ptr<UIView>> m_reusable;
    std::shared_ptr<Settler> m_settler;
};

UIPickerView::UIPickerView()
    : UIPickerView(CGRectMake(0, 0, 320, kDefaultHeight))
{
}

UIPickerView::UIPickerView(const CGRect& frame)
    : UIView(frame)
{
    setClipsToBounds(true);
}

UIPickerView::~UIPickerView() = default;

void UIPickerView::setDataSource(std::weak_ptr<UIPickerViewDataSource> dataSource)
{
    m_dataSource = std::move(dataSource);
    m_needsReload = true;
    setNeedsLayout();
}

void UIPickerView::setDelegate(std::weak_ptr<UIPickerViewDelegate> delegate)
{
    m_delegate = std::move(delegate);
    m_needsReload = true;
    setNeedsLayout();
}

// Asks the data source on each call, so until the next rebuild the answer can differ from the
// number of wheels. A missing source or negative answer counts as 0.
int UIPickerView::numberOfComponents()
{
    auto source = dataSource();
    return source ? std::max(0, source->numberOfComponentsInPickerView(*this)) : 0;
}

int UIPickerView::numberOfRowsInComponent(int component)
{
    auto source = dataSource();
    if (!source || component < 0 || component >= numberOfComponents())
        return 0;
    return std::max(0, source->numberOfRowsInComponent(*this, component));
}

CGSize UIPickerView::rowSizeForComponent(int component)
{
    // Wheels get their widths during layout, so a pending one has to run before the size is read.
    layoutIfNeeded();
    if (component < 0 || component >= static_cast<int>(m_components.size()))
        return CGSizeZero;
    auto& wheel = m_components[component];
    return CGSizeMake(wheel->bounds().size.width, wheel->rowHeight());
}

void UIPickerView::reloadAllComponents()
{
    rebuildComponents();
}

void UIPickerView::loadIfNeeded() const
{
    if (m_needsReload)
        const_cast<UIPickerView*>(this)->rebuildComponents();
}

void UIPickerView::reloadComponent(int component)
{
    loadIfNeeded();
    if (component < 0 || component >= static_cast<int>(m_components.size())) {
        // An index without a wheel may mean the number of components has changed, so everything is
        // rebuilt.
        rebuildComponents();
        return;
    }
    auto d = delegate();
    double height = d ? d->rowHeightForComponent(*this, component) : UIPickerViewAutomaticDimension;
    // The automatic height of -1 makes the wheel fall back to kDefaultRowHeight.
    m_components[component]->reload(numberOfRowsInComponent(component), height);
}

void UIPickerView::rebuildComponents()
{
    // Cleared first, because layoutSubviews and reloadComponent both call loadIfNeeded and would
    // otherwise come back here without end.
    m_needsReload = false;
    int count = numberOfComponents();
    // Wheels are removed and added at the end, so the remaining ones keep their index and selected
    // row.
    while (static_cast<int>(m_components.size()) > count) {
        m_components.back()->removeFromSuperview();
        m_components.pop_back();
    }
    while (static_cast<int>(m_components.size()) < count) {
        auto wheel = std::make_shared<UIPickerComponentView>(this, static_cast<int>(m_components.size()));
        addSubview(wheel);
        m_components.push_back(wheel);
    }
    // Frames come before rows, so that each wheel fits its content to its final size.
    layoutSubviews();
    for (int i = 0; i < count; ++i)
        reloadComponent(i);
    setNeedsDisplay();
}

void UIPickerView::layoutSubviews()
{
    loadIfNeeded();
    int count = static_cast<int>(m_components.size());
    if (count == 0)
        return;
    auto d = delegate();
    double available = bounds().size.width - 2 * kSideMargin - kComponentGap * (count - 1);
    std::vector<double> widths(count, UIPickerViewAutomaticDimension);
    double fixed = 0;
    int automatic = 0;
    for (int i = 0; i < count; ++i) {
        if (d)
            widths[i] = d->widthForComponent(*this, i);
        if (widths[i] > 0)
            fixed += widths[i];
        else
            ++automatic;
    }
    // Columns without a positive width share what the fixed ones leave. At width 320 two automatic
    // columns have 320 - 16 - 5 = 299 between them, 149.5 each; the total with the gap is 304 and
    // the first starts at x 8.
    double share = automatic ? std::max(0.0, (available - fixed) / automatic) : 0;
    double total = kComponentGap * (count - 1);
    for (auto& w : widths) {
        if (w <= 0)
            w = share;
        total += w;
    }
    // The wheels sit together in the middle, as the phone centres narrower columns.
    double x = std::max(kSideMargin, (bounds().size.width - total) / 2);
    for (int i = 0; i < count; ++i) {
        m_components[i]->setFrame(CGRectMake(x, 0, widths[i], bounds().size.height));
        x += widths[i] + kComponentGap;
    }
}

void UIPickerView::drawRect(CGContext& context)
{
    // The two hairlines of the band the chosen rows rest in.
    double rowHeight = m_components.empty() ? kDefaultRowHeight : m_components.front()->rowHeight();
    // Matches the wheel's inset: at height 216 and rows of 32 the lines lie at 92 and 124. The
    // first component's row height sets the band for the whole picker.
    double top = (bounds().size.height - rowHeight) / 2;
    context.setFillColor(UIColor::colorWithWhite(0.78, 1));
    context.fillRect(CGRectMake(0, top, bounds().size.width, 0.5));
    context.fillRect(CGRectMake(0, top + rowHeight, bounds().size.width, 0.5));
}

void UIPickerView::selectRow(int row, int component, bool animated)
{
    loadIfNeeded();
    if (component >= 0 && component < static_cast<int>(m_components.size()))
        m_components[component]->select(row, animated);
}

int UIPickerView::selectedRowInComponent(int component) const
{
    loadIfNeeded();
    if (component < 0 || component >= static_cast<int>(m_components.size()))
        return -1;
    return m_components[component]->selected();
}

std::shared_ptr<UIView> UIPickerView::viewForRow(int row, int component) const
{
    loadIfNeeded();
    if (component < 0 || component >= static_cast<int>(m_components.size()))
        return nullptr;
    return m_components[component]->visibleView(row);
}

std::shared_ptr<UIView> UIPickerView::componentView(int component) const
{
    loadIfNeeded();
    if (component < 0 || component >= static_cast<int>(m_components.size()))
        return nullptr;
    return m_components[component];
}

void UIPickerView::userSelected(int row, int component)
{
    // Keeps a shared picker alive through the call, in case the delegate drops the last reference
    // to it.
    auto keep = weak_from_this().lock();
    if (auto d = delegate())
        d->didSelectRow(*this, row, component);
}
