#pragma once
// The initial stock-pledge financing form ("融资" page of the pledge home): shareholder account, stock,
// funder and product term, quantity and amount; the server's trial calculation after every choice and the
// order (500/402). The home drives it: checkRights on the first showing (client and shareholder rights,
// then the funders and terms, 500/411), setFrameStatus on later ones. A stock comes typed (the sixth
// digit), when the keyboard closes, or from the stock finder: lookup (500/4) -> available quantity (500/3)
// -> trial calculation (500/412). Main thread only.
#include "market/RMQTStockFinderViewControllerDelegate.h"
#include "platform/ui/UITextField.h"
#include "shell/KAVViewControllers.h"
#include "trade/kit/KAVRZRQConfirm.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class NewShareFormKeys;
class UIButton;
class UILabel;
class UIPickerView;
class UIScrollView;

class RMQTFinanceViewController : public KAVViewControllers, public UITextFieldDelegate, public RMQTStockFinderViewControllerDelegate {
public:
    // The request steps.
    static constexpr int kRightsStep = 0;
    static constexpr int kTrialStep = 1;
    static constexpr int kLookupStep = 2;
    static constexpr int kQuantityStep = 3;
    static constexpr int kOrderStep = 100;
    static constexpr int kDoneStep = 101;
    static constexpr int kFundersStep = 102;
    static constexpr int kConfirmTag = 3000;

    static constexpr const char* kNoAccount = " 无股东代码";
    static constexpr const char* kNoFunder = "无融出方";
    static constexpr const char* kNoTerm = "无期限产品";
    static constexpr const char* kOverQuantity = "委托数量不能大于可用数量";
    static constexpr const char* kNoStock = "股票名称和股票代码不能为空";
    static constexpr const char* kNoQuantity = "委托数量不能为空";
    static constexpr const char* kNoAmount = "委托金额不能为空";

    ~RMQTFinanceViewController() override;
    void viewWillDidLoad() override;

    // The rights check of the first showing; when it passes, the client rights are asked (500/400).
    void checkRights();
    // A later showing: the next makeRequest asks for the funders and terms again.
    void setFrameStatus() { frameStatus = kFundersStep; }
    std::optional<std::string> buildRequestString() override;
    void parsResponseWithData(const Bytes& data, int status) override;

    void selectStock(const std::shared_ptr<KAVStock>& stock) override;
    void choicePickViewContent(int slot) override;
    void alertViewClickedButtonAtIndex(UIAlertView* alertView, int buttonIndex) override;
    int numberOfComponentsInPickerView(UIPickerView&) override { return 1; }
    int numberOfRowsInComponent(UIPickerView& pickerView, int component) override;
    std::string titleForRow(UIPickerView& pickerView, int row, int component) override;

    void textFieldDidBeginEditing(UITextField& textField) override;
    bool shouldChangeCharactersInRange(UITextField& textField, NSRange range, const std::string& replacement) override;

    // The controls' actions.
    void showSearchController(UIButton* sender);
    void showUserAccountList(UIButton* sender);
    void showFinancerList(UIButton* sender);
    void showDateList(UIButton* sender);
    void clickCheckedButton(UIButton* sender);
    void resetInputValueFinancel(UIButton* sender = nullptr);
    void commitEventFinancel(UIButton* sender = nullptr);
    // The account at the index, with its market's funders and terms.
    void setInputValue(int index);
    // The trial calculation, once the stock's available quantity is known.
    void updateFincancelInfo();
    void showRightsMsg();
    // Ends editing and takes the "完成" key away.
    void Done(UIButton* sender = nullptr);

