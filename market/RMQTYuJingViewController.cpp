/*
 * Runs the alert list as a chain of requests steered by frameStatus, which selects both the
 * request that is built and the way its reply is read. Appearing or pulling down asks for the
 * alerts (0); their reply fills the shared arrayYuJing and asks for quotes (1); the quote reply
 * fills in names and prices and starts the timer that repeats step 1. Tapping a row opens one
 * movable panel whose buttons edit or delete the alert at m_iIndex. That index points into the
 * shared list, so it is checked before use and reset when the list is replaced.
 */
#include "market/RMQTYuJingViewController.h"

#include "market/RMQTStockFinderViewController.h"
#include "market/RMQTYuJingEditViewController.h"
#include "market/RMQTYuJingListCell.h"
#include "network/KAVMainNavigation.h"
#include "network/KAVNetwork.h"
#include "network/KAVStock.h"
#include "network/LinkParameters.h"
#include "network/RMQTTCRS.h"
#include "platform/foundation/NSTimer.h"
#include "platform/foundation/PerformRequest.h"
#include "platform/foundation/StringFormat.h"
#include "platform/graphics/UIImage.h"
#include "platform/services/AnalyticsClient.h"
#include "platform/ui/UIBarButtonItem.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIScreen.h"
#include "shell/AppDelegate.h"
#include "uikit/RMQTMyRefreshControl.h"

#include <cstdlib>

namespace {

std::string listText(const Value& dictionary, std::string_view key)
{
    return dictionary[key].toString();
}

// A command field: no "," (the command's separator) and nothing a request value may not hold.
std::string commandField(const std::string& value)
{
    std::string field = plainParameterValue(value);
    // A comma left inside a value would push the fields after it one place along in the delete
    // command.
    std::erase(field, ',');
    return field;
}

}

// Shared ownership has already ended here, so owner() would give an empty pointer; the timer is
// therefore invalidated directly rather than through stopYuJingTimer.
RMQTYuJingViewController::~RMQTYuJingViewController()
{
    KAVNetwork::shareNetwork().cancelAllRequestOfTheObject(this);
    if (m_timerYuJing)
        m_timerYuJing->invalidate();
}

// MARK: Appearing

void RMQTYuJingViewController::viewDidLoad()
{
    KAVViewControllers::viewDidLoad();
    setTitle("我的预警");
    m_iIndex = -1;
    const CGRect screen = UIScreen::mainScreen().bounds();
    m_tableView = std::make_shared<UITableView>(CGRectMake(0, 0, screen.size.width, contentView->frame().size.height), UITableViewStyle::Plain);
    m_tableView->setSeparatorStyle(UITableViewCellSeparatorStyle::None);
    m_tableView->setDataSource(std::static_pointer_cast<UITableViewDataSource>(self()));
    m_tableView->setDelegate(std::static_pointer_cast<UITableViewDelegate>(self()));
    contentView->addSubview(m_tableView);
    m_downRefresh = std::make_shared<RMQTMyRefreshControl>();
    m_downRefresh->setRefreshDirction(0);
    m_downRefresh->addTarget(this, &RMQTYuJingViewController::downRefresh);
    m_tableView->addSubview(m_downRefresh);

    // The 23-wide button sits at x = 26 in a 56-wide holder, which leaves 7 points free on its
    // right.
    auto holder = std::make_shared<UIView>(CGRectMake(0, 0, 56, 23));
    holder->setBackgroundColor(UIColor::clearColor());
    auto add = UIButton::buttonWithType(UIButtonType::Custom);
    add->setFrame(CGRectMake(26, 0, 23, 23));
    add->setImage(UIImage::imageNamed("add_btn.png"), UIControlStateNormal);
    add->addTarget(this, &RMQTYuJingViewController::gotoStockFinder, UIControlEventTouchUpInside);
    holder->addSubview(add);
    navigationItem().setRightBarButtonItem(std::make_shared<UIBarButtonItem>(holder));
}

