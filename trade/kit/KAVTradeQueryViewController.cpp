/*
 * Shows the answer of a trade query as a grid and leads from a tapped row to an order, a quote
 * screen or a new share application. One request path serves two requests: while
 * m_flag_for_buyAndSell is 1 a stock lookup is under way, otherwise the list is asked for. A list
 * answer becomes tableData, whose records shownColumns and appendRows turn into rows, whole or
 * page by page. The record cursor of tableData is shared, so code that reads cells by name must
 * first move it to its record.
 */
#include "trade/kit/KAVTradeQueryViewController.h"

#include "network/ApplicationFlags.h"
#include "network/KAVMainNavigation.h"
#include "network/KAVParamter.h"
#include "network/KAVScreenRegistry.h"
#include "network/KAVStock.h"
#include "network/KAVTCRS.h"
#include "network/LinkParameters.h"
#include "network/QuoteColors.h"
#include "network/RMQTTCRS.h"
#include "network/SharedFunctions.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "platform/foundation/StringFormat.h"
#include "platform/foundation/StringUtilities.h"
#include "platform/graphics/UIImage.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UIScreen.h"
#include "platform/ui/UIToastView.h"
#include "platform/ui/UIToolbar.h"
#include "shell/ShellNeighbours.h"
#include "trade/kit/QueryColumns.h"
#include "trade/kit/TradeRecordText.h"
#include "uikit/RMQTTableView.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

const char* const kBarTitles[] = { "买入", "卖出", "走势", "k线" };

UIColor barColour() { return UIColor::rgb255(196, 152, 69); }
UIColor patternColour(const char* image) { return UIColor::colorWithPatternImage(UIImage::imageNamed(image)); }
UIColor greyPattern() { return patternColour("stocklist_bg_grey.png"); }

// The grid presets of m_flagFor_Trade; other values pass nothing.
std::optional<int> tradePreset(int flag)
{
    switch (flag) {
    case 1: return 5;
    case 2: return 6;
    case 3: return 7;
    case 5: return 8;
    case 6: return 9;
    case 7: return 10;
    case 8: return 11;
    case 9: return 12;
    case 10: return 13;
    case 12: return 21;
    default: return std::nullopt;
    }
}

// Compares whole titles, so a title with any other text around these words passes through
// unchanged.
std::string newShareTitle(const std::string& title)
{
    if (title == "市价")
        return "申购价";
    if (title == "证券代码")
        return "申购代码";
    if (title == "交易最高数量")
        return "申购上限";
    if (title == "交易最低数量")
        return "申购下限";
    return title;
}

double screenHeight() { return UIScreen::mainScreen().bounds().size.height; }

// A text of the set's current record at a field index; "" when the cell is empty or absent.
std::string textAt(const RMQTTCRS& set, int64_t field) { return set.toStringAtIndex(field).value_or(""); }

}

KAVTradeQueryViewController::KAVTradeQueryViewController() = default;
KAVTradeQueryViewController::~KAVTradeQueryViewController() = default;

// MARK: Set-up

