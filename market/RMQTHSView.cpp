/*
 * Draws one market as a grouped table: section 0 is a single row of index tiles, the others are
 * ranking lists that fold when their header is tapped. ParsResponseWithData turns replies into
 * m_tiles and m_lists and reloads the table, whose callbacks take their rows from those stores.
 * Lists are numbered 1 to 4 by kind, and listOfSection maps a section to its kind because some
 * pages leave one list out. Taps and peeks go back through the same stores to find the stock to
 * open.
 */
#include "market/RMQTHSView.h"

#include "market/MarketLists.h"
#include "market/RMQTIndexTableViewCell.h"
#include "market/RMQTNewMoreViewController.h"
#include "network/KAVMainNavigation.h"
#include "network/KAVStock.h"
#include "network/KAVUIFactory.h"
#include "network/RMQTTCRS.h"
#include "platform/graphics/UIImage.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIImageView.h"
#include "platform/foundation/StringFormat.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIScreen.h"
#include "platform/ui/UITapGestureRecognizer.h"
#include "platform/ui/UIViewController.h"
#include "uikit/RMQTMyRefreshControl.h"

#include <cmath>
#include <cstdlib>

namespace {

// UIKit's grouped tables replace a zero header height with a default one, so a value just above
// zero is needed to make a header vanish.
constexpr double kNoHeight = 0.000001;

}

// initUI hands the page out as delegate and data source through sharedAs, which needs an owning
// shared_ptr, so it has to run after make_shared and not in the constructor.
std::shared_ptr<RMQTHSView> RMQTHSView::initWithFrame(const CGRect& frame, int64_t flag)
{
    auto page = std::make_shared<RMQTHSView>(frame, flag);
    page->initUI();
    return page;
}

RMQTHSView::RMQTHSView(const CGRect& frame, int64_t flag)
    : UIView(frame)
    , m_flag(flag)
{
    setBackgroundColor(UIColor::whiteColor());
}

void RMQTHSView::initUI()
{
    m_titles = { "指数", "涨幅榜", "跌幅榜", "换手率榜", "振幅榜" };
    // Without 换手率榜 the amplitude list moves from section 4 to section 3, which listOfSection
    // allows for.
    if (m_flag != 0)
        m_titles.erase(m_titles.begin() + 3);
    // These ids must be among those the request asks for, or the tiles show their fallback texts.
    m_arrayDataNum = { 1, 2, 3, 4, 11, 16, 20, 21, 22, 27 };
    // All sections start open, and equal arrays mean no arrow turns when the headers are first
    // drawn.
    m_bszSwitchSection.fill(true);
    m_bszSwitchSectionLast.fill(true);
    m_iszListNumber[0] = 1;

    const CGRect bounds = this->bounds();
    m_tableView = std::make_shared<UITableView>(CGRectMake(2, 0, bounds.size.width - 4, bounds.size.height), UITableViewStyle::Grouped);
    m_tableView->setBackgroundColor(UIColor::clearColor());
    m_tableView->setShowsVerticalScrollIndicator(false);
    m_tableView->setSeparatorStyle(UITableViewCellSeparatorStyle::None);
    auto self = sharedAs<RMQTHSView>();
    m_tableView->setDelegate(std::static_pointer_cast<UITableViewDelegate>(self));
    m_tableView->setDataSource(std::static_pointer_cast<UITableViewDataSource>(self));
    addSubview(m_tableView);

    m_downRefresh = std::make_shared<RMQTMyRefreshControl>();
    m_downRefresh->addTarget(this, &RMQTHSView::downRefresh);
    m_tableView->addSubview(m_downRefresh);
}

void RMQTHSView::downRefresh()
{
    if (m_downMakeRequest)
        m_downMakeRequest();
}

// MARK: Replies

