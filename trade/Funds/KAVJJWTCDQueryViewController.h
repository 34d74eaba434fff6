#pragma once
// "撤单" of the open-end fund hub: today's fund orders that can still be cancelled (500/47), a tick box
// per row and "全选" in the corner; "撤单" hands the ticked orders to the cancel runner, which cancels them
// one 500/37 after another, stopping at the first refusal; then the list reloads. Main thread only.
#include "trade/kit/TickedCancelList.h"

#include <optional>
#include <string>

class KAVJJWTCDQueryViewController : public TickedCancelList {
public:
    static constexpr const char* kSubmitted = "基金撤单委托已提交，请在当日委托中查询！";
    static constexpr const char* kListUndecodable = "数据解析错误";

    KAVJJWTCDQueryViewController()
        : TickedCancelList({ .sheetTitle = "您是要撤销单号为:", .sheetTitleEnd = "的委托单吗", .submitted = kSubmitted })
    {
    }

    // A double tap only ticks.
    void doubleClickAtIndex(RMQTTableView&, int) override { }

protected:
    void listAnswer(const Bytes& data) override;
    std::optional<std::string> cancelRequest(const std::string& number) override;
    // Fund orders carry a fund code, not a stock code.
    bool cancelsByStockCode() const override { return false; }
    void layCancelList() override;
    bool titleArrows() const override { return true; }
};
