/*
 * Runs the margin trading home: sixteen tabs on one paged hub, of which eleven are trading and
 * list screens, four are tables of options and the last changes the password. The hub reports a
 * chosen page to pageChosen, which reloads the list pages. A tapped option opens a further screen
 * by its row number, so the option texts, links and switches must keep the same order. Collateral
 * transfer first needs a second login: the pop-up, the request, its answer and the alert that
 * follows pass control along until the session exists and the transfer hub opens.
 */
#include "trade/Margin/RMQTFinancingViewController.h"

#include "network/KAVMainNavigation.h"
#include "network/KAVMenu.h"
#include "network/KAVNetwork.h"
#include "network/KAVParamter.h"
#include "network/KAVScreenRegistry.h"
#include "network/KAVTCRS.h"
#include "network/LinkParameters.h"
#include "platform/ui/CALayer.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UINavigationBar.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UIScreen.h"
#include "platform/ui/UITableViewCell.h"
#include "platform/ui/UITextField.h"
#include "shell/KAVTradeLoginAnswer.h"
#include "trade/Margin/KAVDBPTransferCodeViewController.h"
#include "trade/Margin/KAVRZRQBuyBackQueryViewController.h"
#include "trade/Margin/KAVRZRQCreditTradeViewController.h"
#include "trade/Margin/KAVRZRQDBPHZSelectViewController.h"
#include "trade/Margin/KAVRZRQMQHKSelectedViewController.h"
#include "trade/Margin/KAVRZRQWTCDViewController.h"
#include "trade/Margin/KAVRZRQXJHKViewController.h"
#include "trade/Margin/KAVRZRQXQHQQueryViewController.h"
#include "trade/Margin/KAVRZRQXYZCSelectViewController.h"
#include "trade/Margin/RMQTAssureTransferViewController.h"
#include "trade/Margin/RMQTContractViewController.h"
#include "trade/Margin/RMQTFinancingBankTransferViewController.h"
#include "trade/StockTrade/KAVResignPasswordController.h"
#include "trade/kit/KAVHistoryViewController.h"
#include "trade/kit/KAVTradeQueryViewController.h"

#include <utility>

namespace {

double financingScreenWidth() { return UIScreen::mainScreen().bounds().size.width; }

}

// MARK: Data

const std::vector<std::string>& RMQTFinancingViewController::tabMenuTitles()
{
    // A title's position is its page number, which makePages and the page constants rely on.
    // Positions 0 to 10 are screens with a link, 11 to 14 the option tables and 15 the password
    // page.
    static const std::vector<std::string> titles { "担保品买入", "担保品卖出", "融资买入", "融券卖出", "委托撤单", "当日委托", "当日成交",
        "买券还券", "现券还券", "现金还款", "卖券还款", "担保品划转", "综合查询", "合约展期申请", "银证转账", "修改密码" };
    return titles;
}

const std::vector<std::string>& RMQTFinancingViewController::assureTransferOptions()
{
    // The row number becomes the page that the transfer hub shows first.
    static const std::vector<std::string> options { "担保品划转", "担保品划转撤单" };
    return options;
}

const std::vector<std::string>& RMQTFinancingViewController::queryOptions()
{
    // Row n here goes with entry n of queryLinks and with case n in showQueryViewController; the
    // three change together.
    static const std::vector<std::string> options { "资金查询", "股份查询", "担保品证券查询", "历史成交查询", "历史委托查询", "信用资产查询",
        "未了结融资负债查询", "未了结融券负债查询", "已了结融资负债查询", "已了结融券负债查询", "可融资标的证券查询", "可融券标的证券查询" };
    return options;
}

const std::vector<std::string>& RMQTFinancingViewController::contractOptions()
{
    // The row number is sent on as the contract type: 0 for financing, 1 for short selling.
    static const std::vector<std::string> options { "融资合约展期申请", "融券合约展期申请" };
    return options;
}

const std::vector<std::string>& RMQTFinancingViewController::bankTransferOptions()
{
    static const std::vector<std::string> options { "银行转证券", "证券转银行", "银行余额", "转账查询" };
    return options;
}

