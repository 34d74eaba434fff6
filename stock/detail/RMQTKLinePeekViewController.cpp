/*
 * Builds a preview card for one stock: a quote pane on top, and below it an intraday trend with,
 * for a stock that is not an index, its five price levels and key figures. The views are made once
 * at load and each appearance sends a request. The reply is then spread over labels found by tag,
 * so the tags given while building must match those the reply methods write. Two values steer the
 * rest: the index flag, set from the stock before loading, picks layout, fields and actions, and
 * the reference price taken from the first reply set colours the later figures.
 */
#include "stock/detail/RMQTKLinePeekViewController.h"

#include "network/KAVStock.h"
#include "network/KAVUIFactory.h"
#include "network/RMQTTCRS.h"
#include "network/WatchLists.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "platform/graphics/UIImage.h"
#include "platform/services/AnalyticsClient.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIPreviewAction.h"
#include "platform/ui/UIScreen.h"
#include "shell/AppDelegate.h"
#include "stock/detail/DetailPaneParts.h"
#include "stock/detail/RMQTKLineViewController.h"

#include <cmath>
#include <cstdio>

namespace {

// Compares market and code but not the type, so an alert matches whatever type the stock carries.
// Without an app delegate the answer is false and the plain alarm picture is shown.
bool peekAlertExists(const KAVStock& stock)
{
    auto app = AppDelegate::shared();
    if (!app)
        return false;
    for (const Value& entry : app->arrayYuJing)
        if (entry["markid"].toInt() == stock.marketID() && entry["code"].toString() == stock.code())
            return true;
    return false;
}

// A field that yields no number becomes empty text, which spares the callers a null check.
std::string peekText(const std::shared_ptr<RMQTTCRS>& set, const char* name)
{
    auto n = set->toRMQTFloatWithFieldName(name);
    return n ? n->toString() : "";
}

} // namespace

// Has to run before the view loads, because the title, the trend's market and the choice between
// the index and stock layouts are read from here while the views are built. In market 3 type 0
// counts as an index; type 2 counts as one in every market.
void RMQTKLinePeekViewController::initWithKAVStock(std::shared_ptr<KAVStock> stock)
{
    kavStock = std::move(stock);
    // The preview may ask for its actions before its view loads.
    if (kavStock)
        m_bIndex = (kavStock->marketID() == 3 && kavStock->typeID() == 0) || kavStock->typeID() == 2;
}

// Looks in the top pane first, then in the trend pane, and skips a pane not yet built. A view that
// has the tag but is not a label is passed over. The answer is null when neither pane has the
// label, as for tags 1007 to 1014 on an index, whose level block is never added.
std::shared_ptr<UILabel> RMQTKLinePeekViewController::label(int tag) const
{
    for (const auto& panel : { m_viewTop, m_viewFenshi })
        if (panel)
            if (auto found = std::dynamic_pointer_cast<UILabel>(panel->viewWithTag(tag)))
                return found;
    return nullptr;
}

std::string RMQTKLinePeekViewController::volumeUnit() const
{
    return kavStock && kavStock->marketID() == 3 ? "股" : "手";
}

// MARK: Loading

namespace {

// The preview shows this screen in a card a little narrower than the screen. The panes take the card's
// width: a view across the whole pane widens with it, what stands right of `split` keeps its distance from
// the right edge, and `flexible` (the trend) gives up the difference, so the five levels and the buttons
// on the right stay whole.
void followCardWidth(UIView& pane, double split, const UIView* flexible)
{
    // The children were laid out for this width, so the pane must still have it when the masks are
    // set; otherwise the test for full-width children compares with the wrong number.
    const double W = pane.bounds().size.width;
    pane.setAutoresizingMask(UIViewAutoresizingFlexibleWidth);
    // A child that is neither flexible, full width nor right of the split keeps its default mask.
    // On a 375 point screen the top pane splits at 300, so a button starting there or further
    // right moves with the right edge while the price labels stay put.
    for (auto& child : pane.subviews()) {
        const CGRect f = child->frame();
        if (child.get() == flexible || (f.origin.x <= 0 && f.size.width >= W))
            child->setAutoresizingMask(UIViewAutoresizingFlexibleWidth);
        else if (f.origin.x >= split)
            child->setAutoresizingMask(UIViewAutoresizingFlexibleLeftMargin);
    }
}

} // namespace

