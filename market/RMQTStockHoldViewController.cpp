/*
 * Shows the holdings kept in RMQTMyHoldStore as a grid of live quotes under a band of three
 * totals. A load sets frameStatus to 0 and calls makeRequest; buildRequestString then asks for the
 * stored stocks, and parsResponseWithData hands the reply to parseList, which fills the grid and
 * works out the totals. The add panel uses the same request path with frameStatus 1 to 3, so that
 * field must still match the request when its reply arrives. The timer runs from viewWillAppear to
 * viewWillDisappear and reloads through shuaxingMyHold.
 */
#include "market/RMQTStockHoldViewController.h"

#include "market/HoldPanelParts.h"
#include "market/MarketLists.h"
#include "market/RMQTBKHQViewController.h"
#include "market/RMQTMyHoldStore.h"
#include "market/RMQTZXViewController.h"
#include "network/ApplicationFlags.h"
#include "network/KAVMainNavigation.h"
#include "network/KAVNetwork.h"
#include "network/KAVStock.h"
#include "network/KAVUIFactory.h"
#include "network/LinkParameters.h"
#include "network/SharedFunctions.h"
#include "platform/foundation/StringFormat.h"
#include "platform/graphics/UIImage.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIScreen.h"
#include "shell/ShellScreens.h"

#include <algorithm>
#include <cstdlib>
#include <set>

namespace {

// Red or green by sign; `atZero` at 0.
UIColor holdSignColour(double value, const UIColor& atZero)
{
    // NaN fails both tests and so takes the colour meant for zero.
    if (value > 0)
        return UIColor::colorWithPatternImage(UIImage::imageNamed("stocklist_bg_red.png"));
    if (value < 0)
        return UIColor::colorWithPatternImage(UIImage::imageNamed("stocklist_bg_green.png"));
    return atZero;
}

// Against the previous close; a zero price is black.
UIColor holdCloseColour(const RMQTTCRS& set, std::string_view field)
{
    auto value = set.toRMQTFloatWithFieldName(field);
    if (!RMQTFloatIsNonZero(value))
        return UIColor::blackColor();
    // Only the sign of the comparison counts: against a previous close of 10.20, a price of 10.50
    // is red, 10.00 is green and 10.20 itself is black.
    const int order = RMQTFloatCompare(value, set.toRMQTFloatWithFieldName("zrsp"));
    return holdSignColour(order, UIColor::blackColor());
}


}

// MARK: Set-up

void RMQTStockHoldViewController::viewDidLoad()
{
    KAVViewControllers::viewDidLoad();
    setQuantityLimited(true);
    createSumaryView();
    createDetailTableView();
    setNavigationBackButton();
    setHoldNavigationRightButtons();
    frameStatus = 0;
    // With holdings stored, the first quotes are requested here; with none there is nothing to ask
    // for, so the add panel opens at once.
    auto stored = RMQTMyHoldStore::readMyHold();
    if (stored && !stored->empty())
        makeRequest();
    else
        addHoldStock1();
    // Zero keeps the first viewWillAppear from sending the request made above a second time.
    m_flag_ForEdit = 0;
    createPopView(500);
}

void RMQTStockHoldViewController::viewWillAppear(bool animated)
{
    KAVViewControllers::viewWillAppear(animated);
    // The editor may have changed the store, so coming back from it reloads. editHoldStock sets
    // the flag and only viewDidLoad clears it, so after one visit to the editor each later
    // appearance reloads too. When the store has been emptied no request is sent and the grid is
    // cleared instead.
    if (m_flag_ForEdit == 1) {
        frameStatus = 0;
        auto stored = RMQTMyHoldStore::readMyHold();
        if (stored && !stored->empty())
            makeRequest();
        else
            m_holdTableView->RemoveAllContents();
    }
    // Must be 0 before the timer ticks, since shuaxingMyHold does nothing while it is 1.
    m_flagFordisappear = 0;
    startTimer();
}

