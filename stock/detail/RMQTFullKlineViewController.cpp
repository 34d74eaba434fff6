/*
 * Runs a landscape chart screen with two pages side by side in one scroll view: the day's trend
 * with its book or tick list, and the candles with their indicator list. Requests and replies
 * share one path: makeRequest hands the screen to the network, buildRequestString picks the text
 * and parsResponseWithData reads the answer. m_show_type, m_isTopData and m_isRequestTreadDetail
 * steer both ends, so they must be set before makeRequest. A candle reply sets off a title quote
 * request, and a trend reply a tick request while the ticks are shown. The chosen period and
 * indicator are stored as they change and posted when the screen goes away.
 */
#include "stock/detail/RMQTFullKlineViewController.h"

#include "stock/detail/DetailPaneParts.h"
#include "stock/detail/KLinePinch.h"
#include "stock/detail/RMQTRotateKlineDataView.h"
#include "stock/detail/RMQTRotateTreadDataView.h"
#include "stock/detail/RMQTTreadDetailView.h"

#include "network/ApplicationFlags.h"
#include "network/KAVNetwork.h"
#include "network/KAVStock.h"
#include "network/KAVUIFactory.h"
#include "network/KAVUserDefoult.h"
#include "network/RMQTTCRS.h"
#include "network/SharedFunctions.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "platform/foundation/NSTimer.h"
#include "platform/foundation/PerformRequest.h"
#include "platform/graphics/UIImage.h"
#include "platform/ui/CATransition.h"
#include "platform/ui/UIApplication.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UIPinchGestureRecognizer.h"
#include "platform/ui/UIScreen.h"
#include "platform/ui/UIScrollView.h"
#include "shell/AppDelegate.h"
#include "shell/RMQTNewGuideView.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

constexpr double kTitleHeight = 30;
constexpr double kContentTop = 60;
constexpr double kLineWidth = 0.5;
// While this setting is on, the next reply of whatever kind ends the app's loading display and
// switches it off.
const char* const kRefreshFlag = "use_for_kline_fresh";
// The single %s takes the code and market joined by a dot.
const char* const kTitleQuote = "tc_mfuncno=31000&tc_sfuncno=4&code=%s&tc_isunicode=1&field=4|3|16|21|20|17|18|11|13|14|15|1|7|2|33&direct=1";

UIColor lineGrey() { return UIColor::rgb255(194, 194, 194); }
UIColor accent() { return UIColor::rgb255(0, 160, 233); }
UIColor patternColour(const char* image) { return UIColor::colorWithPatternImage(UIImage::imageNamed(image)); }

// The indicators of the list: the key stored and sent, the button title and the value kept.
struct Indicator {
    // This is what selectedIndex stores and getIndexinitData looks for; it is empty for plain
    // volume.
    const char* key;
    const char* title;
    const char* value;
};
// Button k takes its title from entry k, while selectedIndex takes the key at the same position in
// m_ZBDict, so the two orders must agree. The size is fixed by the class: an entry too many does
// not compile, and one too few leaves null texts.
constexpr Indicator kIndicators[RMQTFullKlineViewController::kIndicatorCount] = {
    { "", "成交量", "成交量" }, { "MACD", "MACD", "MACD指标" }, { "KDJ", "KDJ", "KDJ指标" },
    { "RSI", "RSI", "RSI指标" }, { "WR", "WR", "WR指标" }, { "BOLL", "BOLL", "BOLL指标" },
    { "DMA", "DMA", "DMA指标" }, { "AROON", "AROON", "AROON指标" }, { "CCI", "CCI", "CCI指标" },
    { "SAR", "SAR", "SAR指标" },
};
// Entry k belongs to the button tagged kCycleTag + k. Entries 1 to 4 must follow the order of
// kCyclePeriods, which is read with k - 1.
const char* const kCycleTitles[] = { "分时", "日K", "周K", "5分钟", "30分钟" };

std::shared_ptr<UILabel> titleLabel(const CGRect& frame, const std::string& text, const UIColor& colour)
{
    auto label = std::make_shared<UILabel>(frame);
    label->setBackgroundColor(UIColor::clearColor());
    label->setFont(UIFont::fontWithName("Helvetica-Bold", 15));
    // Widths are measured by textWidth in the bold system font, not in this one, so shrinking
    // takes up the difference as well as values longer than their sample.
    label->setAdjustsFontSizeToFitWidth(true);
    label->setTextColor(colour);
    label->setText(text);
    return label;
}

// Width of a text in the bold system font of 15 within the width given.
double textWidth(const std::string& text, double within)
{
    return KAVViewControllers::getFontSize(text, UIFont::boldSystemFontOfSize(15), within).width;
}

// True only when the reply has a set at position n and it is not null, so callers may dereference
// it straight away.
bool hasSet(const std::vector<std::shared_ptr<RMQTTCRS>>& sets, size_t n) { return sets.size() > n && sets[n]; }

} // namespace

RMQTFullKlineViewController::RMQTFullKlineViewController(std::shared_ptr<KAVStock> stock, int64_t lineType)
    : m_show_type(lineType)
    , m_stockInfo(std::move(stock))
{
    // The stock is dereferenced freely from here on, so a null one is replaced by an empty one.
    if (!m_stockInfo)
        m_stockInfo = std::make_shared<KAVStock>();
    m_stockCode = m_stockInfo->code();
    m_marketID = m_stockInfo->marketID();
    // Index-like instruments have no book to show.
    m_isShowFiveView = !((m_marketID == 3 && m_stockInfo->typeID() == 0) || m_stockInfo->typeID() == 2);
}

