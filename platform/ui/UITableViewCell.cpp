/*
 * Shows one table row and turns the touches on it into calls on the owning table. Most setters
 * only store state and ask for a layout; layoutSubviews then works out the frames of content,
 * accessory, separator and editing controls together, making the controls when first needed.
 * Selection and highlighting take a second path, through applySelectionLook and updateBackgrounds,
 * and show at once without waiting for a layout. Taps, swipes and drags are handed to the table
 * through m_table, which may be null and is tested before each use.
 */
#include "platform/ui/UITableViewCell.h"

#include "platform/graphics/CGContext.h"
#include "platform/ui/UITableView.h"

#include <cmath>

namespace {

constexpr double kAccessoryWidth = 20;
constexpr double kMargin = 15;
// Taken from the left of the content while editing; the two widths below are taken from the right.
constexpr double kEditingControlWidth = 38;
constexpr double kReorderWidth = 40;
constexpr double kDeleteButtonWidth = 74;

// A small view of the cell that reports a tap to it.
class CellPart : public UIView {
public:
    // The cell is a bare pointer, so a part must not outlive the cell that made it or be handed to
    // another one.
    CellPart(UITableViewCell* cell, std::function<void(UITableViewCell&, CGPoint)> tapped) : m_cell(cell), m_tapped(std::move(tapped)) { }
    // These empty handlers keep the touch here. UIKit's default passes it up to the superview, and
    // the cell would then highlight the row under a press meant for the control.
    void touchesBegan(const UITouchSet&, UIEvent*) override { }
    void touchesMoved(const UITouchSet&, UIEvent*) override { }
    void touchesCancelled(const UITouchSet&, UIEvent*) override { }
    void touchesEnded(const UITouchSet& touches, UIEvent*) override
    {
        auto touch = anyTouch(touches);
        // A null view asks for window coordinates. Both handlers installed in layoutSubviews
        // ignore the point.
        if (touch && m_tapped)
            m_tapped(*m_cell, touch->locationInView(nullptr));
    }

protected:
    UITableViewCell* m_cell;
    std::function<void(UITableViewCell&, CGPoint)> m_tapped;
};

// A red disc 22 points across with a white 12 by 2 bar, centred in the bounds. In a control of 38
// by 44 the disc starts at (8, 11) and the bar at (13, 21).
class DeleteControl : public CellPart {
public:
    using CellPart::CellPart;
    void drawRect(CGContext& c) override
    {
        CGRect b = bounds();
        CGRect circle = CGRectMake(b.size.width / 2 - 11, b.size.height / 2 - 11, 22, 22);
        c.setFillColor(UIColor::rgb255(255, 59, 48));
        c.fillEllipseInRect(circle);
        c.setFillColor(UIColor::whiteColor());
        c.fillRect(CGRectMake(circle.origin.x + 5, CGRectGetMidY(circle) - 1, 12, 2));
    }
};

// The grip a row is dragged by: it reports every phase of its finger, in window coordinates.
class ReorderControl : public UIView {
public:
    explicit ReorderControl(std::function<void(UITouchPhase, CGPoint)> report) : m_report(std::move(report)) { }
    void touchesBegan(const UITouchSet& touches, UIEvent*) override { report(touches, UITouchPhase::Began); }
    void touchesMoved(const UITouchSet& touches, UIEvent*) override { report(touches, UITouchPhase::Moved); }
    void touchesEnded(const UITouchSet& touches, UIEvent*) override { report(touches, UITouchPhase::Ended); }
    void touchesCancelled(const UITouchSet& touches, UIEvent*) override { report(touches, UITouchPhase::Cancelled); }
    void drawRect(CGContext& c) override
    {
        CGRect b = bounds();
        c.setFillColor(UIColor::colorWithWhite(0.6));
        // Three bars 5 points apart around the middle: in a control 44 high their tops are at
        // 16.5, 21.5 and 26.5.
        for (int i = -1; i <= 1; ++i)
            c.fillRect(CGRectMake(b.size.width / 2 - 9, b.size.height / 2 + i * 5 - 0.5, 18, 1.5));
    }

private:
    void report(const UITouchSet& touches, UITouchPhase phase)
    {
        // Letting a row go can make the table drop the cell and this control with it; the extra
        // reference keeps m_report from being destroyed while it is still running.
        auto keep = sharedAs<UIView>();
        if (auto touch = anyTouch(touches))
            m_report(phase, touch->locationInView(nullptr));
    }
    std::function<void(UITouchPhase, CGPoint)> m_report;
};

// The red button that confirms a deletion. Its label is made in the constructor because setTitle
// and layoutSubviews use it without a check.
class DeleteButton : public CellPart {
public:
    DeleteButton(UITableViewCell* cell, std::function<void(UITableViewCell&, CGPoint)> tapped) : CellPart(cell, std::move(tapped))
    {
        setBackgroundColor(UIColor::rgb255(255, 59, 48));
        m_label = std::make_shared<UILabel>();
        m_label->setTextColor(UIColor::whiteColor());
        m_label->setTextAlignment(NSTextAlignmentCenter);
        m_label->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
        addSubview(m_label);
    }
    void setTitle(const std::string& title) { m_label->setText(title); }
    void layoutSubviews() override { m_label->setFrame(bounds()); }

private:
    std::shared_ptr<UILabel> m_label;
};

// The standard accessory pictures.
void drawAccessory(CGContext& c, UITableViewCellAccessoryType type, CGRect r, const UIColor& tint)
{
    // Shapes are fixed offsets from the centre of r, so r places a picture but does not scale it.
    // For a rectangle of 20 by 44 at the origin, the disclosure arrow runs from (7, 15) through
    // (14, 22) to (7, 29).
    double cx = CGRectGetMidX(r), cy = CGRectGetMidY(r);
    // AccessoryPicture may draw two pictures in one context; saving the state keeps the line width
    // and colours of the first out of the second.
    c.saveGState();
    c.setLineWidth(2);
    switch (type) {
    case UITableViewCellAccessoryType::DisclosureIndicator:
        c.setStrokeColor(UIColor::colorWithWhite(0.78));
        c.beginPath();
        c.moveToPoint(cx - 3, cy - 7);
        c.addLineToPoint(cx + 4, cy);
        c.addLineToPoint(cx - 3, cy + 7);
        c.strokePath();
        break;
    case UITableViewCellAccessoryType::Checkmark:
        c.setStrokeColor(tint);
        c.beginPath();
        c.moveToPoint(cx - 7, cy);
        c.addLineToPoint(cx - 2, cy + 5);
        c.addLineToPoint(cx + 7, cy - 6);
        c.strokePath();
        break;
    case UITableViewCellAccessoryType::DetailButton:
    // Only the ringed sign is drawn for either type; the arrow of the combined type comes from a
    // second call made by AccessoryPicture.
    case UITableViewCellAccessoryType::DetailDisclosureButton:
        c.setStrokeColor(tint);
        c.setLineWidth(1);
        c.strokeEllipseInRect(CGRectMake(cx - 10, cy - 10, 20, 20));
        c.setFillColor(tint);
        c.fillRect(CGRectMake(cx - 1, cy - 3, 2, 8));
        c.fillRect(CGRectMake(cx - 1, cy - 7, 2, 2));
        break;
    case UITableViewCellAccessoryType::None: break;
    }
    c.restoreGState();
}

// The accessory type's picture, above the selected background.
class AccessoryPicture : public UIView {
public:
    // Touches fall through to the cell, which decides from the finger's position whether the
    // accessory was meant.
    AccessoryPicture() { setUserInteractionEnabled(false); }
    void drawRect(CGContext& context) override
    {
        CGRect r = bounds();
        // Two pictures side by side, 20 wide each with a gap of 8, make 48. The offset of 28 must
        // agree with the 28 that layoutSubviews adds to kAccessoryWidth.
        if (type == UITableViewCellAccessoryType::DetailDisclosureButton) {
            drawAccessory(context, UITableViewCellAccessoryType::DetailButton, CGRectMake(0, 0, kAccessoryWidth, r.size.height), tintColor());
            drawAccessory(context, UITableViewCellAccessoryType::DisclosureIndicator, CGRectMake(28, 0, kAccessoryWidth, r.size.height), tintColor());
        } else {
            drawAccessory(context, type, r, tintColor());
        }
    }
    // A plain field: changing it redraws nothing, so the caller must also call setNeedsDisplay.
    UITableViewCellAccessoryType type { UITableViewCellAccessoryType::None };
};

}

