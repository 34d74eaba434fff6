/*
 * Declares a table cell with optional slots for its parts. The setters share one routine, replace,
 * which keeps each slot and the content view's subviews in step and asks for a new layout.
 * layoutSubviews then positions whatever the slots hold, so a caller sizes a part but leaves its
 * place to the cell.
 */
#pragma once
// A row of up to three buttons, each followed by its label, with an optional view below them (the
// account-opening form's choices).
#include "platform/ui/UITableViewCell.h"

#include <memory>
#include <string>

class UIButton;

class KAVSelectCell : public UITableViewCell {
public:
    KAVSelectCell(UITableViewCellStyle style, std::string reuseIdentifier);
    ~KAVSelectCell() override;

    const std::shared_ptr<UIButton>& customButton0() const { return m_customButton0; }
    const std::shared_ptr<UIButton>& customButton1() const { return m_customButton1; }
    const std::shared_ptr<UIButton>& customButton2() const { return m_customButton2; }
    const std::shared_ptr<UILabel>& customLabel0() const { return m_customLabel0; }
    const std::shared_ptr<UILabel>& customLabel1() const { return m_customLabel1; }
    const std::shared_ptr<UILabel>& customLabel2() const { return m_customLabel2; }
    const std::shared_ptr<UIView>& customView() const { return m_customView; }
    // Passing null empties the slot. A part must go through its setter, as the getters hand out a
    // const reference to the slot itself.
    void setCustomButton0(std::shared_ptr<UIButton> button) { replace(m_customButton0, std::move(button)); }
    void setCustomButton1(std::shared_ptr<UIButton> button) { replace(m_customButton1, std::move(button)); }
    void setCustomButton2(std::shared_ptr<UIButton> button) { replace(m_customButton2, std::move(button)); }
    void setCustomLabel0(std::shared_ptr<UILabel> label) { replace(m_customLabel0, std::move(label)); }
    void setCustomLabel1(std::shared_ptr<UILabel> label) { replace(m_customLabel1, std::move(label)); }
    void setCustomLabel2(std::shared_ptr<UILabel> label) { replace(m_customLabel2, std::move(label)); }
    void setCustomView(std::shared_ptr<UIView> view) { replace(m_customView, std::move(view)); }

    void layoutSubviews() override;

private:
    // The same object does nothing; otherwise the old one leaves the content view and the new one joins it.
    template<typename T>
    void replace(std::shared_ptr<T>& slot, std::shared_ptr<T> value)
    {
        // Without this test, setting the same view again would remove and re-add it, which can
        // change its order among its siblings.
        if (slot == value)
            return;
        // A view that has meanwhile been moved to another parent is left there; only one still in
        // this content view is taken out.
        if (slot && slot->superview() == contentView().get())
            slot->removeFromSuperview();
        // Assigned after the removal, because the slot is the cell's only reference to the old
        // view.
        slot = std::move(value);
        if (slot)
            contentView()->addSubview(slot);
        // Needed after clearing too, since the later items in the row depend on the widths before
        // them.
        setNeedsLayout();
    }

    // Empty until set. Ownership is shared with the caller, so a part can outlive the cell.
    std::shared_ptr<UIButton> m_customButton0;
    std::shared_ptr<UIButton> m_customButton1;
    std::shared_ptr<UIButton> m_customButton2;
    std::shared_ptr<UILabel> m_customLabel0;
    std::shared_ptr<UILabel> m_customLabel1;
    std::shared_ptr<UILabel> m_customLabel2;
    std::shared_ptr<UIView> m_customView;
};
