// The stock detail screen's chart pane: the trend and K-line sides, the 分时/K线 switch, the period
// buttons, the indicator chooser, zoom, pinch and the double tap that opens the full-screen chart.
#include "stock/detail/RMQTKLineViewController.h"

#include "engine/CKLineDraw.h"
#include "network/ApplicationFlags.h"
#include "network/KAVStock.h"
#include "network/KAVUIFactory.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "platform/graphics/UIImage.h"
#include "platform/ui/CATransition.h"
#include "platform/ui/UIApplication.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UIPinchGestureRecognizer.h"
#include "platform/ui/UIScreen.h"
#include "platform/ui/UIWindow.h"
#include "shell/AppDelegate.h"
#include "stock/detail/KLinePinch.h"
#include "stock/detail/RMQTFullKlineViewController.h"

namespace {

UIColor chartAccent() { return UIColor::rgb255(0, 160, 233); }
UIColor periodGrey() { return UIColor::rgb255(153, 153, 153); }
UIColor chartValueGrey() { return UIColor::rgb255(51, 51, 51); }
// The position in this table is shared with kPeriodIndexes and with the button tags, so the order
// must change in all of them together. Position 3, for example, is "5分" with tag kPeriodTag + 3.
const char* const kPeriodTitles[7] = { "日线", "周线", "月线", "5分", "15分", "30分", "60分" };
// ShowFenshiButton also looks up 301, but searches from viewOffenshi, while this label is searched
// for from m_kLineFullView. The starting view of the search therefore matters.
constexpr int kIndicatorLabelTag = 301;

// Merely sets a flag on the application object, and does nothing when that object is absent.
void chartSpinner(bool on)
{
    if (auto app = AppDelegate::shared())
        app->bShowLoading = on;
}

} // namespace

void RMQTKLineViewController::addMiddleSubView()
{
    CGRect pane = m_middleView->bounds();
    // Both sides are created at the same full size and must exist before the draw calls below,
    // since drawKLine puts its chart and buttons into m_kLineFullView. setMiddleView later decides
    // which side is in view.
    m_treadFullView = std::make_shared<UIView>(pane);
    m_kLineFullView = std::make_shared<UIView>(pane);
    for (const auto& side : { m_treadFullView, m_kLineFullView }) {
        side->setBackgroundColor(UIColor::whiteColor());
        side->setClipsToBounds(true);
        m_middleView->addSubview(side);
    }
    drawFenshiLine();
    drawKLine();
}

// Builds the K-line side once: the chart on top, a strip of 30 points for the period buttons
// below, then the indicator chooser and the zoom buttons. Those come after the chart so that they
// lie above it and receive their own touches.
void RMQTKLineViewController::drawKLine()
{
    double W = contentView->bounds().size.width, height = m_kLineFullView->bounds().size.height;
    m_kLineView = std::make_shared<RMQTKLineView>(CGRectMake(15, 0, W - 30, height - 30), m_marketID);
    m_kLineView->setDelegate(weakFromLifetime<RMQTKLineViewDelegate>(this));
    m_kLineView->CreateChart();
    m_kLineView->setM_kLineTypeIndex(m_kLineTypeIndex);
    m_kLineView->setMultipleTouchEnabled(true);
    m_kLineFullView->addSubview(m_kLineView);
    // Seven equal buttons with a margin of 5 at both ends. With W = 360 each is 50 wide, and the
    // row runs from 5 to 355.
    double width = (W - 10) / 7;
    for (int k = 0; k < 7; ++k) {
        auto button = std::make_shared<UIButton>(CGRectMake(5 + k * width, height - 30, width, 30), UIButtonType::Custom);
        button->setTitle(kPeriodTitles[k], UIControlStateNormal);
        button->titleLabel()->setFont(UIFont::fontWithName("Helvetica-Bold", 18));
        button->setTitleColor(periodGrey(), UIControlStateNormal);
        button->setTitleEdgeInsets(UIEdgeInsetsMake(5, 0, 0, 0));
        button->setTag(kPeriodTag + k);
        button->addTarget(this, &RMQTKLineViewController::KXTypesSelectAction, UIControlEventTouchUpInside);
        // The button of the current period is marked and remembered, so that KXTypesSelectAction
        // can clear the mark on the first change. If no period matches, lastReponsetBtn is left
        // alone.
        if (kPeriodIndexes[k] == m_kLineTypeIndex) {
            button->setBackgroundImage(UIImage::imageNamed("k-label.png"), UIControlStateNormal);
            lastReponsetBtn = button;
        }
        m_kLineFullView->addSubview(button);
    }
    if (m_kLineTypeIndex == RMQTKLineView::kDailyPeriod)
        g_iShowDateTag = 1;
    addIndexButton();
    addZoomButtons();
    // Two fingers on the K-line side zoom around their centre.
    m_pinch = std::make_shared<UIPinchGestureRecognizer>(TargetAction<UIGestureRecognizer>(this, &RMQTKLineViewController::pinchView));
    m_kLineFullView->setMultipleTouchEnabled(true);
    m_kLineFullView->addGestureRecognizer(m_pinch);
}

