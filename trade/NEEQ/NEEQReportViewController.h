#pragma once
// "协议行情查询", the NEEQ fixed-price reports (500/107, all stocks or the typed code), the NEEQ pager's
// last page. A tapped report is handed through `jumpToPage` to the deal confirmation page that answers
// it: a sell report to page 4 (协议定价成交买入), any other to page 5, with its code, seat and agreement
// number. Main thread only.
#include "platform/foundation/Value.h"
#include "platform/ui/UITextField.h"
#include "shell/KAVViewControllers.h"
#include "uikit/RMQTTableViewDelegate.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

class KAVKeyboardDoneKey;
class RMQTTCRS;
class RMQTTableView;
class UIButton;
struct QueryColumnRules;

class NEEQReportViewController : public KAVViewControllers, public RMQTTableViewDelegate, public UITextFieldDelegate {
public:
    static constexpr int kCodeFieldTag = 100;
    static constexpr int64_t kSellReportPage = 4;
    static constexpr int64_t kBuyReportPage = 5;

    NEEQReportViewController();
    ~NEEQReportViewController() override;
    void init() { }

    void setJumpToPage(std::function<void(int64_t, const ValueDictionary&)> block) { jumpToPage = std::move(block); }

    void viewWillDidLoad() override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    std::optional<std::string> buildRequestString() override;
    void parsResponseWithData(const Bytes& data, int status) override;

    void clickAtIndex(RMQTTableView& tableView, int index) override;
    void searchData(UIButton* sender);
    void Done(UIButton* sender);
    void textFieldDidBeginEditing(UITextField& textField) override;
    void textFieldDidEndEditing(UITextField& textField) override;

    static QueryColumnRules columnRules();

    const std::shared_ptr<UITextField>& codeField() const { return m_codeField; }
    const std::shared_ptr<UIButton>& queryButton() const { return m_queryButton; }
    const std::shared_ptr<RMQTTableView>& tableView() const { return m_tableView; }
    const std::shared_ptr<RMQTTCRS>& data() const { return m_tableData; }
    const KAVKeyboardDoneKey& doneKey() const { return *m_doneInKeyboardButton; }

private:
    std::shared_ptr<RMQTTCRS> m_tableData;
    std::shared_ptr<RMQTTableView> m_tableView;
    std::shared_ptr<UITextField> m_codeField;
    std::shared_ptr<UIButton> m_queryButton;
    std::unique_ptr<KAVKeyboardDoneKey> m_doneInKeyboardButton;
    bool m_bAddDone { false };
    std::function<void(int64_t, const ValueDictionary&)> jumpToPage;
};
