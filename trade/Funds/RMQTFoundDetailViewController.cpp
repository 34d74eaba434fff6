/*
 * Shows one fund's details in a scroll view of four stacked panels: a headline with the trade
 * button, a trend chart, three period returns and ten facts. The panels are built first with
 * placeholders, then filled by two chained requests, the fund record and after it one year of
 * trend data. frameStatus names the step whose request is built and whose answer is read. Building
 * and filling meet through view tags, so a tag changed in one place must change in the other. The
 * record's status sets m_fundStatus, which decides the button's title, its action and whether it
 * can be seen.
 */
#include "trade/Funds/RMQTFoundDetailViewController.h"

#include "network/KAVMainNavigation.h"
#include "network/KAVStock.h"
#include "network/QuoteColors.h"
#include "network/RMQTTCRS.h"
#include "network/SharedFunctions.h"
#include "platform/foundation/NSDate.h"
#include "platform/foundation/NSDateFormatter.h"
#include "platform/foundation/PerformRequest.h"
#include "platform/graphics/UIImage.h"
#include "platform/ui/UIBarButtonItem.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIScreen.h"
#include "platform/ui/UIScrollView.h"
#include "platform/ui/UIWindow.h"
#include "trade/Funds/FundFigures.h"
#include "trade/Funds/RMQTFoundSeachViewController.h"
#include "trade/Funds/RMQTJJSCSetSearchViewController.h"
#include "uikit/CustomeAlertView.h"
#include "uikit/FundDetailViews.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr int kFundExitNoticeTag = 200;
// Row n of the facts carries tag 200 + n. The notice tag above has the same number, but factValue
// searches inside the facts panel alone, so the two do not meet there.
constexpr int kFactTagBase = 200;
constexpr double kTrendHeight = 180;
constexpr double kHistoryHeight = 72;
constexpr double kFactHeight = 40;
// The order is tied to the values array in updateFundData, which fills the rows by the same index.
const char* const kFactTitles[10] = { "基金经理", "状态", "最新规模", "净值", "成立日期", "投资类型", "管理公司", "管理费用", "最低申购金额", "托管费率" };

std::shared_ptr<UILabel> panelLabel(const CGRect& frame, int tag, const UIFont& font, NSTextAlignment alignment)
{
    auto label = std::make_shared<UILabel>(frame);
    label->setTag(tag);
    label->setFont(font);
    label->setTextAlignment(alignment);
    label->setBackgroundColor(UIColor::clearColor());
    return label;
}

// A fee in percent, "-" when there is none.
std::string feeText(const std::string& text)
{
    // Text that does not start with a number reads as 0, so "" and "0.00" both give "-", while
    // "1.50" keeps its digits as sent and becomes "1.50%".
    return std::strtof(text.c_str(), nullptr) != 0 ? text + "%" : "-";
}

}

// MARK: Codes

// The names are the filter's options: entry 0 there is its "不限".
std::string RMQTFoundDetailViewController::typeName(const std::string& code)
{
    const auto& names = RMQTJJSCSetSearchViewController::optionList(RMQTJJSCSetSearchViewController::Choice::Type);
    int number = 0;
    // Types past nine may come as one letter: "a" is 10, "c" is 12 and "e" is 14. Everything else
    // is read as a decimal number, so "12" gives the same name as "c", and text without a number
    // gives 0 and ends as unknown.
    if (code.size() == 1 && code[0] >= 'a' && code[0] <= 'e')
        number = 10 + (code[0] - 'a');
    else
        number = std::atoi(code.c_str());
    return number >= 1 && number <= 14 ? names[number] : "未知";
}

std::string RMQTFoundDetailViewController::statusName(const std::string& code)
{
    const auto& names = RMQTJJSCSetSearchViewController::optionList(RMQTJJSCSetSearchViewController::Choice::Status);
    // The digit is moved up by one to step over the filter's first entry: "0" reads names[1] and
    // "9" reads names[10].
    if (code.size() == 1 && code[0] >= '0' && code[0] <= '9')
        return names[code[0] - '0' + 1];
    // "b" is the eleventh status, past the digits.
    return code == "b" ? names[11] : "未知状态";
}

