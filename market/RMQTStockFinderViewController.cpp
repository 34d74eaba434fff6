/*
 * Turns typed text into a stock search, shows the reply as table rows and hands the chosen stock
 * on. Text arrives through fieldTextChanged or the keyboard, returnFromKeyboard makes it the
 * search key, CheckText builds the request and parsResponseWithData replaces the rows. Page turns
 * repeat the search with the same key at another offset, after a delay, and eRefreshDirect tells
 * the reply which kind it answers: -1 a new search, 0 a pull down, 1 a pull up. Watch-list uploads
 * share the same request and reply methods, so m_flagForZiXuan has to say which of the two is
 * under way.
 */
#include "market/RMQTStockFinderViewController.h"

#include "market/MarketLists.h"
#include "market/RMQTStockFinderTableViewCell.h"
#include "market/RMQTYuJingEditViewController.h"
#include "network/KAVMainNavigation.h"
#include "network/KAVNetwork.h"
#include "network/KAVStock.h"
#include "network/KAVTCRS.h"
#include "network/KAVUIFactory.h"
#include "network/KAVUserDefoult.h"
#include "network/LinkParameters.h"
#include "network/SharedFunctions.h"
#include "network/WatchLists.h"
#include "platform/foundation/PerformRequest.h"
#include "platform/foundation/StringUtilities.h"
#include "platform/foundation/TextEncoding.h"
#include "platform/graphics/UIImage.h"
#include "platform/services/AnalyticsClient.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UIScreen.h"
#include "shell/ShellScreens.h"
#include "uikit/RMQTFingerboard.h"

#include <algorithm>

namespace {

// Page turns are scheduled under this name and cancelled by it, so beginToReloadData and
// stopPageTurn must use the same one.
constexpr const char* kPageCall = "reloadPage";

// The search text as the request may carry it: letters and digits only, so that nothing typed or pasted
// into the field changes the request's structure.
std::string searchPattern(const std::string& text)
{
    // The test goes byte by byte, so each byte of a Chinese character is dropped too; "600
    // 519&x=1" becomes "600519x1".
    std::string pattern;
    for (char c : text)
        if ((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))
            pattern += c;
    return pattern;
}

}

void RMQTStockFinderViewController::openForOrderForm(std::weak_ptr<RMQTStockFinderViewControllerDelegate> delegate, bool hkTrade)
{
    auto finder = make();
    finder->setTitle("股票查询");
    // The finder holds the delegate weakly: it does not keep the order form alive, and once the
    // form is gone delegate() gives null.
    finder->setDelegate(std::move(delegate));
    finder->setM_isHKTrade(hkTrade);
    pushControllerOnMainNavigation(finder);
}

void RMQTStockFinderViewController::popFromMainNavigation()
{
    // With no stack, an empty one or another screen on top nothing is popped, so a caller need not
    // check whether the finder is still showing.
    if (auto stack = KAVMainNavigation::navigationController(); stack && stack->topViewController()
        && dynamic_cast<RMQTStockFinderViewController*>(stack->topViewController().get()))
        stack->popViewControllerAnimated(true);
}

RMQTStockFinderViewController::~RMQTStockFinderViewController()
{
    KAVNetwork::shareNetwork().cancelAllRequestOfTheObject(this);
}

// MARK: Views

