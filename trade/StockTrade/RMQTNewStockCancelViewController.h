#pragma once
// Today's new-share subscription orders (500/15) in the report grid of the query table, chosen with
// check images (all at once by the corner "全选"), and cancelled after a destructive confirmation, one
// 500/625 request per order, each sent only after the previous answer; the list is asked again at the
// end of the run. Main thread only.
#include "platform/ui/UIActionSheet.h"
#include "trade/StockTrade/KAVTradeQueryViewController.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class RMQTNewStockCancelViewController : public KAVTradeQueryViewController, public UIActionSheetDelegate {
public:
    static constexpr const char* kNothingChosen = "请选择需要撤销的委托单";
    static constexpr const char* kNoRecord = "没有任何记录!";
    static constexpr const char* kNoChosenRecord = "没有选中任何记录!";
    static constexpr const char* kSubmitted = "撤单已提交，请进入当日委托查询";
    static constexpr const char* kUnreadableLast = "返回结果异常，请进入当日委托查询";
    static constexpr const char* kSelectAll = "全选";

    void viewWillDidLoad() override;
    std::optional<std::string> buildRequestString() override;
    void parsResponseWithData(const Bytes& data, int status) override;
    void requestErrorWithError(const NSError& error) override;

    // The "撤单" button: reads the chosen rows and asks for confirmation.
    void Confirm();
    void getOrderNum();
    void withdrawTrade();
    void sendcancel();
    void actionSheetClickedButtonAtIndex(UIActionSheet* actionSheet, int buttonIndex) override;

    void clickAtIndex(RMQTTableView& tableView, int index) override;
    void doubleClickAtIndex(RMQTTableView& tableView, int index) override;
    void SortByTitle(int tag, bool des) override;
    void resetSlidePoint();

    bool isReadyToCancel() const { return m_isReadyToCancel; }
    const std::vector<std::string>& numarray() const { return m_numarray; }
    const std::vector<std::string>& packer() const { return m_packer; }
    int64_t cancelnum() const { return m_cancelnum; }
    const std::shared_ptr<UIButton>& cancelButton() const { return m_cancelButton; }
    const std::shared_ptr<UIActionSheet>& confirmationSheet() const { return m_sheet; }
    // The cell texts of the rows shown, one vector per row.
    const std::vector<std::vector<std::string>>& gridRows() const { return m_gridRows; }

private:
    void readList(const Bytes& data);
    void readCancel(const Bytes& data);

    bool m_isReadyToCancel { false };
    std::string m_requestSt;
    std::vector<std::string> m_numarray;
    std::vector<std::string> m_packer;
    int64_t m_cancelnum { 0 };
    std::shared_ptr<UIButton> m_cancelButton;
    std::shared_ptr<UIActionSheet> m_sheet;
    std::vector<std::vector<std::string>> m_gridRows;
};