// Lowers the four leading digits by one and keeps the rest as it is: "2024-03-15 10:00:00" becomes
// "2023-03-15 10:00:00". Text shorter than four characters comes back unchanged.
std::string RMQTFoundDetailViewController::yearBefore(const std::string& end)
{
    if (end.size() < 4)
        return end;
    int year = std::atoi(end.substr(0, 4).c_str());
    // A year of 0, also what unreadable digits give, stays 0 so that no minus sign gets into the
    // text.
    if (year > 0)
        --year;
    char text[16];
    std::snprintf(text, sizeof text, "%04d", year);
    return text + end.substr(4);
}

// MARK: Set-up

void RMQTFoundDetailViewController::viewWillDidLoad()
{
    setTitle(m_foundName);
    setNavigationBackButton();
    setNavigationRight2Btns();
    const double width = UIScreen::mainScreen().bounds().size.width;
    m_contentScrollView = std::make_shared<UIScrollView>(contentView->bounds());
    m_contentScrollView->setBounces(false);
    m_contentScrollView->setBackgroundColor(UIColor::whiteColor());
    m_contentScrollView->setShowsVerticalScrollIndicator(false);
    m_contentScrollView->setContentSize(CGSizeMake(width, 800));
    contentView->addSubview(m_contentScrollView);
    // The running height is both the y of the next panel and, at the end, the scrollable height.
    // Each add method places its panel there and then adds its own height, so the order of the
    // four calls is the order on screen.
    m_contentHeight = 0;
    addTopView();
    addFundTreadView();
    addHistoryZDFView();
    addLastInfoView();
    m_contentScrollView->setContentSize(CGSizeMake(width, m_contentHeight));
}

void RMQTFoundDetailViewController::viewDidLoad()
{
    KAVViewControllers::viewDidLoad();
    // The fund record has to come first; its answer is what starts the trend request.
    frameStatus = 0;
    makeRequest();
}

void RMQTFoundDetailViewController::setNavigationRight2Btns()
{
    // One bar item carries both buttons, so they share a holder: 23 points, a gap of 8 and another
    // 23 fit in its 56.
    auto holder = std::make_shared<UIView>(CGRectMake(0, 0, 56, 23));
    holder->setBackgroundColor(UIColor::clearColor());
    auto refresh = std::make_shared<UIButton>(CGRectMake(0, 0, 23, 20), UIButtonType::Custom);
    refresh->setImage(UIImage::imageNamed("function_refresh.png"), UIControlStateNormal);
    refresh->addTarget(static_cast<KAVViewControllers*>(this), &KAVViewControllers::onCommandRefresh, UIControlEventTouchUpInside);
    holder->addSubview(refresh);
    auto search = std::make_shared<UIButton>(CGRectMake(31, 0, 23, 20), UIButtonType::Custom);
    search->setImage(UIImage::imageNamed("function_search.png"), UIControlStateNormal);
    search->addTarget(this, &RMQTFoundDetailViewController::showTheJJFinder, UIControlEventTouchUpInside);
    holder->addSubview(search);
    navigationItem().setRightBarButtonItem(std::make_shared<UIBarButtonItem>(holder));
}

