#pragma once
// "卖券还款": the credit account's holdings (500/3 with the page size and the credit session); a tapped
// holding opens the sell-to-repay form for it. The rest is the query table's. Main thread only.
#include "trade/kit/KAVTradeQueryViewController.h"

class KAVRZRQMQHKSelectedViewController : public KAVTradeQueryViewController {
public:
    KAVRZRQMQHKSelectedViewController() { m_sendsPageSize = true; }

    void clickAtIndex(RMQTTableView& tableView, int index) override { onCommandOK(index); }
    using KAVTradeQueryViewController::onCommandOK;
    // Opens the form for the holding of the row.
    void onCommandOK(int index);
};
