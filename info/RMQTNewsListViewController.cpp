/*
 * Shows a table of menu entries and lets the user move from a list into deeper lists or an
 * article. The rows come either from setMenus, called before the screen is pushed, or from a
 * request that viewDidLoad starts and whose reply is turned into entries. Both ways fill the same
 * vector, so the table callbacks treat them alike, and a tap is routed by the page name in the
 * entry's link. The view menu has to be set before the view loads, because its link decides
 * whether anything is requested.
 */
#include "info/RMQTNewsListViewController.h"

#include "info/RMQTContentViewController.h"
#include "info/RMQTNewsCellViewController.h"
#include "network/KAVMenu.h"
#include "network/LinkParameters.h"
#include "network/RMQTTCRS.h"
#include "network/RMQTTCRSField.h"
#include "network/SharedFunctions.h"
#include "platform/graphics/UIFont.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIScreen.h"
#include "shell/AppDelegate.h"
#include "shell/RMQTNavigationController.h"
#include "uikit/RMQTView.h"

namespace {

constexpr int64_t kText = 101;
const UIColor kListReadColour = UIColor::rgb255(172, 169, 174);
const UIColor kTextColour = UIColor::rgb255(81, 83, 81);

double screenHeight() { return UIScreen::mainScreen().bounds().size.height; }

// Does nothing when the app delegate or its navigation controller is absent.
void pushOnCentreNavigation(const std::shared_ptr<UIViewController>& screen)
{
    if (auto app = AppDelegate::shared(); app && app->navigationController())
        app->navigationController()->pushViewController(screen, true);
}

} // namespace

void RMQTNewsListViewController::viewDidLoad()
{
    KAVViewControllers::viewDidLoad();
    setNavigationBackButton();
    setNavigationRightButtons2(false);
    // This height is only a starting value: numberOfRowsInSection fits the table to its rows on
    // each count.
    m_tableView = std::make_shared<UITableView>(CGRectMake(0, 0, UIScreen::mainScreen().bounds().size.width, screenHeight() - 64), UITableViewStyle::Plain);
    m_tableView->setSeparatorInset(UIEdgeInsets {});
    m_tableView->setDelegate(sharedAs<UITableViewDelegate>());
    m_tableView->setDataSource(sharedAs<UITableViewDataSource>());
    contentView->addSubview(m_tableView);
    // A "collist" screen already has its entries from setMenus, so only a "newslist" link asks the
    // server.
    if (viewMenu() && getLinkPage(viewMenu()->link()) == "newslist")
        makeRequest();
}

// The link's own parameters are the request, joined again with "&". Without a menu, or without
// tc_mfuncno in its link, the result is an empty string.
std::optional<std::string> RMQTNewsListViewController::buildRequestString()
{
    if (!viewMenu())
        return std::string();
    auto parameters = parseLinkParameters(viewMenu()->link());
    if (!parameters || !parameters->contains("tc_mfuncno"))
        return std::string();
    return toParamtersWithSepretor(*parameters, "&").value_or("");
}

void RMQTNewsListViewController::parsResponseWithData(const Bytes& data, int)
{
    showRefesh(false);
    // A null set means the user has already been told, so the rows on screen simply stay.
    auto set = RMQTNewsCellViewController::newsReply(data);
    if (!set)
        return;
    // The function numbers of the article links come from this list's link. With tc_mfuncno=504
    // and cont_sfunc=80, a row whose first column is 7 gets
    // "newscontent?tc_mfuncno=504&tc_sfuncno=80&newsid=7". A parameter the link lacks leaves its
    // place blank.
    auto parameters = parseLinkParameters(viewMenu() ? viewMenu()->link() : std::string()).value_or(ValueDictionary {});
    std::string function = plainParameterValue(parameters.get("tc_mfuncno").toString());
    std::string contentFunction = plainParameterValue(parameters.get("cont_sfunc").toString());
    std::vector<std::shared_ptr<KAVMenu>> entries;
    for (bool more = set->fetchFirst(); more && !set->isEOF(); more = set->fetchNext()) {
        auto entry = std::make_shared<KAVMenu>();
        entry->setM_id(set->toIntAtIndex(0));
        entry->setM_pid(viewMenu() ? viewMenu()->m_id() : 0);
        entry->setTitle(set->toStringAtIndex(1).value_or(""));
        entry->setLink("newscontent?tc_mfuncno=" + function + "&tc_sfuncno=" + contentFunction + "&newsid=" + std::to_string(entry->m_id()));
        entry->setIcon("");
        entry->setShowOrNot(true);
        entries.push_back(std::move(entry));
    }
    // Replaced as a whole, so a second reply does not add to the rows of the first.
    menus = std::move(entries);
    m_tableView->reloadData();
}

