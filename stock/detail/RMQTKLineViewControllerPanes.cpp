// The stock detail screen's stack of panes, its title view, and how each reply fills the quote panes.
#include "stock/detail/RMQTKLineViewController.h"
#include "stock/detail/DetailPaneParts.h"

#include "network/ApplicationFlags.h"
#include "network/KAVStock.h"
#include "network/KAVUIFactory.h"
#include "network/RMQTTCRS.h"
#include "platform/foundation/PerformRequest.h"
#include "platform/graphics/UIImage.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UINavigationItem.h"
#include "platform/ui/UIScreen.h"

#include <cmath>
#include <cstdio>

using detail_panes::addLabel;
using detail_panes::addLevelRow;
using detail_panes::captionGrey;
using detail_panes::changeLook;
using detail_panes::darkGrey;
using detail_panes::levelRed;
using detail_panes::paneAccent;
using detail_panes::paneCaptionGrey;
using detail_panes::panePattern;
using detail_panes::paneValueGrey;
using detail_panes::percentText;

namespace {

// A missing result set reads the same as a missing field, so callers need not check for either
// first.
std::optional<RMQTFloat> number(const std::shared_ptr<RMQTTCRS>& set, const char* name)
{
    return set ? set->toRMQTFloatWithFieldName(name) : std::nullopt;
}

std::string paneText(const std::optional<RMQTFloat>& n) { return n ? n->toString() : "--"; }
// An absent number becomes 0. Callers that test for zero therefore treat missing and zero values
// alike.
double value(const std::optional<RMQTFloat>& n) { return n ? double(n->toFloat()) : 0; }

} // namespace

std::shared_ptr<UILabel> RMQTKLineViewController::labelIn(const std::shared_ptr<UIView>& container, int tag) const
{
    // Gives null for a missing container as well as for a tag that is not a label. The tags used
    // here have to match those given out in setTopView, drawFenshiLine and
    // addNeiPangAndWaiPangForGangGu.
    return container ? std::dynamic_pointer_cast<UILabel>(container->viewWithTag(tag)) : nullptr;
}

// MARK: The stack

