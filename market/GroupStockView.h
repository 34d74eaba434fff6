#pragma once
// The older group picker, 290 x 250, shown inside a custom box: "分组选择" with a close control, an edit
// mode whose rows show delete and rename controls, an add control in edit mode, the groups with the
// current one marked, and "模拟持仓". It renames through the host's dialog and saves nothing itself.
// Main thread only.
#include "market/GroupStockCell.h"
#include "market/GroupStockCellDelegate.h"
#include "market/GroupStockViewDelegate.h"
#include "platform/ui/UIScrollView.h"
#include "platform/ui/UIView.h"

#include <memory>
#include <string>
#include <vector>

class UIButton;

class GroupStockView : public UIView, public GroupStockCellDelegate {
public:
    explicit GroupStockView(const CGRect& frame);
    static std::shared_ptr<GroupStockView> make(const CGRect& frame);

    void setDelegate(std::weak_ptr<GroupStockViewDelegate> delegate) { m_delegate = std::move(delegate); }
    void loadGroupStockInfo();
    void freshContenView();
    void setEditStatus(bool editing);
    bool isEditing() const { return m_bEditing; }

    void leftBtnAction(UIButton* sender);
    void rightBtnAction(UIButton* sender);
    void addGroup(UIButton* sender);
    void holdBtnAction(UIButton* sender);

    void selectGroupStockCell(UIView& cell, int index) override;
    void deleteGroupStockCell(UIView& cell, int index) override;
    void renameGroupStockCell(UIView& cell, int index) override;

    const std::vector<std::string>& groupkeyNameArray() const { return m_groupkeyNameArray; }
    std::vector<std::shared_ptr<GroupStockCell>> rows() const;
    const std::shared_ptr<UIButton>& leftBtn() const { return m_leftBtn; }
    const std::shared_ptr<UIButton>& rightBtn() const { return m_rightBtn; }
    const std::shared_ptr<UIButton>& addBtn() const { return m_addBtn; }

private:
    std::vector<std::string> m_groupkeyNameArray;
    bool m_bEditing { false };
    std::shared_ptr<UIScrollView> m_contentScrollView;
    std::shared_ptr<UIButton> m_leftBtn;
    std::shared_ptr<UIButton> m_rightBtn;
    std::shared_ptr<UIButton> m_addBtn;
    std::shared_ptr<UIButton> m_holdButton;
    std::weak_ptr<GroupStockViewDelegate> m_delegate;
};
