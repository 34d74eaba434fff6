/*
 * Builds two password forms and places them as tabs in a paged hub. viewDidLoad makes and loads
 * each form, then gives both to the hub, which page() later asks for them. One number ties the
 * parts together: it is the index in tabMenuTitles, the password type set on the form and the
 * order of the page in the hub.
 */
#include "trade/StockTrade/RMQTModifyPasswordViewController.h"

#include "network/KAVMainNavigation.h"
#include "network/KAVMenu.h"
#include "network/KAVScreenRegistry.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UIScreen.h"
#include "trade/StockTrade/KAVResignPasswordController.h"
#include "trade/kit/TradeFormParts.h"

// The order matters: entry 0 names the form of type 0 and entry 1 the form of type 1. The list is
// created once, so the returned reference stays valid.
const std::vector<std::string>& RMQTModifyPasswordViewController::tabMenuTitles()
{
    static const std::vector<std::string> titles { "交易密码", "资金密码" };
    return titles;
}

void RMQTModifyPasswordViewController::viewDidLoad()
{
    KAVViewControllers::viewDidLoad();
    m_flagForTradeTimeOut = 1;
    navigationItem().setTitle("");
    setNavigationBackButton();
    setNavigationRightExitButton();

    std::vector<KAVPagedHub::Page> pages;
    for (int kind = 0; kind < 2; ++kind) {
        auto form = std::make_shared<KAVResignPasswordController>();
        // The type, the display options and the menu are all set before the form's viewWillDidLoad
        // is called below.
        form->setModifyPasswordType(kind);
        form->setType(0);
        form->setShowPasswordSegment(false);
        auto menu = std::make_shared<KAVMenu>();
        menu->setLink("xgmm?tc_mfuncno=500&tc_sfuncno=12");
        form->setViewMenu(menu);
        form->viewWillDidLoad();
        pages.push_back({ tabMenuTitles()[kind], form, {} });
    }
    KAVPagedHub::Style style;
    style.firstPageTag = kFirstPageTag;
    style.pageColour = UIColor::rgb255(246, 246, 246);
    style.boxedTabs = true;
    style.pageActions = false;
    style.endEditingOnSwipe = true;
    m_hub = std::make_shared<KAVPagedHub>();
    // The pages are moved into the hub, so the local vector must not be used after this call.
    m_hub->build(*contentView, std::move(pages), UIScreen::mainScreen().bounds().size.height - 60, style);
    contentView->setBackgroundColor(UIColor::rgb255(246, 246, 246));
    createDropdownButtonOnTitle("密码修改");
}

std::shared_ptr<KAVResignPasswordController> RMQTModifyPasswordViewController::page(int index) const
{
    // Gives null before viewDidLoad has made the hub, and also when the page is not a password
    // form.
    return m_hub ? std::dynamic_pointer_cast<KAVResignPasswordController>(m_hub->page(index)) : nullptr;
}

void RMQTModifyPasswordViewController::setNavigationRightExitButton()
{
    setNavigationRightExitItem(&KAVViewControllers::exitLoginForTrade);
}

void RMQTModifyPasswordViewController::exitTradeLogin(UIButton*)
{
    auto login = KAVScreenRegistry::makeScreen("RMQTTradeLoginViewController");
    // Nothing is opened if either the navigation stack or the login screen is unavailable.
    if (auto stack = KAVMainNavigation::navigationController(); stack && login)
        stack->pushViewController(login, true);
}
