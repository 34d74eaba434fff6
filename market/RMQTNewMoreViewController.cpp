/*
 * Loads a ranking, turns the reply into display rows and keeps the raw bytes for the next visit.
 * The opener sets market, field and direction first, because viewDidLoad derives the cache key and
 * starts the first request from them. Live and cached replies both pass through parsResponseData,
 * which replaces titles, rows and the record set and reloads the table. viewWillAppear replays the
 * cached bytes and viewWillDisappear stores the last good live reply. Taps and committed peeks end
 * in newHQIBAction, which opens the stock.
 */
#include "market/RMQTNewMoreViewController.h"

#include "market/MarketLists.h"
#include "network/KAVNetwork.h"
#include "network/KAVStock.h"
#include "network/KAVUIFactory.h"
#include "network/LinkParameters.h"
#include "market/RMQTZXViewController.h"
#include "platform/foundation/StringFormat.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIScreen.h"
#include "uikit/RMQTMyRefreshControl.h"


namespace {

std::string numberText(const RMQTTCRS& set, std::string_view field)
{
    auto value = set.toRMQTFloatWithFieldName(field);
    return value ? value->toString() : std::string();
}

}

RMQTNewMoreViewController::RMQTNewMoreViewController()
{
    frameStatus = 0;
}

// MARK: Set-up

void RMQTNewMoreViewController::viewDidLoad()
{
    KAVViewControllers::viewDidLoad();
    SetNavigationRightButtons(false);
    m_titleArray.clear();
    m_dataInfoArray.clear();
    setAutomaticallyAdjustsScrollViewInsets(false);

    const CGRect screen = UIScreen::mainScreen().bounds();
    m_tableview = std::make_shared<UITableView>(CGRectMake(0, 0, screen.size.width, screen.size.height - 20 - 44), UITableViewStyle::Plain);
    m_tableview->setDelegate(std::static_pointer_cast<UITableViewDelegate>(self()));
    m_tableview->setDataSource(std::static_pointer_cast<UITableViewDataSource>(self()));
    m_tableview->setBounces(true);
    m_tableview->setDecelerationRate(1.0);
    m_tableview->setSeparatorStyle(UITableViewCellSeparatorStyle::None);
    m_tableview->setSeparatorColor(UIColor::colorWithWhite(0.8));
    m_tableview->setSeparatorInset(UIEdgeInsetsZero);
    m_tableview->setBackgroundColor(UIColor::colorWithRed(226 / 255.0, 231 / 255.0, 237 / 255.0));
    view()->addSubview(m_tableview);

    m_downRefresh = std::make_shared<RMQTMyRefreshControl>();
    m_downRefresh->addTarget(this, &RMQTNewMoreViewController::refresh);
    m_tableview->addSubview(m_downRefresh);

    // Markets other than 1, 3 and 6 get no key, which turns both reading and saving of the cache
    // off for this screen.
    m_sDataKey = cacheKeyOfMarket(m_iMarket);

    const Value menuItems = KAVUIFactory::GetCfgValue("BlockMenuItems");
    // Entry 2 holds the link the request is built from. If it is absent or no dictionary, no menu
    // is set here, and buildRequestString gives up without one.
    if (auto items = menuItems.arrayValue(); items && items->size() > 2)
        if (auto item = (*items)[2].dictionaryValue())
            setViewMenu(KAVMenu::initWithItem(*item));

    setAutoRequest(true);
    makeRequest();
}

void RMQTNewMoreViewController::viewWillAppear(bool animated)
{
    KAVViewControllers::viewWillAppear(animated);
    bExistsMoreHQData();
    m_b3DTouch = traitCollection().forceTouchCapability == UIForceTouchCapability::Available;
}

void RMQTNewMoreViewController::viewWillDisappear(bool animated)
{
    KAVViewControllers::viewWillDisappear(animated);
    saveMoreHQData();
}

void RMQTNewMoreViewController::refresh()
{
    KAVNetwork::shareNetwork().cancel();
    makeRequest();
}

// MARK: Request

