#pragma once
// "信用资产查询": the credit account's assets (500/132) in the query table. Its request is the table's, which
// already ends with the credit session, followed by the credit session once more, as the server expects
// of this list. Main thread only.
#include "trade/kit/KAVTradeQueryViewController.h"

class KAVRZRQXYZCSelectViewController : public KAVTradeQueryViewController {
public:
    void viewDidLoad() override;
    std::optional<std::string> buildRequestString() override;
};
