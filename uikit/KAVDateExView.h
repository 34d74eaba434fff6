#pragma once
// The date-range sheet with a third row for the query type (全部, 银证转账, 资金调拨) chosen on a list
// picker that takes the date picker's place while that row is selected. The sheet keeps the chosen
// row in itemNum; the row's text is whatever the owner sets in queryType.
#include "platform/foundation/Value.h"
#include "platform/ui/UIPickerView.h"
#include "uikit/KAVDateView.h"

class KAVDateExView : public KAVDateView, public UIPickerViewDataSource, public UIPickerViewDelegate {
public:
    KAVDateExView(const CGRect& frame, const std::string& title);

    int64_t getItemNum() const { return m_itemNum; }

    const std::string& queryType() const { return m_queryType; }
    void setQueryType(const std::string& type) { m_queryType = type; }
    const std::shared_ptr<UIPickerView>& myPickerView() const { return m_myPickerView; }
    void setMyPickerView(std::shared_ptr<UIPickerView> picker) { m_myPickerView = std::move(picker); }
    const ValueArray& allAccountType() const { return m_allAccountType; }
    void setAllAccountType(ValueArray types) { m_allAccountType = std::move(types); }

    int numberOfRowsInSection(UITableView& tableView, int section) override { return 4; }
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
    void didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;

    int numberOfComponentsInPickerView(UIPickerView& pickerView) override { return 1; }
    int numberOfRowsInComponent(UIPickerView& pickerView, int component) override;
    std::string titleForRow(UIPickerView& pickerView, int row, int component) override;
    void didSelectRow(UIPickerView& pickerView, int row, int component) override { m_itemNum = row; }

protected:
    const char* endDateKey() const override { return "end_date"; }

private:
    // Shows one picker in place of the other.
    void swapPickers(bool showList);

    std::string m_queryType { "全部" };
    std::shared_ptr<UIPickerView> m_myPickerView;
    ValueArray m_allAccountType;
    int64_t m_itemNum { 0 };
};