ValueDictionary RMQTHSView::indexTile(const RMQTTCRS& set) const
{
    ValueDictionary tile;
    for (int64_t id : m_arrayDataNum) {
        auto value = KAVUIFactory::GetFeildValuByTitleNum(id, set);
        const std::string text = value.value_or("-");
        switch (id) {
        case 3: tile.set("code", Value(text)); break;
        case 4: tile.set("name", Value(text)); break;
        case 11: tile.set("Yesterday", Value(text)); break;
        case 16: tile.set("Latest", Value(text)); break;
        case 20:
            // Rounds to two places, 3.456 becoming 3.46; without a value the key is left out.
            if (value)
                tile.set("RiseOrFall", Value(stringWithFormat("%.2f", std::strtod(value->c_str(), nullptr))));
            break;
        case 21: {
            // The plus sign is added for gains only, as a minus is already in the text: 1.25 gives
            // +1.25%, -0.40 gives -0.40%. The threshold keeps zero without a sign.
            const std::string v = value.value_or("0.00");
            const std::string per = (std::strtod(v.c_str(), nullptr) > 0.000001 ? "+" : "") + v + "%";
            tile.set("RiseOrFallPer", Value(per));
            tile.set("Color", Value(per));
            break;
        }
        case 22: tile.set("Amplitude", Value(value.value_or("0.00") + "%")); break;
        default: break;
        }
    }
    // A Hong Kong index not traded yet shows its previous close, unchanged and grey.
    if (m_flag == 2) {
        // A missing price was stored as a dash, which strtod reads as 0, so it is treated as
        // untraded too.
        const double latest = std::strtod(tile["Latest"].toString().c_str(), nullptr);
        if (latest > -0.000001 && latest < 0.000001) {
            tile.set("Latest", tile["Yesterday"]);
            tile.set("RiseOrFall", Value("0.00"));
            tile.set("RiseOrFallPer", Value("0.00%"));
            tile.set("Color", Value("0.0"));
        }
    }
    // Read by name, not through the numbered fields; together with name and code they identify the
    // stock when a tile is opened.
    tile.set("exchid", Value(set.toStringWithFieldName("exchid").value_or("")));
    tile.set("classid", Value(set.toStringWithFieldName("classid").value_or("")));
    return tile;
}

std::string RMQTHSView::getFloatChangeStr(int64_t precision, double number)
{
    return precisionPriceText(precision, number);
}

NewHQRow RMQTHSView::rankingRow(const RMQTTCRS& set, int64_t kind) const
{
    // The lists share the same name, code and price handling; kind selects the figure put into
    // change and the second colour.
    NewHQRow row;
    row.exchid = set.toStringWithFieldName("exchid").value_or("");
    row.classid = set.toStringWithFieldName("classid").value_or("");
    row.name = set.toStringWithFieldName("name").value_or("");
    row.code = set.toStringWithFieldName("code").value_or("");
    // Market 3 formats the price with the precision given by the record itself; the others take
    // the number's own text, or an empty string when the field is missing.
    if (m_iMarket == 3) {
        row.zjcj = getFloatChangeStr(set.toIntWithFieldName("precision"), quoteFieldFloat(set, "zjcj"));
    } else {
        auto latest = set.toRMQTFloatWithFieldName("zjcj");
        row.zjcj = latest ? latest->toString() : std::string();
    }
    const double zdf = quoteFieldFloat(set, "zdf");
    // The first colour follows zdf in every list, also where the figure shown is turnover or
    // amplitude.
    const UIColor colour = riseFallColor(zdf);
    switch (kind) {
    case 1:
    case 2:
        row.change = (zdf > 0.000001 ? "+" : "") + stringWithFormat("%.2f%%", zdf);
        row.color = { colour, colour };
        break;
    case 3:
        row.change = stringWithFormat("%.2f%%", quoteFieldFloat(set, "hsl"));
        row.color = { colour, UIColor::whiteColor() };
        break;
    default:
        row.change = stringWithFormat("%.2f%%", quoteFieldFloat(set, "zhf"));
        row.color = { colour, UIColor::whiteColor() };
        break;
    }
    return row;
}

void RMQTHSView::ParsResponseWithData(const Bytes& data, int64_t order)
{
    auto sets = RMQTTCRS::buildMuTableRMQTTCRSWithData(data);
    if (order == 0) {
        if (sets.empty())
            return;
        m_tcrsStringData = sets[0];
        ValueArray tiles;
        for (m_tcrsStringData->fetchFirst(); !m_tcrsStringData->isEOF(); m_tcrsStringData->fetchNext())
            tiles.push_back(Value(indexTile(*m_tcrsStringData)));
        updateDataSource(std::move(tiles));
        m_tableView->reloadData();
        return;
    }
    // Set k holds list k + 1, so the first is 涨幅榜, and the loop stops at the four lists there is
    // room for. Lists without a set in the reply keep their old rows.
    for (size_t k = 0; k < sets.size() && k < 4; ++k) {
        auto& set = *sets[k];
        m_tcrsStringData = sets[k];
        std::vector<NewHQRow> rows;
        for (set.fetchFirst(); !set.isEOF(); set.fetchNext())
            rows.push_back(rankingRow(set, int64_t(k + 1)));
        updateDataSource(std::move(rows), int64_t(k + 1));
    }
    // The ranking is the last request of a cycle, so the spinner ends here and not with the index
    // quotes.
    m_downRefresh->endRefresh();
    m_tableView->reloadData();
}