void RMQTStockFinderViewController::viewWillDidLoad()
{
    setTitle("股票查询");
    setNavigationBackButton();
    const CGRect screen = UIScreen::mainScreen().bounds();
    const double width = screen.size.width;

    auto band = std::make_shared<UIImageView>(CGRectMake(0, 0, width, 40));
    band->setBackgroundColor(UIColor::rgb255(43, 43, 43));
    band->setUserInteractionEnabled(true);
    inputcodeBG = band;
    contentView->addSubview(band);
    auto strip = std::make_shared<UIView>(CGRectMake(10, 2, 8, 34));
    strip->setBackgroundColor(UIColor::whiteColor());
    band->addSubview(strip);

    m_field = std::make_shared<UITextField>(CGRectMake(18, 2, width - 25, 34));
    m_field->setBackgroundColor(UIColor::whiteColor());
    m_field->setTextColor(UIColor::blackColor());
    m_field->setFont(UIFont::systemFontOfSize(18));
    m_field->setPlaceholder("输入股票代码或拼音首字母");
    m_field->setClearButtonMode(UITextFieldViewMode::WhileEditing);
    auto icon = std::make_shared<UIImageView>(UIImage::imageNamed("search_edittext_left_icon.png"));
    icon->setFrame(CGRectMake(0, 0, 20, 20));
    m_field->setLeftView(icon);
    m_field->setLeftViewMode(UITextFieldViewMode::Always);
    m_field->setContentVerticalAlignment(UIControlContentVerticalAlignment::Center);
    // self() needs a finder owned by a shared_ptr, so one must come from make() before its view
    // loads.
    m_field->setDelegate(std::static_pointer_cast<UITextFieldDelegate>(self()));
    m_field->addTarget(this, &RMQTStockFinderViewController::fieldTextChanged, UIControlEventEditingChanged);
    band->addSubview(m_field);

    m_board = std::make_shared<RMQTFingerboard>(1);
    m_board->setDelegate(std::static_pointer_cast<KeyBoardDelegate>(self()));
    m_board->setUserInteractionEnabled(true);
    m_board->setFrame(CGRectMake(0, view()->frame().size.height - 216, width, 216));
    // The board replaces the standard keyboard for this field, which is why it is built before the
    // field takes the focus below.
    m_field->setInputView(m_board);

    m_table = std::make_shared<UITableView>(CGRectMake(0, 40, width, screen.size.height - 104), UITableViewStyle::Plain);
    m_table->setBackgroundColor(UIColor::whiteColor());
    m_table->setSeparatorStyle(UITableViewCellSeparatorStyle::None);
    m_table->setShowsVerticalScrollIndicator(false);
    m_table->setSeparatorInset(UIEdgeInsetsZero);
    m_table->setRowHeight(44);
    m_table->setDelegate(std::static_pointer_cast<UITableViewDelegate>(self()));
    m_table->setDataSource(std::static_pointer_cast<UITableViewDataSource>(self()));
    contentView->addSubview(m_table);

    m_field->becomeFirstResponder();
}

void RMQTStockFinderViewController::viewWillAppear(bool animated)
{
    UIViewController::viewWillAppear(animated);
    AnalyticsClient::shared().event("StockSearch", "股票查询");
}

// MARK: Keyboard

std::string RMQTStockFinderViewController::getText()
{
    return m_field ? m_field->text() : std::string();
}

int RMQTStockFinderViewController::getInputMode() const
{
    // Without a board the mode reads as 0, the one in which setText cuts the text to six
    // characters.
    return m_board ? m_board->inputMode() : 0;
}

void RMQTStockFinderViewController::setText(const std::string& text)
{
    if (!m_field)
        return;
    // In mode 0 "6005190" is cut to "600519"; in another mode the text goes in whole.
    if (getInputMode() == 0 && utf16Length(text) >= 6)
        m_field->setText(utf16Substring(text, 0, 6));
    else
        m_field->setText(text);
    // From two characters on the keyboard searches the text; a shorter one has no rows.
    if (utf16Length(m_field->text()) < 2)
        clearResults();
}

void RMQTStockFinderViewController::fieldTextChanged()
{
    // A single character never starts a search: it clears the rows left from the longer text
    // before it.
    if (utf16Length(getText()) >= 2 && m_board)
        returnFromKeyboard(*m_board);
    else
        clearResults();
}

void RMQTStockFinderViewController::clearResults()
{
    stopPageTurn();
    // The empty key also makes parsResponseWithData ignore a reply that arrives later, which would
    // otherwise fill the cleared list again.
    m_searchKey.clear();
    resoult.clear();
    if (m_table)
        m_table->reloadData();
    removeHeaderAndFooterView();
}

