/*
 * Runs a stock grid fed by server requests. buildRequestString asks for what frameStatus says: 0
 * is a sorted page, while 1 fetches a block's members and its reply moves on to 2, which fetches
 * their quotes. parsResponseWithData keeps a good reply in m_hqrs, fillGrid draws from it, and
 * taps and presses look their rows up in the same set. A page step changes m_pageNum and m_offset
 * before its request, and keepLastGoodPage takes the change back if no page comes. The opener has
 * to set frameStatus before viewDidLoad, which lays out the grid by it.
 */
#include "market/RMQTBKHQViewController.h"

#include "market/MarketLists.h"
#include "market/RMQTZXViewController.h"
#include "network/KAVMenu.h"
#include "network/KAVUIFactory.h"
#include "network/LinkParameters.h"
#include "platform/foundation/PerformRequest.h"
#include "platform/graphics/UIImage.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UIScreen.h"
#include "shell/AppDelegate.h"
#include "shell/RMQTNavigationController.h"

#include <algorithm>

namespace {

// Red, green or grey as a price field is above, below or at the previous close; a zero price is grey.
UIColor rankingCloseColour(const RMQTTCRS& set, std::string_view field)
{
    auto value = set.toRMQTFloatWithFieldName(field);
    if (!RMQTFloatIsNonZero(value))
        return riseFallColor(0);
    return KAVUIFactory::GetRMQTHQColor(value, set.toRMQTFloatWithFieldName("zrsp"));
}

}

// Ids 3, 4 and 21 give "3|4|21|1|2"; an empty list gives "1|2".
std::string RMQTBKHQViewController::fieldTextOfIds(const std::vector<int64_t>& ids)
{
    std::string text;
    for (int64_t id : ids)
        text += std::to_string(id) + "|";
    return text + "1|2";
}

std::vector<int64_t> RMQTBKHQViewController::columnIds(std::string_view group)
{
    std::vector<int64_t> ids;
    // A missing list counts as empty, and entries that are not integers are dropped.
    for (const auto& id : KAVUIFactory::GetTitles(group).value_or(ValueArray {}))
        if (id.isInteger())
            ids.push_back(id.toInt());
    return ids;
}

// MARK: Set-up

void RMQTBKHQViewController::setUpSortState()
{
    m_index = -1;
    m_offset = 0;
    m_bDes = true;
    // The grid starts on column 21, which fillGrid titles "涨幅", in descending order.
    m_selectedSort = "21";
    m_sortType = m_selectedSort;
}

void RMQTBKHQViewController::viewDidLoad()
{
    KAVViewControllers::viewDidLoad();
    setNavigationBackButton();
    setNavigationRightButtons2(true);
    setUpSortState();

    const CGRect screen = UIScreen::mainScreen().bounds();
    m_tableView = std::make_shared<RMQTTableView>(CGRectMake(0, 0, screen.size.width, screen.size.height - 20 - 44));
    m_tableView->setTitleName("名称代码");
    m_tableView->setFlagForZiXuan();
    m_tableView->setBackgroundColor(UIColor::clearColor());
    m_tableView->setDelegate(std::static_pointer_cast<RMQTTableViewDelegate>(self()));
    if (frameStatus == 1) {
        m_tableView->showTitleArrow(false);
        m_tableView->setTileAligmentCenter(true);
        m_tableView->setM_flagForAllTitleAliment(1);
    } else {
        m_tableView->showTitleArrow(true);
    }
    m_tableView->setSecondeColBackGround(true);
    view()->addSubview(m_tableView);
    createHeaderView();

    // The third item is the one used, so a list with fewer than 3 entries sets no menu here.
    const Value menuItems = KAVUIFactory::GetCfgValue("BlockMenuItems");
    if (auto items = menuItems.arrayValue(); items && items->size() > 2)
        if (auto item = (*items)[2].dictionaryValue())
            setViewMenu(KAVMenu::initWithItem(*item));
    setAutoRequest(true);
}

void RMQTBKHQViewController::viewWillAppear(bool animated)
{
    KAVViewControllers::viewWillAppear(animated);
    makeRequest();
    // m_previewing keeps the registration, so later appearances do not register again.
    if (traitCollection().forceTouchCapability == UIForceTouchCapability::Available && !m_previewing)
        m_previewing = registerForPreviewingWithDelegate(std::static_pointer_cast<UIViewControllerPreviewingDelegate>(self()), m_tableView);
}

void RMQTBKHQViewController::viewWillDisappear(bool animated)
{
    m_tableView->restoreSlidePoint();
    KAVViewControllers::viewWillDisappear(animated);
}

