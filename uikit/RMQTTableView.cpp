#include "uikit/RMQTTableView.h"

#include "network/KAVUIFactory.h"
#include "network/SharedFunctions.h"
#include "platform/foundation/TextEncoding.h"
#include "platform/graphics/TextLayout.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIGestureRecognizer.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIScreen.h"
#include "platform/ui/UIWindow.h"
#include "uikit/GridTextMeasure.h"
#include "uikit/RMQTFirstColCellOfDouble.h"
#include "uikit/RMQTFirstColCellOfSingle.h"
#include "uikit/RMQTTitleCell.h"
#include "uikit/StockAdvertHost.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

namespace {

constexpr int kTitleRowTag = 100;
constexpr int kRowsTag = 101;
constexpr int kDataColumnsTag = 102;
// A release this far past either end of the rows asks for the next or previous page.
constexpr double kPagingPull = 80;
constexpr double kCheckImageSize = 25;
constexpr double kNavigationBarHeight = 44;

const char* const kProfitTitle = "参考盈亏";
const char* const kDealPriceTitle = "成交价格";

double tableScreenWidth() { return UIScreen::mainScreen().bounds().size.width; }

// The number an item shows as, read like the platform's doubleValue: a leading number, else 0.
double numberValue(const std::string& text)
{
    return std::strtod(text.c_str(), nullptr);
}

std::string twoDecimals(const std::string& text)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.2f", numberValue(text));
    return unsignedZeroText(buffer);
}

// Sees every finger that lands on the grid, after the grid's scroll views have: one that lands while the
// columns glide sideways only stops them, and the rows under it never hear of it.
class GridFingerWatcher : public UIGestureRecognizer {
public:
    void touchesBegan(const UITouchSet&, UIEvent*) override
    {
        auto* grid = dynamic_cast<RMQTTableView*>(view());
        if (grid && state() == UIGestureRecognizerState::Possible && grid->fingerLanded())
            setState(UIGestureRecognizerState::Began);
    }
    void touchesEnded(const UITouchSet&, UIEvent*) override { finish(UIGestureRecognizerState::Ended); }
    void touchesCancelled(const UITouchSet&, UIEvent*) override { finish(UIGestureRecognizerState::Cancelled); }

private:
    void finish(UIGestureRecognizerState end)
    {
        if (state() == UIGestureRecognizerState::Began)
            setState(end);
    }
};

} // namespace

RMQTTableView::RMQTTableView(const CGRect& frame)
    : UIView(frame)
{
    double W = frame.size.width, H = frame.size.height;
    setBackgroundColor(UIColor::clearColor());
    // The title row does not clip and runs far left of the grid once scrolled sideways; the grid bounds
    // it, so no title shows over what lies beside the grid (a neighbour, a panel, the opened drawer).
    setClipsToBounds(true);
    m_bShowTitleArrow.fill(true);

    m_topLeftTitleLabel = std::make_shared<UIImageView>(CGRectMake(0, 0, kFirstColumnWidth, kTitleHeight));
    m_topLeftTitleLabel->setUserInteractionEnabled(true);

    m_topTitleView = std::make_shared<UIScrollView>(CGRectMake(kFirstColumnWidth, 0, W - kFirstColumnWidth, kTitleHeight));
    m_topTitleView->setTag(kTitleRowTag);
    m_topTitleView->setShowsHorizontalScrollIndicator(false);
    m_topTitleView->setShowsVerticalScrollIndicator(false);
    m_topTitleView->setBounces(false);
    m_topTitleView->setClipsToBounds(false);
    m_topTitleView->setBackgroundColor(UIColor::clearColor());
    // The grid is the delegate of its three scroll views, for as long as it lives.
    std::weak_ptr<UIScrollViewDelegate> self = std::shared_ptr<UIScrollViewDelegate>(lifetimeToken().lock(), static_cast<UIScrollViewDelegate*>(this));
    m_topTitleView->setDelegate(self);
    addSubview(m_topTitleView);

    m_contentView = std::make_shared<UIScrollView>(CGRectMake(0, kTitleHeight, W, H - kTitleHeight));
    m_contentView->setTag(kRowsTag);
    m_contentView->setClipsToBounds(true);
    m_contentView->setBounces(true);
    m_contentView->setDirectionalLockEnabled(true);
    m_contentView->setShowsVerticalScrollIndicator(false);
    m_contentView->setBackgroundColor(UIColor::clearColor());
    m_contentView->setDelegate(self);
    addSubview(m_contentView);

    m_dataTableView = std::make_shared<UIScrollView>(CGRectMake(kFirstColumnWidth, 0, W - kFirstColumnWidth, 0));
    m_dataTableView->setTag(kDataColumnsTag);
    m_dataTableView->setClipsToBounds(true);
    m_dataTableView->setBounces(false);
    m_dataTableView->setDelaysContentTouches(false);
    m_dataTableView->setCanCancelContentTouches(false);
    m_dataTableView->setBackgroundColor(UIColor::clearColor());
    m_dataTableView->setDelegate(self);
    m_contentView->addSubview(m_dataTableView);
    // Within the grid the corner goes above the title row to cover titles scrolled to the left.
    addSubview(m_topLeftTitleLabel);
    addGestureRecognizer(std::make_shared<GridFingerWatcher>());
}

RMQTTableView::~RMQTTableView()
{
    // The scroll views may outlive this grid for a moment (a host still holding one); they must not call back.
    m_topTitleView->setDelegate({});
    m_contentView->setDelegate({});
    m_dataTableView->setDelegate({});
}

// The row views report to the grid; the link lives as long as the grid.
std::weak_ptr<KAVResponseDelegate> RMQTTableView::selfAsRowDelegate()
{
    return std::shared_ptr<KAVResponseDelegate>(lifetimeToken().lock(), static_cast<KAVResponseDelegate*>(this));
}

// Filling ------------------------------------------------------------------------------------------

void RMQTTableView::RemoveAllContents()
{
    removeLaidOutViews();
    auto titles = m_topTitleView->subviews();
    for (auto it = titles.rbegin(); it != titles.rend(); ++it)
        (*it)->removeFromSuperview();
    m_contents.clear();
    m_topTitlesArray.clear();
    m_stockNameAndCodeArray.clear();
    m_gridRows.clear();
    m_texts.clear();
    m_colourSets.clear();
    m_columnCount = 0;
    m_rows = 0;
    m_oldWidth = 0;
}

void RMQTTableView::appendTopTitles(const std::vector<std::string>& titles)
{
    m_columnArrayWidth.clear();
    getContenWide(titles);
}