void RMQTYuJingViewController::viewWillAppear(bool animated)
{
    KAVViewControllers::viewWillAppear(animated);
    setDrawerGesturesEnabled(true);
    AnalyticsClient::shared().beginLogPageView("我的预警");
    setNavigationLeftButton2();
}

// Starts again from the alert list on each appearance, so a change made in the editor or through
// the finder shows on return.
void RMQTYuJingViewController::viewDidAppear(bool animated)
{
    KAVViewControllers::viewDidAppear(animated);
    frameStatus = 0;
    makeRequest();
}

void RMQTYuJingViewController::viewWillDisappear(bool animated)
{
    setDrawerGesturesEnabled(false);
    AnalyticsClient::shared().endLogPageView("我的预警");
    stopYuJingTimer();
    KAVViewControllers::viewWillDisappear(animated);
}

void RMQTYuJingViewController::downRefresh()
{
    frameStatus = 0;
    makeRequest();
}

void RMQTYuJingViewController::gotoStockFinder()
{
    auto finder = RMQTStockFinderViewController::make();
    finder->setM_flagForYujingEdit(1);
    pushControllerOnMainNavigation(finder);
}

// MARK: Requests

std::optional<std::string> RMQTYuJingViewController::pushToken()
{
    auto app = AppDelegate::shared();
    // The token is the first field of the comma-separated delete command. One with a comma in it
    // would shift the market id and the code, so it is treated like a missing token.
    if (!app || app->strTokenID.empty() || app->strTokenID.find(',') != std::string::npos)
        return std::nullopt;
    return requestParameterValue(app->strTokenID);
}

std::optional<std::string> RMQTYuJingViewController::buildRequestString()
{
    switch (frameStatus) {
    case 0: {
        // Without a token there is nobody to ask for: the list shows empty.
        auto token = pushToken();
        if (!token) {
            if (auto app = AppDelegate::shared())
                app->arrayYuJing.clear();
            // The quote codes are derived from the alert list, so they are emptied together with
            // it; the panel goes too, since its row no longer exists.
            m_strCodeMarkID.clear();
            hidePanel();
            m_tableView->reloadData();
            if (m_downRefresh)
                m_downRefresh->endRefresh();
            showError("数据返回为空");
            return std::nullopt;
        }
        return "tc_mfuncno=800&tc_sfuncno=1&xgacc=" + *token;
    }
    case 1:
        // The codes were collected from the last list reply as "code.market|" pairs, for example
        // "600000.1|" for code 600000 with market id 1.
        return "tc_mfuncno=31000&tc_sfuncno=4&field=1|4|3|16|20|&code=" + plainParameterValue(m_strCodeMarkID);
    case 2: {
        auto token = pushToken();
        // m_deleting is set by the confirmed delete just before the request, so this step does not
        // depend on the row still being in the list.
        if (!token || !m_deleting)
            return std::nullopt;
        const Value& a = *m_deleting;
        // The command is positional with nine fields, the percentage filling two of them. A target
        // the alert does not have still keeps its place, as nothing between two commas.
        return "tc_mfuncno=800&tc_sfuncno=4&cmdstr=" + *token + "," + commandField(listText(a, "markid")) + "," + commandField(listText(a, "code")) + ","
            + commandField(listText(a, "high")) + "," + commandField(listText(a, "low")) + "," + commandField(listText(a, "percent")) + ","
            + commandField(listText(a, "percent")) + ",1,1";
    }
    default:
        return std::string();
    }
}

void RMQTYuJingViewController::showError(const std::string& message)
{
    customAlert(message, "错误提示", "确定", std::nullopt);
}