// Turns an indicator key into its caption. "KDJ" gives "KDJ指标" in either case, but "BOLL" and
// "SAR" give their own caption only when just chosen and the volume caption when restored from
// settings. An empty key also gives the volume caption, and an unknown one gives empty text.
std::string RMQTKLineViewController::indicatorLabelText(const std::string& key, bool chosen)
{
    if (key.empty())
        return "成交量指标";
    if (key == "BOLL" || key == "SAR")
        return chosen ? key + "指标" : "成交量指标";
    for (const char* known : { "MACD", "KDJ", "RSI", "WR", "DMA", "AROON", "CCI" }) {
        if (key == known)
            return key + "指标";
    }
    return "";
}

void RMQTKLineViewController::addIndexButton()
{
    double W = contentView->bounds().size.width;
    auto label = std::make_shared<UILabel>(CGRectMake(W - 100, -2, 75, 18));
    label->setTextAlignment(NSTextAlignmentRight);
    label->setTextColor(UIColor::blackColor());
    label->setFont(UIFont::systemFontOfSize(12));
    label->setBackgroundColor(UIColor::clearColor());
    label->setTag(kIndicatorLabelTag);
    // Passes false because the key comes from the stored settings and not from a tap in the
    // chooser.
    label->setText(indicatorLabelText(KAVUIFactory::GetCfgText("KLineIndexType"), false));
    m_kLineFullView->addSubview(label);
    auto arrow = std::make_shared<UIImageView>(CGRectMake(W - 23, 5, 9, 6));
    arrow->setImage(UIImage::imageNamed("input_pulldown.png"));
    m_kLineFullView->addSubview(arrow);
    // Negative insets enlarge the frame by 10 points on each side, so the label of 75 by 18 gets a
    // touch area of 95 by 38. The clear button is added last and so lies above the label and most
    // of the arrow.
    auto chooser = std::make_shared<UIButton>(CGRectInset(label->frame(), -10, -10), UIButtonType::Custom);
    chooser->setBackgroundColor(UIColor::clearColor());
    chooser->addTarget(UIControl::Action(lifetimeToken(), [this](UIControl*) { GotoIndexOrCircle(); }), UIControlEventTouchUpInside);
    m_kLineFullView->addSubview(chooser);
}

void RMQTKLineViewController::addZoomButtons()
{
    CGRect side = m_kLineFullView->bounds();
    // The fixed height is for ordinary stocks. On an index screen the buttons sit near the middle,
    // adjusted to the screen: with a side 300 high, y is 160 on a screen of 736, 150 on 667, 140
    // on 568 and 130 on 480, where both deductions apply.
    double y = 160;
    if (isIndexScreen()) {
        double screen = UIScreen::mainScreen().bounds().size.height;
        y = side.size.height / 2 + (screen > 700 ? 10 : 0) - (screen < 600 ? 10 : 0) - (screen < 500 ? 10 : 0);
    }
    // The third value is the distance from the right edge to the button's left side. With buttons
    // 25 wide, 85 and 50 leave a gap of 10 between them and 25 at the edge.
    const std::tuple<const char*, int, double, void (RMQTKLineViewController::*)(UIButton*)> zooms[] = {
        { "zoom-out.png", kZoomOutTag, 85, &RMQTKLineViewController::zoomDownButtonAction },
        { "zoom-in.png", kZoomInTag, 50, &RMQTKLineViewController::zoomUpButtonAction } };
    for (const auto& [image, tag, fromRight, action] : zooms) {
        auto button = std::make_shared<UIButton>(CGRectMake(side.size.width - fromRight, y, 25, 25), UIButtonType::Custom);
        button->setImage(UIImage::imageNamed(image), UIControlStateNormal);
        button->setTag(tag);
        button->addTarget(this, action, UIControlEventTouchUpInside);
        m_kLineFullView->addSubview(button);
    }
}

