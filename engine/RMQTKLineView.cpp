/*
 * Shows a stock's price history as a chart and lets the user inspect it by touch.
 * requestStringWithMFunc builds the query from the chosen period and indicator; ParseData turns
 * the reply's rows into CKLine records and gives them to m_kLineDraw, which does the drawing and
 * tracks the cross-hair. A long press moves the cross-hair and reports the values under it to the
 * delegate through analysis(). The reply's record sets are kept, and their presence changes the
 * form of the next request.
 */
#include "engine/RMQTKLineView.h"

#include "engine/CDCPhCairo.h"
#include "engine/PhFormat.h"
#include "engine/PhText.h"
#include "network/KAVUIFactory.h"
#include "network/PhTime.h"
#include "network/RMQTTCRS.h"
#include "network/SharedFunctions.h"
#include "platform/foundation/TextEncoding.h"
#include "platform/ui/UILongPressGestureRecognizer.h"
#include "platform/ui/UITapGestureRecognizer.h"
#include "platform/ui/UITouch.h"

#include <cmath>
#include <cstdio>

namespace {

// Points to the most recently constructed view without owning it. The constructor sets it and the
// destructor clears it.
RMQTKLineView* s_registeredView = nullptr;

// The KLineCircleType setting stores a position in this table, so reordering the entries would
// change what saved choices mean.
const KAVKXType kPeriods[RMQTKLineView::kPeriodCount] = {
    { "1分钟", 0x100 }, { "5分钟", 0x101 }, { "15分钟", 0x103 }, { "30分钟", 0x106 }, { "60分钟", 0x10C },
    { "日线", 0x201 }, { "周线", 0x301 }, { "月线", 0x401 }, { "季线", 0x403 }, { "半年线", 0x406 },
    { "年线", 0x40C },
};

const char* const kIndicators[][2] = {
    { "", "成交量" }, { "MACD", "MACD指标" }, { "KDJ", "KDJ指标" }, { "RSI", "RSI指标" }, { "WR", "WR指标" },
    { "BOLL", "BOLL指标" }, { "DMA", "DMA指标" }, { "AROON", "AROON指标" }, { "CCI", "CCI指标" }, { "SAR", "SAR指标" },
};

// The fields the lower-pane indicator starts at, and the moving averages' positions.
constexpr int64_t kFirstIndexField = 14;
// These fields are read by position, not by name, so they depend on the column order of the
// server's reply: the averages sit directly before the first indicator field.
constexpr int64_t kMA5Field = 13, kMA10Field = 12, kMA30Field = 11;

std::string utf8(const char16_t* text) { return utf16ToUtf8(std::u16string_view(text, size_t(wideStrLen(text)))); }

// dst must hold at least 32 units; longer text is cut to 31 plus the terminator.
void copyUtf8(char16_t* dst, const std::string& text)
{
    dst[0] = 0;
    std::u16string wide = utf8ToUtf16(text);
    wideStrCopyN(dst, 32, wide.c_str());
}

} // namespace

void invalidateKLineView()
{
    if (s_registeredView)
        s_registeredView->setNeedsDisplay();
}

RMQTKLineView* RMQTKLineView::registeredView() { return s_registeredView; }

RMQTKLineView::RMQTKLineView(const CGRect& frame, int64_t stockType)
    : UIView(frame)
    , m_stockType(stockType)
{
    s_registeredView = this;
    for (int i = 0; i < kPeriodCount; ++i)
        m_KXTypes[i] = kPeriods[i];
    for (auto& indicator : kIndicators)
        m_ZBDict.setValue(Value(indicator[1]), Value(indicator[0]));
    // A stored period outside the table falls back to the daily one, so the index can be used on
    // m_KXTypes.
    int64_t stored = KAVUIFactory::GetCfgValue("KLineCircleType").toInt();
    m_kLineTypeIndex = stored >= 0 && stored < kPeriodCount ? stored : kDailyPeriod;

    auto doubleTap = std::make_shared<UITapGestureRecognizer>();
    doubleTap->setNumberOfTapsRequired(2);
    doubleTap->addTarget(TargetAction<UIGestureRecognizer>(this, &RMQTKLineView::doubleTouch));
    addGestureRecognizer(doubleTap);
    auto longPress = std::make_shared<UILongPressGestureRecognizer>();
    longPress->setMinimumPressDuration(0.2);
    longPress->addTarget(TargetAction<UIGestureRecognizer>(this, &RMQTKLineView::longPressToDo));
    addGestureRecognizer(longPress);
    // Touches and long presses are ignored while this is false; the double tap works regardless.
    m_isTouch = false;
    m_kLineDraw.SetViewWidth(static_cast<int16_t>(frame.size.width - 1));
}

