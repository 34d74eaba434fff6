#pragma once
// The eight queries of the stock-pledge product in one screen: current (500/406) and past (500/407)
// contracts, eligible stocks by code (500/401), term rates (500/411), today's (500/408) and past (500/409)
// financing orders, signed funders (500/410) and new-share subscriptions (500/15). The type chosen at
// creation decides the request, the listed fields, the corner title and the conversions. Types with a
// date range wait for "查询" under a bar of two dates (the last 30 days at first); the others ask at
// creation. The eligible-stock query takes a code on the number pad, closed with "完成", and asks again
// whenever the keyboard hides while this screen is on top. Main thread only.
#include "platform/ui/UITextField.h"
#include "shell/KAVViewControllers.h"
#include "uikit/RMQTTableViewDelegate.h"

#include <memory>
#include <string>
#include <vector>

class NewShareFormKeys;
class RMQTTableView;
class UIButton;
class UIView;

class RMQTZUVQueryViewController : public KAVViewControllers, public RMQTTableViewDelegate, public UITextFieldDelegate {
public:
    static constexpr const char* kNoRecords = "没有相关记录";
    static constexpr double kDateBarHeight = 40;
    static constexpr double kQueryRest = 3.0;
    static constexpr const char* kDateFormat = "yyyy/MM/dd";

    ~RMQTZUVQueryViewController() override;
    // The type (0 to 7) and the date-range flag; loads the view, which asks at once unless the type has a range.
    void initWithType(int type, int status);

    void viewDidLoad() override;
    void viewWillDisappear(bool animated) override;

    // The date bar of the given height at the bottom of the visible area, and the grid made that much shorter.
    void createTopDataView(double height);
    void resetQueryDateViewFrame(double height);
    void chooseBeginDate(UIButton* sender = nullptr);
    void chooseEndDate(UIButton* sender = nullptr);
    void choicePickViewContent(int slot) override;
    // "查询": asks, then the button rests for 3 seconds.
    void searchData(UIButton* sender = nullptr);

    void textFieldDidBeginEditing(UITextField& textField) override;
    void textFieldDidEndEditing(UITextField& textField) override;
    bool shouldChangeCharactersInRange(UITextField& textField, NSRange range, const std::string& replacement) override;
    void PreKeyboardWillShow();
    void keyboardWillHide();
    // Ends the code's editing and takes the "完成" key away.
    void Done(UIButton* sender = nullptr);

    std::optional<std::string> buildRequestString() override;
    void parsResponseWithData(const Bytes& data, int status) override;

    // The fields each type lists, in order.
    static const std::vector<std::string>& fieldsOfType(int type);

    int type() const { return m_emType; }
    int status() const { return m_emStatus; }
    const std::vector<std::string>& titles() const { return m_arrayTitles; }
    const std::shared_ptr<RMQTTableView>& tableView() const { return m_tableView; }
    const std::shared_ptr<UITextField>& stockCodeField() const { return m_textFieldStockCode; }
    const std::string& startDate() const { return m_strStartDate; }
    const std::string& stopDate() const { return m_strStopDate; }
    const std::shared_ptr<UIButton>& startButton() const { return startBtn; }
    const std::shared_ptr<UIButton>& stopButton() const { return stopBtn; }
    const std::shared_ptr<UIButton>& queryButton() const { return m_queryButton; }
    const std::shared_ptr<UIView>& dateBar() const { return m_pickerViewDate; }
    const NewShareFormKeys* keys() const { return m_keys.get(); }
    // The rows shown: the first column's name and code, then the columns.
    const std::vector<std::vector<std::string>>& gridRows() const { return m_gridRows; }

private:
    bool isTopScreen();
    void dateChosen(int slot);

    int m_emType { 0 };
    int m_emStatus { 0 };
    std::vector<std::string> m_arrayEnglishTitles;
    std::vector<std::string> m_arrayTitles;
    std::shared_ptr<RMQTTableView> m_tableView;
    std::shared_ptr<UITextField> m_textFieldStockCode;
    std::string m_strStartDate;
    std::string m_strStopDate;
    std::shared_ptr<UIButton> startBtn;
    std::shared_ptr<UIButton> stopBtn;
    std::shared_ptr<UIButton> m_queryButton;
    std::shared_ptr<UIView> m_pickerViewDate;
    std::unique_ptr<NewShareFormKeys> m_keys;
    bool m_bAddDone { false };
    std::vector<std::vector<std::string>> m_gridRows;
};