std::optional<std::string> RMQTNewMoreViewController::cacheKeyOfMarket(int64_t market)
{
    switch (market) {
    case 1: return "lastMoreHSHQData";
    case 3: return "lastHKMoreHQData";
    case 6: return "lastHGTMoreHQData";
    default: return std::nullopt;
    }
}

// Fields 27 and 22 have one list each, whatever the direction; any other field counts as the
// change ranking, where the direction picks between rise and fall. rankingTitle splits the cases
// the same way, and the two must stay in step or a list would be cached under another list's name.
std::string RMQTNewMoreViewController::cacheSubKey(int64_t field, bool ascending)
{
    if (field == 27)
        return "hsl";
    if (field == 22)
        return "zfbonce";
    return ascending ? "zfb" : "dfb";
}

std::string RMQTNewMoreViewController::rankingTitle(int64_t field, bool ascending)
{
    if (field == 27)
        return "换手率";
    if (field == 22)
        return "振幅";
    return ascending ? "涨幅" : "跌幅";
}

void RMQTNewMoreViewController::makeRequest()
{
    if (!isCoveredByStockPeek(*this))
        KAVViewControllers::makeRequest();
}

std::optional<std::string> RMQTNewMoreViewController::buildRequestString()
{
    // Without the ranking block's menu item (a configuration with fewer blocks) there are no function
    // numbers to ask with.
    if (frameStatus != 0 || !myMenu)
        return std::nullopt;
    // The menu link supplies the base parameters and the lines below set the screen's own over
    // them. For a market outside the three cases, the link's market and class stay as they are.
    ValueDictionary parameters = parseLinkParameters(myMenu->link()).value_or(ValueDictionary());
    switch (m_iMarket) {
    case 1:
        parameters.set("market", Value("1|2"));
        parameters.set("class", Value("3"));
        break;
    case 3:
        parameters.set("market", Value("3"));
        parameters.set("class", Value("108"));
        break;
    case 6:
        parameters.set("market", Value("6"));
        parameters.set("class", Value("0"));
        break;
    default:
        break;
    }
    parameters.set("type", Value(std::to_string(m_hqDBFields)));
    parameters.set("offset", Value("0"));
    parameters.set("count", Value(std::to_string(kRows)));
    parameters.set("direct", Value(m_bAscending ? "1" : "0"));
    // The sort field is appended to the fixed columns so that its value is requested with each
    // row: field 27 gives 1|2|3|4|16|11|21|27, and the default 21 is simply named twice.
    parameters.set("field", Value("1|2|3|4|16|11|21|" + std::to_string(m_hqDBFields)));
    return toParamtersWithSepretor(parameters, "&");
}

// MARK: Reply

void RMQTNewMoreViewController::parsResponseWithData(const Bytes& data, int)
{
    showRefesh(false);
    if (!parsResponseData(data)) {
        // A failed reply still ends the pull, so the list does not look busy for ever.
        m_downRefresh->endRefresh();
        return;
    }
    // Only a live reply that parsed gets here. Cached bytes go straight to parsResponseData and so
    // never count as something new to save.
    m_data = data;
}

void RMQTNewMoreViewController::requestErrorWithError(const NSError& error)
{
    KAVViewControllers::requestErrorWithError(error);
    // The control exists only from viewDidLoad on, so an error before that has nothing to end.
    if (m_downRefresh)
        m_downRefresh->endRefresh();
}

