#pragma once
// A query table whose rows are ticked (all at once by the corner "全选") and cancelled through the cancel
// runner: while a run is on, the screen's request is the runner's next cancel and its answers go to the
// runner; otherwise the list. Subclasses read the list and make each ticked row's cancel. Main thread only.
#include "trade/StockTrade/CancelRunner.h"
#include "trade/StockTrade/KAVTradeQueryViewController.h"

#include <memory>
#include <optional>
#include <string>

class KAVTickCancelList : public KAVTradeQueryViewController {
public:
    static constexpr const char* kNoRecord = "没有任何记录!";

    // The runner's texts and sheet style; its hooks are this screen's.
    explicit KAVTickCancelList(CancelRunner::Screen texts);

    std::optional<std::string> buildRequestString() override;
    void parsResponseWithData(const Bytes& data, int status) override;
    void requestErrorWithError(const NSError& error) override;
    // Only the corner does something: it ticks every row. The list is never sorted.
    void SortByTitle(int tag, bool des) override;

    // The ticked row's order with its cancel request; nothing for a row the list does not have.
    virtual std::optional<CancelRunner::Order> getOrderNum(int row) = 0;
    const std::shared_ptr<CancelRunner>& cancelRun() const { return m_cancelRun; }
    const std::shared_ptr<UIButton>& cancelButton() const { return m_cancelButton; }

protected:
    // The list's request when no cancel is due.
    virtual std::optional<std::string> listRequest() { return KAVTradeQueryViewController::buildRequestString(); }
    virtual void listAnswer(const Bytes& data) = 0;
    // Puts the list's cursor on a ticked row: false with no list, with kNoRecord when the list is empty,
    // and for a row the list does not have (a tick the grid kept from an earlier list).
    bool moveToTickedRow(int row);
    // The grid's ticked rows to the runner, which asks for confirmation.
    void confirmTicked();
    // The red "撤单" button on the root view, once.
    void addCancelButton(const CGRect& frame, const UIFont& font);

    std::shared_ptr<CancelRunner> m_cancelRun;

private:
    void onCancelButton(UIButton*) { onCommandOK(); }

    std::shared_ptr<UIButton> m_cancelButton;
};
