#pragma once
// "我的电子合同": the fund electronic contracts the customer has signed (500/317), the product code in the
// fixed first column ("产品代码" in the corner) and the contract's number, date, time, company and fund
// beside it. The last page of the fund query container. Main thread only.
#include "shell/KAVViewControllers.h"
#include "uikit/RMQTTableViewDelegate.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

class RMQTTableView;

class RMQTE_ContractQueryViewController : public KAVViewControllers, public RMQTTableViewDelegate {
public:
    static constexpr const char* kUndecodable = "数据解析错误";
    static constexpr const char* kEmpty = "数据返回为空";

    void viewDidLoad() override;
    std::optional<std::string> buildRequestString() override;
    void parsResponseWithData(const Bytes& data, int status) override;

    // The fields shown, in order; the first goes into the fixed first column.
    static const std::vector<std::string>& m_arrayEnglishTitles();
    const std::shared_ptr<RMQTTableView>& tableView() const { return m_tableView; }

private:
    void refuse(const std::string& message);

    std::shared_ptr<RMQTTableView> m_tableView;
};
