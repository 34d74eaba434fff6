#pragma once
// "当日委托查询" of the money-fund screen: the query table on today's money-fund orders (500/203), asked
// on each visit of its tab, never on loading. The fields of the order's status, way, type, direction and
// market are never columns, whatever the server sends. Main thread only.
#include "trade/kit/KAVTradeQueryViewController.h"

class RMQTCurrencyEntrustQueryViewController : public KAVTradeQueryViewController {
public:
    void viewWillDidLoad() override;

protected:
    bool neverShown(const std::string& name) const override;
};