// Builds the lasting subviews in stacking order: content, accessory picture, separator. The text
// label is made but not yet added, which textLabel() does. The detail label stays null for the
// Default style, so code shared by all styles must test it first.
UITableViewCell::UITableViewCell(UITableViewCellStyle style, std::string reuseIdentifier)
    : UIView(CGRectMake(0, 0, 320, 44))
    , m_style(style)
    , m_reuseIdentifier(std::move(reuseIdentifier))
{
    setBackgroundColor(UIColor::whiteColor());
    m_contentView = std::make_shared<UIView>(bounds());
    // No colour here, or the content view would cover the selected background that lies beneath
    // it.
    m_contentView->setBackgroundColor(std::nullopt);
    addSubview(m_contentView);
    m_imageView = std::make_shared<UIImageView>();
    m_imageView->setContentMode(UIViewContentMode::Center);
    m_contentView->addSubview(m_imageView);
    m_textLabel = std::make_shared<UILabel>();
    m_textLabel->setHighlightedTextColor(UIColor::blackColor());
    if (style != UITableViewCellStyle::Default) {
        m_detailTextLabel = std::make_shared<UILabel>();
        if (style == UITableViewCellStyle::Subtitle) {
            m_detailTextLabel->setFont(UIFont::systemFontOfSize(12));
        } else {
            m_detailTextLabel->setTextColor(UIColor::rgb255(142, 142, 147));
            if (style == UITableViewCellStyle::Value1)
                m_detailTextLabel->setTextAlignment(NSTextAlignmentRight);
        }
        m_contentView->addSubview(m_detailTextLabel);
    }
    if (style == UITableViewCellStyle::Subtitle)
        m_textLabel->setFont(UIFont::systemFontOfSize(16));
    m_accessoryPicture = std::make_shared<AccessoryPicture>();
    addSubview(m_accessoryPicture);
    m_separator = std::make_shared<UIView>();
    m_separator->setBackgroundColor(UIColor::colorWithWhite(0.78));
    m_separator->setUserInteractionEnabled(false);
    addSubview(m_separator);
}