void KAVTradeQueryViewController::viewWillDidLoad()
{
    // Containers send this themselves, possibly before the view exists: loading it runs the set-up.
    if (!isViewLoaded()) {
        view();
        return;
    }
    // The grid takes the toolbar's place.
    removeToolbarForContent();
    contentView->setBackgroundColor(UIColor::rgb255(246, 246, 246));
    m_flagForTradeTimeOut = 1;
    encryptData = true;
    compressData = true;
    willRequestDidLoad = m_requestOnLoad;
    T_pageSize = 100;
    m_flag_for_buyAndSell = 0;
    setNavigationBackButton();

    // The grid is built once, though the set-up can run again. The flags read in this block must
    // therefore be set before the first run; changing them later does not alter the grid here.
    if (!m_tableView) {
        CGRect bounds = view()->bounds();
        CGRect frame = bounds;
        frame.size.height -= 84;
        // The fixed heights depend on the screen: 568 points leave 548, above 504, and give 244;
        // 480 points leave 460 and give 170.
        if (m_flagForMyHoldFrame == 1 || m_flagForAccount == 1)
            frame = CGRectMake(0, 0, bounds.size.width, screenHeight() - 20 > 504 ? 244 : 170);
        // The top moves down by what the height loses, so the bottom edge stays put: a height of
        // 244 becomes 194 starting at 50, still ending at 244.
        if (m_flagForDanBaoPingHuaZhuang == 1) {
            frame.origin.y += 50;
            frame.size.height -= 50;
        }
        m_tableView = std::make_shared<RMQTTableView>(frame);
        if (m_flag_for_canFinancing == 1)
            m_tableView->resetFinancing();
        m_tableView->setM_flagForGudong(m_flagFor_gudong);
        // Comes after the setter above so that a preset wins over m_flagFor_gudong. An
        // m_flagFor_Trade of 5 passes 8, while 4 has no preset and leaves the earlier value
        // standing.
        if (auto preset = tradePreset(m_flagFor_Trade))
            m_tableView->setM_flagForGudong(*preset);
        if (m_flag_for_collection == 1)
            m_tableView->setM_table_flag_for_collection(1);
        m_tableView->setDelegate(sharedAs<KAVTradeQueryViewController>());
        m_tableView->showTitleArrow(false);
        view()->addSubview(m_tableView);
    }

    if (!m_fourButtonBar) {
        double width = view()->bounds().size.width;
        m_fourButtonBar = std::make_shared<UIView>(CGRectMake(0, 0, width, 30));
        m_fourButtonBar->setTag(kBarTag);
        m_fourButtonBar->setBackgroundColor(UIColor::whiteColor());
        m_fourButtonBar->setHidden(true);
        // The 25 points are five gaps of 5. At width 320 a button is 73.75 wide, the four start at
        // 5, 83.75, 162.5 and 241.25, and the last ends at 315.
        double buttonWidth = (width - 25) / 4;
        for (int i = 0; i < 4; ++i) {
            auto button = UIButton::buttonWithType(UIButtonType::Custom);
            button->setFrame(CGRectMake(5 + i * (buttonWidth + 5), 0, buttonWidth, 30));
            // showFourButton turns this tag back into a choice from 1 to 4, so tags and titles
            // must keep the same order.
            button->setTag(kFirstBarButtonTag + i);
            button->setTitle(kBarTitles[i], UIControlStateNormal);
            button->setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
            button->setBackgroundColor(barColour());
            button->addTarget(this, &KAVTradeQueryViewController::showFourButton, UIControlEventTouchUpInside);
            m_fourButtonBar->addSubview(button);
        }
        view()->addSubview(m_fourButtonBar);
    }
    parseLink();
}

void KAVTradeQueryViewController::parseLink()
{
    std::optional<std::string_view> link;
    if (myMenu)
        link = myMenu->link();
    // Without a menu or a link parameter these fields become empty, and the code that uses them
    // treats empty as not set.
    m_strUnlist = getLinkParameter(link, "unlist").value_or("");
    m_strPostionName = getLinkParameter(link, "position").value_or("");
    m_strSignField = getLinkParameter(link, "sign").value_or("");
}

void KAVTradeQueryViewController::viewWillDisappear(bool animated)
{
    if (m_tableView)
        m_tableView->restoreSlidePoint();
    KAVViewControllers::viewWillDisappear(animated);
}

void KAVTradeQueryViewController::setTableViewType(int type)
{
    if (!m_tableView)
        return;
    m_tableView->setMyTableFirstColType(type);
    m_tableView->showTitleArrow(false);
}

void KAVTradeQueryViewController::newStockSetWidth()
{
    if (m_tableView)
        m_tableView->setM_flagForGudong(1);
}

void KAVTradeQueryViewController::resetTableViewFrame(const CGRect& frame)
{
    // Keeps the owner's frame through the next list answer that has rows. That answer clears the
    // mark, so the one after it goes back to the default height unless the owner sets its frame
    // again.
    m_bResetTableViewFrame = true;
    if (m_tableView)
        m_tableView->setFrame(frame);
}