void RMQTStockHoldViewController::viewWillDisappear(bool animated)
{
    m_holdTableView->restoreSlidePoint();
    m_flagFordisappear = 1;
    // The refresh stops whenever the screen leaves (back, editor, stock detail) and starts again when it
    // comes back, so no timer outlives the screen.
    stopTimer();
    KAVViewControllers::viewWillDisappear(animated);
}

void RMQTStockHoldViewController::startTimer()
{
    // One timer at most: a second one would double the refresh rate, and the first could no longer
    // be stopped through m_timer.
    if (m_timer)
        return;
    // The timer's block holds the screen weakly, so a repeating timer does not keep it alive; a
    // tick after the screen has gone does nothing.
    std::weak_ptr<RMQTStockHoldViewController> weak = self();
    m_timer = NSTimer::scheduledTimerWithTimeInterval(kRefreshSeconds, owner(), [weak](NSTimer&) {
        if (auto screen = weak.lock())
            screen->shuaxingMyHold();
    }, true);
}

void RMQTStockHoldViewController::stopTimer()
{
    if (m_timer)
        m_timer->invalidate();
    // Cleared as well as invalidated, because startTimer takes a non-null m_timer to be a running
    // one.
    m_timer = nullptr;
}

void RMQTStockHoldViewController::createSumaryView()
{
    const double width = UIScreen::mainScreen().bounds().size.width;
    auto band = std::make_shared<UIView>(CGRectMake(0, 0, width, 100));
    band->setBackgroundColor(UIColor::rgb255(43, 43, 43));
    const UIColor titleGrey = UIColor::rgb255(170, 170, 170);
    band->addSubview(holdPanelLabel(CGRectMake(0, 15, 60, 40), "总市值:", 15, titleGrey, NSTextAlignmentRight));
    band->addSubview(holdPanelLabel(CGRectMake(0, 55, 60, 40), "总盈亏:", 15, titleGrey, NSTextAlignmentRight));
    band->addSubview(holdPanelLabel(CGRectMake(width / 2 - 20, 55, 80, 40), "今日盈亏:", 15, titleGrey, NSTextAlignmentRight));
    // The three value labels show "-" until parseList writes the first totals into them.
    m_totalSZValueLabel = holdPanelLabel(CGRectMake(68, 7, width - 80, 40), "-", 30, UIColor::whiteColor(), NSTextAlignmentLeft);
    m_totalYKValueLabel = holdPanelLabel(CGRectMake(68, 55, (width - 120) / 2, 40), "-", 15, titleGrey, NSTextAlignmentLeft);
    m_todayYHValueLabel = holdPanelLabel(CGRectMake(width / 2 + 68, 55, (width - 120) / 2, 40), "-", 15, titleGrey, NSTextAlignmentLeft);
    band->addSubview(m_totalSZValueLabel);
    band->addSubview(m_totalYKValueLabel);
    band->addSubview(m_todayYHValueLabel);
    view()->addSubview(band);
}

void RMQTStockHoldViewController::createDetailTableView()
{
    const CGRect screen = UIScreen::mainScreen().bounds();
    // The grid starts at 100, where the totals band ends. A screen exactly 568 points high gets
    // 408 points of grid, any other height 320.
    m_holdTableView = std::make_shared<RMQTTableView>(CGRectMake(0, 100, screen.size.width, screen.size.height == 568 ? 408 : 320));
    m_holdTableView->setBackgroundColor(UIColor::clearColor());
    m_holdTableView->showTitleArrow(false);
    m_holdTableView->setDelegate(std::static_pointer_cast<RMQTTableViewDelegate>(self()));
    m_holdTableView->setFlagForZiXuan();
    m_holdTableView->setSecondeColBackGround(true);
    m_holdTableView->setTileAligmentCenter(true);
    m_holdTableView->setM_flagForAllTitleAliment(1);
    view()->addSubview(m_holdTableView);
}

