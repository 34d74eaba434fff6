/*
 * Shows a server-defined table of indices without fixed columns: the field descriptions of the
 * reply become the titles and its records become the rows. Each appearance sends the request of
 * the menu item, and each readable reply replaces the grid's whole content. The first field names
 * the row, and the other fields become cells, each with a text and a background colour.
 */
#include "market/RMQTGlobalMarketViewController.h"

#include "market/RMQTZSViewController.h"
#include "market/RMQTZXViewController.h"
#include "network/RMQTTCRS.h"
#include "network/RecordSetDecoder.h"
#include "platform/graphics/UIImage.h"
#include "platform/ui/UIScreen.h"

#include <cstdlib>

void RMQTGlobalMarketViewController::viewDidLoad()
{
    KAVViewControllers::viewDidLoad();
    setNavigationBackButton();
    setNavigationRightButtons2(true);
    const CGRect screen = UIScreen::mainScreen().bounds();
    // Created before any request, because viewWillAppear asks only after the view has loaded and
    // the reply handler writes straight into this grid.
    m_tableView = std::make_shared<RMQTTableView>(CGRectMake(0, 0, screen.size.width, screen.size.height - 20 - 44));
    m_tableView->setMyTableFirstColType(1);
    m_tableView->setTitleName("指数名称");
    m_tableView->showTitleArrow(false);
    m_tableView->setTileAligmentCenter(true);
    m_tableView->setM_flagForAllTitleAliment(1);
    m_tableView->setSecondeColBackGround(true);
    m_tableView->setDelegate(std::static_pointer_cast<RMQTTableViewDelegate>(sharedAs<RMQTGlobalMarketViewController>()));
    view()->addSubview(m_tableView);
}

void RMQTGlobalMarketViewController::viewWillAppear(bool animated)
{
    KAVViewControllers::viewWillAppear(animated);
    makeRequest();
}

void RMQTGlobalMarketViewController::viewWillDisappear(bool animated)
{
    m_tableView->restoreSlidePoint();
    KAVViewControllers::viewWillDisappear(animated);
}

std::optional<std::string> RMQTGlobalMarketViewController::buildRequestString()
{
    return menuLinkRequest(myMenu.get());
}

void RMQTGlobalMarketViewController::parsResponseWithData(const Bytes& data, int)
{
    // Runs before the reply is checked, so a reply that can't be read gets it as well.
    showRefesh(false);
    auto set = RMQTZXViewController::quoteSetOfReply(data);
    if (!set)
        return;
    // Reached only with a readable reply, so a failed one leaves the earlier rows on screen.
    m_tableView->RemoveAllContents();
    const int64_t count = set->fieldCount();
    std::vector<std::string> titles;
    for (int64_t i = 0; i < count; ++i) {
        const std::string description = set->getFieldDescAtIndex(i);
        // A field described by nothing or by "-" adds no title.
        if (description.empty() || description == "-")
            continue;
        // The first field's title belongs to the name column and is set on its own; if it was
        // skipped above, the title set earlier stays.
        if (i == 0)
            m_tableView->setTitleName(description);
        else
            titles.push_back(description);
    }
    const UIColor red = UIColor::colorWithPatternImage(UIImage::imageNamed("stocklist_bg_red.png"));
    const UIColor green = UIColor::colorWithPatternImage(UIImage::imageNamed("stocklist_bg_green.png"));
    const UIColor grey = UIColor::colorWithPatternImage(UIImage::imageNamed("stocklist_bg_grey.png"));
    for (set->fetchFirst(); !set->isEOF(); set->fetchNext()) {
        // Texts and colours grow in step, one entry of each per field after the first: a reply
        // with 5 fields gives four of both. The name in field 0 is passed separately to
        // appendRowItems.
        std::vector<std::string> texts;
        std::vector<UIColor> colours;
        for (int64_t i = 1; i < count; ++i) {
            // Numbers travel as fixed-point wire integers: their text is the number they stand for.
            auto field = set->fieldDescAtIndex(i);
            auto number = field && RecordSetDecoder::isNumberType(field->fieldType) ? set->toRMQTFloatAtIndex(i) : std::nullopt;
            // Fields that are not numbers, and numbers that give no value, fall back to their
            // plain text, or to an empty one.
            std::string text = number ? number->toString() : set->toStringAtIndex(i).value_or("");
            UIColor colour = grey;
            // Field 2 is shown as a signed percentage and is the only one coloured by its value. A
            // text of 1.25 becomes "+1.25%" on red and -0.4 becomes "-0.4%" on green. The test is
            // strictly above zero, so 0 takes the green branch without a plus sign. The number is
            // read before the sign and "%" are added.
            if (i == 2) {
                const bool up = std::strtod(text.c_str(), nullptr) > 0;
                text = (up ? "+" : "") + text + "%";
                colour = up ? red : green;
            }
            texts.push_back(text);
            colours.push_back(colour);
        }
        m_tableView->appendRowItems(texts, int(set->toIntWithFieldName("exchid")), set->toStringAtIndex(0).value_or(""), "", colours);
    }
    // Comes after the loop, when the grid already holds all rows of the reply.
    m_tableView->SetcolumnArrayWidth();
    m_tableView->setappendTopTitles(titles);
    m_tableView->SetSortedTitle(0);
    m_tableView->loadData();
}