void RMQTTableView::getContenWide(const std::vector<std::string>& texts)
{
    int n = static_cast<int>(std::min<size_t>(texts.size(), kMaxColumns));
    GridTextMeasure& measurer = GridTextMeasure::shared();
    for (int i = 0; i < n; ++i)
        widenColumn(i, texts[static_cast<size_t>(i)], measurer.upperBound(texts[static_cast<size_t>(i)]));
    spreadOverRoom(n);
}

void RMQTTableView::widenColumn(int column, std::string_view text, double bound)
{
    double allowance = showsArrow(column) ? 25 : 5;
    // Most prices cannot beat their column's widest so far: they are not measured.
    if (bound + allowance <= m_wide[column])
        return;
    double measure = GridTextMeasure::shared().widthOf(text, bounds().size.width - 20) + allowance;
    if (m_wide[column] < measure)
        m_wide[column] = measure;
}

void RMQTTableView::spreadOverRoom(int n)
{
    if (n == 0)
        return;
    double room = tableScreenWidth() - kFirstColumnWidth;
    // Widths only grow, so n columns that once filled the room always will.
    if (n == m_roomFilledByColumns && room == m_filledRoom)
        return;
    double sum = 0;
    for (int i = 0; i < n; ++i)
        sum += m_wide[i];
    if (sum < room) {
        double share = room / n;
        for (int i = 0; i < n; ++i) {
            if (m_wide[i] < share)
                m_wide[i] = share;
        }
    } else {
        m_roomFilledByColumns = n;
        m_filledRoom = room;
    }
}

CGSize RMQTTableView::getSringHeightAndWide(const std::string& text) const
{
    return GridTextMeasure::shared().sizeOf(text, bounds().size.width - 20);
}

int RMQTTableView::getColumnCount() const
{
    int count = 0;
    while (count < kMaxColumns && m_wide[count] >= 0.000001)
        ++count;
    return count;
}

void RMQTTableView::SetcolumnArrayWidth()
{
    int count = getColumnCount();
    for (int i = 0; i < count; ++i)
        m_columnArrayWidth.push_back(m_wide[i]);
}

double RMQTTableView::caculateCellWidth(const std::string& text) const
{
    TextStyle style;
    style.font = UIFont::fontWithName("Helvetica-Bold", 17);
    double width = TextLayout::sizeOfText(text, CGSizeMake(1000, 100), style).width;
    return width < 75 ? 75 : width + 33;
}

// The first-column cell of a row, built when the row comes on screen.
std::shared_ptr<UIView> RMQTTableView::makeFirstColumnCell(int row) const
{
    const GridRow& content = m_gridRows[static_cast<size_t>(row)];
    CGRect frame = CGRectMake(0, 0, kFirstColumnWidth, kRowHeight);
    if (content.single) {
        auto cell = std::make_shared<RMQTFirstColCellOfSingle>(frame);
        cell->lblStockName()->setText(singleText(content));
        if (content.textInColourOne)
            cell->lblStockName()->setTextColor(rowColours(content)[1]);
        if (content.checkTag) {
            cell->setTag(content.checkTag);
            auto image = std::make_shared<UIImageView>(CGRectMake(35, 15, kCheckImageSize, kCheckImageSize));
            image->setImage(UIImage::imageNamed(checkImageName(content.checkImage)));
            cell->setBackgroundImage(image);
        }
        return cell;
    }
    auto cell = std::make_shared<RMQTFirstColCellOfDouble>(frame);
    cell->setFLBLStockNameFontSize(content.nameFontSize);
    cell->initUI(content.badge, content.badgeKind);
    cell->setcontentWithStockName(std::string(rowName(content)), std::string(rowCode(content)));
    return cell;
}

void RMQTTableView::appendRowItems(const std::vector<std::string>& items, int marketID, const std::string& name,
    const std::string& code, const std::vector<UIColor>& colors)
{
    GridRow row;
    // The first-column look is taken as the grid is set up when the row comes.
    if (m_myTableFirstColType == 1) {
        row.single = true;
        row.textInColourOne = m_flagForGudong == 3 && colors.size() > 1;
        if (checkBoxesOn()) {
            bool unable = name == "0";
            row.checkTag = unable ? kUnableTag : kCheckableTag;
            row.checkImage = unable ? CheckImage::Unable : CheckImage::Unselected;
        }
    } else {
        row.nameFontSize = m_fFirstColLblStockNameFontSize;
        row.badge = marketID == 6 || marketID == 3;
        row.badgeKind = marketID == 6 ? 1 : marketID == 3 ? 2 : m_markrtType;
    }
    // The first row with items fixes the number of data columns; a shorter row shows empty cells for its
    // missing items.
    if (m_columnCount == 0)
        m_columnCount = std::min<size_t>(items.size(), kMaxColumns);
    row.itemCount = static_cast<uint16_t>(std::min(items.size(), m_columnCount));
    row.firstText = m_texts.count();
    // The items are measured into the widths as getContenWide does; those the row keeps are stored and
    // bounded in one pass over their bytes.
    GridTextMeasure& measurer = GridTextMeasure::shared();
    int n = static_cast<int>(std::min<size_t>(items.size(), kMaxColumns));
    for (int i = 0; i < n; ++i) {
        const std::string& item = items[static_cast<size_t>(i)];
        int64_t weight = static_cast<size_t>(i) < row.itemCount ? m_texts.addWeighing(item, measurer.byteBounds()) : measurer.weigh(item);
        widenColumn(i, item, measurer.upperBound(item, weight));
    }
    spreadOverRoom(n);
    m_texts.add(name);
    m_texts.add(code);
    row.colours = storeColours(colors);
    row.secondColumnFilled = m_bSetSecondeColColor;
    m_gridRows.push_back(row);
    ++m_rows;
}

uint32_t RMQTTableView::storeColours(const std::vector<UIColor>& colours)
{
    // Only the very same colours share a list (the same components bit for bit, the same pattern picture),
    // not merely close ones: their bytes are compared.
    static_assert(sizeof(UIColor) == 4 * sizeof(CGFloat) + sizeof(std::shared_ptr<UIImage>), "a colour has no padding");
    auto same = [&](uint32_t set) {
        const std::vector<UIColor>& kept = m_colourSets[set];
        return kept.size() == colours.size()
            && (colours.empty()
                || std::memcmp(static_cast<const void*>(kept.data()), static_cast<const void*>(colours.data()), colours.size() * sizeof(UIColor)) == 0);
    };
    // Screens colour rows by a few rules (rising, falling, unchanged): the list the last row used, then the
    // latest lists are looked at.
    if (m_lastColourSet < m_colourSets.size() && same(m_lastColourSet))
        return m_lastColourSet;
    constexpr size_t kLooked = 4;
    for (size_t back = 1; back <= kLooked && back <= m_colourSets.size(); ++back) {
        auto set = static_cast<uint32_t>(m_colourSets.size() - back);
        if (same(set))
            return m_lastColourSet = set;
    }
    m_colourSets.push_back(colours);
    return m_lastColourSet = static_cast<uint32_t>(m_colourSets.size() - 1);
}