// Type 1 puts the trend side at x = 0 and parks the K-line side one width to the right; other
// values swap them. Nothing is rebuilt, so both sides keep their state, and m_show_type records
// which one is in place.
void RMQTKLineViewController::setMiddleView(int64_t type)
{
    double W = m_middleView->bounds().size.width;
    CGRect trend = m_treadFullView->frame(), kline = m_kLineFullView->frame();
    m_treadFullView->setFrame(CGRectMake(type == 1 ? 0 : W, trend.origin.y, trend.size.width, trend.size.height));
    m_kLineFullView->setFrame(CGRectMake(type == 1 ? W : 0, kline.origin.y, kline.size.width, kline.size.height));
    m_show_type = type;
}

void RMQTKLineViewController::ShowFenshiButton(int64_t on)
{
    // Tag 301 is the trend button and 302 the K-line button. If either is missing neither is
    // changed, so the switch cannot end up half updated.
    auto trend = std::dynamic_pointer_cast<UIButton>(viewOffenshi->viewWithTag(301));
    auto kline = std::dynamic_pointer_cast<UIButton>(viewOffenshi->viewWithTag(302));
    if (!trend || !kline)
        return;
    trend->setSelected(on == 1);
    kline->setSelected(on != 1);
    trend->setTitleColor(on == 1 ? UIColor::whiteColor() : chartAccent(), UIControlStateNormal);
    kline->setTitleColor(on == 1 ? chartAccent() : UIColor::whiteColor(), UIControlStateNormal);
}

void RMQTKLineViewController::showFenshiLine()
{
    // Asking for the side already in view stops here, which avoids a needless request. The test
    // relies on setMiddleView having stored the type.
    if (m_show_type == 1)
        return;
    ShowFenshiButton(1);
    bBusyingForTK = true;
    setMiddleView(1);
    // The link state has to be set before makeRequest, which takes no argument to say what should
    // be loaded.
    m_linkStatus = kLinkQuote;
    makeRequest();
    // For market 3, outside the index screen, the extra block is placed anew on each switch, with
    // false for the trend side and true for the K-line side.
    if (m_marketID == 3 && !isIndexScreen())
        placeHongKongBlock(false);
}

// The counterpart of showFenshiLine: it uses type 2 and the K-line link state, and likewise does
// nothing when its side is already shown.
void RMQTKLineViewController::showKLine()
{
    if (m_show_type == 2)
        return;
    ShowFenshiButton(2);
    bBusyingForTK = true;
    m_linkStatus = kLinkKLine;
    setMiddleView(2);
    makeRequest();
    if (m_marketID == 3 && !isIndexScreen())
        placeHongKongBlock(true);
}

void RMQTKLineViewController::KXTypesSelectAction(UIButton* button)
{
    // Tapping the period already chosen is ignored, so it causes neither a new request nor a write
    // to the settings.
    if (!button || button == lastReponsetBtn.get())
        return;
    if (lastReponsetBtn) {
        lastReponsetBtn->setBackgroundImage(nullptr, UIControlStateNormal);
        lastReponsetBtn->setTitleColor(periodGrey(), UIControlStateNormal);
    }
    button->setBackgroundImage(UIImage::imageNamed("k-label.png"), UIControlStateNormal);
    button->setTitleColor(chartValueGrey(), UIControlStateNormal);
    // The event delivers a bare pointer, so the shared one is fetched by tag from the side that
    // owns the button. The comparison at the top of this method depends on it being current.
    lastReponsetBtn = std::dynamic_pointer_cast<UIButton>(m_kLineFullView->viewWithTag(int(button->tag())));
    // The tag gives back the position set in drawKLine: kPeriodTag + 3 becomes 3 and selects
    // kPeriodIndexes[3]. A tag outside the seven leaves the period unchanged.
    int64_t position = button->tag() - kPeriodTag;
    if (position >= 0 && position < 7)
        m_kLineTypeIndex = kPeriodIndexes[position];
    g_iShowDateTag = m_kLineTypeIndex == RMQTKLineView::kDailyPeriod ? 1 : 0;
    // The chart view and the settings get the new period before the data is requested, so the
    // request and the drawing agree on it.
    m_kLineView->setM_kLineTypeIndex(m_kLineTypeIndex);
    KAVUIFactory::SaveCfgValue("KLineCircleType", Value(m_kLineTypeIndex));
    chartSpinner(true);
    RequestKLineData();
}

