/*
 * Turns a trend reply into a chart and the user's gestures into popup values. ParseData checks the
 * reply, lets supplePoints add rows to the point set, converts the rows into points for
 * m_treadDraw, sets the price range and finally groups the radar items by slot. The record sets
 * work as cursors: the fetch calls select a row and the field readers read that row, so a row must
 * be selected before it is read. Gestures move the drawer's selection, and analysis formats a copy
 * of the selected point for the owner.
 */
#include "engine/RMQTTreadView.h"

#include "engine/CDCPhCairo.h"
#include "engine/PhText.h"
#include "network/RMQTFloat.h"
#include "network/RMQTTCRS.h"
#include "network/SharedFunctions.h"
#include "platform/foundation/TextEncoding.h"
#include "platform/ui/UILongPressGestureRecognizer.h"
#include "platform/ui/UITapGestureRecognizer.h"
#include "platform/ui/UITouch.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

RMQTTreadView* s_registeredTreadView = nullptr;

constexpr const char* kFillError = "补点错误!";
constexpr int64_t kNoNumberWire = 999999999;
constexpr int64_t kLatestClose = 1600;

// HHMM to minutes since midnight, and back.
int64_t minutesOf(int64_t hhmm) { return hhmm / 100 * 60 + hhmm % 100; }
// Going through minutes makes steps across the hour come out right: 958 is 598 minutes, four more
// is 602, and that is 1002, where plain addition would give 962.
int64_t hhmmOf(int64_t minutes) { return minutes / 60 * 100 + minutes % 60; }

// The lunch break, in which no point is filled.
bool inLunchBreak(int64_t hhmm) { return hhmm >= 1131 && hhmm <= 1300; }

// The test is on the raw integer before decoding: zero, negative values and anything from
// kNoNumberWire up do not count as a price.
bool isPriceWire(int64_t wire) { return wire >= 1 && wire < kNoNumberWire; }

std::string treadUtf8(const char16_t* text) { return utf16ToUtf8(std::u16string_view(text, size_t(wideStrLen(text)))); }

void copyText(char16_t* dst, int32_t n, const std::string& text)
{
    // The terminator goes in first, so dst reads as empty should the copy write nothing.
    dst[0] = 0;
    std::u16string wide = utf8ToUtf16(text);
    wideStrCopyN(dst, n, wide.c_str());
}

// The time field of a row: "hqtm", or "tm" when that is 0.
int64_t rowTime(const RMQTTCRS& set)
{
    int64_t time = set.toIntWithFieldName("hqtm");
    return time != 0 ? time : set.toIntWithFieldName("tm");
}

// An integer that cannot be decoded becomes a default number, so the range arithmetic needs no
// check at each step.
RMQTFloat wireNumber(int64_t wire) { return RMQTFloat::RMQTFloatWithLong(wire).value_or(RMQTFloat()); }

std::string replaceFirst(std::string text, const std::string& what, const std::string& with)
{
    size_t at = text.find(what);
    if (at != std::string::npos)
        text.replace(at, what.size(), with);
    return text;
}

} // namespace

void invalidateTreadView()
{
    if (s_registeredTreadView)
        s_registeredTreadView->setNeedsDisplay();
}

RMQTTreadView* RMQTTreadView::registeredView() { return s_registeredTreadView; }

void RMQTTreadView::SetGTreadView() { s_registeredTreadView = this; }

RMQTTreadView::RMQTTreadView(const CGRect& frame, int64_t stockType)
    : UIView(frame)
    , m_stockType(stockType)
{
    s_registeredTreadView = this;
    m_treadDraw.CreateChart();
    auto doubleTap = std::make_shared<UITapGestureRecognizer>();
    doubleTap->setNumberOfTapsRequired(2);
    doubleTap->addTarget(TargetAction<UIGestureRecognizer>(this, &RMQTTreadView::doubleTouch));
    addGestureRecognizer(doubleTap);
    auto longPress = std::make_shared<UILongPressGestureRecognizer>();
    longPress->setMinimumPressDuration(0.2);
    longPress->addTarget(TargetAction<UIGestureRecognizer>(this, &RMQTTreadView::longPressToDo));
    addGestureRecognizer(longPress);
    m_isTouch = false;
}