// MARK: Requests

void RMQTBKHQViewController::makeRequest()
{
    if (!isCoveredByStockPeek(*this))
        KAVViewControllers::makeRequest();
}

std::optional<std::string> RMQTBKHQViewController::buildRequestString()
{
    switch (frameStatus) {
    case 0: {
        // The menu link gives the base parameters, and the values below are set over them. The
        // offset counts rows, not pages: page 2 sends offset 60 and count 30.
        ValueDictionary parameters = parseLinkParameters(myMenu ? std::optional<std::string_view>(myMenu->link()) : std::nullopt)
                                         .value_or(ValueDictionary());
        parameters.set("field", Value(fieldTextOfIds(columnIds("quote"))));
        parameters.set("market", Value(m_selectedMarket));
        parameters.set("class", Value(m_selectedType));
        parameters.set("type", Value(m_sortType));
        parameters.set("offset", Value(std::to_string(m_offset)));
        parameters.set("count", Value(std::to_string(kPageRows)));
        parameters.set("direct", Value(std::string(m_bDes ? "1" : "0")));
        return toParamtersWithSepretor(parameters, "&");
    }
    case 1:
        return "tc_mfuncno=501&tc_sfuncno=27&bklb=" + m_subBlockId + "&page=0";
    case 2:
        return "tc_mfuncno=31000&tc_sfuncno=4&code=" + m_stockCode + "&field=" + fieldTextOfIds(columnIds("hotBlocks"));
    default:
        return std::nullopt;
    }
}

// MARK: Reply

void RMQTBKHQViewController::parsResponseWithData(const Bytes& data, int)
{
    showRefesh(false);
    auto set = RMQTZXViewController::quoteSetOfReply(data);
    if (!set) {
        keepLastGoodPage();
        return;
    }
    if (frameStatus == 1) {
        // Members: "code.market" entries joined with "|", then their quotes.
        if (set->rowsAffected() == 0) {
            // frameStatus stays 1 on both early returns, so the next request asks for the members
            // again.
            m_stockCode.clear();
            showEmptyMembers();
            return;
        }
        set->moveToIndex(0);
        if (set->toStringAtIndex(1).value_or("").empty()) {
            m_stockCode.clear();
            return;
        }
        // Code 600000 in market 1 and code 000001 in market 2 become "600000.1|000001.2"; the
        // first entry gets no separator.
        std::string codes;
        for (int64_t row = 0; row < set->rowsAffected(); ++row) {
            set->moveToIndex(row);
            codes += (row ? "|" : "") + set->toStringAtIndex(1).value_or("") + "." + set->toStringAtIndex(2).value_or("");
        }
        m_stockCode = std::move(codes);
        // The status must change before makeRequest, whose text depends on it; left at 1 it would
        // fetch the members again. Later refreshes ask for the quotes of these same codes.
        frameStatus = 2;
        makeRequest();
        return;
    }
    m_hqrs = set;
    // A refresh leaves the rows where the user scrolled them; a page step shows the new page from its
    // first row, as a sort shows the new order (both asked with their request).
    fillGrid();
    // A page counts as good once it has been drawn; a later failure returns to these two values.
    m_goodPageNum = m_pageNum;
    m_goodOffset = m_offset;
    // This also runs after a timer refresh, and then follows the direction of the last page step.
    endPageStep();
    m_tableView->resetDataTableViewOfset();
}

void RMQTBKHQViewController::requestErrorWithError(const NSError& error)
{
    keepLastGoodPage();
    KAVViewControllers::requestErrorWithError(error);
}

// If page 3 fails while page 2 is shown, m_pageNum goes from 3 back to 2 and m_offset from 90 to
// 60.
void RMQTBKHQViewController::keepLastGoodPage()
{
    // The grid still shows the last good page, so the next refresh asks for that page again and a pull
    // counts from it.
    m_pageNum = m_goodPageNum;
    m_offset = m_goodOffset;
    if (_reloading)
        finishedLoadData();
}

int64_t RMQTBKHQViewController::shownRowLimit() const
{
    return m_hqrs ? m_hqrs->rowsAffected() : 0;
}

void RMQTBKHQViewController::endPageStep()
{
    if (eRefreshDirect == 1)
        downRefreshFinished();
    else
        upRefreshFinished();
}

