#include "stock/f10/RMQTF10NewsListViewController.h"

#include "network/KAVMainNavigation.h"
#include "network/LinkParameters.h"
#include "network/RMQTTCRS.h"
#include "network/SharedFunctions.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UIScreen.h"
#include "stock/f10/F10NewsContent.h"
#include "stock/f10/F10Style.h"
#include "stock/f10/RMQTF10NewsDetailViewController.h"
#include "stock/f10/RMQTNewsTableViewCell.h"
#include "stock/f10/RMQTStudyReportTableViewCell.h"

namespace {
constexpr int kSeparatorTag = 5959;
}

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
    auto self = sharedAs<RMQTF10NewsListViewController>();
    m_tableViewNews->setDataSource(std::static_pointer_cast<UITableViewDataSource>(self));
    m_tableViewNews->setDelegate(std::static_pointer_cast<UITableViewDelegate>(self));
    contentView->addSubview(m_tableViewNews);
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
    return F10NewsContent::listRequest(m_contentType, *code, curpage, m_countForPageRow);
}

void RMQTF10NewsListViewController::parsResponseWithData(const Bytes& data, int)
{
    auto sets = RMQTTCRS::buildMuTableRMQTTCRSWithData(data);
    if (sets.empty()) {
        showAlertMessage(kUnreadableReply, std::nullopt);
        return;
    }
    // Each reply is the whole list from the first item.
    m_data = sets[0];
    if (m_data->rowsAffected() == m_countForPageRow) {
        m_moreButton = UIButton::buttonWithType(UIButtonType::Custom);
        m_moreButton->setFrame(CGRectMake(0, 0, F10Style::screenWidth(), 50));
        m_moreButton->setBackgroundColor(F10Style::button());
        m_moreButton->setTitle("查看更多", UIControlStateNormal);
        m_moreButton->setTitleColor(F10Style::text(), UIControlStateNormal);
        m_moreButton->addTarget(this, &RMQTF10NewsListViewController::showmoreAction, UIControlEventTouchUpInside);
        m_tableViewNews->setTableFooterView(m_moreButton);
    } else if (auto footer = m_tableViewNews->tableFooterView()) {
        footer->setHidden(true);
    }
    m_tableViewNews->reloadData();
}

void RMQTF10NewsListViewController::showmoreAction(UIButton*)
{
    m_countForPageRow += 20;
    makeRequest();
}

int RMQTF10NewsListViewController::numberOfRowsInSection(UITableView&, int)
{
    return m_data ? m_data->rowsAffected() : 0;
}

std::shared_ptr<UITableViewCell> RMQTF10NewsListViewController::cellForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath)
{
    auto kind = F10NewsContent::kind(m_contentType);
    auto cell = tableView.dequeueReusableCellWithIdentifier("Cell");
    if (!cell) {
        if (m_contentType == 2)
            cell = std::make_shared<RMQTStudyReportTableViewCell>(UITableViewCellStyle::Default, "Cell");
        else if (kind)
            cell = std::make_shared<RMQTNewsTableViewCell>(UITableViewCellStyle::Default, "Cell");
        else
            cell = std::make_shared<UITableViewCell>(UITableViewCellStyle::Default, "Cell");
        auto separator = F10Style::line(CGRectZero, 238);
        separator->setTag(kSeparatorTag);
        cell->contentView()->addSubview(separator);
    }
    if (auto separator = cell->contentView()->viewWithTag(kSeparatorTag))
        separator->setFrame(CGRectMake(5, 59.5, tableView.frame().size.width - 10, 0.5));
    if (!kind || !m_data)
        return cell;

    m_data->moveToIndex(indexPath.row);
    auto text = [this](const char* field) { return field ? m_data->toStringWithFieldName(field).value_or("") : std::string(); };
    auto colour = isNewsRead(m_data->toStringWithFieldName("ID")) ? UIColor::grayColor() : F10Style::text();
    std::shared_ptr<UILabel> title, from, date;
    if (auto news = std::dynamic_pointer_cast<RMQTNewsTableViewCell>(cell)) {
        title = news->lblTitle, from = news->lblFrom, date = news->lblPublicDate;
    } else if (auto report = std::dynamic_pointer_cast<RMQTStudyReportTableViewCell>(cell)) {
        title = report->lblTitle, from = report->lblFrom, date = report->lblPublicDate;
    }
    if (!title)
        return cell;
    title->setText(text(kind->listTitleField));
    title->setTextColor(colour);
    if (kind->listSourceField)
        from->setText(text(kind->listSourceField));
    date->setText(F10Style::dateText(text("PUBDATE")));
    return cell;
}

void RMQTF10NewsListViewController::didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath)
{
    tableView.deselectRowAtIndexPath(indexPath, true);
    if (!m_data)
        return;
    m_data->moveToIndex(indexPath.row);
    markNewsRead(m_data->toStringWithFieldName("ID"));
    auto article = std::make_shared<RMQTF10NewsDetailViewController>();
    article->setM_newsData(m_data);
    article->setCurIndex(indexPath.row);
    article->setM_curContentType(m_contentType);
    pushControllerOnMainNavigation(article);
    tableView.reloadData();
}