std::string RMQTTableView::singleText(const GridRow& row) const
{
    std::string_view name = rowName(row), code = rowCode(row);
    std::string text = utf16Length(std::string(name)) >= 2 ? std::string(name) : std::string();
    text += code;
    return text;
}

const std::string& RMQTTableView::checkImageName(CheckImage image) const
{
    switch (image) {
    case CheckImage::Unable:
        return m_firstColumnUnableImage;
    case CheckImage::Selected:
        return m_firstColumnSelectedImage;
    case CheckImage::Unselected:
        break;
    }
    return m_firstColumnUnSelectedImage;
}

void RMQTTableView::setappendTopTitles(const std::vector<std::string>& titles)
{
    m_flag_for_cankaoyinkui = -1;
    m_flag_for_dealPrice = -1;
    for (size_t i = 0; i < titles.size(); ++i) {
        if (titles[i] == kProfitTitle)
            m_flag_for_cankaoyinkui = static_cast<int>(i);
        if (titles[i] == kDealPriceTitle)
            m_flag_for_dealPrice = static_cast<int>(i);
    }
    m_totalDataTableWidth = 0;
    m_topTitlesArray.clear();
    m_titleArray = titles;
    // Titles beyond the measured widths get no cell.
    size_t count = std::min(titles.size(), m_columnArrayWidth.size());
    for (size_t i = 0; i < count; ++i) {
        double width = m_columnArrayWidth[i];
        auto cell = std::make_shared<RMQTTitleCell>(CGRectMake(m_totalDataTableWidth, 0, width, kTitleHeight));
        cell->setBackgroundColor(UIColor::rgb255(245, 245, 245));
        cell->lblTitleName()->setText(m_flagForHoskarn == 1 && titles[i] == "股东账号" ? "理财账号" : titles[i]);
        cell->btnTitleName()->setTag(static_cast<int>(i) + 1);
        cell->btnTitleName()->addTarget(this, &RMQTTableView::ClickedTopTitle, UIControlEventTouchUpInside);
        int column = static_cast<int>(i);
        bool centre = ((m_flagForAllTitleAliment != 1 || m_bTopTitleAligmentCenter) && !showsArrow(column))
            || m_flagForGudong == 1 || m_flagForGudong == 4;
        if (centre)
            cell->lblTitleName()->setTextAlignment(NSTextAlignmentCenter);
        m_totalDataTableWidth += width;
        m_topTitlesArray.push_back(std::move(cell));
    }
    m_topTitleView->setContentSize(CGSizeMake(m_totalDataTableWidth, kTitleHeight));
    m_dataTableView->setContentSize(CGSizeMake(m_totalDataTableWidth, kTitleHeight));
}

// Layout -------------------------------------------------------------------------------------------

void RMQTTableView::loadData()
{
    // A second layout of the same fill starts from fresh row views instead of piling new ones on the old.
    if (m_laidOut || !m_topLeftTitleLabel->subviews().empty())
        removeLaidOutViews();
    CGSize size = bounds().size;
    m_contentView->setFrame(CGRectMake(0, kTitleHeight, size.width, size.height - kTitleHeight));
    m_dataTableView->setFrame(CGRectMake(kFirstColumnWidth, 0, m_contentView->bounds().size.width - kFirstColumnWidth, 0));
    appendTitlesInFirstRow();
    appendTitlesInFirstCol();
    m_marks.assign(static_cast<size_t>(m_rows), RowMarks());
    m_shownTwoDecimalColumns = { m_flag_for_cankaoyinkui, m_flag_for_dealPrice };
    ++m_layoutGeneration;
    if (m_columnCount == 0 || m_rows == 0) {
        m_laidOut = true;
        // Nothing to place in the data columns; the rows' height still follows this load, so no blank
        // band of an earlier, longer load is left to scroll through.
        setRowsContentHeight();
        restoreSavedPosition();
        showRowsOnScreen();
        return;
    }

    m_hasBodies = true;
    m_oldWidth = 0;
    m_columnX.clear();
    for (size_t col = 0; col < m_columnCount; ++col)
        placeColumn(static_cast<int>(col));
    // Rows get their views only once every column has its place: the content height set on the way may
    // already move the rows (content shorter than where they rest).
    m_laidOut = true;

    restoreSavedPosition();
    m_topTitleView->setContentSize(CGSizeMake(m_totalDataTableWidth, kTitleHeight));
    m_dataTableView->setContentSize(CGSizeMake(m_totalDataTableWidth, kTitleHeight));
    placeStockAdvert();
    showRowsOnScreen();
}

void RMQTTableView::layoutSubviews()
{
    UIView::layoutSubviews();
    // The rows view may have been resized.
    showRowsOnScreen();
}

void RMQTTableView::removeLaidOutViews()
{
    auto clear = [](UIView& view) {
        auto children = view.subviews();
        for (auto it = children.rbegin(); it != children.rend(); ++it)
            (*it)->removeFromSuperview();
    };
    clear(*m_topLeftTitleLabel);
    clear(*m_dataTableView);
    // The row views of this layout live on until the next one, so that a finger still down on one reaches
    // the grid when it lifts (its first-column cell reports through its row view).
    if (!m_slots.empty())
        m_retiredSlots.clear();
    for (auto& slot : m_slots) {
        slot.views.title->removeFromSuperview();
        m_retiredSlots.push_back(std::move(slot));
    }
    m_slots.clear();
    m_reusableSlots.clear();
    m_firstShownRow = 0;
    m_laidOut = false;
    m_hasBodies = false;
    m_marks.clear();
    m_columnX.clear();
    m_bodyWidth = 75;
    rebuildShownArrays();
    m_selectedRow = -1;
}

