#pragma once
// Today's cancellable Hong Kong connect orders (500/224), page "撤单" of the HK trade pager: rows ticked
// (all at once by the corner "全选") and cancelled through the cancel runner, one 500/221 per order, each
// sent only after the previous answer. Orders not yet reported or fully dealt are not listed. Main thread only.
#include "trade/kit/PagerCancelList.h"

class HKCancelOrderViewController : public PagerCancelList {
public:
    HKCancelOrderViewController();

    static QueryColumnRules columnRules();

protected:
    std::string listRequest() const override;
    int64_t cancelFunction() const override { return 221; }
    QueryColumnRules listRules() const override;
    bool cancellableRow(RMQTTCRS& set) const override;
};