void RMQTStockHoldViewController::setHoldNavigationRightButtons()
{
    auto container = std::make_shared<UIView>(CGRectMake(0, 0, 101.2, 44));
    container->setBackgroundColor(UIColor::clearColor());
    auto add = UIButton::buttonWithType(UIButtonType::Custom);
    add->setFrame(CGRectMake(0, 0, 50.6, 44));
    add->setImage(UIImage::imageNamed("function_add"), UIControlStateNormal);
    // The insets leave a 23 by 20 image in each 50.6 by 44 button (50.6 - 23.6 - 4 = 23) and are
    // mirrored between the two. The images therefore sit 8 points apart in the middle of the
    // container while the touch areas stay wide.
    add->setImageEdgeInsets(UIEdgeInsetsMake(12, 23.6, 12, 4));
    add->addTarget(this, &RMQTStockHoldViewController::addHoldStock, UIControlEventTouchUpInside);
    container->addSubview(add);
    auto edit = UIButton::buttonWithType(UIButtonType::Custom);
    edit->setFrame(CGRectMake(50.6, 0, 50.6, 44));
    edit->setImage(UIImage::imageNamed("function_edit"), UIControlStateNormal);
    edit->setImageEdgeInsets(UIEdgeInsetsMake(12, 4, 12, 23.6));
    edit->addTarget(this, &RMQTStockHoldViewController::editHoldStock, UIControlEventTouchUpInside);
    container->addSubview(edit);
    auto space = std::make_shared<UIBarButtonItem>(UIBarButtonSystemItem::FixedSpace);
    // A negative fixed space pulls the container towards the screen edge and makes up for most of
    // the 23.6 points left empty on the right of the edit image.
    space->setWidth(-22);
    navigationItem().setRightBarButtonItems({ space, std::make_shared<UIBarButtonItem>(container) });
}

// MARK: Requests

std::optional<std::string> RMQTStockHoldViewController::buildRequestString()
{
    switch (frameStatus) {
    case 0: {
        // A missing store gives an empty list, and so a request with no codes. viewDidLoad,
        // viewWillAppear and shuaxingMyHold check for stored holdings before they ask.
        auto stored = RMQTMyHoldStore::readMyHold().value_or(ValueArray());
        std::vector<int64_t> ids = RMQTBKHQViewController::columnIds("userSelected");
        // Each stock once, though several holdings may share it: a quote server answers a row per code asked.
        std::string codes;
        std::set<std::string> asked;
        for (const auto& holding : stored) {
            // Code and market together identify a stock, joined by "." and separated by "|":
            // holdings of 600000 in market 1, 000001 in market 0 and 600000 in market 1 again give
            // "600000.1|000001.0".
            std::string code = plainParameterValue(RMQTMyHoldStore::textOf(holding, 0)) + "." + plainParameterValue(RMQTMyHoldStore::textOf(holding, 1));
            if (asked.insert(code).second)
                codes += (codes.empty() ? "" : "|") + code;
        }
        return "tc_mfuncno=31000&tc_sfuncno=4&field=" + RMQTBKHQViewController::fieldTextOfIds(ids) + "&code=" + codes;
    }
    case 1:
    case 2:
    case 3:
        return panelRequestString();
    default:
        return std::nullopt;
    }
}

void RMQTStockHoldViewController::parsResponseWithData(const Bytes& data, int)
{
    showRefesh(false);
    // Any other status means that the add panel sent the request, so the reply is the panel's to
    // read.
    if (frameStatus != 0)
        return takePanelReply(data);
    // Without a quote set in the reply, the grid and the totals keep their last values.
    if (auto set = RMQTZXViewController::quoteSetOfReply(data))
        parseList(set);
}