    // What the form holds, for its tests and for the home.
    const std::vector<std::string>& stockHolders() const { return m_arrayStockHolder; }
    const std::vector<std::string>& financers() const { return m_arrayFinancer; }
    const std::vector<std::string>& dates() const { return m_arrayDate; }
    const std::map<std::string, std::vector<std::string>>& financersByMarket() const { return m_dictionaryFinancer; }
    const std::map<std::string, std::vector<std::string>>& datesByMarket() const { return m_dictionaryDate; }
    bool ifRequestSEC() const { return m_bIfRequestSEC; }
    bool isChecked() const { return m_bChecked; }
    const std::string& backDate() const { return m_strBackDate; }
    const std::string& rightsMsg() const { return m_strRightsMsg; }
    const std::shared_ptr<UILabel>& accountLabel() const { return m_accountLabel; }
    const std::shared_ptr<UILabel>& financerLabel() const { return m_financerLabel; }
    const std::shared_ptr<UILabel>& dateLabel() const { return m_dateLabel; }
    const std::shared_ptr<UITextField>& codeField() const { return m_codeField; }
    const std::shared_ptr<UITextField>& quantityField() const { return m_quantityField; }
    const std::shared_ptr<UITextField>& amountField() const { return m_amountField; }
    const std::shared_ptr<UIButton>& accountButton() const { return m_accountButton; }
    const std::shared_ptr<UIButton>& financerButton() const { return m_financerButton; }
    const std::shared_ptr<UIButton>& dateButton() const { return m_dateButton; }
    const std::shared_ptr<UIButton>& checkButton() const { return m_checkButton; }
    const std::shared_ptr<UIScrollView>& scrollView() const { return m_scroll; }
    // The value field of a row (tags 1002, 1004, 1008 to 1015); null for other tags.
    std::shared_ptr<UILabel> valueLabel(int tag) const;
    const NewShareFormKeys* keys() const { return m_keys.get(); }
    static const std::vector<std::string>& titles();

private:
    void buildForm();
    void readAccounts();
    void keyboardWillShow();
    void keyboardWillHide();
    void takeFunders(class KAVTCRS& set);
    void openPullDown(std::shared_ptr<UIPickerView>& picker, int slot, int tag, bool hasRows);
    UIPickerView* pickerOfSlot(int slot) const;
    const std::vector<std::string>* listOf(const UIPickerView& picker) const;
    std::string shareholderCode() const;
    std::string funderNumber() const;

    std::vector<std::string> m_arrayStockHolder;
    // The shareholder code of each entry, and the entry the account label shows: the code is sent as it is,
    // whatever the length of the market name before it in the entry's text.
    std::vector<std::string> m_stockHolderCodes;
    size_t m_stockHolderIndex { 0 };
    std::vector<std::string> m_arrayFinancer { kNoFunder };
    std::vector<std::string> m_arrayDate { kNoTerm };
    std::map<std::string, std::vector<std::string>> m_dictionaryFinancer;
    std::map<std::string, std::vector<std::string>> m_dictionaryDate;
    std::map<std::string, std::string> m_dictionaryFinancerNo;
    bool m_bIfRequestSEC { false };
    std::string m_strBackDate;
    std::string m_strRightsMsg;
    bool m_bChecked { true };
    KAVRZRQConfirm::OrderLatch m_orderLatch;

    std::shared_ptr<UIScrollView> m_scroll;
    std::shared_ptr<UILabel> m_accountLabel;
    std::shared_ptr<UILabel> m_financerLabel;
    std::shared_ptr<UILabel> m_dateLabel;
    std::shared_ptr<UIButton> m_accountButton;
    std::shared_ptr<UIButton> m_financerButton;
    std::shared_ptr<UIButton> m_dateButton;
    std::shared_ptr<UITextField> m_codeField;
    std::shared_ptr<UITextField> m_quantityField;
    std::shared_ptr<UITextField> m_amountField;
    std::map<int, std::shared_ptr<UILabel>> m_values;
    std::shared_ptr<UIButton> m_checkButton;
    std::shared_ptr<UIPickerView> m_accountPicker;
    std::shared_ptr<UIPickerView> m_financerPicker;
    std::shared_ptr<UIPickerView> m_datePicker;
    std::unique_ptr<NewShareFormKeys> m_keys;
    // The field whose keyboard shows.
    UITextField* m_editing { nullptr };
};
