#pragma once
// Today's new-share subscription orders (500/15) in the report grid of the query table, chosen with
// check images (all at once by the corner "全选"), and cancelled through the cancel runner: one 500/625
// request per order, each sent only after the previous answer. Main thread only.
#include "trade/kit/TickedCancelList.h"

class RMQTNewStockCancelViewController : public TickedCancelList {
protected:
    std::optional<std::string> listRequest() override;
    std::optional<std::string> cancelRequest(const std::string& number) override;
    double gridHeight() const override;
};
