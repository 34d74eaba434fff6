#pragma once
// "现券还券交易": the direct-return form for one security owed, pushed by its list. It asks the stock's
// information with the maximum returnable quantity (500/4 "creditflag=3"), which also names the
// shareholder account; the user sets the quantity, confirms, and the return goes out (500/125 with
// "occur_amount"). `identifer` switches to the return once and stays. Main thread only.
#include "platform/ui/UIActionSheet.h"
#include "platform/ui/UITableView.h"
#include "shell/KAVViewControllers.h"
#include "trade/kit/KAVRZRQConfirm.h"

#include <memory>
#include <optional>
#include <string>

class KAVTCRS;
class KAVTextField;
class RMQTCustomLabel;
class UIButton;
class UILabel;

class KAVRZRQXQHQTradeViewController : public KAVViewControllers, public UITableViewDelegate, public UITableViewDataSource,
                                       public UIActionSheetDelegate {
public:
    static constexpr const char* kInformation = "KAVGetRzRqStockInforequest";
    static constexpr const char* kReturn = "KAVDoRzrqRedeemRequest";

    void viewWillDidLoad() override;
    std::optional<std::string> buildRequestString() override;
    void parsResponseWithData(const Bytes& data, int status) override;

    void onCommandOK(UIButton* sender);
    void ResetInputValue(UIButton* sender);
    void actionSheetClickedButtonAtIndex(UIActionSheet* actionSheet, int buttonIndex) override;

    int numberOfRowsInSection(UITableView& tableView, int section) override { return 6; }
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;

    // The quantity owed, handed over by the list.
    const std::string& debitOffer() const { return m_debitOffer; }
    void setDebitOffer(std::string offer) { m_debitOffer = std::move(offer); }

    // State and parts, for tests.
    std::string identifer;
    bool isTrade { false };
    const std::string& gdhCode() const { return m_gdhCode; }
    const std::shared_ptr<RMQTCustomLabel>& bossNumLabel() const { return _bossNumLabel; }
    const std::shared_ptr<RMQTCustomLabel>& stockNameLabel() const { return _stockNameLabel; }
    const std::shared_ptr<KAVTextField>& countText() const { return _countText; }
    const std::shared_ptr<UILabel>& maxQtyLabel() const { return _maxQtyLabel; }
    const std::shared_ptr<UILabel>& owedLabel() const { return m_owedLabel; }

private:
    std::string m_debitOffer;
    std::shared_ptr<UITableView> m_tableView;
    std::shared_ptr<RMQTCustomLabel> _bossNumLabel;
    std::shared_ptr<RMQTCustomLabel> _stockCodeLabel;
    std::shared_ptr<RMQTCustomLabel> _stockNameLabel;
    std::shared_ptr<KAVTextField> _countText;
    std::shared_ptr<UILabel> _maxQtyLabel;
    std::shared_ptr<UILabel> m_owedLabel;
    std::string m_gdhCode;
    std::string _fundid;
    std::string _strMarket;
    std::shared_ptr<UIActionSheet> m_sheet;
    KAVRZRQConfirm::OrderLatch m_orderLatch;
};