void RMQTHSView::updateDataSource(ValueArray tiles)
{
    m_tiles = std::move(tiles);
}

void RMQTHSView::updateDataSource(std::vector<NewHQRow> rows, int64_t kind)
{
    if (kind < 1 || kind > 4)
        return;
    // Slot 0 of the counts belongs to the tiles, so kind is used as it is here but shifted by one
    // for m_lists: kind 3 goes to count 3 and list slot 2. Count and rows must change together.
    m_iszListNumber[size_t(kind)] = int64_t(rows.size());
    m_lists[size_t(kind - 1)] = std::move(rows);
}

// MARK: Table

int64_t RMQTHSView::listOfSection(int section) const
{
    // With flag 1, section 3 gives list 4 and list 3 is not shown; with flag 0 section and list
    // agree.
    if (section <= 0)
        return 0;
    // The four-section pages show the amplitude list in section 3.
    if (m_flag != 0 && section == 3)
        return 4;
    return section;
}

int RMQTHSView::numberOfSectionsInTableView(UITableView&)
{
    return int(m_titles.size());
}

int RMQTHSView::numberOfRowsInSection(UITableView&, int section)
{
    if (section == 0)
        return 1;
    // A folded section reports no rows, but its list is kept, so opening it needs no request.
    if (section >= int(m_titles.size()) || !m_bszSwitchSection[size_t(section)])
        return 0;
    return int(m_iszListNumber[size_t(listOfSection(section))]);
}

double RMQTHSView::heightForRowAtIndexPath(UITableView&, const NSIndexPath& indexPath)
{
    // Section 0 has its one row even on a page without indices, so the row is shrunk instead of
    // removed.
    if (indexPath.section == 0)
        return m_bShowindex ? kTileRowHeight : kNoHeight;
    return RMQTNewTableViewCell::kRowHeight;
}

double RMQTHSView::heightForHeaderInSection(UITableView&, int section)
{
    return section == 0 ? kNoHeight : kHeaderHeight;
}

const NewHQRow* RMQTHSView::rowAt(const NSIndexPath& indexPath) const
{
    // The pointer leads into m_lists and is valid until that list is next replaced. Section 0 and
    // rows past the end give null.
    const int64_t kind = listOfSection(indexPath.section);
    if (kind < 1 || kind > 4)
        return nullptr;
    const auto& rows = m_lists[size_t(kind - 1)];
    return indexPath.row >= 0 && size_t(indexPath.row) < rows.size() ? &rows[size_t(indexPath.row)] : nullptr;
}

std::shared_ptr<UITableViewCell> RMQTHSView::cellForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath)
{
    // A separate identifier per section keeps tile cells and ranking cells out of each other's
    // reuse queue.
    const std::string identifier = "RMQTNewTableViewCell" + std::to_string(indexPath.section);
    if (indexPath.section == 0) {
        if (!m_bShowindex) {
            auto cell = std::make_shared<UITableViewCell>(UITableViewCellStyle::Default, identifier);
            cell->setFrame(CGRectMake(0, 0, kNoHeight, kNoHeight));
            return cell;
        }
        auto cell = std::dynamic_pointer_cast<RMQTIndexTableViewCell>(tableView.dequeueReusableCellWithIdentifier(identifier));
        if (!cell)
            cell = std::make_shared<RMQTIndexTableViewCell>(UITableViewCellStyle::Default, identifier, kTileRowHeight);
        cell->setSelectionStyle(UITableViewCellSelectionStyle::None);
        if (!m_tiles.empty())
            cell->setCellData(m_tiles);
        registerPreview(cell);
        return cell;
    }
    auto cell = std::dynamic_pointer_cast<RMQTNewTableViewCell>(tableView.dequeueReusableCellWithIdentifier(identifier));
    if (!cell) {
        cell = std::make_shared<RMQTNewTableViewCell>(UITableViewCellStyle::Default, identifier);
        cell->setFrame(CGRectMake(0, 0, tableView.frame().size.width, RMQTNewTableViewCell::kRowHeight));
        cell->initUI(m_iMarket, m_iMarket == 6 || m_iMarket == 3);
    }
    cell->setSelectionStyle(UITableViewCellSelectionStyle::None);
    if (auto row = rowAt(indexPath))
        cell->setLabelValue(*row, indexPath.row);
    registerPreview(cell);
    return cell;
}

