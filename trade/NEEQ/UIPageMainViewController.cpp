/*
 * Builds the tab titles and child pages of the pager and routes a chosen report to the page that
 * takes it. Titles and pages are separate lists joined only by position, so the order in initTitle
 * must match the order in which the pages are appended. The deal confirmation pages and the report
 * list move the pager through callbacks that end in showPageIndex, which switches the page first
 * and hands over the values afterwards.
 */
#include "trade/NEEQ/UIPageMainViewController.h"

#include "platform/ui/UIImageView.h"
#include "platform/ui/UIScreen.h"
#include "shell/ShellScreens.h"
#include "trade/NEEQ/NEEQBuySaleViewController.h"
#include "trade/NEEQ/NEEQCancelOrderViewController.h"
#include "trade/NEEQ/NEEQDealEntrustViewController.h"
#include "trade/NEEQ/NEEQDealQueryViewController.h"
#include "trade/NEEQ/NEEQReportViewController.h"

// A type other than 0 or 1 gives an empty title here, and initTitle and initUI add nothing for it
// either.
std::string UIPageMainViewController::pagerTitle() const
{
    switch (m_PageType) {
    case 0:
        return "新三板交易";
    case 1:
        return "收益凭证";
    default:
        return {};
    }
}

void UIPageMainViewController::initTitle()
{
    if (m_PageType == 0)
        m_titleName = { "限价买入", "限价卖出", "定价买入", "定价卖出", "协议定价成交买入", "协议定价成交卖出", "协议互报成交买入", "协议互报成交卖出",
            "委托查询", "委托撤单", "协议行情查询" };
    else if (m_PageType == 1)
        m_titleName = { "持仓", "历史成交" };
}

void UIPageMainViewController::initUI()
{
    if (m_PageType == 0)
        initNEEQPages();
    else if (m_PageType == 1)
        initIncomePages();
}

void UIPageMainViewController::initNEEQPages()
{
    // The pager owns the pages and the pages own these callbacks, so a strong pointer here would
    // form a cycle that keeps them all alive.
    std::weak_ptr<UIPageMainViewController> pager = std::static_pointer_cast<UIPageMainViewController>(shared_from_this());
    // Side runs fastest, so a page lands at view * 2 + side: view 1, side 0 is index 2, "定价买入".
    for (int64_t view : { 0, 1 }) {
        for (int64_t side : { 0, 1 }) {
            auto page = std::make_shared<NEEQBuySaleViewController>();
            page->init();
            page->setM_ViewType(static_cast<int32_t>(view));
            page->setM_BuyOrSaleType(side);
            m_controllerViewArray.push_back(page);
        }
    }
    // These follow at 4 + view * 2 + side, so view 1, side 1 is index 7, "协议互报成交卖出".
    for (int64_t view : { 0, 1 }) {
        for (int64_t side : { 0, 1 }) {
            auto page = std::make_shared<NEEQDealEntrustViewController>();
            page->init();
            page->setM_ViewType(static_cast<int32_t>(view));
            page->setM_BuyOrSaleType(side);
            // Finds the report list as the last page, so it must remain the last one appended
            // below.
            page->setGoToReportView([pager] {
                if (auto shown = pager.lock())
                    shown->showPageIndex(shown->lastIndex(), std::nullopt);
            });
            m_controllerViewArray.push_back(page);
        }
    }
    auto query = std::make_shared<NEEQDealQueryViewController>();
    query->init();
    m_controllerViewArray.push_back(query);
    auto cancel = std::make_shared<NEEQCancelOrderViewController>();
    cancel->init();
    m_controllerViewArray.push_back(cancel);
    auto reports = std::make_shared<NEEQReportViewController>();
    reports->init();
    reports->setJumpToPage([pager](int64_t index, const ValueDictionary& values) {
        if (auto shown = pager.lock())
            shown->showPageIndex(index, values);
    });
    m_controllerViewArray.push_back(reports);
}

void UIPageMainViewController::initIncomePages()
{
    for (int64_t type : { 0, 1 }) {
        std::shared_ptr<UIViewController> page;
        if (auto income = ShellScreens::makeAs<IncomeProductInfoViewControllerServices>("IncomeProductInfoViewController", &page)) {
            income->init();
            income->setM_viewType(type);
        }
        m_controllerViewArray.push_back(page);
    }
}

void UIPageMainViewController::showPageIndex(int64_t index, const std::optional<ValueDictionary>& values)
{
    TradePagerViewController::showPageIndex(index);
    // The base class has already been given the index; the range test guards the array access
    // below.
    if (!values || index < 0 || index > lastIndex())
        return;
    // The cast picks out the pages that can take a report; for any other page the values are
    // dropped.
    if (auto* deal = dynamic_cast<NEEQDealEntrustViewController*>(m_controllerViewArray[static_cast<size_t>(index)].get()))
        deal->setTextValue(*values);
}

double UIPageMainViewController::titleButtonWidth(const std::string& title)
{
    // Two titles share the screen width less 40: on a width of 390 each gets 175.
    if (m_titleName.size() == 2)
        return (UIScreen::mainScreen().bounds().size.width - 40) / 2;
    return TradePagerViewController::titleButtonWidth(title);
}

void UIPageMainViewController::showGroupBox(int64_t index)
{
    TradePagerViewController::showGroupBox(index);
    // Runs after the base method so that its arrow handling cannot undo the hiding.
    if (m_PageType == 1 && leftArrow() && rightArrow()) {
        leftArrow()->setHidden(true);
        rightArrow()->setHidden(true);
    }
}
