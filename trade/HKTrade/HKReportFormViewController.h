#pragma once
// What the Hong Kong connect vote and corporate-action forms share: the shareholder accounts of market
// "G", the stock code box with its name look-up on the quote server (31000/1) once more than four
// characters are typed and its stock search, the confirmation alert ("委托确认", "确定" first) that sends
// the form's report once per confirmation, and taking the look-up and report answers. The form is cleared
// whenever the page goes. Main thread only.
#include "market/RMQTStockFinderViewControllerDelegate.h"
#include "platform/ui/UITextField.h"
#include "shell/KAVViewControllers.h"
#include "trade/kit/KAVRZRQConfirm.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class KAVStock;
class UIButton;
class UILabel;
class UIPickerView;
class UIScrollView;

class HKReportFormViewController : public KAVViewControllers, public UITextFieldDelegate, public RMQTStockFinderViewControllerDelegate {
public:
    // Steps (`m_RTSOrder`).
    enum : int64_t { kLookUpStep = 0, kReportStep = 1 };
    static constexpr int kAccountSlot = 1;
    static constexpr const char* kLookUpRequest = "tc_mfuncno=31000&tc_sfuncno=1&time=0&date=0&freq=2&maxvol=999999999";
    static constexpr const char* kUndecodable = "数据解析错误!";
    // A confirmed report whose connection broke is not sent again: it may already stand.
    static constexpr const char* kUnconfirmed = "网络异常，申报结果未知，请查询后再申报";

    void viewDidAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;

    std::optional<std::string> buildRequestString() override;
    void parsResponseWithData(const Bytes& data, int status) override;

    // Actions.
    void showSearchController(UIButton* sender);
    void stockCodeFieldChange(UITextField* field);
    virtual void ResetInputValue();
    void alertViewClickedButtonAtIndex(UIAlertView* alertView, int buttonIndex) override;

    // Delegates.
    void selectStock(const std::shared_ptr<KAVStock>& stock) override;
    bool textFieldShouldReturn(UITextField& textField) override;
    int numberOfComponentsInPickerView(UIPickerView&) override { return 1; }

    // State and parts, for the pager and tests.
    int64_t m_RTSOrder { kLookUpStep };
    const std::vector<std::string>& accountEntries() const { return m_marketArray; }
    const std::map<std::string, std::string>& secuids() const { return m_secuidDic; }
    const std::shared_ptr<UIScrollView>& formView() const { return m_rootScollView; }
    const std::shared_ptr<UILabel>& holderLabel() const { return m_stockHolderLabel; }
    const std::shared_ptr<UITextField>& codeField() const { return m_stockCode; }
    const std::shared_ptr<UILabel>& nameLabel() const { return m_stockNameTextLabel; }
    const std::shared_ptr<UIButton>& accountButton() const { return m_accountButton; }
    const std::shared_ptr<UIButton>& searchButton() const { return m_searchButton; }
    const std::shared_ptr<UIButton>& queryButton() const { return m_queryButton; }
    const std::shared_ptr<UIButton>& resetButton() const { return m_resetButton; }
    const std::shared_ptr<UIButton>& reportButton() const { return m_reportButton; }
    const std::shared_ptr<UIPickerView>& accountPicker() const { return m_tradeAccountPicker; }

protected:
    // The report's request, its texts already checked; nothing when a text is refused.
    virtual std::optional<std::string> reportRequest() = 0;
    virtual const char* successMessage() const = 0;
    // A pick from the search looks the name up again (else it shows the picked name as it is).
    virtual bool lookUpAfterPick() const = 0;

    // The entries of the session's complete "G" shareholder rows, "~market" then "secuid".
    void initStockHolderData();
    // The number mapped from the entry shown.
    std::string shownSecuid() const;
    // The message of the first empty or refused box, in the order given; none when all are filled.
    static std::optional<std::string> firstRefusal(const std::vector<std::pair<const UITextField*, const char*>>& required,
        const std::vector<const UITextField*>& sent);
    // The account check every report makes last.
    std::optional<std::string> accountRefusal() const;
    // The confirmation: "股东账号:" with the account shown, a line per caption and text, then the question.
    void confirm(const std::vector<std::pair<const char*, std::string>>& lines, const char* question);

    // Form parts at the form's rows.
    void makeForm(double contentHeight);
    void makeRowLabel(const std::string& text, double y);
    struct Chooser {
        std::shared_ptr<UILabel> label;
        std::shared_ptr<UIButton> button;
    };
    Chooser makeChooser(double y, const std::string& text);
    std::shared_ptr<UITextField> makeBox(double y, UIKeyboardType keyboard);
    void makeCodeAndName();
    std::shared_ptr<UIButton> makeQueryButton(const std::string& title, double y, double fontSize);
    void makeBottomButtons(double y, const std::string& reportTitle);
    virtual void report(UIButton* sender) = 0;
    void openPicker(std::shared_ptr<UIPickerView>& picker, int slot);
    void endFormEditing();
    // Moves the form up by `distance` (once) or back to its place.
    void moveFormUp(double distance);
    void moveFormBack(double distance);
    double pageWidth();

    std::shared_ptr<UIScrollView> m_rootScollView;
    std::shared_ptr<UILabel> m_stockHolderLabel;
    std::vector<std::string> m_marketArray;
    std::map<std::string, std::string> m_secuidDic;
    std::shared_ptr<UIPickerView> m_tradeAccountPicker;
    std::shared_ptr<UITextField> m_stockCode;
    std::shared_ptr<UILabel> m_stockNameTextLabel;
    std::shared_ptr<UIButton> m_accountButton;
    std::shared_ptr<UIButton> m_searchButton;
    std::shared_ptr<UIButton> m_queryButton;
    std::shared_ptr<UIButton> m_resetButton;
    std::shared_ptr<UIButton> m_reportButton;
    std::vector<UITextField*> m_boxes;
    KAVRZRQConfirm::OrderLatch m_reportLatch;
};
