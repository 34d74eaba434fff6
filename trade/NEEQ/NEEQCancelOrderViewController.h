#pragma once
// "委托撤单", the NEEQ orders that can still be withdrawn, a page of the NEEQ pager: the day's orders
// (500/105) but those not reported, dealt or refused, ticked and withdrawn through the cancel runner, one
// 500/106 per order, each after the previous answer. Main thread only.
#include "trade/kit/PagerCancelList.h"

class NEEQCancelOrderViewController : public PagerCancelList {
public:
    static constexpr const char* kUndecodable = "数据解析错误!";

    NEEQCancelOrderViewController();

protected:
    std::string listRequest() const override;
    int64_t cancelFunction() const override { return 106; }
    QueryColumnRules listRules() const override;
    // Not "未报", "已成" or "废单".
    bool cancellableRow(RMQTTCRS& set) const override;
};
