#pragma once
// "意向行情查询", the share-transfer market's intent quotes (500/107 with "market=6"): all but the last
// three fields, the first as the row's name, at most 20 rows, and the full count after a screen title.
// Its double-tap handler would open the deal-confirmation form filled from a fixed-price quote, but the
// report grid never reports a double tap, so no user reaches it. Main thread only.
#include "trade/kit/KAVTradeQueryViewController.h"

#include <cstdint>

class KAVYXHQQueryViewController : public KAVTradeQueryViewController {
public:
    static constexpr int kShownRows = 20;
    static constexpr const char* kNotPairable = "该委托为意向委托，不支持直接配对成交";

    void viewWillDidLoad() override;
    std::optional<std::string> buildRequestString() override;
    void parsResponseWithData(const Bytes& data, int status) override;
    void doubleClickAtIndex(RMQTTableView& tableView, int index) override;

    int64_t rowsShownNow() const { return indexOfRecordH; }

private:
    int64_t indexStartH { 0 };
    int64_t indexOfRecordH { 0 };
    // The title before the count was added to it.
    std::optional<std::string> m_plainTitle;
};