void RMQTStockHoldViewController::parseList(const std::shared_ptr<RMQTTCRS>& reply)
{
    m_holdTableView->RemoveAllContents();
    // Kept after this call because clickAtIndex looks up the tapped row in it.
    m_hqrs = reply;
    auto& set = *reply;
    const auto ids = RMQTBKHQViewController::columnIds("quote");
    std::vector<std::string> titles;
    for (size_t i = 0; i < ids.size(); ++i) {
        // The titles drop the first and last column, while the row loop below drops ids 3 and 4.
        // Titles and cells line up only as long as those two ids stand at the ends of the list.
        if (i == 0 || i + 1 == ids.size())
            continue;
        const int64_t id = ids[i];
        titles.push_back(id == 18 ? "成交额" : id == 17 ? "成交量" : id == 21 ? "涨幅" : set.getFieldDescAtIndex(int64_t(i)));
    }
    m_holdTableView->appendTopTitles(titles);
    m_holdTableView->setTitleName("股票名称");
    m_holdTableView->SetSortedTitle(0);

    const auto stored = RMQTMyHoldStore::readMyHold().value_or(ValueArray());
    const std::string today = RMQTMyHoldStore::today();
    float marketValue = 0, total = 0, todays = 0;
    struct HoldRowPrice {
        std::string code;
        int64_t market;
        float latest, change;
    };
    std::vector<HoldRowPrice> rowPrices;
    for (int64_t row = 0; row < set.rowsAffected(); ++row) {
        set.moveToIndex(row);
        // Set anew for each row, so a row whose columns lack id 16 or 20 counts as 0 and does not
        // take over the figures of the row before.
        float latest = 0, change = 0;
        std::vector<std::string> texts;
        std::vector<UIColor> colours;
        std::string name, code;
        for (int64_t id : ids) {
            std::string text = KAVUIFactory::GetFeildValuByTitleNum(id, set).value_or("");
            UIColor colour = UIColor::blackColor();
            switch (id) {
            // "continue" goes on to the next id, past the push_back calls below: code and name go
            // to appendRowItems as arguments of their own and must not fill a cell.
            case 3: code = text; continue;
            case 4: name = text; continue;
            case 13: colour = holdCloseColour(set, "jrkp"); break;
            case 14: colour = holdCloseColour(set, "zgcj"); break;
            case 15: colour = holdCloseColour(set, "zdcj"); break;
            case 16:
                latest = float(quoteFieldFloat(set, "zjcj"));
                colour = holdCloseColour(set, "zjcj");
                break;
            case 20:
                change = float(quoteFieldFloat(set, "zhd"));
                // Only a rise needs a sign put in front. The percentage below is treated alike and
                // also gets its unit, so "1.25" becomes "+1.25%".
                text = (change > 0 ? "+" : "") + text;
                colour = holdSignColour(change, UIColor::blackColor());
                break;
            case 21: {
                const double percent = quoteFieldFloat(set, "zdf");
                text = (percent > 0 ? "+" : "") + text + "%";
                colour = holdSignColour(percent, UIColor::blackColor());
                break;
            }
            default: break;
            }
            texts.push_back(std::move(text));
            colours.push_back(colour);
        }
        m_holdTableView->appendRowItems(texts, int(set.toIntWithFieldName("exchid")), name, code, colours);
        rowPrices.push_back({ code, set.toIntWithFieldName("exchid"), latest, change });
    }
    // Each holding counts once, against the first row of its stock (its code in its market, else its code),
    // also when the answer repeats a stock.
    for (const auto& holding : stored) {
        // A holding is read by position: 0 is the code, 1 the market, 3 the cost price, 4 the
        // quantity and 5 the date compared with today. These must stay in step with what the store
        // writes.
        const std::string code = RMQTMyHoldStore::textOf(holding, 0);
        const int64_t market = std::atoll(RMQTMyHoldStore::textOf(holding, 1).c_str());
        auto row = std::find_if(rowPrices.begin(), rowPrices.end(), [&](const HoldRowPrice& r) { return r.code == code && r.market == market; });
        if (row == rowPrices.end())
            row = std::find_if(rowPrices.begin(), rowPrices.end(), [&](const HoldRowPrice& r) { return r.code == code; });
        // A holding without a row in the answer is left out of all three totals.
        if (row == rowPrices.end())
            continue;
        const float quantity = float(std::atoll(RMQTMyHoldStore::textOf(holding, 4).c_str()));
        const float cost = std::strtof(RMQTMyHoldStore::textOf(holding, 3).c_str(), nullptr);
        marketValue += quantity * row->latest;
        total += quantity * (row->latest - cost);
        // A holding dated today gains from its cost, because the day's change also covers the time
        // before it was bought; an older one gains the day's change. With 1000 at cost 10.00,
        // latest 10.50 and change 0.20, the market value is 10500 and the total gain 500; today's
        // gain is 500 if dated today, else 200.
        todays += RMQTMyHoldStore::textOf(holding, 5) == today ? quantity * (row->latest - cost) : quantity * row->change;
    }
    m_holdTableView->SetcolumnArrayWidth();
    m_holdTableView->setappendTopTitles(titles);
    m_holdTableView->SetSortedTitle(0);
    m_holdTableView->loadData();
    m_totalSZValueLabel->setText(stringWithFormat("%.2f", double(marketValue)));
    m_totalYKValueLabel->setText(stringWithFormat("%.1f", double(total)));
    // The colour follows the unrounded sum, so a gain of 0.04 reads "0.0" but is still red.
    // Exactly zero is white here, as the band is dark; the grid uses black.
    m_totalYKValueLabel->setTextColor(holdSignColour(total, UIColor::whiteColor()));
    m_todayYHValueLabel->setText(stringWithFormat("%.1f", double(todays)));
    m_todayYHValueLabel->setTextColor(holdSignColour(todays, UIColor::whiteColor()));
    m_holdTableView->resetDataTableViewOfset();
}

