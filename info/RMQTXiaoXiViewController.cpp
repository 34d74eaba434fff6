/*
 * Shows three swipeable message tabs: system messages, alert notices and personal messages. Tabs 0
 * and 2 display what XiaoXiMessageStore holds, so a reply is first inserted there and the list
 * then read back, while the notices of tab 1 come straight from the reply. frameStatus joins the
 * two halves of a request: it picks the query and later decides how the reply is read, so it must
 * keep its value until the reply arrives. Values 0 to 2 fetch a tab's list, 100 and 101 report a
 * message as read. AppDelegate's iYuJingIndex carries the tab to open from one appearance to the
 * next.
 */
#include "info/RMQTXiaoXiViewController.h"

#include "info/RMQTInfoContentController.h"
#include "info/XiaoXiTableViewCell.h"
#include "network/InfoReply.h"
#include "network/KAVUserDefoult.h"
#include "network/LinkParameters.h"
#include "network/RMQTTCRS.h"
#include "platform/graphics/UIFont.h"
#include "platform/services/AnalyticsClient.h"
#include "platform/ui/UIScreen.h"
#include "platform/ui/UIScrollView.h"
#include "shell/AppDelegate.h"
#include "shell/RMQTNavigationController.h"
#include "uikit/RMQTMyRefreshControl.h"
#include "uikit/RMQTNewTitleMenuView.h"

#include <algorithm>
#include <cmath>

namespace {

using Table = XiaoXiMessageStore::Table;

double xiaoXiScreenWidth() { return UIScreen::mainScreen().bounds().size.width; }

const UIColor kXiaoXiReadColour = UIColor::rgb255(172, 169, 174);

}

RMQTXiaoXiViewController::RMQTXiaoXiViewController()
{
    // Comes before any query, since initData and the reply handler both depend on the store's
    // tables.
    XiaoXiMessageStore::checkDB();
}

// MARK: Set-up

void RMQTXiaoXiViewController::viewDidLoad()
{
    KAVViewControllers::viewDidLoad();
    setTitle(kPageName);
    setNavigationLeftButton2();
    initUI();
}

void RMQTXiaoXiViewController::initUI()
{
    const double width = xiaoXiScreenWidth();
    const double height = contentView->bounds().size.height;

    m_titleView = std::make_shared<RMQTNewTitleMenuView>(CGRectMake(0, 0, width, 38));
    m_titleView->setBackgroundColor(UIColor::rgb255(43, 43, 43));
    m_titleView->setM_titleArray({ "系统消息", "预警通知", "个人消息" });
    m_titleView->setM_bScroll(false);
    m_titleView->initUI();
    // The title view belongs to this controller and keeps the callback, so a strong capture would
    // make a cycle and neither would be freed.
    std::weak_ptr<RMQTXiaoXiViewController> weak = sharedAs<RMQTXiaoXiViewController>();
    m_titleView->setSwtichTitle([weak](int index) {
        if (auto self = weak.lock())
            self->swtichTitleView(index);
    });
    contentView->addSubview(m_titleView);

    m_pagingView = std::make_shared<UIScrollView>(CGRectMake(0, 38, width, height - 38));
    // One page per tab, side by side: on a screen 320 wide the tables start at x 0, 320 and 640,
    // the offsets swtichTitleView scrolls to.
    m_pagingView->setContentSize(CGSizeMake(width * 3, height - 38));
    m_pagingView->setTag(kPagingTag);
    m_pagingView->setPagingEnabled(true);
    m_pagingView->setBounces(false);
    m_pagingView->setShowsHorizontalScrollIndicator(false);
    m_pagingView->setBackgroundColor(UIColor::whiteColor());
    m_pagingView->setDelegate(std::static_pointer_cast<UIScrollViewDelegate>(sharedAs<UITableViewDelegate>()));
    contentView->addSubview(m_pagingView);

    for (int tab = 0; tab < 3; ++tab) {
        auto table = std::make_shared<UITableView>(CGRectMake(width * tab, 0, width, height - 38), UITableViewStyle::Plain);
        table->setTag(kTableTags[tab]);
        table->setBackgroundColor(UIColor::clearColor());
        table->setSeparatorStyle(UITableViewCellSeparatorStyle::None);
        table->setDelegate(sharedAs<UITableViewDelegate>());
        table->setDataSource(sharedAs<UITableViewDataSource>());
        m_pagingView->addSubview(table);
        m_tables[tab] = table;

        auto refresh = std::make_shared<RMQTMyRefreshControl>();
        refresh->setRefreshDirction(0);
        // All three strips share one handler, which refreshes the tab in m_iPageIndex and does not
        // ask which strip was pulled.
        refresh->addTarget(this, &RMQTXiaoXiViewController::downRefresh);
        table->addSubview(refresh);
        m_refresh[tab] = refresh;
    }

    // Keeps the left edge free for the drawer's swipe.
    auto edge = std::make_shared<UIView>(CGRectMake(0, 0, 20, view()->bounds().size.height));
    edge->setBackgroundColor(UIColor::clearColor());
    view()->addSubview(edge);
}

