#pragma once
// The whole list of one stock's news, announcements or research reports (content type 0, 1, 2), opened
// from the F10 pages' "查看更多". Asks for 20 items and 20 more per "查看更多", always from page 1, and
// opens the article screen for a row, marking it read. Main thread only.
#include "platform/ui/UITableView.h"
#include "shell/KAVViewControllers.h"

#include <memory>
#include <string>

class RMQTTCRS;
class UIButton;

class RMQTF10NewsListViewController : public KAVViewControllers, public UITableViewDataSource, public UITableViewDelegate {
public:
    // initWithStockCode:
    explicit RMQTF10NewsListViewController(std::string stockCode);

    void viewDidLoad() override;
    std::optional<std::string> buildRequestString() override;
    void parsResponseWithData(const Bytes& data, int status) override;
    void showmoreAction(UIButton* sender);

    int numberOfSectionsInTableView(UITableView& tableView) override { return 1; }
    int numberOfRowsInSection(UITableView& tableView, int section) override;
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
    double heightForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override { return 60; }
    double heightForHeaderInSection(UITableView& tableView, int section) override { return 0; }
    void didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;

    const std::string& m_stockCode() const { return m_code; }
    void setM_stockCode(std::string code) { m_code = std::move(code); }
    const std::shared_ptr<RMQTTCRS>& m_newsData() const { return m_data; }
    void setM_newsData(std::shared_ptr<RMQTTCRS> data) { m_data = std::move(data); }
    int64_t m_curContentType() const { return m_contentType; }
    void setM_curContentType(int64_t type) { m_contentType = type; }

    int64_t curpage { 1 };
    int32_t m_countForPageRow { 20 };
    std::shared_ptr<UITableView> m_tableViewNews;

    static constexpr const char* kUnreadableReply = "数据解析错误！";

private:
    std::string m_code;
    std::shared_ptr<RMQTTCRS> m_data;
    int64_t m_contentType { 0 };
    std::shared_ptr<UIButton> m_moreButton;
};