void RMQTKLinePeekViewController::viewDidLoad()
{
    KAVViewControllers::viewDidLoad();
    // Fills the twenty field names in the order the level rows run: sj5 down to sj1, bj1 up to
    // bj5, then sl5 to sl1 and bl1 to bl5. The sell side counts down so that its first level ends
    // up next to the first buy level. setWuDangData relies on these positions.
    size_t i = 0;
    for (const char* side : { "sj", "bj", "sl", "bl" })
        for (int k = 0; k < 5; ++k)
            m_arrayWuDang[i++] = std::string(side) + std::to_string(side[0] == 's' ? 5 - k : k + 1);
    setTopView();
    drawFenshiLine();
    const double W = UIScreen::mainScreen().bounds().size.width;
    // Comes after both panes are built, since it walks their children and takes the second split
    // from the trend's right edge.
    followCardWidth(*m_viewTop, 4 * W / 5, nullptr);
    followCardWidth(*m_viewFenshi, CGRectGetMaxX(m_treadView->frame()), m_treadView.get());
}

void RMQTKLinePeekViewController::viewWillAppear(bool animated)
{
    KAVViewControllers::viewWillAppear(animated);
    // Runs after loading, so the trend view that buildRequestString needs already exists. Showing
    // the card again fetches fresh data.
    makeRequest();
}

void RMQTKLinePeekViewController::setTopView()
{
    using namespace detail_panes;
    const double W = UIScreen::mainScreen().bounds().size.width;
    m_viewTop = std::make_shared<UIView>(CGRectMake(0, 0, W, kPeekTopHeight));
    m_viewTop->setBackgroundColor(darkGrey());
    m_viewTop->setUserInteractionEnabled(true);
    view()->addSubview(m_viewTop);
    UIView& top = *m_viewTop;
    const std::string name = kavStock ? kavStock->name() + "(" + kavStock->code() + ")" : "";
    auto title = addLabel(top, CGRectMake(0, 5, W, 30), name, UIFont::fontWithName("Helvetica-Bold", 18), UIColor::whiteColor(), NSTextAlignmentCenter);
    title->setAdjustsFontSizeToFitWidth(true);
    const UIFont bold30 = UIFont::fontWithName("Helvetica-Bold", 30), bold15 = UIFont::fontWithName("Helvetica-Bold", 15);
    addLabel(top, CGRectMake(0, 44, 2 * W / 5, 36), "", bold30, UIColor::whiteColor(), NSTextAlignmentCenter, 1000);
    addLabel(top, CGRectMake(0, 83, W / 5 + 1, 28), "", bold15, UIColor::whiteColor(), NSTextAlignmentCenter, 1001);
    addLabel(top, CGRectMake(W / 5, 83, W / 5 + 1, 28), "", bold15, UIColor::whiteColor(), NSTextAlignmentCenter, 1002);
    addQuoteCaptions(top, W, 44, m_bIndex);
    const UIFont small = UIFont::systemFontOfSize(13);
    addLabel(top, CGRectMake(2 * W / 5, 61, W / 5, 14), "", small, UIColor::whiteColor(), NSTextAlignmentLeft, 1003);
    addLabel(top, CGRectMake(2 * W / 5, 98, W / 5, 14), "", small, UIColor::whiteColor(), NSTextAlignmentLeft, 1005);
    // This label and the next start with a zero value, which stays visible until a reply replaces
    // it.
    addLabel(top, CGRectMake(3 * W / 5 + 1, 61, W / 5 + 5, 14), "0", small, UIColor::whiteColor(), NSTextAlignmentLeft, 1004);
    addLabel(top, CGRectMake(3 * W / 5 + 1, 98, W / 5 + 5, 14), m_bIndex ? "0.00" : "0.00%", small, UIColor::whiteColor(), NSTextAlignmentLeft, 1006);
    const bool watched = kavStock && isStockInWatchLists(kavStock->code(), kavStock->marketID(), kavStock->typeID());
    addWatchAndAlertButtons(top, W, 44, watched ? "optional_pressed.png" : "optional.png",
        kavStock && peekAlertExists(*kavStock) ? "alarm_pressed.png" : "alarm.png");
    addChartSwitchStrip(top, W, 120);
}