void RMQTKLineViewController::viewWillDidLoad()
{
    // The panes are built from the top down, because each takes its y from the bottom of the one
    // above: quote header, chart, the block for market 3, then the two F10 pages. The trade bar
    // and the pinned tab rows lie outside the scrolling content.
    setNavigationBackButton();
    SetNavigationRightButtons(false);
    m_show_type = 0;
    m_linkStatus = kLinkQuote;
    m_linkF10Status = kFirstF10State;
    compressData = true;
    setTitle(m_stockName);
    setnavigationView(m_marketID == 6, m_marketID == 3 || m_marketID == 6);

    CGRect area = contentView->bounds();
    double W = area.size.width;
    contentScrollView = std::make_shared<UIScrollView>(area);
    // scrollViewDidScroll acts only on the scroll view with this tag and ignores others that
    // report to the same delegate.
    contentScrollView->setTag(kContentTag);
    contentScrollView->setBounces(true);
    contentScrollView->setShowsVerticalScrollIndicator(false);
    contentScrollView->setDelegate(weakFromLifetime<UIScrollViewDelegate>(this));
    contentView->addSubview(contentScrollView);

    m_topView = std::make_shared<UIView>(CGRectMake(0, 0, W, kTopHeight));
    m_topView->setBackgroundColor(darkGrey());
    contentScrollView->addSubview(m_topView);
    setTopView();

    double screenHeight = UIScreen::mainScreen().bounds().size.height;
    // An index chart takes what is left of the screen, as nothing follows it. A stock's chart has
    // a fixed height and the F10 pages come below.
    double chartHeight = isIndexScreen() ? screenHeight - 64 - kTopHeight : kStockChartHeight;
    m_middleView = std::make_shared<UIView>(CGRectMake(0, kTopHeight, W, chartHeight));
    m_middleView->setBackgroundColor(UIColor::whiteColor());
    m_middleView->setClipsToBounds(true);
    contentScrollView->addSubview(m_middleView);
    addMiddleSubView();

    if (m_marketID == 3 && !isIndexScreen()) {
        m_addViewForGangGu = std::make_shared<UIView>(CGRectMake(0, CGRectGetMaxY(m_middleView->frame()), W, kHongKongBlockHeight));
        m_addViewForGangGu->setBackgroundColor(UIColor::whiteColor());
        // Built hidden; placeHongKongBlock shows it and moves the pages to make room.
        m_addViewForGangGu->setHidden(true);
        contentScrollView->addSubview(m_addViewForGangGu);
        addNeiPangAndWaiPangForGangGu();
    }
    // Leaves room for the block when there is one, but layoutF10Pages closes that gap again a few
    // lines further on.
    double y = CGRectGetMaxY(m_middleView->frame()) + (m_addViewForGangGu ? kHongKongBlockHeight : 0);
    m_f10view = std::make_shared<RMQTKF10View>(CGRectMake(0, y, W, kPageOneHeight), m_stockName, m_stockCode);
    m_f10view->setDelegate(weakFromLifetime<RMQTKF10ViewDelegate>(this));
    contentScrollView->addSubview(m_f10view);
    m_f10view2 = std::make_shared<RMQTKF10View2>(CGRectMake(0, CGRectGetMaxY(m_f10view->frame()), W, kPageTwoHeight), m_stockName, m_stockCode);
    m_f10view2->setDelegate(weakFromLifetime<RMQTKF10View2Delegate>(this));
    contentScrollView->addSubview(m_f10view2);
    layoutF10Pages();

    // An index and market 3 get no bar at all, so code that uses bottomView has to allow for null.
    if (!isIndexScreen() && m_marketID != 3) {
        double height = contentView->bounds().size.height;
        bottomView = std::make_shared<UIView>(CGRectMake(0, height - 80, W, 80));
        bottomView->setBackgroundColor(UIColor::rgb255(240, 240, 240, 0.7));
        // Margins of 20 at the sides and 10 in the middle: at a width of 320 each button is 135
        // wide, one from 20 to 155 and the other from 165 to 300.
        double width = (W - 50) / 2;
        const std::tuple<const char*, int, double, const char*> buttons[] = { { "买入", 203, 20, "button_red_long" },
            { "卖出", 204, width + 30, "button_grey" } };
        for (const auto& [title, tag, x, image] : buttons) {
            auto button = std::make_shared<UIButton>(CGRectMake(x, 20, width, 40), UIButtonType::Custom);
            button->setTitle(title, UIControlStateNormal);
            button->setBackgroundImage(UIImage::imageNamed(image), UIControlStateNormal);
            button->setBackgroundImage(UIImage::imageNamed(image), UIControlStateHighlighted);
            button->setTag(tag);
            // The tag alone picks the handler: kBuyTag leads to the buy action and any other tag
            // to the sell action.
            auto act = tag == kBuyTag ? &RMQTKLineViewController::enterBuyAction : &RMQTKLineViewController::enterSellAction;
            button->addTarget(UIControl::Action(lifetimeToken(), [this, act](UIControl* c) { (this->*act)(dynamic_cast<UIButton*>(c)); }),
                UIControlEventTouchUpInside);
            bottomView->addSubview(button);
        }
        // Market 6 gets a bar that is never shown. It is hidden before the inset is decided, so no
        // empty room is kept for it below the content.
        bottomView->setHidden(m_marketID == 6);
        contentView->addSubview(bottomView);
        // The bar floats over the content: the content ends above it, so its last rows scroll into view.
        if (!bottomView->isHidden())
            contentScrollView->setContentInset(UIEdgeInsetsMake(0, 0, bottomView->frame().size.height, 0));
    }

    setMiddleView(1);
    ShowFenshiButton(1);
    // Until the pinned view exists, scrollViewDidScroll returns at once, so offset changes during
    // the set-up above do not touch the bar or the tab rows. The second call adds its row to the
    // view made by the first.
    setf10TabView();
    setf10TabView2();
}

void RMQTKLineViewController::layoutF10Pages()
{
    // Runs at load and again from resetView, when the same screen may have gone from an index to a
    // stock or back. Each branch therefore sets hiding and interaction in full instead of counting
    // on the state left by the other.
    double W = contentView->bounds().size.width;
    if (isIndexScreen()) {
        for (UIView* page : { static_cast<UIView*>(m_f10view.get()), static_cast<UIView*>(m_f10view2.get()) }) {
            CGRect f = page->frame();
            // The hidden pages are cut to the height of a tab row but keep their place.
            page->setFrame(CGRectMake(f.origin.x, f.origin.y, f.size.width, kF10TabHeight));
            page->setHidden(true);
            page->setUserInteractionEnabled(false);
        }
        m_f10view->setViewUserInterfaceEnable(false);
        m_f10view2->setViewUserInterfaceEnable(false);
    } else {
        m_f10view->setHidden(false);
        m_f10view2->setHidden(false);
        m_f10view->setUserInteractionEnabled(true);
        m_f10view2->setUserInteractionEnabled(true);
        m_f10view->setViewUserInterfaceEnable(true);
        m_f10view2->setViewUserInterfaceEnable(true);
    }
    // An index has nothing below its chart (its F10 pages stay hidden): the content ends there.
    const UIView& last = isIndexScreen() ? *m_middleView : static_cast<const UIView&>(*m_f10view2);
    contentScrollView->setContentSize(CGSizeMake(W, CGRectGetMaxY(last.frame())));
    // The Hong Kong block's gap opens only with the K-line.
    if (m_marketID == 3 && !isIndexScreen())
        placeHongKongBlock(false);
}