void RMQTKLineViewController::GotoIndexOrCircle()
{
    // Position 0 is highlighted when the stored key is empty or unknown. The position found here
    // is used again as an index into allValues and in the button tags, so keys and captions must
    // keep the same order.
    int64_t highlighted = 0;
    std::string stored = KAVUIFactory::GetCfgText("KLineIndexType");
    const ValueArray& keys = m_ZBDict.allKeys();
    for (size_t k = 0; k < keys.size(); ++k) {
        if (keys[k].toString() == stored)
            highlighted = int64_t(k);
    }
    // From the second opening on, the two hidden panels are shown again, and only the highlight is
    // brought up to date with the stored key.
    if (m_ViewForShuaxing) {
        m_ViewForShuaxing->setHidden(false);
        viewOfRefresh->setHidden(false);
        refreshTheFrequency(highlighted);
        return;
    }
    CGRect screen = UIScreen::mainScreen().bounds();
    double W = screen.size.width;
    // The dimmed panel leaves the lowest 280 points free for the list: on a screen 667 high it
    // covers the top 387. It is added to the window and not to this view, so it can also cover
    // bars outside the view.
    m_ViewForShuaxing = std::make_shared<UIView>(CGRectMake(0, 0, W, screen.size.height - 280));
    m_ViewForShuaxing->setBackgroundColor(UIColor::darkTextColor().colorWithAlphaComponent(0.2));
    // A clear button fills the dimmed panel, so a tap beside the list closes the chooser without
    // choosing anything.
    auto closer = std::make_shared<UIButton>(m_ViewForShuaxing->bounds(), UIButtonType::Custom);
    closer->setBackgroundColor(UIColor::clearColor());
    closer->addTarget(UIControl::Action(lifetimeToken(), [this](UIControl*) { handleSingleTap2(); }), UIControlEventTouchUpInside);
    m_ViewForShuaxing->addSubview(closer);
    if (auto app = AppDelegate::shared(); app && app->window())
        app->window()->addSubview(m_ViewForShuaxing);
    CGRect own = view()->bounds();
    // The frame is as tall as the whole view but starts 280 above its bottom, so just that upper
    // part is visible. The content is 100 points taller than the frame, which sets how far it can
    // scroll.
    viewOfRefresh = std::make_shared<UIScrollView>(CGRectMake(0, own.size.height - 280, own.size.width, own.size.height));
    viewOfRefresh->setShowsVerticalScrollIndicator(false);
    viewOfRefresh->setShowsHorizontalScrollIndicator(false);
    viewOfRefresh->setContentSize(CGSizeMake(W, own.size.height + 100));
    viewOfRefresh->setBackgroundColor(UIColor::rgb255(245, 245, 245));
    view()->addSubview(viewOfRefresh);
    // Must come after viewOfRefresh is created, since the choice buttons are added to it.
    initUIOfRefresh(highlighted);
}

void RMQTKLineViewController::initUIOfRefresh(int64_t highlighted)
{
    double W = contentView->bounds().size.width, width = (W - 20) / 2;
    const ValueArray& values = m_ZBDict.allValues();
    for (size_t k = 0; k < values.size(); ++k) {
        // Two columns, even positions left and odd ones right, with rows 55 apart. With W = 375 a
        // button is 177.5 wide; position 5 falls in the third row at x = 188.5 and y = 115.
        auto button = std::make_shared<UIButton>(CGRectMake(k % 2 ? 5 + width + 6 : 5, 5 + double(k / 2) * 55, width, 50), UIButtonType::Custom);
        button->setBackgroundColor(UIColor::whiteColor());
        button->titleLabel()->setFont(UIFont::systemFontOfSize(15));
        button->setTitle(values[k].toString(), UIControlStateNormal);
        button->setTitleColor(int64_t(k) == highlighted ? chartAccent() : chartValueGrey(), UIControlStateNormal);
        button->setTag(kIndicatorChoiceTag + int(k));
        button->addTarget(this, &RMQTKLineViewController::buttonAction, UIControlEventTouchUpInside);
        viewOfRefresh->addSubview(button);
    }
    m_lastHighletedButton = highlighted;
}