void RMQTHSView::registerPreview(const std::shared_ptr<UIView>& cell)
{
    // Needs a living owner and a device with force touch; without either the cells simply have no
    // peeks.
    auto controller = m_controllerTemp.lock();
    if (!controller || UITraitCollection().forceTouchCapability != UIForceTouchCapability::Available)
        return;
    // Reused cells pass here again and again; one that addSource turns down is not registered a
    // second time.
    if (!m_previewSources.addSource(cell))
        return;
    controller->registerForPreviewingWithDelegate(std::static_pointer_cast<UIViewControllerPreviewingDelegate>(sharedAs<RMQTHSView>()), cell);
}

std::shared_ptr<UIView> RMQTHSView::viewForHeaderInSection(UITableView& tableView, int section)
{
    if (section == 0 || section >= int(m_titles.size()))
        return nullptr;
    const double width = tableView.frame().size.width;
    auto header = std::make_shared<UIView>(CGRectMake(0, 0, width, kHeaderHeight));
    header->setBackgroundColor(UIColor::colorWithWhite(238 / 255.0));
    header->setTag(section);

    const bool expanded = m_bszSwitchSection[size_t(section)];
    auto arrow = std::make_shared<UIImageView>(expanded ? CGRectMake(10, 12, 12.5, 8.125) : CGRectMake(15, 12, 8.125, 12.5));
    arrow->setImage(UIImage::imageNamed(expanded ? "arrow_expanded" : "jy_fk_jt"));
    arrow->setContentMode(UIViewContentMode::ScaleAspectFit);
    header->addSubview(arrow);

    auto title = std::make_shared<UILabel>(CGRectMake(25, 7, 100, 20));
    title->setText(m_titles[size_t(section)]);
    title->setTextColor(UIColor::colorWithWhite(84 / 255.0));
    title->setFont(UIFont::fontWithName("Helvetica-Bold", 13));
    header->addSubview(title);

    if (expanded) {
        auto more = UIButton::buttonWithType(UIButtonType::Custom);
        more->setFrame(CGRectMake(width - 50, 0, 50, kHeaderHeight));
        more->setTitle("更多", UIControlStateNormal);
        more->setTitleColor(UIColor::colorWithWhite(84 / 255.0), UIControlStateNormal);
        more->setTitleColor(UIColor::whiteColor(), UIControlStateHighlighted);
        more->titleLabel()->setFont(UIFont::fontWithName("Helvetica-Bold", 13));
        more->titleLabel()->setTextAlignment(NSTextAlignmentCenter);
        more->setTag(section);
        more->addTarget(this, &RMQTHSView::clickMoreButton, UIControlEventTouchUpInside);
        header->addSubview(more);
    }
    // The header is rebuilt with the final arrow image, so the turn runs from a quarter circle off
    // back to 0. Recording the state afterwards stops it from replaying when the header is merely
    // scrolled back into view.
    if (expanded != m_bszSwitchSectionLast[size_t(section)]) {
        CABasicAnimation rotate;
        rotate.keyPath = "transform.rotation.z";
        rotate.fromValue = expanded ? -M_PI / 2 : M_PI / 2;
        rotate.toValue = 0;
        rotate.duration = 0.3;
        rotate.repeatCount = 1;
        arrow->layer().addAnimation(rotate, "Rotate");
        m_bszSwitchSectionLast[size_t(section)] = expanded;
    }
    header->addGestureRecognizer(std::make_shared<UITapGestureRecognizer>(
        TargetAction<UIGestureRecognizer>(this, &RMQTHSView::clickSectionHeader)));
    return header;
}