void KAVTradeQueryViewController::resetTableViewFrameAndContentSize(const CGRect& frame)
{
    resetTableViewFrame(frame);
    // The rows scroll 40 points past the last one. The room belongs to the content, not to the rows
    // view: a taller rows view would reach below the grid, where nothing shows its last rows. It is
    // set, not added, so that asking again (every balance and list answer does) does not pile it up.
    if (m_tableView)
        m_tableView->setRowsRoomBelow(kRoomBelowRows);
}

void KAVTradeQueryViewController::resetTableViewFrame()
{
    if (!m_tableView)
        return;
    CGRect frame = m_tableView->frame();
    // Only the height changes; position and width stay as they were. A screen of 568 points gives
    // 464.
    frame.size.height = screenHeight() - 104;
    m_tableView->setFrame(frame);
}

// MARK: Request

std::optional<std::string> KAVTradeQueryViewController::linkRequestPairs() const
{
    if (!myMenu)
        return std::nullopt;
    auto pairs = parseLinkParameters(myMenu->link());
    if (!pairs || pairs->empty())
        return std::nullopt;
    // The page size goes in under "count" before the pairs are joined, so it stands in the request
    // in place of whatever the link said.
    if (m_sendsPageSize)
        pairs->set("count", Value(stringWithFormat("%zd", T_pageSize)));
    // Asks for the records after a known position: the newest entry of _LastPoststr goes out under
    // the name the link gave in "position". Both are needed, as a value without a name cannot be
    // sent.
    if (!_LastPoststr.empty() && !m_strPostionName.empty())
        pairs->set(m_strPostionName, Value(_LastPoststr.back()));
    return toParamtersWithSepretor(*pairs, "&");
}

std::optional<std::string> KAVTradeQueryViewController::buildRequestString()
{
    // A lookup sends the text CheckText prepared, without the menu's pairs or the login's.
    if (m_flag_for_buyAndSell == 1)
        return _reqstr;
    auto request = linkRequestPairs();
    if (!request)
        return std::nullopt;
    // myMenu can be used unchecked here because linkRequestPairs answers nothing without it. The
    // link decides which login's stored pairs are appended, the credit account's or the normal
    // one's.
    bool credit = myMenu->link().find("creditid=1") != std::string::npos;
    *request += "&" + KAVParamter::shareParamter().getStringForKey(credit ? "tradeRZRQUserInfo" : "tradeUserInfo").value_or("");
    if (m_Flag_For_Today_EnTrust == 1)
        *request += "&entrust_type=0&request_num=1000";
    return request;
}

// MARK: Answer

bool KAVTradeQueryViewController::takeListAnswer(const Bytes& data, const char* undecodable, bool needsColumns)
{
    auto sets = RMQTTCRS::buildMuTableRMQTTCRSWithData(data);
    // The empty test must stand first, as the second half reads the first set. A failure here
    // leaves tableData as it was, unlike the error case below, which clears it.
    if (sets.empty() || (needsColumns && sets[0]->fieldCount() == 0)) {
        showAlertMessage(undecodable, std::nullopt);
        return false;
    }
    tableData = sets[0];
    if (tableData->isError()) {
        showAlertMessage(tableData->getError(), std::nullopt);
        // With no set kept, taps and paging find nothing to work on, and cellText answers empty
        // texts.
        tableData = nullptr;
        return false;
    }
    return true;
}

void KAVTradeQueryViewController::parsResponseWithData(const Bytes& data, int)
{
    // Tested before anything else, so that a lookup's answer never replaces the list the tapped
    // row belongs to.
    if (m_flag_for_buyAndSell == 1) {
        parseLookupAnswer(data);
        return;
    }
    if (!takeListAnswer(data, kUndecodable))
        return;
    if (tableData->rowsAffected() == 0) {
        if (m_flagForNewStock == 1) {
            // The label is made on the first empty answer and kept; later ones only show it again
            // and bring it above the grid.
            if (!middlelabel) {
                middlelabel = std::make_shared<UILabel>(view()->bounds());
                middlelabel->setText(kNoNewShares);
                middlelabel->setTextColor(UIColor::darkGrayColor());
                middlelabel->setFont(UIFont::systemFontOfSize(20));
                middlelabel->setTextAlignment(NSTextAlignmentCenter);
                middlelabel->setBackgroundColor(UIColor::rgb255(246, 246, 246));
                view()->addSubview(middlelabel);
            }
            middlelabel->setHidden(false);
            view()->bringSubviewToFront(middlelabel.get());
            return;
        }
        showClearSuccess(kNoRecords);
        return;
    }
    // A day that had no new shares may have them now: the label must not cover the list.
    if (middlelabel)
        middlelabel->setHidden(true);
    if (!m_bResetTableViewFrame)
        resetTableViewFrame();
    m_bResetTableViewFrame = false;
    loadTable();
}

