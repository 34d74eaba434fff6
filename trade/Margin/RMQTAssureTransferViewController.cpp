#include "trade/Margin/RMQTAssureTransferViewController.h"

#include "network/KAVMenu.h"
#include "platform/ui/UIScreen.h"
#include "trade/Margin/KAVRZRQDBPHZSelectViewController.h"
#include "trade/Margin/KAVRZRQDPPCDQureryViewController.h"

const std::vector<std::string>& RMQTAssureTransferViewController::tabMenuTitles()
{
    static const std::vector<std::string> titles { "担保品划转", "担保品划转撤单" };
    return titles;
}

void RMQTAssureTransferViewController::viewDidLoad()
{
    KAVViewControllers::viewDidLoad();
    m_flagForTradeTimeOut = 1;
    setNavigationBackButton();
    setNavigationRightExitItem(&KAVViewControllers::exitLoginForRZRQTrade);

    m_transfer = std::make_shared<KAVRZRQDBPHZSelectViewController>();
    m_transfer->setM_flagFor_Trade(6);
    m_transfer->setM_flagForDanBaoPingHuaZhuang(1);
    m_transfer->setM_flag_for_Name(1);
    auto transferMenu = std::make_shared<KAVMenu>();
    transferMenu->setLink(kTransferLink);
    m_transfer->setViewMenu(transferMenu);

    m_withdraw = std::make_shared<KAVRZRQDPPCDQureryViewController>();
    m_withdraw->setM_flag_for_Name(1);
    auto withdrawMenu = std::make_shared<KAVMenu>();
    withdrawMenu->setLink(kWithdrawLink);
    m_withdraw->setViewMenu(withdrawMenu);
    // The pages load with the hub but ask for nothing: only the page shown asks for its list.
    m_transfer->setRequestOnLoad(false);
    m_withdraw->setRequestOnLoad(false);
    m_withdraw->viewWillDidLoad();
    m_withdraw->setTableViewType(1);

    const double height = UIScreen::mainScreen().bounds().size.height - 20 - 40;
    m_hub = std::make_shared<KAVPagedHub>();
    m_hub->build(*contentView, { { tabMenuTitles()[0], m_transfer, {} }, { tabMenuTitles()[1], m_withdraw, {} } }, height);
    const int first = m_index == 1 ? 1 : 0;
    m_hub->tabBar()->setMenuHighLightIndex(first);
    m_hub->selectedMenuIndex(first);
    navigationItem().setTitle("担保品划转");
}

void RMQTAssureTransferViewController::viewWillAppear(bool animated)
{
    KAVViewControllers::viewWillAppear(animated);
    // The first appearance follows the load, which asked already; a screen above it that leaves may have
    // moved shares, so the page shown asks again.
    if (m_hub && !isMovingToParentViewController())
        m_hub->runPageAction(m_hub->currentPage());
}