const std::array<const char*, 11>& RMQTFinancingViewController::pageLinks()
{
    // Indexed by page number and covers pages 0 to 10. The option pages have no screen to take a
    // link, and the password page is handled apart in makePages.
    static const std::array<const char*, 11> links {
        "rzrq_buysale?MMLB=0&creditid=1",
        "rzrq_buysale?MMLB=1&creditid=1",
        "rzrq_rzmr?tc_mfuncno=500&tc_sfuncno=4&creditflag=0&moneytype=0&bsflag=0B&creditid=1",
        "rzrq_rzmr?tc_mfuncno=500&tc_sfuncno=4&creditflag=1&moneytype=0&bsflag=0S&creditid=1",
        "rzrq_wtcd?tc_mfuncno=500&tc_sfuncno=8&sign=~bsflag&position=poststr&unlist=|market|&creditid=1",
        "tradequery?tc_mfuncno=500&tc_sfuncno=15&sign=~bsflag&position=poststr&unlist=|market|&creditid=1",
        "tradequery?tc_mfuncno=500&tc_sfuncno=9&sign=~bsflag&position=poststr&creditid=1",
        "rzrq_mqhq?tc_mfuncno=500&tc_sfuncno=127&moneytype=0&creditid=1",
        "rzrq_xqhq?tc_mfuncno=500&tc_sfuncno=127&moneytype=0&creditid=1",
        "rzrq_xjhk?tc_mfuncno=500&tc_sfuncno=132&creditid=1&moneytype=0",
        "rzrq_mqhk?tc_mfuncno=500&tc_sfuncno=3&sign=income&position=poststr&creditid=1",
    };
    return links;
}

const std::array<const char*, 12>& RMQTFinancingViewController::queryLinks()
{
    // One link for each row of queryOptions, in the same order. The length of this list also
    // limits the rows that showQueryViewController accepts.
    static const std::array<const char*, 12> links {
        "tradequery?tc_mfuncno=500&tc_sfuncno=2&creditid=1",
        "tradequery?tc_mfuncno=500&tc_sfuncno=3&sign=income&position=poststr&unlist=|market|&creditid=1",
        "rzrq_dbpzq?tc_mfuncno=500&tc_sfuncno=131&creditid=1",
        "hisquery?tc_mfuncno=500&tc_sfuncno=10&position=poststr&creditid=1",
        "hisquery?tc_mfuncno=500&tc_sfuncno=18&position=poststr&creditid=1",
        "rzrq_xyzccx?tc_mfuncno=500&tc_sfuncno=132&moneytype=0&creditid=1",
        "tradequery?tc_mfuncno=500&tc_sfuncno=128&position=poststr&unlist=|market|&creditid=1",
        "tradequery?tc_mfuncno=500&tc_sfuncno=129&position=poststr&unlist=|market|&creditid=1",
        "tradequery?tc_mfuncno=500&tc_sfuncno=139&position=poststr&unlist=|market|&creditid=1",
        "hisquery?tc_mfuncno=500&tc_sfuncno=141&position=poststr&unlist=|market|&creditid=1",
        "tradequery?tc_mfuncno=500&tc_sfuncno=137&position=poststr&unlist=|market|&creditid=1",
        "tradequery?tc_mfuncno=500&tc_sfuncno=138&position=poststr&unlist=|market|&count=100&creditid=1",
    };
    return links;
}

const char* RMQTFinancingViewController::remarkText()
{
    return "温馨提示：\n1.展期申请后，请您于清算后关注合约归还截止日期的变化，如展期审批通过，默认本次展期期限为6个月；\n"
           "2.系统自动对您申请展期成功的合约结息扣款，如您账户资金不足，则转记为其他负债，将按融资利率计提利息，具体以客户通知为准。";
}

// MARK: Set-up