// Reads a reply according to the frameStatus in force when it arrives. A successful delete reply
// matches neither branch below and changes nothing, because the row was removed when the user
// confirmed.
void RMQTYuJingViewController::parsResponseWithData(const Bytes& data, int)
{
    if (m_downRefresh)
        m_downRefresh->endRefresh();
    auto sets = RMQTTCRS::buildMuTableRMQTTCRSWithData(data);
    if (sets.empty()) {
        // An empty body decodes to nothing; a body that is not empty but unreadable likewise.
        showError(data.empty() ? "数据返回为空" : "数据解析错误");
        return;
    }
    auto& set = *sets[0];
    if (set.isError()) {
        // The server's own err_info text is preferred; the set's general error text stands in when
        // that is missing or empty.
        std::string message = set.toStringWithFieldName("err_info").value_or("");
        showError(message.empty() ? set.getError().value_or("") : message);
        return;
    }
    auto app = AppDelegate::shared();
    if (!app)
        return;
    if (frameStatus == 0) {
        // Emptied before the loop appends to it; otherwise the codes of the previous list would be
        // asked for again.
        m_strCodeMarkID.clear();
        ValueArray list;
        for (int i = 0; i < set.rowsAffected(); ++i) {
            set.moveToIndex(i);
            ValueDictionary alert;
            const std::string markid = set.toStringWithFieldName("field1").value_or("");
            const std::string code = set.toStringWithFieldName("field2").value_or("");
            alert.set("markid", Value(markid));
            alert.set("code", Value(code));
            alert.set("high", Value(set.toStringWithFieldName("field3").value_or("")));
            alert.set("low", Value(set.toStringWithFieldName("field4").value_or("")));
            alert.set("percent", Value(set.toStringWithFieldName("field5").value_or("")));
            // Name and price stay empty until the quotes arrive. numberOfRowsInSection tests the
            // name, so the table shows no rows during that time.
            alert.set("name", Value(std::string()));
            alert.set("price", Value(std::string()));
            m_strCodeMarkID += code + "." + markid + "|";
            list.push_back(Value(std::move(alert)));
        }
        app->arrayYuJing = std::move(list);
        // The rows the panel pointed at may be gone.
        hidePanel();
        m_tableView->reloadData();
        // An empty list has nothing to quote, so the chain ends here. The status has to change
        // before makeRequest, because buildRequestString picks the request by it.
        if (!app->arrayYuJing.empty()) {
            frameStatus = 1;
            makeRequest();
        }
    } else if (frameStatus == 1) {
        for (int i = 0; i < set.rowsAffected(); ++i) {
            set.moveToIndex(i);
            const std::string exchid = set.toStringWithFieldName("exchid").value_or("");
            const std::string code = set.toStringWithFieldName("code").value_or("");
            auto price = set.toRMQTFloatWithFieldName("zjcj");
            // Market and code must both match, since the code alone need not be unique across
            // markets. The loop runs on after a match, so two alerts on the same stock both get
            // the quote; a quote without an alert is ignored.
            for (auto& alert : app->arrayYuJing) {
                if (listText(alert, "markid") != exchid || listText(alert, "code") != code || !alert.dictionaryValue())
                    continue;
                // Works on a copy of the dictionary and stores it back whole, which keeps the
                // targets and the percentage from the list reply.
                ValueDictionary updated = *alert.dictionaryValue();
                updated.set("name", Value(set.toStringWithFieldName("name").value_or("")));
                updated.set("price", Value(price ? price->toString() : std::string()));
                updated.set("zhd", Value(set.toStringWithFieldName("zhd").value_or("")));
                alert = Value(std::move(updated));
            }
        }
        m_tableView->reloadData();
        // The check matters: startYuJingTimer fires a timer that already exists, which would
        // request quotes at once, and their reply would come back here in an endless loop.
        if (!m_timerYuJing)
            startYuJingTimer();
    }
}

// MARK: Rows

int RMQTYuJingViewController::numberOfRowsInSection(UITableView&, int)
{
    auto app = AppDelegate::shared();
    // The first alert decides for the whole table: while its name is empty no row is shown,
    // however many alerts the list holds.
    if (!app || app->arrayYuJing.empty() || listText(app->arrayYuJing[0], "name").empty())
        return 0;
    return int(app->arrayYuJing.size());
}

