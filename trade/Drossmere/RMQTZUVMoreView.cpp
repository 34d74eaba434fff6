/*
 * Builds a drop-down of buttons and opens the screen belonging to the one pressed. initWithFrame
 * makes the view and then runs build, which gives each title of m_btnListArray a button and a tag
 * counted from kFirstButtonTag; gotoController turns the tag back into a screen. The order of the
 * titles and the cases of that switch therefore belong together. hideListView takes nothing off
 * the screen itself but runs the block it was given.
 */
#include "trade/Drossmere/RMQTZUVMoreView.h"

#include "network/KAVMainNavigation.h"
#include "network/KAVMenu.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIScreen.h"
#include "platform/ui/UITapGestureRecognizer.h"
#include "shell/ShellScreens.h"
#include "trade/kit/KAVTradeQueryViewController.h"

RMQTZUVMoreView::RMQTZUVMoreView(const CGRect& frame) : UIView(frame)
{
    setBackgroundColor(UIColor::clearColor());
}

std::shared_ptr<RMQTZUVMoreView> RMQTZUVMoreView::initWithFrame(const CGRect& frame)
{
    // build needs weak_from_this, which is empty until a shared_ptr owns the object, so it runs
    // here and not in the constructor.
    auto view = std::make_shared<RMQTZUVMoreView>(frame);
    view->build();
    return view;
}

void RMQTZUVMoreView::build()
{
    const double width = bounds().size.width;
    // Rounds up to whole rows: 3 titles give 6 / 4 = 1 row, 5 would give 8 / 4 = 2.
    const int rows = (static_cast<int>(m_btnListArray.size()) + 3) / 4;
    m_listView = std::make_shared<UIView>(CGRectMake(0, 0, width, rows * kRowHeight));
    m_listView->setBackgroundColor(UIColor::rgb255(43, 43, 43));
    for (size_t i = 0; i < m_btnListArray.size(); ++i) {
        auto button = UIButton::buttonWithType(UIButtonType::Custom);
        // Column i % 4, row i / 4: on a width of 320 the third button stands at x 160, y 0, and a
        // fifth would start the second row at x 0, y 40.
        button->setFrame(CGRectMake(width / 4 * static_cast<double>(i % 4), kRowHeight * static_cast<double>(i / 4), width / 4, kRowHeight));
        button->setBackgroundColor(UIColor::clearColor());
        button->titleLabel()->setFont(UIFont::systemFontOfSize(17));
        button->setTitle(m_btnListArray[i], UIControlStateNormal);
        button->setTitleColor(UIColor::rgb255(154, 154, 154), UIControlStateNormal);
        button->setTitleColor(UIColor::whiteColor(), UIControlStateHighlighted);
        button->setTag(kFirstButtonTag + static_cast<int>(i));
        button->addTarget(this, &RMQTZUVMoreView::gotoController, UIControlEventTouchUpInside);
        m_listView->addSubview(button);
    }
    addSubview(m_listView);
    const double top = CGRectGetMaxY(m_listView->frame());
    m_hideArea = std::make_shared<UIView>(CGRectMake(0, top, width, bounds().size.height));
    m_hideArea->setBackgroundColor(UIColor::clearColor());
    // The action gets a weak pointer and a plain this, so the recogniser inside the view does not
    // keep its own owner alive.
    m_hideArea->addGestureRecognizer(std::make_shared<UITapGestureRecognizer>(
        TargetAction<UIGestureRecognizer>(weak_from_this(), [this](UIGestureRecognizer*) { hideListView(); })));
    addSubview(m_hideArea);
}

void RMQTZUVMoreView::hideListView()
{
    if (m_swtichLastView)
        m_swtichLastView();
}

void RMQTZUVMoreView::gotoController(UIButton* sender)
{
    if (!sender)
        return;
    const double w = bounds().size.width;
    const double h = UIScreen::mainScreen().applicationFrame().size.height;
    switch (sender->tag()) {
    case kFirstButtonTag: {
        auto list = std::make_shared<KAVTradeQueryViewController>();
        list->setTitle("当日新股");
        list->setM_flagForNewStock(1);
        list->setM_flagForWhichNewStock(2);
        auto menu = std::make_shared<KAVMenu>();
        menu->setLink("tradequery?tc_mfuncno=500&tc_sfuncno=902");
        list->setViewMenu(menu);
        list->viewWillDidLoad();
        list->setTableViewType(1);
        list->newStockSetWidth();
        pushControllerOnMainNavigation(list);
        break;
    }
    case kFirstButtonTag + 1:
    case kFirstButtonTag + 2: {
        const bool cancel = sender->tag() == kFirstButtonTag + 1;
        auto screen = ShellScreens::make(cancel ? "RMQTNewStockCancelViewController" : "RMQTAddPledgeViewController");
        screen->view()->setFrame(CGRectMake(0, 0, w, h));
        screen->setTitle(cancel ? "新股撤单" : "补充质押");
        // Only the cancel screen, tag 101, gets a table type and a request here; the added-pledge
        // screen is pushed without either.
        if (auto* list = dynamic_cast<KAVTradeQueryViewController*>(screen.get()); cancel && list) {
            list->setTableViewType(1);
            list->makeRequest();
        }
        pushControllerOnMainNavigation(screen);
        break;
    }
    default:
        break;
    }
}