void RMQTFinancingViewController::viewDidLoad()
{
    KAVViewControllers::viewDidLoad();
    m_flagForTradeTimeOut = 1;
    navigationItem().setTitle("");
    setNavigationRightExitItem(&KAVViewControllers::exitLoginForRZRQTrade);
    setNavigationBackButton();

    const double width = financingScreenWidth();
    fTableViewHeight = UIScreen::mainScreen().bounds().size.height - 20 - KAVPagedHub::kTabBarHeight;
    // The pages are made ahead of the hub so that the password page's own frame can be read before
    // build lays the pages out.
    auto pages = makePages();
    // The password page keeps its own frame until a swipe brings it to rest.
    const CGRect passwordFrame = pages[kPasswordPage].screen->view()->frame();

    KAVPagedHub::Style style;
    // With the hub's own page actions off, pageChosen decides what a tap or swipe asks for.
    style.pageActions = false;
    // The screen owns the hub and the hub keeps this callback; a strong pointer in it would close
    // a ring and keep the screen alive.
    std::weak_ptr<RMQTFinancingViewController> weakSelf = sharedAs<RMQTFinancingViewController>();
    style.chosen = [weakSelf](int index, bool swiped) {
        if (auto self = weakSelf.lock())
            self->pageChosen(index, swiped);
    };
    m_hub = std::make_shared<KAVPagedHub>();
    // The pages are moved away here, so from now on they are reached through the hub.
    m_hub->build(*contentView, std::move(pages), fTableViewHeight, style);
    m_hub->page(kPasswordPage)->view()->setFrame(passwordFrame);
    // makePages left these pages without a screen. Their tables are put straight into the hub's
    // page containers, found by tag.
    for (int index = kAssureTransferPage; index <= kBankTransferPage; ++index) {
        auto container = m_hub->pageArea()->viewWithTag(KAVPagedHub::kFirstPageTag + index);
        // The page's height leaves out the status bar and the tabs but not the navigation bar, so its foot
        // lies that far below the window: the shorter tables end at the window's bottom, which keeps the
        // last query row whole on screen.
        const bool shorter = index == kQueryPage || index == kContractPage;
        // The page number becomes the table's tag, by which the data source and delegate methods
        // tell the four tables apart.
        auto table = makeOptionTable(CGRectMake(0, 0, width, fTableViewHeight - (shorter ? UINavigationBar::kHeight : 0)), index);
        if (index == kAssureTransferPage)
            table->setSeparatorInset(UIEdgeInsetsZero);
        container->addSubview(table);
        m_optionTables[index - kAssureTransferPage] = table;
    }

    view()->setBackgroundColor(UIColor::whiteColor());
    contentView->setBackgroundColor(UIColor::whiteColor());
    const UIFont font = UIFont::systemFontOfSize(14);
    // The text is measured at the width the label will have, 300 points on a screen of 320, so the
    // whole remark fits. The label's top is then worked out upwards from 10 points above the foot
    // of the content.
    const CGSize size = getFontSize(remarkText(), font, width - 20);
    m_labelRemark = std::make_shared<UILabel>(CGRectMake(10, contentView->bounds().size.height - 10 - size.height, width - 20, size.height));
    m_labelRemark->setFont(font);
    m_labelRemark->setNumberOfLines(0);
    m_labelRemark->setBackgroundColor(UIColor::clearColor());
    m_labelRemark->setText(remarkText());
    // Stays hidden until pageChosen brings up the contract page.
    m_labelRemark->setHidden(true);
    contentView->addSubview(m_labelRemark);

    navigationItem().setTitle("融资融券");
    m_hub->tabBar()->setMenuHighLightIndex(currentTradeType);
    // Comes last because choosing a page can call pageChosen, which uses the remark label and the
    // hub.
    selectedMenuIndex(currentTradeType);
}