void KAVTradeQueryViewController::requestErrorWithError(const NSError& error)
{
    // A failed lookup has to be closed here as well, or the next request would repeat the lookup
    // instead of asking for the list.
    if (m_flag_for_buyAndSell == 1) {
        m_flag_for_buyAndSell = 0;
        HideTemp();
    }
    KAVViewControllers::requestErrorWithError(error);
}

// MARK: Table

std::vector<KAVTradeQueryViewController::Column> KAVTradeQueryViewController::shownColumns(bool firstLoad) const
{
    const bool newShares = firstLoad && m_flagForNewStock == 1;
    QueryColumnRules rules;
    // The tests for empty texts matter. An empty name is found in any text, so without its test
    // every unnamed column would be hidden, and an empty position name would equal an unnamed
    // column's.
    rules.skip = [&](const std::string& name, const std::string& title) {
        if ((!m_strPostionName.empty() && name == m_strPostionName) || (!name.empty() && m_strUnlist.find(name) != std::string::npos))
            return true;
        if (title == "定位串" || title.empty() || neverShown(name))
            return true;
        return newShares && (title == "错误号" || title == "错误信息" || title == "涨停价" || title == "跌停价");
    };
    rules.retitle = [&](const std::string& name, const std::string& title) {
        if (firstLoad && name == "ykbl")
            return std::string("盈亏比例");
        return newShares ? newShareTitle(title) : title;
    };
    auto fields = queryFieldsOf(*tableData);
    // Income and its ratio come third, in the order the answer gives them.
    if (firstLoad) {
        for (auto& field : fields) {
            if (field.first == "ykbl" || field.first == "income")
                rules.moves.push_back({ field.first, 2 });
        }
    }
    return collectQueryColumns(fields, rules);
}

void KAVTradeQueryViewController::putTitles(const std::vector<std::string>& titles)
{
    // With first column type 0 the fixed column takes two fields, otherwise one, and the remaining
    // titles head the scrolling part. Four titles then leave the last two for it; a single title
    // leaves none, since the minimum keeps the start inside the list.
    size_t first = m_tableView->myTableFirstColType() == 0 ? 2 : 1;
    std::vector<std::string> data(titles.begin() + std::min(first, titles.size()), titles.end());
    if (!titles.empty())
        m_tableView->setTitleName(titles.front());
    m_tableView->appendTopTitles(data);
}

void KAVTradeQueryViewController::loadTable()
{
    if (!tableData || !m_tableView)
        return;
    // Everything gathered from the former answer is reset before drawing: the page position, the
    // income total and the kept rows. Otherwise a refresh would add its incomes to the old total.
    indexStart = 0;
    indexOfRecord = 0;
    m_ZongYinkui = 0;
    m_pageRows.clear();
    m_tableView->RemoveAllContents();
    auto columns = shownColumns(true);
    if (m_flagForNewStock == 1 && columns.size() > 3)
        m_tableView->setM_flagForGudong(0);
    std::vector<std::string> titles;
    for (auto& column : columns)
        titles.push_back(column.title);
    putTitles(titles);
    appendRows(columns, 0, true);
    m_tableView->SetcolumnArrayWidth();
    size_t first = m_tableView->myTableFirstColType() == 0 ? 2 : 1;
    m_tableView->setappendTopTitles(std::vector<std::string>(titles.begin() + std::min(first, titles.size()), titles.end()));
    m_tableView->loadData();
    // An empty set leaves the grid with its titles alone, and the delegate hears nothing.
    if (tableData->rowsAffected() == 0)
        return;
    // The delegate receives the cells as drawn, with codes already turned into words; when paging,
    // these are the first page's rows only.
    if (auto delegate = m_delegate.lock())
        delegate->handleResponseData(m_pageRows, *this);
    if (m_flag_for_canFinancing == 1 && tableData->rowsAffected() > kPageRows)
        showPageToast(1);
}