// MARK: Appearing

void RMQTXiaoXiViewController::viewWillAppear(bool animated)
{
    KAVViewControllers::viewWillAppear(animated);
    setDrawerGesturesEnabled(true);
    AnalyticsClient::shared().beginLogPageView(kPageName);
    if (auto app = AppDelegate::shared())
        m_iPageIndex = app->iYuJingIndex;
    // Runs before viewDidAppear sends the first request, because that request needs the position
    // and client id read here.
    initData();
}

void RMQTXiaoXiViewController::viewDidAppear(bool animated)
{
    KAVViewControllers::viewDidAppear(animated);
    // Switching also refreshes, so coming back from a detail page asks the server again. The
    // shared index is cleared only afterwards, making the system tab the default for the next
    // appearance.
    swtichTitleView(m_iPageIndex);
    if (auto app = AppDelegate::shared())
        app->iYuJingIndex = 0;
}

void RMQTXiaoXiViewController::viewWillDisappear(bool animated)
{
    setDrawerGesturesEnabled(false);
    AnalyticsClient::shared().endLogPageView(kPageName);
    KAVViewControllers::viewWillDisappear(animated);
}

// Called at every appearance, which also picks up read marks made since the last one. The larger
// position wins: with 120 in the settings and 135 in the store, the next system request carries
// begin_id=135. With neither, it starts from 0.
void RMQTXiaoXiViewController::initData()
{
    auto& settings = KAVUserDefoult::standerDefoult();
    // The position names the highest id stored; a settings file lost while the store stayed must not ask
    // for the stored messages again, which would list each of them twice.
    m_iMsgID = std::max<int64_t>({ settings.getIntForKey("Msg_System_ID"), XiaoXiMessageStore::highestId(Table::System), 0 });
    std::string client = settings.getStringForKey("Client_ID").value_or("");
    m_strClientID = client.empty() ? "0" : client;
    // Just the two stored tabs are reloaded; the notices have no table and keep the list already
    // in memory.
    queryTable(Table::System);
    queryTable(Table::Custom);
}

// MARK: Tabs

void RMQTXiaoXiViewController::swtichTitleView(int64_t index)
{
    if (index < 0 || index > 2)
        return;
    // After a drag the paging view is already gliding to its page, and setting the offset would
    // cut that movement short. A tap on a title has to move it: index 2 at width 320 gives x 640.
    if (!m_bScrollView && m_pagingView)
        m_pagingView->setContentOffset(CGPointMake(double(index) * xiaoXiScreenWidth(), 0), false);
    // The flag covers a single switch. Left set, the next title tap would change the tab without
    // moving the page.
    m_bScrollView = false;
    m_iPageIndex = index;
    if (m_titleView)
        m_titleView->switchTitleIndex(static_cast<int>(index));
    downRefresh();
}

void RMQTXiaoXiViewController::scrollViewWillEndDragging(UIScrollView& scrollView, CGPoint, CGPoint* targetContentOffset)
{
    // The tables are scroll views with this same delegate, so their vertical drags arrive here too
    // and must not switch tabs.
    if (scrollView.tag() != kPagingTag || !targetContentOffset)
        return;
    m_bScrollView = true;
    double width = scrollView.bounds().size.width;
    // Uses the offset where the glide will end, not the current one: released at x 250 and heading
    // for 320 at width 320, it gives tab 1. A zero width falls back to tab 0 instead of dividing
    // by zero.
    swtichTitleView(width > 0 ? static_cast<int64_t>(std::floor(targetContentOffset->x / width)) : 0);
}

void RMQTXiaoXiViewController::setRefreshList()
{
    auto app = AppDelegate::shared();
    if (!app)
        return;
    // Refreshes only if the tab named by the app is the one on display. As 0 is also the cleared
    // value, a call with nothing pending refreshes the system tab when that is showing.
    if (app->iYuJingIndex == m_iPageIndex)
        downRefresh();
    app->iYuJingIndex = 0;
}

void RMQTXiaoXiViewController::downRefresh()
{
    frameStatus = m_iPageIndex;
    // Without a push token the server cannot tell whose notices to send: the tab keeps its list.
    if (frameStatus == 1) {
        auto app = AppDelegate::shared();
        if (!app || plainParameterValue(app->strTokenID).empty()) {
            // No request goes out on this path, so no reply would ever stop the strip.
            finishRefresh();
            return;
        }
    }
    makeRequest();
}