RMQTKLineView::~RMQTKLineView()
{
    // Another view may have registered since. Clearing only its own entry keeps an old view's
    // destruction from unregistering the newer one.
    if (s_registeredView == this)
        s_registeredView = nullptr;
}

// ---- Request ----

std::string RMQTKLineView::requestStringWithMFunc(int64_t mainFunction, int64_t subFunction)
{
    char part[128];
    std::snprintf(part, sizeof part, "tc_mfuncno=%lld&tc_sfuncno=%lld&direct=1&time=0", static_cast<long long>(mainFunction),
        static_cast<long long>(subFunction));
    std::string request = part;
    // The index is checked again at each use, because it may have changed since the constructor
    // checked it.
    int64_t index = m_kLineTypeIndex >= 0 && m_kLineTypeIndex < kPeriodCount ? m_kLineTypeIndex : kDailyPeriod;
    std::snprintf(part, sizeof part, "&type=%lld", static_cast<long long>(m_KXTypes[index].KAVKXType_VALUE));
    request += part;
    // The server names the parameter "data" on the first request and "date" after a reply.
    if (m_baseHQRS && m_chartHQRS) {
        m_kLineNumber = kRequestCount;
        std::snprintf(part, sizeof part, "&date=0&count=%lld", static_cast<long long>(kRequestCount));
    } else {
        std::snprintf(part, sizeof part, "&data=0&count=%d", static_cast<int>(kRequestCount));
    }
    request += part;
    // ParseData reads the same setting when it passes the rows to the chart.
    request += "&techname=" + KAVUIFactory::GetCfgText("KLineIndexType");
    return request;
}

// ---- Reply ----

RMQTFloat RMQTKLineView::CheckIndexValue(int64_t wire)
{
    // A wire value that cannot be decoded becomes a default number instead of an error.
    auto number = RMQTFloat::RMQTFloatWithLong(wire).value_or(RMQTFloat());
    // Scales the value to 103 percent and keeps its unit: 200 becomes 206.
    return RMQTFloat(number.value() * 103 / 100, number.unit());
}

std::optional<int64_t> RMQTKLineView::GetTime(const std::string& date)
{
    // Expects year, month and day as eight digits, such as 20240131, and ignores what follows.
    // Checking each digit first keeps std::stoi from throwing.
    if (date.size() < 8)
        return std::nullopt;
    for (size_t i = 0; i < 8; ++i) {
        if (date[i] < '0' || date[i] > '9')
            return std::nullopt;
    }
    int year = std::stoi(date.substr(0, 4)), month = std::stoi(date.substr(4, 2)), day = std::stoi(date.substr(6, 2));
    return makeTimeSeconds(nullptr, year, month, day, 0, 0, 0);
}

