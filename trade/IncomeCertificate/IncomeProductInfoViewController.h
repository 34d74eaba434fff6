#pragma once
// A page of the income-certificate pager. View type 0: the certificates held (500/905) joined to their
// product details (500/906), asked each time the page shows; products not held are left out. View type 1:
// the certificate orders between the date bar's two dates (500/907), asked by its "查询", which then rests
// for three seconds. Main thread only.
#include "shell/KAVViewControllers.h"
#include "trade/kit/StockTradeNeighbours.h"
#include "uikit/RMQTTableViewDelegate.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class NSDate;
class RMQTTCRS;
class RMQTTableView;
class UIButton;
class UILabel;

class IncomeProductInfoViewController : public KAVViewControllers, public RMQTTableViewDelegate, public IncomeProductInfoViewControllerServices {
public:
    enum : int64_t { kHoldingsStep = 0, kDetailsStep = 1 };
    static constexpr double kQueryLockSeconds = 3;
    static constexpr const char* kNote = "温馨提示：您的本息将在产品结束日期后五个工作日之内兑付。";

    IncomeProductInfoViewController();
    ~IncomeProductInfoViewController() override;
    void init() override { }
    void setM_viewType(int64_t type) override { m_viewType = type; }
    int64_t getM_viewType() const { return m_viewType; }

    void viewWillDidLoad() override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    std::optional<std::string> buildRequestString() override;
    void parsResponseWithData(const Bytes& data, int status) override;

    void chooseBeginDate(UIButton* sender);
    void chooseEndDate(UIButton* sender);
    void choicePickViewContent(int slot) override;
    void searchData(UIButton* sender);

    // "yyyy/MM/dd" of the date.
    static std::string stringFromDateNew(const NSDate& date);
    // The text of a "prod_status" code; the code itself outside the table.
    static std::string statusText(const std::string& code);
    // An "entrust_time" as hh:mm:ss (five digits get a leading "0"; fewer stay as they are).
    static std::string entrustTimeText(const std::string& value);

    int64_t m_RTSOrder { kHoldingsStep };
    const std::string& startDate() const { return m_startDate; }
    const std::string& stopDate() const { return m_stopDate; }
    const std::shared_ptr<RMQTTableView>& tableView() const { return m_tableView; }
    const std::shared_ptr<UIView>& dateBar() const { return m_PickerDateView; }
    const std::shared_ptr<UIButton>& startButton() const { return m_startButton; }
    const std::shared_ptr<UIButton>& stopButton() const { return m_stopButton; }
    const std::shared_ptr<UIButton>& queryButton() const { return m_queryButton; }
    const std::shared_ptr<UILabel>& noteLabel() const { return m_noteLabel; }
    const std::vector<std::string>& prodcodeArray() const { return m_prodcodeArray; }

private:
    void initUI();
    void createTimeView();
    void showHistory();
    void takeHoldings();
    void showDetails();

    int64_t m_viewType { 0 };
    std::shared_ptr<RMQTTableView> m_tableView;
    std::shared_ptr<RMQTTCRS> m_tableData;
    std::vector<std::string> m_prodcodeArray;
    // Per held product: its "prod_name" and "current_amount".
    std::map<std::string, std::pair<std::string, std::string>> m_prodcodeInfo;
    std::string m_startDate;
    std::string m_stopDate;
    std::shared_ptr<UIView> m_PickerDateView;
    std::shared_ptr<UIButton> m_startButton;
    std::shared_ptr<UIButton> m_stopButton;
    std::shared_ptr<UIButton> m_queryButton;
    std::shared_ptr<UILabel> m_noteLabel;
};