void UITableViewCell::setAccessoryView(std::shared_ptr<UIView> view)
{
    // The old view has to leave before the member is overwritten, or it would stay on the cell
    // with nothing here left to remove it. Passing null clears the view and lets the accessory
    // type's picture show again.
    if (m_accessoryView)
        m_accessoryView->removeFromSuperview();
    m_accessoryView = std::move(view);
    if (m_accessoryView)
        addSubview(m_accessoryView);
    setNeedsLayout();
}

void UITableViewCell::setBackgroundView(std::shared_ptr<UIView> view)
{
    if (m_backgroundView)
        m_backgroundView->removeFromSuperview();
    m_backgroundView = std::move(view);
    // Index 0 puts it at the very back, under the selected background and the content.
    if (m_backgroundView)
        insertSubview(m_backgroundView, 0);
    updateBackgrounds();
    setNeedsLayout();
}

void UITableViewCell::setSelectedBackgroundView(std::shared_ptr<UIView> view)
{
    if (m_selectedBackgroundView)
        m_selectedBackgroundView->removeFromSuperview();
    m_selectedBackgroundView = std::move(view);
    // The new view is not added here: updateBackgrounds puts it in only while the row is lit. That
    // method knows just the current view, which is why the old one is removed above.
    updateBackgrounds();
    setNeedsLayout();
}

void UITableViewCell::setSelected(bool selected, bool)
{
    m_selected = selected;
    applySelectionLook();
}

// Puts the label into the content view on first access, so a cell whose text is never asked for
// goes without it. Code in this class uses m_textLabel directly and so does not set this off.
const std::shared_ptr<UILabel>& UITableViewCell::textLabel() const
{
    if (!m_textLabelShown) {
        m_textLabelShown = true;
        m_contentView->addSubview(m_textLabel);
    }
    return m_textLabel;
}

void UITableViewCell::setHighlighted(bool highlighted, bool)
{
    m_highlighted = highlighted;
    applySelectionLook();
}

