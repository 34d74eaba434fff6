/*
 * Builds a whole page in the constructor from one dictionary and offers no method to refresh it,
 * so another stock needs a new view. The steps share state: setData() fixes the market and the
 * index flag, and these choose the chart's size and decide whether the book, tab row and trade bar
 * exist. The blocks are stacked by frames: header, then chart, then the tab row placed from the
 * chart's bottom edge, with the bar measured from the view's own bottom.
 */
#include "stock/detail/RMQTKLineViewCopy.h"

#include "engine/RMQTTreadView.h"
#include "platform/graphics/UIImage.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIScreen.h"
#include "stock/detail/DetailPaneParts.h"

#include <cstdlib>

namespace {

constexpr double kCopyTopHeight = 128, kCopyStockChartHeight = 345, kCopyTabHeight = 34;

} // namespace

// setData() has to run first because the later steps branch on m_bIndex and m_marketID, and
// setf10TabView() reads the frame of the view that drawFenshiLine() creates. Header and chart take
// the screen's width while tabs and bar take the view's bounds, so the blocks line up when the
// frame is as wide as the screen.
RMQTKLineViewCopy::RMQTKLineViewCopy(const CGRect& frame, Value dictionary)
    : UIView(frame)
    , m_dictionary(std::move(dictionary))
{
    setBackgroundColor(UIColor::whiteColor());
    setData();
    setTopView();
    drawFenshiLine();
    if (!m_bIndex)
        setf10TabView();
    addBuyAndSell();
}

void RMQTKLineViewCopy::setData()
{
    m_marketID = m_dictionary["exchid"].toInt();
    const int64_t classid = m_dictionary["classid"].toInt();
    // classid 2 means an index in every market, classid 0 only in market 3. So exchid 3 with
    // classid 0 is an index, while exchid 1 with classid 0 is a stock.
    m_bIndex = (m_marketID == 3 && classid == 0) || classid == 2;
}

void RMQTKLineViewCopy::setTopView()
{
    using namespace detail_panes;
    const double W = UIScreen::mainScreen().bounds().size.width;
    m_viewTop = std::make_shared<UIView>(CGRectMake(0, 0, W, kCopyTopHeight));
    m_viewTop->setBackgroundColor(darkGrey());
    addSubview(m_viewTop);
    UIView& top = *m_viewTop;
    // atof gives 0 for a text that does not start with a number, such as "--", so such a change is
    // looked up as zero. The colour found here serves the price, the change and the percentage
    // alike.
    auto [colour, sign] = changeLook(std::atof(text("zhd").c_str()), 0.00001);
    const UIFont bold30 = UIFont::fontWithName("Helvetica-Bold", 30), bold15 = UIFont::fontWithName("Helvetica-Bold", 15);
    addLabel(top, CGRectMake(0, 14, 2 * W / 5, 36), text("zjcj"), bold30, colour, NSTextAlignmentCenter);
    addLabel(top, CGRectMake(0, 53, W / 5 + 1, 28), text("zhd"), bold15, colour, NSTextAlignmentCenter);
    // The sign comes from the change "zhd", not from the percentage's own text.
    addLabel(top, CGRectMake(W / 5, 53, W / 5 + 1, 28), percentText(sign, std::atof(text("zdf").c_str())), bold15, colour,
        NSTextAlignmentCenter);
    addQuoteCaptions(top, W, 14, m_bIndex);
    const UIFont small = UIFont::systemFontOfSize(13);
    addLabel(top, CGRectMake(2 * W / 5, 31, W / 5, 14), text("zrsp"), small, UIColor::whiteColor());
    addLabel(top, CGRectMake(2 * W / 5, 68, W / 5, 14), text("jrkp"), small, UIColor::whiteColor());
    addLabel(top, CGRectMake(3 * W / 5 + 1, 31, W / 5 + 5, 14), "0", small, UIColor::whiteColor());
    addLabel(top, CGRectMake(3 * W / 5 + 1, 68, W / 5 + 5, 14), m_bIndex ? "0.00" : "0.00%", small, UIColor::whiteColor());
    addWatchAndAlertButtons(top, W, 14, "optional_pressed.png", "alarm.png");
    addChartSwitchStrip(top, W, 90);
}