void KAVTradeQueryViewController::appendRows(const std::vector<Column>& columns, int64_t from, bool firstLoad)
{
    const int64_t count = tableData->rowsAffected();
    const bool paging = m_flag_for_canFinancing == 1;
    const bool holdings = m_flag_for_myHold == 1 && m_flagForMyHoldFrame == 1;
    // Looked up once for all rows: a shown "~bsflag" column makes buy or sell decide the colours,
    // ahead of the sign column.
    bool bsflagShown = false;
    for (auto& column : columns)
        bsflagShown = bsflagShown || column.name == "~bsflag";
    int shown = 0;
    for (int64_t record = from; record < count; ++record) {
        if (paging && shown >= kPageRows)
            break;
        // textAt and cellText read the current record, so the cursor must move before any cell of
        // the row is read.
        tableData->moveToIndex(record);
        if (m_flagForRongzi == 1 && cellText("~market") == "前台未知交易所")
            continue;
        std::vector<std::string> cells;
        for (auto& column : columns) {
            std::string text = textAt(*tableData, column.field);
            if (column.name == "charge_type") {
                // An empty cell stays empty rather than reading as the front-end charge.
                if (!text.empty())
                    text = QueryCodes::chargeType(text);
            } else if (column.name == "market" && firstLoad) {
                // A column titled as the code shows the code; the others the market it names.
                if (column.title != "市场代码")
                    text = tradeMarketName(text).value_or(text);
            } else if (column.name == "income" && holdings) {
                // A text that is not a number counts as 0. The total adds the value as received,
                // not the two-decimal text, so rounding in the cells does not build up in it.
                double income = std::atof(text.c_str());
                text = unsignedZeroText(stringWithFormat("%.2f", income));
                m_ZongYinkui += static_cast<float>(income);
            } else {
                text = tradeFieldText(column.name, text);
            }
            cells.push_back(text);
        }
        // The total is reported once, at the last record, after the loop above has added that
        // record's own income.
        if (holdings && record == count - 1) {
            if (auto delegate = m_delegate.lock())
                delegate->responseMyHold(m_ZongYinkui);
        }

        std::vector<UIColor> colors;
        if (!firstLoad && !useDefaultColor) {
            colors.assign(columns.size(), UIColor::darkGrayColor());
        } else {
            // With useDefaultColor the sign column's colour is held back instead of being added in
            // its place, then put at the front, so the list still has one colour for each column.
            std::optional<UIColor> front;
            for (auto& column : columns) {
                if (bsflagShown) {
                    colors.push_back(cellText("~bsflag") == "买入" ? patternColour("stocklist_bg_red.png") : UIColor::rgb255(200, 216, 255));
                } else if (!m_strSignField.empty() && column.name == m_strSignField) {
                    float value = std::strtof(textAt(*tableData, column.field).c_str(), nullptr);
                    // A value no further than 0.000001 from zero is passed as exactly 0, so that
                    // tiny remainders are not coloured as a gain or a loss.
                    UIColor sign = getSignColor(std::fabs(value) > 0.000001f ? value : 0.0f);
                    if (useDefaultColor)
                        front = sign;
                    else
                        colors.push_back(sign);
                } else {
                    colors.push_back(greyPattern());
                }
            }
            if (front)
                colors.insert(colors.begin(), *front);
            if (!useDefaultColor)
                colors.assign(colors.size(), greyPattern());
            if (colors.size() > 1)
                colors[1] = colors[0];
        }

        std::string name = cells.empty() ? "" : cells[0];
        std::string code;
        size_t dataFrom = 1;
        // Two leading cells fill the fixed column here. Cells "A", "600000", "10.20" give name
        // "A", code "600000" and one data item; m_flag_for_Name swaps the first two.
        if (m_tableView->myTableFirstColType() == 0) {
            code = cells.size() > 1 ? cells[1] : "";
            if (m_flag_for_Name == 1)
                std::swap(name, code);
            dataFrom = 2;
        } else if (!columns.empty() && columns.front().name == "market" && columns.front().title == "市场代码") {
            // The single first column leaves out names of one character: a market code, one character
            // long, shows as its code.
            std::swap(name, code);
        }
        std::vector<std::string> items(cells.begin() + std::min(dataFrom, cells.size()), cells.end());
        m_tableView->appendRowItems(items, 100, name, code, colors);
        // Keeps all the cells in column order, leading ones included. The swaps above worked on
        // copies and do not show here.
        m_pageRows.push_back(cells);
        ++shown;
        // Under paging this counts the rows drawn so far, which is where PageDown starts the next
        // page.
        if (paging)
            ++indexOfRecord;
    }
}

