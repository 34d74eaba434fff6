#pragma once
// The additional pledge form ("补充质押"): the user picks one of the pledge contracts (500/406, asked on
// every appearance), sees its stock, pledgeable quantity (500/3) and repurchase date, may change the
// quantity and submits a pledge order on the contract (500/402 with its "join_contract_id"). Nothing is
// sent while no contract is listed. Main thread only.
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

class RMQTAddPledgeViewController : public KAVViewControllers, public UITextFieldDelegate {
public:
    static constexpr int kContractsStep = 0;
    static constexpr int kQuantityStep = 1;
    static constexpr int kOrderStep = 2;
    static constexpr const char* kNoContract = "无合同号";

    ~RMQTAddPledgeViewController() override;
    void viewWillDidLoad() override;
    void viewDidAppear(bool animated) override;
    std::optional<std::string> buildRequestString() override;
    void parsResponseWithData(const Bytes& data, int status) override;

    // The contract at the index: its values fill the rows, then its pledgeable quantity is asked.
    void setInputValue(int index);
    void resetInputValue(UIButton* sender = nullptr);
    void commitEvent(UIButton* sender = nullptr);
    void showContractListList(UIButton* sender);
    void choicePickViewContent(int slot) override;
    int numberOfComponentsInPickerView(UIPickerView&) override { return 1; }
    int numberOfRowsInComponent(UIPickerView& pickerView, int component) override;
    std::string titleForRow(UIPickerView& pickerView, int row, int component) override;
    void textFieldDidBeginEditing(UITextField& textField) override;
    bool shouldChangeCharactersInRange(UITextField& textField, NSRange range, const std::string& replacement) override;
    void Done(UIButton* sender = nullptr);

    const std::vector<std::string>& contracts() const { return m_arrayContract; }
    const std::map<std::string, std::vector<std::string>>& contractValues() const { return m_dictionaryData; }
    const std::shared_ptr<UILabel>& contractLabel() const { return m_contractLabel; }
    const std::shared_ptr<UIButton>& contractButton() const { return m_contractButton; }
    const std::shared_ptr<UITextField>& quantityField() const { return m_quantityField; }
    // The value of rows 1-4 and 6 (tags 1001-1004, 1006); null for other tags.
    std::shared_ptr<UILabel> valueLabel(int tag) const;
    const std::shared_ptr<UIPickerView>& picker() const { return m_picker; }
    const NewShareFormKeys* keys() const { return m_keys.get(); }
    static const std::vector<std::string>& titles();
    static const std::vector<std::string>& englishTitles();

private:
    void buildForm();
    void keyboardWillShow();
    // The values of the contract the label shows; null while none is listed.
    const std::vector<std::string>* shownContract() const;

    std::vector<std::string> m_arrayContract { kNoContract };
    std::map<std::string, std::vector<std::string>> m_dictionaryData;
    std::shared_ptr<UIScrollView> m_scroll;
    std::shared_ptr<UILabel> m_contractLabel;
    std::shared_ptr<UIButton> m_contractButton;
    std::shared_ptr<UITextField> m_quantityField;
    std::map<int, std::shared_ptr<UILabel>> m_values;
    std::shared_ptr<UIPickerView> m_picker;
    std::unique_ptr<NewShareFormKeys> m_keys;
    bool m_editingQuantity { false };
    // One tap on "提交" sends one order, even when the request core asks for the request again.
    KAVRZRQConfirm::OrderLatch m_orderLatch;
};