void RMQTKLinePeekViewController::drawFenshiLine()
{
    using namespace detail_panes;
    const CGSize screen = UIScreen::mainScreen().bounds().size;
    const double W = screen.width, h = screen.height - kPeekTopHeight - 95;
    m_viewFenshi = std::make_shared<UIView>(CGRectMake(0, kPeekTopHeight, W, h));
    m_viewFenshi->setClipsToBounds(true);
    m_viewFenshi->setBackgroundColor(UIColor::whiteColor());
    view()->addSubview(m_viewFenshi);
    // An index has no level block, so its trend fills the pane with a margin of 10 at each side. A
    // stock's trend gives up room on the right and 60 below: at a width of 375 it runs from 10 to
    // 265, leaving 110 for the levels.
    m_treadView = std::make_shared<RMQTTreadView>(m_bIndex ? CGRectMake(10, 0, W - 20, h) : CGRectMake(10, 0, W - 120, h - 60),
        kavStock ? kavStock->marketID() : 0);
    m_treadView->setTarget(weakFromLifetime<RMQTTreadViewTarget>(this));
    m_viewFenshi->addSubview(m_treadView);
    if (m_bIndex)
        return;
    // The first four numbers are the tags of the first row in each group of five. They include the
    // row's position in m_arrayWuDang: position 5 is 20000 + 5 and position 15 is 40000 + 15, as
    // setWuDangData computes them. The inner list holds the tags that setBottomData fills.
    const LevelTags tags { 10000, 20005, 30010, 40015, { 1007, 1008, 1009, 1011, 1010, 1013, 1014, 1012 } };
    addLevelBlock(*m_viewFenshi, m_treadView->frame(), W, tags, paneValueGrey(), "--");
}

// MARK: Request and reply

std::optional<std::string> RMQTKLinePeekViewController::buildRequestString()
{
    // Without a stock or a trend view there is nothing to ask for, and the empty optional says so.
    if (!kavStock || !m_treadView)
        return std::nullopt;
    // The trend view supplies the start of the request, and the code is joined to its market by a
    // dot: code 123456 in market 1 gives "&code=123456.1".
    return m_treadView->requestStringWithMFunc(31000, 1) + "&code=" + kavStock->code() + "." + std::to_string(kavStock->marketID())
        + "&index=3";
}

void RMQTKLinePeekViewController::peekError(const std::string& message)
{
    customAlert(message, "错误提示", "确定", std::nullopt);
}

void RMQTKLinePeekViewController::parsResponseWithData(const Bytes& data, int)
{
    auto sets = RMQTTCRS::buildMuTableRMQTTCRSWithData(data);
    if (sets.empty()) {
        // An empty reply and one that could not be split into sets get different messages.
        peekError(data.empty() ? "数据返回为空" : "数据解析错误");
        return;
    }
    // The third set carries the change, the levels and further figures. A reply with fewer sets
    // still updates what the first one covers.
    std::shared_ptr<RMQTTCRS> book = sets.size() >= 3 ? sets[2] : nullptr;
    // Both sets are checked before any label is written, so an error reply leaves the earlier
    // values on screen. If both report an error, the message of the third set is shown.
    for (const auto& set : { book, sets[0] }) {
        if (set && set->isError()) {
            set->fetchFirst();
            peekError(set->getError().value_or(""));
            return;
        }
    }
    if (!sets[0])
        return;
    // Must come first: it stores m_fZrsp, which the level and high/low colours compare with, and
    // writes the price label that setBottomData reads back.
    setTopViewData(sets[0]);
    if (book)
        updateTopViewData(book);
    if (!m_bIndex) {
        if (book)
            setWuDangData(book);
        // Called for both sets because the figures are divided between them. Each call writes the
        // fields its set has, so where both carry a field the later set wins.
        setBottomData(sets[0]);
        if (book)
            setBottomData(book);
    }
    // A missing reference price is passed to the chart as 0.
    m_treadView->SetZrsp(m_fZrsp ? m_fZrsp->toFloat() : 0);
    m_treadView->ParseData(sets);
    m_treadView->setNeedsDisplay();
}

