#pragma once
// "担保品证券查询": looks up one security by its 6-digit code on the credit account (500/131) and shows its
// name, market and collateral discount ratio. Without a menu it sends nothing. An answer with other than
// exactly one row changes nothing. Main thread only.
#include "platform/ui/UITableView.h"
#include "shell/KAVViewControllers.h"
#include "uikit/KAVTextFieldDelegate.h"

#include <memory>
#include <optional>
#include <string>

class DisplayCell;
class KAVTextField;
class RMQTCustomLabel;
class UIButton;

class KAVDBPTransferCodeViewController : public KAVViewControllers, public UITableViewDelegate, public UITableViewDataSource,
                                         public KAVTextFieldDelegate {
public:
    static constexpr const char* kBadCode = "股票代码输入有误！";
    static constexpr const char* kUndecodable = "数据解析错误!";
    static constexpr size_t kCodeLength = 6;
    static constexpr double kRowHeight = 50;

    void viewWillDidLoad() override;
    std::optional<std::string> buildRequestString() override;
    void parsResponseWithData(const Bytes& data, int status) override;
    // "确 定": a code of exactly six characters is looked up.
    void onCommandOK();

    int numberOfRowsInSection(UITableView& tableView, int section) override { return 4; }
    double heightForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override { return kRowHeight; }
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
    std::shared_ptr<DisplayCell> obtainTableCellForRow(UITableView& tableView);

    // The parts, for tests.
    const std::shared_ptr<KAVTextField>& stkcodeText() const { return m_stkcodeText; }
    const std::shared_ptr<RMQTCustomLabel>& stockNameLabel() const { return m_stockNameLabel; }
    const std::shared_ptr<RMQTCustomLabel>& stockMarketLabel() const { return m_stockMarketLabel; }
    const std::shared_ptr<RMQTCustomLabel>& stockRateLabel() const { return m_stockRateLabel; }
    const std::shared_ptr<UITableView>& myTableView() const { return m_myTableView; }
    const std::shared_ptr<UIButton>& okButton() const { return m_okButton; }

private:
    void onOK(UIButton*) { onCommandOK(); }

    std::shared_ptr<KAVTextField> m_stkcodeText;
    std::shared_ptr<RMQTCustomLabel> m_stockNameLabel;
    std::shared_ptr<RMQTCustomLabel> m_stockMarketLabel;
    std::shared_ptr<RMQTCustomLabel> m_stockRateLabel;
    std::shared_ptr<UITableView> m_myTableView;
    std::shared_ptr<UIButton> m_okButton;
};