// Creates the pages in tab order, loading each screen as it is added. Flags that a screen needs
// while loading are therefore set before it is handed to add.
std::vector<KAVPagedHub::Page> RMQTFinancingViewController::makePages()
{
    auto& titles = tabMenuTitles();
    auto& links = pageLinks();
    std::vector<KAVPagedHub::Page> pages;
    // While a page is being added, pages.size() is its number, and it selects both link and title.
    // An empty screen still takes up a place, so the numbers of the pages after it hold.
    auto add = [&](std::shared_ptr<KAVViewControllers> screen) {
        if (screen) {
            // pageLinks has eleven entries, so the password page's own number, 15, would run past
            // its end; it takes the last entry instead.
            screen->setViewMenu(KAVMenu::withLink(pages.size() == kPasswordPage ? links[10] : links[pages.size()]));
            // Loading the view builds the page's content (and sends the request of a page that loads with one).
            screen->view();
        }
        pages.push_back({ titles[pages.size()], screen, {} });
    };
    // The kinds 0 to 3 are also the page numbers: collateral buy, collateral sell, financing buy
    // and short sale.
    for (int kind = 0; kind < 4; ++kind)
        add(std::make_shared<KAVRZRQCreditTradeViewController>(kind));

    auto cancel = std::make_shared<KAVRZRQWTCDViewController>();
    cancel->setM_flagForCancel(1);
    add(cancel);
    auto orders = std::make_shared<KAVTradeQueryViewController>();
    orders->setM_flagFor_Trade(9);
    add(orders);
    add(std::make_shared<KAVTradeQueryViewController>());
    auto buyBack = std::make_shared<KAVRZRQBuyBackQueryViewController>();
    buyBack->setM_flag_for_Name(1);
    add(buyBack);
    auto returnShares = std::make_shared<KAVRZRQXQHQQueryViewController>();
    returnShares->setM_flag_for_Name(1);
    add(returnShares);
    add(std::make_shared<KAVRZRQXJHKViewController>());
    auto sellToRepay = std::make_shared<KAVRZRQMQHKSelectedViewController>();
    sellToRepay->setM_flagFor_Trade(6);
    sellToRepay->setM_flag_for_Name(1);
    add(sellToRepay);
    // Placeholders for the option tables. Without them the password page would land on number 11
    // and get the wrong title.
    for (int table = kAssureTransferPage; table <= kBankTransferPage; ++table)
        add(nullptr);
    auto password = std::make_shared<KAVResignPasswordController>();
    password->setType(1);
    add(password);
    // Called after add, when the password screen's view has already been loaded.
    password->setShowPasswordSegment(true);
    return pages;
}

std::shared_ptr<UITableView> RMQTFinancingViewController::makeOptionTable(const CGRect& frame, int page)
{
    auto table = std::make_shared<UITableView>(frame, UITableViewStyle::Plain);
    table->setTag(page);
    table->setBackgroundColor(UIColor::whiteColor());
    // The cells draw their own line, so the table's separators are off.
    table->setSeparatorStyle(UITableViewCellSeparatorStyle::None);
    table->setDelegate(sharedAs<UITableViewDelegate>());
    table->setDataSource(sharedAs<UITableViewDataSource>());
    return table;
}

// The slots start at the first option page, so page 12, the queries, is slot 1. A page outside the
// four gives null, and so does a slot that viewDidLoad has not filled yet.
std::shared_ptr<UITableView> RMQTFinancingViewController::optionTable(int page) const
{
    if (page < kAssureTransferPage || page > kBankTransferPage)
        return nullptr;
    return m_optionTables[page - kAssureTransferPage];
}

// MARK: Pages

void RMQTFinancingViewController::selectedMenuIndex(int index)
{
    // Before the view has loaded there is no hub and the call does nothing.
    if (m_hub)
        m_hub->selectedMenuIndex(index);
}