std::shared_ptr<UITableViewCell> RMQTYuJingViewController::cellForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath)
{
    // A new cell is made for each call, because setData moves the labels for a long name without
    // moving them back for a short one.
    auto cell = std::make_shared<RMQTYuJingListCell>(kCellIdentifier, RMQTYuJingListCell::kHeight);
    cell->setSelectionStyle(UITableViewCellSelectionStyle::None);
    auto app = AppDelegate::shared();
    // The list is shared with other screens and may be shorter than when the table last counted
    // its rows; a row beyond its end gets an unfilled cell.
    if (app && indexPath.row >= 0 && size_t(indexPath.row) < app->arrayYuJing.size())
        cell->setData(app->arrayYuJing[size_t(indexPath.row)], indexPath.row);
    // The half-point line starts at 69.5 and so ends exactly at the row height of 70.
    auto line = std::make_shared<UIView>(CGRectMake(0, 69.5, UIScreen::mainScreen().bounds().size.width, 0.5));
    line->setBackgroundColor(UIColor::rgb255(238, 238, 238));
    cell->contentView()->addSubview(line);
    return cell;
}

// A tap on the chosen row closes the panel, and a tap on another row moves it there. The panel is
// built on the first tap and reused afterwards.
void RMQTYuJingViewController::didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath)
{
    if (indexPath.row == m_iIndex) {
        if (m_viewAction)
            m_viewAction->setHidden(true);
        m_iIndex = -1;
        return;
    }
    m_iIndex = indexPath.row;
    if (!m_viewAction) {
        const double W = UIScreen::mainScreen().bounds().size.width;
        m_viewAction = std::make_shared<UIView>(CGRectMake(W - 60, 0, 60, 70));
        m_viewAction->setBackgroundColor(UIColor::whiteColor());
        auto button = [&](CGRect frame, const char* title, const char* picture, const char* pressed, void (RMQTYuJingViewController::*action)(UIButton*)) {
            auto b = UIButton::buttonWithType(UIButtonType::Custom);
            b->setFrame(frame);
            b->setBackgroundImage(UIImage::imageNamed(picture), UIControlStateNormal);
            b->setBackgroundImage(UIImage::imageNamed(pressed), UIControlStateHighlighted);
            b->setTitle(title, UIControlStateNormal);
            b->setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
            b->titleLabel()->setFont(UIFont::systemFontOfSize(16));
            b->addTarget(this, action, UIControlEventTouchUpInside);
            m_viewAction->addSubview(b);
        };
        // Two buttons of 27.5 with gaps of 5 above, between and below fill the height: 5 + 27.5 +
        // 5 + 27.5 + 5 = 70.
        button(CGRectMake(5, 5, 50, 27.5), "编辑", "edit_black", "edit_black_pressed", &RMQTYuJingViewController::editAction);
        button(CGRectMake(5, 37.5, 50, 27.5), "删除", "edit_red", "edit_red_pressed", &RMQTYuJingViewController::deleteAction);
        tableView.addSubview(m_viewAction);
    }
    m_viewAction->setHidden(false);
    // The panel is a subview of the table, so the row's rectangle is already in its coordinates
    // and the panel scrolls with the row.
    const CGRect row = tableView.rectForRowAtIndexPath(indexPath);
    CGRect frame = m_viewAction->frame();
    m_viewAction->setFrame(CGRectMake(frame.origin.x, row.origin.y, frame.size.width, frame.size.height));
    tableView.bringSubviewToFront(m_viewAction.get());
}

void RMQTYuJingViewController::hidePanel()
{
    if (m_viewAction)
        m_viewAction->setHidden(true);
    m_iIndex = -1;
}

std::optional<Value> RMQTYuJingViewController::chosenAlert() const
{
    auto app = AppDelegate::shared();
    if (!app || m_iIndex < 0 || size_t(m_iIndex) >= app->arrayYuJing.size())
        return std::nullopt;
    return app->arrayYuJing[size_t(m_iIndex)];
}