// MARK: Refresh and actions

void RMQTStockHoldViewController::shuaxingMyHold()
{
    auto stored = RMQTMyHoldStore::readMyHold();
    // No refresh when nothing is stored, while the alert view is showing, or after
    // viewWillDisappear has set the flag.
    if (!stored || stored->empty() || showTradeControllerAlertView || m_flagFordisappear == 1)
        return;
    // A confirm lookup under way would be replaced by the refresh and its holding never stored.
    if (frameStatus != 0 && KAVNetwork::shareNetwork().isRequestPendingOf(this))
        return;
    g_autoRefreshFlag = 1;
    // Set before makeRequest, so that both the request built and the reading of its reply are
    // those of the quote list.
    frameStatus = 0;
    makeRequest();
}

void RMQTStockHoldViewController::addHoldStock1()
{
    addHoldStock();
}

void RMQTStockHoldViewController::editHoldStock()
{
    // Makes the next viewWillAppear read the store again.
    m_flag_ForEdit = 1;
    pushControllerOnMainNavigation(ShellScreens::make("RMQTMyHoldEditViewController"));
}

void RMQTStockHoldViewController::clickAtIndex(RMQTTableView&, int index)
{
    // A tap can come before the first reply, and the index must lie within the reply's rows before
    // the set is moved to it.
    if (!m_hqrs || index < 0 || index >= m_hqrs->rowsAffected())
        return;
    m_hqrs->moveToIndex(index);
    openStockDetail(marketListStock(m_hqrs->toStringWithFieldName("name").value_or(""), m_hqrs->toStringWithFieldName("code").value_or(""),
        m_hqrs->toStringWithFieldName("exchid").value_or(""), m_hqrs->toStringWithFieldName("classid").value_or("")));
}

// MARK: The add panel

void RMQTStockHoldViewController::addHoldStock()
{
    openHoldPanel(nullptr);
}

void RMQTStockHoldViewController::holdingAdded()
{
    // The panel has left its own status here; without the reset, buildRequestString would build a
    // panel request again and not ask for quotes that include the new holding.
    frameStatus = 0;
    makeRequest();
}
