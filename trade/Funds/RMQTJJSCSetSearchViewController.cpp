/*
 * Lets the user narrow the fund market by type, status and rating, and turns each chosen text into
 * a request code. A tapped row opens the base screen's picker on that row's list; confirming
 * updates the row's label and passes the code to the delegate. The labels hold the current state:
 * they are filled from the settings when the view loads and written back when it disappears. One
 * numbering, 0 to 2, links rows, labels, picker tags and Choice values, while picker slots run one
 * higher.
 */
#include "trade/Funds/RMQTJJSCSetSearchViewController.h"

#include "network/KAVMainNavigation.h"
#include "network/KAVUserDefoult.h"
#include "network/SharedFunctions.h"
#include "platform/graphics/UIImage.h"
#include "platform/ui/UIBarButtonItem.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIPickerView.h"
#include "uikit/DisplayCell.h"

#include <algorithm>

namespace {

// Indexed by row, so the order must follow Choice.
const char* const kRowNames[3] = { "基金类型", "申购状态", "基金评级" };

}

// Position carries meaning: codeOf derives the code from it, and entry 0 must remain "不限", the
// choice without a code. Inserting or moving a text changes the codes of those after it.
const std::vector<std::string>& RMQTJJSCSetSearchViewController::optionList(Choice choice)
{
    static const std::vector<std::string> types { "不限", "股票型", "货币型", "偏股型", "股债平衡型", "偏债型", "债券型", "保本型", "指数型",
        "短债型", "QDII", "现金理财产品", "一对多产品", "牛熊宝", "短期理财产品" };
    static const std::vector<std::string> statuses { "不限", "正常开放", "认购时期", "停止赎回", "停止申购", "封闭期", "停止交易", "基金终止",
        "权益登记", "红利发放", "发行失败", "发行成功" };
    static const std::vector<std::string> levels { "不限", "1星", "2星", "3星", "4星", "5星" };
    switch (choice) {
    case Choice::Type: return types;
    case Choice::Status: return statuses;
    default: return levels;
    }
}

std::string RMQTJJSCSetSearchViewController::codeOf(Choice choice, const std::string& text)
{
    const auto& list = optionList(choice);
    const auto found = std::find(list.begin(), list.end(), text);
    // A text that is not in the list shares index 0 with "不限", so an empty or outdated stored text
    // simply means no filter.
    const int64_t index = found == list.end() ? 0 : found - list.begin();
    if (index == 0)
        return {};
    switch (choice) {
    case Choice::Type: {
        // Past 9 the types go on in letters, and the last one is "s".
        static const char* const letters[] = { "a", "b", "c", "d", "s" };
        // Indexes 1 to 9 are sent as digits and 10 to 14 as letters: "QDII" at 10 gives "a",
        // "短期理财产品" at 14 gives "s". The letters cover exactly the 15 types listed, so a longer
        // list needs more letters or the lookup runs past the array.
        return index <= 9 ? std::to_string(index) : letters[index - 10];
    }
    case Choice::Status:
        // No status is sent as "a".
        return index <= 10 ? std::to_string(index - 1) : "b";
    default:
        return std::to_string(index);
    }
}

// The market list reads its filter through the same keys, and changing one drops the choice users
// have already saved.
const char* RMQTJJSCSetSearchViewController::storeKey(Choice choice)
{
    switch (choice) {
    case Choice::Type: return "mold";
    case Choice::Status: return "statusjijin";
    default: return "leveljijin";
    }
}

// MARK: Set-up

std::shared_ptr<UILabel> RMQTJJSCSetSearchViewController::makeValueLabel(Choice choice) const
{
    auto label = std::make_shared<UILabel>(CGRectMake(0, 0, 150, 25));
    label->setTextAlignment(NSTextAlignmentRight);
    label->setFont(getDefaultFont());
    label->setBackgroundColor(UIColor::clearColor());
    // With nothing stored the label stays empty instead of showing "不限"; codeOf gives the same
    // empty code for both.
    label->setText(KAVUserDefoult::standerDefoult().getStringForKey(storeKey(choice)).value_or(""));
    return label;
}

void RMQTJJSCSetSearchViewController::viewDidLoad()
{
    KAVViewControllers::viewDidLoad();
    setTitle("筛选条件");
    setNavigationLeftBtn();
    m_table = std::make_shared<UITableView>(view()->bounds(), UITableViewStyle::Grouped);
    m_table->setSeparatorInset(UIEdgeInsetsZero);
    m_table->setBackgroundColor(UIColor::whiteColor());
    m_table->setBackgroundView(nullptr);
    m_table->setTableHeaderView(std::make_shared<UIView>(CGRectMake(0, 0, 1, 1)));
    m_table->setScrollEnabled(false);
    m_table->setDelegate(std::static_pointer_cast<UITableViewDelegate>(sharedAs<RMQTJJSCSetSearchViewController>()));
    m_table->setDataSource(std::static_pointer_cast<UITableViewDataSource>(sharedAs<RMQTJJSCSetSearchViewController>()));
    view()->addSubview(m_table);
    for (int row = 0; row < 3; ++row)
        m_labels[row] = makeValueLabel(Choice(row));
}