// The timer's callback holds a bare pointer to this screen, so it must not fire after the screen
// has gone.
RMQTFullKlineViewController::~RMQTFullKlineViewController()
{
    if (m_freshTimer)
        m_freshTimer->invalidate();
}

// MARK: Life cycle

void RMQTFullKlineViewController::viewDidLoad()
{
    KAVViewControllers::viewDidLoad();
    view()->setBackgroundColor(UIColor::whiteColor());
    m_delegate = AppDelegate::shared();
    // Collects the choices to be posted in viewWillDisappear. It has to be emptied before initUI,
    // which already enters the first ones.
    m_dictionaryNoctification = {};
    // Comes before makeRequest; later it would be sent to the shared network after this screen's
    // own first request.
    KAVNetwork::shareNetwork().cancel();
    m_isRequestTreadDetail = false;
    // The keys must be there before initUI, because the indicator list looks up the stored
    // indicator in them.
    if (m_ZBDict.allKeys().empty())
        initData();
    // The views come before the request, since buildRequestString asks the chart views for its
    // text.
    initUI();
    makeRequest();
    m_isTopData = false;
    // The name is what viewDidDisappear uses to cancel this call if the screen is left within the
    // two seconds.
    PerformRequest::performAfterDelay(owner(), 2, [this] { startFreshTimer(); }, "startFreshTimer");
}

void RMQTFullKlineViewController::viewWillAppear(bool animated)
{
    KAVViewControllers::viewWillAppear(animated);
    if (auto stack = navigationController())
        stack->setNavigationBarHidden(true);
    UIApplication::sharedApplication().setStatusBarHidden(true);
}

void RMQTFullKlineViewController::viewDidAppear(bool animated)
{
    KAVViewControllers::viewDidAppear(animated);
    // The app may be gone, as only a weak pointer is kept. Guide step 7 is the one that belongs to
    // this screen; other values show nothing.
    auto app = m_delegate.lock();
    if (app && app->iNewGuideImage == 7)
        showGuideView();
}

void RMQTFullKlineViewController::viewWillDisappear(bool animated)
{
    KAVViewControllers::viewWillDisappear(animated);
    // Carries "klineindex", which is 0 for the trend or else the candle period, and "index", the
    // indicator's position. The latter is missing when no stored indicator was recognised and none
    // was tapped.
    NSNotificationCenter::defaultCenter().postNotification({ kGetInitIndexNotification, nullptr, m_dictionaryNoctification });
}

void RMQTFullKlineViewController::viewDidDisappear(bool animated)
{
    KAVViewControllers::viewDidDisappear(animated);
    if (m_freshTimer) {
        m_freshTimer->invalidate();
        m_freshTimer = nullptr;
    }
    // Without this, a start still waiting would create a new timer after the old one was stopped.
    PerformRequest::cancelPreviousPerformRequestsWithTarget(owner(), "startFreshTimer");
    if (auto stack = navigationController())
        stack->setNavigationBarHidden(false);
    UIApplication::sharedApplication().setStatusBarHidden(false);
}

// MARK: Set-up

void RMQTFullKlineViewController::doRota()
{
    // The bars are hidden here too, before anything is measured or laid out.
    if (auto stack = navigationController())
        stack->setNavigationBarHidden(true);
    UIApplication::sharedApplication().setStatusBarHidden(true);
    CGRect screen = UIScreen::mainScreen().bounds();
    // Taking the smaller and the larger side makes the result the same whichever way round the
    // screen reports its bounds. Fractions of a point are dropped.
    auto shorter = double(int64_t(std::min(screen.size.width, screen.size.height)));
    auto longer = double(int64_t(std::max(screen.size.width, screen.size.height)));
    auto root = view();
    // The root view is laid out landscape and turned as a whole, whatever the device does.
    root->setTransform(CGAffineTransformIdentity);
    // Bounds and centre are set instead of the frame, because a frame is not meaningful on a view
    // with a rotation.
    root->setBounds(CGRectMake(0, 0, longer, shorter));
    int orientation = UIApplication::sharedApplication().statusBarOrientation();
    // 1 and 2 are the two portrait orientations. On a 320 by 568 screen the root gets bounds of
    // 568 by 320, a quarter turn clockwise and the centre (160, 284), so it covers the portrait
    // screen exactly. In landscape it needs no turn.
    if (orientation == 1 || orientation == 2) {
        root->setTransform(CGAffineTransformMakeRotation(M_PI / 2));
        root->setCenter(CGPointMake(shorter / 2, longer / 2));
    } else {
        root->setCenter(CGPointMake(longer / 2, shorter / 2));
    }
    // The builder methods lay themselves out from this width, so doRota has to run before them.
    m_width = longer;
}

void RMQTFullKlineViewController::initData()
{
    // The value goes first and the key second in setValue.
    for (const Indicator& indicator : kIndicators)
        m_ZBDict.setValue(Value(indicator.value), Value(indicator.key));
}

