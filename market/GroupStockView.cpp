/*
 * Shows the watch-list groups as rows in a scroll view and turns taps into stored changes or calls
 * to the host. The rows are built from a list of group keys, and a row's tag is its place in that
 * list, so list and rows have to be replaced together. A row reports its tag, which is checked
 * against the list and turned back into a key. Adding or deleting a group rebuilds all rows, while
 * switching the edit mode only changes the ones there.
 */
#include "market/GroupStockView.h"

#include "network/KAVUserDefoult.h"
#include "network/WatchLists.h"
#include "platform/graphics/UIImage.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"

namespace {

std::shared_ptr<UIButton> imageButton(const CGRect& frame, const char* image)
{
    auto button = UIButton::buttonWithType(UIButtonType::Custom);
    button->setFrame(frame);
    button->setImage(UIImage::imageNamed(image), UIControlStateNormal);
    return button;
}

}

// Builds only the fixed parts. The rows need a shared pointer to this view as their delegate, and
// none exists until construction is over, so make loads them afterwards.
GroupStockView::GroupStockView(const CGRect& frame)
    : UIView(frame)
{
    auto back = std::make_shared<UIImageView>(bounds());
    back->setImage(UIImage::imageNamed("groupstock_content.png"));
    addSubview(back);

    auto title = std::make_shared<UILabel>(CGRectMake(85, 0, 120, 40));
    title->setText("分组选择");
    title->setTextColor(UIColor::whiteColor());
    title->setFont(UIFont::systemFontOfSize(22));
    title->setTextAlignment(NSTextAlignmentCenter);
    title->setBackgroundColor(UIColor::clearColor());
    addSubview(title);

    m_leftBtn = imageButton(CGRectMake(10, 10, 20, 20), "popup_delete.png");
    m_leftBtn->addTarget(this, &GroupStockView::leftBtnAction, UIControlEventTouchUpInside);
    addSubview(m_leftBtn);
    m_rightBtn = imageButton(CGRectMake(215, 5, 60, 30), "group_manage.png");
    m_rightBtn->addTarget(this, &GroupStockView::rightBtnAction, UIControlEventTouchUpInside);
    addSubview(m_rightBtn);
    // Shares its place with the manage button (x 250 to 280 against 215 to 275), so just one of
    // the two shows at a time; editing starts off, hence hidden.
    m_addBtn = imageButton(CGRectMake(250, 5, 30, 30), "popup_add.png");
    m_addBtn->setHidden(true);
    m_addBtn->addTarget(this, &GroupStockView::addGroup, UIControlEventTouchUpInside);
    addSubview(m_addBtn);

    m_contentScrollView = std::make_shared<UIScrollView>(CGRectMake(0, 40, 290, 180));
    m_contentScrollView->setBackgroundColor(UIColor::clearColor());
    addSubview(m_contentScrollView);
}

std::shared_ptr<GroupStockView> GroupStockView::make(const CGRect& frame)
{
    auto view = std::make_shared<GroupStockView>(frame);
    view->loadGroupStockInfo();
    return view;
}

// Appends to the scroll view without emptying it: called on a filled picker it would double the
// rows, which is why freshContenView clears first.
void GroupStockView::loadGroupStockInfo()
{
    m_groupkeyNameArray = listedWatchListGroups();
    const std::string current = watchListCurrentGroupKey();
    auto self = std::static_pointer_cast<GroupStockCellDelegate>(sharedAs<GroupStockView>());
    for (size_t i = 0; i < m_groupkeyNameArray.size(); ++i) {
        const std::string& key = m_groupkeyNameArray[i];
        auto row = std::make_shared<GroupStockCell>(CGRectMake(0, 40 * double(i), 290, 40));
        row->setTag(int(i));
        row->centerButton->setTitle(watchListDisplayName(key), UIControlStateNormal);
        if (key == current)
            row->centerButton->setBackgroundImage(UIImage::imageNamed("popup_group_focus.png"), UIControlStateNormal);
        // The first group never gets the controls, and the delete and rename handlers refuse index
        // 0 as well. The other rows take the current mode, so a rebuild while editing keeps their
        // controls.
        row->setEditState(i == 0 ? false : m_bEditing);
        row->setDelegate(self);
        m_contentScrollView->addSubview(row);
    }
    // The holdings button stands right after the last group: three groups put it at y 120 and make
    // the content 160 high.
    const double n = double(m_groupkeyNameArray.size());
    m_holdButton = UIButton::buttonWithType(UIButtonType::Custom);
    m_holdButton->setFrame(CGRectMake(0, 40 * n, 290, 40));
    m_holdButton->setBackgroundColor(UIColor::clearColor());
    m_holdButton->setBackgroundImage(UIImage::imageNamed("popup_group_focus.png"), UIControlStateHighlighted);
    m_holdButton->setTitle("模拟持仓", UIControlStateNormal);
    m_holdButton->setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
    m_holdButton->addTarget(this, &GroupStockView::holdBtnAction, UIControlEventTouchUpInside);
    m_contentScrollView->addSubview(m_holdButton);
    m_contentScrollView->setContentSize(CGSizeMake(290, 40 * (n + 1)));
}

