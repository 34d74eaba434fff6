#pragma once
// The page "新股认购资金分配": the user's won new-share allotments with their payment state (500/920),
// and giving up part or all of one allotment (500/921) after the checks and a confirmation. A give-up
// on its way blocks another until an answer or a transport failure ends it. Main thread only.
#include "platform/foundation/Value.h"
#include "platform/ui/UITextField.h"
#include "shell/KAVViewControllers.h"
#include "uikit/RMQTTableViewDelegate.h"

#include <memory>
#include <string>
#include <vector>

class RMQTTableView;
class UIButton;
class UILabel;

class RMQTCashAllotViewController : public KAVViewControllers, public UITextFieldDelegate, public RMQTTableViewDelegate {
public:
    static constexpr int kGiveUpStep = 100;

    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    std::optional<std::string> buildRequestString() override;
    void parsResponseWithData(const Bytes& data, int status) override;
    void requestErrorWithError(const NSError& error) override;

    void clickAtIndex(RMQTTableView& tableView, int index) override;
    void giveupCommit();
    void clickBackground();

    // The shown text of a list field's value ("market", "ipo_info_status", "ipo_report_flag").
    static std::string displayText(const std::string& field, const std::string& value);

    const std::vector<ValueDictionary>& arrayData() const { return m_arrayData; }
    void setArrayData(std::vector<ValueDictionary> data) { m_arrayData = std::move(data); }
    const std::shared_ptr<UILabel>& labelStockCode() const { return m_labelStockCode; }
    const std::shared_ptr<UILabel>& labelStockName() const { return m_labelStockName; }
    const std::shared_ptr<UITextField>& textFieldCount() const { return m_textFieldCount; }
    const std::shared_ptr<RMQTTableView>& tableView() const { return m_tableView; }
    const std::shared_ptr<UIButton>& giveUpButton() const { return m_giveUpButton; }
    int64_t luckyCount() const { return m_iLuckyCount; }
    int64_t exchangeType() const { return m_iExchangeType; }
    bool sending() const { return m_bSendMsg; }
    int64_t step() const { return frameStatus; }

private:
    void fillList(class KAVTCRS& set);
    void onGiveUp(UIButton*) { giveupCommit(); }
    void refuse(const std::string& message);

    std::vector<std::string> m_arrayEnglishTitles;
    std::shared_ptr<UILabel> m_labelStockCode;
    std::shared_ptr<UILabel> m_labelStockName;
    std::shared_ptr<UITextField> m_textFieldCount;
    std::shared_ptr<RMQTTableView> m_tableView;
    std::shared_ptr<UIButton> m_giveUpButton;
    std::vector<ValueDictionary> m_arrayData;
    int64_t m_iLuckyCount { 0 };
    int64_t m_iExchangeType { 0 };
    bool m_bSendMsg { false };
};
