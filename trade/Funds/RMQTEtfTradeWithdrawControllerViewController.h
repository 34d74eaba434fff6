#pragma once
// "货币基金撤单" of the money-fund screen: today's money-fund orders that can still be cancelled (500/203
// with "query_kind=1&query_type=0"), every field but the last two, a tick box per row, "全选" in the
// corner and a red "撤单". Each ticked order is asked about on its own sheet, and its cancel (500/202)
// goes once that sheet is confirmed and the previous cancel answered; after the run the grid stays empty
// until the tab is shown again. Main thread only.
#include "trade/kit/TickedCancelList.h"

#include <optional>
#include <string>

class RMQTEtfTradeWithdrawControllerViewController : public TickedCancelList {
public:
    static constexpr const char* kSubmitted = "基金撤单委托已提交，请在当日委托中查询！";
    static constexpr const char* kListUndecodable = "数据解析错误";

    RMQTEtfTradeWithdrawControllerViewController();
    void parsResponseWithData(const Bytes& data, int status) override;

protected:
    std::optional<std::string> listRequest() override;
    void listAnswer(const Bytes& data) override;
    std::optional<std::string> cancelRequest(const std::string& number) override;
    const char* orderNumberField() const override { return "entrust_no"; }
    const char* stockCodeField() const override { return "stock_code"; }
    std::string orderConfirmation() override;
    void layCancelList() override;
};
