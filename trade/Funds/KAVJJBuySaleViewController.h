#pragma once
// The order form for subscribing to (trade type 1, 500/34) or buying (type 2, 500/35) an open-end fund.
// The user types a six-digit code or picks a fund of the list open for the trade type (504/24, loaded
// once); the look-up (100/24) shows the fund, the cash and the customer's risk match, and a fund that
// needs an electronic contract is checked (500/303) and, unsigned, leads to the signing screen. "确 定"
// asks in a box (with the risk warning when the customer's tolerance is below the fund's level); the
// server's risk refusal "88001" offers one re-send without the risk check. An accepted order empties the
// form; a refused one leaves what the user typed. A fund carried into trade for
// this page's type is filled in 2 seconds after the view loads. Main thread only.
#include "trade/Funds/KAVJJOrderPage.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

class KAVStock;
class KAVTCRS;
class KAVTextField;
class RMQTCustomLabel;
class UIPickerView;

class KAVJJBuySaleViewController : public KAVJJOrderPage {
public:
    static constexpr const char* kEnterCode = "请输入基金代码";
    static constexpr const char* kEnterAmount = "请输入金额";
    static constexpr const char* kBadAmount = "请输入正确的金额";
    static constexpr const char* kUnknownFund = "查无此基金信息！";
    static constexpr const char* kUndecodable = "数据解析错误";
    static constexpr const char* kRiskWarning = "您的投资风险承受能力低于此基金风险级别，是否要确认执行委托?";
    static constexpr const char* kContractMessage = "您还未签署该产品的电子合同，需签署之后才能对该产品进行购买。";
    static constexpr const char* kRiskRefusal = "88001";
    static constexpr int kConfirmBoxTag = 200;

    void setTradeType(int64_t type) { m_tradeType = type; }
    int64_t tradeType() const { return m_tradeType; }

    void viewWillDidLoad() override;
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    std::optional<std::string> buildRequestString() override;
    void parsResponseWithData(const Bytes& data, int status) override;

    // A fund handed over: its code is kept, filled in and looked up.
    void selectStock(const std::shared_ptr<KAVStock>& stock);
    void showFundList(UIButton* sender = nullptr);
    void onCommandOK() override;
    void Reset() override;
    void buttonClickConfirm();
    void pressoKButton(UIButton* sender = nullptr);
    void alertViewClickedButtonAtIndex(UIAlertView* alertView, int buttonIndex) override;
    void choicePickViewContent(int slot) override;
    void myTextField(KAVTextField& field, size_t reachMax) override;
    // "完成" on the code ends its editing and looks up what was typed, as the sixth character does.
    void myTextFieldReturn(KAVTextField& field) override;
    int numberOfRowsInComponent(UIPickerView& pickerView, int component) override;
    std::string titleForRow(UIPickerView& pickerView, int row, int component) override;

    // Kept for the signing screen.
    const std::string& strTACode() const { return m_strTACode; }
    const std::string& strExchangeName() const { return m_strExchangeName; }
    const std::string& strOFCode() const { return m_strOFCode; }
    const std::string& strOFName() const { return m_strOFName; }

    // State and parts, for tests.
    const std::shared_ptr<KAVTextField>& fundCode() const { return m_fundCode; }
    const std::shared_ptr<KAVTextField>& tradePrice() const { return m_tradePrice; }
    const std::shared_ptr<RMQTCustomLabel>& fundName() const { return m_fundName; }
    const std::shared_ptr<RMQTCustomLabel>& fundState() const { return m_fundState; }
    const std::shared_ptr<RMQTCustomLabel>& fundValue() const { return m_fundValue; }
    const std::shared_ptr<RMQTCustomLabel>& moneyCanUsed() const { return m_moneyCanUsed; }
    const std::shared_ptr<RMQTCustomLabel>& riskLabel() const { return m_riskLabel; }
    const std::shared_ptr<RMQTCustomLabel>& suiteLabel() const { return m_suiteLabel; }
    const std::shared_ptr<KAVTCRS>& sgOrRgRs() const { return m_sgOrRgRs; }
    const std::shared_ptr<UIPickerView>& myPicker() const { return m_myPicker; }
    const std::shared_ptr<CustomeAlertView>& showTradeControllerAlertView2() const { return m_showTradeControllerAlertView2; }
    bool flagForRisk() const { return m_flagForRisk; }
    bool iAmSure() const { return m_i_am_sure; }
    const std::string& currentStock() const { return m_currentStock; }

protected:
    const std::vector<std::string>& pickerList(int tag) const override { return m_noOptions; }
    void chooseRow(int row) override;

private:
    void lookUp();
    void delayForTime();
    void lookUpAnswer(const std::vector<std::shared_ptr<KAVTCRS>>& sets);
    void contractAnswer(const std::vector<std::shared_ptr<KAVTCRS>>& sets);
    void listAnswer(const std::vector<std::shared_ptr<KAVTCRS>>& sets);
    void orderAnswer(const std::vector<std::shared_ptr<KAVTCRS>>& sets);
    void openSigning();
    void openListSlot();
    void clearFundFacts();
    std::shared_ptr<UIView> confirmationPanel();
    std::string typeWord() const { return m_tradeType == 1 ? "认购" : "申购"; }

    int64_t m_tradeType { 2 };
    std::shared_ptr<KAVTextField> m_fundCode;
    std::shared_ptr<KAVTextField> m_tradePrice;
    std::shared_ptr<RMQTCustomLabel> m_fundName;
    std::shared_ptr<RMQTCustomLabel> m_fundState;
    std::shared_ptr<RMQTCustomLabel> m_fundValue;
    std::shared_ptr<RMQTCustomLabel> m_moneyCanUsed;
    std::shared_ptr<RMQTCustomLabel> m_riskLabel;
    std::shared_ptr<RMQTCustomLabel> m_suiteLabel;
    std::shared_ptr<KAVTCRS> m_sgOrRgRs;
    std::shared_ptr<UIPickerView> m_myPicker;
    std::shared_ptr<CustomeAlertView> m_showTradeControllerAlertView2;
    bool m_getHq { false };
    bool m_bSignContrect { false };
    bool m_flagForRisk { false };
    bool m_i_am_sure { false };
    std::string m_currentStock;
    std::string m_strTACode;
    std::string m_strExchangeName;
    std::string m_strOFCode;
    std::string m_strOFName;
    // The order the user confirmed: kept past the form's reset, so the risk re-send carries the same.
    std::string m_orderCode;
    std::string m_orderAmount;
    // The risk question is up (its title the refusal): only its "确定" re-sends.
    std::string m_riskQuestion;
    std::vector<std::string> m_noOptions;
};