// The checks come before any member changes, so a bad reply leaves the old titles and rows on
// screen. On success it ends the pull and reloads the table, so both controls must exist, which
// viewDidLoad sees to.
bool RMQTNewMoreViewController::parsResponseData(const Bytes& data)
{
    auto set = RMQTZXViewController::quoteSetOfReply(data);
    if (!set || frameStatus != 0)
        return false;
    m_hqrs = set;
    m_titleArray = { "最近", rankingTitle(m_hqDBFields, m_bAscending) };
    m_dataInfoArray.clear();
    for (set->fetchFirst(); !set->isEOF(); set->fetchNext()) {
        NewHQRow row;
        row.name = set->toStringWithFieldName("name").value_or("");
        row.code = set->toStringWithFieldName("code").value_or("");
        row.exchid = set->toStringWithFieldName("exchid").value_or("");
        row.classid = set->toStringWithFieldName("classid").value_or("");
        const double zdf = quoteFieldFloat(*set, "zdf");
        row.color[0] = riseFallColor(zdf);
        // Only market 3 takes its decimals from the precision field, so 5.125 with precision 3
        // reads 5.125; the other markets are fixed at two decimals.
        row.zjcj = m_iMarket == 3 ? getFloatChangeStr(set->toIntWithFieldName("precision"), quoteFieldFloat(*set, "zjcj"))
                                  : stringWithFormat("%.2f", quoteFieldFloat(*set, "zjcj"));
        // Turnover and amplitude carry no sign, and white as the second colour tells the cell to
        // draw no filled box.
        if (m_hqDBFields == 27 || m_hqDBFields == 22) {
            row.change = numberText(*set, m_hqDBFields == 27 ? "hsl" : "zhf") + "%";
            row.color[1] = UIColor::whiteColor();
        } else {
            // The plus is added by hand because %.2f writes only a minus: 1.5 becomes +1.50%, -0.5
            // becomes -0.50% and 0 stays 0.00%.
            row.change = (zdf > 0 ? "+" : "") + stringWithFormat("%.2f", zdf) + "%";
            row.color[1] = riseFallColor(zdf);
        }
        m_dataInfoArray.push_back(std::move(row));
    }
    m_downRefresh->endRefresh();
    m_tableview->reloadData();
    return true;
}

std::string RMQTNewMoreViewController::getFloatChangeStr(int64_t precision, double number)
{
    return precisionPriceText(precision, number);
}

// MARK: Cache

void RMQTNewMoreViewController::bExistsMoreHQData()
{
    if (!m_sDataKey)
        return;
    auto config = KAVUIFactory::GetCfg();
    if (!config)
        return;
    if (auto entry = config->dictionaryForKey(*m_sDataKey)) {
        const Value& cached = (*entry)[cacheSubKey(m_hqDBFields, m_bAscending)];
        // A list kind that was never saved holds the empty bytes from the set-up below and is
        // skipped.
        if (cached.data() && !cached.data()->empty())
            parsResponseData(*cached.data());
        return;
    }
    // On first use of a market all four sub-keys are written empty. saveMoreHQData only fills an
    // existing dictionary, so without this step it would have nowhere to store a reply.
    ValueDictionary entry;
    for (const char* key : { "zfb", "dfb", "zfbonce", "hsl" })
        entry.set(key, Value(Bytes()));
    config->set(*m_sDataKey, Value(std::move(entry)));
    KAVUIFactory::SaveConfig(config);
}

void RMQTNewMoreViewController::saveMoreHQData()
{
    if (!m_sDataKey || !m_data)
        return;
    auto config = KAVUIFactory::GetCfg();
    if (!config)
        return;
    Value* entry = config->find(*m_sDataKey);
    if (!entry || !entry->dictionaryValue())
        return;
    entry->dictionaryValue()->set(cacheSubKey(m_hqDBFields, m_bAscending), Value(*m_data));
    KAVUIFactory::SaveConfig(config);
}

// MARK: Table

std::shared_ptr<UIView> RMQTNewMoreViewController::viewForHeaderInSection(UITableView& tableView, int)
{
    const double width = tableView.frame().size.width;
    // The name column uses the same nameColumnWidth call as the cells, so the header lines up with
    // the rows. The rest is halved: with a width of 375 and L at 135, each column gets 120.
    const double L = RMQTNewTableViewCell::nameColumnWidth(UIScreen::mainScreen().bounds().size.width);
    const double column = (width - L) / 2;
    auto header = std::make_shared<UIView>(CGRectMake(0, 0, width, 30));
    // Before a live or cached list has been parsed there are no titles, and the header shows its
    // three coloured labels without text.
    const bool titled = m_titleArray.size() >= 2;
    const struct {
        double x, width, white;
        std::string text;
    } columns[] = {
        { 0, L, 238, "名称代码" },
        { L, column, 246, "最近" },
        { L + column, column, 246, titled ? m_titleArray[1] : std::string() },
    };
    for (const auto& c : columns) {
        auto label = std::make_shared<UILabel>(CGRectMake(c.x, 0, c.width, 30));
        label->setBackgroundColor(UIColor::colorWithWhite(c.white / 255.0));
        label->setTextAlignment(NSTextAlignmentCenter);
        label->setFont(UIFont::systemFontOfSize(15));
        label->setTextColor(UIColor::colorWithWhite(0.2));
        if (titled)
            label->setText(c.text);
        header->addSubview(label);
    }
    return header;
}