void RMQTKLineViewController::placeHongKongBlock(bool shown)
{
    if (m_addViewForGangGu)
        m_addViewForGangGu->setHidden(!shown);
    // The pages follow the chart's bottom, plus the block's height when it is open. With the chart
    // ending at 400 and a block of 70, page one would stand at 470 when shown and at 400 when not.
    // Both pages keep their heights, and the content size is not touched here.
    double y = CGRectGetMaxY(m_middleView->frame()) + (shown ? kHongKongBlockHeight : 0);
    CGRect one = m_f10view->frame(), two = m_f10view2->frame();
    m_f10view->setFrame(CGRectMake(one.origin.x, y, one.size.width, one.size.height));
    m_f10view2->setFrame(CGRectMake(two.origin.x, y + one.size.height, two.size.width, two.size.height));
}

void RMQTKLineViewController::setTopView()
{
    // The header is divided into fifths: price and change fill the first two, and the two columns
    // of captioned values take the next two. The tags given out here are how the fill methods find
    // the labels: 100 latest price, 101 and 102 change and percentage, 103 previous close, 104
    // volume, 106 opening price.
    double W = m_topView->bounds().size.width;
    UIView& top = *m_topView;
    auto bold = [](double size) { return UIFont::fontWithName("Helvetica-Bold", size); };
    addLabel(top, CGRectMake(0, 14, 2 * W / 5, 36), "", bold(30), UIColor::whiteColor(), NSTextAlignmentCenter, 100);
    addLabel(top, CGRectMake(0, 53, W / 5 + 1, 28), "", bold(15), UIColor::whiteColor(), NSTextAlignmentCenter, 101);
    addLabel(top, CGRectMake(W / 5, 53, W / 5 + 1, 28), "", bold(15), UIColor::whiteColor(), NSTextAlignmentLeft, 102);
    // An index shows the traded amount where a stock shows its turnover rate. Both use label 112,
    // so the fill methods have to make the same choice as the caption.
    bool index = isIndexScreen();
    const std::pair<const char*, CGPoint> captions[] = { { "昨收", { 2 * W / 5, 14 } }, { "今开", { 2 * W / 5, 51 } },
        { index ? "总量" : "成交量", { 3 * W / 5 + 1, 14 } }, { index ? "金额" : "换手率", { 3 * W / 5 + 1, 51 } } };
    for (const auto& [caption, at] : captions)
        addLabel(top, CGRectMake(at.x, at.y, W / 5, 14), caption, UIFont::systemFontOfSize(14), captionGrey());
    UIFont small = UIFont::systemFontOfSize(13);
    addLabel(top, CGRectMake(2 * W / 5, 31, W / 5, 14), "", small, UIColor::whiteColor(), NSTextAlignmentLeft, 103);
    addLabel(top, CGRectMake(2 * W / 5, 68, W / 5, 14), "", small, UIColor::whiteColor(), NSTextAlignmentLeft, 106);
    addLabel(top, CGRectMake(3 * W / 5 + 1, 31, W / 5 + 5, 14), "0", small, UIColor::whiteColor(), NSTextAlignmentLeft, 104);
    addLabel(top, CGRectMake(3 * W / 5 + 1, 68, W / 5 + 5, 14), index ? "0.00" : "0.00%", small, UIColor::whiteColor(), NSTextAlignmentLeft, 112);

    auto [watch, alert] = detail_panes::addWatchAndAlertButtons(top, W, 14, "optional.png", "alarm.png");
    watch->addTarget(UIControl::Action(lifetimeToken(), [this](UIControl* c) { zixuanAction(dynamic_cast<UIButton*>(c)); }), UIControlEventTouchUpInside);
    alert->addTarget(UIControl::Action(lifetimeToken(), [this](UIControl* c) { yujingAction(dynamic_cast<UIButton*>(c)); }), UIControlEventTouchUpInside);

    auto line = std::make_shared<UIView>(CGRectMake(0, 90, W, 2));
    line->setBackgroundColor(paneAccent());
    top.addSubview(line);
    viewOffenshi = std::make_shared<UIView>(CGRectMake(0, 92, W, 36));
    viewOffenshi->setBackgroundColor(UIColor::whiteColor());
    top.addSubview(viewOffenshi);
    // Two equal switches with 45 at the sides and 30 between: at a width of 320 each is 100 wide,
    // standing at 45 and 175.
    double width = (W - 120) / 2;
    const std::tuple<const char*, int, double, void (RMQTKLineViewController::*)()> switches[] = {
        { "分时", 301, 45, &RMQTKLineViewController::showFenshiLine }, { "K线", 302, width + 75, &RMQTKLineViewController::showKLine } };
    for (const auto& [title, tag, x, action] : switches) {
        auto button = std::make_shared<UIButton>(CGRectMake(x, 3, width, 30), UIButtonType::Custom);
        button->setTitle(title, UIControlStateNormal);
        button->setTitleColor(paneAccent(), UIControlStateNormal);
        button->setBackgroundColor(UIColor::clearColor());
        button->setBackgroundImage(UIImage::imageNamed("SubMenubackground02.png"), UIControlStateSelected);
        button->setTag(tag);
        // The lambda captures a plain copy because a structured binding such as action cannot be
        // captured before C++20.
        auto call = action;
        button->addTarget(UIControl::Action(lifetimeToken(), [this, call](UIControl*) { (this->*call)(); }), UIControlEventTouchUpInside);
        viewOffenshi->addSubview(button);
    }

    // Opened from a list row: the row's quote shows until the first reply.
    if (m_hqrs && iFromZXIndex >= 0 && m_hqrs->moveToIndex(iFromZXIndex)) {
        // Fields the row does not hold read as 0 and show as 0.00 here, whereas setTopViewWithData
        // shows dashes for them.
        auto n = [&](const char* name) { return value(m_hqrs->toRMQTFloatWithFieldName(name)); };
        char buffer[48];
        // One colour, taken from the change, serves the price, the change and the percentage. The
        // sign goes only to the percentage text.
        auto [colour, sign] = changeLook(n("zhd"));
        std::snprintf(buffer, sizeof buffer, "%.2f", n("zjcj"));
        labelIn(m_topView, 100)->setText(buffer);
        std::snprintf(buffer, sizeof buffer, "%.2f", n("zhd"));
        labelIn(m_topView, 101)->setText(buffer);
        labelIn(m_topView, 102)->setText(percentText(sign, n("zdf")));
        for (int tag : { 100, 101, 102 })
            labelIn(m_topView, tag)->setTextColor(colour);
        std::snprintf(buffer, sizeof buffer, "%.2f", n("zrsp"));
        labelIn(m_topView, 103)->setText(buffer);
        std::snprintf(buffer, sizeof buffer, "%.2f", n("jrkp"));
        labelIn(m_topView, 106)->setText(buffer);
    }
}

