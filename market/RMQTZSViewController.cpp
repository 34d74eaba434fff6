/*
 * Shows the quote table that a menu entry's link describes. Each appearance sends the link's
 * parameters with kFields added, and the reply is kept in m_hqrs while its records become table
 * rows. Taps and force-touch previews come back as row numbers that are used directly as record
 * numbers in m_hqrs, so the table and the set have to be replaced together and stay in the same
 * order.
 */
#include "market/RMQTZSViewController.h"

#include "market/MarketLists.h"
#include "market/RMQTZXViewController.h"
#include "network/KAVUIFactory.h"
#include "network/LinkParameters.h"
#include "platform/graphics/UIImage.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UIScreen.h"
#include "shell/AppDelegate.h"
#include "shell/RMQTNavigationController.h"
#include "shell/ShellNeighbours.h"

namespace {

UIColor grey()
{
    return UIColor::colorWithPatternImage(UIImage::imageNamed("stocklist_bg_grey.png"));
}

// Red, green or grey as the field is above, below or at the previous close; grey when the field is zero.
UIColor tileCloseColour(const RMQTTCRS& set, std::string_view field)
{
    auto value = set.toRMQTFloatWithFieldName(field);
    return RMQTFloatIsNonZero(value) ? KAVUIFactory::GetRMQTHQColor(value, set.toRMQTFloatWithFieldName("zrsp")) : grey();
}

// Red, green or grey by the sign of the field.
UIColor signColour(const RMQTTCRS& set, std::string_view field)
{
    return KAVUIFactory::GetRMQTHQColor(set.toRMQTFloatWithFieldName(field), std::nullopt);
}

// A field without a number gives an empty text rather than 0.
std::string numberText(const RMQTTCRS& set, int64_t index, bool money = false)
{
    auto value = set.toRMQTFloatAtIndex(index);
    if (!value)
        return std::string();
    return money ? value->toMoney() : value->toString();
}

}

// A missing menu, or a link that cannot be parsed or has no parameters, gives nothing, and
// buildRequestString passes that on.
std::optional<std::string> menuLinkRequest(const KAVMenu* menu)
{
    if (!menu)
        return std::nullopt;
    auto parameters = parseLinkParameters(menu->link());
    if (!parameters || parameters->empty())
        return std::nullopt;
    return toParamtersWithSepretor(*parameters, "&");
}

void RMQTZSViewController::viewDidLoad()
{
    KAVViewControllers::viewDidLoad();
    setNavigationBackButton();
    setNavigationRightButtons2(true);
    m_index = -1;
    const CGRect screen = UIScreen::mainScreen().bounds();
    m_tableView = std::make_shared<RMQTTableView>(CGRectMake(0, 0, screen.size.width, screen.size.height - 20 - 44));
    m_tableView->setDelegate(std::static_pointer_cast<RMQTTableViewDelegate>(sharedAs<RMQTZSViewController>()));
    m_tableView->showTitleArrow(false);
    m_tableView->setTileAligmentCenter(true);
    m_tableView->setM_flagForAllTitleAliment(1);
    m_tableView->setSecondeColBackGround(true);
    m_tableView->setTitleName("名称代码");
    view()->addSubview(m_tableView);
}

void RMQTZSViewController::viewWillAppear(bool animated)
{
    KAVViewControllers::viewWillAppear(animated);
    makeRequest();
    // This runs on each appearance; the stored m_previewing keeps the table from being registered
    // a second time.
    if (traitCollection().forceTouchCapability == UIForceTouchCapability::Available && !m_previewing)
        m_previewing = registerForPreviewingWithDelegate(
            std::static_pointer_cast<UIViewControllerPreviewingDelegate>(sharedAs<RMQTZSViewController>()), m_tableView);
}

void RMQTZSViewController::viewWillDisappear(bool animated)
{
    m_tableView->restoreSlidePoint();
    KAVViewControllers::viewWillDisappear(animated);
}

std::optional<std::string> RMQTZSViewController::buildRequestString()
{
    auto request = menuLinkRequest(myMenu.get());
    if (!request)
        return std::nullopt;
    return *request + kFields;
}