void RMQTTableView::appendTitlesInFirstRow()
{
    for (size_t i = 0; i < m_topTitlesArray.size(); ++i) {
        auto& cell = m_topTitlesArray[i];
        bool arrow = showsArrow(static_cast<int>(i));
        cell->showArrow(arrow);
        if (arrow) {
            // The arrow sits just right of the centred text.
            auto& label = cell->lblTitleName();
            label->setTextAlignment(NSTextAlignmentCenter);
            double textWidth = TextLayout::sizeOfText(i < m_titleArray.size() ? m_titleArray[i] : std::string(), label->font()).width;
            double free = label->bounds().size.width - textWidth;
            CGRect f = cell->ivStatus()->frame();
            f.origin.x = cell->bounds().size.width - 19 - free / 2;
            cell->ivStatus()->setFrame(f);
        }
        m_topTitleView->addSubview(cell);
    }
    m_topTitleView->setContentSize(CGSizeMake(m_totalDataTableWidth, kTitleHeight));
    m_dataTableView->setContentSize(CGSizeMake(m_totalDataTableWidth, kTitleHeight));
}

void RMQTTableView::appendTitlesInFirstCol()
{
    auto corner = UIButton::buttonWithType(UIButtonType::Custom);
    corner->setFrame(CGRectMake(0, 0, kFirstColumnWidth, kTitleHeight));
    corner->setTitle(m_titleName, UIControlStateNormal);
    bool small = m_titleName == "融资最大额度" || m_titleName == "基金公司代码";
    corner->titleLabel()->setFont(UIFont::systemFontOfSize(small ? 15 : 17));
    corner->setTitleColor(m_titleColor.value_or(UIColor::rgb255(51, 51, 51)), UIControlStateNormal);
    corner->setTag(kCornerTag);
    corner->addTarget(this, &RMQTTableView::ClickedTopTitle, UIControlEventTouchUpInside);
    if (!m_titleNameBackgroundImage.empty()) {
        corner->setBackgroundImage(UIImage::imageNamed(m_titleNameBackgroundImage), UIControlStateNormal);
        const UIEdgeInsets& in = m_titleImageUIEdgeInsets;
        corner->setFrame(CGRectMake(in.left, in.top, kFirstColumnWidth - 2 * in.left, kTitleHeight - 2 * in.top));
        m_topLeftTitleLabel->setBackgroundColor(UIColor::rgb255(238, 238, 238));
    } else {
        corner->setBackgroundColor(UIColor::rgb255(238, 238, 238));
    }
    m_topLeftTitleLabel->addSubview(corner);
}

void RMQTTableView::placeColumn(int col)
{
    // A column without a measured width (more items than any title or row measured) is not shown.
    if (col < 0 || static_cast<size_t>(col) >= m_columnArrayWidth.size())
        return;
    double w = m_columnArrayWidth[col];
    m_columnX.push_back(m_oldWidth);
    m_bodyWidth = m_oldWidth + w;
    m_oldWidth = static_cast<int>(m_oldWidth + w);
    setRowsContentHeight();
}

void RMQTTableView::setFlagForZiXuan()
{
    m_FlagForZiXuanFresh = 1;
    // The watch list can be pulled for its refresh however few rows it has: it bounces, rather than
    // having content below its rows, which a short list would then come to rest on.
    m_contentView->setAlwaysBounceVertical(true);
}

void RMQTTableView::setRowsContentHeight()
{
    const double height = kRowHeight * m_rows;
    m_contentView->setContentSize(CGSizeMake(m_contentView->bounds().size.width, height + m_rowsRoomBelow));
    CGRect data = m_dataTableView->frame();
    data.size.height = height;
    m_dataTableView->setFrame(data);
}

void RMQTTableView::setRowsRoomBelow(double points)
{
    if (points == m_rowsRoomBelow)
        return;
    m_rowsRoomBelow = points;
    if (m_laidOut)
        setRowsContentHeight();
}

// Rows on screen -----------------------------------------------------------------------------------

void RMQTTableView::showRowsOnScreen()
{
    if (!m_laidOut)
        return;
    CGRect shown = m_contentView->bounds();
    int first = std::clamp(static_cast<int>(std::floor(shown.origin.y / kRowHeight)) - kRowsMargin, 0, m_rows);
    int end = std::clamp(static_cast<int>(std::ceil(CGRectGetMaxY(shown) / kRowHeight)) + kRowsMargin, first, m_rows);
    int shownEnd = m_firstShownRow + static_cast<int>(m_slots.size());
    if (first == m_firstShownRow && end == shownEnd)
        return;
    // Views of rows that left go back for reuse first, so the rows that come in take them.
    while (!m_slots.empty() && (m_slots.front().row < first || m_slots.front().row >= end)) {
        m_reusableSlots.push_back(std::move(m_slots.front()));
        m_slots.pop_front();
    }
    while (!m_slots.empty() && m_slots.back().row >= end) {
        m_reusableSlots.push_back(std::move(m_slots.back()));
        m_slots.pop_back();
    }
    for (auto& slot : m_reusableSlots) {
        for (auto* view : { slot.views.title.get(), slot.views.titleShadow.get(), slot.views.body.get(), slot.views.bodyShadow.get() }) {
            if (view && view->superview())
                view->removeFromSuperview();
        }
    }
    if (m_slots.empty()) {
        for (int row = first; row < end; ++row)
            m_slots.push_back(takeSlot(row));
    } else {
        for (int row = m_slots.front().row - 1; row >= first; --row)
            m_slots.push_front(takeSlot(row));
        for (int row = m_slots.back().row + 1; row < end; ++row)
            m_slots.push_back(takeSlot(row));
    }
    m_firstShownRow = first;
    rebuildShownArrays();
}

RMQTTableView::RowSlot RMQTTableView::takeSlot(int row)
{
    RowSlot slot;
    if (!m_reusableSlots.empty()) {
        slot = std::move(m_reusableSlots.back());
        m_reusableSlots.pop_back();
    } else {
        auto delegate = selfAsRowDelegate();
        auto& v = slot.views;
        v.title = std::make_shared<KAVResponse>(CGRectZero);
        v.title->setDelegate(delegate);
        v.titleShadow = std::make_shared<KAVResponse>(CGRectZero);
        v.titleShadow->setBackgroundColor(UIColor::clearColor());
        v.titleShadow->setDelegate(delegate);
        if (m_hasBodies) {
            v.body = std::make_shared<KAVResponse>(CGRectZero);
            v.body->setDelegate(delegate);
            v.bodyShadow = std::make_shared<KAVResponse>(CGRectZero);
            v.bodyShadow->setBackgroundColor(UIColor::clearColor());
            v.bodyShadow->setDelegate(delegate);
            UIFont font = UIFont::fontWithName("Helvetica-Bold", 17);
            for (size_t col = 0; col < m_columnX.size(); ++col) {
                double w = m_columnArrayWidth[col];
                double x = m_columnX[col];
                auto label = std::make_shared<UILabel>(col == 1 ? CGRectMake(x + 2, 7, w - 4, 41) : CGRectMake(x + 2, 10, w - 4, 35));
                label->setNumberOfLines(0);
                label->setLineBreakMode(NSLineBreakByCharWrapping);
                label->setUserInteractionEnabled(false);
                label->setTextAlignment(NSTextAlignmentCenter);
                label->setFont(font);
                v.body->addSubview(label);
                v.labels.push_back(std::move(label));
            }
        }
    }
    slot.row = row;
    fillSlot(slot);
    // Title shadows lie under every body; each body lies under its shadow, which takes its taps.
    auto& v = slot.views;
    m_contentView->addSubview(v.title);
    m_dataTableView->insertSubview(v.titleShadow, 0);
    if (v.body) {
        m_dataTableView->addSubview(v.body);
        m_dataTableView->addSubview(v.bodyShadow);
    }
    return slot;
}