void UITableViewCell::applySelectionLook()
{
    // Selected or pressed is enough, so lifting the finger from a selected row leaves it lit.
    // Selection style None suppresses the look but leaves both flags as they are.
    bool lit = (m_selected || m_highlighted) && m_selectionStyle != UITableViewCellSelectionStyle::None;
    m_textLabel->setHighlighted(lit);
    if (m_detailTextLabel)
        m_detailTextLabel->setHighlighted(lit);
    m_imageView->setHighlighted(lit);
    updateBackgrounds();
}

// Brings the hierarchy into line with the flags and can be called repeatedly: the superview tests
// mean a view already in place is not inserted again, nor an absent one removed. Without a custom
// view a grey one is made once and kept.
void UITableViewCell::updateBackgrounds()
{
    bool lit = (m_selected || m_highlighted) && m_selectionStyle != UITableViewCellSelectionStyle::None;
    std::shared_ptr<UIView> selected = m_selectedBackgroundView;
    if (!selected) {
        if (!m_defaultSelectedBackground) {
            m_defaultSelectedBackground = std::make_shared<UIView>();
            m_defaultSelectedBackground->setBackgroundColor(UIColor::colorWithWhite(0.85));
        }
        selected = m_defaultSelectedBackground;
    }
    // If a custom view arrives while the row is lit, the grey one is still on the cell, and the
    // code below handles only the chosen view.
    if (m_defaultSelectedBackground && selected != m_defaultSelectedBackground)
        m_defaultSelectedBackground->removeFromSuperview();
    if (lit && selected->superview() != this) {
        // Directly below the content, and so above any background view, which sits at the back.
        insertSubviewBelow(selected, m_contentView.get());
        selected->setFrame(bounds());
    } else if (!lit && selected->superview() == this) {
        selected->removeFromSuperview();
    }
}

void UITableViewCell::setEditing(bool editing, bool)
{
    m_editing = editing;
    // Leaving editing mode also closes an open delete confirmation; entering it leaves the
    // confirmation alone.
    if (!editing)
        m_confirmingDelete = false;
    setNeedsLayout();
}

void UITableViewCell::setSeparatorShown(bool shown, const UIColor& color)
{
    m_separatorShown = shown;
    m_separator->setBackgroundColor(color);
    setNeedsLayout();
}

void UITableViewCell::setEditingControls(UITableViewCellEditingStyle style, bool reorder, std::string deleteTitle)
{
    m_editingStyle = style;
    m_reorder = reorder;
    m_deleteTitle = std::move(deleteTitle);
    setNeedsLayout();
}

void UITableViewCell::setDeleteConfirmation(bool shown)
{
    m_confirmingDelete = shown;
    setNeedsLayout();
    // Laid out at once, so the button is in place, or gone, when this returns. The flag does not
    // depend on editing mode, so a row outside it can show the button too.
    layoutIfNeeded();
}

double UITableViewCell::editingControlWidth() const
{
    return m_editing && m_editingStyle != UITableViewCellEditingStyle::None ? kEditingControlWidth : 0;
}