void RMQTXiaoXiViewController::finishRefresh()
{
    // Stops every strip, since the user may have changed tabs between pulling one down and the
    // reply.
    for (auto& refresh : m_refresh) {
        if (refresh && refresh->isRefreshing())
            refresh->endRefresh();
    }
}

// MARK: Requests

std::optional<std::string> RMQTXiaoXiViewController::buildRequestString()
{
    std::string client = plainParameterValue(m_strClientID);
    std::string rows = std::to_string(kPageRows);
    switch (frameStatus) {
    // The system list alone is fetched from a position; the notice and personal queries carry no
    // begin_id.
    case 0:
        return "tc_mfuncno=505&tc_sfuncno=1&msg_type=0&begin_id=" + std::to_string(m_iMsgID) + "&pagerows=" + rows;
    case 1: {
        auto app = AppDelegate::shared();
        return "tc_mfuncno=505&tc_sfuncno=7&xgaccount=" + plainParameterValue(app ? app->strTokenID : std::string()) + "&pagerows=" + rows;
    }
    case 2:
        return "tc_mfuncno=505&tc_sfuncno=4&msg_type=0&customno_no=" + client + "&pagerows=" + rows;
    // Both read reports take their id from m_chosen, which must be set before the request is made.
    case 100:
        return "tc_mfuncno=505&tc_sfuncno=3&view_id=" + m_chosen.get("id").toString() + "&customno_no=" + client;
    case 101:
        return "tc_mfuncno=505&tc_sfuncno=6&view_id=" + m_chosen.get("id").toString() + "&customno_no=" + client;
    default:
        return std::string();
    }
}

void RMQTXiaoXiViewController::requestErrorWithError(const NSError& error)
{
    // The pull-down strip would otherwise keep spinning after a failed transfer.
    finishRefresh();
    KAVViewControllers::requestErrorWithError(error);
}

void RMQTXiaoXiViewController::showError(const std::string& message)
{
    customAlert(message, "错误提示", "确定", std::nullopt);
}

void RMQTXiaoXiViewController::parsResponseWithData(const Bytes& data, int)
{
    finishRefresh();
    InfoReply reply = InfoReply::read(data, true);
    if (!reply.set) {
        showError(reply.error.value_or(InfoReply::kUndecodable));
        return;
    }
    RMQTTCRS& set = *reply.set;
    // Reads from whichever row the set currently stands on; a missing field becomes an empty
    // string.
    auto text = [&set](const char* name) { return Value(set.toStringWithFieldName(name).value_or("")); };
    switch (frameStatus) {
    case 0:
    case 2: {
        Table table = frameStatus == 0 ? Table::System : Table::Custom;
        std::vector<XiaoXiMessageStore::Message> messages;
        for (bool more = set.fetchFirst(); more && !set.isEOF(); more = set.fetchNext()) {
            ValueDictionary record;
            for (const char* name : { "msgid", "msgtype", "msgtime", "msgtitle", "contenttype", "msgcontent" })
                record.set(name, text(name));
            // Taking the maximum makes row order irrelevant: from position 135, rows 140 and 138
            // leave 140. Personal ids must not move it, as they belong to the other table.
            int64_t id = set.toIntWithFieldName("id");
            messages.emplace_back(id, std::move(record));
            if (frameStatus == 0)
                m_iMsgID = std::max(m_iMsgID, id);
        }
        // Stored before the position is saved. The other way round, a stop in between would make
        // the next request skip messages that were never stored.
        XiaoXiMessageStore::insertMessages(table, messages);
        if (set.rowsAffected() > 0)
            saveMsgCache();
        queryTable(table);
        break;
    }
    case 1: {
        // An empty reply leaves the notices already listed in place.
        if (set.rowsAffected() == 0)
            break;
        ValueArray notices;
        for (bool more = set.fetchFirst(); more && !set.isEOF(); more = set.fetchNext()) {
            ValueDictionary notice;
            for (const char* name : { "id", "msgid", "msgtype", "apptype", "token", "msgtitle", "msgcontent", "contenttype", "msgtime", "exdata" })
                notice.set(name, text(name));
            notices.push_back(Value(std::move(notice)));
        }
        setArrayDataTwo(std::move(notices));
        m_tables[1]->reloadData();
        break;
    }
    case 100:
    case 101:
        if (auto app = AppDelegate::shared())
            app->iYuJingIndex = m_iPageIndex;
        // A stored message opens only once its read report is answered; an unreadable reply ends
        // in the error alert above. The tab index saved just before brings the user back to the
        // same tab.
        openDetail(m_chosen, frameStatus == 100 ? RMQTInfoContentController::kSystemMessage : RMQTInfoContentController::kPersonalMessage);
        break;
    default:
        break;
    }
}

