#pragma once
// The collateral securities lookup as a list: the query table asks 500/131 on the credit account for the
// code given at creation, a page of 100 rows at a time, and lists the answer rows. Main thread only.
#include "trade/kit/KAVTradeQueryViewController.h"

#include <string>

class KAVRZRQDBPZQSelectViewController : public KAVTradeQueryViewController {
public:
    KAVRZRQDBPZQSelectViewController() { m_sendsPageSize = true; }
    void initWithStockCode(const std::string& code) { tempBuf = code; }
    const std::string& stockCode() const { return tempBuf; }

    std::optional<std::string> buildRequestString() override;

private:
    std::string tempBuf;
};