// Reacts to a page chosen by tab or by swipe: it settles the remark, frames a swiped page and
// reloads a list page.
void RMQTFinancingViewController::pageChosen(int index, bool swiped)
{
    // Hidden first for whichever page was chosen, so leaving the contract page takes the remark
    // away without knowing which page came before.
    m_labelRemark->setHidden(true);
    if (index == kContractPage) {
        m_labelRemark->setHidden(false);
        return;
    }
    auto screen = page(index);
    // The other option tables have no screen: their rows are fixed texts and nothing needs asking.
    if (!screen)
        return;
    // After a swipe the page takes the full page size. This is also where the password page gives
    // up the frame it kept at loading.
    if (swiped)
        screen->view()->setFrame(CGRectMake(0, 0, financingScreenWidth(), fTableViewHeight));
    // The list pages reload whenever they are chosen; the order forms and the password page ask nothing.
    if (index >= 4 && index <= 10) {
        // Covers cancel, orders, deals and the four repayment pages, 4 to 10. The cast is needed
        // because makeRequest is called through KAVNetDispatcher, while the hub hands back a plain
        // screen.
        if (auto* list = dynamic_cast<KAVNetDispatcher*>(screen.get()))
            list->makeRequest();
    }
}

// MARK: Option tables

int RMQTFinancingViewController::numberOfRowsInSection(UITableView& tableView, int)
{
    // The tag is the page number given in makeOptionTable, so each option table counts its own
    // list; an unknown tag has no rows.
    switch (tableView.tag()) {
    case kAssureTransferPage:
        return static_cast<int>(assureTransferOptions().size());
    case kQueryPage:
        return static_cast<int>(queryOptions().size());
    case kContractPage:
        return static_cast<int>(contractOptions().size());
    case kBankTransferPage:
        return static_cast<int>(bankTransferOptions().size());
    default:
        return 0;
    }
}

std::shared_ptr<UITableViewCell> RMQTFinancingViewController::cellForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath)
{
    static const std::string identifier = "financingoptioncell";
    auto cell = tableView.dequeueReusableCellWithIdentifier(identifier);
    // Font, arrow and line are set up once for a new cell; a reused one already has them.
    if (!cell) {
        cell = std::make_shared<UITableViewCell>(UITableViewCellStyle::Default, identifier);
        cell->textLabel()->setFont(UIFont::systemFontOfSize(17));
        cell->textLabel()->setTextColor(UIColor::darkGrayColor());
        cell->setAccessoryType(UITableViewCellAccessoryType::DisclosureIndicator);
        cell->setSelectionStyle(UITableViewCellSelectionStyle::Gray);
        // The line covers 49.5 to 50, the foot of a row 50 points high. Its place is fixed, so
        // another row height would need another value here.
        auto line = std::make_shared<UIView>(CGRectMake(5, 49.5, tableView.bounds().size.width - 10, 0.5));
        line->setBackgroundColor(UIColor::rgb255(221, 221, 221));
        cell->contentView()->addSubview(line);
    }
    const std::vector<std::string>* options = nullptr;
    switch (tableView.tag()) {
    case kAssureTransferPage:
        options = &assureTransferOptions();
        break;
    case kQueryPage:
        options = &queryOptions();
        break;
    case kContractPage:
        options = &contractOptions();
        break;
    default:
        options = &bankTransferOptions();
        break;
    }
    const size_t row = static_cast<size_t>(indexPath.row);
    // The text is set on each call because a reused cell still shows its former row. A row outside
    // the list gets an empty text instead of reading past the end.
    cell->textLabel()->setText(row < options->size() ? (*options)[row] : std::string());
    return cell;
}

void RMQTFinancingViewController::didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath)
{
    tableView.deselectRowAtIndexPath(indexPath, true);
    switch (tableView.tag()) {
    case kAssureTransferPage:
        // Kept in a member because the login may come in between: alertKXAlertPrompt reads it when
        // it finally opens the hub, long after this tap.
        m_isTransfer = indexPath.row == 0 ? 0 : 1;
        alertKXAlertPrompt();
        break;
    case kQueryPage:
        showQueryViewController(indexPath.row);
        break;
    case kContractPage:
        showContractController(indexPath.row);
        break;
    case kBankTransferPage:
        showBankTransferController(indexPath.row);
        break;
    default:
        break;
    }
}