// The order of the builders matters: the data strips take the cycle bar's frame, the book is
// placed from the trend chart's right edge, and the opening period needs the finished candle
// chart.
void RMQTFullKlineViewController::initUI()
{
    doRota();
    double W = m_width;
    CGRect rootBounds = view()->bounds();
    contentView->setFrame(rootBounds);
    contentView->setBackgroundColor(UIColor::whiteColor());
    double contentHeight = rootBounds.size.height - kContentTop;

    // The trend page lies at x 0 and the candle page at x W, off the screen's right edge until the
    // offset becomes W. The content size does not exceed the frame, so a page is turned by setting
    // the offset, not by dragging.
    m_ContenScollView = std::make_shared<UIScrollView>(CGRectMake(0, kContentTop, 2 * W, rootBounds.size.height - kContentTop));
    m_ContenScollView->setContentSize(CGSizeMake(W, 0));
    m_ContenScollView->setBackgroundColor(UIColor::whiteColor());
    contentView->addSubview(m_ContenScollView);

    creatTitleView();
    creatCycleView();
    // Both data strips lie exactly over the cycle bar; the popup methods hide the bar while one of
    // them is shown.
    CGRect strip = m_cycleView->frame();
    m_TreadDataView = std::make_shared<RMQTRotateTreadDataView>(strip);
    m_TreadDataView->setHidden(true);
    contentView->addSubview(m_TreadDataView);
    m_KlineDataView = std::make_shared<RMQTRotateKlineDataView>(strip);
    m_KlineDataView->setHidden(true);
    contentView->addSubview(m_KlineDataView);
    creatTreadView(contentHeight);
    creatFiveView(contentHeight);
    creatKlineView(contentHeight);

    if (m_show_type == 0) {
        m_ContenScollView->setContentOffset(CGPointMake(0, 0));
        highlightCycle(kCycleTag);
        m_dictionaryNoctification.set("klineindex", Value(int64_t(0)));
        return;
    }
    m_ContenScollView->setContentOffset(CGPointMake(W, 0));
    m_kLineTypeIndex = KAVUIFactory::GetCfgValue("KLineCircleType").toInt();
    // Stays 0 when the stored period is none of the four offered, including when nothing usable
    // was stored.
    int tag = 0;
    for (int k = 0; k < 4; ++k) {
        if (kCyclePeriods[k] == m_kLineTypeIndex)
            tag = kCycleTag + 1 + k;
    }
    // An unknown period falls back to daily candles. The chart, the stored setting and the marked
    // button are all brought to that value, so they agree.
    if (tag == 0) {
        tag = kCycleTag + 1;
        m_kLineTypeIndex = RMQTKLineView::kDailyPeriod;
        m_klineView->setM_kLineTypeIndex(m_kLineTypeIndex);
        KAVUIFactory::SaveCfgValue("KLineCircleType", Value(m_kLineTypeIndex));
    }
    highlightCycle(tag);
    m_dictionaryNoctification.set("klineindex", Value(m_kLineTypeIndex));
}

void RMQTFullKlineViewController::creatTitleView()
{
    double W = m_width;
    m_titleView = std::make_shared<UIView>(CGRectMake(0, 0, W, kTitleHeight));
    m_titleView->setBackgroundColor(UIColor::whiteColor());
    contentView->addSubview(m_titleView);

    const std::string& name = m_stockInfo->name();
    double x = 10;
    // The name gets room for at least the seven characters of the sample, so short names leave the
    // following columns in the same place; a longer name pushes them right.
    double nameWidth = std::max(textWidth("股票名称长度例", W), textWidth(name, W));
    m_titleView->addSubview(titleLabel(CGRectMake(x, 5, nameWidth, kTitleHeight), name, UIColor::blackColor()));
    x += nameWidth + 5;
    struct Item {
        // The widest text expected; its width reserves the column.
        const char* sample;
        // Null for a value, which starts empty and is filled by setTopViewWithData.
        const char* caption;
        // 0 for the fixed captions, which are not looked up again.
        int tag;
        UIColor colour;
    };
    const Item items[] = {
        { "99999.999", nullptr, kPriceTag, UIColor::redColor() },
        { "成交", "成交", 0, UIColor::grayColor() },
        { "99999.99万股", nullptr, kVolumeTag, UIColor::blackColor() },
        { "时间", "时间", 0, UIColor::grayColor() },
        { "22:22", nullptr, kTimeTag, UIColor::blackColor() },
    };
    for (const Item& item : items) {
        double width = textWidth(item.sample, W);
        auto label = titleLabel(CGRectMake(x, 5, width, kTitleHeight), item.caption ? item.caption : "", item.colour);
        if (item.tag)
            label->setTag(item.tag);
        m_titleView->addSubview(label);
        // Each column starts where the one before ends, so the order of the items is their order
        // on screen.
        x += width;
    }

    auto leave = std::make_shared<UIButton>(CGRectMake(W - 60, 0, 60, kTitleHeight), UIButtonType::Custom);
    leave->setImage(UIImage::imageNamed("cross_IMG"), UIControlStateNormal);
    leave->setImage(UIImage::imageNamed("crossHL_IMG"), UIControlStateHighlighted);
    // The insets leave a 20 by 20 picture at the bottom middle, while the whole 60 by 30 button
    // takes the touch.
    leave->setImageEdgeInsets(UIEdgeInsetsMake(10, 20, 0, 20));
    leave->addTarget(this, &RMQTFullKlineViewController::exitFullScreen, UIControlEventTouchUpInside);
    m_titleView->addSubview(leave);
}

// Shared by the cycle bar, the two tabs and the indicator list. The buttons of one group call the
// same action, which tells them apart by the tag.
std::shared_ptr<UIButton> RMQTFullKlineViewController::barButton(const CGRect& frame, const std::string& title, double fontSize, int tag)
{
    auto button = std::make_shared<UIButton>(frame, UIButtonType::Custom);
    button->setTitle(title, UIControlStateNormal);
    button->setTitleColor(UIColor::blackColor(), UIControlStateNormal);
    button->titleLabel()->setFont(UIFont::systemFontOfSize(fontSize));
    button->setBackgroundColor(UIColor::whiteColor());
    button->setTag(tag);
    return button;
}