// Gives the slot's views the content and marks of its row.
void RMQTTableView::fillSlot(RowSlot& slot)
{
    const int row = slot.row;
    auto& v = slot.views;
    CGRect frame = CGRectMake(0, kRowHeight * row, kFirstColumnWidth, kRowHeight);
    v.title->setFrame(frame);
    v.titleShadow->setFrame(frame);
    if (v.firstColumn)
        v.firstColumn->removeFromSuperview();
    v.firstColumn = makeFirstColumnCell(row);
    v.firstColumn->setBackgroundColor(row % 2 ? UIColor::rgb255(238, 238, 238) : UIColor::clearColor());
    v.title->addSubview(v.firstColumn);
    if (v.body) {
        // The bottom line runs along a body only once a data column widened it.
        if (m_columnX.empty())
            v.body->setFrame(CGRectMake(0, kRowHeight * row, m_bodyWidth, kRowHeight));
        else
            v.body->setMyFrame(CGRectMake(0, kRowHeight * row, m_bodyWidth, kRowHeight));
        v.bodyShadow->setFrame(v.body->frame());
        for (size_t col = 0; col < v.labels.size(); ++col) {
            auto& label = *v.labels[col];
            CellLook look = cellLook(row, static_cast<int>(col)).value_or(CellLook());
            label.setText(look.text);
            label.setTextColor(look.textColor);
            label.setBackgroundColor(look.backgroundColor);
        }
    }
    applyMarksTo(slot);
}

// The stock advert under the last row, while the rows leave room for the whole picture.
void RMQTTableView::placeStockAdvert()
{
    auto host = StockAdvertHost::shared();
    if (!m_bZXFlag || !host || !host->stockAdvertOpen())
        return;
    auto image = KAVUIFactory::loadImage(host->stockAdvertPicture());
    if (!image || image->size().width <= 0)
        return;
    double width = tableScreenWidth();
    double room = UIScreen::mainScreen().applicationFrame().size.height - kNavigationBarHeight - kTitleHeight - kRowHeight * m_rows;
    double height = image->size().height * width / image->size().width;
    CGRect frame = CGRectMake(0, kRowHeight * m_rows, width, height);
    std::shared_ptr<UIView> existing;
    for (auto& view : m_contentView->subviews()) {
        if (view->tag() == kAdvertTag) {
            existing = view;
            break;
        }
    }
    if (existing) {
        if (room < height)
            existing->removeFromSuperview();
        else
            UIView::animateWithDuration(0.3, [&] { existing->setFrame(frame); });
        return;
    }
    if (room < height)
        return;
    auto advert = UIButton::buttonWithType(UIButtonType::Custom);
    advert->setTag(kAdvertTag);
    advert->setFrame(frame);
    advert->setBackgroundImage(image, UIControlStateNormal);
    advert->addTarget(this, &RMQTTableView::gotoOpenAccount, UIControlEventTouchUpInside);
    m_contentView->addSubview(advert);
}

// Opens the advert page once, until the screen calls resetAdsState.
void RMQTTableView::gotoOpenAccount()
{
    auto host = StockAdvertHost::shared();
    if (m_bClickAds || !host || utf16Length(host->stockAdvertLink()) < 6)
        return;
    m_bClickAds = true;
    host->openStockAdvert(host->stockAdvertLink());
}

// Configuration ------------------------------------------------------------------------------------

void RMQTTableView::showTitleArrow(bool show)
{
    m_bShowTitleArrow.fill(show);
}

void RMQTTableView::showTitleArrowArray(const std::vector<bool>& flags)
{
    m_bShowTitleArrow.fill(false);
    for (size_t i = 0; i < flags.size() && i < static_cast<size_t>(kArrowFlags); ++i)
        m_bShowTitleArrow[i] = flags[i];
}

void RMQTTableView::setTitleNameBackgroundImage(const std::string& imageName, const UIEdgeInsets& insets, std::optional<UIColor> titleColor)
{
    m_titleNameBackgroundImage = imageName;
    m_titleImageUIEdgeInsets = insets;
    if (titleColor)
        m_titleColor = titleColor;
    m_firstColumnSelectedImage = "search_list_checked2";
    m_firstColumnUnSelectedImage = "search_list_unchecked2";
    m_firstColumnUnableImage = "search_list_unable2";
}

// Selection ----------------------------------------------------------------------------------------

// A touch that a scroll view of this grid took over for dragging is not a tap on a row.
bool RMQTTableView::isUserScrolling() const
{
    return m_contentView->isDragging() || m_dataTableView->isDragging() || m_topTitleView->isDragging();
}

bool RMQTTableView::fingerLanded()
{
    noteStoppedGlides();
    // The data columns glide along with the titles thrown above them, and a finger on the first column or
    // the titles is not on the columns that glide: it stops them all the same.
    if (!m_topTitleView->isDecelerating() && !m_dataTableView->isDecelerating())
        return false;
    m_topTitleView->stopScrolling();
    m_dataTableView->stopScrolling();
    noteStoppedGlides();
    return true;
}

// A glide that stopped without running its course (a finger caught it) came to rest where it stopped.
void RMQTTableView::noteStoppedGlides()
{
    if (m_rowsGliding && !m_contentView->isDecelerating()) {
        m_rowsGliding = false;
        if (!m_contentView->isDragging())
            noteRowsAtRest(*m_contentView);
    }
    if (m_columnsGliding && !m_dataTableView->isDecelerating() && !m_topTitleView->isDecelerating()) {
        m_columnsGliding = false;
        m_flagForPianYi = m_dataTableView->contentOffset().x;
    }
}

