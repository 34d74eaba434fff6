#pragma once
// A form row with a check button in place of the caption and a control at the right. The check state is
// one flag shared by every such row in the process (an agreement ticked once counts everywhere).
#include "platform/ui/UITableViewCell.h"

#include <memory>
#include <string>

class UIButton;

class DisplayCellEX : public UITableViewCell {
public:
    explicit DisplayCellEX(const CGRect& frame, std::string reuseIdentifier = {});

    const std::shared_ptr<UIButton>& imageBtn() const { return m_imageBtn; }
    void setImageBtn(std::shared_ptr<UIButton> button);
    const std::shared_ptr<UIView>& view() const { return m_view; }
    // Hosts the control; passing the hosted one does nothing.
    void setView(std::shared_ptr<UIView> view);
    // Flips the shared check state and shows it on this row's button.
    void changeImmage();
    static bool isChecked() { return s_checked; }
    static void resetForTesting() { s_checked = false; }

    void layoutSubviews() override;
    void setSelected(bool selected, bool animated = false) override;

private:
    static inline bool s_checked { false };
    std::shared_ptr<UIButton> m_imageBtn;
    std::shared_ptr<UIView> m_view;
};
