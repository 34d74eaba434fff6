#pragma once
// The sweep of the customer's auxiliary fund accounts into the main account: an explanation first, then
// the fund accounts (500/111) in a multi-choice grid in which only auxiliary rows can be chosen, a
// confirmation, and the sweep (500/121) whose answer gives one line per chosen account. The grid shows
// one row per record (at most 20), empty values as empty cells, so that the marks and ticks stay on their
// records. Like the transfers, the sweep is sent only as the direct effect of its "确定". Main thread only.
#include "platform/ui/UIActionSheet.h"
#include "trade/kit/KAVTradeQueryViewController.h"

#include <memory>
#include <string>
#include <vector>

class UIButton;
class UILabel;
class UIView;

class KAVFundCollectionViewContrller : public KAVTradeQueryViewController, public UIActionSheetDelegate {
public:
    static constexpr int kMaxRows = 20;
    static constexpr const char* kNothingChosen = "请点击左边的多选按钮或者双击该列选中账号！";
    static constexpr const char* kUndecodable = "数据解析错误";
    static constexpr const char* kSelectAll = "全选";
    static constexpr const char* kDeselectAll = "取消";

    void viewWillDidLoad() override;
    std::optional<std::string> buildRequestString() override;
    void parsResponseWithData(const Bytes& data, int status) override;
    void requestErrorWithError(const NSError& error) override;

    // The hub's page action: the list again, and the explanation back.
    void showTipsMessage();
    // The explanation's "确定".
    void clickAction(UIButton* sender);
    // "确 定" and "取 消" under the grid.
    void onCommandOK() override;
    void cancle(UIButton* sender);

    void clickAtIndex(RMQTTableView& tableView, int index) override;
    void SortByTitle(int tag, bool des) override;
    void actionSheetClickedButtonAtIndex(UIActionSheet* actionSheet, int buttonIndex) override;

    bool isCollect() const { return m_isCollect; }
    void setIsCollect(bool on) { m_isCollect = on; }
    const std::vector<std::string>& arrayChecked() const { return m_arrayChecked; }
    void setArrayChecked(std::vector<std::string> marks) { m_arrayChecked = std::move(marks); }
    const std::string& mainfundid() const { return m_mainfundid; }
    const std::shared_ptr<UIView>& confirmView() const { return m_confirm; }
    const std::shared_ptr<UIButton>& explanationButton() const { return m_explanationButton; }
    const std::shared_ptr<UIButton>& exitButton() const { return m_exitButton; }
    const std::shared_ptr<UIButton>& cancleButton() const { return m_cancleButton; }
    // A sweep was sent and is still on its way.
    bool sweepInFlight() const;
    // The cell texts of the rows shown, one vector per row.
    const std::vector<std::vector<std::string>>& gridRows() const { return m_gridRows; }

private:
    enum class Step { None, List, Sweep };

    void showExplanation();
    void readList(const Bytes& data);
    void readSweep(const Bytes& data);
    void onOK(UIButton*) { onCommandOK(); }

    bool m_isCollect { false };
    bool m_isFirst { false };
    Step m_sent { Step::None };
    std::string m_mainfundid;
    std::vector<std::string> m_arrayChecked;
    // The chosen accounts, in the grid's order.
    std::vector<std::string> m_funArray;
    std::vector<std::string> m_amountArray;
    std::vector<std::string> m_moneytypeArray;
    std::vector<std::string> m_bankNameArray;
    std::vector<std::vector<std::string>> m_gridRows;
    std::shared_ptr<UIView> m_confirm;
    std::shared_ptr<UIButton> m_explanationButton;
    std::shared_ptr<UIButton> m_exitButton;
    std::shared_ptr<UIButton> m_cancleButton;
};