void RMQTKLineViewCopy::drawFenshiLine()
{
    using namespace detail_panes;
    const double W = UIScreen::mainScreen().bounds().size.width;
    // An index has no tabs or bar, so its chart takes the rest of the screen: 568 high gives 568 -
    // 64 - 128 = 376. A stock's chart stays at 345 to leave room below.
    const double h = m_bIndex ? UIScreen::mainScreen().bounds().size.height - 64 - kCopyTopHeight : kCopyStockChartHeight;
    m_viewFenshi = std::make_shared<UIView>(CGRectMake(0, kCopyTopHeight, W, h));
    m_viewFenshi->setClipsToBounds(true);
    m_viewFenshi->setBackgroundColor(UIColor::whiteColor());
    addSubview(m_viewFenshi);
    // For a stock on a 320 wide screen the chart spans x 10 to 210 and is 285 high, which leaves
    // 110 points to its right; the level block below is laid out from this frame.
    m_treadView = std::make_shared<RMQTTreadView>(m_bIndex ? CGRectMake(10, 0, W - 20, h) : CGRectMake(10, 0, W - 120, h - 60), m_marketID);
    m_viewFenshi->addSubview(m_treadView);
    if (m_bIndex)
        return;
    // The page asks for nothing: its book keeps empty texts.
    const LevelTags none { 0, 0, 0, 0, { 0, 0, 0, 0, 0, 0, 0, 0 } };
    addLevelBlock(*m_viewFenshi, m_treadView->frame(), W, none, levelRed(), "");
}

void RMQTKLineViewCopy::setf10TabView()
{
    using namespace detail_panes;
    // At a width of 320 each tab is 70 wide, at x 5, 85, 165 and 245, so the last ends at 315 with
    // the same 5 point margin. For a stock y is 128 + 345 + 4 = 477.
    const double width = (bounds().size.width - 40) / 4, y = CGRectGetMaxY(m_viewFenshi->frame()) + 4;
    const char* titles[] = { "新闻", "公告", "财务", "主营" };
    for (int i = 0; i < 4; ++i) {
        auto button = std::make_shared<UIButton>(CGRectMake(5 + i * (width + 10), y, width, kCopyTabHeight), UIButtonType::Custom);
        button->setTitle(titles[i], UIControlStateNormal);
        button->titleLabel()->setFont(UIFont::systemFontOfSize(17));
        button->setTitleColor(paneAccent(), UIControlStateNormal);
        button->setTitleColor(UIColor::whiteColor(), UIControlStateSelected);
        button->setBackgroundImage(UIImage::imageNamed("SubMenubackground02.png"), UIControlStateSelected);
        button->setSelected(i == 0);
        addSubview(button);
    }
}

void RMQTKLineViewCopy::addBuyAndSell()
{
    // For an index or market 3 m_buyAndSellBar stays null, so code using this public member must
    // test it first. Market 6 differs: its bar exists but is hidden.
    if (m_bIndex || m_marketID == 3)
        return;
    // At a width of 320 each button is 135 wide: one spans 20 to 155, the other 165 to 300.
    const double W = bounds().size.width, height = bounds().size.height, width = (W - 50) / 2;
    m_buyAndSellBar = std::make_shared<UIView>(CGRectMake(0, height - 80, W, 80));
    m_buyAndSellBar->setBackgroundColor(UIColor::rgb255(240, 240, 240, 0.7));
    const std::tuple<const char*, double, const char*> buttons[] = { { "买入", 20, "button_red_long" }, { "卖出", width + 30, "button_grey" } };
    for (const auto& [title, x, image] : buttons) {
        auto button = std::make_shared<UIButton>(CGRectMake(x, 20, width, 40), UIButtonType::Custom);
        button->setTitle(title, UIControlStateNormal);
        button->setBackgroundImage(UIImage::imageNamed(image), UIControlStateNormal);
        m_buyAndSellBar->addSubview(button);
    }
    m_buyAndSellBar->setHidden(m_marketID == 6);
    addSubview(m_buyAndSellBar);
}
