/*
 * Runs a paged fund search on one table. A key from the on-screen keyboard resets the paging state
 * and sends the upper-cased text through CheckText, which stores the request string and starts the
 * request; parsResponseWithData turns the reply into rows and decides which pull strips stand. A
 * pulled strip comes back through beginToReloadData, which after a delay moves the page number and
 * sends the same key again. The requested page (m_pageNum, m_offset) runs ahead of the page the
 * rows hold (m_shownPage) until a reply is accepted, and failures roll it back. eRefreshDirect
 * tells the reply handler what was asked: -1 a new search, 0 the page before, 1 the page after.
 */
#include "trade/Funds/RMQTFoundSeachViewController.h"

#include "market/RMQTStockFinderViewController.h"
#include "network/KAVMainNavigation.h"
#include "network/KAVNetwork.h"
#include "network/KAVTCRS.h"
#include "network/LinkParameters.h"
#include "network/SharedFunctions.h"
#include "platform/foundation/PerformRequest.h"
#include "platform/foundation/StringUtilities.h"
#include "platform/foundation/TextEncoding.h"
#include "platform/graphics/NSAttributedString.h"
#include "platform/graphics/UIImage.h"
#include "platform/services/AnalyticsClient.h"
#include "platform/ui/UIAlertView.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UIScreen.h"
#include "trade/Funds/RMQTFoundDetailViewController.h"
#include "uikit/RMQTFingerboard.h"

#include <algorithm>

namespace {

// Shared by the scheduling in beginToReloadData and the cancel in returnFromKeyboard; both need
// the same name, or a waiting page turn would still fire after a new search.
constexpr const char* kSearchPageCall = "fundSearchPage";
constexpr const char* kFoundCellIdentifier = "foundCell";

}

RMQTFoundSeachViewController::~RMQTFoundSeachViewController()
{
    // Requests are registered by this object's address, so they are dropped before that address
    // becomes invalid.
    KAVNetwork::shareNetwork().cancelAllRequestOfTheObject(this);
}

// MARK: Views

void RMQTFoundSeachViewController::viewWillDidLoad()
{
    setTitle("基金查询");
    setNavigationBackButton();
    const CGRect screen = UIScreen::mainScreen().bounds();
    const double width = screen.size.width;

    auto strip = std::make_shared<UIImageView>(CGRectMake(0, 0, width, 40));
    strip->setImage(UIImage::imageNamed("submenu_bg.png"));
    strip->setUserInteractionEnabled(true);
    contentView->addSubview(strip);

    m_keyboard = std::make_shared<RMQTFingerboard>(1);
    m_keyboard->setDelegate(std::static_pointer_cast<KeyBoardDelegate>(self()));
    m_keyboard->setFrame(CGRectMake(0, 0, width, 216));

    // Fills x 10 to 18 in front of the field, which starts at 18, so both read as one white box
    // with a left margin.
    auto white = std::make_shared<UIView>(CGRectMake(10, 2, 8, 34));
    white->setBackgroundColor(UIColor::whiteColor());
    contentView->addSubview(white);

    // At width 320 both limits give 295; wider screens keep 295, narrower ones shrink the field
    // with the screen.
    m_field = std::make_shared<UITextField>(CGRectMake(18, 2, std::min(295.0, width - 25), 34));
    m_field->setBackgroundColor(UIColor::whiteColor());
    m_field->setEnabled(true);
    auto icon = std::make_shared<UIImageView>(UIImage::imageNamed("search_edittext_left_icon.png"));
    icon->setFrame(CGRectMake(0, 0, 20, 20));
    m_field->setLeftView(icon);
    m_field->setLeftViewMode(UITextFieldViewMode::Always);
    m_field->setTextColor(UIColor::blackColor());
    m_field->setFont(UIFont::systemFontOfSize(18));
    m_field->setClearButtonMode(UITextFieldViewMode::WhileEditing);
    m_field->setContentVerticalAlignment(UIControlContentVerticalAlignment::Center);
    m_field->setPlaceholder("输入基金代码或拼音首字母");
    m_field->setDelegate(std::static_pointer_cast<UITextFieldDelegate>(self()));
    m_field->setInputView(m_keyboard);
    contentView->addSubview(m_field);

    // Starts under the 40-point strip and takes what is left of the screen: at height 568 that is
    // 568 - 104 = 464.
    m_table = std::make_shared<UITableView>(CGRectMake(0, 40, width, screen.size.height - 20 - 40 - 44), UITableViewStyle::Plain);
    m_table->setSeparatorStyle(UITableViewCellSeparatorStyle::None);
    m_table->setBackgroundColor(UIColor::whiteColor());
    m_table->setShowsVerticalScrollIndicator(false);
    m_table->setSeparatorInset(UIEdgeInsetsZero);
    m_table->setDelegate(std::static_pointer_cast<UITableViewDelegate>(self()));
    m_table->setDataSource(std::static_pointer_cast<UITableViewDataSource>(self()));
    contentView->addSubview(m_table);

    // Comes last, when the field already has its input view and is in the view tree, so the fund
    // keyboard is the one that opens.
    m_field->becomeFirstResponder();
}