void RMQTFoundDetailViewController::addTopView()
{
    const double width = UIScreen::mainScreen().bounds().size.width;
    m_topView = std::make_shared<UIView>(CGRectMake(0, m_contentHeight, width, kTopHeight));
    m_topView->setBackgroundColor(UIColor::rgb255(43, 43, 43));
    // Clipping is what hides the trade button when resetContentViewSize shortens this panel;
    // without it the button would still be drawn over the chart.
    m_topView->setClipsToBounds(true);
    const UIFont big = UIFont::fontWithName("Helvetica-Bold", 32);
    const UIFont small = UIFont::fontWithName("Helvetica-Bold", 16);
    const UIFont names = UIFont::fontWithName("Helvetica-Bold", 15);
    const UIColor red = getSignColor(1);
    // Tags 104, 105 and 106 are the latest value, its change and the change in percent. They show
    // dashes until the fund record arrives.
    for (auto [frame, tag, font] : { std::tuple { CGRectMake(170, 5, 160, 36), 104, big }, std::tuple { CGRectMake(170, 41, 80, 28), 105, small },
             std::tuple { CGRectMake(250, 41, 80, 28), 106, small } }) {
        auto label = panelLabel(frame, tag, font, NSTextAlignmentCenter);
        label->setText("--");
        label->setTextColor(red);
        m_topView->addSubview(label);
    }
    // Tags 101, 102 and 103 are the name, the code and the date. The first two already show what
    // the screen was opened with.
    for (auto [y, tag, text] : { std::tuple { 3.0, 101, m_foundName }, std::tuple { 27.0, 102, m_foundCode }, std::tuple { 51.0, 103, std::string("---") } }) {
        auto label = panelLabel(CGRectMake(10, y, 150, 22), tag, names, NSTextAlignmentLeft);
        label->setText(text);
        label->setTextColor(UIColor::whiteColor());
        m_topView->addSubview(label);
    }
    // The button's top is exactly the height the panel is cut to for a fund that cannot be traded,
    // so the cut removes the whole button and nothing above it.
    auto trade = std::make_shared<UIButton>(CGRectMake(10, kButtonTop, view()->frame().size.width - 20, 36), UIButtonType::Custom);
    trade->setTag(kTradeButtonTag);
    trade->setBackgroundImage(UIImage::imageNamed("button_red_long.png"), UIControlStateNormal);
    trade->setBackgroundImage(UIImage::imageNamed("button_red_long_pressed.png"), UIControlStateHighlighted);
    trade->setTitle("申购", UIControlStateNormal);
    trade->titleLabel()->setFont(names);
    trade->addTarget(this, &RMQTFoundDetailViewController::doShengou, UIControlEventTouchUpInside);
    m_topView->addSubview(trade);
    m_contentScrollView->addSubview(m_topView);
    m_contentHeight += kTopHeight;
}

void RMQTFoundDetailViewController::addFundTreadView()
{
    m_fundtreadView = FundDetailViews::makeTrendChart(CGRectMake(0, m_contentHeight, contentView->bounds().size.width, kTrendHeight));
    m_fundtreadView->setClipsToBounds(true);
    m_contentScrollView->addSubview(m_fundtreadView);
    m_contentHeight += kTrendHeight;
}

void RMQTFoundDetailViewController::addHistoryZDFView()
{
    const double width = UIScreen::mainScreen().bounds().size.width;
    m_historyZDFView = std::make_shared<UIView>(CGRectMake(0, m_contentHeight, contentView->bounds().size.width, kHistoryHeight));
    m_historyZDFView->setBackgroundColor(UIColor::whiteColor());
    // Three columns and two gaps of 2 points fill the width: at 320 each column is about 105.3
    // wide.
    const double column = (width - 4) / 3;
    const UIFont font = UIFont::fontWithName("Helvetica-Bold", 16);
    const char* const titles[3] = { "今年以来", "一年涨跌", "三年涨跌" };
    for (int n = 0; n < 3; ++n) {
        const double x = n * (column + 2);
        auto title = panelLabel(CGRectMake(x, 0, column, 36), 0, font, NSTextAlignmentCenter);
        title->setText(titles[n]);
        // The values get tags 107 to 109, in the order in which updateFundData lists the three
        // return fields. The titles keep tag 0 since nothing looks them up.
        auto value = panelLabel(CGRectMake(x, 36, column, 36), 107 + n, font, NSTextAlignmentCenter);
        for (auto& label : { title, value }) {
            label->setTextColor(UIColor::blackColor());
            label->setBackgroundColor(UIColor::rgb255(241, 241, 241));
            m_historyZDFView->addSubview(label);
        }
    }
    m_contentScrollView->addSubview(m_historyZDFView);
    m_contentHeight += kHistoryHeight;
}