void RMQTTableView::applyMarksTo(RowSlot& slot)
{
    const RowMarks marks = isLaidOutRow(slot.row) ? m_marks[static_cast<size_t>(slot.row)] : RowMarks();
    auto& v = slot.views;
    v.title->setBSelected(marks.selected);
    v.title->setBackgroundColor(m_selectedColor);
    if (v.body) {
        v.body->setBSelected(marks.selected);
        v.body->setBackgroundColor(marks.lit ? m_selectedColor : m_unSelectedColor);
    }
    auto cell = std::dynamic_pointer_cast<RMQTFirstColCellOfSingle>(v.firstColumn);
    if (cell && cell->backgroundImage()) {
        cell->backgroundImage()->setImage(UIImage::imageNamed(checkImageName(m_gridRows[static_cast<size_t>(slot.row)].checkImage)));
        cell->backgroundImage()->setFrame(CGRectMake(35, 15, kCheckImageSize, kCheckImageSize));
    }
}

RMQTTableView::RowSlot* RMQTTableView::slotOfRow(int row)
{
    int at = row - m_firstShownRow;
    if (at < 0 || static_cast<size_t>(at) >= m_slots.size())
        return nullptr;
    return &m_slots[static_cast<size_t>(at)];
}

void RMQTTableView::applyMarks(int row)
{
    if (auto* slot = slotOfRow(row))
        applyMarksTo(*slot);
}

void RMQTTableView::showCheckImage(int row, CheckImage image)
{
    if (row < 0 || row >= m_rows)
        return;
    GridRow& content = m_gridRows[static_cast<size_t>(row)];
    // Only rows built with a check box have one to change.
    if (!content.checkTag)
        return;
    content.checkImage = image;
    applyMarks(row);
}

void RMQTTableView::clickAtPoint(KAVResponse& response, CGPoint point)
{
    if (isUserScrolling())
        return;
    auto keep = sharedAs<RMQTTableView>();
    if (!m_bSurportMultiChoice && isLaidOutRow(m_selectedRow)) {
        m_marks[static_cast<size_t>(m_selectedRow)].lit = false;
        applyMarks(m_selectedRow);
    }

    // Which row, and by which view: the first-column row view (F), the touch view over the body (D), or
    // one of the views lying under those (only recoloured).
    enum class Path { FirstColumn, Body, Under };
    Path path = Path::FirstColumn;
    int r = -1;
    for (auto& slot : m_slots) {
        auto& v = slot.views;
        if (v.title.get() == &response)
            path = Path::FirstColumn;
        else if (v.bodyShadow.get() == &response)
            path = Path::Body;
        else if (v.titleShadow.get() == &response || v.body.get() == &response)
            path = Path::Under;
        else
            continue;
        r = slot.row;
        break;
    }
    // A reload while the finger was down took its row view away: the tap goes to the row now under it.
    if (r < 0) {
        bool firstColumn = false;
        if (auto* slot = slotUnderFinger(response, point, firstColumn)) {
            path = firstColumn ? Path::FirstColumn : Path::Body;
            r = slot->row;
        }
    }
    // Rows without data columns have no body to mark.
    if (!m_hasBodies || !isLaidOutRow(r))
        return;
    m_selectIndex = r;
    m_selectedRow = r;

    if (path == Path::Under) {
        m_marks[static_cast<size_t>(r)].lit = true;
        applyMarks(r);
    } else {
        int layout = m_layoutGeneration;
        // The screen may veto the row first (it sets emChooseBox), and may even reload the grid, after
        // which the marks of this tap have no row to go to.
        if (m_emChooseType == 1) {
            if (auto d = delegate())
                d->clickAtIndex(*this, r);
        }
        if (m_emChooseBox == 0 && layout == m_layoutGeneration) {
            RowMarks& marks = m_marks[static_cast<size_t>(r)];
            if (m_bSurportMultiChoice && marks.selected) {
                marks.selected = false;
                marks.lit = false;
            } else {
                marks.selected = true;
                if (!(path == Path::FirstColumn && m_flagOfSelectedColorChangedState == 1))
                    marks.lit = true;
            }
            applyMarks(r);
        }
    }

    // The check box follows the row's mark; rows that cannot be chosen keep theirs.
    if (checkBoxesOn() && m_emChooseBox == 0 && isLaidOutRow(r) && r < m_rows && m_gridRows[static_cast<size_t>(r)].checkTag == kCheckableTag)
        showCheckImage(r, m_marks[static_cast<size_t>(r)].selected ? CheckImage::Selected : CheckImage::Unselected);
    if (m_emChooseBox == 0) {
        if (auto d = delegate())
            d->clickAtIndex(*this, r);
    }
}

RMQTTableView::RowSlot* RMQTTableView::slotUnderFinger(const KAVResponse& response, CGPoint point, bool& firstColumn)
{
    // A row view still in place is a row's own; a dropped one reports the finger in window coordinates.
    auto window = m_contentView->window();
    if (response.superview() || !window || !m_laidOut)
        return nullptr;
    CGPoint inRows = window->convertPointToView(point, m_contentView.get());
    CGRect shown = m_contentView->bounds();
    if (inRows.x < shown.origin.x || inRows.x >= CGRectGetMaxX(shown) || inRows.y < shown.origin.y || inRows.y >= CGRectGetMaxY(shown))
        return nullptr;
    int row = static_cast<int>(std::floor(inRows.y / kRowHeight));
    if (row < 0 || row >= m_rows)
        return nullptr;
    firstColumn = inRows.x - shown.origin.x < kFirstColumnWidth;
    showRowsOnScreen();
    return slotOfRow(row);
}

void RMQTTableView::setRowToHighligntWithIndex(int index)
{
    if (index < 0 || index >= m_rows || !m_hasBodies || !isLaidOutRow(index))
        return;
    m_marks[static_cast<size_t>(index)] = { true, true };
    applyMarks(index);
    if (checkBoxesOn())
        showCheckImage(index, CheckImage::Selected);
}

void RMQTTableView::setAllRowToHightligt()
{
    for (int i = 0; i < m_rows; ++i) {
        if (m_table_flag_for_collection == 1 && i == m_row_for_main_collection)
            continue;
        setRowToHighligntWithIndex(i);
    }
}

void RMQTTableView::setRowToNormalWithIndex(int index)
{
    if (index < 0 || index >= m_rows || !m_hasBodies || !isLaidOutRow(index))
        return;
    m_marks[static_cast<size_t>(index)] = { false, false };
    applyMarks(index);
    if (checkBoxesOn() && m_gridRows[static_cast<size_t>(index)].checkTag == kCheckableTag)
        showCheckImage(index, CheckImage::Unselected);
}

std::vector<int> RMQTTableView::getAllSelectedRowNum() const
{
    std::vector<int> result;
    for (size_t i = 0; i < m_marks.size(); ++i) {
        if (m_marks[i].selected)
            result.push_back(static_cast<int>(i));
    }
    return result;
}