void RMQTFoundSeachViewController::viewWillAppear(bool animated)
{
    KAVViewControllers::viewWillAppear(animated);
    AnalyticsClient::shared().event("StockSearch", "股票查询");
}

// MARK: Keyboard

std::string RMQTFoundSeachViewController::getText()
{
    return m_field ? m_field->text() : std::string();
}

int RMQTFoundSeachViewController::getInputMode() const
{
    // Without a keyboard the mode counts as 0, the mode in which setText cuts the text.
    return m_keyboard ? m_keyboard->inputMode() : 0;
}

void RMQTFoundSeachViewController::setText(const std::string& text)
{
    if (!m_field)
        return;
    // Counted in UTF-16 units: "0001234" becomes "000123", while six characters pass unchanged.
    if (getInputMode() == 0 && utf16Length(text) >= 6)
        m_field->setText(utf16Substring(text, 0, 6));
    else
        m_field->setText(text);
}

void RMQTFoundSeachViewController::clearInputContent()
{
    if (m_field)
        m_field->setText("");
}

void RMQTFoundSeachViewController::KeyboardHidded()
{
    if (m_field)
        m_field->endEditing(true);
}

// Starts a new search from page 0. The waiting page turn is cancelled and the strips are released
// before the empty-text check, so they stop loading even when there is nothing to search for.
void RMQTFoundSeachViewController::returnFromKeyboard(UIView&)
{
    m_pageNum = 0;
    m_offset = 0;
    eRefreshDirect = -1;
    // A search typed while a page turn waits replaces it.
    PerformRequest::cancelPreviousPerformRequestsWithTarget(owner(), kSearchPageCall);
    endFailedStep();
    if (getText().empty()) {
        auto alert = std::make_shared<UIAlertView>("温馨提示", "请输入代码", std::weak_ptr<UIAlertViewDelegate>(), "确定");
        alert->show();
        return;
    }
    // Upper case lets initials typed in small letters match the pinyin pattern. Page turns send
    // this stored key and not the field's text, so editing the field cannot mix two searches.
    m_searchKey = uppercaseString(getText());
    CheckText(m_searchKey);
}

// MARK: Request and reply

std::string RMQTFoundSeachViewController::searchRequest(const std::string& text, int64_t offset)
{
    // Typed text never changes the request's structure.
    const std::string content = plainParameterValue(text);
    // The initials search carries the paging: page 2 asks for offset=40 and count=20.
    if (RMQTStockFinderViewController::isInitialsPattern(text))
        return "tc_mfuncno=504&tc_sfuncno=45&itype=0&Content=" + content + "&offset=" + std::to_string(offset) + "&count="
            + std::to_string(kPageSize);
    return "tc_mfuncno=504&tc_sfuncno=45&itype=1&Content=" + content;
}

void RMQTFoundSeachViewController::CheckText(const std::string& text)
{
    // Must be set before makeRequest, since buildRequestString hands back whatever _reqstr holds.
    _reqstr = searchRequest(text, m_offset);
    makeRequest();
}