void RMQTFullKlineViewController::creatCycleView()
{
    double W = m_width;
    // The bar runs from 33.3 to 63.3 and so reaches a little into the content area, which starts
    // at 60. It is added after the scroll view and therefore lies on top; the charts begin 5
    // points down, at 65.
    m_cycleView = std::make_shared<UIView>(CGRectMake(10, 100.0 / 3, W - 20, kTitleHeight));
    m_cycleView->setBackgroundColor(UIColor::whiteColor());
    m_cycleView->layer().setBorderWidth(kLineWidth);
    m_cycleView->layer().setBorderColor(lineGrey());
    contentView->addSubview(m_cycleView);
    double width = (W - 20) / 5;
    for (int k = 0; k < 5; ++k) {
        auto button = barButton(CGRectMake(k * width, 0, width, kTitleHeight), kCycleTitles[k], 17, kCycleTag + k);
        button->addTarget(this, &RMQTFullKlineViewController::setCycleView, UIControlEventTouchUpInside);
        m_cycleView->addSubview(button);
        // Lines are drawn only between buttons, as the border closes the left end.
        if (k > 0) {
            auto separator = std::make_shared<UIView>(CGRectMake(k * width, 0, kLineWidth, kTitleHeight));
            separator->setBackgroundColor(lineGrey());
            m_cycleView->addSubview(separator);
        }
    }
}

void RMQTFullKlineViewController::creatTreadView(double contentHeight)
{
    double W = m_width;
    // With a book the chart takes three quarters of the width, 426 of 568. Without one it runs the
    // full width less 10 points on both sides, 548.
    double width = m_isShowFiveView ? 3 * W / 4 : W - 20;
    m_treadView = std::make_shared<RMQTTreadView>(CGRectMake(10, 5, width, contentHeight), m_marketID);
    m_treadView->setTarget(sharedAs<RMQTTreadViewTarget>());
    m_treadView->setTouch();
    m_ContenScollView->addSubview(m_treadView);
}

// Built even when there is no book and only hidden then, so the methods that fill the labels by
// tag can use its views without asking.
void RMQTFullKlineViewController::creatFiveView(double contentHeight)
{
    double W = m_width;
    double trendRight = CGRectGetMaxX(m_treadView->frame());
    // Leaves 10 points on both sides of the book. For W = 568 the chart ends at 436, and the book
    // is 112 wide from 446 to 558.
    double width = W - trendRight - 20;
    m_fiveView = std::make_shared<UIView>(CGRectMake(trendRight + 10, 10, width, contentHeight - 15));
    m_fiveView->setBackgroundColor(UIColor::whiteColor());
    m_fiveView->setHidden(!m_isShowFiveView);
    m_ContenScollView->addSubview(m_fiveView);

    auto tabs = std::make_shared<UIView>(CGRectMake(0, 0, width, 20));
    tabs->layer().setBorderWidth(kLineWidth);
    tabs->layer().setBorderColor(lineGrey());
    m_fiveView->addSubview(tabs);
    const char* const titles[] = { "五档", "明细" };
    for (int k = 0; k < 2; ++k) {
        // The second button's tag, kFiveTabTag + 1, has to be kTickTabTag, by which setFiveView
        // recognises the tick tab.
        auto button = barButton(CGRectMake(k * width / 2, 0, width / 2, 20), titles[k], 15, kFiveTabTag + k);
        button->addTarget(this, &RMQTFullKlineViewController::setFiveView, UIControlEventTouchUpInside);
        if (k == 0)
            button->setBackgroundColor(accent());
        tabs->addSubview(button);
    }
    auto separator = std::make_shared<UIView>(CGRectMake(width / 2, 0, kLineWidth, 20));
    separator->setBackgroundColor(lineGrey());
    tabs->addSubview(separator);

    double height = m_fiveView->bounds().size.height;
    m_fiveSubView = std::make_shared<UIView>(CGRectMake(0, 20, width, height - 20));
    m_fiveSubView->setBackgroundColor(UIColor::clearColor());
    m_fiveView->addSubview(m_fiveSubView);
    creatFiveSubView();
    // Takes the same place as the book levels; setFiveView shows one and hides the other.
    m_TreadDetailView = std::make_shared<RMQTTreadDetailView>(CGRectMake(0, 20, width, height - 20));
    m_TreadDetailView->setHidden(true);
    m_fiveView->addSubview(m_TreadDetailView);
}

void RMQTFullKlineViewController::creatFiveSubView()
{
    using namespace detail_panes;
    // Eleven equal rows: five asks, the current price in the middle and five bids.
    double r = (m_fiveView->bounds().size.height - 23) / 11;
    UIView& part = *m_fiveSubView;
    for (int k = 0; k <= 10; ++k) {
        double y = 5 + k * r;
        if (k == 5) {
            addLabel(part, CGRectMake(5, y, 70, r), "当前价(元)：", UIFont::fontWithName("Helvetica-Bold", 12), paneCaptionGrey());
            // Filled from the title quote in setTopViewWithData, not from the book.
            addLevelFigure(part, CGRectMake(75, y, 36, r), "", levelRed(), NSTextAlignmentLeft, kCurrentPriceTag);
            continue;
        }
        // Rows 0-4 are the asks from the fifth down to the best, rows 6-10 the bids from the best; the rows
        // are the detail's own, with the columns further apart.
        bool ask = k < 5;
        int level = ask ? 5 - k : k - 5;
        // Tags count the bids first, 0 to 4 from the best, then the asks, 5 to 9 from the best.
        // Row 0 is ask 5 with index 9, row 4 is ask 1 with 5, and row 6 is bid 1 with 0.
        // setMidView5PricesWithDataNew counts the same way, so the two must change together.
        int index = ask ? 4 + level : level - 1;
        addLevelRow(part, 0, y, r, ask, level, levelRed(), "", kBidPriceTag + index, kBidVolumeTag + index, LevelColumns { 32, 66 });
    }
}

