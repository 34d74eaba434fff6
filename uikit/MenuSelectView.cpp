/*
 * Turns a list of titles into a column of rows and passes taps on. Each row carries its index as
 * its tag and has this view as delegate, so a tap travels from the row to selectMenuCell and on to
 * the view's own delegate as that index.
 */
#include "uikit/MenuSelectView.h"

#include "platform/graphics/UIImage.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIScrollView.h"
#include "uikit/MenukCell.h"

MenuSelectView::MenuSelectView(const CGRect& frame, std::vector<std::string> menuArray)
    : UIView(frame)
    , m_menus(std::move(menuArray))
{
    auto background = std::make_shared<UIImageView>(bounds());
    background->setImage(UIImage::imageNamed("groupstock_content.png"));
    addSubview(background);
    m_contentScrollView = std::make_shared<UIScrollView>(bounds());
    m_contentScrollView->setBackgroundColor(UIColor::clearColor());
    addSubview(m_contentScrollView);
    loadMenuDataSource();
}

void MenuSelectView::loadMenuDataSource()
{
    // A view made with the frame alone has no scroll view, so there is nothing to fill.
    if (!m_contentScrollView)
        return;
    // Width 0 keeps the list from scrolling sideways.
    m_contentScrollView->setContentSize(CGSizeMake(0, 40.0 * m_menus.size()));
    for (size_t i = 0; i < m_menus.size(); ++i) {
        // The first row starts 10 points down, so row 2 lies at y = 10 + 80 = 90.
        auto cell = std::make_shared<MenukCell>(CGRectMake(0, 10 + 40.0 * i, m_contentScrollView->bounds().size.width, 40));
        cell->setClipsToBounds(true);
        cell->setDelegate(weakRef<MenuCellDelegate>(this));
        cell->setTag(static_cast<int>(i));
        cell->m_lblTitle()->setText(m_menus[i]);
        m_contentScrollView->addSubview(cell);
    }
}

void MenuSelectView::selectMenuCell(MenukCell& cell)
{
    if (auto d = delegate())
        d->youSelectedIndex(cell.tag());
}