RMQTTreadView::~RMQTTreadView()
{
    // Only the registered view clears the pointer; one that has been replaced must not unregister
    // its successor.
    if (s_registeredTreadView == this)
        s_registeredTreadView = nullptr;
}

// ---- Request ----

std::string RMQTTreadView::requestStringWithMFunc(int64_t mainFunction, int64_t subFunction)
{
    m_needDj = false;
    char text[160];
    // Even two 20-character numbers give 109 characters, so the 160-byte buffer does not cut the
    // text.
    std::snprintf(text, sizeof text, "tc_mfuncno=%lld&tc_sfuncno=%lld&freq=%d&addup=%d&time=0&data=0&maxvol=999999999",
        static_cast<long long>(mainFunction), static_cast<long long>(subFunction), 2, 0);
    return text;
}

// ---- Reply ----

void RMQTTreadView::ParseData(const std::vector<std::shared_ptr<RMQTTCRS>>& sets)
{
    if (sets.empty() || !sets[0])
        return;
    // An error is shown to the user and the chart on screen stays, because the stored sets are
    // replaced only after these checks.
    if (sets[0]->isError()) {
        sets[0]->fetchFirst();
        showAlertMessage(sets[0]->getError(), std::nullopt);
        return;
    }
    // A reply cut short (no point set, no quote row, or point rows without the fields filling relies
    // on) is left aside rather than read past its end.
    if (sets.size() < 2 || !sets[1] || sets[1]->isError() || sets[0]->rowsAffected() == 0
        || sets[1]->fieldCount() < kPointFields)
        return;
    m_baseHQRS = sets[0];
    m_chartHQRS = sets[1];
    // The position of the radar set depends on the count: the fifth of five or more sets, the last
    // of exactly four.
    if (sets.size() > 4)
        m_xxldTCRS = sets[4];
    else if (sets.size() == 4)
        m_xxldTCRS = sets[3];

    RMQTTCRS& quote = *m_baseHQRS;
    quote.fetchFirst();
    m_stkName = quote.toStringWithFieldName("name").value_or("");
    // The market must be known before supplePoints and readRadar run: the first takes the opening
    // time from it, the second the slot rule.
    m_stkMarketID = quote.toIntWithFieldName("exchid");
    m_stkCode = quote.toStringWithFieldName("code").value_or("");
    m_treadDraw.SetStockClass(static_cast<int16_t>(quote.toIntWithFieldName("classid")), static_cast<int16_t>(m_stkMarketID));

    // Filling comes before the conversion, so the added rows go through the same loop as the
    // server's. On failure the drawer keeps its earlier points.
    if (!supplePoints())
        return;

    auto close = quote.toRMQTFloatWithFieldName("zrsp");
    float prevClose = close ? close->toFloat() : 0;
    RMQTTCRS& chart = *m_chartHQRS;
    phvector<TreadData> points;
    std::optional<RMQTFloat> largestVolume;
    int64_t largest = 0;
    for (bool more = chart.fetchFirst(); more; more = chart.fetchNext()) {
        char digits[32];
        std::snprintf(digits, sizeof digits, "%ld", static_cast<long>(rowTime(chart)));
        std::string time = digits;
        // The time becomes text with a colon before its last two digits: 930 gives "9:30" and 1305
        // gives "13:05". A number of fewer than three digits, such as 0, ends the conversion, and
        // the rows after it are not read.
        if (time.size() < 3)
            break;
        time.insert(time.size() - 2, ":");
        TreadData point = pointOfCurrentRow(prevClose);
        copyText(point.m_szTime, 16, time);
        // The first point is always taken, so largestVolume is set even when every volume is 0;
        // later only a strictly larger one replaces it. The comparison uses the integer volume,
        // the label the cjsl number of the same row.
        if (points.m_iCur == 0 || point.m_iVolume > largest) {
            largest = point.m_iVolume;
            largestVolume = chart.toRMQTFloatWithFieldName("cjsl");
            if (!largestVolume)
                largestVolume = RMQTFloat();
        }
        points.Add(point);
    }
    if (points.m_iCur > 0 && largestVolume) {
        // The half keeps the unit of the largest volume, so both labels are decoded on the same
        // scale.
        RMQTFloat half = RMQTFloat::RMQTFloatWithValue(largestVolume->value() / 2, largestVolume->unit());
        // The stock screens label every volume with its unit: shares in Hong Kong, hands elsewhere.
        const std::string unit = m_stkMarketID == 3 ? "股" : "手";
        std::u16string avg = utf8ToUtf16(half.toMoney() + unit), max = utf8ToUtf16(largestVolume->toMoney() + unit);
        m_treadDraw.SetVolumeTexts(avg.c_str(), max.c_str());
    } else {
        // Empty texts replace the labels an earlier reply may have left.
        m_treadDraw.SetVolumeTexts(u"", u"");
    }
    m_treadDraw.SetTrendData(points);
    // readRadar appends to these ids and matches them by index with a fresh slot list, so the ids
    // of the previous reply have to go first.
    m_radarInfoId.clear();
    // The range follows every reply: without it a reply that carries no radar set would leave the lines
    // unscaled.
    ComputationBeforeDrawing();
    if (m_xxldTCRS)
        readRadar();
}