CKLine RMQTKLineView::recordOfCurrentRow(const RMQTTCRS& set)
{
    CKLine r;
    // Reads from the row the set currently stands on, so the caller must have fetched one. A
    // missing price becomes 0.
    auto price = [&](const char* name) {
        auto number = set.toRMQTFloatWithFieldName(name);
        return number ? number->toFloat() : 0.0f;
    };
    // Averages and indicator lines use -1 for a missing value, which tells it apart from a real 0.
    auto optional = [](const std::optional<RMQTFloat>& number) { return number ? number->toFloat() : -1.0f; };
    // The decimals for the whole record come from the opening price alone.
    if (auto open = set.toRMQTFloatWithFieldName("jrkp"))
        r.m_cDecimals = static_cast<int8_t>(open->unit());
    r.m_fOpen = price("jrkp");
    r.m_fClose = price("zjcj");
    r.m_fHigh = price("zgcj");
    r.m_fLow = price("zdcj");
    r.m_fPrevClose = price("zrsp");
    r.m_fMA5 = optional(set.toRMQTFloatAtIndex(kMA5Field));
    r.m_fMA10 = optional(set.toRMQTFloatAtIndex(kMA10Field));
    r.m_fMA30 = optional(set.toRMQTFloatAtIndex(kMA30Field));
    r.m_fBoll = optional(set.toRMQTFloatWithFieldName("BOLL1"));
    r.m_fBollUpper = optional(set.toRMQTFloatWithFieldName("BOLL2"));
    r.m_fBollLower = optional(set.toRMQTFloatWithFieldName("BOLL3"));
    r.m_fSar = optional(set.toRMQTFloatWithFieldName("SAR1"));
    // Up to three indicator values are taken, as far as the row reaches: with 16 fields, positions
    // 14 and 15 fill the first two and the third keeps its default.
    if (set.fieldCount() > kFirstIndexField) {
        float* values[3] = { &r.m_fIndex1, &r.m_fIndex2, &r.m_fIndex3 };
        for (int64_t i = 0; i < 3 && kFirstIndexField + i < set.fieldCount(); ++i)
            *values[i] = CheckIndexValue(set.toIntAtIndex(kFirstIndexField + i)).toFloat();
    }
    if (auto amount = set.toRMQTFloatWithFieldName("cjje"))
        copyUtf8(r.m_szAmount, amount->toMoney());
    auto volume = set.toRMQTFloatWithFieldName("cjsl");
    if (volume)
        copyUtf8(r.m_szVolume, volume->toMoney());
    r.m_iVolume = static_cast<int32_t>(set.toIntWithFieldName("avol"));
    r.m_fVolume = volume ? volume->toFloat() : 0;
    r.m_iVolumeUnit = volume ? static_cast<int32_t>(volume->unit()) : 0;
    // The unit number picks the character to show, 1 for 万 and 2 for 亿; any other number leaves it
    // 0.
    r.m_wVolumeUnit = r.m_iVolumeUnit == 1 ? u'万' : r.m_iVolumeUnit == 2 ? u'亿' : 0;
    // A date the server cut short is left out rather than read past its end.
    if (auto seconds = GetTime(set.toStringWithFieldName("da").value_or("")))
        r.m_tTime = *seconds;
    return r;
}

void RMQTKLineView::ParseData(const std::vector<std::shared_ptr<RMQTTCRS>>& sets)
{
    if (sets.empty())
        return;
    // A normal reply has two sets, the base data and then the chart rows. A single set is only
    // checked for an error, and its first row is fetched before the message is read.
    if (sets.size() == 1) {
        if (sets[0] && sets[0]->isError()) {
            sets[0]->fetchFirst();
            showAlertMessage(sets[0]->getError(), std::nullopt);
        }
        return;
    }
    // Both sets are stored before the error test. A pair with an error leaves the chart's earlier
    // data in place, yet still counts as a reply when the next request is built.
    m_baseHQRS = sets[0];
    m_chartHQRS = sets[1];
    if (!m_baseHQRS || !m_chartHQRS || m_baseHQRS->isError() || m_chartHQRS->isError())
        return;
    phvector<CKLine> records;
    RMQTTCRS& chart = *m_chartHQRS;
    for (bool more = chart.fetchFirst(); more; more = chart.fetchNext())
        records.Add(recordOfCurrentRow(chart));
    int64_t index = m_kLineTypeIndex >= 0 && m_kLineTypeIndex < kPeriodCount ? m_kLineTypeIndex : kDailyPeriod;
    std::u16string period = utf8ToUtf16(m_KXTypes[index].KAVKXType_NAME);
    m_kLineDraw.SetKLineData(records, KAVUIFactory::GetCfgText("KLineIndexType"), period.c_str());
}

// ---- Drawing and touches ----

void RMQTKLineView::drawRect(CGContext& context)
{
    CGRect b = bounds();
    CDCPhCairo backend(context);
    // The chart is laid out 10 points taller than the view, so its lower edge lies below the
    // visible bounds.
    m_kLineDraw.OnDraw({ 0, 0, float(b.size.width), float(b.size.height + 10) }, &backend);
}