void GroupStockView::freshContenView()
{
    // Walks a copy, because each removal changes the scroll view's own list of subviews.
    for (auto& view : std::vector<std::shared_ptr<UIView>>(m_contentScrollView->subviews()))
        view->removeFromSuperview();
    loadGroupStockInfo();
}

// The cast leaves out whatever in the scroll view is not a group row, such as the holdings button.
std::vector<std::shared_ptr<GroupStockCell>> GroupStockView::rows() const
{
    std::vector<std::shared_ptr<GroupStockCell>> result;
    for (auto& view : m_contentScrollView->subviews())
        if (auto row = std::dynamic_pointer_cast<GroupStockCell>(view))
            result.push_back(row);
    return result;
}

void GroupStockView::setEditStatus(bool editing)
{
    // Kept for the next rebuild, which reads it to give the new rows the same state.
    m_bEditing = editing;
    m_leftBtn->setImage(UIImage::imageNamed(editing ? "group_edit_done.png" : "popup_delete.png"), UIControlStateNormal);
    m_rightBtn->setHidden(editing);
    m_addBtn->setHidden(!editing);
    for (auto& row : rows())
        if (row->tag() != 0)
            row->setEditState(editing);
}

void GroupStockView::leftBtnAction(UIButton*)
{
    // While editing, this button means done: it ends the mode and the host hears nothing. Only a
    // tap outside the mode asks the host to close.
    if (m_bEditing) {
        setEditStatus(false);
        return;
    }
    if (auto host = m_delegate.lock())
        host->youSelectedClose();
}

void GroupStockView::rightBtnAction(UIButton*)
{
    setEditStatus(true);
}

void GroupStockView::addGroup(UIButton*)
{
    if (addWatchListGroup())
        freshContenView();
}

void GroupStockView::holdBtnAction(UIButton*)
{
    if (auto host = m_delegate.lock())
        host->youSelectedHold();
}

void GroupStockView::selectGroupStockCell(UIView&, int index)
{
    if (index < 0 || size_t(index) >= m_groupkeyNameArray.size())
        return;
    // A copy, so the key outlives a reload of the list that the host may start in its answer. The
    // choice is stored before the host is told.
    const std::string key = m_groupkeyNameArray[size_t(index)];
    KAVUserDefoult::standerDefoult().setString(key, kWatchListCurrentGroup);
    if (auto host = m_delegate.lock())
        host->youSelectedGroupKeyName(key);
}

void GroupStockView::deleteGroupStockCell(UIView&, int index)
{
    if (index <= 0 || size_t(index) >= m_groupkeyNameArray.size())
        return;
    deleteWatchListGroup(m_groupkeyNameArray[size_t(index)]);
    // The places shift after a delete, so the rows are made again with tags that fit the list as
    // newly read.
    freshContenView();
}

// Only hands the key to the host. The row keeps its old title until freshContenView is called.
void GroupStockView::renameGroupStockCell(UIView&, int index)
{
    if (index <= 0 || size_t(index) >= m_groupkeyNameArray.size())
        return;
    if (auto host = m_delegate.lock())
        host->youRenameGroupKeyName(m_groupkeyNameArray[size_t(index)]);
}
