/*
 * Puts the bank transfer screens of the credit account on one hub and opens it at the requested
 * page. makePages creates and sets up the four screens and keeps them as members, which
 * viewDidLoad then uses to hook up the swipe and to ask for the first page's banks. The hub
 * therefore has to be built before those steps, and the opener must have set the page number and
 * account marker before the view loads.
 */
#include "trade/Margin/RMQTFinancingBankTransferViewController.h"

#include "network/KAVMenu.h"
#include "platform/ui/UIScreen.h"
#include "trade/StockTrade/KAVBankInquiryController.h"
#include "trade/StockTrade/KAVTransferController.h"
#include "trade/kit/KAVTradeQueryViewController.h"

const std::vector<std::string>& RMQTFinancingBankTransferViewController::tabMenuTitles()
{
    static const std::vector<std::string> titles { "银行转证券", "证券转银行", "银行余额", "转账查询" };
    return titles;
}

void RMQTFinancingBankTransferViewController::viewDidLoad()
{
    KAVViewControllers::viewDidLoad();
    m_flagForTradeTimeOut = 1;
    navigationItem().setTitle("");
    setNavigationRightExitButton();
    setNavigationBackButton();

    const double pageHeight = UIScreen::mainScreen().bounds().size.height - 20 - KAVPagedHub::kTabBarHeight;
    m_hub = std::make_shared<KAVPagedHub>();
    m_hub->build(*contentView, makePages(), pageHeight);
    // A tab tap sends the balance page back to its bank list; a swipe also clears what was typed and picked.
    std::weak_ptr<KAVBankInquiryController> weakBalance = m_bankBalance;
    // The action holds the balance page weakly, so it does not keep the page alive by itself. The
    // 2 is that page's position in makePages.
    m_hub->setSwipeAction(2, [weakBalance] {
        if (auto page = weakBalance.lock()) {
            page->Reset();
            page->makeRequest();
        }
    });
    // The first transfer page asks for its banks once it is in place; the balance and list pages asked
    // while loading. Only the last pending request is answered.
    m_bankToStock->makeRequest();
    m_hub->tabBar()->setMenuHighLightIndex(static_cast<int>(m_indexOfSubmenu));
    m_hub->selectedMenuIndex(static_cast<int>(m_indexOfSubmenu));
    navigationItem().setTitle("银证转账");
}

std::vector<KAVPagedHub::Page> RMQTFinancingBankTransferViewController::makePages()
{
    auto& titles = tabMenuTitles();
    m_bankToStock = std::make_shared<KAVTransferController>();
    // Both transfer pages share one link and differ in direction: 1 moves money from the bank into
    // the securities account, 2 the other way.
    m_bankToStock->initWithDirection(1);
    m_bankToStock->setViewMenu(KAVMenu::withLink(kTransferLink));
    m_bankToStock->setType(1);

    m_stockToBank = std::make_shared<KAVTransferController>();
    m_stockToBank->initWithDirection(2);
    m_stockToBank->setViewMenu(KAVMenu::withLink(kTransferLink));
    m_stockToBank->setType(1);

    m_bankBalance = std::make_shared<KAVBankInquiryController>();
    m_bankBalance->setViewMenu(KAVMenu::withLink(kBalanceLink));
    // A marker other than 0 becomes 1. It is set before viewWillDidLoad because the page already
    // asks for its data there.
    m_bankBalance->setCreditid(m_currentTradeType != 0 ? 1 : 0);
    m_bankBalance->viewWillDidLoad();

    m_transferList = std::make_shared<KAVTradeQueryViewController>();
    m_transferList->setViewMenu(KAVMenu::withLink(kListLink));
    m_transferList->viewWillDidLoad();
    m_transferList->setTableViewType(1);

    std::weak_ptr<KAVBankInquiryController> weakBalance = m_bankBalance;
    auto balanceOnTab = [weakBalance] {
        if (auto page = weakBalance.lock()) {
            page->frameStatus = 0;
            page->makeRequest();
        }
    };
    // The order must follow tabMenuTitles. Moving the balance page also means changing the index
    // given to setSwipeAction.
    return {
        { titles[0], m_bankToStock, {} },
        { titles[1], m_stockToBank, {} },
        { titles[2], m_bankBalance, balanceOnTab },
        { titles[3], m_transferList, {} },
    };
}

void RMQTFinancingBankTransferViewController::setNavigationRightExitButton()
{
    setNavigationRightExitItem(&KAVViewControllers::exitLoginForRZRQTrade);
}