void RMQTFoundDetailViewController::addLastInfoView()
{
    const double width = UIScreen::mainScreen().bounds().size.width;
    m_lastInfoView = std::make_shared<UIView>(CGRectMake(0, m_contentHeight, width, kFactHeight * 10));
    m_lastInfoView->setBackgroundColor(UIColor::whiteColor());
    for (int row = 0; row < 10; ++row) {
        auto cell = FundDetailViews::makeTitleValueRow(CGRectMake(0, kFactHeight * row, width, kFactHeight));
        cell->setTag(kFactTagBase + row);
        m_lastInfoView->addSubview(cell);
        auto* labels = dynamic_cast<TitleValueRow*>(cell.get());
        if (!labels)
            continue;
        CGRect title = labels->m_lblTitle()->frame();
        title.size.width = 120;
        labels->m_lblTitle()->setFrame(title);
        labels->m_lblTitle()->setTextColor(UIColor::grayColor());
        labels->m_lblTitle()->setText(kFactTitles[row]);
        CGRect value = labels->m_lblValue()->frame();
        // Moves the left edge to 130 while the right edge stays: a value at x 100 and 200 wide
        // ends at 300, so it becomes 170 wide. The width must be worked out before origin.x is
        // overwritten.
        value.size.width = std::max(0.0, value.origin.x + value.size.width - 130);
        value.origin.x = 130;
        labels->m_lblValue()->setFrame(value);
    }
    m_contentScrollView->addSubview(m_lastInfoView);
    m_contentHeight += kFactHeight * 10;
}

// Only stores the fund, so it belongs before loading, when the title and the headline labels are
// built from these two fields.
void RMQTFoundDetailViewController::initWithFoundName(const std::string& name, const std::string& code)
{
    m_foundName = name;
    m_foundCode = code;
}

void RMQTFoundDetailViewController::resetInitWithFoundName(const std::string& name, const std::string& code)
{
    m_foundName = name;
    m_foundCode = code;
    // Going back to step 0 makes the new fund load its record first, even if the previous fund was
    // still at its trend step.
    frameStatus = 0;
    makeRequest();
}

// MARK: Requests

std::optional<std::string> RMQTFoundDetailViewController::buildRequestString()
{
    switch (frameStatus) {
    case 0:
        return "tc_mfuncno=504&tc_sfuncno=47&Fundcode=" + m_foundCode;
    case 1: {
        NSDateFormatter formatter;
        formatter.setDateFormat("yyyy-MM-dd HH:mm:ss");
        // The range ends at the moment the request is built and starts one calendar year earlier,
        // so a later refresh moves both ends.
        const std::string end = formatter.stringFromDate(NSDate::date());
        return "tc_mfuncno=504&tc_sfuncno=48&Code=" + m_foundCode + "&Begdate=" + yearBefore(end) + "&enddate=" + end;
    }
    default:
        return std::nullopt;
    }
}

void RMQTFoundDetailViewController::parsResponseWithData(const Bytes& data, int)
{
    auto sets = RMQTTCRS::buildMuTableRMQTTCRSWithData(data);
    // Leaving here keeps frameStatus as it was, so the next request repeats the step that failed.
    if (sets.empty()) {
        showAlertMessage(std::string("数据解析错误！"), std::nullopt);
        return;
    }
    if (frameStatus == 0) {
        // The trend is requested whatever updateFundData made of the record, so a fund whose
        // record is an error still asks for its chart.
        updateFundData(sets);
        frameStatus = 1;
        makeRequest();
    } else if (frameStatus == 1) {
        updateTreadData(sets);
        // Back to the first step, so the next refresh loads both the record and the trend again.
        frameStatus = 0;
    }
}