void RMQTStockFinderViewController::returnFromKeyboard(UIView&)
{
    m_pageNum = 0;
    m_offset = 0;
    // Marks the coming reply as that of a new search, so that an empty result empties the list
    // instead of being taken for a missing next page.
    eRefreshDirect = -1;
    stopPageTurn();
    // Upper case matters beyond looks: isInitialsPattern counts only A to Z, so typed "gzmt" has
    // to become "GZMT" to be searched as initials.
    const std::string pattern = uppercaseString(searchPattern(getText()));
    // Text made only of other characters, Chinese for instance, filters down to nothing and gets
    // the prompt instead of a request.
    if (pattern.empty()) {
        showAlertMessage(std::string("温馨提示"), std::string("请输入代码"));
        return;
    }
    m_searchKey = pattern;
    CheckText(m_searchKey);
}

void RMQTStockFinderViewController::clearInputContent()
{
    if (m_field)
        m_field->setText("");
    clearResults();
}

void RMQTStockFinderViewController::KeyboardHidded()
{
    if (m_field)
        m_field->endEditing(true);
}

// MARK: Request and reply

bool RMQTStockFinderViewController::isInitialsPattern(const std::string& pattern)
{
    const size_t length = utf16Length(pattern);
    // "GZMT" and "60A" pass; "600519" has no letter and "GZMTX" is too long, so both are searched
    // with type 1.
    return length >= 2 && length <= 4 && std::any_of(pattern.begin(), pattern.end(), [](char c) { return c >= 'A' && c <= 'Z'; });
}

std::string RMQTStockFinderViewController::searchRequest(const std::string& pattern, int64_t offset)
{
    // The type is judged on the pattern as passed, so callers give it in upper case. "GZMT" at
    // offset 20 yields type=2, pattern=GZMT, offset=20 and count=20.
    const int type = isInitialsPattern(pattern) ? 2 : 1;
    return "tc_mfuncno=31000&tc_sfuncno=10&type=" + std::to_string(type) + "&pattern=" + searchPattern(pattern)
        + "&offset=" + std::to_string(offset) + "&count=" + std::to_string(kPageSize);
}

void RMQTStockFinderViewController::CheckText(const std::string& text)
{
    // Kept as a member because makeRequest takes no text; buildRequestString hands it out.
    _reqstr = searchRequest(text, m_offset);
    makeRequest();
}

std::optional<std::string> RMQTStockFinderViewController::buildRequestString()
{
    if (m_flagForZiXuan == 1)
        return watchListUploadRequest();
    return _reqstr;
}

void RMQTStockFinderViewController::parsResponseWithData(const Bytes& data, int)
{
    // The upload's reply is not read. It only ends the upload state, so that the next reply counts
    // as a search again.
    if (m_flagForZiXuan == 1) {
        m_flagForZiXuan = 0;
        return;
    }
    // The text was changed to one that searches nothing after this search went out.
    if (m_searchKey.empty())
        return;
    auto sets = KAVTCRS::buildMuTableTCRSWithData(data);
    if (sets.empty()) {
        // The page number goes back before the alert, as in the other failure paths, so the next
        // pull starts from the page still shown.
        searchFailed();
        showAlertMessage(std::string("数据解析错误"), std::nullopt);
        return;
    }
    auto& set = *sets[0];
    if (set.isError()) {
        searchFailed();
        showAlertMessage(set.getError(), std::nullopt);
        return;
    }
    std::vector<std::shared_ptr<KAVStock>> found;
    for (int i = 0; i < set.rowsAffected(); ++i) {
        set.moveToIndex(i);
        // A missing code or name becomes an empty string. A record without a code still takes a
        // row, which setStock then leaves without labels.
        auto stock = std::make_shared<KAVStock>(set.toStringWithFieldName("code").value_or(""), set.toStringWithFieldName("name").value_or(""),
            set.toIntWithFieldName("exchid"), set.toIntWithFieldName("classid"));
        stock->setPycode(set.toStringWithFieldName("pycode"));
        // In connect-only mode just market 6 is kept, the one whose rows carry the "market_hgt"
        // badge.
        if (m_hkTrade && stock->marketID() != 6)
            continue;
        found.push_back(stock);
    }
    // A next page with nothing to show: the rows stay where they are, with their page number, and the
    // strip below goes, since no page follows them.
    if (eRefreshDirect == 1 && found.empty()) {
        searchFailed();
        removeFooterView();
        return;
    }
    // Set only when the rows really change, which makes it the page searchFailed can return to.
    m_shownPage = m_pageNum;
    resoult = std::move(found);
    m_table->reloadData();
    const bool fullPage = resoult.size() == size_t(kPageSize);
    if (fullPage) {
        createHeaderView();
        setFooterView();
    } else {
        removeHeaderAndFooterView();
    }
    // After a pull up the footer is taken out first, so finishReloadingData finds none to place
    // again; a full page gets it back right after.
    if (eRefreshDirect == 1)
        removeFooterView();
    // A new search skips this: stopPageTurn already ended any loading before the search went out.
    if (eRefreshDirect != -1) {
        finishReloadingData();
        // A page that does not hold 20 is the last: no strip offers a page after it, also after a turn.
        if (fullPage)
            setFooterView();
    }
    // The second argument is true only when a pull down led to an earlier page; loading page 0
    // again passes false.
    m_strips.showPage(*m_table, eRefreshDirect == 0 && m_pageTurnedBack);
}

