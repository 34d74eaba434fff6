#pragma once
// A form row: a caption at the left and any control (text field, segmented control, button, page control)
// at the right, centred vertically. The cell keeps the control but the screen owns what it shows.
#include "platform/ui/UITableViewCell.h"

#include <memory>
#include <string>

class DisplayCell : public UITableViewCell {
public:
    explicit DisplayCell(const CGRect& frame, std::string reuseIdentifier = {});

    const std::shared_ptr<UILabel>& nameLabel() const { return m_nameLabel; }
    const std::shared_ptr<UIView>& view() const { return m_view; }
    // Hosts the control in the content view, replacing the one hosted before.
    void setView(std::shared_ptr<UIView> view);
    // Extra top offset of the caption (screens use 5).
    int height() const { return m_height; }
    void setHeight(int height) { m_height = height; setNeedsLayout(); }

    void layoutSubviews() override;
    void setSelected(bool selected, bool animated = false) override;

private:
    std::shared_ptr<UILabel> m_nameLabel;
    std::shared_ptr<UIView> m_view;
    int m_height { 0 };
};

// Puts a new control in a form row's slot: the old one leaves the content view, the new one joins it.
void hostView(UIView& contentView, std::shared_ptr<UIView>& slot, std::shared_ptr<UIView> view);
// Places a form row's control: right-aligned 8 points in, centred vertically, page controls 160 wide.
void placeHostedView(UIView& hosted, const CGRect& contentBounds);
