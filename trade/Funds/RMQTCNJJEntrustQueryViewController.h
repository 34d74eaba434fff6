#pragma once
// "当日委托查询" of the listed-fund container: today's orders (500/627, at most 100) in a grid of eleven
// named fields, the name and code forming the first column; the quantity shows twice. A field the
// answer lacks gets an empty title and empty cells. Failures show in the base's message box titled
// "错误提示" and leave the grid as it was. Main thread only.
#include "shell/KAVViewControllers.h"
#include "uikit/RMQTTableViewDelegate.h"

#include <memory>
#include <string>
#include <vector>

class RMQTTableView;

class RMQTCNJJEntrustQueryViewController : public KAVViewControllers, public RMQTTableViewDelegate {
public:
    static constexpr const char* kErrorTitle = "错误提示";

    void viewDidLoad() override;
    std::optional<std::string> buildRequestString() override;
    void parsResponseWithData(const Bytes& data, int status) override;

    static const std::vector<std::string>& m_arrayEnglishTitles();
    const std::shared_ptr<RMQTTableView>& tableView() const { return m_tableView; }

private:
    std::shared_ptr<RMQTTableView> m_tableView;
};