void RMQTFullKlineViewController::creatKlineView(double contentHeight)
{
    double W = m_width;
    m_klineView = std::make_shared<RMQTKLineView>(CGRectMake(W + 10, 5, 6 * W / 7, contentHeight - 5), m_marketID);
    m_klineView->setDelegate(sharedAs<RMQTKLineViewDelegate>());
    m_klineView->CreateChart();
    m_klineView->setTouch();
    // The pinch needs both fingers on the chart.
    m_klineView->setMultipleTouchEnabled(true);
    m_klineView->addGestureRecognizer(std::make_shared<UIPinchGestureRecognizer>(
        TargetAction<UIGestureRecognizer>(this, &RMQTFullKlineViewController::pinchView)));
    m_ContenScollView->addSubview(m_klineView);

    CGRect k = m_klineView->frame();
    double right = CGRectGetMaxX(k);
    // The distance of each button's left edge from the chart's right edge. At 25 points wide, the
    // two stand 5 apart and end 10 short of the edge.
    const std::pair<const char*, double> zooms[] = { { "zoom-out.png", 65 }, { "zoom-in.png", 35 } };
    for (const auto& [image, fromRight] : zooms) {
        auto button = std::make_shared<UIButton>(CGRectMake(right - fromRight, contentHeight / 2, 25, 25), UIButtonType::Custom);
        button->setImage(UIImage::imageNamed(image), UIControlStateNormal);
        // The distance also picks the action: 65 marks the zoom-out button. Moving it means
        // changing this test as well.
        button->addTarget(this, fromRight == 65 ? &RMQTFullKlineViewController::zoomOutAction : &RMQTFullKlineViewController::zoomInAction,
            UIControlEventTouchUpInside);
        m_ContenScollView->addSubview(button);
    }

    // Starting at y 18, the list ends 4 points above the chart's lower edge.
    double listHeight = CGRectGetMaxY(k) - 22;
    // The width W/7 - 25 makes the list end 10 points before the page's right edge at 2W.
    m_indexView = std::make_shared<UIView>(CGRectMake(right + 5, 18, W / 7 - 25, listHeight));
    m_indexView->layer().setBorderWidth(kLineWidth);
    m_indexView->layer().setBorderColor(lineGrey());
    m_ContenScollView->addSubview(m_indexView);
    m_indexScollView = std::make_shared<UIScrollView>(m_indexView->bounds());
    m_indexScollView->setBounces(false);
    m_indexScollView->setShowsVerticalScrollIndicator(false);
    // Ten rows, of which eight fit, so the last two are reached by scrolling. The width 0 rules
    // out sideways scrolling.
    m_indexScollView->setContentSize(CGSizeMake(0, 10 * listHeight / 8));
    m_indexView->addSubview(m_indexScollView);
    double rowHeight = listHeight / 8;
    for (int k2 = 0; k2 < kIndicatorCount; ++k2) {
        auto button = barButton(CGRectMake(0, k2 * rowHeight, W / 7 - 25, rowHeight), kIndicators[k2].title, 11, kIndicatorTag + k2);
        button->setBackgroundColor(UIColor::clearColor());
        button->addTarget(this, &RMQTFullKlineViewController::selectedIndex, UIControlEventTouchUpInside);
        m_indexScollView->addSubview(button);
    }
    // Comes last, because it colours one of the buttons just made and may scroll the list.
    getIndexinitData();
}

// Turns the stored key back into a position, marks that button and notes it for the notification.
// A position past 7 scrolls the list: for 9 the offset is two rows, so rows 2 to 9 show.
void RMQTFullKlineViewController::getIndexinitData()
{
    Value stored = KAVUIFactory::GetCfgValue("KLineIndexType");
    // Nothing stored leaves all titles black. An empty text passes, since it is the key of plain
    // volume.
    if (!stored.isText())
        return;
    const ValueArray& keys = m_ZBDict.allKeys();
    for (size_t k = 0; k < keys.size(); ++k) {
        if (keys[k].toString() != stored.toString())
            continue;
        m_dictionaryNoctification.set("index", Value(int64_t(k)));
        highlightIndicator(int(k));
        // The mark is kept in sight as the last visible row.
        if (k > 7)
            m_indexScollView->setContentOffset(CGPointMake(0, double(k - 7) * m_indexView->bounds().size.height / 8));
        return;
    }
}

// Marks the button with this tag and clears the other four in the same pass, so no earlier choice
// has to be remembered.
void RMQTFullKlineViewController::highlightCycle(int tag)
{
    for (int k = 0; k < 5; ++k) {
        if (auto button = std::dynamic_pointer_cast<UIButton>(m_cycleView->viewWithTag(kCycleTag + k)))
            button->setBackgroundColor(kCycleTag + k == tag ? accent() : UIColor::whiteColor());
    }
}

// Marks by the title's colour, not the background as the cycle bar does. A position outside the
// list would clear every mark.
void RMQTFullKlineViewController::highlightIndicator(int position)
{
    for (int k = 0; k < kIndicatorCount; ++k) {
        if (auto button = std::dynamic_pointer_cast<UIButton>(m_indexScollView->viewWithTag(kIndicatorTag + k)))
            button->setTitleColor(k == position ? accent() : UIColor::blackColor(), UIControlStateNormal);
    }
}

// MARK: Request

void RMQTFullKlineViewController::makeRequest()
{
    // The retry state is reset first, so a new request does not start with what an earlier one had
    // used up.
    resetTryAgian();
    if (auto self = sharedAs<KAVNetDispatcher>())
        KAVNetwork::shareNetwork().doAsynchronousRequestWithObjectdoRato(self);
}