void RMQTZSViewController::parsResponseWithData(const Bytes& data, int)
{
    showRefesh(false);
    // On an unusable reply the old rows and the old m_hqrs both stay, so taps still find the right
    // stock.
    auto set = RMQTZXViewController::quoteSetOfReply(data);
    if (!set)
        return;
    m_tableView->RemoveAllContents();
    m_hqrs = set;
    // The last three fields (code list ids 32, 1, 2) are read but not shown.
    const int64_t last = int64_t(set->fieldCount()) - 4;
    // With 14 fields, numbered 0 to 13, last is 10 and fields 11 to 13 are left out. Fields 0 and
    // 10 go to appendRowItems separately, so both loops start at 1 and skip 10; skipping different
    // fields would shift the titles against the cells.
    std::vector<std::string> titles;
    for (int64_t i = 1; i <= last; ++i) {
        if (i == 10)
            continue;
        std::string title = i == 2 ? "涨幅" : i == 4 ? "成交量" : i == 5 ? "成交额" : set->getFieldDescAtIndex(i);
        if (!title.empty())
            titles.push_back(title);
    }
    m_tableView->appendTopTitles(titles);
    for (set->fetchFirst(); !set->isEOF(); set->fetchNext()) {
        std::vector<std::string> texts;
        std::vector<UIColor> colours;
        for (int64_t i = 1; i <= last; ++i) {
            // Fields 4 and 5, titled 成交量 and 成交额 above, are written in money form.
            std::string text = numberText(*set, i, i == 4 || i == 5);
            UIColor colour = grey();
            // Texts are taken by position but colours by field name, so the request must keep zjcj
            // at 1, zdf at 2, zhd at 3 and jrkp, zgcj and zdcj at 7 to 9.
            switch (i) {
            case 1: colour = tileCloseColour(*set, "zjcj"); break;
            case 2:
                // Only a rise needs a sign added, since a negative number brings its own: 1.25
                // becomes "+1.25%" and -0.8 becomes "-0.8%".
                text = (RMQTFloatCompare(set->toRMQTFloatWithFieldName("zdf"), std::nullopt) > 0 ? "+" : "") + text + "%";
                colour = signColour(*set, "zdf");
                break;
            case 3:
                text = (RMQTFloatCompare(set->toRMQTFloatWithFieldName("zhd"), std::nullopt) > 0 ? "+" : "") + text;
                colour = signColour(*set, "zhd");
                break;
            case 7: colour = tileCloseColour(*set, "jrkp"); break;
            case 8: colour = tileCloseColour(*set, "zgcj"); break;
            case 9: colour = tileCloseColour(*set, "zdcj"); break;
            // This continues the for loop, so neither a text nor a colour is added; a break would
            // add an extra cell to the row.
            case 10: continue;
            default: break;
            }
            texts.push_back(text);
            colours.push_back(colour);
        }
        m_tableView->appendRowItems(texts, int(set->toIntWithFieldName("exchid")), set->toStringAtIndex(0).value_or(""),
            set->toStringAtIndex(10).value_or(""), colours);
    }
    m_tableView->SetcolumnArrayWidth();
    m_tableView->setappendTopTitles(titles);
    m_tableView->SetSortedTitle(0);
    m_tableView->loadData();
}

void RMQTZSViewController::clickAtIndex(RMQTTableView& tableView, int index)
{
    if (tableView.contentView()->isDragging())
        return;
    // With a stock detail already on the main stack, a second quick tap does not open another.
    if (stockDetailOnMainStack())
        return;
    if (!m_hqrs || index < 0 || index >= m_hqrs->rowsAffected())
        return;
    // The set has one current record, which the loop in parsResponseWithData and the preview also
    // move, so it is positioned right before the fields are read.
    m_hqrs->moveToIndex(index);
    openStockDetail(marketListStock(m_hqrs->toStringWithFieldName("name").value_or(""), m_hqrs->toStringWithFieldName("code").value_or(""),
        m_hqrs->toStringWithFieldName("exchid").value_or(""), m_hqrs->toStringWithFieldName("classid").value_or("")));
}

std::shared_ptr<UIViewController> RMQTZSViewController::viewControllerForLocation(UIViewControllerPreviewing&, CGPoint location)
{
    if (isStockPeek(presentedViewController().get()) || !m_hqrs)
        return nullptr;
    const CGPoint inRows = m_tableView->convertPointToView(location, m_tableView->contentView().get());
    // Points above the first row must be refused before the division: the conversion to int cuts
    // towards zero, so -0.5 of a row would become row 0. Below that, 2.5 row heights gives row 2.
    if (inRows.y < 0)
        return nullptr;
    const int row = int(inRows.y / RMQTTableView::kRowHeight);
    if (row >= m_hqrs->rowsAffected())
        return nullptr;
    // Remembered for commitViewController, which is not told the row.
    m_index = row;
    m_hqrs->moveToIndex(row);
    return makeStockScreen("RMQTKLinePeekViewController",
        marketListStock(m_hqrs->toStringWithFieldName("name").value_or(""), m_hqrs->toStringWithFieldName("code").value_or(""),
            m_hqrs->toStringWithFieldName("exchid").value_or(""), m_hqrs->toStringWithFieldName("classid").value_or("")));
}

void RMQTZSViewController::commitViewController(UIViewControllerPreviewing&, const std::shared_ptr<UIViewController>&)
{
    // The range is checked again because a reply may have replaced m_hqrs since the preview began.
    // The previewed controller is not used; the stock is opened the way a tap would open it.
    if (m_hqrs && m_index >= 0 && m_index < m_hqrs->rowsAffected()) {
        clickAtIndex(*m_tableView, int(m_index));
        m_index = -1;
    }
}
