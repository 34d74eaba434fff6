#pragma once
// "现券还券": the credit account's securities owed (500/127, page size and credit session in the request);
// a tapped row opens the direct-return form for it. The rest is the query table's. Main thread only.
#include "trade/kit/KAVTradeQueryViewController.h"

class KAVRZRQXQHQQueryViewController : public KAVTradeQueryViewController {
public:
    KAVRZRQXQHQQueryViewController() { m_sendsPageSize = true; }

    std::optional<std::string> buildRequestString() override;
    void clickAtIndex(RMQTTableView& tableView, int index) override { onCommandBack(index); }
    using KAVViewControllers::onCommandBack;
    // Opens the form for the row.
    void onCommandBack(int index);
};
