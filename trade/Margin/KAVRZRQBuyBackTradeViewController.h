#pragma once
// "买券还券交易": the order form for one security owed, pushed by its list. It asks the stock's information
// with the maximum buyable quantity (500/4, "bsflag=1", "entrust_type=7"), which also names the shareholder
// account; the user sets price and quantity, confirms, and the buy-to-return order goes out (500/123). The
// request is chosen by `identifer`, which switches to the order once and stays, so a later confirmation
// sends another order. Main thread only.
#include "platform/ui/UIActionSheet.h"
#include "platform/ui/UITableView.h"
#include "shell/KAVViewControllers.h"
#include "trade/kit/KAVRZRQConfirm.h"
#include "uikit/KAVTextFieldDelegate.h"

#include <memory>
#include <optional>
#include <string>

class KAVTCRS;
class KAVTextField;
class RMQTCustomLabel;
class UIButton;
class UILabel;

class KAVRZRQBuyBackTradeViewController : public KAVViewControllers, public UITableViewDelegate, public UITableViewDataSource,
                                          public UIActionSheetDelegate, public KAVTextFieldDelegate {
public:
    static constexpr const char* kInformation = "KAVGetRzRqStockInforequest";
    static constexpr const char* kOrder = "KAVDoRzrqRedeemRequest";

    void viewWillDidLoad() override;
    std::optional<std::string> buildRequestString() override;
    void parsResponseWithData(const Bytes& data, int status) override;

    void onCommandOK(UIButton* sender);
    void ResetInputValue(UIButton* sender);
    void actionSheetClickedButtonAtIndex(UIActionSheet* actionSheet, int buttonIndex) override;
    void alertViewClickedButtonAtIndex(UIAlertView* alertView, int buttonIndex) override;

    // The quantity field lifts the form while its keyboard shows.
    bool myTextFieldWillShowKeyboard(KAVTextField& field) override;
    void myTextFieldDidHideKeyboard(KAVTextField& field) override;

    int numberOfRowsInSection(UITableView& tableView, int section) override { return 7; }
    double heightForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override { return 50; }
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;

    // State and parts, for tests.
    std::string identifer;
    bool isTrade { false };
    const std::string& gdhCode() const { return m_gdhCode; }
    const std::shared_ptr<RMQTCustomLabel>& bossNumLabel() const { return _bossNumLabel; }
    const std::shared_ptr<RMQTCustomLabel>& stockNumLabel() const { return _stockNumLabel; }
    const std::shared_ptr<RMQTCustomLabel>& stockNameLabel() const { return _stockNameLabel; }
    const std::shared_ptr<KAVTextField>& priceText() const { return _priceText; }
    const std::shared_ptr<KAVTextField>& countText() const { return _countText; }
    const std::shared_ptr<UILabel>& maxQtyLabel() const { return _maxQtyLabel; }
    const std::shared_ptr<UILabel>& owedLabel() const { return fzLabel; }

private:
    void parseInformation(KAVTCRS& set);

    std::shared_ptr<UITableView> m_tableView;
    std::shared_ptr<RMQTCustomLabel> _bossNumLabel;
    std::shared_ptr<RMQTCustomLabel> _stockNumLabel;
    std::shared_ptr<RMQTCustomLabel> _stockNameLabel;
    std::shared_ptr<KAVTextField> _priceText;
    std::shared_ptr<KAVTextField> _countText;
    std::shared_ptr<UILabel> _maxQtyLabel;
    std::shared_ptr<UILabel> fzLabel;
    std::string m_gdhCode;
    std::string _fundid;
    std::string _strMarketNO;
    std::string _strMarket;
    // The chosen price type; no control of the form sets one, so the sheet never shows the price.
    std::string _tradeTypeValue;
    std::shared_ptr<UIActionSheet> m_sheet;
    KAVRZRQConfirm::OrderLatch m_orderLatch;
};