void RMQTKLineViewController::drawFenshiLine()
{
    // The chart takes the left of the pane, the ten price levels stand to its right, and three
    // lines of details fill the 60 points kept free below. The labels only get their tags and
    // placeholders here; the fill methods write the values later.
    CGRect pane = m_treadFullView->bounds();
    double W = contentView->bounds().size.width;
    m_treadView = std::make_shared<RMQTTreadView>(CGRectMake(10, 0, W - 120, pane.size.height - 60), m_marketID);
    m_treadView->setTag(401);
    m_treadView->setTarget(weakFromLifetime<RMQTTreadViewTarget>(this));
    m_treadFullView->addSubview(m_treadView);

    UIView& side = *m_treadFullView;
    // The ten levels share the chart's height less 10. A pane 310 tall gives a chart of 250 and
    // rows of 24, so the details start at 242 and their third line ends at 293, still inside the
    // pane.
    double h = m_treadView->frame().size.height, r = (h - 10) / 10, x = CGRectGetMaxX(m_treadView->frame()) + 5;
    for (int k = 0; k < 10; ++k) {
        bool ask = k < 5;
        // Sell levels run from 5 down to 1 and buy levels from 1 to 5, so the two best prices meet
        // in the middle with a gap of 2. Sell prices get tags 119 to 123 and buy prices 114 to
        // 118, and the volume tags are 10 higher. setMidView5PricesWithDataNew works out the same
        // numbers.
        int level = ask ? 5 - k : k - 4;
        double y = ask ? k * r : 5 * r + 2 + (k - 5) * r;
        addLevelRow(side, x, y, r, ask, level, levelRed(), "", ask ? 118 + level : 113 + level, ask ? 128 + level : 123 + level);
    }
    UIFont system = UIFont::systemFontOfSize(14);
    double top = 10 * r + 2;
    struct Detail {
        const char* caption;
        double x, y, captionWidth, valueX, valueWidth;
        int tag;
    };
    // A tag here plus 500 is the matching label in the block for market 3: 141 pairs with 641. A
    // detail added to one table needs its partner in the other, as the fill methods skip labels
    // they do not find.
    const Detail details[] = {
        { "最高", 10, top, 30, 40, 78, 141 }, { "最低", 10, top + 17, 30, 40, 78, 142 }, { "市值", 10, top + 34, 30, 40, 78, 143 },
        { "外盘", W / 3, top, 30, W / 3 + 30, 60, 151 }, { "内盘", W / 3, top + 17, 30, W / 3 + 30, 60, 152 },
        { "成交额", 2 * W / 3, top, 45, 2 * W / 3 + 45, 75, 161 }, { "市盈率", 2 * W / 3, top + 17, 45, 2 * W / 3 + 45, 75, 162 },
        { "流通市值", W / 3, top + 34, 65, W / 3 + 60, 100, 170 },
    };
    for (const Detail& d : details) {
        addLabel(side, CGRectMake(d.x, d.y, d.captionWidth, 17), d.caption, system, paneCaptionGrey());
        addLabel(side, CGRectMake(d.valueX, d.y, d.valueWidth, 17), "--", system, paneValueGrey(), NSTextAlignmentLeft, d.tag);
    }
    // Last, because it hides or shows the views that are already in the pane.
    placeTrendSide();
}