// The title quote goes before everything else, then the candles, and the ticks before the trend. A
// flag left over from an earlier request would therefore fetch the wrong data, which is why the
// button actions clear m_isTopData first.
std::optional<std::string> RMQTFullKlineViewController::buildRequestString()
{
    std::string code = m_stockCode + "." + std::to_string(m_marketID);
    if (m_isTopData) {
        char text[256];
        std::snprintf(text, sizeof text, kTitleQuote, code.c_str());
        return std::string(text);
    }
    std::string request;
    if (m_show_type == 1)
        request = m_klineView->requestStringWithMFunc(31000, 2);
    else if (m_isRequestTreadDetail)
        request = m_TreadDetailView->requestStringWithMFunc();
    else
        request = m_treadView->requestStringWithMFunc(31000, 1);
    // A view with nothing to ask gives an empty text, and the whole request is then reported as
    // absent.
    if (request.empty())
        return std::nullopt;
    // The tick flag decides the ending: a count of 15 while it is set, otherwise the index.
    return request + "&code=" + code + (m_isRequestTreadDetail ? "&count=15" : "&index=1");
}

// MARK: Reply

void RMQTFullKlineViewController::parsResponseWithData(const Bytes& data, int)
{
    auto& settings = KAVUserDefoult::standerDefoult();
    // Done before the reply is parsed, so a reply that cannot be read also ends the loading
    // display.
    if (settings.getBoolForKey(kRefreshFlag)) {
        if (auto app = m_delegate.lock())
            app->bShowLoading = false;
        settings.setBool(false, kRefreshFlag);
        settings.saveToFile();
    }
    auto sets = RMQTTCRS::buildMuTableRMQTTCRSWithData(data);
    // From here on the first set is known to be there; the methods called below rely on it and do
    // not check again.
    if (sets.empty() || !sets[0]) {
        showAlertMessage("数据解析错误！", std::nullopt);
        return;
    }
    if (sets[0]->isError()) {
        // The server refused: say why and let the next request start afresh.
        sets[0]->fetchFirst();
        m_isTopData = false;
        m_isRequestTreadDetail = false;
        showAlertMessage(sets[0]->getError().value_or(""), std::nullopt);
        return;
    }
    if (m_isTopData) {
        if (sets[0]->fetchFirst()) {
            // A reply without this field keeps the previous close already known.
            if (auto close = sets[0]->toRMQTFloatWithFieldName("zrsp"))
                m_fZrspPrice = close->toFloat();
            setTopViewWithData(sets);
            // Ends the pair of candle and title requests: this branch sends nothing further, and
            // the next request asks for the chart again.
            m_isTopData = false;
        }
        return;
    }
    if (m_show_type == 0) {
        if (m_isRequestTreadDetail) {
            // Cleared as soon as the ticks arrive, which also lets setFiveView take taps again.
            m_isRequestTreadDetail = false;
            m_TreadDetailView->ParseData(sets, m_marketID);
            return;
        }
        // The previous close is renewed first, because the trend chart is given it below.
        if (sets[0]->fetchFirst()) {
            if (auto close = sets[0]->toRMQTFloatWithFieldName("zrsp"))
                m_fZrspPrice = close->toFloat();
        }
        setTopViewWithData(sets);
        setMidView5PricesWithDataNew(sets);
        // The chart gets the previous close before the points of the same reply.
        m_treadView->SetZrsp(float(m_fZrspPrice));
        m_treadView->ParseData(sets);
        m_treadView->setNeedsDisplay();
        // The tick list follows every trend reply while it is shown.
        if (m_fiveSubView->isHidden()) {
            // One extra request for each trend reply: the tick reply returns further up without
            // asking for the trend again.
            m_isRequestTreadDetail = true;
            makeRequest();
        }
        return;
    }
    m_klineView->ParseData(sets);
    m_klineView->setNeedsDisplay();
    // The title bar follows every K-line reply.
    m_isTopData = true;
    makeRequest();
}

// Fills the title bar and the book's current price from the first set, which the caller must have
// checked for null. Without a record everything stays as it was.
void RMQTFullKlineViewController::setTopViewWithData(const std::vector<std::shared_ptr<RMQTTCRS>>& sets)
{
    RMQTTCRS& quote = *sets[0];
    if (!quote.fetchFirst())
        return;
    auto close = quote.toRMQTFloatWithFieldName("zrsp");
    auto price = quote.toRMQTFloatWithFieldName("zjcj");
    // Before the first trade the last price is missing or zero, so the previous close stands in.
    // It then compares as equal and is shown in black.
    if (!price || std::fabs(price->toFloat()) <= 1e-6)
        price = close;
    auto label = [&](int tag) { return std::dynamic_pointer_cast<UILabel>(m_titleView->viewWithTag(tag)); };
    auto current = std::dynamic_pointer_cast<UILabel>(m_fiveSubView->viewWithTag(kCurrentPriceTag));
    // A price of zero or none is not compared and counts as unchanged.
    int order = price && price->toFloat() != 0 ? RMQTFloatCompare(price, close) : 0;
    UIColor colour = order > 0 ? patternColour("stocklist_bg_red.png") : order < 0 ? patternColour("stocklist_bg_green.png") : UIColor::blackColor();
    // The same text and colour go to the title and to the middle row of the book; a label that is
    // not found is passed over.
    for (const auto& shown : { label(kPriceTag), current }) {
        if (!shown)
            continue;
        shown->setText(price ? price->toString() : "");
        shown->setTextColor(colour);
    }
    if (auto volume = label(kVolumeTag)) {
        auto shares = quote.toRMQTFloatWithFieldName("cjsl");
        // Market 3 counts in shares, the others in hands.
        volume->setText((shares ? shares->toMoney() : "") + (m_marketID == 3 ? "股" : "手"));
    }
    auto time = label(kTimeTag);
    if (!time)
        return;
    if (m_show_type == 1) {
        std::string update = quote.toStringWithFieldName("lastupd").value_or("");
        // Hour and minute are taken from characters 8 to 11, so 14 characters are asked for; a
        // shorter text leaves the old time standing.
        if (update.size() >= 14)
            time->setText(update.substr(8, 2) + ":" + update.substr(10, 2));
        return;
    }
    // On the trend page the second set holds the points, and its last record is the newest.
    if (!hasSet(sets, 1) || !sets[1]->fetchLast())
        return;
    // The newest point's own time, whatever the quote's update says.
    int64_t hhmm = sets[1]->toIntWithFieldName("hqtm");
    // A zero in the first field means it was not given, so the other time field is tried.
    if (hhmm == 0)
        hhmm = sets[1]->toIntWithFieldName("tm");
    std::string clock = std::to_string(hhmm);
    // The colon goes before the last two digits: 930 becomes "9:30" and 1500 "15:00". A number of
    // one or two digits is shown as it is.
    if (clock.size() > 2)
        clock.insert(clock.size() - 2, ":");
    time->setText(clock);
}