void RMQTBKHQViewController::fillGrid()
{
    m_tableView->RemoveAllContents();
    m_shownRows = 0;
    if (!m_hqrs)
        return;
    auto& set = *m_hqrs;
    const auto ids = columnIds("quote");
    std::vector<std::string> titles;
    int sorted = 0;
    for (size_t i = 0; i < ids.size(); ++i) {
        const int64_t id = ids[i];
        // The position counts through the full id list, code and name included, which is also how
        // SortByTitle reads its tag. A sort column missing from the list leaves it at 0.
        if (std::to_string(id) == m_sortType)
            sorted = int(i);
        // Ids 3 and 4 are the code and the name, which appendRowItems takes separately, so they
        // get no title here.
        if (id == 3 || id == 4)
            continue;
        titles.push_back(id == 21 ? "涨幅" : id == 17 ? "成交量" : id == 18 ? "成交额" : set.getFieldDescAtIndex(int64_t(i)));
    }
    m_tableView->appendTopTitles(titles);

    const int64_t first = firstShownRecord();
    // With first 30, a limit of 30 and 45 records, last is 45 and 15 rows are drawn.
    const int64_t last = std::min<int64_t>(set.rowsAffected(), first + shownRowLimit());
    for (int64_t record = first; record < last; ++record) {
        set.moveToIndex(record);
        std::vector<std::string> texts;
        std::vector<UIColor> colours;
        std::string name, code;
        for (int64_t id : ids) {
            std::string text = KAVUIFactory::GetFeildValuByTitleNum(id, set).value_or("");
            UIColor colour = riseFallColor(0);
            switch (id) {
            // The continue goes on to the next id, past the push_backs below, so texts and colours
            // stay in step with titles.
            case 3: code = text; continue;
            case 4: name = text; continue;
            case 13: colour = rankingCloseColour(set, "jrkp"); break;
            case 14: colour = rankingCloseColour(set, "zgcj"); break;
            case 15: colour = rankingCloseColour(set, "zdcj"); break;
            case 16: colour = rankingCloseColour(set, "zjcj"); break;
            case 20: {
                const double change = quoteFieldFloat(set, "zhd");
                text = (change > 0 ? "+" : "") + text;
                colour = riseFallColor(change);
                break;
            }
            case 21: {
                const double change = quoteFieldFloat(set, "zdf");
                // A change above 0 turns "2.31" into "+2.31%"; zero or a fall gets the percent
                // sign but no added sign in front.
                text = (change > 0 ? "+" : "") + text + "%";
                colour = riseFallColor(change);
                break;
            }
            default: break;
            }
            texts.push_back(std::move(text));
            colours.push_back(colour);
        }
        m_tableView->appendRowItems(texts, int(set.toIntWithFieldName("exchid")), name, code, colours);
        ++m_shownRows;
    }
    m_tableView->SetcolumnArrayWidth();
    m_tableView->setappendTopTitles(titles);
    m_tableView->SetSortedTitle(sorted);
    m_tableView->loadData();
}

// MARK: Taps and sorting

std::shared_ptr<KAVStock> RMQTBKHQViewController::stockAtRecord(int64_t record)
{
    // The field reads below work on the set's current record, so it has to be moved first. The
    // caller must have checked that m_hqrs exists and that the record is in range.
    m_hqrs->moveToIndex(record);
    return marketListStock(m_hqrs->toStringWithFieldName("name").value_or(""), m_hqrs->toStringWithFieldName("code").value_or(""),
        m_hqrs->toStringWithFieldName("exchid").value_or(""), m_hqrs->toStringWithFieldName("classid").value_or(""));
}

void RMQTBKHQViewController::clickAtIndex(RMQTTableView& tableView, int index)
{
    if (tableView.contentView()->isDragging())
        return;
    if (stockDetailOnMainStack())
        return;
    m_selectedIndex = index;
    if (!m_hqrs || index < 0 || index >= m_hqrs->rowsAffected())
        return;
    // The index counts shown rows: when the first shown record is 30, index 4 is record 34.
    const int64_t record = index + firstShownRecord();
    // A row on the last page of members may stand past the records when the set shrank on a refresh.
    if (record >= m_hqrs->rowsAffected())
        return;
    openStockDetail(stockAtRecord(record));
}

void RMQTBKHQViewController::SortByTitle(int tag, bool des)
{
    if (frameStatus != 0)
        return;
    const auto ids = columnIds("quote");
    if (tag < 0 || size_t(tag) >= ids.size())
        return;
    const int64_t id = ids[size_t(tag)];
    if (id == 4)
        return;
    m_sortType = std::to_string(id);
    // Codes always go in ascending order.
    m_bDes = id == 3 ? false : des;
    m_tableView->startNextLoadAtTop();
    makeRequest();
}

// MARK: Page steps

void RMQTBKHQViewController::tableViewscrollViewDidScroll(UIScrollView& contentView)
{
    m_strips.didScroll(contentView);
}

