#pragma once
// The fund market's filter (筛选条件): fund type, subscription status and rating, each changed with the
// base screen's picker panel. Every confirmed choice goes to the delegate as its request code; leaving
// the screen stores the three texts shown under "mold", "statusjijin" and "leveljijin", which the market
// list reads again when it comes back. The option lists and their codes live here for both screens.
// Main thread only.
#include "platform/ui/UITableView.h"
#include "shell/KAVViewControllers.h"

#include <memory>
#include <string>
#include <vector>

class UILabel;

// The receiver of the filter's codes.
class SetSearchParameterDelegate {
public:
    virtual ~SetSearchParameterDelegate() = default;
    virtual void setParameterWithFundType(const std::string& code) = 0;
    virtual void setParameterWithFundStatus(const std::string& code) = 0;
    virtual void setParameterWithFundLevel(const std::string& code) = 0;
};

class RMQTJJSCSetSearchViewController : public KAVViewControllers, public UITableViewDataSource, public UITableViewDelegate {
public:
    // The three choices, in the order of the screen's rows and of the picker tags.
    enum class Choice { Type = 0, Status = 1, Level = 2 };
    static const std::vector<std::string>& optionList(Choice choice);
    // The request code of a text of a list: empty for "不限" and for a text the list does not hold.
    static std::string codeOf(Choice choice, const std::string& text);
    // The settings key that keeps the choice's text.
    static const char* storeKey(Choice choice);

    std::shared_ptr<SetSearchParameterDelegate> delegate() const { return m_delegate.lock(); }
    void setDelegate(std::weak_ptr<SetSearchParameterDelegate> delegate) { m_delegate = std::move(delegate); }

    void viewDidLoad() override;
    void viewWillDisappear(bool animated) override;
    void setNavigationLeftBtn();
    void gotoback(UIButton* sender);

    // Rows.
    int numberOfRowsInSection(UITableView& tableView, int section) override { return 3; }
    double heightForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override { return 60; }
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
    void didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;

    // Pickers: the tag names the list.
    int numberOfComponentsInPickerView(UIPickerView& pickerView) override { return 1; }
    int numberOfRowsInComponent(UIPickerView& pickerView, int component) override;
    std::string titleForRow(UIPickerView& pickerView, int row, int component) override;
    void choicePickViewContent(int slot) override;

    // State, for the screen's tests.
    const std::shared_ptr<UITableView>& tableView() const { return m_table; }
    const std::shared_ptr<UILabel>& valueLabel(Choice choice) const { return m_labels[int(choice)]; }

private:
    std::shared_ptr<UILabel> makeValueLabel(Choice choice) const;

    std::weak_ptr<SetSearchParameterDelegate> m_delegate;
    std::shared_ptr<UITableView> m_table;
    // m_labelJJLX, m_labelSGZT, m_labelJJPJ.
    std::shared_ptr<UILabel> m_labels[3];
};