void RMQTKLinePeekViewController::setTopViewData(const std::shared_ptr<RMQTTCRS>& set)
{
    if (!set->fetchFirst())
        return;
    m_fZrsp = set->toRMQTFloatWithFieldName("zrsp");
    auto latest = set->toRMQTFloatWithFieldName("zjcj");
    std::string price = latest ? latest->toString() : "";
    // An index whose latest price is missing or practically zero shows the reference price
    // instead. A stock shows the price as it came, or nothing.
    if (m_bIndex && (!latest || std::fabs(latest->toFloat()) <= 0.000001))
        price = m_fZrsp ? m_fZrsp->toString() : "";
    auto priceLabel = label(1000);
    priceLabel->setText(price);
    // Long prices get a smaller font to fit two fifths of the width: "12345.67" has 8 characters
    // and keeps size 30, "123456.78" has 9 and drops to 26.
    if (price.size() > 8)
        priceLabel->setFont(UIFont::fontWithName("Helvetica-Bold", 26));
    label(1003)->setText(m_fZrsp ? m_fZrsp->toString() : "");
    label(1003)->setTextColor(UIColor::whiteColor());
    auto volume = set->toRMQTFloatWithFieldName("cjsl");
    auto volumeLabel = label(1004);
    volumeLabel->setText((volume ? volume->toMoney() : std::string("0")) + volumeUnit());
    // The size counts bytes, and the unit alone takes three in UTF-8: "12345手" makes 8 and keeps
    // its font, while "123456手" makes 9 and gets the smaller one.
    if (volumeLabel->text().size() > 8)
        volumeLabel->setFont(UIFont::systemFontOfSize(12));
    label(1005)->setText(peekText(set, "jrkp"));
}

void RMQTKLinePeekViewController::updateTopViewData(const std::shared_ptr<RMQTTCRS>& set)
{
    if (!set->fetchFirst())
        return;
    auto change = set->toRMQTFloatWithFieldName("zhd");
    // Colour and sign both come from the change, not from the percentage, so price, change and
    // percentage always agree. A missing change is treated as 0.
    auto [colour, sign] = detail_panes::changeLook(change ? change->toFloat() : 0);
    label(1001)->setText(change ? change->toString() : "");
    for (int tag : { 1000, 1001, 1002 })
        label(tag)->setTextColor(colour);
    auto percent = set->toRMQTFloatWithFieldName("zdf");
    label(1002)->setText(detail_panes::percentText(sign, percent ? percent->toFloat() : 0));
    // Label 1006 has two uses: the amount for an index, the hsl percentage for a stock.
    if (m_bIndex) {
        auto amount = set->toRMQTFloatWithFieldName("cjje");
        label(1006)->setText(amount ? amount->toMoney() : "");
    } else {
        label(1006)->setText(peekText(set, "hsl") + "%");
    }
}

void RMQTKLinePeekViewController::setWuDangData(const std::shared_ptr<RMQTTCRS>& set)
{
    if (!set->fetchFirst())
        return;
    // The position picks both field and label: 0 to 9 are prices, coloured against the reference
    // price, and 10 to 19 are volumes. For example, position 7 is bj3 and goes to label 20007.
    for (int i = 0; i < 20; ++i) {
        auto n = set->toRMQTFloatWithFieldName(m_arrayWuDang[size_t(i)]);
        if (i < 10) {
            auto l = label(i < 5 ? 10000 + i : 20000 + i);
            l->setText(n ? n->toString() : "");
            l->setTextColor(KAVUIFactory::GetRMQTHQColor(n, m_fZrsp));
        } else {
            // Whole-number division drops the remainder, so 1250 is shown as 12 and anything below
            // 100 as 0.
            label(i < 15 ? 30000 + i : 40000 + i)->setText(std::to_string(set->toIntWithFieldName(m_arrayWuDang[size_t(i)]) / 100));
        }
    }
}

