#include "stock/chartviews/KAVFundTreadView.h"

#include "network/KAVUIFactory.h"
#include "network/QuoteColors.h"
#include "network/SharedFunctions.h"
#include "stock/chartviews/ChartDrawing.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

// A text as a floating-point number from its leading digits; 0 for none, and for texts that spell an
// infinity or "nan", which no report has and no plot can place.
double readNumber(const std::string& text)
{
    double v = std::strtod(text.c_str(), nullptr);
    return std::isfinite(v) ? v : 0;
}

std::string firstTen(const std::string& text)
{
    return text.size() > 10 ? text.substr(0, 10) : text;
}

std::string twoDecimals(double v)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.2f", v);
    return text;
}

} // namespace

KAVFundTreadView::KAVFundTreadView(const CGRect& frame)
    : UIView(frame)
{
    setBackgroundColor(UIColor::clearColor());
    resizeRect(bounds());
}

void KAVFundTreadView::resizeRect(const CGRect& rect)
{
    _drawRect = CGRectMake(0, 0, rect.size.width, rect.size.height);
    _chartLayer.reset();
    _myContext = createBitmapContext(static_cast<int>(rect.size.width), static_cast<int>(rect.size.height));
    if (_myContext)
        _chartLayer = CGLayer::CGLayerCreateWithContext(*_myContext, rect.size);
}

void KAVFundTreadView::parseHQData(const std::vector<std::shared_ptr<KAVTCRS>>& data)
{
    parseSet(data.empty() ? nullptr : data.front());
}

void KAVFundTreadView::parseHQData(const std::vector<std::shared_ptr<RMQTTCRS>>& data)
{
    parseSet(data.empty() ? nullptr : data.front());
}

template<class Set>
void KAVFundTreadView::parseSet(const std::shared_ptr<Set>& set)
{
    std::vector<Report> reports;
    bool usable = set && set->rowsAffected() > 0 && !set->isError();
    // A set without one of the two fields has nothing to place for it.
    bool hasDates = usable && set->fieldsIndexWithName("bbrq") >= 0;
    bool hasValues = usable && set->fieldsIndexWithName("dw") >= 0;
    if (hasDates || hasValues) {
        for (set->fetchFirst(); !set->isEOF(); set->fetchNext())
            reports.push_back({ firstTen(set->toStringWithFieldName("bbrq").value_or("")), readNumber(set->toStringWithFieldName("dw").value_or("")) });
        set->fetchFirst();
    }
    drawChart(reports, hasDates, hasValues);
    setNeedsDisplay();
    if (set && set->rowsAffected() > 0 && set->isError())
        showAlertMessage(set->getError(), std::nullopt);
}

void KAVFundTreadView::drawChart(const std::vector<Report>& reports, bool hasDates, bool hasValues)
{
    if (!_chartLayer)
        return;
    CGContext& c = _chartLayer->context();
    const UIColor black = UIColor::blackColor();
    const UIFont font = UIFont::systemFontOfSize(12);

    double max = 10, min = 0;
    if (hasValues && !reports.empty()) {
        max = min = reports.front().value;
        for (const Report& r : reports) {
            max = std::max(max, r.value);
            min = std::min(min, r.value);
        }
    }
    // All values equal (a money-market fund at 1.0000, a fund in its subscription period): a band of three
    // hundredths either side, so the seven labels read apart and the line runs through the middle.
    if (max == min) {
        max += kFlatHalfBand;
        min -= kFlatHalfBand;
    }
    double diff = max - min;
    std::string firstDate = hasDates && !reports.empty() ? reports.front().date : "";
    std::string lastDate = hasDates && !reports.empty() ? reports.back().date : "";

    int h = static_cast<int>(_drawRect.size.height - 10 - 20);
    int w = static_cast<int>(_drawRect.size.width - 10 - 35);
    c.clearRect(_drawRect);
    strokeRectWithColor(c, black, 40, 5, w, h, 1);
    for (int i = 1; i <= 5; ++i) {
        drawDashedLine(c, 2, 3, black, 40, h / 6 * i + 5, w + 40, h / 6 * i + 5, 1);
        drawDashedLine(c, 2, 3, black, w / 6 * i + 40, 5, w / 6 * i + 40, h + 5, 1);
    }

    // Where a value stands between the bottom (0) and the top (1) of the plot.
    auto height = [&](double v) { return (v - min) / diff; };
    for (int j = 0; j <= 6; ++j) {
        double v = max - diff / 6 * j;
        drawChartTextInRect(c, twoDecimals(v), font, black, kCGTextFill, NSTextAlignmentLeft, 5, h - h * height(v), 35, 20);
    }
    if (!firstDate.empty())
        drawChartTextInRect(c, firstDate, font, black, kCGTextFill, NSTextAlignmentLeft, 40, h + 5, 2 * (w / 6), 20);
    if (!lastDate.empty())
        drawChartTextInRect(c, lastDate, font, black, kCGTextFill, NSTextAlignmentRight, w + 40 - 2 * (w / 6), h + 5, 2 * (w / 6), 20);

    if (!hasDates || !hasValues)
        return;
    const std::string pattern = "yyyy-MM-dd";
    auto last = KAVUIFactory::NSStringDateToNSDate(lastDate, pattern);
    auto first = KAVUIFactory::NSStringDateToNSDate(firstDate, pattern);
    if (!last || !first)
        return;
    double span = last->timeIntervalSinceDate(*first) / 86400;
    const UIColor lineColour = UIColor::rgb255(78, 166, 229);
    std::optional<CGPoint> previous;
    for (const Report& r : reports) {
        // A report whose date cannot be read has no place on the time axis.
        auto date = KAVUIFactory::NSStringDateToNSDate(r.date, pattern);
        if (!date)
            continue;
        double across = span != 0 ? last->timeIntervalSinceDate(*date) / 86400 / span : 0.5;
        CGPoint point = CGPointMake((w + 40) - w * across, (h + 5) - h * height(r.value));
        if (previous)
            drawLineWithRoundCap(c, lineColour, previous->x, previous->y, point.x, point.y, 1);
        previous = point;
    }
}

void KAVFundTreadView::drawRect(CGContext& context)
{
    std::lock_guard<std::recursive_mutex> hold(m_lock);
    if (!_myContext || !_chartLayer)
        return;
    _myContext->clearRect(_drawRect);
    _myContext->drawLayerInRect(bounds(), *_chartLayer);
    drawChartBitmap(context, *_myContext, bounds());
}