// Reads whichever row the point set's cursor is on and does not move it. The caller fills in
// m_szTime, since it has already built the time text.
TreadData RMQTTreadView::pointOfCurrentRow(float prevClose) const
{
    const RMQTTCRS& chart = *m_chartHQRS;
    TreadData p;
    p.m_iVolume = static_cast<int32_t>(chart.toIntWithFieldName("avol"));
    p.m_fPrevClose = prevClose;
    if (auto volume = chart.toRMQTFloatWithFieldName("cjsl"))
        copyText(p.m_szVolume, 32, volume->toMoney());
    auto price = chart.toRMQTFloatWithFieldName("zjcj");
    // The unit of the price number is handed on as its count of decimals; a missing price gives 0
    // for both.
    p.m_cDecimals = static_cast<int8_t>(price ? price->unit() : 0);
    p.m_fPrice = price ? price->toFloat() : 0;
    auto number = [&](const char* name) {
        auto value = chart.toRMQTFloatWithFieldName(name);
        return value ? value->toFloat() : 0.0f;
    };
    p.m_fAmount = number("cjje");
    p.m_fAvgPrice = number("cjjj");
    return p;
}

// Adds the rows to m_chartHQRS itself, so later readers see the filled set. An empty point set
// counts as success: there is no row to measure from, and ParseData can go on to hand the drawer
// an empty chart.
bool RMQTTreadView::supplePoints()
{
    if (!m_baseHQRS || !m_chartHQRS)
        return false;
    RMQTTCRS& quote = *m_baseHQRS;
    RMQTTCRS& chart = *m_chartHQRS;
    quote.fetchFirst();
    if (!chart.fetchFirst())
        return true;
    const int64_t fields = chart.fieldCount();
    const int64_t open = minutesOf(m_stkMarketID == 3 ? 1000 : 930);

    // Start of the day: rows at the opening price, without volume, from the open up to the first point.
    int64_t first = minutesOf(rowTime(chart));
    // The + 1 makes a first point one minute after the open count as a gap. With an open of 930
    // and a first point at 938, f is 9, f / 2 is 4, and the rows added are 936, 934, 932 and 930.
    int64_t f = first + 1 - open;
    if (f >= 2) {
        const Value* opening = quote.fieldValueWithName("jrkp");
        // A first time past any close is garbage: filling stops at the end of the longest trading day
        // rather than putting in a row for every two minutes up to it.
        int64_t most = (minutesOf(kLatestClose) + 2 - open) / 2;
        // j runs down because each row goes in at position 0: the latest time is inserted first
        // and the earlier ones land in front of it, which keeps the set in time order. For a 930
        // open, most is 196, whose row is 1600.
        for (int64_t j = std::min(f / 2, most); j >= 1; --j) {
            int64_t h = hhmmOf(open - 2 + 2 * j);
            // Both ends of the break are left out, so in even steps the rows go from 1130 straight
            // to 1302.
            if (h < 900 || inLunchBreak(h))
                continue;
            ValueArray row(size_t(fields), Value(int64_t(0)));
            row[0] = Value(std::to_string(h));
            // Index 4 exists because ParseData has checked the set against kPointFields; a direct
            // call of supplePoints needs the same guarantee.
            row[1] = row[4] = opening ? *opening : Value(int64_t(0));
            if (chart.insertRecord(std::move(row), 0) != 0) {
                showAlertMessage(kFillError, std::nullopt);
                return false;
            }
        }
    }

    // End of the day: the last point repeated every two minutes up to the last update.
    std::string updated = quote.toStringWithFieldName("lastupd").value_or("");
    // Characters 8 to 11 of the update text are read as HHMM, hence the minimum of 12: "1432"
    // there gives 872 minutes.
    if (updated.size() >= 12 && chart.fetchLast()) {
        int64_t last = minutesOf(rowTime(chart));
        int64_t end = minutesOf(std::atoll(updated.substr(8, 4).c_str()));
        int64_t g = end - last;
        // The last row is copied before anything is appended, so every added row repeats the
        // server's last point, with only the time changed.
        ValueArray lastRow;
        for (int64_t i = 0; i < fields; ++i) {
            const Value* value = chart.fieldValueAtIndex(i);
            lastRow.push_back(value ? *value : Value(int64_t(0)));
        }
        if (g >= 2) {
            // Times rise as j falls, which suits rows added at the end. With a last point at 1400
            // and an update at 1407, g is 7 and the rows are 1403, 1405 and 1407, so the final one
            // falls on the update time.
            for (int64_t j = g / 2; j >= 1; --j) {
                int64_t h = hhmmOf(end + 2 - 2 * j);
                if (h > 1500 || inLunchBreak(h))
                    continue;
                ValueArray row = lastRow;
                row[0] = Value(std::to_string(h));
                // A failed row here raises the alert but the loop goes on, unlike a failure at the
                // front, which ends the filling with false.
                if (chart.rowsAffected() > 0 && chart.insertRecord(std::move(row), -1) != 0)
                    showAlertMessage(kFillError, std::nullopt);
            }
        }
    }
    // Reading the last row moved the cursor, so it is put back to the first row for whoever reads
    // next.
    chart.fetchFirst();
    return true;
}