void RMQTBKHQViewController::tableViewscrollViewDidEndDragging(UIScrollView& contentView, bool)
{
    m_strips.didEndDragging(contentView);
}

void RMQTBKHQViewController::beginToReloadData(int position)
{
    // Set before the delay, so that a strip asking qxwRefreshTableDataSourceIsLoading meanwhile
    // hears that a load is running.
    _reloading = true;
    if (position != 0 && position != 1)
        return;
    // The weak handle lets the screen go away during the two-second delay; the step then does
    // nothing.
    std::weak_ptr<RMQTBKHQViewController> weak = self();
    PerformRequest::performAfterDelay(owner(), kPageDelay, [weak, position] {
        if (auto screen = weak.lock()) {
            if (position == 1)
                screen->downRefreshHQTableView();
            else
                screen->upRefreshHQTableView();
        }
    }, kPageCall);
}

// From page 0 this asks for page 1 at offset 30. Direction 1 makes endPageStep remove the footer
// before the load is finished.
void RMQTBKHQViewController::downRefreshHQTableView()
{
    m_pageNum += 1;
    m_offset = m_pageNum * kPageRows;
    eRefreshDirect = 1;
    // Asked with the page's request, so that a timer refresh of the page before, answered meanwhile,
    // keeps the rows where they are.
    m_tableView->startNextLoadAtTop();
    makeRequest();
}

void RMQTBKHQViewController::upRefreshHQTableView()
{
    // The old number is kept because m_pageNum is already lowered when the offset is worked out:
    // page 2 leads to page 1, offset 30. From page 0 the first page is loaded again.
    const int64_t before = m_pageNum;
    m_pageNum = std::max<int64_t>(before - 1, 0);
    m_offset = before == 0 ? 0 : (before - 1) * kPageRows;
    eRefreshDirect = 0;
    // Asked with the page's request, so that a timer refresh of the page before, answered meanwhile,
    // keeps the rows where they are.
    m_tableView->startNextLoadAtTop();
    makeRequest();
}

std::optional<NSDate> RMQTBKHQViewController::qxwRefreshTableDataSourceLastUpdated(UIView&)
{
    return NSDate::date();
}

void RMQTBKHQViewController::downRefreshFinished()
{
    removeFooterView();
    finishedLoadData();
}

void RMQTBKHQViewController::finishedLoadData()
{
    finishReloadingData();
    setFooterView();
}

void RMQTBKHQViewController::finishReloadingData()
{
    _reloading = false;
    m_strips.finishLoading(*m_tableView->contentView());
    setFooterView();
}

void RMQTBKHQViewController::createHeaderView()
{
    m_strips.createHeaderView(*m_tableView->contentView(), std::static_pointer_cast<QXWRefreshTableDelegate>(self()));
}

void RMQTBKHQViewController::setFooterView()
{
    m_strips.setFooterView(*m_tableView->contentView(), std::static_pointer_cast<QXWRefreshTableDelegate>(self()),
        m_tableView->bounds().size.height);
}

void RMQTBKHQViewController::removeFooterView()
{
    m_strips.removeFooterView();
}

// MARK: Peeks

std::shared_ptr<UIViewController> RMQTBKHQViewController::viewControllerForLocation(UIViewControllerPreviewing&, CGPoint location)
{
    if (isStockPeek(presentedViewController().get()) || !m_hqrs)
        return nullptr;
    const CGPoint inRows = m_tableView->convertPointToView(location, m_tableView->contentView().get());
    // Has to come before the division: the cast cuts towards zero, so a press slightly above the
    // rows would count as row 0.
    if (inRows.y < 0)
        return nullptr;
    const int64_t row = int64_t(inRows.y / RMQTTableView::kRowHeight);
    if (row >= m_shownRows || row + firstShownRecord() >= m_hqrs->rowsAffected())
        return nullptr;
    // Keeps the shown row, not the record, because clickAtIndex adds firstShownRecord itself.
    m_index = row;
    return makeStockScreen("RMQTKLinePeekViewController", stockAtRecord(row + firstShownRecord()));
}

// The peeked screen is not used; the press goes through clickAtIndex and meets the same checks as
// a tap. Setting m_index back to -1 keeps the same press from being opened twice.
void RMQTBKHQViewController::commitViewController(UIViewControllerPreviewing&, const std::shared_ptr<UIViewController>&)
{
    if (m_hqrs && m_index >= 0 && m_index < m_hqrs->rowsAffected()) {
        clickAtIndex(*m_tableView, int(m_index));
        m_index = -1;
    }
}
