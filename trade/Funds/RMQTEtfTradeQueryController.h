#pragma once
// A money-fund query that no entry of the app opens: by the page word of its link, today's orders
// ("etf_hbjjwt", 500/203 "query_kind=0"), the cancellable ones ("etf_hbjjcd", "query_kind=1", where a
// double tap asks to cancel that row's order as the cancel list does) or the orders of a date range
// ("etf_hbjjhist", asked when the date sheet's "确定" is tapped, the sheet shown from the bottom of the
// window as the screen opens). Answers are the query table's. Main thread only.
#include "trade/Funds/RMQTEtfTradeWithdrawControllerViewController.h"
#include "uikit/KAVParamView.h"

#include <memory>

class KAVDateView;

class RMQTEtfTradeQueryController : public RMQTEtfTradeWithdrawControllerViewController, public KAVParamViewDelegate {
public:
    void viewWillDidLoad() override;
    void parsResponseWithData(const Bytes& data, int status) override;
    void clickAtIndex(RMQTTableView& tableView, int index) override;
    void doubleClickAtIndex(RMQTTableView& tableView, int index) override;
    void SortByTitle(int tag, bool des) override { }
    void paramViewOnCommandOK(KAVParamView& view) override;

    const std::shared_ptr<KAVDateView>& dateView() const { return m_dateView; }

protected:
    std::optional<std::string> listRequest() override;
    // The list is the query table's: no tick boxes and no "撤单".
    void layCancelList() override { }

private:
    std::string page() const;
    std::shared_ptr<KAVDateView> m_dateView;
};
