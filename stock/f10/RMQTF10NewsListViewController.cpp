/*
 * Lists the news items of one stock in a table and opens the one tapped. viewDidLoad sets up the
 * table and sends the first request; each reply replaces m_data, from which the table callbacks
 * take row count and cells. Paging works by asking again for a longer list, not for the next part:
 * the "more" button raises m_countForPageRow and repeats the request. That count is therefore both
 * the size asked for and the mark a reply is compared with.
 */
#include "stock/f10/RMQTF10NewsListViewController.h"

#include "network/LinkParameters.h"
#include "network/RMQTTCRS.h"
#include "network/SharedFunctions.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIScreen.h"
#include "stock/f10/F10NewsContent.h"
#include "stock/f10/F10Style.h"

// The code is stored unchecked; buildRequestString checks it each time a request is built.
RMQTF10NewsListViewController::RMQTF10NewsListViewController(std::string stockCode) : m_code(std::move(stockCode)) { }

void RMQTF10NewsListViewController::viewDidLoad()
{
    KAVViewControllers::viewDidLoad();
    setNavigationBackButton();
    CGRect screen = UIScreen::mainScreen().bounds();
    m_tableViewNews = std::make_shared<UITableView>(CGRectMake(0, 0, screen.size.width, screen.size.height - 60), UITableViewStyle::Plain);
    m_tableViewNews->setClipsToBounds(true);
    m_tableViewNews->setSeparatorStyle(UITableViewCellSeparatorStyle::None);
    m_tableViewNews->setSeparatorInset(UIEdgeInsetsZero);
    // The table gets this controller as data source and delegate through shared pointers, so the
    // controller must already be owned by one.
    auto self = sharedAs<RMQTF10NewsListViewController>();
    m_tableViewNews->setDataSource(std::static_pointer_cast<UITableViewDataSource>(self));
    m_tableViewNews->setDelegate(std::static_pointer_cast<UITableViewDelegate>(self));
    contentView->addSubview(m_tableViewNews);
    // Must be set before makeRequest, since buildRequestString puts it into the request.
    m_countForPageRow = 20;
    makeRequest();
}

std::optional<std::string> RMQTF10NewsListViewController::buildRequestString()
{
    // The code reaches the request text as it is, so one that would change the request is refused.
    auto code = requestParameterValue(m_code);
    if (!code) {
        showAlertMessage(kIllegalParameterMessage, std::nullopt);
        return std::nullopt;
    }
    // curpage is passed as it stands and showmoreAction leaves it alone; only the row count grows.
    return F10NewsContent::listRequest(m_contentType, *code, curpage, m_countForPageRow);
}

void RMQTF10NewsListViewController::parsResponseWithData(const Bytes& data, int)
{
    auto sets = RMQTTCRS::buildMuTableRMQTTCRSWithData(data);
    // An unreadable reply returns before m_data is touched, so the rows already listed stay.
    if (sets.empty()) {
        showAlertMessage(kUnreadableReply, std::nullopt);
        return;
    }
    // Each reply is the whole list from the first item.
    m_data = sets[0];
    // A full reply means there may be more. Asked for 20 and given 20, the list gets a button;
    // asked for 40 and given 33, it has reached the end and the footer is hidden. A list of
    // exactly 40 shows the button once more, and the request for 60 then returns 40 and hides it.
    if (m_data->rowsAffected() == m_countForPageRow) {
        m_moreButton = F10Style::moreButton(CGRectMake(0, 0, F10Style::screenWidth(), 50), 246);
        m_moreButton->addTarget(this, &RMQTF10NewsListViewController::showmoreAction, UIControlEventTouchUpInside);
        m_tableViewNews->setTableFooterView(m_moreButton);
    } else if (auto footer = m_tableViewNews->tableFooterView()) {
        footer->setHidden(true);
    }
    // Needed after every reply, because the table learns of the new m_data only through its
    // callbacks.
    m_tableViewNews->reloadData();
}

void RMQTF10NewsListViewController::showmoreAction(UIButton*)
{
    // Goes 20, 40, 60 and so on, raised before the request so that the new count is in its text.
    m_countForPageRow += 20;
    makeRequest();
}

int RMQTF10NewsListViewController::numberOfRowsInSection(UITableView&, int)
{
    // The table may ask before the first reply, when m_data is still null.
    return m_data ? m_data->rowsAffected() : 0;
}

std::shared_ptr<UITableViewCell> RMQTF10NewsListViewController::cellForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath)
{
    return F10NewsContent::row(tableView, m_data.get(), indexPath.row, m_contentType);
}

void RMQTF10NewsListViewController::didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath)
{
    tableView.deselectRowAtIndexPath(indexPath, true);
    // The whole set is handed over with the row index, so the article is picked from the same data
    // the table shows.
    F10NewsContent::openArticle(m_data, indexPath.row, m_contentType);
    // Has the cells built again, so they show the state left after openArticle.
    tableView.reloadData();
}