// The old button is greyed before the new one is coloured. When both are the same button it must
// end up highlighted, which the reverse order would undo.
void RMQTKLineViewController::refreshTheFrequency(int64_t index)
{
    if (auto old = std::dynamic_pointer_cast<UIButton>(viewOfRefresh->viewWithTag(kIndicatorChoiceTag + int(m_lastHighletedButton))))
        old->setTitleColor(chartValueGrey(), UIControlStateNormal);
    if (auto now = std::dynamic_pointer_cast<UIButton>(viewOfRefresh->viewWithTag(kIndicatorChoiceTag + int(index))))
        now->setTitleColor(chartAccent(), UIControlStateNormal);
    m_lastHighletedButton = index;
}

// The panels are hidden and kept, which is what lets GotoIndexOrCircle reuse them.
void RMQTKLineViewController::handleSingleTap2()
{
    if (m_ViewForShuaxing)
        m_ViewForShuaxing->setHidden(true);
    if (viewOfRefresh)
        viewOfRefresh->setHidden(true);
}

void RMQTKLineViewController::buttonAction(UIButton* button)
{
    if (!button)
        return;
    // The tag minus its base is the position in m_ZBDict, undoing the numbering from
    // initUIOfRefresh.
    youSelectedIndex(button->tag() - kIndicatorChoiceTag);
    handleSingleTap2();
}

void RMQTKLineViewController::youSelectedIndex(int64_t index)
{
    const ValueArray& keys = m_ZBDict.allKeys();
    // The index may come from a notification as well as from a button, so it is checked against
    // the number of keys. An index out of range changes nothing and requests nothing.
    if (index < 0 || size_t(index) >= keys.size())
        return;
    std::string key = keys[size_t(index)].toString();
    // The key is saved at once, and GotoIndexOrCircle reads it back at the next opening to move
    // the highlight, so the highlight is not touched here.
    KAVUIFactory::SaveCfgValue("KLineIndexType", Value(key));
    if (auto label = std::dynamic_pointer_cast<UILabel>(m_kLineFullView->viewWithTag(kIndicatorLabelTag)))
        label->setText(indicatorLabelText(key, true));
    chartSpinner(true);
    RequestKLineData();
}

void RMQTKLineViewController::zoomDownButtonAction(UIButton*)
{
    m_kLineView->zoomOut();
    // Zooming changes the chart's state; the redraw has to be asked for separately, here and in
    // zoomUpButtonAction.
    m_kLineView->setNeedsDisplay();
}

void RMQTKLineViewController::zoomUpButtonAction(UIButton*)
{
    m_kLineView->zoomIn();
    m_kLineView->setNeedsDisplay();
}

void RMQTKLineViewController::pinchView(UIGestureRecognizer* recognizer)
{
    // The chart and the three members holding the pinch state are handed to pinchKLineView, which
    // does the work.
    pinchKLineView(recognizer, *m_kLineView, { m_fScale, m_index, m_indexLast });
}

void RMQTKLineViewController::showChartViewFullScreen(int64_t chart)
{
    auto* stack = navigationController();
    if (!stack)
        return;
    CATransition cube;
    cube.type = "cube";
    cube.subtype = kCATransitionFromLeft;
    cube.duration = 0.4;
    cube.timingFunction = kCAMediaTimingFunctionLinear;
    stack->view()->layer().addAnimation(cube, "cube");
    if (chart != 0 && chart != 1)
        return;
    // Pushed without the standard animation, because the cube transition added to the navigation
    // view's layer already provides the movement. Without a navigation controller the method has
    // returned before this.
    stack->pushViewController(std::make_shared<RMQTFullKlineViewController>(m_myStock, chart == 1 ? 1 : 0), false);
}

// Opens the side and settings named in a notification. Period 0 means the trend side, and the
// indicator is then not looked at.
void RMQTKLineViewController::getInitIndex(const NSNotification& notification)
{
    int64_t period = notification.userInfo.get("klineindex").toInt();
    if (period == 0) {
        showFenshiLine();
        return;
    }
    showKLine();
    youSelectedIndex(notification.userInfo.get("index").toInt());
    // Translates the period number into a button position: 1 gives "5分", 3 gives "30分", 6 gives
    // "周线", and other values give "日线". If that button is already the chosen one,
    // KXTypesSelectAction returns at once.
    int tag = period == 1 ? kPeriodTag + 3 : period == 3 ? kPeriodTag + 5 : period == 6 ? kPeriodTag + 1 : kPeriodTag;
    if (auto button = std::dynamic_pointer_cast<UIButton>(m_kLineFullView->viewWithTag(tag)))
        KXTypesSelectAction(button.get());
}
