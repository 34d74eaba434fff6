#pragma once
// The group picker under the watch-list's title: the default group, the extra groups in use, and
// "模拟持仓" as rows over a strip with "+ 新增分组". Rows switch the current group, rename a group in place
// and delete it; it reads the storage afresh at creation and after each add or delete. In add-to-group
// mode (the stock detail's) the user can only pick. Main thread only.
#include "market/GroupStockCellDelegate.h"
#include "market/NewGroupStockCell.h"
#include "market/NewGroupStockViewDelegate.h"
#include "platform/ui/UIScrollView.h"
#include "platform/ui/UIView.h"

#include <memory>
#include <string>
#include <vector>

class UIButton;

class NewGroupStockView : public UIView, public GroupStockCellDelegate {
public:
    static constexpr int kAddTag = 100;

    explicit NewGroupStockView(const CGRect& frame);
    // Builds the rows; separate from the constructor because the rows keep a weak handle on the picker.
    static std::shared_ptr<NewGroupStockView> make(const CGRect& frame);

    void setDelegate(std::weak_ptr<NewGroupStockViewDelegate> delegate) { m_delegate = std::move(delegate); }
    void hiddenAddAndHoldButton();
    void freshContenView();
    void loadGroupStockInfo();
    void setEditStatus(bool editing);

    void addGroup(UIButton* sender);
    void holdBtnAction(UIButton* sender);

    void selectGroupStockCell(UIView& cell, int index) override;
    void deleteGroupStockCell(UIView& cell, int index) override;
    void renameGroupStockCell(UIView& cell, int index) override;
    void NewrenameGroupStockCell(UIView& cell, int index) override;

    const std::vector<std::string>& groupkeyNameArray() const { return m_groupkeyNameArray; }
    const std::shared_ptr<UIScrollView>& contentScrollView() const { return m_contentScrollView; }
    const std::shared_ptr<UIButton>& holdButton() const { return m_holdButton; }
    std::vector<std::shared_ptr<NewGroupStockCell>> rows() const;

private:
    std::shared_ptr<NewGroupStockCell> makeRow(int position, const std::string& title, bool editing);
    std::shared_ptr<NewGroupStockViewDelegate> delegate() const { return m_delegate.lock(); }

    std::vector<std::string> m_groupkeyNameArray;
    bool m_bEditing { false };
    bool m_addToGroupMode { false };
    std::shared_ptr<UIScrollView> m_contentScrollView;
    std::shared_ptr<UIView> m_newGroupView;
    std::shared_ptr<UIButton> m_addButton;
    std::shared_ptr<UIButton> m_holdButton;
    std::weak_ptr<NewGroupStockViewDelegate> m_delegate;
};