void RMQTXiaoXiViewController::saveMsgCache()
{
    auto& settings = KAVUserDefoult::standerDefoult();
    if (frameStatus == 0)
        settings.setInt(m_iMsgID, "Msg_System_ID");
    settings.saveToFile();
}

void RMQTXiaoXiViewController::queryTable(Table table)
{
    int tab = table == Table::System ? 0 : 2;
    m_lists[tab] = XiaoXiMessageStore::queryTable(table);
    if (m_tables[tab])
        m_tables[tab]->reloadData();
}

void RMQTXiaoXiViewController::setReadStatus()
{
    Table table = m_iPageIndex == 0 ? Table::System : Table::Custom;
    // Set before makeRequest, which builds its query from it. The list is not reloaded here, so
    // the read colour appears with the next queryTable.
    frameStatus = m_iPageIndex == 0 ? 100 : 101;
    makeRequest();
    // Marked read here already: the mark holds even when the server never hears of it.
    XiaoXiMessageStore::markRead(table, m_chosen.get("id").toInt());
}

void RMQTXiaoXiViewController::openDetail(const ValueDictionary& message, int64_t type)
{
    auto detail = std::make_shared<RMQTInfoContentController>();
    detail->setStrTitle(message.get("msgtitle").toString());
    detail->setStrTime(message.get("msgtime").toString());
    detail->setStrMsgID(message.get("id").toString());
    detail->setEmMsgType(type);
    if (auto app = AppDelegate::shared(); app && app->navigationController())
        app->navigationController()->pushViewController(detail, true);
}

// MARK: Lists

int RMQTXiaoXiViewController::tabOf(const UIView& view) const
{
    for (int tab = 0; tab < 3; ++tab) {
        if (m_tables[tab].get() == &view)
            return tab;
    }
    return -1;
}

int RMQTXiaoXiViewController::numberOfRowsInSection(UITableView& tableView, int)
{
    int tab = tabOf(tableView);
    if (tab < 0)
        return 0;
    size_t count = std::min<size_t>(m_lists[tab].size(), kPageRows);
    // An empty list still reports one row, which cellForRowAtIndexPath fills with the placeholder
    // text.
    return count == 0 ? 1 : static_cast<int>(count);
}

std::shared_ptr<UITableViewCell> RMQTXiaoXiViewController::cellForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath)
{
    auto cell = std::dynamic_pointer_cast<XiaoXiTableViewCell>(tableView.dequeueReusableCellWithIdentifier(XiaoXiTableViewCell::kReuseIdentifier));
    if (!cell)
        cell = std::make_shared<XiaoXiTableViewCell>(UITableViewCellStyle::Default, XiaoXiTableViewCell::kReuseIdentifier, kRowHeight);
    cell->setSelectionStyle(UITableViewCellSelectionStyle::Gray);
    int tab = tabOf(tableView);
    const ValueArray* list = tab >= 0 ? &m_lists[tab] : nullptr;
    if (!list || list->empty() || indexPath.row >= static_cast<int>(list->size())) {
        cell->setTextLabel("暂无消息", "", UIColor::blackColor());
        return cell;
    }
    const Value& message = (*list)[static_cast<size_t>(indexPath.row)];
    // A stored isread of "0" selects the read colour. Notices are built without that field, so tab
    // 1 is left out and stays black.
    bool read = tab != 1 && message["isread"].toString() == "0";
    cell->setTextLabel(message["msgtitle"].toString(), message["msgtime"].toString(), read ? kXiaoXiReadColour : UIColor::blackColor());
    return cell;
}

void RMQTXiaoXiViewController::didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath)
{
    tableView.deselectRowAtIndexPath(indexPath, true);
    int tab = tabOf(tableView);
    // Also catches a tap on the placeholder: row 0 of an empty list is 0 >= 0.
    if (tab < 0 || indexPath.row >= static_cast<int>(m_lists[tab].size()))
        return;
    const ValueDictionary* message = m_lists[tab][static_cast<size_t>(indexPath.row)].dictionaryValue();
    if (!message)
        return;
    m_iIndex = indexPath.row;
    // Notices have no read report, so their detail opens at once.
    if (tab == 1) {
        if (auto app = AppDelegate::shared())
            app->iYuJingIndex = m_iPageIndex;
        openDetail(*message, RMQTInfoContentController::kAlertNotice);
        return;
    }
    // A copy, because the list may be replaced by queryTable before the reply that opens this
    // message arrives.
    m_chosen = *message;
    setReadStatus();
}