// Sorting ------------------------------------------------------------------------------------------

void RMQTTableView::ClickedTopTitle(UIButton* sender)
{
    if (!sender)
        return;
    auto keep = sharedAs<RMQTTableView>();
    SetPrePosition();
    int tag = sender->tag();
    m_bDes = tag == m_iLastSelectedButtonTag ? !m_bDes : true;
    if (auto d = delegate())
        d->SortByTitle(tag, m_bDes);
}

void RMQTTableView::SetSortedTitle(int tag)
{
    if (tag < 1)
        return;
    int count = static_cast<int>(m_topTitlesArray.size());
    if (tag <= count) {
        int before = m_iLastSelectedButtonTag;
        if (before != tag && before != 0 && before != kCornerTag && before <= count)
            m_topTitlesArray[before - 1]->ivStatus()->setImage(UIImage::imageNamed("order_arrow_unordered.png"));
        m_topTitlesArray[tag - 1]->ivStatus()->setImage(UIImage::imageNamed(m_bDes ? "order_arrow_down.png" : "order_arrow_up.png"));
        m_iLastSelectedButtonTag = tag;
    }
    // The corner sorts too but shows no arrow.
    if (tag == kCornerTag)
        m_iLastSelectedButtonTag = kCornerTag;
}

// Scroll positions ---------------------------------------------------------------------------------

void RMQTTableView::SetPrePosition()
{
    if (m_bNewPage) {
        m_bNewPage = false;
        return;
    }
    m_prePosition = m_dataTableView->contentOffset();
}

void RMQTTableView::restoreSlidePoint()
{
    m_topTitleView->setContentOffset(CGPointZero, false);
    m_dataTableView->setContentOffset(CGPointZero, false);
}

void RMQTTableView::startNewQuery()
{
    restoreSlidePoint();
    startNextLoadAtTop();
}

void RMQTTableView::startQuery(const std::string& query)
{
    if (m_lastQuery == query)
        return;
    m_lastQuery = query;
    startNewQuery();
}

// Back to where the user last left the columns sideways, within the columns there are now; the titles go
// along whichever of the two was dragged last, and columns under a finger or gliding are left alone.
void RMQTTableView::resetDataTableViewOfset()
{
    auto moving = [](const UIScrollView& view) { return view.isDragging() || view.isDecelerating(); };
    if (moving(*m_dataTableView) || moving(*m_topTitleView))
        return;
    double low = m_dataTableView->minimumContentOffset().x;
    double x = std::clamp(m_flagForPianYi, low, std::max(low, m_dataTableView->maximumContentOffset().x));
    m_dataTableView->setContentOffset(CGPointMake(x, 0));
    m_topTitleView->setContentOffset(CGPointMake(x, m_topTitleView->contentOffset().y));
}

// Rows under a finger or gliding are left alone too: the place they last rested is behind them.
void RMQTTableView::resetDataTableViewOfsetForZiXuan()
{
    const bool rowsMoving = m_contentView->isDragging() || m_contentView->isDecelerating();
    if (m_flagForPianYiy > -10 && !rowsMoving)
        m_contentView->setContentOffset(CGPointMake(0, m_flagForPianYiy));
    resetDataTableViewOfset();
}

// A new load keeps the user's place: the data columns where they are, within the new columns (a new
// query scrolls them back first), and the rows exactly where a finger or a throw has them, else within
// the new content; only a page step shows its page from the top. The kept sideways place is the saved point.
void RMQTTableView::restoreSavedPosition()
{
    auto keepWithin = [](UIScrollView& view, CGPoint offset) {
        CGPoint low = view.minimumContentOffset(), high = view.maximumContentOffset();
        return CGPointMake(std::clamp(offset.x, low.x, std::max(high.x, low.x)), std::clamp(offset.y, low.y, std::max(high.y, low.y)));
    };
    // A moving view goes on under the finger or its throw, which keep it within its content themselves.
    auto moving = [](const UIScrollView& view) { return view.isDragging() || view.isDecelerating(); };
    CGPoint columns = keepWithin(*m_dataTableView, CGPointMake(m_dataTableView->contentOffset().x, 0));
    m_prePosition = columns;
    if (!moving(*m_dataTableView) && !moving(*m_topTitleView)) {
        m_dataTableView->setContentOffset(columns, false);
        m_topTitleView->setContentOffset(CGPointMake(columns.x, m_topTitleView->contentOffset().y), false);
    }
    if (m_bNewPage) {
        m_bNewPage = false;
        m_contentView->setContentOffset(CGPointMake(m_contentView->contentOffset().x, 0), false);
        // The rows rest at the top now, so a screen that puts them back where they last rested (the watch
        // list's timed refresh) keeps them there.
        if (!moving(*m_contentView))
            noteRowsAtRest(*m_contentView);
        return;
    }
    if (moving(*m_contentView))
        return;
    m_contentView->setContentOffset(keepWithin(*m_contentView, m_contentView->contentOffset()), false);
}

void RMQTTableView::noteRowsAtRest(UIScrollView& rows)
{
    g_gridContentDragging = 0;
    g_gridContentRestOffsetY = static_cast<int>(rows.contentOffset().y);
    m_flagForPianYiy = rows.contentOffset().y;
}

void RMQTTableView::scrollViewWillBeginDragging(UIScrollView& scrollView)
{
    m_currentDraggingScrollView = &scrollView;
    if (&scrollView == m_contentView.get())
        g_gridContentDragging = 1;
    // The dragged one leads from here: its partner stops a glide of its own, which would pull them apart.
    if (&scrollView == m_dataTableView.get())
        m_topTitleView->stopScrolling();
    else if (&scrollView == m_topTitleView.get())
        m_dataTableView->stopScrolling();
}

void RMQTTableView::scrollViewDidScroll(UIScrollView& scrollView)
{
    auto keep = sharedAs<RMQTTableView>();
    if (&scrollView == m_contentView.get()) {
        showRowsOnScreen();
        if (auto d = delegate())
            d->tableViewscrollViewDidScroll(scrollView);
    }
    if (&scrollView != m_currentDraggingScrollView)
        return;
    // Only the view the user last dragged leads; its partner follows sideways.
    if (&scrollView == m_topTitleView.get())
        m_dataTableView->setContentOffset(CGPointMake(scrollView.contentOffset().x, m_dataTableView->contentOffset().y));
    else if (&scrollView == m_dataTableView.get())
        m_topTitleView->setContentOffset(CGPointMake(scrollView.contentOffset().x, m_topTitleView->contentOffset().y));
}

