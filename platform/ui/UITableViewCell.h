#pragma once
// One row of a table: a content view with a text label, a detail label and an image laid out by the
// cell's style, an accessory at the right, a background and a selected background, the separator below,
// and in editing mode the delete and reorder controls. Cells are reused by their identifier.
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIView.h"

#include <memory>
#include <string>

class UITableView;

enum class UITableViewCellStyle { Default, Value1, Value2, Subtitle };
enum class UITableViewCellAccessoryType { None, DisclosureIndicator, DetailDisclosureButton, Checkmark, DetailButton };
enum class UITableViewCellSelectionStyle { None, Blue, Gray, Default };
enum class UITableViewCellEditingStyle { None, Delete, Insert };

class UITableViewCell : public UIView {
public:
    explicit UITableViewCell(UITableViewCellStyle style = UITableViewCellStyle::Default, std::string reuseIdentifier = {});

    UITableViewCellStyle style() const { return m_style; }
    const std::string& reuseIdentifier() const { return m_reuseIdentifier; }
    // Called by the table before it hands the cell out again.
    virtual void prepareForReuse() { }

    // Subviews go into the content view, which the editing control and accessory push aside.
    const std::shared_ptr<UIView>& contentView() const { return m_contentView; }
    // Made on first use, as the platform does: a cell whose text label was never asked for has no such
    // label among its content subviews.
    const std::shared_ptr<UILabel>& textLabel() const;
    // Null for the default style, which has no detail.
    const std::shared_ptr<UILabel>& detailTextLabel() const { return m_detailTextLabel; }
    const std::shared_ptr<UIImageView>& imageView() const { return m_imageView; }

    UITableViewCellAccessoryType accessoryType() const { return m_accessoryType; }
    void setAccessoryType(UITableViewCellAccessoryType type) { m_accessoryType = type; setNeedsLayout(); setNeedsDisplay(); }
    // Replaces the accessory type's picture.
    const std::shared_ptr<UIView>& accessoryView() const { return m_accessoryView; }
    void setAccessoryView(std::shared_ptr<UIView> view);

    UITableViewCellSelectionStyle selectionStyle() const { return m_selectionStyle; }
    void setSelectionStyle(UITableViewCellSelectionStyle style) { m_selectionStyle = style; }
    const std::shared_ptr<UIView>& backgroundView() const { return m_backgroundView; }
    void setBackgroundView(std::shared_ptr<UIView> view);
    // Shown while the cell is selected or highlighted (a grey one when none is set).
    const std::shared_ptr<UIView>& selectedBackgroundView() const { return m_selectedBackgroundView; }
    void setSelectedBackgroundView(std::shared_ptr<UIView> view);
    bool isSelected() const { return m_selected; }
    virtual void setSelected(bool selected, bool animated = false);
    bool isHighlighted() const { return m_highlighted; }
    void setHighlighted(bool highlighted, bool animated = false);

    UIEdgeInsets separatorInset() const { return m_separatorInset; }
    void setSeparatorInset(const UIEdgeInsets& inset) { m_separatorInset = inset; setNeedsLayout(); }

    bool isEditing() const { return m_editing; }
    virtual void setEditing(bool editing, bool animated = false);
    // Whether the delete button shows (after a tap on the delete control or a swipe to the left).
    bool showingDeleteConfirmation() const { return m_confirmingDelete; }

    void layoutSubviews() override;
    void touchesBegan(const UITouchSet& touches, UIEvent* event) override;
    void touchesMoved(const UITouchSet& touches, UIEvent* event) override;
    void touchesEnded(const UITouchSet& touches, UIEvent* event) override;
    void touchesCancelled(const UITouchSet& touches, UIEvent* event) override;

    bool isReorderControl(const UIView* view) const { return view && view == m_reorderControl.get(); }

    // Set by the table.
    void setTableView(UITableView* table) { m_table = table; }
    void setSeparatorShown(bool shown, const UIColor& color);
    void setEditingControls(UITableViewCellEditingStyle style, bool reorder, std::string deleteTitle);
    void setDeleteConfirmation(bool shown);

private:
    void applySelectionLook();
    void updateBackgrounds();
    double editingControlWidth() const;

    UITableViewCellStyle m_style;
    std::string m_reuseIdentifier;
    UITableView* m_table { nullptr };
    std::shared_ptr<UIView> m_contentView;
    std::shared_ptr<UILabel> m_textLabel;
    mutable bool m_textLabelShown { false };
    std::shared_ptr<UILabel> m_detailTextLabel;
    std::shared_ptr<UIImageView> m_imageView;
    UITableViewCellAccessoryType m_accessoryType { UITableViewCellAccessoryType::None };
    std::shared_ptr<UIView> m_accessoryView;
    UITableViewCellSelectionStyle m_selectionStyle { UITableViewCellSelectionStyle::Default };
    std::shared_ptr<UIView> m_backgroundView;
    std::shared_ptr<UIView> m_selectedBackgroundView;
    std::shared_ptr<UIView> m_defaultSelectedBackground;
    std::shared_ptr<UIView> m_separator;
    std::shared_ptr<UIView> m_accessoryPicture;
    bool m_separatorShown { true };
    UIEdgeInsets m_separatorInset { 0, 15, 0, 0 };
    bool m_selected { false };
    bool m_highlighted { false };
    bool m_editing { false };
    UITableViewCellEditingStyle m_editingStyle { UITableViewCellEditingStyle::None };
    bool m_reorder { false };
    bool m_confirmingDelete { false };
    std::shared_ptr<UIView> m_deleteControl;
    std::shared_ptr<UIView> m_reorderControl;
    std::shared_ptr<UIView> m_deleteButton;
    std::string m_deleteTitle;
    CGPoint m_touchStart;
    bool m_swiped { false };
};