void KAVTradeQueryViewController::showPageToast(int64_t page)
{
    int64_t count = tableData->rowsAffected();
    // Rounds up for a partly filled last page: if a page held 20 rows, 45 records would make 3
    // pages and 40 would make 2.
    int64_t pages = count / kPageRows + (count % kPageRows ? 1 : 0);
    UIToastView::showText(stringWithFormat("第%zd页，共%zd页", page, pages), UIColor::darkGrayColor(), view(), 0.7);
}

void KAVTradeQueryViewController::PageDown()
{
    // Once the count of drawn rows reaches the number of records, the last page is showing and
    // there is nothing to turn to.
    if (!tableData || !m_tableView || indexOfRecord >= tableData->rowsAffected())
        return;
    indexStart = indexOfRecord;
    rebuildPage();
}

void KAVTradeQueryViewController::PageUp()
{
    // No more than one page's rows drawn means that the first page is showing.
    if (!tableData || !m_tableView || indexOfRecord < kPageRows + 1)
        return;
    indexStart = indexStart - kPageRows;
    // appendRows counts on from this value, so it must go back together with the start. With pages
    // of 20 and 45 records, leaving the third page sets both to 20, and drawing the second brings
    // the count to 40.
    indexOfRecord = indexStart;
    rebuildPage();
}

void KAVTradeQueryViewController::rebuildPage()
{
    m_pageRows.clear();
    m_tableView->RemoveAllContents();
    auto columns = shownColumns(false);
    std::vector<std::string> titles;
    for (auto& column : columns)
        titles.push_back(column.title);
    putTitles(titles);
    appendRows(columns, indexStart, false);
    m_tableView->SetcolumnArrayWidth();
    size_t first = m_tableView->myTableFirstColType() == 0 ? 2 : 1;
    m_tableView->setappendTopTitles(std::vector<std::string>(titles.begin() + std::min(first, titles.size()), titles.end()));
    m_tableView->loadData();
    if (auto delegate = m_delegate.lock())
        delegate->handleResponseData(m_pageRows, *this);
    showPageToast(indexStart / kPageRows + 1);
}

// Reads whichever record the cursor is on; the caller moves it first. Without a set or a value the
// answer is an empty text.
std::string KAVTradeQueryViewController::cellText(const std::string& name) const
{
    return tableData ? tableData->toStringWithFieldName(name).value_or("") : "";
}

// MARK: Row actions

void KAVTradeQueryViewController::clickAtIndex(RMQTTableView&, int index)
{
    if (tableData)
        tableData->moveToIndex(index);
    if (m_flag_for_four_button == 1 && g_gridContentDragging == 0 && m_fourButtonBar) {
        CGRect frame = m_fourButtonBar->frame();
        // Places the bar at the tapped row as scrolled, and never above the view. If rows were 40
        // points high, row 3 with 50 points scrolled away would give 70, and row 0 would give -50,
        // raised to 0.
        frame.origin.y = std::max(0.0, index * RMQTTableView::kRowHeight - g_gridContentRestOffsetY);
        m_fourButtonBar->setFrame(frame);
        m_fourButtonBar->setHidden(false);
        view()->bringSubviewToFront(m_fourButtonBar.get());
        setFourBtnEnable(cellText("market") != "6");
    }
    // Stored before the two calls below, because responseNewStockClick finds its record through
    // it.
    m_selectedRowIndex = index;
    if (m_flagForDanBaoPingHuaZhuang == 1)
        onCommandOK();
    if (m_flagForNewStock == 1)
        responseNewStockClick();
}