void RMQTKLineViewController::placeTrendSide()
{
    CGRect pane = m_treadFullView->bounds();
    double W = contentView->bounds().size.width;
    bool index = isIndexScreen();
    // For an index everything but the chart is hidden, and the chart widens to the pane less 10 on
    // each side. resetView calls this too, so the stock case shows the views again and restores
    // the narrower frame.
    for (const auto& view : m_treadFullView->subviews()) {
        if (view != m_treadView)
            view->setHidden(index);
    }
    m_treadView->setFrame(index ? CGRectMake(10, 0, pane.size.width - 20, pane.size.height) : CGRectMake(10, 0, W - 120, pane.size.height - 60));
}

void RMQTKLineViewController::addNeiPangAndWaiPangForGangGu()
{
    UIView& block = *m_addViewForGangGu;
    UIFont system = UIFont::systemFontOfSize(14);
    struct Detail {
        const char* caption;
        double x, y, captionWidth, valueX, valueWidth;
        int tag;
    };
    // The same eight details as beside the trend chart, with each tag 500 higher. The show helpers
    // in the fill methods write to both places, so the figures agree whichever is visible.
    const Detail details[] = {
        { "最高", 10, 10, 35, 37, 78, 641 }, { "最低", 10, 27, 35, 37, 78, 642 }, { "市值", 10, 44, 35, 37, 78, 643 },
        { "外盘", 110, 10, 35, 138, 60, 651 }, { "内盘", 110, 27, 35, 138, 60, 652 },
        { "成交额", 204, 10, 45, 250, 75, 661 }, { "市盈率", 204, 27, 45, 250, 75, 662 }, { "流通市值", 110, 44, 65, 165, 100, 670 },
    };
    for (const Detail& d : details) {
        addLabel(block, CGRectMake(d.x, d.y, d.captionWidth, 17), d.caption, system, paneCaptionGrey());
        addLabel(block, CGRectMake(d.valueX, d.y, d.valueWidth, 17), "--", system, paneValueGrey(), NSTextAlignmentLeft, d.tag);
    }
}

void RMQTKLineViewController::setnavigationView(bool connect, bool hongKongOrConnect)
{
    // Without a code there is nothing to put in brackets, so a plain title stands in for the
    // custom view.
    if (m_stockCode.empty()) {
        setTitle("个股行情");
        return;
    }
    // With hongKongOrConnect the name takes only 30 of the 46 points, to leave room for a second
    // line; otherwise it has the full height. The connect flag matters only within that case,
    // where it swaps the notice of delayed quotes for the picture and the real-time caption.
    auto title = std::make_shared<UIView>(CGRectMake(0, 0, 150, 46));
    title->setBackgroundColor(UIColor::clearColor());
    std::string nameAndCode = m_stockName + "(" + m_stockCode + ")";
    auto name = addLabel(*title, hongKongOrConnect ? CGRectMake(0, 5, 150, 30) : CGRectMake(0, 0, 150, 46), nameAndCode,
        UIFont::fontWithName("Helvetica-Bold", 18), UIColor::whiteColor(), NSTextAlignmentCenter);
    // Name and code share 150 points, so a long pair shrinks to fit.
    name->setAdjustsFontSizeToFitWidth(true);
    if (hongKongOrConnect) {
        UIFont small = UIFont::boldSystemFontOfSize(12);
        if (connect) {
            auto picture = std::make_shared<UIImageView>(CGRectMake(30, 31, 40, 14));
            picture->setImage(UIImage::imageNamed("title_hgt"));
            title->addSubview(picture);
            addLabel(*title, CGRectMake(72, 30, 78, 16), "实时行情", small, captionGrey());
        } else {
            addLabel(*title, CGRectMake(0, 30, 150, 16), "港股延时30分钟行情", small, captionGrey(), NSTextAlignmentCenter);
        }
    }
    navigationItem().setTitleView(title);
}