// Shortens a volume of seven characters or more to units of ten thousand by cutting the last four
// digits without rounding: "1239999" becomes "123万". Up to six characters stay unchanged.
std::string RMQTFullKlineViewController::dealTheWuDangData(const std::string& volume)
{
    if (volume.size() < 7)
        return volume;
    std::string whole = std::to_string(std::strtoll(volume.c_str(), nullptr, 10));
    return (whole.size() > 4 ? whole.substr(0, whole.size() - 4) : std::string()) + "万";
}

void RMQTFullKlineViewController::setMidView5PricesWithDataNew(const std::vector<std::shared_ptr<RMQTTCRS>>& sets)
{
    // A reply without the third set or without a record in it leaves the levels as they are.
    if (!hasSet(sets, 2) || !sets[2]->fetchFirst())
        return;
    std::optional<RMQTFloat> base;
    // The previous close is the base for colouring the prices. Without it the colour is asked for
    // with an empty base.
    if (sets[0]->fetchFirst())
        base = sets[0]->toRMQTFloatWithFieldName("zrsp");
    RMQTTCRS& book = *sets[2];
    for (int i = 0; i < 10; ++i) {
        // Positions 0 to 4 are bids 1 to 5 and 5 to 9 asks 1 to 5, so i = 7 reads sj3 and sl3.
        std::string level = std::to_string(i % 5 + 1);
        std::string priceField = (i < 5 ? "bj" : "sj") + level, volumeField = (i < 5 ? "bl" : "sl") + level;
        auto priceLabel = std::dynamic_pointer_cast<UILabel>(m_fiveSubView->viewWithTag(kBidPriceTag + i));
        auto volumeLabel = std::dynamic_pointer_cast<UILabel>(m_fiveSubView->viewWithTag(kBidVolumeTag + i));
        if (!priceLabel || !volumeLabel)
            continue;
        char text[64];
        // Whole hundreds only: 1250 shares show as 12.
        std::snprintf(text, sizeof text, "%d", int(book.toIntWithFieldName(volumeField) / 100));
        std::string volume = dealTheWuDangData(text);
        auto price = book.toRMQTFloatWithFieldName(priceField);
        // A level without a price gets dashes; its volume is still written below.
        if (!price || price->toFloat() == 0) {
            priceLabel->setText("---");
        } else {
            std::snprintf(text, sizeof text, "%.2f", double(price->toFloat()));
            priceLabel->setText(text);
            priceLabel->setTextColor(KAVUIFactory::GetRMQTHQColor(price, base));
        }
        volumeLabel->setText(volume);
        // The best bid and the best ask, which come first in their halves.
        bool best = i == 0 || i == 5;
        // Hong Kong levels count shares, the rest hands.
        if (m_marketID == 3 && best)
            volumeLabel->setText(volume + "00");
        // Markets 3 and 6 show only the best level on each side. This comes after the normal
        // filling and overwrites it, so it must stay last.
        if ((m_marketID == 3 || m_marketID == 6) && !best) {
            for (const auto& shown : { priceLabel, volumeLabel }) {
                shown->setText("---");
                shown->setTextColor(UIColor::blackColor());
            }
        }
    }
}

// MARK: Actions

void RMQTFullKlineViewController::setCycleView(UIButton* button)
{
    if (!button)
        return;
    int tag = int(button->tag());
    // Otherwise a title request still pending would make the next request ask for the title and
    // not for the chart.
    m_isTopData = false;
    highlightCycle(tag);
    // Only the four candle buttons change the period, so the third of them takes kCyclePeriods[2].
    // The trend button keeps the last one.
    if (tag > kCycleTag && tag <= kCycleTag + 4)
        m_kLineTypeIndex = kCyclePeriods[tag - kCycleTag - 1];
    m_klineView->setM_kLineTypeIndex(m_kLineTypeIndex);
    KAVUIFactory::SaveCfgValue("KLineCircleType", Value(m_kLineTypeIndex));
    bool trend = tag == kCycleTag;
    m_ContenScollView->setContentOffset(CGPointMake(trend ? 0 : m_width, 0));
    // Must be set before makeRequest, since it decides which chart is asked and which reads the
    // reply.
    m_show_type = trend ? 0 : 1;
    makeRequest();
    // The trend is posted as 0, while the period itself stays in m_kLineTypeIndex.
    m_dictionaryNoctification.set("klineindex", Value(trend ? int64_t(0) : m_kLineTypeIndex));
}

