#pragma once
// Today's Hong Kong connect lists, pages of the HK query pager: type 1 today's deals (500/225), type 2
// today's orders (500/224). Each showing queries again; the grid shows every record, name above code,
// status and direction codes as texts. Main thread only.
#include "shell/KAVViewControllers.h"
#include "uikit/RMQTTableViewDelegate.h"

#include <cstdint>
#include <memory>
#include <string>

class RMQTTCRS;
class RMQTTableView;
struct QueryColumnRules;

class HKTradeQueryDetailViewController : public KAVViewControllers, public RMQTTableViewDelegate {
public:
    HKTradeQueryDetailViewController();
    ~HKTradeQueryDetailViewController() override;

    // The list type (1 deals, 2 orders); loads the view, so the grid exists on return.
    void init(int64_t type);
    void viewWillDidLoad() override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    std::optional<std::string> buildRequestString() override;
    void parsResponseWithData(const Bytes& data, int status) override;
    // Builds the grid from the kept set.
    void loadTable();

    // The columns of a list type.
    static QueryColumnRules columnRules(int64_t type);

    int64_t queryType() const { return m_queryType; }
    const std::shared_ptr<RMQTTableView>& tableView() const { return m_tableView; }
    const std::shared_ptr<RMQTTCRS>& data() const { return m_tableData; }

private:
    int64_t m_queryType { 1 };
    std::shared_ptr<RMQTTableView> m_tableView;
    std::shared_ptr<RMQTTCRS> m_tableData;
};