T_phPoint RMQTKLineView::touchPoint(const UITouchSet& touches) const
{
    if (touches.empty())
        return {};
    // Uses just one touch of the set and drops the fractions of its position.
    CGPoint p = (*touches.begin())->locationInView(this);
    return { static_cast<int32_t>(p.x), static_cast<int32_t>(p.y) };
}

void RMQTKLineView::touchesBegan(const UITouchSet& touches, UIEvent*)
{
    if (!m_isTouch || touches.empty())
        return;
    T_phPoint p = touchPoint(touches);
    m_kLineDraw.OnTouchBegin(p.x, p.y);
}

void RMQTKLineView::touchesMoved(const UITouchSet& touches, UIEvent*)
{
    if (!m_isTouch || touches.empty())
        return;
    T_phPoint p = touchPoint(touches);
    m_kLineDraw.OnTouchMove(p.x, p.y);
}

void RMQTKLineView::doubleTouch(UIGestureRecognizer*)
{
    // The delegate is held weakly; if it is gone, the double tap does nothing.
    if (auto delegate = m_delegate.lock())
        delegate->showChartViewFullScreen(1);
}

void RMQTKLineView::longPressToDo(UIGestureRecognizer* recognizer)
{
    if (!m_isTouch || !recognizer)
        return;
    CGPoint p = recognizer->locationInView(this);
    auto x = static_cast<int32_t>(p.x), y = static_cast<int32_t>(p.y);
    switch (recognizer->state()) {
    // The result says whether the cross-hair is now showing, and it decides whether the later
    // states of this press are acted on.
    case UIGestureRecognizerState::Began: m_isShowCurKLine = m_kLineDraw.OnLongPressEnd(x, y); break;
    case UIGestureRecognizerState::Changed:
        if (m_isShowCurKLine)
            m_kLineDraw.OnTouchMove(x, y);
        break;
    case UIGestureRecognizerState::Ended:
        if (m_isShowCurKLine) {
            // A point in the lower pane: lifting the finger hides the cross-hair.
            auto below = static_cast<int32_t>(m_kLineDraw.m_ChartGridPrice.m_rectDraw.bottom) + 40;
            // The finger's own height is replaced: with the price grid ending at 200, the
            // simulated touch falls at 240.
            m_kLineDraw.OnTouchBegin(x, below);
            m_isShowCurKLine = m_kLineDraw.OnLongPressEnd(x, below);
        }
        break;
    default: break;
    }
    // Runs for every recognizer state, so the title values follow the finger while it moves and
    // the final call passes the updated visibility.
    if (auto delegate = m_delegate.lock())
        delegate->popupKlineTitleDataView(m_isShowCurKLine, analysis());
}

ValueDictionary RMQTKLineView::analysis() const
{
    // Reads the values the chart object currently holds, so the touch must be passed to
    // m_kLineDraw before this is called.
    const _KLineData& d = m_kLineDraw.KpriceData;
    ValueDictionary values;
    char text[64];
    std::snprintf(text, sizeof text, "%02d-%02d", d.timeDataMonth, d.timeDataDay);
    values.set("time", text);
    values.set("close", utf8(d.PriceClose));
    values.set("open", utf8(d.priceOpen));
    values.set("height", utf8(d.PriceHigh));
    values.set("low", utf8(d.PriceLow));
    // The colour slots do not follow the order of the prices: 0 is the high, 2 the low, 3 the
    // close and 4 the change.
    values.set("closecolor", std::to_string(d.Color[3]));
    values.set("heightcolor", std::to_string(d.Color[0]));
    values.set("lowcolor", std::to_string(d.Color[2]));
    // A ratio against a previous close of 0 is no number; it shows as no change.
    double percent = std::isfinite(d.riseValue) ? d.riseValue * 100 : 0;
    // A change of 0.0123 with colour 1 gives "+1.23%". A negative change brings its own minus
    // sign, so only the plus has to be added.
    std::snprintf(text, sizeof text, "%s%.2f%%", d.Color[4] == 1 ? "+" : "", percent);
    values.set("rise", text);
    values.set("risecolor", std::to_string(d.Color[4]));
    return values;
}