// Also shrinks the table to its rows, capped at the screen height less 64: on a 568-point screen 3
// rows give 180, while 9 rows would need 540 and get 504.
int RMQTNewsListViewController::numberOfRowsInSection(UITableView& tableView, int)
{
    CGRect frame = tableView.frame();
    frame.size.height = std::min(double(menus.size()) * kRowHeight, screenHeight() - 64);
    tableView.setFrame(frame);
    return static_cast<int>(menus.size());
}

std::shared_ptr<UITableViewCell> RMQTNewsListViewController::cellForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath)
{
    auto cell = tableView.dequeueReusableCellWithIdentifier("Cell");
    if (!cell) {
        cell = std::make_shared<UITableViewCell>(UITableViewCellStyle::Default, "Cell");
        // Built only with a new cell; reused cells keep it.
        auto selected = std::make_shared<UIView>(cell->bounds());
        selected->setBackgroundColor(UIColor::rgb255(202, 202, 202));
        cell->setSelectedBackgroundView(selected);
    }
    if (indexPath.row < 0 || indexPath.row >= static_cast<int>(menus.size()))
        return cell;
    const KAVMenu& entry = *menus[static_cast<size_t>(indexPath.row)];
    // Set on every call, since a reused cell still carries the text and colour of its earlier
    // entry.
    auto& label = cell->textLabel();
    label->setText(entry.title());
    label->setFont(UIFont::systemFontOfSize(19));
    label->setNumberOfLines(0);
    label->setLineBreakMode(NSLineBreakByWordWrapping);
    label->setTextColor(isNewsRead(std::to_string(entry.m_id())) ? kListReadColour : kTextColour);
    cell->setAccessoryType(UITableViewCellAccessoryType::DisclosureIndicator);
    return cell;
}

void RMQTNewsListViewController::didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath)
{
    tableView.deselectRowAtIndexPath(indexPath, true);
    if (indexPath.row < 0 || indexPath.row >= static_cast<int>(menus.size()))
        return;
    auto entry = menus[static_cast<size_t>(indexPath.row)];
    // Greys the visible cell at once without a reload. Cells drawn later get the same colour
    // through isNewsRead, which is why the id is recorded below.
    if (auto cell = tableView.cellForRowAtIndexPath(indexPath))
        cell->textLabel()->setTextColor(kListReadColour);
    std::string id = std::to_string(entry->m_id());
    if (!isNewsRead(id))
        markNewsRead(id);
    std::string page = getLinkPage(entry->link());
    if (page == "newscontent") {
        openArticle(*entry);
    } else if (page == "newslist" || page == "collist") {
        auto list = std::make_shared<RMQTNewsListViewController>();
        list->setTitle(entry->title());
        // The link must be in place before the push, because the new screen's viewDidLoad reads it
        // to choose between requesting and showing given entries.
        list->setViewMenu(entry);
        if (page == "collist")
            list->setMenus(getVisibleMenuItems(entry->m_id()).value_or(std::vector<std::shared_ptr<KAVMenu>> {}));
        pushOnCentreNavigation(list);
    }
}

void RMQTNewsListViewController::openArticle(const KAVMenu& entry)
{
    // The entry's link names only the article; its category comes from the list's own link when it has one.
    std::string categories = getLinkParameter(viewMenu() ? viewMenu()->link() : std::string(), "NewsCategory").value_or("");
    // Only the first category counts: "12|34|" gives "12", and a text without "|" is taken whole.
    std::string category = categories.substr(0, categories.find('|'));
    std::vector<RMQTTCRS::FieldPtr> fields {
        RMQTTCRSField::TCRSFieldWithName("ID", "", kText),
        RMQTTCRSField::TCRSFieldWithName("REPORTTITLE", "", kText),
        RMQTTCRSField::TCRSFieldWithName("NEWSCATEGORY", "", kText),
    };
    // The article page takes a record set and a row number, so the entry is wrapped as a set whose
    // single row is row 0.
    auto list = std::make_shared<RMQTTCRS>(std::move(fields),
        std::vector<ValueArray> { { Value(std::to_string(entry.m_id())), Value(entry.title()), Value(category) } }, "");
    auto article = std::make_shared<RMQTContentViewController>();
    article->setTitleList(list, 0, getLinkParameter(viewMenu() ? viewMenu()->link() : std::string(), "constcode").value_or(""));
    pushOnCentreNavigation(article);
}
