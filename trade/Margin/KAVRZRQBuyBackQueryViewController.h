#pragma once
// "买券还券": the credit account's securities owed (500/127, page size and credit session in the request);
// a tapped row opens the buy-to-return form for it. The rest is the query table's. Main thread only.
#include "trade/kit/KAVTradeQueryViewController.h"

class KAVRZRQBuyBackQueryViewController : public KAVTradeQueryViewController {
public:
    KAVRZRQBuyBackQueryViewController() { m_sendsPageSize = true; }

    std::optional<std::string> buildRequestString() override;
    void clickAtIndex(RMQTTableView& tableView, int index) override { onCommandOK(index); }
    using KAVTradeQueryViewController::onCommandOK;
    // Opens the form for the row.
    void onCommandOK(int index);
};
