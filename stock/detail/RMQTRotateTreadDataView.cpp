/*
 * Shows one trend point in a row of labels that the constructor creates once and setDataValue()
 * refills for each point. The market id passed with each call, not stored, decides both how the
 * time is shifted and which volume unit is appended. Label style and colour rule come from the
 * K-line strip, so a change there alters both strips.
 */
#include "stock/detail/RMQTRotateTreadDataView.h"

#include "stock/detail/RMQTRotateKlineDataView.h"

#include "platform/ui/UILabel.h"

#include <charconv>
#include <cstdio>

namespace {

constexpr double kTreadRowHeight = 30;
constexpr int kHongKongMarket = 3;

std::string treadRowText(const ValueDictionary& data, const char* key) { return data.get(key).toString(); }

} // namespace

std::shared_ptr<UILabel> RMQTRotateTreadDataView::creatLabel(double x, double y, double width, double height)
{
    return makeStripLabel(*this, CGRectMake(x, y, width, height));
}

RMQTRotateTreadDataView::RMQTRotateTreadDataView(const CGRect& frame)
    : UIView(frame)
{
    setBackgroundColor(UIColor::whiteColor());
    // Five equal columns, the first for the time. With a = 450 each is 90 wide, and in the other
    // four the caption takes 25 and the value the remaining 65, so they touch without overlapping.
    double a = frame.size.width;
    m_timeView = creatLabel(10, 0, a / 5, kTreadRowHeight);
    const char* const captions[] = { "价格", "涨跌", "成交", "均价" };
    std::shared_ptr<UILabel>* values[] = { &m_priceView, &m_riseView, &m_dealView, &m_avgView };
    for (int k = 0; k < 4; ++k) {
        double x = (k + 1) * a / 5;
        creatLabel(x, 0, a / 18, kTreadRowHeight)->setText(captions[k]);
        *values[k] = creatLabel(x + a / 18, 0, a / 5 - a / 18, kTreadRowHeight);
    }
}

void RMQTRotateTreadDataView::settextColor(UILabel& label, const std::string& code)
{
    RMQTRotateKlineDataView::settextColor(label, code);
}

// For market 3, "10:02" is 602 minutes, less 30 is 572, shown as "09:32". Hours and minutes are
// parsed as numbers, so an hour of one digit works too.
std::string RMQTRotateTreadDataView::stripTime(const std::string& time, int64_t marketID)
{
    if (marketID != kHongKongMarket)
        return time;
    auto colon = time.find(':');
    if (colon == std::string::npos)
        return time;
    int hours = 0, minutes = 0;
    const char* end = time.data() + time.size();
    auto h = std::from_chars(time.data(), time.data() + colon, hours);
    auto m = std::from_chars(time.data() + colon + 1, end, minutes);
    // Both parts must be numbers to their last character; "10:0x" or ":30" comes back unchanged
    // rather than half parsed.
    if (h.ec != std::errc() || h.ptr != time.data() + colon || m.ec != std::errc() || m.ptr != end)
        return time;
    // In C++ the remainder of a negative number is negative, so 1440 is added before the second %.
    // "0:10" gives -20, then 1420, shown as "23:40".
    int shifted = ((hours * 60 + minutes - 30) % 1440 + 1440) % 1440;
    char shown[16];
    std::snprintf(shown, sizeof shown, "%02d:%02d", shifted / 60, shifted % 60);
    return shown;
}

void RMQTRotateTreadDataView::setDataValue(const ValueDictionary& data, int64_t marketID)
{
    m_timeView->setText(stripTime(treadRowText(data, "time"), marketID));
    m_timeView->setTextColor(UIColor::blackColor());
    m_priceView->setText(treadRowText(data, "price"));
    settextColor(*m_priceView, treadRowText(data, "risecolor"));
    m_riseView->setText(treadRowText(data, "rise"));
    settextColor(*m_riseView, treadRowText(data, "pricecolor"));
    // Only the unit depends on the market; the number is shown as it arrives, with no conversion
    // between shares and lots.
    m_dealView->setText(treadRowText(data, "deal") + (marketID == kHongKongMarket ? "股" : "手"));
    m_dealView->setTextColor(UIColor::blackColor());
    m_avgView->setText(treadRowText(data, "avg"));
    settextColor(*m_avgView, treadRowText(data, "avgcolor"));
}
