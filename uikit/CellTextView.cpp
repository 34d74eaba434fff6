/*
 * Keeps a table row and its text view linked both ways: the row shares ownership of the view, and
 * the view reports back to the row as its delegate.
 */
#include "uikit/CellTextView.h"

CellTextView::CellTextView(const CGRect& frame, std::string reuseIdentifier)
    : UITableViewCell(UITableViewCellStyle::Default, std::move(reuseIdentifier))
{
    setFrame(frame);
    setSelectionStyle(UITableViewCellSelectionStyle::None);
}

CellTextView::~CellTextView()
{
    // The view is shared and may outlive the row, so the link back is cut.
    if (m_view)
        m_view->setDelegate({});
}

void CellTextView::setView(std::shared_ptr<UITextView> view)
{
    if (m_view && m_view != view)
        m_view->setDelegate({});
    m_view = std::move(view);
    if (!m_view)
        return;
    // The link lives as long as this row.
    m_view->setDelegate(std::shared_ptr<UITextViewDelegate>(lifetimeToken().lock(), static_cast<UITextViewDelegate*>(this)));
    contentView()->addSubview(m_view);
    setNeedsLayout();
    layoutIfNeeded();
}

void CellTextView::layoutSubviews()
{
    UITableViewCell::layoutSubviews();
    CGRect b = contentView()->bounds();
    // Both insets take 16 points: a width of 100 leaves 84.
    if (m_view && b.size.width > 16)
        m_view->setFrame(CGRectMake(b.origin.x + 8, b.origin.y + 8, b.size.width - 16, b.size.height - 16));
}
