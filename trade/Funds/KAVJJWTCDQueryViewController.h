#pragma once
// "撤单" of the open-end fund hub: today's fund orders that can still be cancelled (500/47), a tick box
// per row and "全选" in the corner; "撤单" hands the ticked orders to the cancel runner, which cancels them
// one 500/37 after another, stopping at the first refusal; then the list reloads. Main thread only.
#include "trade/StockTrade/KAVTickCancelList.h"

#include <optional>
#include <string>

class KAVJJWTCDQueryViewController : public KAVTickCancelList {
public:
    static constexpr const char* kSubmitted = "基金撤单委托已提交，请在当日委托中查询！";
    static constexpr const char* kListUndecodable = "数据解析错误";

    KAVJJWTCDQueryViewController()
        : KAVTickCancelList({ .sheetTitle = "您是要撤销单号为:", .sheetTitleEnd = "的委托单吗", .submitted = kSubmitted })
    {
    }

    void viewDidLoad() override;
    // The "撤单" button.
    void Confirm();
    void onCommandOK() override { Confirm(); }
    std::optional<CancelRunner::Order> getOrderNum(int row) override;
    void clickAtIndex(RMQTTableView&, int index) override { currentSelectIndex = index; }

    bool isReadyToCancel() const { return m_cancelRun->isReadyToCancel(); }

protected:
    void listAnswer(const Bytes& data) override;

private:
    int currentSelectIndex { -1 };
};