void RMQTHSView::clickSectionHeader(UIGestureRecognizer* gesture)
{
    const int section = gesture && gesture->view() ? int(gesture->view()->tag()) : 0;
    if (section <= 0 || section >= int(m_titles.size()))
        return;
    // The old state has to be stored before the flip; the difference between the arrays is what
    // makes the rebuilt header play its turn.
    m_bszSwitchSectionLast[size_t(section)] = m_bszSwitchSection[size_t(section)];
    m_bszSwitchSection[size_t(section)] = !m_bszSwitchSection[size_t(section)];
    m_tableView->reloadSections({ section }, UITableViewRowAnimation::Fade);
}

void RMQTHSView::clickMoreButton(UIButton* button)
{
    const int tag = button ? int(button->tag()) : 0;
    if (tag <= 0 || tag >= int(m_titles.size()))
        return;
    // Presets for the amplitude list, which the switch leaves to its default. Lists 1 and 2 share
    // field 21 and differ in direction; on a four-section page tag 3 maps to list 4 and so keeps
    // field 22.
    int64_t field = 22;
    bool ascending = true;
    switch (listOfSection(tag)) {
    case 1: field = 21; break;
    case 2: field = 21; ascending = false; break;
    case 3: field = 27; break;
    default: break;
    }
    auto more = std::make_shared<RMQTNewMoreViewController>();
    more->setTitle(m_titles[size_t(tag)]);
    more->setM_bAscending(ascending);
    more->setM_hqDBFields(field);
    more->setM_iMarket(m_iMarket);
    pushControllerOnMainNavigation(more);
}

void RMQTHSView::didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath)
{
    // Ignores a touch that is part of scrolling, and the tile row, which has no ranking entry.
    if (tableView.isDragging() || indexPath.section == 0)
        return;
    if (auto row = rowAt(indexPath))
        newHQIBAction(*row);
}

void RMQTHSView::newHQIBAction(const NewHQRow& row)
{
    openStockDetail(marketListStock(row.name, row.code, row.exchid, row.classid));
}

// MARK: Peeks

std::shared_ptr<UIViewController> RMQTHSView::viewControllerForLocation(UIViewControllerPreviewing& context, CGPoint location)
{
    auto controller = m_controllerTemp.lock();
    if (controller && isStockPeek(controller->presentedViewController().get()))
        return nullptr;
    auto source = context.sourceView();
    std::shared_ptr<KAVStock> stock;
    if (std::dynamic_pointer_cast<RMQTIndexTableViewCell>(source)) {
        const double W = UIScreen::mainScreen().bounds().size.width;
        // The row is split into thirds of the screen: with W = 375, x = 130 falls in tile 1.
        const int64_t tile = location.x < W / 3 ? 0 : location.x < 2 * W / 3 ? 1 : 2;
        // Path or tile index is remembered for commitViewController; clearing the path marks this
        // peek as a tile.
        m_indexPathTemp.reset();
        m_index = tile;
        if (size_t(tile) >= m_tiles.size())
            return nullptr;
        const Value& t = m_tiles[size_t(tile)];
        stock = marketListStock(t["name"].toString(), t["code"].toString(), t["exchid"].toString(), t["classid"].toString());
    } else if (auto cell = std::dynamic_pointer_cast<RMQTNewTableViewCell>(source)) {
        auto indexPath = m_tableView->indexPathForCell(cell.get());
        const NewHQRow* row = indexPath ? rowAt(*indexPath) : nullptr;
        if (!row)
            return nullptr;
        // Takes precedence over a tile index left from an earlier peek, because
        // commitViewController tests the path first.
        m_indexPathTemp = indexPath;
        stock = marketListStock(row->name, row->code, row->exchid, row->classid);
    } else {
        return nullptr;
    }
    return makeStockScreen("RMQTKLinePeekViewController", stock);
}

void RMQTHSView::commitViewController(UIViewControllerPreviewing&, const std::shared_ptr<UIViewController>&)
{
    if (m_indexPathTemp) {
        auto indexPath = *m_indexPathTemp;
        // Goes through the normal row selection, so its dragging check applies as well.
        didSelectRowAtIndexPath(*m_tableView, indexPath);
        m_indexPathTemp.reset();
    } else if (m_index != -1) {
        // A reply may have changed the tiles while the peek was up, so the position is tested
        // again.
        if (size_t(m_index) < m_tiles.size()) {
            const Value& t = m_tiles[size_t(m_index)];
            openStockDetail(marketListStock(t["name"].toString(), t["code"].toString(), t["exchid"].toString(), t["classid"].toString()));
        }
        m_index = -1;
    }
}
