#pragma once
// "报价转让撤单", the day's share-transfer orders that can still be cancelled (the hub's link: 500/105 with
// "action_in=1"), all but the last two fields in the report grid, the side's sign colouring its column, a
// tick box per row. Each ticked order is offered on its own sheet; a confirmed one is cancelled (500/106
// with "batch_flag=0") before the next sheet shows, and the list is asked again after the run.
// Main thread only.
#include "trade/kit/TickedCancelList.h"

#include <optional>
#include <string>

class KAVSBCancleTradeViewController : public TickedCancelList {
public:
    static constexpr const char* kListUndecodable = "数据解析错误";

    KAVSBCancleTradeViewController();

protected:
    void listAnswer(const Bytes& data) override;
    std::optional<std::string> cancelRequest(const std::string& number) override;
    std::string orderConfirmation() override;
    void layCancelList() override;
};