void RMQTTableView::scrollViewDidEndDragging(UIScrollView& scrollView, bool decelerate)
{
    auto keep = sharedAs<RMQTTableView>();
    bool rows = &scrollView == m_contentView.get();
    if (rows) {
        if (auto d = delegate())
            d->tableViewscrollViewDidEndDragging(scrollView, decelerate);
        if (!decelerate)
            noteRowsAtRest(scrollView);
    }
    // The titles and the data columns move together, so either one at rest gives the sideways place.
    if ((&scrollView == m_dataTableView.get() || &scrollView == m_topTitleView.get()) && !decelerate)
        m_flagForPianYi = scrollView.contentOffset().x;
    if (!rows || m_flag_canFinancing != 1)
        return;

    double offsetY = scrollView.contentOffset().y;
    if (scrollView.bounds().size.height - (scrollView.contentSize().height - offsetY) > kPagingPull) {
        if (auto d = delegate())
            d->PageDown();
        m_bNewPage = true;
    }
    if (offsetY < -kPagingPull) {
        if (auto d = delegate())
            d->PageUp();
        m_bNewPage = true;
    }
    if (!m_bNewPage)
        m_prePosition = m_dataTableView->contentOffset();
}

void RMQTTableView::scrollViewWillBeginDecelerating(UIScrollView& scrollView)
{
    if (&scrollView == m_contentView.get())
        m_rowsGliding = true;
    else
        m_columnsGliding = true;
}

void RMQTTableView::scrollViewDidEndDecelerating(UIScrollView& scrollView)
{
    if (&scrollView == m_contentView.get()) {
        m_rowsGliding = false;
        noteRowsAtRest(scrollView);
    } else if (&scrollView == m_dataTableView.get() || &scrollView == m_topTitleView.get()) {
        m_columnsGliding = false;
        m_flagForPianYi = scrollView.contentOffset().x;
    }
}

void RMQTTableView::flipSelectAll(const std::function<bool(int)>& checkable, const char* selectTitle, const char* deselectTitle)
{
    const bool selecting = m_titleName == selectTitle;
    for (int i = 0; i < static_cast<int>(m_marks.size()); ++i) {
        if (!checkable(i))
            continue;
        setEmChooseBox(0);
        if (selecting)
            setRowToHighligntWithIndex(i);
        else
            setRowToNormalWithIndex(i);
    }
    const char* title = selecting ? deselectTitle : selectTitle;
    setTitleName(title);
    if (auto corner = std::dynamic_pointer_cast<UIButton>(m_topLeftTitleLabel->viewWithTag(kCornerTag)))
        corner->setTitle(title, UIControlStateNormal);
}

// The rows' model ----------------------------------------------------------------------------------

std::optional<RMQTTableView::CellLook> RMQTTableView::cellLook(int row, int column) const
{
    if (!isLaidOutRow(row) || column < 0 || column >= dataColumnCount())
        return std::nullopt;
    const GridRow& content = m_gridRows[static_cast<size_t>(row)];
    CellLook look;
    const auto col = static_cast<size_t>(column);
    // A row shorter than the first shows an empty, uncoloured cell.
    if (col >= content.itemCount)
        return look;
    look.text = rowItem(content, col);
    bool twoDecimal = column == m_shownTwoDecimalColumns[0] || column == m_shownTwoDecimalColumns[1];
    if (twoDecimal && !look.text.empty())
        look.text = twoDecimals(look.text);
    const std::vector<UIColor>& colours = rowColours(content);
    if (col == 1 && content.secondColumnFilled) {
        if (col < colours.size())
            look.backgroundColor = colours[col];
        look.textColor = UIColor::whiteColor();
    } else if (col < colours.size()) {
        look.textColor = colours[col];
    }
    return look;
}

std::string RMQTTableView::cellText(int row, int column) const
{
    auto look = cellLook(row, column);
    return look ? look->text : std::string();
}

std::vector<std::string> RMQTTableView::columnTexts(int column) const
{
    std::vector<std::string> texts;
    if (column < 0 || column >= dataColumnCount())
        return texts;
    texts.reserve(m_marks.size());
    for (int row = 0; row < static_cast<int>(m_marks.size()); ++row)
        texts.push_back(cellText(row, column));
    return texts;
}

std::vector<std::string> RMQTTableView::firstColumnTexts(int row) const
{
    if (!isLaidOutRow(row))
        return {};
    const GridRow& content = m_gridRows[static_cast<size_t>(row)];
    if (content.single)
        return { singleText(content) };
    return { std::string(rowName(content)), std::string(rowCode(content)) };
}

std::optional<UIColor> RMQTTableView::firstColumnTextColor(int row) const
{
    if (!isLaidOutRow(row))
        return std::nullopt;
    const GridRow& content = m_gridRows[static_cast<size_t>(row)];
    return content.textInColourOne ? std::optional<UIColor>(rowColours(content)[1]) : std::nullopt;
}

std::string RMQTTableView::checkImageOfRow(int row) const
{
    if (!isLaidOutRow(row))
        return {};
    const GridRow& content = m_gridRows[static_cast<size_t>(row)];
    return content.checkTag ? checkImageName(content.checkImage) : std::string();
}

// Rows on screen -----------------------------------------------------------------------------------

RMQTTableView::RowViews RMQTTableView::showRow(int row)
{
    if (!m_laidOut || row < 0 || row >= m_rows)
        return {};
    CGRect shown = m_contentView->bounds();
    if (kRowHeight * row < shown.origin.y || kRowHeight * (row + 1) > CGRectGetMaxY(shown))
        m_contentView->scrollRectToVisible(CGRectMake(shown.origin.x, kRowHeight * row, shown.size.width, kRowHeight), false);
    showRowsOnScreen();
    auto* slot = slotOfRow(row);
    return slot ? slot->views : RowViews();
}

void RMQTTableView::rebuildShownArrays()
{
    m_rowTitleCells.clear();
    m_rowTitleShadowCells.clear();
    m_bodyCells.clear();
    m_bodyShadowCells.clear();
    m_stockNameAndCodeArray.clear();
    m_contents.assign(m_hasBodies ? m_columnX.size() : 0, {});
    for (auto& slot : m_slots) {
        auto& v = slot.views;
        m_rowTitleCells.push_back(v.title);
        m_rowTitleShadowCells.push_back(v.titleShadow);
        m_stockNameAndCodeArray.push_back(v.firstColumn);
        if (!v.body)
            continue;
        m_bodyCells.push_back(v.body);
        m_bodyShadowCells.push_back(v.bodyShadow);
        for (size_t col = 0; col < m_contents.size() && col < v.labels.size(); ++col)
            m_contents[col].push_back(v.labels[col]);
    }
}