void RMQTFoundSeachViewController::parsResponseWithData(const Bytes& data, int)
{
    auto sets = KAVTCRS::buildMuTableTCRSWithData(data);
    if (sets.empty()) {
        auto alert = std::make_shared<UIAlertView>("数据解析错误", "", std::weak_ptr<UIAlertViewDelegate>(), "确定");
        alert->show();
        searchFailed();
        return;
    }
    // The rows, or the error, are read from the first result set; any further sets are ignored.
    auto& set = *sets[0];
    if (set.isError()) {
        showAlertMessage(set.getError(), std::nullopt);
        searchFailed();
        return;
    }
    std::vector<std::shared_ptr<KAVStock>> found;
    for (int row = 0; row < set.rowsAffected(); ++row) {
        set.moveToIndex(row);
        // A missing field becomes an empty string, so the row still counts towards the full-page
        // test below.
        found.push_back(std::make_shared<KAVStock>(set.toStringWithFieldName("code").value_or(""), set.toStringWithFieldName("jc").value_or(""), 0, 0));
    }
    // A next page with nothing in it: the rows stay where they are, with their page number, and the strip
    // below goes, since no page follows them.
    if (eRefreshDirect == 1 && found.empty()) {
        // Example: page 1 is shown and the turn to page 2 comes back empty, so the number returns
        // to 1 and the offset to 20.
        searchFailed();
        m_strips.removeFooterView();
        return;
    }
    // Set once the reply is accepted; from here on a failed turn falls back to this page.
    m_shownPage = m_pageNum;
    setResoult(std::move(found));
    // The row count is the one sign of further pages: 20 rows bring both strips, 19 remove them.
    // With exactly 40 hits page 1 is still full and offers page 2, whose empty reply is handled
    // above.
    if (resoult.size() == size_t(kPageSize)) {
        createHeaderView();
        setFooterView();
    } else {
        m_strips.removeHeaderAndFooterView();
    }
    // A new search (-1) needs neither call, because returnFromKeyboard has already ended any
    // loading state.
    if (eRefreshDirect == 1)
        downRefreshFinished();
    else if (eRefreshDirect == 0)
        upRefreshFinished();
    m_strips.showPage(*m_table, eRefreshDirect == 0 && m_pageTurnedBack);
}

void RMQTFoundSeachViewController::requestErrorWithError(const NSError& error)
{
    searchFailed();
    KAVViewControllers::requestErrorWithError(error);
}

// Puts the requested page back to the shown one: if the turn from page 2 to 3 fails, the number
// returns from 3 to 2 and the offset from 60 to 40.
void RMQTFoundSeachViewController::searchFailed()
{
    m_pageNum = m_shownPage;
    m_offset = m_pageNum * kPageSize;
    endFailedStep();
}

void RMQTFoundSeachViewController::endFailedStep()
{
    if (!_reloading)
        return;
    // Cleared before the strips are told, so that qxwRefreshTableDataSourceIsLoading already
    // answers false if they ask meanwhile.
    _reloading = false;
    if (m_table)
        m_strips.finishLoading(*m_table);
}

void RMQTFoundSeachViewController::setResoult(std::vector<std::shared_ptr<KAVStock>> results)
{
    resoult = std::move(results);
    if (m_table)
        m_table->reloadData();
}

// MARK: Page turns

void RMQTFoundSeachViewController::beginToReloadData(int position)
{
    // Set at once and not after the delay, so the strips see a load under way during the
    // two-second wait as well.
    _reloading = true;
    // The delayed block holds the screen weakly: if it has been closed by then, the block does
    // nothing.
    std::weak_ptr<RMQTFoundSeachViewController> weak = self();
    PerformRequest::performAfterDelay(owner(), kPageDelay, [weak, position] {
        if (auto screen = weak.lock()) {
            if (position == 0)
                screen->upRefreshTableView();
            else if (position == 1)
                screen->downRefreshTableView();
        }
    }, kSearchPageCall);
}

void RMQTFoundSeachViewController::upRefreshTableView()
{
    // Read before the number changes: from page 1 it is true and page 0 is loaded; from page 0 it
    // is false and page 0 is loaded again. One line later, page 1 would give false too.
    m_pageTurnedBack = m_pageNum > 0;
    m_pageNum = std::max<int64_t>(0, m_pageNum - 1);
    m_offset = m_pageNum * kPageSize;
    eRefreshDirect = 0;
    CheckText(m_searchKey);
}

void RMQTFoundSeachViewController::downRefreshTableView()
{
    // Moves ahead of the reply, from page 0 to page 1 with offset 20; searchFailed takes it back
    // if the reply is unusable.
    m_pageNum += 1;
    m_offset = m_pageNum * kPageSize;
    eRefreshDirect = 1;
    CheckText(m_searchKey);
}

