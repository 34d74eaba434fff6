/*
 * Edits the list of followed funds in memory and stores their codes on confirmation. Deleting,
 * moving and adding change m_data and set m_needUpdate, which decides whether onCommandOK writes
 * anything. Adding runs in steps: the dialog's text is checked and kept in m_newCode, a look-up is
 * sent with it, and the answer appends the fund. A tap on a row only records m_selectedIndex,
 * which the move buttons then work on.
 */
#include "trade/Funds/KAVJJZXView.h"

#include "network/KAVNetwork.h"
#include "network/KAVTCRS.h"
#include "network/KAVUserDefoult.h"
#include "network/LinkParameters.h"
#include "network/SharedFunctions.h"
#include "platform/foundation/TextEncoding.h"
#include "platform/ui/UIBarButtonItem.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UINavigationBar.h"
#include "platform/ui/UINavigationItem.h"
#include "uikit/KAVAlertTextField.h"

#include <algorithm>
#include <utility>

namespace {

constexpr const char* kWatchCellIdentifier = "myIndentifier";

}

KAVJJZXView::KAVJJZXView(const CGRect& frame, const std::string& title) : KAVParamView(frame, title)
{
    using Item = UIBarButtonItem;
    auto button = [this](const char* text, void (KAVJJZXView::*action)()) {
        return std::make_shared<Item>(text, UIBarButtonItemStyle::Plain, Item::Action(this, action));
    };
    auto space = [] { return std::make_shared<Item>(UIBarButtonSystemItem::FlexibleSpace); };
    setFootBarItems({ button("上移", &KAVJJZXView::moveUp), space(), button("下移", &KAVJJZXView::moveDown), space(),
        button("添加", &KAVJJZXView::onAddCode), space(), button("确定", &KAVJJZXView::onCommandOK), space(),
        button("取消", &KAVJJZXView::onCommandCancel) });
    if (auto item = titleBar()->topItem()) {
        item->setLeftBarButtonItem(nullptr);
        item->setRightBarButtonItem(nullptr);
    }
    myTableView()->setEditing(true, true);
    // A table in editing mode ignores row taps by default, and moveUp and moveDown depend on the
    // index a tap records.
    myTableView()->setAllowsSelectionDuringEditing(true);
    myTableView()->setSeparatorStyle(UITableViewCellSeparatorStyle::None);
    // Starting from the stored codes keeps a confirm from dropping funds followed before.
    if (auto stored = KAVUserDefoult::standerDefoult().getArrayForKey(kStoreKey))
        for (const auto& code : *stored)
            if (code.isText())
                m_data.push_back({ std::string(), *code.text() });
}

KAVJJZXView::~KAVJJZXView()
{
    // makeRequest registers this object as the receiver of the answer, so its open requests end
    // with it.
    KAVNetwork::shareNetwork().cancelAllRequestOfTheObject(this);
}

// MARK: Rows

std::shared_ptr<UITableViewCell> KAVJJZXView::cellForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath)
{
    auto cell = tableView.dequeueReusableCellWithIdentifier(kWatchCellIdentifier);
    if (!cell) {
        cell = std::make_shared<UITableViewCell>(UITableViewCellStyle::Default, kWatchCellIdentifier);
        // Added only when a cell is created, since a reused cell still has its line. It spans 49.5
        // to 50 points and stands in for the table's own separators, switched off in the
        // constructor.
        auto line = std::make_shared<UIView>(CGRectMake(5, 49.5, tableView.frame().size.width - 10, 0.5));
        line->setBackgroundColor(UIColor::rgb255(238, 238, 238));
        cell->contentView()->addSubview(line);
    }
    cell->setAccessoryType(UITableViewCellAccessoryType::None);
    if (indexPath.row >= 0 && size_t(indexPath.row) < m_data.size()) {
        const auto& entry = m_data[size_t(indexPath.row)];
        // Only codes are stored, so entries loaded from the store have no name and show the bare
        // code; funds looked up in this view show as name(code).
        cell->textLabel()->setText(entry.name.empty() ? entry.code : entry.name + "(" + entry.code + ")");
    }
    return cell;
}

void KAVJJZXView::didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath)
{
    // This removes the highlight only; the choice lives on in m_selectedIndex.
    tableView.deselectRowAtIndexPath(indexPath, true);
    m_selectedIndex = indexPath.row;
}

void KAVJJZXView::commitEditingStyle(UITableView& tableView, UITableViewCellEditingStyle style, const NSIndexPath& indexPath)
{
    if (style != UITableViewCellEditingStyle::Delete || indexPath.row < 0 || size_t(indexPath.row) >= m_data.size())
        return;
    // The entry must go before the table is told: UITableView compares its row count with the data
    // source when rows are deleted.
    m_data.erase(m_data.begin() + indexPath.row);
    tableView.deleteRowsAtIndexPaths({ indexPath }, UITableViewRowAnimation::Fade);
    m_needUpdate = true;
}

