#pragma once
// The Hong Kong connect reference tables, pages of the HK query pager: type 0 the exchange rates, type 1
// the price spreads. The menu link the pager gives holds the request ("hisquery?tc_mfuncno=500&
// tc_sfuncno=231&position=poststr"); each showing queries again and rebuilds the grid, one row of the
// type's four fields per record, records of an unknown exchange skipped. Main thread only.
#include "shell/KAVViewControllers.h"

#include <memory>
#include <string>
#include <vector>

class HKGridView;
class RMQTTCRS;

class HKQueryExchangeRateViewController : public KAVViewControllers {
public:
    HKQueryExchangeRateViewController();
    ~HKQueryExchangeRateViewController() override;

    // The grid type (0 rates, 1 spreads); loads the view.
    void init(int type);
    void viewWillDidLoad() override;
    void viewDidAppear(bool animated) override;
    std::optional<std::string> buildRequestString() override;
    void parsResponseWithData(const Bytes& data, int status) override;
    void createGridUI(int64_t rows);

    const std::shared_ptr<HKGridView>& gridView() const { return m_gridView; }
    const std::vector<std::string>& titles() const { return m_titleArray; }
    const std::shared_ptr<RMQTTCRS>& data() const { return tableData; }

private:
    int m_GirdType { 0 };
    std::vector<std::string> m_titleArray;
    std::shared_ptr<HKGridView> m_gridView;
    std::shared_ptr<RMQTTCRS> tableData;
};