void RMQTKLineViewController::resetView()
{
    // Reuses the views for another stock. The title and both pages take the new name and code
    // first, then the layout is worked out again from the current market.
    setTitle(m_stockName);
    setnavigationView(m_marketID == 6, m_marketID == 3 || m_marketID == 6);
    m_f10view->resetViewWithStockName(m_stockName, m_stockCode);
    m_f10view2->resetViewWithStockName(m_stockName, m_stockCode);
    placeTrendSide();
    for (UIView* page : { static_cast<UIView*>(m_f10view.get()), static_cast<UIView*>(m_f10view2.get()) }) {
        CGRect f = page->frame();
        // Both pages drop to the height of a tab row, so the length of the old stock's content
        // does not carry over into the new layout.
        page->setFrame(CGRectMake(f.origin.x, f.origin.y, f.size.width, kF10TabHeight));
    }
    CGRect one = m_f10view->frame();
    m_f10view2->setFrame(CGRectMake(0, CGRectGetMaxY(one), one.size.width, kF10TabHeight));
    // Has to come after the frames are set, because it derives the content size from the bottom of
    // page two.
    layoutF10Pages();
}

// MARK: Filling

void RMQTKLineViewController::setTopViewWithData(const Sets& sets)
{
    // Reads the first set only. An empty reply returns before any label is touched, so the old
    // quote stays on screen.
    if (sets.empty() || !sets[0] || !sets[0]->fetchFirst())
        return;
    const auto& quote = sets[0];
    auto close = number(quote, "zrsp"), latest = number(quote, "zjcj");
    fZrspPrice = float(value(close));
    auto price = labelIn(m_topView, 100);
    std::string priceText = paneText(latest);
    // Set for an index whose latest price is zero or missing. The previous close is then shown as
    // the price, with a change of 0 and in white. setNewTopAndWuDangData reads the flag as well,
    // so it depends on this method having run for the same quote.
    m_bHKIndexFlag = isIndexScreen() && std::fabs(value(latest)) <= 0.000001;
    if (m_bHKIndexFlag)
        priceText = paneText(close);
    price->setText(priceText);
    // A long price takes a smaller font, and keeps it.
    if (priceText.size() > 8)
        price->setFont(UIFont::fontWithName("Helvetica-Bold", 26));
    // The colour comes from comparing the latest price with the previous close, not from the
    // change field. With a close of 10.00, a price of 10.50 is red with a plus, 9.80 is green
    // without a sign, and 10.00 or a missing price stays white.
    double l = value(latest), c = value(close);
    std::pair<UIColor, std::string> look { UIColor::whiteColor(), "" };
    if (l != 0 && l > c)
        look = { panePattern("stocklist_bg_red.png"), "+" };
    else if (l != 0 && l < c)
        look = { panePattern("stocklist_bg_green.png"), "" };
    price->setTextColor(look.first);
    labelIn(m_topView, 101)->setText(m_bHKIndexFlag ? "0" : paneText(number(quote, "zhd")));
    labelIn(m_topView, 102)->setText(percentText(look.second, m_bHKIndexFlag ? 0 : value(number(quote, "zdf"))));
    for (int tag : { 101, 102 })
        labelIn(m_topView, tag)->setTextColor(look.first);
    labelIn(m_topView, 103)->setText(paneText(close));
    labelIn(m_topView, 103)->setTextColor(UIColor::whiteColor());
    auto volume = labelIn(m_topView, 104);
    auto shares = number(quote, "cjsl");
    // Market 3 counts volume in 股, the other markets in 手.
    std::string volumeText = (shares ? shares->toMoney() : "--") + (m_marketID == 3 ? "股" : "手");
    volume->setText(volumeText);
    // The size is counted in bytes and the unit character takes three of them in UTF-8: five
    // digits and the unit make 8 and keep the font, six make 9 and get the smaller one.
    if (volumeText.size() > 8)
        volume->setFont(UIFont::systemFontOfSize(12));
    labelIn(m_topView, 106)->setText(paneText(number(quote, "jrkp")));
    if (isIndexScreen()) {
        auto amount = number(quote, "cjje");
        labelIn(m_topView, 112)->setText(amount ? amount->toMoney() : "--");
    } else {
        labelIn(m_topView, 112)->setText(paneText(number(quote, "hsl")) + "%");
    }
    // A one-time request to open on the K-line. The global flag is cleared before the delayed call
    // is set up, so the same check in setNewTopAndWuDangData does not start it a second time.
    if (g_kLineShowFlag) {
        g_kLineShowFlag = 0;
        PerformRequest::performAfterDelay(owner(), 0.1, [this] { showKLine(); }, "showKLine");
    }
}

// An absent share count gives nullopt, and callers then leave the label's last text in place.
std::optional<std::string> RMQTKLineViewController::marketValueText(double price, const std::optional<RMQTFloat>& shares)
{
    if (!shares)
        return std::nullopt;
    char buffer[64];
    // The product stays in the unit of the share count, whose suffix is put back afterwards and
    // not worked out anew. A price of 10.50 and a count of 2.00 with the suffix 万 give 21.00万.
    std::snprintf(buffer, sizeof buffer, "%0.2f", price * double(shares->toFloat()));
    return buffer + shares->moneySuffix();
}