// Lays the range evenly around the previous close, so that the close falls in the middle. Half the
// height is the larger distance from the close to the high or the low, plus a margin of 1/500 of
// the close. With a close of 10.00, a high of 10.30 and a low of 9.90, the distance is 0.30, the
// margin 0.02 and the range 9.68 to 10.32.
void RMQTTreadView::ComputationBeforeDrawing()
{
    if (!m_baseHQRS)
        return;
    RMQTTCRS& quote = *m_baseHQRS;
    if (!quote.fetchFirst())
        return;
    int64_t latest = quote.toIntWithFieldName("zjcj");
    int64_t previous = quote.toIntWithFieldName("zrsp");
    RMQTFloat top, bottom;
    if (isPriceWire(latest)) {
        int64_t high = quote.toIntWithFieldName("zgcj"), low = quote.toIntWithFieldName("zdcj");
        RMQTFloat z = wireNumber(latest), p = wireNumber(previous);
        // A missing high or low leaves the latest price as the extreme.
        RMQTFloat hi = isPriceWire(high) && high > latest ? wireNumber(high) : z;
        RMQTFloat lo = isPriceWire(low) && low < latest ? wireNumber(low) : z;
        // The distances are absolute because the whole day may lie on one side of the close: with
        // a close of 10.00, a high of 9.80 and a low of 9.50 they are 0.20 and 0.50, and d is
        // 0.50.
        RMQTFloat d = *RMQTFloatMax(RMQTFloatAbs(RMQTFloatSubtract(hi, p)), RMQTFloatAbs(RMQTFloatSubtract(p, lo)));
        RMQTFloat margin = RMQTFloatDivide(p, 500);
        top = RMQTFloatAdd(RMQTFloatAdd(p, margin), d);
        bottom = RMQTFloatSubtract(RMQTFloatSubtract(p, margin), d);
    } else {
        int64_t opening = quote.toIntWithFieldName("jrkp");
        // Without a latest price the range is 3 % to each side of the previous close, or of the
        // opening price when the close is no price: 10.00 gives 9.70 to 10.30. With neither, a
        // default number is used.
        RMQTFloat p = isPriceWire(previous) ? wireNumber(previous) : isPriceWire(opening) ? wireNumber(opening) : RMQTFloat();
        top = RMQTFloat::RMQTFloatWithValue(p.value() * 103 / 100, p.unit());
        bottom = RMQTFloat::RMQTFloatWithValue(p.value() * 97 / 100, p.unit());
    }
    m_treadDraw.SetPriceRange(top.toFloat(), bottom.toFloat());
}

