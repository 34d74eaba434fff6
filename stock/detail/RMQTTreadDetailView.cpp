/*
 * Draws a scrolling table of ticks out of plain labels. The constructor builds the fixed captions
 * and an empty scroller; ParseData() then throws away the old cells and creates new ones by
 * walking the first result set with its cursor. The view sends nothing itself: it only supplies
 * the request text, and its owner passes the reply back in. The static helpers turn raw time and
 * volume fields into shown text and touch no view.
 */
#include "stock/detail/RMQTTreadDetailView.h"

#include "network/RMQTTCRS.h"
#include "network/RMQTUIUtility.h"
#include "platform/graphics/UIImage.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIScrollView.h"

#include <cstdio>
#include <cstdlib>

namespace {

constexpr double kHeaderHeight = 20;
constexpr int kVisibleRows = 10;

UIColor tickPatternColour(const char* image) { return UIColor::colorWithPatternImage(UIImage::imageNamed(image)); }

} // namespace

RMQTTreadDetailView::RMQTTreadDetailView(const CGRect& frame)
    : UIView(frame)
{
    setBackgroundColor(UIColor::whiteColor());
    initUI();
}

void RMQTTreadDetailView::initUI()
{
    double w = bounds().size.width, h = bounds().size.height;
    const char* const captions[] = { "时 间", "成交价", "成交量" };
    for (int i = 0; i < 3; ++i) {
        auto label = RMQTUIUtility::createLabel(CGRectMake(i * w / 3, 0, w / 3, kHeaderHeight), captions[i],
            UIColor::grayColor(), UIColor::clearColor(), 10, i == 2 ? NSTextAlignmentRight : NSTextAlignmentCenter);
        addSubview(label);
    }
    // Ten points wider than the view, because the direction marks that ParseData() adds end at w +
    // 2.
    m_ScrollView = std::make_shared<UIScrollView>(CGRectMake(0, kHeaderHeight, w + 10, h - kHeaderHeight));
    m_ScrollView->setScrollEnabled(true);
    m_ScrollView->setBounces(false);
    m_ScrollView->setShowsVerticalScrollIndicator(false);
    m_ScrollView->setBackgroundColor(UIColor::clearColor());
    addSubview(m_ScrollView);
}

std::string RMQTTreadDetailView::requestStringWithMFunc() const
{
    char text[128];
    std::snprintf(text, sizeof text, "tc_mfuncno=%d&tc_sfuncno=%d", 191, 5);
    return std::string(text) + "&time=0&date=0&direct=1&offset=0&delay=0";
}

std::string RMQTTreadDetailView::tickTime(const std::string& tm, const std::string& fbtm)
{
    // "930" becomes "0930" and then "09:30"; "1305" becomes "13:05".
    std::string time = tm.empty() ? fbtm : tm;
    if (time.size() == 3)
        time = "0" + time;
    // Too short to take the colon after the hour: shown as it comes.
    if (time.size() < 2)
        return time;
    // insert() throws for a position past the end of the string, which the length check above
    // rules out.
    return time.insert(2, ":");
}

std::string RMQTTreadDetailView::tickVolume(const std::string& shares, int64_t marketID)
{
    if (marketID == 3)
        return shares;
    char text[64];
    // %.0f rounds to the nearest whole number: 1260 shares are 12.6 hundreds and show as "13".
    std::snprintf(text, sizeof text, "%.0f", std::strtod(shares.c_str(), nullptr) / 100);
    return text;
}

void RMQTTreadDetailView::clearAlllabel()
{
    // Loops over a copy, since removeFromSuperview() changes the scroller's own list of subviews
    // during the walk.
    for (const auto& view : std::vector(m_ScrollView->subviews()))
        view->removeFromSuperview();
}

void RMQTTreadDetailView::ParseData(const std::vector<std::shared_ptr<RMQTTCRS>>& sets, int64_t marketID)
{
    // Returning before clearAlllabel() keeps the old ticks on screen when the first set is absent
    // or null. A set that is present but has no rows does empty the list.
    if (sets.empty() || !sets[0])
        return;
    RMQTTCRS& ticks = *sets[0];
    clearAlllabel();
    double w = bounds().size.width, h = bounds().size.height;
    // Ten rows fill the area below the header: a view 220 high gives rows of 20. The columns share
    // w - 10, so the last ten points are left for the direction mark.
    double r = (h - kHeaderHeight) / kVisibleRows, m = w - 10;
    int rows = 0;
    // rows grows only after a row has been laid out, so it is the row's index inside the loop and
    // the row count after it.
    for (bool more = ticks.fetchFirst(); more; more = ticks.fetchNext(), ++rows) {
        auto text = [&](const char* name) { return ticks.toStringWithFieldName(name).value_or(""); };
        auto cell = [&](const CGRect& frame, const std::string& value, NSTextAlignment alignment) {
            auto label = RMQTUIUtility::createLabel(frame, value, UIColor::blackColor(), UIColor::clearColor(), 10, alignment);
            m_ScrollView->addSubview(label);
            return label;
        };
        double y = r * rows;
        cell(CGRectMake(0, y, m / 3, r), tickTime(text("tm"), text("fbtm")), NSTextAlignmentCenter);
        cell(CGRectMake(m / 3, y, m / 3, r), text("zjcj"), NSTextAlignmentCenter);
        cell(CGRectMake(m * 2 / 3, y, m / 3, r), tickVolume(text("cjsl"), marketID), NSTextAlignmentRight);
        std::string direction = text("direct");
        // A direction other than "1" or "2", including a missing field, shows "-" and keeps the
        // black that cell() gave it.
        auto mark = cell(CGRectMake(m + 2, y, 10, r), direction == "1" ? "B" : direction == "2" ? "S" : "-", NSTextAlignmentLeft);
        if (direction == "1")
            mark->setTextColor(tickPatternColour("stocklist_bg_red.png"));
        else if (direction == "2")
            mark->setTextColor(tickPatternColour("stocklist_bg_green.png"));
    }
    // Width 0 leaves nothing to scroll sideways. Fifteen rows of 20 make 300 points of content,
    // which scroll within a visible 200.
    m_ScrollView->setContentSize(CGSizeMake(0, r * rows));
}
