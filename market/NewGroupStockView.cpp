/*
 * Draws the group picker and turns what the user does in its rows into changes of the stored
 * groups. loadGroupStockInfo walks the storage slots and builds one row and one key for each group
 * in use. A row's tag is its key's index in m_groupkeyNameArray, and the cell callbacks look their
 * index up there, so rows and keys must be rebuilt together. Adding and deleting therefore change
 * the storage first and then call freshContenView.
 */
#include "market/NewGroupStockView.h"

#include "network/KAVUserDefoult.h"
#include "network/WatchLists.h"
#include "platform/ui/UIAlertView.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIScreen.h"

namespace {

const UIColor kRowText = UIColor::rgb255(51, 51, 51);
const UIColor kMarked = UIColor::rgb255(19, 147, 234);
constexpr const char* kHighlightFlag = "use_for_highlight";

}

NewGroupStockView::NewGroupStockView(const CGRect& frame)
    : UIView(frame)
{
    const double w = frame.size.width, h = frame.size.height;
    setBackgroundColor(UIColor::whiteColor());

    m_contentScrollView = std::make_shared<UIScrollView>(CGRectMake(0, 0, w, h - 50));
    m_contentScrollView->setBackgroundColor(UIColor::rgb255(245, 245, 245));
    addSubview(m_contentScrollView);

    m_newGroupView = std::make_shared<UIView>(CGRectMake(0, h - 50, w, 50));
    m_newGroupView->setBackgroundColor(UIColor::whiteColor());
    addSubview(m_newGroupView);

    m_addButton = UIButton::buttonWithType(UIButtonType::Custom);
    m_addButton->setFrame(CGRectMake(0, h - 50, w, 50));
    m_addButton->setBackgroundColor(UIColor::rgb255(235, 235, 235));
    m_addButton->setTitle("+ 新增分组", UIControlStateNormal);
    m_addButton->setTitleColor(kRowText, UIControlStateNormal);
    m_addButton->titleLabel()->setFont(UIFont::systemFontOfSize(17));
    m_addButton->setTag(kAddTag);
    m_addButton->addTarget(this, &NewGroupStockView::addGroup, UIControlEventTouchUpInside);
    addSubview(m_addButton);

    // The line starts at y = h, just past the view's own bounds, so it would vanish if the view
    // clipped its subviews.
    auto line = std::make_shared<UIView>(CGRectMake(0, h, w, 2));
    line->setBackgroundColor(kMarked);
    addSubview(line);
}

std::shared_ptr<NewGroupStockView> NewGroupStockView::make(const CGRect& frame)
{
    auto view = std::make_shared<NewGroupStockView>(frame);
    view->loadGroupStockInfo();
    view->setEditStatus(false);
    return view;
}

// Position 3 gives y = 120 and tag 3. The caller must pass the index its key will have in
// m_groupkeyNameArray, which is the array's size just before the push.
std::shared_ptr<NewGroupStockCell> NewGroupStockView::makeRow(int position, const std::string& title, bool editing)
{
    const double w = UIScreen::mainScreen().bounds().size.width;
    auto row = std::make_shared<NewGroupStockCell>(CGRectMake(0, NewGroupStockCell::kHeight * position, w, NewGroupStockCell::kHeight));
    row->setEditState(editing);
    row->setTag(position);
    row->centerButton->setTitle(title, UIControlStateNormal);
    row->setDelegate(std::static_pointer_cast<GroupStockCellDelegate>(sharedAs<NewGroupStockView>()));
    m_contentScrollView->addSubview(row);
    return row;
}

// Empties the key array but removes no rows, so once rows are shown it has to be reached through
// freshContenView, or the old ones would stay underneath.
void NewGroupStockView::loadGroupStockInfo()
{
    auto& settings = KAVUserDefoult::standerDefoult();
    m_groupkeyNameArray.clear();
    const std::string current = watchListCurrentGroupKey();
    bool highlight = settings.getBoolForKey(kHighlightFlag);
    const double w = UIScreen::mainScreen().bounds().size.width;

    // The default group can neither be renamed nor deleted.
    auto first = makeRow(0, "默认", false);
    first->rightButton->setHidden(true);
    first->rightButtonAbove->setHidden(true);
    // The first match uses the highlight up: the local flag stops later rows, and the stored flag
    // is cleared and saved, so the next rebuild draws no mark unless the flag is set again.
    auto markIfCurrent = [&](const std::shared_ptr<NewGroupStockCell>& row, const std::string& key) {
        if (!highlight || current != key)
            return;
        row->centerButton->setTitleColor(kMarked, UIControlStateNormal);
        highlight = false;
        settings.setBool(false, kHighlightFlag);
        settings.saveToFile();
    };
    markIfCurrent(first, kWatchListDefaultGroup);
    m_groupkeyNameArray.push_back(kWatchListDefaultGroup);

    for (int slot = 1; slot <= kWatchListSlots; ++slot) {
        std::string key = watchListSlotKey(slot);
        std::string name = watchListGroupName(watchListGroup(key));
        // Free slots take no row, so the rows close up: with slots 1 and 3 in use, slot 3's group
        // becomes row 2.
        if (name == kWatchListFreeSlot)
            continue;
        auto row = makeRow(int(m_groupkeyNameArray.size()), name, m_bEditing);
        if (m_addToGroupMode)
            row->rightButtonAbove->setEnabled(false);
        markIfCurrent(row, key);
        m_groupkeyNameArray.push_back(key);
    }

    // With 3 groups, the default included, the hold button stands at y = 120 and the content is
    // 160 high, one row more than the groups need.
    const double n = double(m_groupkeyNameArray.size());
    m_holdButton = UIButton::buttonWithType(UIButtonType::Custom);
    m_holdButton->setFrame(CGRectMake(0, NewGroupStockCell::kHeight * n, w, NewGroupStockCell::kHeight));
    m_holdButton->setBackgroundColor(UIColor::clearColor());
    m_holdButton->setTitle("模拟持仓", UIControlStateNormal);
    m_holdButton->setTitleColor(kRowText, UIControlStateNormal);
    m_holdButton->titleLabel()->setFont(UIFont::systemFontOfSize(17));
    m_holdButton->addTarget(this, &NewGroupStockView::holdBtnAction, UIControlEventTouchUpInside);
    m_holdButton->setHidden(m_addToGroupMode);
    m_contentScrollView->addSubview(m_holdButton);
    m_contentScrollView->setContentSize(CGSizeMake(w, NewGroupStockCell::kHeight * (n + 1)));
}