void RMQTFullKlineViewController::setFiveView(UIButton* button)
{
    // A set flag means the ticks are already on their way, and taps on either tab are ignored
    // until the reply clears it.
    if (!button || m_isRequestTreadDetail)
        return;
    bool ticks = button->tag() == kTickTabTag;
    for (int tag : { kFiveTabTag, kTickTabTag }) {
        if (auto tab = m_fiveView->viewWithTag(tag))
            tab->setBackgroundColor(tag == button->tag() ? accent() : UIColor::whiteColor());
    }
    // The book's labels go on being filled while hidden, so going back to them needs no request.
    m_fiveSubView->setHidden(ticks);
    m_TreadDetailView->setHidden(!ticks);
    m_isRequestTreadDetail = ticks;
    if (ticks)
        makeRequest();
}

void RMQTFullKlineViewController::selectedIndex(UIButton* button)
{
    if (!button)
        return;
    // The tag gives the position in the list; it is checked against the keys, because it is used
    // as an index below.
    int position = int(button->tag()) - kIndicatorTag;
    const ValueArray& keys = m_ZBDict.allKeys();
    if (position < 0 || size_t(position) >= keys.size())
        return;
    highlightIndicator(position);
    // The key is stored and not the position, so getIndexinitData has to search for it at the next
    // start.
    KAVUIFactory::SaveCfgValue("KLineIndexType", Value(keys[size_t(position)].toString()));
    m_isTopData = false;
    makeRequest();
    m_dictionaryNoctification.set("index", Value(int64_t(position)));
}

// Both buttons work on the candles already loaded and send no request of their own.
void RMQTFullKlineViewController::zoomOutAction(UIButton*)
{
    m_klineView->zoomOut();
}

void RMQTFullKlineViewController::zoomInAction(UIButton*)
{
    m_klineView->zoomIn();
}

void RMQTFullKlineViewController::pinchView(UIGestureRecognizer* recognizer)
{
    // The braces bind references to this screen's three fields, so the progress lasts from one
    // call to the next although the state object does not.
    pinchKLineView(recognizer, *m_klineView, { m_fScale, m_index, m_indexLast });
}

void RMQTFullKlineViewController::pinchBegan()
{
    beginKLinePinch({ m_fScale, m_index, m_indexLast });
}

// Does the same step as pinchView for a scale and centre given directly, on the same fields;
// pinchBegan has to come first.
int RMQTFullKlineViewController::pinchChanged(double scale, double centre)
{
    return stepKLinePinch({ m_fScale, m_index, m_indexLast }, *m_klineView, scale, centre);
}

void RMQTFullKlineViewController::exitFullScreen(UIButton*)
{
    // A screen outside a navigation stack has nothing to go back to, so nothing happens.
    auto* stack = navigationController();
    if (!stack)
        return;
    CATransition flip;
    flip.type = "oglFlip";
    flip.subtype = kCATransitionFromLeft;
    flip.duration = 0.4;
    flip.timingFunction = kCAMediaTimingFunctionLinear;
    stack->view()->layer().addAnimation(flip, "oglFlip");
    // The pop itself is not animated, so the flip put on the stack's layer is the only movement
    // seen.
    stack->popViewControllerAnimated(false);
}

// MARK: Calls of the chart views

void RMQTFullKlineViewController::popupTreadTitleDataView(bool shown, const ValueDictionary& values)
{
    // The strip and the cycle bar share one place, so exactly one of them is visible. Values are
    // passed on only when the strip is being shown.
    m_TreadDataView->setHidden(!shown);
    m_cycleView->setHidden(shown);
    if (shown)
        m_TreadDataView->setDataValue(values, m_marketID);
}

void RMQTFullKlineViewController::popupKlineTitleDataView(bool shown, const ValueDictionary& values)
{
    m_KlineDataView->setHidden(!shown);
    m_cycleView->setHidden(shown);
    if (shown)
        m_KlineDataView->setDataValue(values);
}

// The screen is already full size, so the chart's request to switch can only mean leaving it.
void RMQTFullKlineViewController::showChartViewFullScreen(int64_t)
{
    exitFullScreen();
}

// MARK: Refresh and guide

void RMQTFullKlineViewController::startFreshTimer()
{
    // A second call refreshes at once through the running timer and does not start another beside
    // it.
    if (m_freshTimer) {
        m_freshTimer->fire();
        return;
    }
    // An interval of zero or less means no automatic refresh, and then no timer is made.
    if (autoRequestIntervel > 0) {
        m_freshTimer = NSTimer::scheduledTimerWithTimeInterval(autoRequestIntervel, owner(),
            [this](NSTimer&) { onCommandRefreshForKline(); }, true);
    }
}

void RMQTFullKlineViewController::onCommandRefreshForKline()
{
    // Set before the refresh starts, so that it already holds while the refresh runs.
    g_autoRefreshFlag = 1;
    onCommandRefresh();
}

// Goes through the guide in two calls. At 7 it moves the step to 8 and shows the picture; the
// picture's callback comes back here, finds 8, ends the guide with 0 and leaves the screen. Any
// other step does nothing.
void RMQTFullKlineViewController::showGuideView()
{
    auto app = m_delegate.lock();
    if (!app)
        return;
    if (app->iNewGuideImage == 7) {
        // Moved on before the picture is shown, so the callback takes the second branch and does
        // not show it again.
        app->iNewGuideImage = 8;
        // The picture may outlast this screen, so its callback holds the screen weakly and does
        // nothing once it has gone.
        std::weak_ptr<RMQTFullKlineViewController> weak = sharedAs<RMQTFullKlineViewController>();
        RMQTNewGuideView::showOverScreen("07", 2, [weak] {
            if (auto screen = weak.lock())
                screen->showGuideView();
        });
    } else if (app->iNewGuideImage == 8) {
        app->iNewGuideImage = 0;
        exitFullScreen();
    }
}
