#pragma once
// The cash product's older order query: the shared link-driven query table, white, showing only the
// product's rows ("ofund_type" "b") of its answer, in their order. Sent only under a normal trade login.
// Main thread only.
#include "trade/kit/KAVTradeQueryViewController.h"

class RMQTLCCPtradequeryViewController : public KAVTradeQueryViewController {
public:
    void viewDidLoad() override;
    std::optional<std::string> buildRequestString() override;
    void parsResponseWithData(const Bytes& data, int status) override;
};