void NewGroupStockView::freshContenView()
{
    // Walks a copy of the list, so that removing views cannot disturb the loop.
    for (auto& view : std::vector<std::shared_ptr<UIView>>(m_contentScrollView->subviews()))
        view->removeFromSuperview();
    loadGroupStockInfo();
}

std::vector<std::shared_ptr<NewGroupStockCell>> NewGroupStockView::rows() const
{
    std::vector<std::shared_ptr<NewGroupStockCell>> result;
    for (auto& view : m_contentScrollView->subviews())
        if (auto row = std::dynamic_pointer_cast<NewGroupStockCell>(view))
            result.push_back(row);
    return result;
}

void NewGroupStockView::setEditStatus(bool editing)
{
    m_bEditing = editing;
    for (auto& row : rows())
        if (row->tag() != 0)
            row->setEditState(editing);
}

// Needs the hold button, so loadGroupStockInfo must have run before. The mode flag makes later
// rebuilds disable the rename control and hide the hold button again.
void NewGroupStockView::hiddenAddAndHoldButton()
{
    m_addToGroupMode = true;
    m_addButton->setTitle("", UIControlStateNormal);
    m_addButton->setEnabled(false);
    m_addButton->setBackgroundColor(UIColor::rgb255(245, 245, 245));
    m_holdButton->setHidden(true);
    for (auto& row : rows())
        if (row->tag() != 0)
            row->rightButtonAbove->setEnabled(false);
}

void NewGroupStockView::addGroup(UIButton*)
{
    // The count includes the default group, so the limit of 5 leaves room for four extra groups.
    if (m_groupkeyNameArray.size() >= 5 || !addWatchListGroup())
        return;
    KAVUserDefoult::standerDefoult().saveToFile();
    freshContenView();
}

void NewGroupStockView::holdBtnAction(UIButton*)
{
    m_holdButton->setTitleColor(UIColor::rgb255(0, 160, 233), UIControlStateNormal);
    if (auto host = delegate())
        host->NewyouSelectedHold();
}

void NewGroupStockView::selectGroupStockCell(UIView&, int index)
{
    if (index < 0 || size_t(index) >= m_groupkeyNameArray.size())
        return;
    // Without a host that takes keys a pick changes nothing, not even the stored current group.
    auto host = delegate();
    if (!host || !host->answersGroupKeyName())
        return;
    std::string key = m_groupkeyNameArray[size_t(index)];
    KAVUserDefoult::standerDefoult().setString(key, kWatchListCurrentGroup);
    host->NewyouSelectedGroupKeyName(key);
}

void NewGroupStockView::deleteGroupStockCell(UIView&, int index)
{
    if (index <= 0 || size_t(index) >= m_groupkeyNameArray.size())
        return;
    auto& settings = KAVUserDefoult::standerDefoult();
    // The key is looked up before the rebuild renumbers the rows: once row 1 is deleted, the old
    // row 2 is row 1. Neither index nor cell may be used after freshContenView.
    deleteWatchListGroup(m_groupkeyNameArray[size_t(index)]);
    settings.saveToFile();
    freshContenView();
    auto host = delegate();
    if (!host || !host->answersGroupKeyName())
        return;
    // The host goes to the default group whichever group was deleted, so it is not left on a key
    // whose group is gone.
    settings.setString(std::string(kWatchListDefaultGroup), kWatchListCurrentGroup);
    settings.saveToFile();
    host->NewyouSelectedGroupKeyName(kWatchListDefaultGroup);
}

void NewGroupStockView::NewrenameGroupStockCell(UIView& cell, int index)
{
    if (auto* row = dynamic_cast<NewGroupStockCell*>(&cell); row && index > 0 && size_t(index) < m_groupkeyNameArray.size())
        row->middleField->setText(watchListGroupName(watchListGroup(m_groupkeyNameArray[size_t(index)])));
}

void NewGroupStockView::renameGroupStockCell(UIView& cell, int index)
{
    auto* row = dynamic_cast<NewGroupStockCell*>(&cell);
    if (!row || index <= 0 || size_t(index) >= m_groupkeyNameArray.size())
        return;
    row->middleField->resignFirstResponder();
    const std::string text = row->middleField->text();
    auto result = renameWatchListGroup(m_groupkeyNameArray[size_t(index)], text);
    // A refused name leaves the row in rename mode with the typed text in place, so the user can
    // correct it after the alert.
    if (result == WatchListRename::TooLong || result == WatchListRename::IllegalCharacter) {
        auto alert = std::make_shared<UIAlertView>("警告", watchListRenameMessage(result), std::weak_ptr<UIAlertViewDelegate>(), "确定");
        alert->show();
        return;
    }
    // The title becomes the text as removingSpaces returns it, not as typed. The results that
    // reach this line without being Stored close the field and keep the old title.
    row->endRename(result == WatchListRename::Stored ? std::optional<std::string>(removingSpaces(text)) : std::nullopt);
}