void KAVTradeQueryViewController::setFourBtnEnable(bool enable)
{
    if (!m_fourButtonBar)
        return;
    // Only the first two buttons, buy and sell, are switched; the two that open the quote screen
    // keep working. A disabled button takes no touches, so its action does not run.
    for (int tag : { kFirstBarButtonTag, kFirstBarButtonTag + 1 }) {
        auto button = std::dynamic_pointer_cast<UIButton>(m_fourButtonBar->viewWithTag(tag));
        if (!button)
            continue;
        button->setBackgroundColor(enable ? barColour() : UIColor::lightGrayColor());
        button->setUserInteractionEnabled(enable);
    }
}

void KAVTradeQueryViewController::HideTemp()
{
    if (m_fourButtonBar && !m_fourButtonBar->isHidden())
        m_fourButtonBar->setHidden(true);
}

void KAVTradeQueryViewController::showFourButton(UIButton* sender)
{
    if (!sender || !tableData)
        return;
    // Gives 1 for buy, 2 for sell, 3 for the trend and 4 for the k line, the numbers setResoult
    // later chooses by.
    int which = sender->tag() - kFirstBarButtonTag + 1;
    if (which < 1 || which > 4)
        return;
    // The cursor may have moved since the tap, so it returns to the selected record before its
    // cells are read.
    tableData->moveToIndex(m_selectedRowIndex);
    StockForFourButton = std::make_shared<KAVStock>(cellText("stkcode"), cellText("stock_name"), cellText("~market") == "深圳" ? 1 : 2, 0);
    // Only a sale carries the account the shares are held in. The dictionary is kept between taps,
    // and its three entries are overwritten each time.
    if (which == 2) {
        if (!m_stockAccountInfo)
            m_stockAccountInfo = ValueDictionary();
        for (const char* key : { "~market", "market", "secuid" })
            m_stockAccountInfo->set(key, Value(cellText(key)));
    }
    m_flag_for_distinguish_fou_button = which;
    m_flag_for_buyAndSell = 1;
    CheckText(StockForFourButton->code());
}

void KAVTradeQueryViewController::CheckText(const std::string& code)
{
    bool letter = std::any_of(code.begin(), code.end(), [](char c) { return c >= 'A' && c <= 'Z'; });
    // A code of 2 to 4 characters with a capital letter is looked up as type 2, others as type 1:
    // "A1" gives 2, "600000" and "ab" give 1.
    int type = code.size() >= 2 && code.size() <= 4 && letter ? 2 : 1;
    // The code comes from an answer: it must not add pairs to the lookup.
    _reqstr = stringWithFormat("tc_mfuncno=31000&tc_sfuncno=10&type=%d&pattern=%@&offset=%d&count=%d", type, plainParameterValue(code), 0, 20);
    // Must be set before makeRequest, as buildRequestString and the reading of the answer both go
    // by it.
    m_flag_for_buyAndSell = 1;
    makeRequest();
}

void KAVTradeQueryViewController::parseLookupAnswer(const Bytes& data)
{
    // Every lookup answer ends the lookup, so the next request is the list again.
    m_flag_for_buyAndSell = 0;
    HideTemp();
    auto sets = KAVTCRS::buildMuTableTCRSWithData(data);
    if (sets.empty()) {
        showAlertMessage("数据解析错误", std::nullopt);
        return;
    }
    auto& set = *sets[0];
    if (set.isError()) {
        showAlertMessage(set.getError(), std::nullopt);
        return;
    }
    std::vector<std::shared_ptr<KAVStock>> stocks;
    // A set without records skips the loop, and setResoult then gets an empty list and opens
    // nothing.
    for (bool more = set.fetchFirst(); more; more = set.fetchNext()) {
        auto stock = std::make_shared<KAVStock>(set.toStringWithFieldName("code").value_or(""), set.toStringWithFieldName("name").value_or(""),
            set.toIntWithFieldName("exchid"), set.toIntWithFieldName("classid"));
        stock->setPycode(set.toStringWithFieldName("pycode"));
        stocks.push_back(stock);
    }
    setResoult(stocks);
}