void RMQTKLinePeekViewController::setBottomData(const std::shared_ptr<RMQTTCRS>& set)
{
    if (!set->fetchFirst())
        return;
    // A negative index means the set lacks the field. Such a field is skipped rather than blanked,
    // so that the second call does not wipe what the first one wrote.
    auto has = [&](const char* name) { return set->fieldsIndexWithName(name) >= 0; };
    for (const auto& [name, tag] : { std::pair { "zgcj", 1007 }, std::pair { "zdcj", 1008 } }) {
        if (!has(name))
            continue;
        auto n = set->toRMQTFloatWithFieldName(name);
        label(tag)->setText(n ? n->toString() : "");
        label(tag)->setTextColor(KAVUIFactory::GetRMQTHQColor(n, m_fZrsp));
    }
    if (has("cjje"))
        label(1013)->setText(peekText(set, "cjje"));
    if (has("syl"))
        label(1014)->setText(peekText(set, "syl"));
    for (const auto& [name, tag] : { std::pair { "wp", 1011 }, std::pair { "np", 1010 } }) {
        if (!has(name))
            continue;
        auto n = set->toRMQTFloatWithFieldName(name);
        label(tag)->setText((n ? n->toMoney() : std::string("")) + volumeUnit());
    }
    // The market values take the magnitude suffix of the share count's money text, as the detail screen does.
    const double price = std::atof(label(1000)->text().c_str());
    // The price used here is the text shown in label 1000, so an index-style fallback or an empty
    // label carries over; empty text counts as 0. When marketValueText gives no result the label
    // keeps its earlier text.
    for (const auto& [name, tag] : { std::pair { "zgb", 1009 }, std::pair { "ltag", 1012 } }) {
        if (!has(name))
            continue;
        if (auto text = RMQTKLineViewController::marketValueText(price, set->toRMQTFloatWithFieldName(name)))
            label(tag)->setText(*text);
    }
}

// MARK: Preview actions

std::vector<std::shared_ptr<UIPreviewAction>> RMQTKLinePeekViewController::previewActionItems()
{
    std::vector<std::shared_ptr<UIPreviewAction>> items;
    // Turns a method into an action handler. The handler works on the controller passed to it
    // instead of capturing this one, so a stored action does not keep the preview alive, and a
    // controller of another class is ignored.
    auto run = [](void (RMQTKLinePeekViewController::*action)()) {
        return [action](UIPreviewAction&, UIViewController& preview) {
            if (auto* peek = dynamic_cast<RMQTKLinePeekViewController*>(&preview))
                (peek->*action)();
        };
    };
    // Decides the title alone. enterZiXuanAction looks the stock up again when the action runs, so
    // it follows the list as it is then.
    const bool watched = kavStock && isStockInWatchLists(kavStock->code(), kavStock->marketID(), kavStock->typeID());
    items.push_back(UIPreviewAction::actionWithTitle(watched ? "删除自选" : "添加自选", UIPreviewActionStyle::Default,
        run(&RMQTKLinePeekViewController::enterZiXuanAction)));
    // Buying and selling are offered for stocks and left out for an index.
    if (!m_bIndex) {
        items.push_back(UIPreviewAction::actionWithTitle("买入", UIPreviewActionStyle::Default, run(&RMQTKLinePeekViewController::enterBuyAction)));
        items.push_back(UIPreviewAction::actionWithTitle("卖出", UIPreviewActionStyle::Default, run(&RMQTKLinePeekViewController::enterSellAction)));
    }
    items.push_back(UIPreviewAction::actionWithTitle("取消", UIPreviewActionStyle::Destructive, {}));
    return items;
}

void RMQTKLinePeekViewController::enterZiXuanAction()
{
    if (!kavStock)
        return;
    // Works as a toggle: a stock already in a watch list is removed, any other is added.
    const bool changed = isStockInWatchLists(kavStock->code(), kavStock->marketID(), kavStock->typeID())
        ? removeStockFromWatchLists(kavStock->code(), kavStock->marketID(), kavStock->typeID())
        : addStockToWatchList(kavStock->code(), kavStock->marketID(), kavStock->typeID());
    // Observers are told just when the list call reports a change, so a failed add or removal
    // posts nothing.
    if (changed)
        NSNotificationCenter::defaultCenter().postNotificationName(kThreeDTouchNotification);
}

void RMQTKLinePeekViewController::enterBuyAction()
{
    AnalyticsClient::shared().event("TradeBuy", "买入");
    // The second argument is the side of the trade: 0 here for buying, 1 in enterSellAction for
    // selling.
    tradeWithStock(kavStock, 0, 0);
}

void RMQTKLinePeekViewController::enterSellAction()
{
    AnalyticsClient::shared().event("TradeSell", "卖出");
    tradeWithStock(kavStock, 1, 0);
}