void UITableViewCell::layoutSubviews()
{
    CGRect b = bounds();
    double left = editingControlWidth();
    double right = b.size.width;
    bool showReorder = m_editing && m_reorder;
    // One claimant at most gets the right end, in this order: delete button, reorder grip, custom
    // accessory view, accessory picture. What remains between left and right becomes the content
    // view.
    if (m_confirmingDelete) {
        right -= kDeleteButtonWidth;
    } else if (showReorder) {
        right -= kReorderWidth;
    } else if (!m_editing && m_accessoryView) {
        // The accessory view keeps its own size and is centred vertically. One of 30 by 30 in a
        // cell of 320 by 44 lands at (275, 7), and the content ends at 275.
        CGSize s = m_accessoryView->bounds().size;
        m_accessoryView->setFrame(CGRectMake(right - kMargin - s.width, (b.size.height - s.height) / 2, s.width, s.height));
        right -= kMargin + s.width;
    } else if (!m_editing && m_accessoryType != UITableViewCellAccessoryType::None) {
        right -= kMargin + kAccessoryWidth + (m_accessoryType == UITableViewCellAccessoryType::DetailDisclosureButton ? 28 : 0);
    }
    if (m_accessoryView)
        m_accessoryView->setHidden(m_editing || m_confirmingDelete);
    bool picture = !m_editing && !m_confirmingDelete && !m_accessoryView && m_accessoryType != UITableViewCellAccessoryType::None;
    m_accessoryPicture->setHidden(!picture);
    if (picture) {
        static_cast<AccessoryPicture&>(*m_accessoryPicture).type = m_accessoryType;
        // The picture fills the space given up above, less the margin. In a cell 320 wide, a
        // disclosure indicator leaves right at 285 and a picture 20 wide; the combined type leaves
        // 257 and 48.
        m_accessoryPicture->setFrame(CGRectMake(right, 0, b.size.width - kMargin - right, b.size.height));
        m_accessoryPicture->setNeedsDisplay();
    }
    m_contentView->setFrame(CGRectMake(left, 0, std::max(0.0, right - left), b.size.height));
    if (m_backgroundView)
        m_backgroundView->setFrame(b);
    if (m_selectedBackgroundView)
        m_selectedBackgroundView->setFrame(b);
    if (m_defaultSelectedBackground)
        m_defaultSelectedBackground->setFrame(b);

    // Editing controls come and go with the mode.
    auto place = [this](std::shared_ptr<UIView>& view, bool shown, const CGRect& frame, auto make) {
        // A control not wanted leaves the cell but stays in its member, so it is made at most once
        // and reused the next time it is shown.
        if (!shown) {
            if (view)
                view->removeFromSuperview();
            return;
        }
        if (!view)
            view = make();
        if (view->superview() != this)
            addSubview(view);
        view->setFrame(frame);
    };
    place(m_deleteControl, m_editing && m_editingStyle == UITableViewCellEditingStyle::Delete,
        CGRectMake(0, 0, kEditingControlWidth, b.size.height), [this] {
            return std::make_shared<DeleteControl>(this, [](UITableViewCell& cell, CGPoint) {
                if (cell.m_table)
                    cell.m_table->cellDeleteControlTapped(cell);
            });
        });
    place(m_reorderControl, showReorder && !m_confirmingDelete, CGRectMake(b.size.width - kReorderWidth, 0, kReorderWidth, b.size.height), [this] {
        return std::make_shared<ReorderControl>([this](UITouchPhase phase, CGPoint point) {
            auto* table = m_table;
            if (!table)
                return;
            // A row let go may be reloaded away, and this cell with it, before the table is done.
            auto keep = sharedAs<UITableViewCell>();
            // The null source means window coordinates. The point is given in the table's space
            // because the cell itself moves with the finger during a drag.
            CGPoint inTable = table->convertPointFromView(point, nullptr);
            switch (phase) {
            case UITouchPhase::Began: table->cellReorderBegan(*this, inTable); break;
            case UITouchPhase::Moved:
            case UITouchPhase::Stationary: table->cellReorderMoved(*this, inTable); break;
            case UITouchPhase::Ended: table->cellReorderEnded(*this, inTable, false); break;
            case UITouchPhase::Cancelled: table->cellReorderEnded(*this, inTable, true); break;
            }
        });
    });
    place(m_deleteButton, m_confirmingDelete, CGRectMake(b.size.width - kDeleteButtonWidth, 0, kDeleteButtonWidth, b.size.height), [this] {
        return std::make_shared<DeleteButton>(this, [](UITableViewCell& cell, CGPoint) {
            if (cell.m_table)
                cell.m_table->cellDeleteConfirmed(cell);
        });
    });
    // Set on every pass, so a title changed by setEditingControls also reaches a button made
    // earlier. An empty title falls back to the standard one.
    if (m_deleteButton)
        static_cast<DeleteButton&>(*m_deleteButton).setTitle(m_deleteTitle.empty() ? "删除" : m_deleteTitle);

    // The style's labels within the content view.
    CGRect content = m_contentView->bounds();
    double x = kMargin;
    auto image = m_imageView->image();
    if (image) {
        CGSize s = image->size();
        m_imageView->setFrame(CGRectMake(kMargin, (content.size.height - s.height) / 2, s.width, s.height));
        x = kMargin + s.width + kMargin;
    } else {
        m_imageView->setFrame(CGRectZero);
    }
    // Text starts after the image and its margins. With an image 29 wide x is 59, and content 285
    // wide leaves 211 for the text; very narrow content gives 0, not a negative width.
    double width = std::max(0.0, content.size.width - x - kMargin);
    double h = content.size.height;
    switch (m_style) {
    case UITableViewCellStyle::Default:
        m_textLabel->setFrame(CGRectMake(x, 0, width, h));
        break;
    case UITableViewCellStyle::Value1:
    case UITableViewCellStyle::Value2: {
        // The detail text gets the width it asks for, up to half, and the title the rest less a
        // gap of 6. With x 15, width 255 and a detail 80 wide, the title is 169 wide and the
        // detail starts at 190.
        CGSize detail = m_detailTextLabel->sizeThatFits(CGSizeMake(width, h));
        double detailWidth = std::min(detail.width, width / 2);
        m_textLabel->setFrame(CGRectMake(x, 0, width - detailWidth - 6, h));
        m_detailTextLabel->setFrame(CGRectMake(x + width - detailWidth, 0, detailWidth, h));
        break;
    }
    case UITableViewCellStyle::Subtitle: {
        // Two lines sit around the middle: at a height of 44 the title takes 2 to 23 and the
        // detail 24 to 40. With no detail text the title has the full height.
        bool hasDetail = !m_detailTextLabel->text().empty();
        if (hasDetail) {
            m_textLabel->setFrame(CGRectMake(x, h / 2 - 20, width, 21));
            m_detailTextLabel->setFrame(CGRectMake(x, h / 2 + 2, width, 16));
        } else {
            m_textLabel->setFrame(CGRectMake(x, 0, width, h));
            m_detailTextLabel->setFrame(CGRectZero);
        }
        break;
    }
    }

    double inset = m_separatorInset.left;
    m_separator->setHidden(!m_separatorShown);
    m_separator->setFrame(CGRectMake(inset, b.size.height - 0.5, std::max(0.0, b.size.width - inset - m_separatorInset.right), 0.5));
    // Controls added earlier in this pass would otherwise lie over the line.
    bringSubviewToFront(m_separator.get());
}

