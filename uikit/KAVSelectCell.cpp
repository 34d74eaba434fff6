/*
 * Lays out the cell's buttons and labels from left to right, with the optional view at a fixed
 * offset below, and detaches them when the cell goes.
 */
#include "uikit/KAVSelectCell.h"

#include "platform/ui/UIButton.h"

KAVSelectCell::KAVSelectCell(UITableViewCellStyle style, std::string reuseIdentifier)
    : UITableViewCell(style, std::move(reuseIdentifier))
{
}

KAVSelectCell::~KAVSelectCell()
{
    // Clearing through the setters takes each view out of the content view even when a caller
    // still holds it.
    setCustomButton0(nullptr);
    setCustomButton1(nullptr);
    setCustomButton2(nullptr);
    setCustomLabel0(nullptr);
    setCustomLabel1(nullptr);
    setCustomLabel2(nullptr);
    setCustomView(nullptr);
}

void KAVSelectCell::layoutSubviews()
{
    UITableViewCell::layoutSubviews();
    CGRect b = contentView()->bounds();
    double y = b.origin.y + 2.5;
    double x = b.origin.x + 8;
    // Each item keeps its size; a missing one takes no room.
    auto place = [&](const std::shared_ptr<UIView>& view, double gapBefore) {
        // The gap is added before the null test, so it counts even when the view is missing.
        x += gapBefore;
        if (!view)
            return;
        CGRect f = view->frame();
        view->setFrame(CGRectMake(x, y, f.size.width, f.size.height));
        x += f.size.width;
    };
    // With button 0 20 wide and label 0 50 wide, from an origin of 0: the button starts at 8, the
    // label at 36 and button 1 at 101.
    place(m_customButton0, 0);
    place(m_customLabel0, 8);
    place(m_customButton1, 15);
    place(m_customLabel1, 8);
    place(m_customButton2, 15);
    place(m_customLabel2, 8);
    if (m_customView) {
        CGRect f = m_customView->frame();
        m_customView->setFrame(CGRectMake(b.origin.x + 8, b.origin.y + 2.5 + 45, f.size.width, f.size.height));
    }
}