// Opens the query of the tapped row. The row selects the link, the kind of screen and the title,
// and a row without a link is ignored.
void RMQTFinancingViewController::showQueryViewController(int row)
{
    if (row < 0 || row >= static_cast<int>(queryLinks().size()))
        return;
    auto menu = KAVMenu::withLink(queryLinks()[row]);
    std::shared_ptr<KAVViewControllers> screen;
    switch (row) {
    case 2:
        screen = std::make_shared<KAVDBPTransferCodeViewController>();
        break;
    case 3:
    case 4:
    case 8:
    case 9: {
        auto history = std::make_shared<KAVHistoryViewController>();
        history->reset_m_flag_for_navigation();
        screen = history;
        break;
    }
    case 5:
        screen = std::make_shared<KAVRZRQXYZCSelectViewController>();
        break;
    // The remaining rows, 0, 1, 6, 7, 10 and 11, use the plain query table; two of them need a
    // setting of their own before the view loads.
    default: {
        auto list = std::make_shared<KAVTradeQueryViewController>();
        if (row == 6)
            list->setM_flagForRongzi(1);
        if (row == 10)
            list->resetCanFinancing();
        screen = list;
        break;
    }
    }
    if (!screen)
        return;
    // The menu carries the request link, so it goes in before the view is loaded.
    screen->setViewMenu(menu);
    screen->view();
    // The column type is applied after the view exists. The cast passes over screens that are not
    // query tables, and the lookup in row 2 is left out whatever its class.
    if (row != 2) {
        if (auto* list = dynamic_cast<KAVTradeQueryViewController*>(screen.get()))
            list->setTableViewType(1);
    }
    screen->setTitle(queryOptions()[row]);
    pushControllerOnMainNavigation(screen);
}

void RMQTFinancingViewController::showContractController(int row)
{
    if (row < 0 || row > 1)
        return;
    auto contracts = std::make_shared<RMQTContractViewController>();
    contracts->setTitle(contractOptions()[row]);
    // Must be set before the screen appears, because it asks for its list then and sends this type
    // along.
    contracts->setEmContractType(row);
    pushControllerOnMainNavigation(contracts);
}

void RMQTFinancingViewController::showBankTransferController(int row)
{
    if (row < 0 || row > 3)
        return;
    auto screen = std::make_shared<RMQTFinancingBankTransferViewController>();
    screen->initWithType(row);
    // Has to follow initWithType, which sets the marker back to 0; the other way round the balance
    // page would lose it.
    screen->setM_currentTradeType(m_currentTradeType);
    pushControllerOnMainNavigation(screen);
}

void RMQTFinancingViewController::exitTradeLogin(UIButton*)
{
    pushControllerOnMainNavigation(KAVScreenRegistry::makeScreen("RMQTTradeLoginViewController"));
}

// MARK: Collateral login

void RMQTFinancingViewController::alertKXAlertPrompt()
{
    // With a collateral session the transfer hub opens at once, at the page picked in the table.
    // The login alert's button comes through here as well, so a successful login ends in this
    // branch.
    if (KAVRZRQDBPHZSelectViewController::hasCollateralSession()) {
        pushControllerOnMainNavigation(std::make_shared<RMQTAssureTransferViewController>(m_isTransfer));
        return;
    }
    // Takes down an earlier pop-up, so that a retry does not stack a second one on top.
    closeLoginPrompt();
    m_prompt = std::make_shared<KXAlertPrompt2>(CGRectMake(0, 0, 290, 170));
    m_prompt->setDelegate(sharedAs<KXAlertPrompt2Delegate>());
    // Fills in the account number found in the margin login's stored parameters, or leaves the
    // field empty when there is none.
    m_prompt->plainTextField()->setText(
        getLinkParameter(KAVParamter::shareParamter().getStringForKey("tradeRZRQUserInfo"), "cid").value_or(""));
    m_loginAlertView = makeTradeBox(m_prompt, kLoginAlertTag, 1);
}

