#pragma once
// The "融资撤单" page of the pledge home: the financing orders that may still be cancelled (500/408),
// ticked one by one, all at once with the corner "全选" or run at once by a double tap, and cancelled one
// 500/413 after another. The home lays the view into its own and sends makeRequest at every showing.
// Main thread only.
#include "trade/kit/TickedCancelList.h"

class RMQTFinanceCancelViewController : public TickedCancelList {
protected:
    std::optional<std::string> listRequest() override;
    std::optional<std::string> cancelRequest(const std::string& number) override;
    double gridHeight() const override;
    bool titleArrows() const override { return true; }
};