void RMQTKLineViewController::setNewTopAndWuDangData(const Sets& sets)
{
    // This reply's details are in the third set. With fewer sets or an empty third one, nothing
    // changes, the price levels included.
    if (sets.size() < 3 || !sets[2] || !sets[2]->fetchFirst())
        return;
    const auto& detail = sets[2];
    double change = m_bHKIndexFlag ? 0 : value(number(detail, "zhd"));
    // Here the colour follows the change field, unlike in setTopViewWithData, which compares
    // prices. The price label 100 keeps the colour it got there.
    auto [colour, sign] = changeLook(change);
    labelIn(m_topView, 101)->setText(m_bHKIndexFlag ? "0" : paneText(number(detail, "zhd")));
    labelIn(m_topView, 102)->setText(percentText(sign, m_bHKIndexFlag ? 0 : value(number(detail, "zdf"))));
    for (int tag : { 101, 102 })
        labelIn(m_topView, tag)->setTextColor(colour);
    if (isIndexScreen()) {
        auto amount = number(detail, "cjje");
        labelIn(m_topView, 112)->setText(amount ? amount->toMoney() : "--");
    } else {
        labelIn(m_topView, 112)->setText(paneText(number(detail, "hsl")) + "%");
    }
    // Put together from the label texts, so it has to come after they are set and shares just what
    // the screen shows.
    strWXShare = m_stockName + " " + m_stockCode + "\n最新价:" + labelIn(m_topView, 100)->text() + " 涨跌:" + labelIn(m_topView, 101)->text()
        + " 涨跌幅:" + labelIn(m_topView, 102)->text();
    // The price is read back from its label, so setTopViewWithData has to fill that first. Text
    // that is no number, such as the dashes for a missing price, parses as 0.
    double price = std::strtod(labelIn(m_topView, 100)->text().c_str(), nullptr);
    bool hongKong = m_marketID == 3 && !isIndexScreen();
    auto show = [&](int tag, const std::string& shown) {
        // A market 3 stock has each detail twice, so tag 143 is written to the trend pane and 643
        // to the extra block. Tags from 600 up are looked up in that block.
        for (int t : hongKong ? std::vector<int> { tag, tag + 500 } : std::vector<int> { tag }) {
            auto label = labelIn(t >= 600 ? m_addViewForGangGu : m_treadFullView, t);
            if (label)
                label->setText(shown);
        }
    };
    if (auto total = marketValueText(price, number(detail, "zgb")))
        show(143, *total);
    if (auto circulating = marketValueText(price, number(detail, "ltag")))
        show(170, *circulating);
    auto pe = number(detail, "syl");
    // A ratio of zero is shown as dashes, just like a missing one.
    show(162, pe && value(pe) != 0 ? pe->toString() : "---");
    for (int t : hongKong ? std::vector<int> { 162, 662 } : std::vector<int> { 162 }) {
        if (auto label = labelIn(t >= 600 ? m_addViewForGangGu : m_treadFullView, t))
            label->setTextColor(paneValueGrey());
    }
    // Fills the price levels from the same reply, so callers of this method need no separate call
    // for them.
    setMidView5PricesWithDataNew(sets);
    if (g_kLineShowFlag) {
        g_kLineShowFlag = 0;
        PerformRequest::performAfterDelay(owner(), 0.1, [this] { showKLine(); }, "showKLine");
    }
}

std::string RMQTKLineViewController::dealTheWuDangData(const std::string& volume)
{
    // Up to six characters pass unchanged. Longer text loses its last four digits and gains 万, cut
    // off and not rounded: 123456 stays as it is and 1239999 becomes 123万. The text must be plain
    // digits, since characters are dropped without being looked at.
    if (volume.size() < 7)
        return volume;
    return volume.substr(0, volume.size() - 4) + "万";
}

