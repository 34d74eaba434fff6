/*
 * Lays out a grid of buttons for the news columns that have no tab of their own, with a
 * transparent area below that closes the overlay. The titles are filtered once at creation, and
 * each button's tag then carries its position, from which the opened page's index is computed.
 * That arithmetic holds only while the four titles left out are the first four rows of the column
 * list.
 */
#include "info/RMQTNewsMoreView.h"

#include "info/RMQTNewsCellViewController.h"
#include "network/RMQTTCRS.h"
#include "platform/graphics/UIFont.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIScreen.h"
#include "platform/ui/UITapGestureRecognizer.h"
#include "shell/AppDelegate.h"
#include "shell/RMQTNavigationController.h"

#include <cmath>

std::shared_ptr<RMQTNewsMoreView> RMQTNewsMoreView::initWithFrame(const CGRect& frame, std::shared_ptr<RMQTTCRS> titles)
{
    // The grid is built after make_shared because creatListView needs a shared pointer to this
    // view for its button targets.
    auto view = std::make_shared<RMQTNewsMoreView>(frame);
    view->setBackgroundColor(UIColor::clearColor());
    view->m_tcrsNewsTitles = titles;
    if (titles) {
        for (bool more = titles->fetchFirst(); more && !titles->isEOF(); more = titles->fetchNext()) {
            std::string title = titles->toStringWithFieldName("Constdesc").value_or("");
            if (title != "要闻" && title != "自选股" && title != "操盘必读" && title != "行业研究")
                view->m_arrayNewsTitles.push_back(title);
        }
        // The record set is shared with the news centre, so its cursor is put back on the first
        // row after the walk.
        titles->fetchFirst();
    }
    view->creatListView();
    return view;
}

void RMQTNewsMoreView::creatListView()
{
    const double width = bounds().size.width;
    const size_t count = m_arrayNewsTitles.size();
    // A started row counts as full: 5 titles give 2 rows and a height of 80, with the fifth button
    // at the left of the second row. No titles give height 0.
    const double gridHeight = std::ceil(count / 4.0) * kRowHeight;
    m_listView = std::make_shared<UIView>(CGRectMake(0, 0, width, gridHeight));
    m_listView->setBackgroundColor(UIColor::rgb255(43, 43, 43));
    addSubview(m_listView);
    auto self = sharedAs<RMQTNewsMoreView>();
    for (size_t i = 0; i < count; ++i) {
        auto button = std::make_shared<UIButton>(CGRectMake(width / 4 * double(i % 4), kRowHeight * double(i / 4), width / 4, kRowHeight));
        button->setTitle(m_arrayNewsTitles[i], UIControlStateNormal);
        button->setTitleColor(UIColor::rgb255(154, 154, 154), UIControlStateNormal);
        button->setTitleColor(UIColor::whiteColor(), UIControlStateHighlighted);
        button->setBackgroundColor(UIColor::clearColor());
        button->titleLabel()->setFont(UIFont::systemFontOfSize(17));
        button->setTag(kButtonTag + static_cast<int>(i));
        button->addTarget(self, &RMQTNewsMoreView::gotoController, UIControlEventTouchUpInside);
        m_listView->addSubview(button);
    }
    // Takes what the grid leaves free; the maximum keeps the height from going negative when the
    // grid is taller than the overlay.
    m_closeArea = std::make_shared<UIView>(CGRectMake(0, gridHeight, width, std::max(0.0, bounds().size.height - gridHeight)));
    m_closeArea->setBackgroundColor(UIColor::clearColor());
    m_closeArea->addGestureRecognizer(std::make_shared<UITapGestureRecognizer>(TargetAction<UIGestureRecognizer>(self, &RMQTNewsMoreView::closeOverlay)));
    addSubview(m_closeArea);
}

void RMQTNewsMoreView::closeOverlay()
{
    if (swtichLastView)
        swtichLastView();
}

void RMQTNewsMoreView::gotoController(UIButton* button)
{
    if (!button)
        return;
    auto page = std::make_shared<RMQTNewsCellViewController>();
    page->view()->setFrame(CGRectMake(0, 0, bounds().size.width, UIScreen::mainScreen().applicationFrame().size.height));
    // Held weakly here, so the page gets null if the news centre has let the list go.
    page->setTcrsNewsTitles(m_tcrsNewsTitles.lock());
    // Column indexes start at 200 and the grid starts at row 4: the first button has tag 100 and
    // opens index 204, which is 200 plus columnIndexOfTag(100).
    page->setIIndex(button->tag() + 104);
    if (auto app = AppDelegate::shared(); app && app->navigationController())
        app->navigationController()->pushViewController(page, true);
}