void RMQTYuJingViewController::editAction(UIButton*)
{
    // Hides the panel without calling hidePanel, which would also reset m_iIndex, and chosenAlert
    // below still needs that index.
    if (m_viewAction)
        m_viewAction->setHidden(true);
    auto alert = chosenAlert();
    if (!alert)
        return;
    // A market id that is not a number becomes 0.
    auto stock = std::make_shared<KAVStock>(listText(*alert, "code"), listText(*alert, "name"), int64_t(std::strtol(listText(*alert, "markid").c_str(), nullptr, 10)), 0);
    auto editor = RMQTYuJingEditViewController::make();
    editor->setMyStock(stock);
    pushControllerOnMainNavigation(editor);
}

void RMQTYuJingViewController::deleteAction(UIButton*)
{
    auto alert = chosenAlert();
    if (!alert)
        return;
    customAlert(stringWithFormat("是否删除预警 %@(%@)", listText(*alert, "name"), listText(*alert, "code")), "删除确认", "确定", std::string("取消"));
    // The callback holds the screen weakly, so a confirmation left open does not keep it alive.
    std::weak_ptr<RMQTYuJingViewController> weak = self();
    setClickButtonOK([weak] {
        auto screen = weak.lock();
        auto app = AppDelegate::shared();
        if (!screen || !app)
            return;
        // The row chosen when the user confirmed: a list reply in between may have changed the rows.
        auto chosen = screen->chosenAlert();
        if (!chosen)
            return;
        const size_t row = size_t(screen->m_iIndex);
        // The alert is copied and the request made before the row is erased, and the row number is
        // taken before m_iIndex is reset at the end.
        screen->m_deleting = chosen;
        screen->frameStatus = 2;
        screen->makeRequest();
        if (screen->m_viewAction)
            screen->m_viewAction->setHidden(true);
        // Counted before the erase. A row animation needs the new count to be exactly one less
        // than the old: three rows becoming two can be animated. If the alert that moves up to
        // first place has no name yet, the count drops from three to zero and the table is
        // reloaded instead.
        const bool rowShown = screen->m_tableView->numberOfRowsInSection(0) > int(row);
        // m_strCodeMarkID keeps the deleted stock until the next list reply.
        app->arrayYuJing.erase(app->arrayYuJing.begin() + std::ptrdiff_t(row));
        if (rowShown && screen->numberOfRowsInSection(*screen->m_tableView, 0) == screen->m_tableView->numberOfRowsInSection(0) - 1)
            screen->m_tableView->deleteRowsAtIndexPaths({ NSIndexPath::indexPathForRow(int(row), 0) }, UITableViewRowAnimation::Automatic);
        else
            screen->m_tableView->reloadData();
        screen->m_iIndex = -1;
    });
}

// MARK: Timer

void RMQTYuJingViewController::startYuJingTimer()
{
    if (m_timerYuJing) {
        m_timerYuJing->fire();
        return;
    }
    // An interval of zero or less means no automatic refresh.
    if (autoRequestIntervel <= 0)
        return;
    // The screen owns the timer, so a strong pointer in its callback would form a cycle and the
    // destructor would not run.
    std::weak_ptr<RMQTYuJingViewController> weak = self();
    m_timerYuJing = NSTimer::scheduledTimerWithTimeInterval(autoRequestIntervel, owner(), [weak](NSTimer&) {
        if (auto screen = weak.lock())
            screen->onTimerRefreshYJ();
    }, true);
}

void RMQTYuJingViewController::stopYuJingTimer()
{
    if (m_timerYuJing) {
        m_timerYuJing->invalidate();
        // Clearing the pointer lets the next quote reply start a new timer, since it does so only
        // when there is none.
        m_timerYuJing = nullptr;
    }
    PerformRequest::cancelPreviousPerformRequestsWithTarget(owner(), "startYuJingTimer");
}

void RMQTYuJingViewController::onTimerRefreshYJ()
{
    auto app = AppDelegate::shared();
    // A tick without a network, or while the left controller is shown, is skipped; the timer goes
    // on and the next tick tries again.
    if (!KAVNetwork::shareNetwork().isNetWorkingNormal() || (app && app->bShowLeftController))
        return;
    // Ticks refresh the quotes alone; the alerts themselves are read again on appearance or by
    // pulling down.
    frameStatus = 1;
    makeRequest();
}