void KAVJJZXView::moveRowAtIndexPath(UITableView&, const NSIndexPath& from, const NSIndexPath& to)
{
    const int64_t n = int64_t(m_data.size());
    if (from.row < 0 || from.row >= n || to.row < 0 || to.row >= n)
        return;
    Entry entry = m_data[size_t(from.row)];
    m_data.erase(m_data.begin() + from.row);
    // The target index counts positions after the removal. Moving row 0 to 2 in A B C D leaves B C
    // D, then gives B C A D. A target of n - 1 is then the end, still a valid place to insert.
    m_data.insert(m_data.begin() + to.row, std::move(entry));
    m_selectedIndex = to.row;
    m_needUpdate = true;
}

// MARK: Toolbar

void KAVJJZXView::swapAndSelect(int64_t i, int64_t j)
{
    // Callers must pass indexes in range. With a single row both are 0 and the swap changes
    // nothing.
    std::swap(m_data[size_t(i)], m_data[size_t(j)]);
    myTableView()->reloadData();
    // Selecting has to follow reloadData, which clears the table's selection.
    myTableView()->selectRowAtIndexPath(NSIndexPath::indexPathForRow(int(j), 0), true, UITableViewScrollPosition::None);
    m_selectedIndex = j;
    m_needUpdate = true;
}

void KAVJJZXView::moveUp()
{
    const int64_t n = int64_t(m_data.size());
    const int64_t i = m_selectedIndex;
    // Without a row chosen (or once it is gone) there is nothing to move.
    if (i < 0 || i >= n)
        return;
    // The first row trades places with the last instead of shifting the others: A B C with row 0
    // chosen becomes C B A, and row 2 is then selected.
    swapAndSelect(i, i == 0 ? n - 1 : i - 1);
}

void KAVJJZXView::moveDown()
{
    const int64_t n = int64_t(m_data.size());
    const int64_t i = m_selectedIndex;
    if (i < 0 || i >= n)
        return;
    // Wraps the other way: in A B C with row 2 chosen, i + 1 equals n, so it swaps with row 0.
    swapAndSelect(i, i + 1 == n ? 0 : i + 1);
}

void KAVJJZXView::onAddCode()
{
    m_addDialog = std::make_shared<KAVAlertTextField>("输入要添加的基金代码", UIKeyboardType::NumberPad, 6,
        weakFromLifetime<UIAlertViewDelegate>(this), "确定", "取消");
    m_addDialog->setTag(kAddDialogTag);
    m_addDialog->textField()->setFont(getDefaultFont());
    m_addDialog->show();
}

void KAVJJZXView::alertViewClickedButtonAtIndex(UIAlertView* alertView, int buttonIndex)
{
    // Clicks from another alert view, or on a button other than index 0, end here without a
    // look-up.
    if (!m_addDialog || alertView != m_addDialog.get() || alertView->tag() != kAddDialogTag || buttonIndex != 0)
        return;
    m_newCode = m_addDialog->textField()->text();
    // Only six digits name a fund; anything else would also change the request's structure.
    const bool digits = std::all_of(m_newCode.begin(), m_newCode.end(), [](char c) { return c >= '0' && c <= '9'; });
    // The length test also refuses empty input, for which all_of is true.
    if (utf16Length(m_newCode) != 6 || !digits) {
        showAlertMessage(std::string("代码错误！"), std::nullopt);
        return;
    }
    makeRequest();
}

void KAVJJZXView::onCommandOK()
{
    if (m_needUpdate) {
        ValueArray codes;
        for (const auto& entry : m_data)
            codes.push_back(Value(entry.code));
        // Replaces the whole stored array in row order, so an emptied list is stored as empty.
        KAVUserDefoult::standerDefoult().setArray(std::move(codes), kStoreKey);
    }
    onOK();
}

void KAVJJZXView::onCommandCancel()
{
    // Edits reach the store only in onCommandOK, so cancelling has nothing to undo there.
    m_needUpdate = false;
    onCancel();
}

// MARK: The look-up

void KAVJJZXView::makeRequest()
{
    if (auto self = sharedAs<KAVNetDispatcher>())
        KAVNetwork::shareNetwork().doAsynchronousRequestWithObject(self);
}

std::optional<std::string> KAVJJZXView::buildRequestString()
{
    // The code is inserted unescaped, which relies on the six-digit check made before makeRequest;
    // a new caller has to keep that check.
    return "tc_mfuncno=504&tc_sfuncno=24&ofcode=" + m_newCode;
}

void KAVJJZXView::parsResponseWithData(const Bytes& data, int)
{
    auto sets = KAVTCRS::buildMuTableTCRSWithData(data);
    if (sets.empty()) {
        showAlertMessage(std::string("数据解析错误！"), std::nullopt);
        return;
    }
    auto& set = *sets[0];
    if (set.isError()) {
        showAlertMessage(set.getError(), std::nullopt);
        return;
    }
    if (set.rowsAffected() == 0) {
        showAlertMessage(std::string("无此代码的基金"), std::nullopt);
        return;
    }
    set.moveToIndex(0);
    // Only the first row of the first set is used, and the code kept is the one in the answer, not
    // the typed text.
    m_data.push_back({ set.toStringWithFieldName("SecuAbbr").value_or(""), set.toStringWithFieldName("TradingCode").value_or("") });
    m_needUpdate = true;
    myTableView()->reloadData();
}

void KAVJJZXView::requestErrorWithError(const NSError& error)
{
    showAlertMessage(error.domain, std::nullopt);
}
