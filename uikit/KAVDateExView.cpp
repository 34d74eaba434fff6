/*
 * Adds a query type row to the date sheet and a list picker that shares the date picker's place.
 * The tapped row decides which picker is attached: date rows go through the base class and bring
 * the date picker back, the type row brings in the list, and the button row changes neither. The
 * list reads its rows from m_allAccountType.
 */
#include "uikit/KAVDateExView.h"

KAVDateExView::KAVDateExView(const CGRect& frame, const std::string& title)
    : KAVDateView(frame, title)
{
    setPickerDate(0);
    for (auto [name, value] : { std::pair { "全部", "0" }, { "银证转账", "1" }, { "资金调拨", "2" } })
        m_allAccountType.push_back(ValueDictionary { { "name", name }, { "value", value } });

    // Takes the date picker's frame so a swap leaves the layout alone. It is not added here, so
    // the date picker shows first.
    m_myPickerView = std::make_shared<UIPickerView>(myDatePaicker()->frame());
    m_myPickerView->setShowsSelectionIndicator(true);
    m_myPickerView->setDelegate(weakRef<UIPickerViewDelegate>(this));
    m_myPickerView->setDataSource(weakRef<UIPickerViewDataSource>(this));
}

int KAVDateExView::numberOfRowsInComponent(UIPickerView&, int)
{
    return static_cast<int>(m_allAccountType.size());
}

std::string KAVDateExView::titleForRow(UIPickerView&, int row, int)
{
    return row >= 0 && row < static_cast<int>(m_allAccountType.size()) ? m_allAccountType[row]["name"].toString() : std::string();
}

void KAVDateExView::swapPickers(bool showList)
{
    std::shared_ptr<UIView> list = m_myPickerView, date = myDatePaicker();
    const auto& in = showList ? list : date;
    const auto& out = showList ? date : list;
    // Checked before anything is removed, so a null picker leaves the attached one in place.
    if (!in || !out)
        return;
    out->removeFromSuperview();
    if (in->superview() != this)
        addSubview(in);
}

std::shared_ptr<UITableViewCell> KAVDateExView::cellForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath)
{
    switch (indexPath.row) {
    case 0: return textCell(tableView, "开始日期", beginDateLabel(), isSettingBeginDate());
    case 1: return textCell(tableView, "结束日期", endDateLabel(), !isSettingBeginDate());
    case 2: return textCell(tableView, "查询类型", m_queryType, true);
    default: return buttonCell(tableView, 30);
    }
}

void KAVDateExView::didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath)
{
    if (indexPath.row <= 1) {
        // The base class loads the row's date first, so the picker already holds it when it
        // returns to the sheet.
        KAVDateView::didSelectRowAtIndexPath(tableView, indexPath);
        swapPickers(false);
    } else if (indexPath.row == 2) {
        tableView.deselectRowAtIndexPath(indexPath, true);
        swapPickers(true);
    } else {
        tableView.deselectRowAtIndexPath(indexPath, true);
    }
}