void KAVTradeQueryViewController::setResoult(const std::vector<std::shared_ptr<KAVStock>>& stocks)
{
    // parseLookupAnswer has done both already; repeating them here keeps the lookup closed when
    // stocks are handed over directly.
    m_flag_for_buyAndSell = 0;
    HideTemp();
    if (!StockForFourButton)
        return;
    const std::string code = StockForFourButton->code();
    switch (m_flag_for_distinguish_fou_button) {
    case 1:
    case 2:
        for (auto& stock : stocks) {
            // The lookup searches by pattern and may bring other codes too, so only an exact match
            // goes on to the order.
            if (stock->code() != code)
                continue;
            if (m_flag_for_distinguish_fou_button == 1)
                tradeWithStockForTrade(stock, 0, 0, Value());
            else
                tradeWithStockForTrade(stock, 1, 0, m_stockAccountInfo ? Value(*m_stockAccountInfo) : Value());
        }
        return;
    case 3:
    case 4: {
        // The name is compared as well as the code, because the same code can stand for different
        // securities in the two markets.
        auto match = std::find_if(stocks.begin(), stocks.end(),
            [&](const std::shared_ptr<KAVStock>& s) { return s->code() == code && s->name() == StockForFourButton->name(); });
        if (match == stocks.end())
            return;
        auto stock = std::make_shared<KAVStock>((*match)->code(), (*match)->name(), (*match)->marketID(), (*match)->typeID());
        if ((*match)->hasPycode())
            stock->setPycode((*match)->pycode());
        auto detail = KAVScreenRegistry::makeScreen("RMQTKLineViewController");
        // The stock is handed over before the screen is pushed. When the registry gives no screen
        // the cast answers null too, and the push below is skipped.
        if (auto* services = dynamic_cast<RMQTKLineViewControllerServices*>(detail.get()))
            services->initWithKAVStock(stock);
        if (m_flag_for_distinguish_fou_button == 4)
            g_kLineShowFlag = 1;
        if (detail)
            pushControllerOnMainNavigation(detail);
        return;
    }
    default:
        return;
    }
}

void KAVTradeQueryViewController::responseNewStockClick()
{
    if (!tableData)
        return;
    // The cells copied below must come from the tapped row, wherever the cursor has been since.
    tableData->moveToIndex(m_selectedRowIndex);
    // Popped without animation, so the order screen pushed further down does not meet a transition
    // still running.
    if (auto stack = KAVMainNavigation::navigationController())
        stack->popViewControllerAnimated(false);
    ValueDictionary share;
    for (const char* key : { "stock_name", "stkcode", "market", "last_price", "high_amount", "low_amount", "buy_unit" })
        share.set(key, Value(cellText(key)));
    if (auto delegate = m_delegate.lock()) {
        // A delegate that answers true has taken the share over. Otherwise the order screen opens,
        // but only where m_flagForWhichNewStock is 1.
        if (delegate->selectStockForNew(share))
            return;
    }
    if (m_flagForWhichNewStock != 1)
        return;
    auto order = KAVScreenRegistry::makeScreen("KAVNewStockTradeController");
    if (!order)
        return;
    // Asking for the view loads it, so whatever the order screen does on loading is done before
    // the share is announced.
    order->view()->setFrame(CGRectMake(0, 0, UIScreen::mainScreen().bounds().size.width, UIScreen::mainScreen().applicationFrame().size.height));
    if (auto stack = KAVMainNavigation::navigationController())
        stack->pushViewController(order, false);
    // Posted last because a notification reaches only observers registered at that moment; sent
    // before the screen exists, it would be lost to it.
    NSNotificationCenter::defaultCenter().postNotificationName("Notification_GetStockInfo", nullptr, share);
}