// MARK: Page turns

void RMQTStockFinderViewController::qxwRefreshTableDidTriggerRefresh(int position)
{
    beginToReloadData(position);
}

std::optional<NSDate> RMQTStockFinderViewController::qxwRefreshTableDataSourceLastUpdated(UIView&)
{
    // No time of the last refresh is kept; a strip that asks gets the current time.
    return NSDate::date();
}

void RMQTStockFinderViewController::beginToReloadData(int position)
{
    // From here qxwRefreshTableDataSourceIsLoading answers yes, until finishReloadingData or
    // stopPageTurn resets it.
    _reloading = true;
    std::weak_ptr<RMQTStockFinderViewController> weak = self();
    // The page number changes only when the delay is over, so a turn cancelled while waiting
    // leaves no page state to undo. The weak pointer lets the finder be destroyed meanwhile; the
    // call then does nothing.
    PerformRequest::performAfterDelay(owner(), kPageDelay, [weak, position] {
        if (auto screen = weak.lock()) {
            if (position == 0)
                screen->upRefreshTableView();
            else
                screen->downRefreshTableView();
        }
    }, kPageCall);
}

void RMQTStockFinderViewController::upRefreshTableView()
{
    // Has to be read before the page number drops. From page 2 it is true and the offset becomes
    // 20; from page 0 it is false and the offset stays 0.
    m_pageTurnedBack = m_pageNum > 0;
    m_pageNum = std::max<int64_t>(m_pageNum - 1, 0);
    m_offset = kPageSize * m_pageNum;
    eRefreshDirect = 0;
    CheckText(m_searchKey);
}

void RMQTStockFinderViewController::downRefreshTableView()
{
    m_pageNum += 1;
    // From page 0 this gives page 1 and offset 20, the 21st result onwards. m_pageTurnedBack may
    // keep an old value, since it is read only after a pull down.
    m_offset = kPageSize * m_pageNum;
    eRefreshDirect = 1;
    CheckText(m_searchKey);
}

void RMQTStockFinderViewController::stopPageTurn()
{
    // Owner and name must match those in beginToReloadData. The cancel comes before the check, so
    // no waiting turn can run with the key of a newer search.
    PerformRequest::cancelPreviousPerformRequestsWithTarget(owner(), kPageCall);
    if (!_reloading)
        return;
    _reloading = false;
    if (m_table)
        m_strips.finishLoading(*m_table);
}

void RMQTStockFinderViewController::searchFailed()
{
    // If the turn from page 2 to page 3 fails, the page is 2 and the offset 40 again, so the next
    // pull up asks for page 3 once more.
    m_pageNum = m_shownPage;
    m_offset = kPageSize * m_pageNum;
    stopPageTurn();
}

void RMQTStockFinderViewController::requestErrorWithError(const NSError& error)
{
    if (m_flagForZiXuan != 1)
        searchFailed();
    KAVViewControllers::requestErrorWithError(error);
}

void RMQTStockFinderViewController::createHeaderView()
{
    // The table is used without a check, here and in setFooterView and finishReloadingData, so
    // these may run only after viewWillDidLoad.
    m_strips.createHeaderView(*m_table, std::static_pointer_cast<QXWRefreshTableDelegate>(self()));
}