void RMQTJJSCSetSearchViewController::setNavigationLeftBtn()
{
    auto tick = std::make_shared<UIButton>(CGRectMake(-2, 0, 58, 34), UIButtonType::Custom);
    tick->setImage(UIImage::imageNamed("check.png"), UIControlStateNormal);
    // In the 58 by 34 button these insets leave 31 by 18 points for the picture.
    tick->setImageEdgeInsets(UIEdgeInsetsMake(8, 8, 8, 19));
    tick->addTarget(this, &RMQTJJSCSetSearchViewController::gotoback, UIControlEventTouchUpInside);
    navigationItem().setLeftBarButtonItem(std::make_shared<UIBarButtonItem>(tick));
}

// Just leaves the screen. Saving is tied to the disappearance, so other ways of leaving store the
// choices too.
void RMQTJJSCSetSearchViewController::gotoback(UIButton*)
{
    popControllersOnMainNavigation(1);
}

void RMQTJJSCSetSearchViewController::viewWillDisappear(bool animated)
{
    // Each text is saved as it is stored, so the list finds all three whatever happens next.
    auto& store = KAVUserDefoult::standerDefoult();
    // Texts are stored rather than codes, since the labels show them and codeOf can derive the
    // code again. A label that was not created is stored as an empty text, which means no filter.
    for (int row = 0; row < 3; ++row) {
        store.setString(m_labels[row] ? m_labels[row]->text() : std::string(), storeKey(Choice(row)));
        store.saveToFile();
    }
    KAVViewControllers::viewWillDisappear(animated);
}

// MARK: Rows

std::shared_ptr<UITableViewCell> RMQTJJSCSetSearchViewController::cellForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath)
{
    // The cell carries the controller's own value label as its view, so a confirmed choice shows
    // by changing the label's text, with no table reload. A fresh cell is made each time instead
    // of a reused one.
    auto cell = std::make_shared<DisplayCell>(CGRectZero, "DisplayCell_ID");
    cell->setHeight(5);
    cell->setAccessoryType(UITableViewCellAccessoryType::DisclosureIndicator);
    if (indexPath.row < 0 || indexPath.row > 2)
        return cell;
    cell->nameLabel()->setText(kRowNames[indexPath.row]);
    cell->nameLabel()->setFont(getDefaultFont());
    cell->setView(m_labels[indexPath.row]);
    return cell;
}

// Opens the picker with the row's current text preselected.
void RMQTJJSCSetSearchViewController::didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath)
{
    tableView.deselectRowAtIndexPath(indexPath, true);
    if (indexPath.row < 0 || indexPath.row > 2)
        return;
    const Choice choice = Choice(indexPath.row);
    const auto& list = optionList(choice);
    const auto found = std::find(list.begin(), list.end(), m_labels[indexPath.row]->text());
    // The slot is the row plus one and the picker tag is the row itself: the status row 1 opens
    // slot 2 with tag 1. A label text missing from the list, such as an empty one, passes -2
    // instead of a position.
    InitContentOfPullDown(indexPath.row + 1, indexPath.row, nullptr, 44, found == list.end() ? -2 : int(found - list.begin()));
}

// MARK: Pickers

int RMQTJJSCSetSearchViewController::numberOfRowsInComponent(UIPickerView& pickerView, int)
{
    const int tag = pickerView.tag();
    // An unknown tag gives no rows, which choicePickViewContent takes as a reason to stop.
    return tag >= 0 && tag <= 2 ? int(optionList(Choice(tag)).size()) : 0;
}

std::string RMQTJJSCSetSearchViewController::titleForRow(UIPickerView& pickerView, int row, int)
{
    const int tag = pickerView.tag();
    if (tag < 0 || tag > 2)
        return {};
    const auto& list = optionList(Choice(tag));
    return row >= 0 && size_t(row) < list.size() ? list[size_t(row)] : std::string();
}

// Called with the slot of the confirmed picker and undoes the shift made in
// didSelectRowAtIndexPath: slot 2 becomes Choice 1, the status.
void RMQTJJSCSetSearchViewController::choicePickViewContent(int slot)
{
    if (slot < 1 || slot > 3)
        return;
    auto picker = listPicker(slot);
    if (!picker || numberOfRowsInComponent(*picker, 0) <= 0)
        return;
    const Choice choice = Choice(slot - 1);
    // Keeps the row inside the list if the picker reports none or one too high. std::clamp needs
    // an upper bound not below the lower one, which the row-count check above ensures.
    const int row = std::clamp(picker->selectedRowInComponent(0), 0, numberOfRowsInComponent(*picker, 0) - 1);
    auto& label = m_labels[slot - 1];
    label->setText(titleForRow(*picker, row, 0));
    const std::string code = codeOf(choice, label->text());
    auto receiver = delegate();
    // The label has already changed here, so a choice made after the delegate is gone still gets
    // stored on leaving.
    if (!receiver)
        return;
    switch (choice) {
    case Choice::Type: receiver->setParameterWithFundType(code); break;
    case Choice::Status: receiver->setParameterWithFundStatus(code); break;
    case Choice::Level: receiver->setParameterWithFundLevel(code); break;
    }
}
