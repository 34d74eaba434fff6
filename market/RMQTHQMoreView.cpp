/*
 * Builds a grid of category buttons, four to a row, above a transparent area that takes taps. The
 * position of a title becomes its button's tag, and gotoController turns the tag into a
 * destination. Share categories go on to gotoGuPiao, which looks up two positions in the settings
 * tables loaded at creation. Titles, tag ranges and the category table therefore have to stay in
 * the same order.
 */
#include "market/RMQTHQMoreView.h"

#include "market/MarketLists.h"
#include "market/RMQTNewListViewController.h"
#include "network/KAVMainNavigation.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIScreen.h"
#include "platform/ui/UITapGestureRecognizer.h"
#include "shell/ShellNeighbours.h"
#include "shell/ShellScreens.h"

#include <cmath>

// Reads the settings and builds the views before handing the panel out; a panel made with the bare
// constructor has neither tables nor grid.
std::shared_ptr<RMQTHQMoreView> RMQTHQMoreView::initWithFrame(const CGRect& frame)
{
    auto panel = std::make_shared<RMQTHQMoreView>(frame);
    panel->setStockTableData();
    panel->initUI();
    return panel;
}

RMQTHQMoreView::RMQTHQMoreView(const CGRect& frame)
    : UIView(frame)
{
    setBackgroundColor(UIColor::clearColor());
}

void RMQTHQMoreView::setStockTableData()
{
    readQuoteSettingTables(m_markets, m_types);
}

void RMQTHQMoreView::initUI()
{
    // Title i gets tag 100 + i, so 板块 is 100 and 创业板 is 110. Inserting a title shifts the ranges
    // tested in gotoController.
    m_btnListArray = { "板块", "指数", "基金", "债券", "沪深A股", "沪市A股", "深市A股", "沪深B股", "沪市B股", "深市B股", "创业板" };
    creatListView(m_btnListArray);
    // The grid has to exist first, as its lower edge is where the tap area starts: eleven titles
    // give y = 120.
    const CGRect grid = m_listView->frame();
    auto below = std::make_shared<UIView>(CGRectMake(0, grid.origin.y + grid.size.height, frame().size.width, frame().size.height));
    below->setBackgroundColor(UIColor::clearColor());
    below->addGestureRecognizer(std::make_shared<UITapGestureRecognizer>(
        TargetAction<UIGestureRecognizer>(this, &RMQTHQMoreView::hideListView)));
    addSubview(below);
}

void RMQTHQMoreView::creatListView(const std::vector<std::string>& titles)
{
    const double W = frame().size.width;
    // The cast keeps the fraction: 11 / 4 is 2.75 and rounds up to 3 rows, where integer division
    // would drop the last one.
    const double rows = std::ceil(double(titles.size()) / 4);
    m_listView = std::make_shared<UIView>(CGRectMake(0, 0, W, rows * kButtonHeight));
    m_listView->setBackgroundColor(UIColor::colorWithWhite(43 / 255.0));
    for (size_t i = 0; i < titles.size(); ++i) {
        auto button = UIButton::buttonWithType(UIButtonType::Custom);
        // Title 6 lands in column 2, row 1, at x = W / 2 and y = 40.
        button->setFrame(CGRectMake(W / 4 * double(i % 4), kButtonHeight * double(i / 4), W / 4, kButtonHeight));
        button->setTitle(titles[i], UIControlStateNormal);
        button->setTitleColor(UIColor::colorWithWhite(154 / 255.0), UIControlStateNormal);
        button->setTitleColor(UIColor::whiteColor(), UIControlStateHighlighted);
        button->setBackgroundColor(UIColor::clearColor());
        button->titleLabel()->setFont(UIFont::systemFontOfSize(17));
        button->setTag(kFirstButtonTag + int(i));
        button->addTarget(this, &RMQTHQMoreView::gotoController, UIControlEventTouchUpInside);
        m_listView->addSubview(button);
    }
    addSubview(m_listView);
}

void RMQTHQMoreView::hideListView(UIGestureRecognizer*)
{
    // The panel does not close itself; without a callback the tap has no effect.
    if (m_swtichLastView)
        m_swtichLastView();
}

void RMQTHQMoreView::gotoController(UIButton* button)
{
    // A null button gives tag 0, which no branch accepts.
    const int tag = button ? int(button->tag()) : 0;
    if (tag == 100) {
        auto boards = ShellScreens::make("RMQTBoardViewController");
        boards->view()->setFrame(CGRectMake(0, 0, frame().size.width, UIScreen::mainScreen().bounds().size.height));
        pushControllerOnMainNavigation(boards);
    } else if (tag >= 101 && tag <= 103) {
        auto list = std::make_shared<RMQTNewListViewController>();
        list->setM_HQListType(tag - 101);
        pushControllerOnMainNavigation(list);
    } else if (tag >= 104 && tag <= 110) {
        gotoGuPiao(tag - 104);
    }
}

void RMQTHQMoreView::gotoGuPiao(int64_t category)
{
    struct Category {
        const char* title;
        size_t market;
        size_t type;
    };
    // Market and type are positions in the settings tables, not the values themselves.
    static const Category categories[] = {
        { "沪深A股", 0, 1 }, { "沪市A股", 2, 1 }, { "深市A股", 1, 1 }, { "沪深B股", 0, 2 },
        { "沪市B股", 2, 2 }, { "深市B股", 1, 2 }, { "创业板", 1, 8 },
    };
    if (category < 0 || category >= int64_t(std::size(categories)))
        return;
    const Category& c = categories[category];
    auto market = quoteSettingValueAt(m_markets, c.market);
    auto type = quoteSettingValueAt(m_types, c.type);
    // Quote settings with fewer entries than the categories take open nothing.
    if (!market || !type)
        return;
    openMarketRanking(c.title, *market, *type);
}