void RMQTStockFinderViewController::setFooterView()
{
    m_strips.setFooterView(*m_table, std::static_pointer_cast<QXWRefreshTableDelegate>(self()));
}

void RMQTStockFinderViewController::removeHeaderAndFooterView()
{
    m_strips.removeHeaderAndFooterView();
}

void RMQTStockFinderViewController::removeFooterView()
{
    m_strips.removeFooterView();
}

void RMQTStockFinderViewController::finishReloadingData()
{
    _reloading = false;
    m_strips.finishLoading(*m_table);
    // Only a footer that stands in the list is placed again: one taken out for a short page stays out.
    if (m_strips.footerShown())
        setFooterView();
}

void RMQTStockFinderViewController::scrollViewDidScroll(UIScrollView& scrollView)
{
    m_strips.didScroll(scrollView);
    // Only a drag by the user closes the keyboard; scrolling done by code leaves it open, so
    // typing can go on while results come in.
    if (m_field && m_field->isFirstResponder() && scrollView.isDragging())
        m_field->endEditing(true);
}

void RMQTStockFinderViewController::scrollViewDidEndDragging(UIScrollView& scrollView, bool)
{
    m_strips.didEndDragging(scrollView);
}

// MARK: Rows

std::shared_ptr<UITableViewCell> RMQTStockFinderViewController::cellForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath)
{
    // A new cell for each call instead of a reused one, because setStock adds its views to
    // whatever the cell already holds.
    auto cell = std::make_shared<RMQTStockFinderTableViewCell>(kCellIdentifier);
    // The frame comes before setStock, which reads the cell's height to centre the badge.
    cell->setFrame(CGRectMake(0, 0, tableView.frame().size.width, 44));
    if (indexPath.row < 0 || size_t(indexPath.row) >= resoult.size())
        return cell;
    const auto& stock = resoult[size_t(indexPath.row)];
    const double width = UIScreen::mainScreen().bounds().size.width;
    auto check = UIButton::buttonWithType(UIButtonType::Custom);
    // Row 3 gets tag 103, from which AddToUserSelectedStock finds the row again.
    check->setTag(kCheckButtonTagBase + indexPath.row);
    if (cell->setStock(*stock)) {
        if (m_forZixuan == 1) {
            check->setFrame(CGRectMake(width - 60, 0, 60, 44));
            // The button's highlight flag doubles as its mark: on = the stock is in a watch-list group.
            const bool marked = isStockInWatchLists(stock->code(), stock->marketID(), stock->typeID());
            check->setImage(UIImage::imageNamed(marked ? "search_list_checked2" : "search_list_unchecked2"), UIControlStateNormal);
            check->setAdjustsImageWhenHighlighted(marked);
            // Leaves 30 by 30 for the image: 60 - 2 * 15 wide and 44 - 2 * 7 high.
            check->setImageEdgeInsets(UIEdgeInsetsMake(7, 15, 7, 15));
            check->addTarget(this, &RMQTStockFinderViewController::AddToUserSelectedStock, UIControlEventTouchUpInside);
        }
    }
    // Outside watch-list mode the button goes in without frame, image or target, so it shows
    // nothing and reacts to nothing.
    cell->contentView()->addSubview(check);
    auto line = std::make_shared<UIView>(CGRectMake(5, 43.5, tableView.frame().size.width - 10, 0.5));
    line->setBackgroundColor(UIColor::rgb255(238, 238, 238));
    cell->contentView()->addSubview(line);
    return cell;
}