// Counts two-minute slots from the open with the lunch break folded into one slot. Outside market
// 3, 580 is 10 minutes after 570 and gives slot 5, while 690 through 780 all give slot 60, so the
// afternoon continues where the morning stopped. Times before the open give slot 0; for -1 the
// integer division already does that.
int32_t RMQTTreadView::radarSlot(int64_t t, int64_t market)
{
    int64_t minutes;
    if (market == 3)
        minutes = t < 750 ? t - 600 : t < 870 ? 150 : t - 720;
    else
        minutes = t < 690 ? t - 570 : t < 780 ? 120 : t - 660;
    return minutes < -1 ? 0 : static_cast<int32_t>(minutes / 2);
}

// Keeps two parallel lists: entry i of m_radarInfoId holds the comma-joined ids of the items in
// slot i of slots. Items a, b and c in slots 5, 6 and 5 give the slots 5 and 6 with the ids "a,c"
// and "b". Slots stay in order of first appearance.
void RMQTTreadView::readRadar()
{
    RMQTTCRS& radar = *m_xxldTCRS;
    phvector<short> slots;
    for (bool more = radar.fetchFirst(); more; more = radar.fetchNext()) {
        auto slot = static_cast<short>(radarSlot(radar.toIntWithFieldName("time"), m_stkMarketID));
        std::string id = radar.toStringWithFieldName("id").value_or("");
        int32_t at = -1;
        for (int32_t i = 0; i < slots.m_iCur; ++i) {
            if (slots.m_pData[i] == slot) {
                at = i;
                break;
            }
        }
        if (at >= 0 && size_t(at) < m_radarInfoId.size()) {
            m_radarInfoId[size_t(at)] += "," + id;
        } else {
            m_radarInfoId.push_back(id);
            slots.Add(slot);
        }
    }
    m_treadDraw.SetRadarData(slots);
}

// ---- Drawing and touches ----

void RMQTTreadView::drawRect(CGContext& context)
{
    CGRect b = bounds();
    CDCPhCairo backend(context);
    m_treadDraw.OnDraw({ 0, 0, float(b.size.width), float(b.size.height) }, &backend);
}

void RMQTTreadView::touchesBegan(const UITouchSet& touches, UIEvent*)
{
    // Until setTouch is called, touches and the long press are ignored; the double tap works
    // regardless.
    if (!m_isTouch || touches.empty())
        return;
    CGPoint p = (*touches.begin())->locationInView(this);
    m_treadDraw.OnTouchBegin(static_cast<int32_t>(p.x), static_cast<int32_t>(p.y));
}

void RMQTTreadView::touchesMoved(const UITouchSet& touches, UIEvent*)
{
    if (!m_isTouch || touches.empty())
        return;
    CGPoint p = (*touches.begin())->locationInView(this);
    m_treadDraw.OnTouchMove(static_cast<int32_t>(p.x), static_cast<int32_t>(p.y));
}