std::shared_ptr<UILabel> RMQTFoundDetailViewController::labelWithTag(int tag) const
{
    // Looks in the headline first, then in the returns. updateFundData uses the result without a
    // null test, so labels 101 to 109 must stay in these two panels and keep their tags.
    for (auto* panel : { m_topView.get(), m_historyZDFView.get() })
        if (panel)
            if (auto label = std::dynamic_pointer_cast<UILabel>(panel->viewWithTag(tag)))
                return label;
    return nullptr;
}

std::shared_ptr<UIButton> RMQTFoundDetailViewController::tradeButton() const
{
    return m_topView ? std::dynamic_pointer_cast<UIButton>(m_topView->viewWithTag(kTradeButtonTag)) : nullptr;
}

std::shared_ptr<UILabel> RMQTFoundDetailViewController::factValue(int row) const
{
    // A row outside 0 to 9 finds no cell, and the cast of a null pointer then gives null, so the
    // caller gets no label instead of a crash.
    auto cell = m_lastInfoView ? m_lastInfoView->viewWithTag(kFactTagBase + row) : nullptr;
    auto* labels = dynamic_cast<TitleValueRow*>(cell.get());
    return labels ? labels->m_lblValue() : nullptr;
}

void RMQTFoundDetailViewController::updateFundData(const std::vector<std::shared_ptr<RMQTTCRS>>& sets)
{
    if (sets.empty() || !sets[0])
        return;
    auto& set = *sets[0];
    if (set.isError()) {
        showAlertMessage(set.getError(), std::nullopt);
        return;
    }
    // An answer this narrow is not taken as a fund record; the labels and the trade status keep
    // what they had.
    if (set.fieldCount() < 2)
        return;
    set.moveToIndex(0);
    auto text = [&](const char* field) { return set.toStringWithFieldName(field).value_or(""); };
    labelWithTag(101)->setText(text("FUND_NAME"));
    labelWithTag(102)->setText(text("FUND_CODE"));
    labelWithTag(103)->setText(firstTenOf(text("fbrq")));

    // The change counts against the previous value, as every quote screen counts it.
    const float latest = fundFigure(set, "ljjz");
    const float previous = fundFigure(set, "sqjz");
    const float change = latest - previous;
    // A previous value of 0 cannot be divided by, so the percentage becomes 0 and is shown as "-".
    // From 1.00 to 1.05 the change is 0.05 and the percentage 5.00%.
    const float percent = previous != 0 ? change / previous * 100 : 0;
    const UIColor colour = change > 0 ? getSignColor(1) : change < 0 ? getSignColor(-1) : UIColor::whiteColor();
    labelWithTag(104)->setText(stringWithFormat("%.2f", latest));
    labelWithTag(105)->setText(stringWithFormat("%.2f", change));
    labelWithTag(106)->setText(percent != 0 ? stringWithFormat("%.2f%%", percent) : "-");
    for (int tag : { 104, 105, 106 })
        labelWithTag(tag)->setTextColor(colour);

    const char* const returns[3] = { "jnzf", "ynzf", "snzf" };
    for (int n = 0; n < 3; ++n) {
        const float value = fundFigure(set, returns[n]);
        auto label = labelWithTag(107 + n);
        if (value == 0) {
            label->setText("--");
            label->setTextColor(UIColor::blackColor());
        } else {
            // The format prints a minus by itself but no plus, so the plus is added for gains: 3.2
            // gives "+3.20%" and -1.5 gives "-1.50%".
            label->setText(stringWithFormat(value > 0 ? "+%.2f%%" : "%.2f%%", value));
            label->setTextColor(getSignColor(value));
        }
    }

    const std::string status = text("FUND_STATUS");
    // Starts as not tradable, so a status other than "0" or "1", or a missing one, cuts the button
    // off and makes doShengou do nothing.
    m_fundStatus = 2;
    if (status == "0") {
        m_fundStatus = 0;
        tradeButton()->setTitle("申购", UIControlStateNormal);
    } else if (status == "1") {
        m_fundStatus = 1;
        tradeButton()->setTitle("认购", UIControlStateNormal);
    }
    // Must stay in the order of kFactTitles. The fund's size is divided by a hundred million to
    // match its unit, so 250000000 shows as "2.5亿".
    const std::string values[10] = { text("jjjl"), statusName(status), stringWithFormat("%.1f亿", fundFigure(set, "qmfe") / 100000000.0),
        stringWithFormat("%.2f", latest), firstTenOf(text("clsj")), typeName(text("FUND_TYPE")), text("glr"), feeText(text("glfl")), text("zdsge"),
        feeText(text("tgfl")) };
    for (int row = 0; row < 10; ++row) {
        auto label = factValue(row);
        if (!label)
            continue;
        label->setText(values[row]);
        if (row == 6)
            label->setFont(UIFont::systemFontOfSize(16));
    }
    // Has to follow the status above, since m_fundStatus decides the height of the headline panel.
    resetContentViewSize();
}

