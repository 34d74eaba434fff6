/*
 * Draws a table from labels and one-point views used as rules, and can read the texts back from
 * those labels, since no copy of the rows is kept. creatInitGird has to come first: it makes the
 * scroll view and the title row and sets m_offY, the top of the next data row, which loadContent
 * then moves down row by row.
 */
#include "trade/HKTrade/HKGridView.h"

#include "platform/graphics/UIFont.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIScreen.h"
#include "platform/ui/UIScrollView.h"

#include <algorithm>
#include <map>

void HKGridView::creatInitGird(const std::vector<std::string>& titles, int64_t)
{
    // A second call starts over: the old grid leaves the view first, or it would stay visible
    // under the new one.
    if (m_gridView)
        m_gridView->removeFromSuperview();
    m_gridView = std::make_shared<UIScrollView>(CGRectMake(0, 10, UIScreen::mainScreen().bounds().size.width, frame().size.height));
    m_gridView->setScrollEnabled(true);
    m_gridView->setShowsHorizontalScrollIndicator(false);
    addSubview(m_gridView);
    addRow(titles, 0, true);
    m_offY = kRowHeight;
}

void HKGridView::loadContent(const std::vector<std::string>& values)
{
    if (!m_gridView)
        return;
    addRow(values, m_offY, false);
    m_offY += kRowHeight;
    // Zero content width leaves nothing to scroll sideways. The first data row moves m_offY from
    // 40 to 80, so the content is 140 high.
    m_gridView->setContentSize(CGSizeMake(0, m_offY + 60));
}

void HKGridView::addRow(const std::vector<std::string>& texts, double y, bool title)
{
    // Ten points stay free on each side: a 320 wide grid with 4 texts has w = 300 and cells 75
    // wide at x 10, 85, 160 and 235.
    const double w = m_gridView->frame().size.width - 20;
    const size_t n = texts.size();
    const UIColor rule = UIColor::lightGrayColor();
    auto line = [&](const CGRect& frame) {
        auto view = std::make_shared<UIView>(frame);
        view->setBackgroundColor(rule);
        m_gridView->addSubview(view);
    };
    for (size_t i = 0; i < n; ++i) {
        auto label = std::make_shared<UILabel>(CGRectMake(10 + static_cast<double>(i) * w / static_cast<double>(n), y, w / static_cast<double>(n), kRowHeight));
        label->setText(texts[i]);
        label->setTextAlignment(NSTextAlignmentCenter);
        label->setFont(UIFont::systemFontOfSize(16));
        label->setBackgroundColor(title ? UIColor::rgb255(240, 240, 240) : UIColor::clearColor());
        m_gridView->addSubview(label);
    }
    // Only the title needs a top rule; a data row's top is the bottom rule of the row above.
    if (title)
        line(CGRectMake(10, 0, w, 1));
    line(CGRectMake(10, y + kRowHeight, w, 1));
    // n cells need n + 1 upright rules, hence k <= n. An empty row still draws one at the left
    // edge, and the test on n keeps it from dividing by zero.
    for (size_t k = 0; k <= n; ++k)
        line(CGRectMake(10 + (n ? static_cast<double>(k) * w / static_cast<double>(n) : 0), y, 1, kRowHeight));
}

std::vector<std::vector<std::string>> HKGridView::rowTexts() const
{
    // Labels of one row were given the same y, so an exact double works as the key, and the map's
    // order puts the title at y 0 first. Cells are then sorted by x.
    std::map<double, std::vector<std::pair<double, std::string>>> rows;
    if (!m_gridView)
        return {};
    for (auto& sub : m_gridView->subviews()) {
        if (auto* label = dynamic_cast<UILabel*>(sub.get()))
            rows[label->frame().origin.y].emplace_back(label->frame().origin.x, label->text());
    }
    std::vector<std::vector<std::string>> texts;
    for (auto& [y, cells] : rows) {
        std::sort(cells.begin(), cells.end());
        std::vector<std::string> row;
        for (auto& cell : cells)
            row.push_back(cell.second);
        texts.push_back(row);
    }
    return texts;
}