void RMQTTreadView::doubleTouch(UIGestureRecognizer*)
{
    if (auto target = m_target.lock())
        target->showChartViewFullScreen(0);
}

void RMQTTreadView::longPressToDo(UIGestureRecognizer* recognizer)
{
    if (!m_isTouch || !recognizer)
        return;
    CGPoint p = recognizer->locationInView(this);
    auto x = static_cast<int32_t>(p.x), y = static_cast<int32_t>(p.y);
    // Below the price pane of the full-screen layout: lifting the finger hides the cross-hair.
    constexpr int32_t kBelowPrices = 220;
    switch (recognizer->state()) {
    // The drawer's answer as the press begins decides whether the moves and the release that
    // follow reach it.
    case UIGestureRecognizerState::Began: m_isShowCurTread = m_treadDraw.OnLongPressEnd(x, y); break;
    case UIGestureRecognizerState::Changed:
        if (m_isShowCurTread)
            m_treadDraw.OnTouchMove(x, y);
        break;
    case UIGestureRecognizerState::Ended:
        if (m_isShowCurTread) {
            // The finger's x is kept but its y is replaced, so the release counts as below the
            // prices wherever the finger was.
            m_treadDraw.OnTouchBegin(x, kBelowPrices);
            m_isShowCurTread = m_treadDraw.OnLongPressEnd(x, kBelowPrices);
        }
        break;
    default: break;
    }
    // The owner is told at every state of the gesture, including the one that hides the
    // cross-hair, so it learns from the flag when to take the popup away.
    _TreadData copy = m_treadDraw.m_treadData;
    ValueDictionary values = analysis(copy);
    if (auto target = m_target.lock())
        target->popupTreadTitleDataView(m_isShowCurTread, values);
}

std::string RMQTTreadView::comperStr(const std::string& a, const std::string& b)
{
    // A text that does not start with a number reads as 0, so "-" compared with "-" gives "0".
    float x = std::strtof(a.c_str(), nullptr), y = std::strtof(b.c_str(), nullptr);
    return x > y ? "1" : x < y ? "-1" : "0";
}

ValueDictionary RMQTTreadView::analysis(const _TreadData& data) const
{
    ValueDictionary values;
    std::string time = treadUtf8(data.time);
    // A colon in second place means a one-digit hour, whose time takes four characters: "9:30" is
    // kept and anything behind it dropped. Other texts pass unchanged.
    if (!time.empty())
        values.set("time", time.size() > 1 && time[1] == ':' ? time.substr(0, 4) : time);
    std::string price = treadUtf8(data.PricePri), close = treadUtf8(data.PriceClose);
    values.set("price", price);
    values.set("pricecolor", std::to_string(data.Color[0]));
    std::string rising = comperStr(price, close);
    values.set("risecolor", rising);
    double a = std::strtod(price.c_str(), nullptr), b = std::strtod(close.c_str(), nullptr);
    // Without a previous close (its text is "-" or 0) there is no change to show.
    if (b != 0 && std::isfinite(a / b)) {
        char text[64];
        // The sign comes from comperStr and the size from fabs, so a minus is not printed twice:
        // 9.80 against a close of 10.00 gives "-2.00%".
        std::snprintf(text, sizeof text, "%s%.2f%%", rising == "1" ? "+" : rising == "-1" ? "-" : "",
            std::fabs(a - b) / b * 100);
        values.set("rise", text);
    } else {
        values.set("rise", "--");
    }
    // Each pass shortens only the first doubled unit, so two passes bring "3万万万" down to "3万".
    std::string deal = replaceFirst(replaceFirst(treadUtf8(data.PriceDeal), "万万", "万"), "万万", "万");
    values.set("deal", deal);
    values.set("avg", treadUtf8(data.PriceAvg));
    values.set("avgcolor", std::to_string(data.Color[2]));
    return values;
}
