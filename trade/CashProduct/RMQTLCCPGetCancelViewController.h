#pragma once
// A cancel list of the cash product's reserved withdrawals on the query table: the link's list with
// "fundreserve_type=0", the rows ticked (all by the corner "全选") and cancelled one after another on the
// cancel runner (500/310 with the row's date and number). No screen of the app opens it; it is reached
// by its class name. Main thread only.
#include "trade/kit/TickedCancelList.h"

class RMQTLCCPGetCancelViewController : public TickedCancelList {
public:
    static constexpr const char* kSheetTitle = "您是要撤销单号为:";
    static constexpr const char* kSubmitted = "预约取款撤单已成功提交到柜台！";
    static constexpr double kGridHeight = 330;

    RMQTLCCPGetCancelViewController();
    void loadTable() override;

protected:
    std::optional<std::string> listRequest() override;
    void listAnswer(const Bytes& data) override;
    std::optional<std::string> cancelRequest(const std::string& number) override;
    bool cancelsByStockCode() const override { return false; }
    const char* orderNumberField() const override { return "serial_no"; }
    void layCancelList() override;
};