void RMQTFoundDetailViewController::resetContentViewSize()
{
    // Only a fund open for subscription or purchase shows the trade button; the panel is cut just above it
    // otherwise, and a later tradable fund gets the whole panel back.
    const double wanted = m_fundStatus > 1 ? kButtonTop : kTopHeight;
    CGRect top = m_topView->frame();
    // Measured against the present height, so a second fund of the same kind moves nothing. It is
    // positive when the panel shrinks and the others move up, and negative when it grows back and
    // they move down.
    const double d = top.size.height - wanted;
    if (d == 0)
        return;
    top.size.height = wanted;
    m_topView->setFrame(top);
    for (auto* panel : { m_fundtreadView.get(), m_historyZDFView.get(), m_lastInfoView.get() }) {
        CGRect frame = panel->frame();
        frame.origin.y -= d;
        panel->setFrame(frame);
    }
    m_contentHeight -= d;
    m_contentScrollView->setContentSize(CGSizeMake(m_contentScrollView->contentSize().width, m_contentHeight));
}

void RMQTFoundDetailViewController::updateTreadData(const std::vector<std::shared_ptr<RMQTTCRS>>& sets)
{
    if (sets.empty() || !sets[0])
        return;
    // Only the first set is tested for an error, but the chart is given all of them.
    if (sets[0]->isError()) {
        showAlertMessage(sets[0]->getError(), std::nullopt);
        return;
    }
    if (auto* chart = dynamic_cast<FundTrendChart*>(m_fundtreadView.get()))
        chart->parseHQData(sets);
}

// MARK: Actions

void RMQTFoundDetailViewController::doShengou(UIButton*)
{
    // Built from the code and name the screen was given, not from the labels that the record may
    // have rewritten.
    auto fund = std::make_shared<KAVStock>(m_foundCode, m_foundName, 0, 0);
    // The second argument follows the button's title: 1 for a fund in subscription, 2 for one open
    // to purchase.
    if (m_fundStatus == 1)
        tradeWithStock(fund, 1, 1);
    else if (m_fundStatus == 0)
        tradeWithStock(fund, 2, 1);
}

void RMQTFoundDetailViewController::showTheJJFinder(UIButton*)
{
    auto search = std::make_shared<RMQTFoundSeachViewController>();
    search->setBFromFoundDetailController(true);
    pushControllerOnMainNavigation(search);
}

void RMQTFoundDetailViewController::showExitInfo()
{
    // The delayed call holds the screen weakly, so waiting does not keep it alive; if it is gone
    // after 0.2 seconds, no notice is shown.
    std::weak_ptr<RMQTFoundDetailViewController> weak = sharedAs<RMQTFoundDetailViewController>();
    PerformRequest::performAfterDelay(owner(), 0.2, [weak] {
        if (auto screen = weak.lock())
            screen->showClearSuccessFor_exit_Save("成功退出交易", kFundExitNoticeTag);
    });
}

