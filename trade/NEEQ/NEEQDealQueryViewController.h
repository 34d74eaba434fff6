#pragma once
// "委托查询", the day's NEEQ orders (500/105), a page of the NEEQ pager: every order in the report grid,
// its stock name over its code in the fixed first column, the coded fields as their texts. The list is
// asked again each time the page shows. Main thread only.
#include "shell/KAVViewControllers.h"
#include "uikit/RMQTTableViewDelegate.h"

#include <memory>
#include <optional>
#include <string>

class RMQTTCRS;
class RMQTTableView;
struct QueryColumnRules;

class NEEQDealQueryViewController : public KAVViewControllers, public RMQTTableViewDelegate {
public:
    NEEQDealQueryViewController();
    ~NEEQDealQueryViewController() override;
    void init() { }

    void viewWillDidLoad() override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    std::optional<std::string> buildRequestString() override;
    void parsResponseWithData(const Bytes& data, int status) override;

    // The request of the day's NEEQ orders.
    static std::string listRequest();
    // The columns both NEEQ order lists show: the stock name first, its code after it, the rest in field
    // order, the coded fields and the report time as texts.
    static QueryColumnRules columnRules();

    const std::shared_ptr<RMQTTableView>& tableView() const { return m_tableView; }
    const std::shared_ptr<RMQTTCRS>& data() const { return m_tableData; }

private:
    std::shared_ptr<RMQTTableView> m_tableView;
    std::shared_ptr<RMQTTCRS> m_tableData;
};