void RMQTFinancingViewController::fromKXAlertPrompt2(KXAlertPrompt2& prompt, int buttonIndex)
{
    // Button 0 is the login; another button drops the pop-up and sends nothing.
    if (buttonIndex != 0) {
        closeLoginPrompt();
        return;
    }
    // The pop-up has checked both texts (present, at most 50 characters, nothing that changes the request)
    // and stays open while the login runs.
    m_loginAccount = prompt.plainTextField()->text();
    m_loginPassword = prompt.secretTextField()->text();
    // This flag makes buildRequestString produce the login, so it and both texts must be in place
    // before makeRequest.
    m_loginArmed = true;
    // Both flags are set ahead of makeRequest because this request carries the typed password.
    encryptData = true;
    compressData = false;
    makeRequest();
}

std::optional<std::string> RMQTFinancingViewController::buildRequestString()
{
    // Once a session exists, or when no login was started, the request is left to the base class.
    if (KAVRZRQDBPHZSelectViewController::hasCollateralSession() || !m_loginArmed)
        return KAVViewControllers::buildRequestString();
    // Stays armed until its answer or its failure: a resend after a lost connection builds it again.
    return KAVRZRQDBPHZSelectViewController::collateralLoginRequest(m_loginAccount, m_loginPassword);
}

void RMQTFinancingViewController::parsResponseWithData(const Bytes& data, int)
{
    // The password moves into a local before the members are cleared: storeCollateralLogin still
    // needs it, while the members must not arm another login.
    const std::string password = std::exchange(m_loginPassword, std::string());
    forgetLoginTexts();
    // A session is already there, so a late answer is dropped and does not store the login a
    // second time.
    if (KAVRZRQDBPHZSelectViewController::hasCollateralSession())
        return;
    KAVTradeLoginAnswer answer(data);
    switch (answer.outcome()) {
    case KAVTradeLoginAnswer::Outcome::Undecodable:
        answer.showFailure();
        return;
    case KAVTradeLoginAnswer::Outcome::Error: {
        // This screen is the alert's delegate, so its button leads back to a fresh login pop-up.
        auto alert = std::make_shared<UIAlertView>(answer.errorMessage(), "", sharedAs<UIAlertViewDelegate>(), "确定");
        alert->show();
        return;
    }
    case KAVTradeLoginAnswer::Outcome::OneSet:
        return;
    case KAVTradeLoginAnswer::Outcome::Sets:
        break;
    }
    // Stored before the alert is shown, so that its button finds the session and goes on to the
    // transfer hub.
    answer.storeCollateralLogin(password);
    auto alert = std::make_shared<UIAlertView>("", kLoginSucceeded, sharedAs<UIAlertViewDelegate>(), "确定");
    alert->show();
}

// Serves both the error alert and the success alert without telling them apart. It starts over at
// alertKXAlertPrompt, where the session decides: present, the hub opens; missing, the pop-up comes
// back.
void RMQTFinancingViewController::alertViewClickedButtonAtIndex(UIAlertView*, int buttonIndex)
{
    if (buttonIndex != 0)
        return;
    closeLoginPrompt();
    alertKXAlertPrompt();
}

void RMQTFinancingViewController::processYourSelfThings()
{
    closeLoginPrompt();
}

// Can be called when no pop-up is open. While a login is still under way the texts stay, since a
// resend builds the request from them; the answer or the failure clears them later.
void RMQTFinancingViewController::closeLoginPrompt()
{
    if (m_loginAlertView)
        m_loginAlertView->dismiss();
    m_loginAlertView = nullptr;
    m_prompt = nullptr;
    // The typed secret lives no longer than the login it is for (its answer still stores it).
    if (!KAVNetwork::shareNetwork().isRequestPendingOf(this))
        forgetLoginTexts();
}

void RMQTFinancingViewController::forgetLoginTexts()
{
    // The flag and the texts go together: an armed flag left over empty texts would build a login
    // without account or password.
    m_loginArmed = false;
    m_loginAccount.clear();
    m_loginPassword.clear();
}

void RMQTFinancingViewController::requestErrorWithError(const NSError& error)
{
    // The failed login is disarmed before the base class handles the error, so a request made
    // after this point does not repeat it. The pop-up is not closed here.
    forgetLoginTexts();
    KAVViewControllers::requestErrorWithError(error);
}