void RMQTStockFinderViewController::AddToUserSelectedStock(UIButton* button)
{
    if (m_forZixuan != 1 || !button)
        return;
    // Tag 103 gives row 3 again. The range check keeps a tag that fits no current row from reading
    // past the results.
    const int64_t index = button->tag() - kCheckButtonTagBase;
    if (index < 0 || size_t(index) >= resoult.size())
        return;
    const auto& stock = resoult[size_t(index)];
    // The button's own mark decides between removing and adding. If the change to the watch list
    // fails, the mark stays as it was and nothing is uploaded.
    if (button->adjustsImageWhenHighlighted()) {
        if (!removeStockFromWatchLists(stock->code(), stock->marketID(), stock->typeID()))
            return;
        button->setImage(UIImage::imageNamed("search_list_unchecked2"), UIControlStateNormal);
        button->setAdjustsImageWhenHighlighted(false);
    } else {
        if (!addStockToWatchList(stock->code(), stock->marketID(), stock->typeID()))
            return;
        button->setImage(UIImage::imageNamed("search_list_checked2"), UIControlStateNormal);
        button->setAdjustsImageWhenHighlighted(true);
    }
    // Must be set before makeRequest, since buildRequestString chooses the upload by it; otherwise
    // the last search would be sent again.
    m_flagForZiXuan = 1;
    makeRequest();
}

void RMQTStockFinderViewController::didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath)
{
    tableView.deselectRowAtIndexPath(indexPath, true);
    if (indexPath.row < 0 || size_t(indexPath.row) >= resoult.size())
        return;
    chooseStock(resoult[size_t(indexPath.row)]);
}

void RMQTStockFinderViewController::chooseStock(const std::shared_ptr<KAVStock>& stock)
{
    // Keeps the finder alive while the stack lets go of it.
    auto keep = self();
    // A living delegate wins over all the mode flags below, and the finder is not popped here. If
    // the delegate is gone, the flags decide.
    if (auto receiver = delegate()) {
        receiver->selectStock(stock);
        return;
    }
    auto stack = KAVMainNavigation::navigationController();
    if (!stack)
        return;
    if (m_yujingEdit == 1) {
        // The finder leaves before the editor comes, so going back from the editor leads to the
        // screen that opened the finder.
        stack->popViewControllerAnimated(false);
        auto editor = RMQTYuJingEditViewController::make();
        editor->setMyStock(stock);
        stack->pushViewController(editor, false);
    } else if (m_fromKLineController == 3) {
        stack->popViewControllerAnimated(true);
        // After the pop the top is the screen that was below the finder. It takes the stock only
        // if it is an alert editor.
        if (auto editor = std::dynamic_pointer_cast<RMQTYuJingEditViewController>(stack->topViewController()))
            editor->setMyStock(stock);
    } else if (m_fromKLineController == 2) {
        auto editor = RMQTYuJingEditViewController::make();
        editor->setMyStock(stock);
        pushControllerOnMainNavigation(editor);
    } else if (m_fromKLineController == 1 && !stock->isOpenEndFund()) {
        // A copy of the stack, so the indexes and pointers stay valid while screens are popped.
        // The search runs from the bottom and stops at the first stock detail.
        const auto screens = stack->viewControllers();
        size_t i = 0;
        while (i < screens.size() && !dynamic_cast<RMQTKLineViewControllerServices*>(screens[i].get()))
            ++i;
        // With list, detail, finder the detail is at 1: the stack goes back to the list and a new
        // detail is pushed. With the detail at 0 there is no screen below to return to, so it
        // switches to the stock in place.
        if (i >= 1 && i + 1 < screens.size()) {
            // A stock detail deeper in the stack is replaced by one for the chosen stock.
            stack->popToViewController(screens[i - 1].get(), true);
            auto detail = ShellScreens::make("RMQTKLineViewController");
            // The detail gets its stock before the push, so that it already has one when it
            // appears.
            if (auto services = std::dynamic_pointer_cast<RMQTKLineViewControllerServices>(detail))
                services->initWithKAVStock(stock);
            stack->pushViewController(detail, true);
            return;
        }
        stack->popViewControllerAnimated(true);
        if (auto* detail = dynamic_cast<RMQTKLineViewControllerServices*>(stack->topViewController().get()))
            detail->switchToOtherStockWith(stock);
    } else {
        // An open-end fund opens its fund detail, also from a stock detail: a share's quote never shows a fund.
        pushControllerOnMainNavigation(makeDetailScreen(stock));
    }
    // After a push without a pop, as in mode 2 or for a new detail screen, the finder still lies
    // below the new screen, so it is named here rather than taken as the top one.
    popViewController(keep);
}