void RMQTFoundSeachViewController::downRefreshFinished()
{
    // Taken out first, so finishReloadingData finds no footer to place again and the row count in
    // finishedLoadData alone decides whether it returns.
    m_strips.removeFooterView();
    finishedLoadData();
}

void RMQTFoundSeachViewController::finishedLoadData()
{
    finishReloadingData();
    // A page that does not hold 20 is the last: no strip offers a page after it.
    if (resoult.size() == size_t(kPageSize))
        setFooterView();
}

void RMQTFoundSeachViewController::finishReloadingData()
{
    _reloading = false;
    m_strips.finishLoading(*m_table);
    // Only a footer that stands in the list is placed again: one taken out for a short page stays out.
    if (m_strips.footerShown())
        setFooterView();
}

void RMQTFoundSeachViewController::createHeaderView()
{
    m_strips.createHeaderView(*m_table, std::static_pointer_cast<QXWRefreshTableDelegate>(self()));
}

void RMQTFoundSeachViewController::setFooterView()
{
    m_strips.setFooterView(*m_table, std::static_pointer_cast<QXWRefreshTableDelegate>(self()));
}

void RMQTFoundSeachViewController::scrollViewDidScroll(UIScrollView& scrollView)
{
    m_strips.didScroll(scrollView);
    // Only the customer's drag takes the keyboard away: the list's own moves (a new search shown from the
    // top, a page shown, the spring back under a strip) leave it up, so the next key is not a tap on a row.
    if (scrollView.isDragging())
        KeyboardHidded();
}

void RMQTFoundSeachViewController::scrollViewDidEndDragging(UIScrollView& scrollView, bool)
{
    m_strips.didEndDragging(scrollView);
}

// MARK: Rows

std::shared_ptr<UITableViewCell> RMQTFoundSeachViewController::cellForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath)
{
    auto cell = tableView.dequeueReusableCellWithIdentifier(kFoundCellIdentifier);
    if (!cell) {
        cell = std::make_shared<UITableViewCell>(UITableViewCellStyle::Default, kFoundCellIdentifier);
        cell->textLabel()->setFont(getDefaultFont());
        // Added when the cell is created, so reused cells do not collect lines. At 49.5 with
        // height 0.5 it ends on the 50-point row's lower edge.
        auto line = std::make_shared<UIView>(CGRectMake(5, 49.5, tableView.frame().size.width - 10, 0.5));
        line->setBackgroundColor(UIColor::rgb255(238, 238, 238));
        cell->contentView()->addSubview(line);
    }
    if (indexPath.row < 0 || size_t(indexPath.row) >= resoult.size())
        return cell;
    const auto& fund = *resoult[size_t(indexPath.row)];
    if (!fund.code().empty()) {
        NSAttributedString text(fund.code() + "\t\t");
        // Reddens as many leading characters of the code as the key has: key "0001" marks four of
        // "000123". The smaller length keeps the range inside the code when the key is longer.
        text.addAttributes({ .foregroundColor = UIColor::redColor() }, NSMakeRange(0, std::min(utf16Length(m_searchKey), utf16Length(fund.code()))));
        text.append(NSAttributedString(fund.name(), { .foregroundColor = UIColor::grayColor() }));
        cell->textLabel()->setAttributedText(text);
    }
    return cell;
}

void RMQTFoundSeachViewController::didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath)
{
    tableView.deselectRowAtIndexPath(indexPath, true);
    if (indexPath.row < 0 || size_t(indexPath.row) >= resoult.size())
        return;
    // Copies the shared pointer, so the fund outlives any change of the result list during the
    // navigation below.
    const auto fund = resoult[size_t(indexPath.row)];
    if (!m_fromDetail) {
        pushControllerOnMainNavigation(std::make_shared<RMQTFoundDetailViewController>(fund->name(), fund->code()));
        return;
    }
    auto stack = KAVMainNavigation::navigationController();
    if (!stack)
        return;
    // Keeps this screen alive while the stack lets go of it.
    auto keep = self();
    stack->popViewControllerAnimated(true);
    // After the pop the top is the screen that lay below this one. If it is not a fund detail, the
    // choice has no further effect.
    if (auto detail = std::dynamic_pointer_cast<RMQTFoundDetailViewController>(stack->topViewController())) {
        // Set here because resetInitWithFoundName leaves the title to its caller.
        detail->setTitle(fund->name());
        detail->resetInitWithFoundName(fund->name(), fund->code());
    }
}
