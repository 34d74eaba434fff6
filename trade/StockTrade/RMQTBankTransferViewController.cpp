/*
 * Assembles ten independent page controllers and hands them to a paged hub, which shows them under
 * one title. viewDidLoad sets up the navigation bar, then has makePages create and configure the
 * pages, gives them to the hub and finally runs the action of the first page. Most differences
 * between pages lie in the menu link, whose function numbers name the query, and in the few calls
 * around loading. Titles and pages are matched by position alone.
 */
#include "trade/StockTrade/RMQTBankTransferViewController.h"

#include "network/KAVMenu.h"
#include "platform/graphics/UIImage.h"
#include "platform/ui/UIBarButtonItem.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIScreen.h"
#include "trade/StockTrade/KAVBankInquiryController.h"
#include "trade/StockTrade/KAVFundCollectionViewContrller.h"
#include "trade/StockTrade/KAVFundTransferViewController.h"
#include "trade/StockTrade/KAVTransferController.h"
#include "trade/StockTrade/RMQTFundHistoryQueryViewController.h"
#include "trade/kit/KAVHistoryViewController.h"
#include "trade/kit/KAVTradeQueryViewController.h"
#include "trade/kit/TradeFormParts.h"

// The position of a title is its page number: makePages picks titles by index, so inserting or
// moving one here means changing the order there and kPageCount as well.
const std::vector<std::string>& RMQTBankTransferViewController::tabMenuTitles()
{
    static const std::vector<std::string> titles { "银行转证券", "证券转银行", "银行余额", "账户查询", "资金划拨", "资金汇集", "当日划拔流水",
        "历史划拔流水", "当日转账查询", "历史转账查询" };
    return titles;
}

void RMQTBankTransferViewController::viewDidLoad()
{
    KAVViewControllers::viewDidLoad();
    m_flagForTradeTimeOut = 1;
    navigationItem().setTitle("");
    setNavigationRightExitButton();
    setNavigationBackButton();

    const double screenHeight = UIScreen::mainScreen().bounds().size.height;
    m_hub = std::make_shared<KAVPagedHub>();
    // The hub gets the screen height less 60 points, for example 508 on a screen 568 high. The
    // pages are created within this call, so the hub object must exist first but no page does
    // before this point.
    m_hub->build(*contentView, makePages(), screenHeight - 60);
    createDropdownButtonOnTitle("银证转账");
    // Pages that load on their own sent their requests above; the request core keeps only this last one.
    m_hub->runPageAction(0);
}

// The pages from the third on follow one pattern: set the menu link, call viewWillDidLoad, then
// adjust the table. The link comes first so that the page has its function numbers by the time it
// is prepared. The order of the push_back calls is the order of the tabs.
std::vector<KAVPagedHub::Page> RMQTBankTransferViewController::makePages()
{
    auto& titles = tabMenuTitles();
    std::vector<KAVPagedHub::Page> pages;

    // One class serves both directions, 1 for bank to securities and 2 for securities to bank.
    // viewWillDidLoad is not called here, unlike for the other pages; direction, menu and account
    // type are all in place before the page goes to the hub.
    for (int direction : { 1, 2 }) {
        auto transfer = std::make_shared<KAVTransferController>();
        transfer->initWithDirection(direction);
        transfer->setViewMenu(KAVMenu::withLink("banktransfer"));
        transfer->setType(0);
        // The number of pages so far is the index of the next title: 0 for direction 1 and 1 for
        // direction 2. The later pages use fixed indexes from 2 on, so this loop must add exactly
        // two.
        pages.push_back({ titles[pages.size()], transfer, {} });
    }

    auto balance = std::make_shared<KAVBankInquiryController>();
    balance->setViewMenu(KAVMenu::withLink("bankbalance?tc_mfuncno=500&tc_sfuncno=67"));
    balance->viewWillDidLoad();
    pages.push_back({ titles[2], balance, {} });

    auto accounts = std::make_shared<KAVTradeQueryViewController>();
    accounts->setViewMenu(KAVMenu::withLink("tradequery?tc_mfuncno=500&tc_sfuncno=111&unlist=|bankcode|"));
    accounts->viewWillDidLoad();
    accounts->setTableViewType(1);
    pages.push_back({ titles[3], accounts, {} });

    auto between = std::make_shared<KAVFundTransferViewController>();
    between->setViewMenu(KAVMenu::withLink("zjhb?tc_mfuncno=500&tc_sfuncno=112"));
    between->viewWillDidLoad();
    pages.push_back({ titles[4], between, {} });

    auto collection = std::make_shared<KAVFundCollectionViewContrller>();
    collection->reset_m_flag_for_collection();
    // This is the same 500/111 query as on the account page; the controller class makes the
    // difference between listing the accounts and collecting funds.
    collection->setViewMenu(KAVMenu::withLink("zjhj?tc_mfuncno=500&tc_sfuncno=111&unlist=|bankcode|"));
    collection->viewWillDidLoad();
    collection->setTableViewType(1);
    // The page's action holds it weakly, so the action neither keeps the page alive nor touches it
    // once it is gone.
    std::weak_ptr<KAVFundCollectionViewContrller> weakCollection = collection;
    pages.push_back({ titles[5], collection, [weakCollection] {
                         if (auto page = weakCollection.lock())
                             page->showTipsMessage();
                     } });

    auto journal = std::make_shared<KAVTradeQueryViewController>();
    journal->setViewMenu(KAVMenu::withLink("tradequery?tc_mfuncno=500&tc_sfuncno=113&position=poststr"));
    journal->viewWillDidLoad();
    journal->setTableViewType(1);
    pages.push_back({ titles[6], journal, {} });

    auto journalHistory = std::make_shared<KAVHistoryViewController>();
    journalHistory->setViewMenu(KAVMenu::withLink("hisquery?tc_mfuncno=500&tc_sfuncno=116&position=poststr"));
    journalHistory->viewWillDidLoad();
    // The date bar is placed with regard to the hub's tab bar height; this adjustment follows
    // viewWillDidLoad and is made for this page alone.
    journalHistory->resetQueryDateViewFrame(KAVPagedHub::kTabBarHeight);
    journalHistory->setTableViewType(1);
    pages.push_back({ titles[7], journalHistory, {} });

    auto today = std::make_shared<RMQTFundHistoryQueryViewController>();
    // Today's and the historical transfers share a class. This call, made before the page is
    // prepared, and the function number, 114 here against 25 below, set them apart.
    today->resetFlagForToday();
    today->setViewMenu(KAVMenu::withLink("tradequery?tc_mfuncno=500&tc_sfuncno=114&position=poststr"));
    today->viewWillDidLoad();
    pages.push_back({ titles[8], today, {} });

    auto history = std::make_shared<RMQTFundHistoryQueryViewController>();
    history->setViewMenu(KAVMenu::withLink("YZhisquery?tc_mfuncno=500&tc_sfuncno=25&position=poststr"));
    history->viewWillDidLoad();
    pages.push_back({ titles[9], history, {} });
    return pages;
}

void RMQTBankTransferViewController::setNavigationRightExitButton()
{
    setNavigationRightExitItem(&KAVViewControllers::exitLoginForTrade);
}