void RMQTKLineViewController::setMidView5PricesWithDataNew(const Sets& sets)
{
    if (sets.size() < 3 || !sets[2] || !sets[2]->fetchFirst() || !sets[0])
        return;
    // The first set is needed only for the previous close, the base against which the level prices
    // are coloured.
    sets[0]->fetchFirst();
    auto base = number(sets[0], "zrsp");
    const auto& book = sets[2];
    for (int i = 0; i < 10; ++i) {
        // The first five steps are buy levels 1 to 5, the rest sell levels 1 to 5. For i = 7 that
        // means level 3 of the sell side: fields sj3 and sl3, price label 121 and volume label
        // 131, the tags drawFenshiLine gave that row.
        bool bid = i < 5;
        std::string level = std::to_string(i % 5 + 1);
        auto priceLabel = labelIn(m_treadFullView, bid ? 114 + i : 119 + i - 5);
        auto volumeLabel = labelIn(m_treadFullView, bid ? 124 + i : 129 + i - 5);
        if (!priceLabel || !volumeLabel)
            continue;
        auto price = number(book, ((bid ? "bj" : "sj") + level).c_str());
        // An empty level, missing or zero, shows dashes in black, which also clears the colour
        // left by an earlier price.
        if (!price || value(price) == 0) {
            priceLabel->setText("---");
            priceLabel->setTextColor(UIColor::blackColor());
        } else {
            std::string shown = price->toString();
            priceLabel->setText(shown);
            priceLabel->setTextColor(KAVUIFactory::GetRMQTHQColor(price, base));
            // More than six characters, as in 1234.56, take the smaller font. It is not set back
            // when a shorter price follows.
            if (shown.size() > 6)
                priceLabel->setFont(UIFont::systemFontOfSize(11));
        }
        // The division is in whole numbers and drops the remainder before the text is shortened:
        // 12345 gives 123, and 123456789 gives 1234567, which shortens to 123万.
        std::string volume = dealTheWuDangData(std::to_string(book->toIntWithFieldName((bid ? "bl" : "sl") + level) / 100));
        volumeLabel->setText(m_marketID == 3 ? volume + "00" : volume);
        // With this flag only the best level of each side, i = 0 and i = 5, stays visible. The
        // others are filled first and then overwritten with dashes.
        if (m_showBy_SellOne && i != 0 && i != 5) {
            priceLabel->setText("---");
            priceLabel->setTextColor(UIColor::blackColor());
            volumeLabel->setText("---");
        }
    }
}

void RMQTKLineViewController::setZGAndZDBaseData(const Sets& sets)
{
    if (sets.empty() || !sets[0] || !sets[0]->fetchFirst())
        return;
    const auto& quote = sets[0];
    double close = value(number(quote, "zrsp"));
    bool hongKong = m_marketID == 3 && !isIndexScreen();
    auto show = [&](int tag, const std::string& shown, const UIColor& colour) {
        // The same doubling as in the other fill methods, but the colour is passed in because the
        // high and the low are each coloured on their own.
        for (int t : hongKong ? std::vector<int> { tag, tag + 500 } : std::vector<int> { tag }) {
            if (auto label = labelIn(t >= 600 ? m_addViewForGangGu : m_treadFullView, t)) {
                label->setText(shown);
                label->setTextColor(colour);
            }
        }
    };
    for (const auto& [name, tag] : { std::pair { "zgcj", 141 }, { "zdcj", 142 } }) {
        auto n = number(quote, name);
        double v = value(n);
        // High and low are each set against the previous close: with a close of 10.00, a high of
        // 10.40 is red, a low of 9.80 is green, and a value equal to the close stays grey.
        UIColor colour = v != 0 && v > close ? UIColor::rgb255(201, 69, 78) : v != 0 && v < close ? UIColor::rgb255(62, 159, 52) : paneValueGrey();
        // The zero test also covers a missing field, because value turns that into 0. So n is read
        // only when it holds a number, and the traded amount below relies on the same rule.
        show(tag, v == 0 ? "---" : n->toString(), colour);
    }
    auto amount = number(quote, "cjje");
    show(161, value(amount) == 0 ? "---" : amount->toMoney(), paneValueGrey());
}

void RMQTKLineViewController::setMidView2PartWithData(const Sets& sets)
{
    // Like the price levels, these figures come from the third set; without it the labels keep
    // their text.
    if (sets.size() < 3 || !sets[2] || !sets[2]->fetchFirst())
        return;
    const auto& detail = sets[2];
    bool hongKong = m_marketID == 3 && !isIndexScreen();
    std::string unit = m_marketID == 3 ? "股" : "手";
    auto show = [&](int tag, const std::string& shown) {
        for (int t : hongKong ? std::vector<int> { tag, tag + 500 } : std::vector<int> { tag }) {
            if (auto label = labelIn(t >= 600 ? m_addViewForGangGu : m_treadFullView, t)) {
                label->setText(shown);
                // Amount and unit together can outgrow the narrow labels, so the text shrinks to
                // fit.
                label->setAdjustsFontSizeToFitWidth(true);
            }
        }
    };
    for (const auto& [name, tag] : { std::pair { "wp", 151 }, { "np", 152 } }) {
        auto n = number(detail, name);
        // The unit is added even to the dashes of a missing value, so the label always ends in 股
        // or 手.
        show(tag, (n ? n->toMoney() : "--") + unit);
    }
    // The market values are worked out as in setNewTopAndWuDangData, from the price shown in the
    // header. They are therefore only as current as label 100, which has to be filled before this
    // runs.
    double price = std::strtod(labelIn(m_topView, 100)->text().c_str(), nullptr);
    if (auto total = marketValueText(price, number(detail, "zgb")))
        show(143, *total);
    if (auto circulating = marketValueText(price, number(detail, "ltag")))
        show(170, *circulating);
}
