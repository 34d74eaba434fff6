#pragma once
// The record detail (记录详情) a deal or order card opens: one line per field, its title on the left and
// its value on the right. Made plain, given the titles and the values (same order), pushed. Main thread
// only.
#include "platform/ui/UITableView.h"
#include "shell/KAVViewControllers.h"
#include "trade/kit/StockTradeNeighbours.h"

#include <memory>
#include <string>
#include <vector>

class RMQTStockQueryMoreViewController : public KAVViewControllers, public RMQTStockQueryMoreViewControllerServices,
                                         public UITableViewDataSource, public UITableViewDelegate {
public:
    static constexpr double kRowHeight = 50;

    void setArrayTitles(std::vector<std::string> titles) override { m_arrayTitles = std::move(titles); }
    void setArrayData(std::vector<std::string> data) override { m_arrayData = std::move(data); }
    const std::vector<std::string>& arrayTitles() const { return m_arrayTitles; }
    const std::vector<std::string>& arrayData() const { return m_arrayData; }
    const std::shared_ptr<UITableView>& tableView() const { return m_tableView; }

    void viewDidLoad() override;

    int numberOfRowsInSection(UITableView& tableView, int section) override;
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
    double heightForRowAtIndexPath(UITableView&, const NSIndexPath&) override { return kRowHeight; }
    void didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;

private:
    std::vector<std::string> m_arrayTitles;
    std::vector<std::string> m_arrayData;
    std::shared_ptr<UITableView> m_tableView;
};