std::shared_ptr<UITableViewCell> RMQTNewMoreViewController::cellForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath)
{
    auto cell = std::dynamic_pointer_cast<RMQTNewTableViewCell>(tableView.dequeueReusableCellWithIdentifier("newHQCell"));
    if (!cell) {
        cell = std::make_shared<RMQTNewTableViewCell>(UITableViewCellStyle::Default, "newHQCell");
        CGRect frame = cell->frame();
        frame.size.height = RMQTNewTableViewCell::kRowHeight;
        cell->setFrame(frame);
    }
    cell->initUI(m_iMarket, m_iMarket == 3 || m_iMarket == 6);
    if (size_t(indexPath.row) < m_dataInfoArray.size())
        cell->setLabelValue(m_dataInfoArray[size_t(indexPath.row)], indexPath.row);
    if (m_b3DTouch && m_previewSources.addSource(cell))
        registerForPreviewingWithDelegate(std::static_pointer_cast<UIViewControllerPreviewingDelegate>(self()), cell);
    return cell;
}

void RMQTNewMoreViewController::didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath)
{
    tableView.deselectRowAtIndexPath(indexPath, true);
    // A tap during a drag is ignored, and so is a row that a reload has meanwhile removed.
    if (tableView.isDragging() || size_t(indexPath.row) >= m_dataInfoArray.size())
        return;
    newHQIBAction(m_dataInfoArray[size_t(indexPath.row)]);
}

void RMQTNewMoreViewController::newHQIBAction(const NewHQRow& row)
{
    openStockDetail(marketListStock(row.name, row.code, row.exchid, row.classid));
}

void RMQTNewMoreViewController::clickAtIndex(RMQTTableView&, int index)
{
    if (!m_hqrs || index < 0 || index >= m_hqrs->rowsAffected())
        return;
    m_hqrs->moveToIndex(index);
    openStockDetail(marketListStock(m_hqrs->toStringWithFieldName("name").value_or(""), m_hqrs->toStringWithFieldName("code").value_or(""),
        m_hqrs->toStringWithFieldName("exchid").value_or(""), m_hqrs->toStringWithFieldName("classid").value_or("")));
}

// MARK: Peeks

std::shared_ptr<UIViewController> RMQTNewMoreViewController::viewControllerForLocation(UIViewControllerPreviewing& context, CGPoint)
{
    if (isStockPeek(presentedViewController().get()))
        return nullptr;
    auto cell = std::dynamic_pointer_cast<UITableViewCell>(context.sourceView());
    auto indexPath = cell ? m_tableview->indexPathForCell(cell.get()) : std::nullopt;
    if (!indexPath || size_t(indexPath->row) >= m_dataInfoArray.size())
        return nullptr;
    // Remembered for commitViewController, which is given no row of its own.
    m_indexPathTemp = indexPath;
    const NewHQRow& row = m_dataInfoArray[size_t(indexPath->row)];
    return makeStockScreen("RMQTKLinePeekViewController", marketListStock(row.name, row.code, row.exchid, row.classid));
}

void RMQTNewMoreViewController::commitViewController(UIViewControllerPreviewing&, const std::shared_ptr<UIViewController>&)
{
    if (!m_indexPathTemp)
        return;
    // A firm press ends like a tap, so the row is checked again in case the list shrank while the
    // peek was up. The path is cleared afterwards, and a second commit does nothing.
    didSelectRowAtIndexPath(*m_tableview, *m_indexPathTemp);
    m_indexPathTemp.reset();
}
