#pragma once
// The Hong Kong connect asset and report lists, one page class with five types (`setM_HKQueryType:`):
// 0 assets (the available funds 500/223 in a header strip, then the holdings 500/222 in the grid, on
// every showing), 1 and 2 the lists of 500/237 and 500/236, 3 vote reports (500/235), 4 corporate-action
// reports (500/233). Main thread only.
#include "shell/KAVViewControllers.h"
#include "uikit/RMQTTableViewDelegate.h"

#include <cstdint>
#include <memory>
#include <string>

class RMQTTCRS;
class RMQTTableView;
class UILabel;
struct QueryColumnRules;

class HKQueryPositionViewController : public KAVViewControllers, public RMQTTableViewDelegate {
public:
    static constexpr int kFundsTag = 100;
    enum : int64_t { kFundsStep = 0, kHoldingsStep = 1 };

    HKQueryPositionViewController();
    ~HKQueryPositionViewController() override;

    void setM_HKQueryType(int type) { m_HKQueryType = type; }
    int hkQueryType() const { return m_HKQueryType; }

    void viewWillDidLoad() override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    std::optional<std::string> buildRequestString() override;
    void parsResponseWithData(const Bytes& data, int status) override;

    static QueryColumnRules columnRules(int type);

    int64_t step() const { return m_RTSOrder; }
    std::shared_ptr<UILabel> fundsLabel() const;
    const std::shared_ptr<RMQTTableView>& tableView() const { return m_tableView; }
    const std::shared_ptr<RMQTTCRS>& data() const { return m_tableData; }

private:
    int m_HKQueryType { 0 };
    int64_t m_RTSOrder { kFundsStep };
    std::shared_ptr<RMQTTableView> m_tableView;
    std::shared_ptr<RMQTTCRS> m_tableData;
    std::shared_ptr<UIView> m_header;
};