// Touches: a tap selects the row (through the table); a swipe to the left offers deletion.

void UITableViewCell::touchesBegan(const UITouchSet& touches, UIEvent*)
{
    auto touch = anyTouch(touches);
    m_touchStart = touch ? touch->locationInView(this) : CGPointZero;
    // Cleared for each new touch; left set, it would make touchesEnded ignore the next tap.
    m_swiped = false;
    // A refusal only withholds the highlight; the tap is still reported when the finger lifts.
    if (m_table && m_table->cellShouldHighlight(*this))
        setHighlighted(true);
}

void UITableViewCell::touchesMoved(const UITouchSet& touches, UIEvent*)
{
    auto touch = anyTouch(touches);
    // After a swipe has been reported, further movement of the same touch is ignored, so the table
    // hears of it once.
    if (!touch || m_swiped)
        return;
    CGPoint p = touch->locationInView(this);
    // More than 30 points to the left and less than 20 up or down, measured from the start. From
    // (200, 20) to (165, 28) counts; stopping at x 170 is exactly 30 and does not.
    if (m_touchStart.x - p.x > 30 && std::fabs(p.y - m_touchStart.y) < 20) {
        m_swiped = true;
        setHighlighted(false);
        if (m_table)
            m_table->cellSwipedToDelete(*this);
    }
}

void UITableViewCell::touchesEnded(const UITouchSet& touches, UIEvent*)
{
    setHighlighted(false);
    // The lift that ends a swipe must not also select the row.
    if (m_swiped || !m_table)
        return;
    auto touch = anyTouch(touches);
    // Only the two detail types have a tap of their own. A plain disclosure indicator, a checkmark
    // or a row in editing mode goes on to the ordinary row tap.
    if (touch && !m_editing && !m_accessoryView && (m_accessoryType == UITableViewCellAccessoryType::DetailButton
        || m_accessoryType == UITableViewCellAccessoryType::DetailDisclosureButton)) {
        CGPoint p = touch->locationInView(this);
        // Everything right of the content counts as the accessory, its margin and the combined
        // type's arrow included. With the content ending at 257, a tap at 260 is the accessory's
        // and one at 200 the row's.
        if (p.x >= CGRectGetMaxX(m_contentView->frame())) {
            m_table->cellAccessoryTapped(*this);
            return;
        }
    }
    m_table->cellTapped(*this);
}

void UITableViewCell::touchesCancelled(const UITouchSet&, UIEvent*)
{
    // Only the highlight is undone; a cancelled touch reports neither a tap nor an accessory tap.
    setHighlighted(false);
}
