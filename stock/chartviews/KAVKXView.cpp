/*
 * Requests, merges and draws a page of price bars with a lower pane of volume or one indicator.
 * parseHQData takes a reply of two record sets, a quote and its bars, merges the bars into
 * _chartHQRS, and on the first load computationFrame sets the page and scroll width.
 * computationWithBeganIndex scans a page for its value ranges and hands them to _kxChart;
 * scrolling moves d_beginPoint and runs that scan again. Drawing, cursor and history code read the
 * same _chartHQRS, which has one current record, so code that moves it puts it back on the first
 * record when done. Cursor indexes count from the page start, not from the start of the set.
 */
#include "stock/chartviews/KAVKXView.h"

#include "network/KAVParamter.h"
#include "network/LinkParameters.h"
#include "network/QuoteColors.h"
#include "network/SharedFunctions.h"
#include "platform/foundation/StringUtilities.h"
#include "platform/foundation/TextEncoding.h"
#include "platform/ui/UIButton.h"
#include "platform/graphics/UIImage.h"
#include "platform/ui/UIScreen.h"
#include "stock/chartviews/ChartDrawing.h"
#include "stock/chartviews/KAVChartSheet.h"
#include "stock/chartviews/KAVScrollView.h"

#include <cmath>

namespace {

// Stands for "no value" in the raw integers of a record: the range scan takes anything at or above
// it as missing.
constexpr int64_t S = KAVKXView::kMissingWire;

// Picked by position through _itemIndex, so the order of the rows is part of the interface of
// setItemIndex.
const KAVKXItem kItems[KAVKXView::kItemCount] = {
    { 14, 1, 1, 2 }, { 10, 1, 1, 2 }, { 6, 1, 1, 2 }, { 4, 2, 1, 1 }, { 1, 0, 1, 1 },
};

// The order matters: indexes 0 to 3 are the minute periods, which merge by time and show a time
// label, and index 4 must stay the day line to match kDayTypeIndex.
const std::pair<const char*, int64_t> kTypes[KAVKXView::kTypeCount] = {
    { "5分钟", 0x101 }, { "15分钟", 0x103 }, { "30分钟", 0x106 }, { "60分钟", 0x10C }, { "日线", 0x201 }, { "周线", 0x301 }, { "月线", 0x401 },
};

// Code first, then display name. The empty code stands for plain volume, which the range scan and
// the axis labels test with _curentZB.empty().
const std::pair<const char*, const char*> kDefaultTechs[] = {
    { "", "成交量" }, { "MACD", "MACD指标" }, { "KDJ", "KDJ指标" }, { "RSI", "RSI指标" }, { "WR", "WR指标" },
    { "BOLL", "BOLL指标" }, { "DMA", "DMA指标" }, { "AROON", "AROON指标" }, { "CCI", "CCI指标" }, { "SAR", "SAR指标" },
};

std::string kxTextOf(const std::optional<KAVFloat>& number) { return number ? number->toString() : ""; }

// "935" -> "9:35"; shorter texts stay.
std::string timeText(const std::string& text)
{
    std::string result = text;
    if (result.size() > 2)
        result.insert(result.size() - 2, ":");
    return result;
}

} // namespace

KAVKXView::KAVKXView(const CGRect& frame)
    : KAVChartView(frame)
{
    for (int i = 0; i < kItemCount; ++i)
        _KXItems[i] = kItems[i];
    for (int i = 0; i < kTypeCount; ++i)
        _KXTypes[i] = KAVKXType { kTypes[i].first, kTypes[i].second };
    // Must run before the keys are read below, since the first key becomes the chosen indicator
    // code.
    makeTechDictionary();
    const ValueArray& keys = _ZBDict.allKeys();
    _curentZB = keys.empty() ? std::string() : keys.front().toString();
    _computerRectBeforDrawing = false;
    _fsButton = std::make_shared<UIButton>(CGRectMake(0, 50, 30, 30), UIButtonType::InfoLight);
    _fsButton->setImage(UIImage::imageNamed("fsButton.png"), UIControlStateNormal);
    _fsButton->addTarget(this, &KAVKXView::viewForHistory, UIControlEventTouchUpInside);
    _fsButton->setHidden(true);
    // The base's constructor lays out before this class stands; lay out with this chart's rules.
    prepareRectWithMaxPrice(maxPriceText());
}

KAVKXView::~KAVKXView()
{
    // The scroll layer holds a plain pointer to this chart and can live on in the superview, so
    // the pointer is cleared here. The button, a subview of that layer, can live on too and has to
    // drop its target for the same reason.
    if (chartContent)
        chartContent->setRealDelegate(nullptr);
    _fsButton->removeTarget(this);
}

// Fills _ZBDict with display names keyed by indicator code. A usable "tech" setting replaces the
// built-in table as a whole; the two are not mixed.
void KAVKXView::makeTechDictionary()
{
    std::optional<ValueDictionary> settings = KAVParamter::shareParamter().getDictionaryForKey("commomdSettingForHQ");
    const Value* tech = settings ? settings->find("tech") : nullptr;
    // A text of four or fewer UTF-16 units cannot replace the defaults, so an empty or stub
    // setting falls through to the built-in table.
    if (tech && tech->isText() && utf16Length(tech->toString()) > 4) {
        // Items are split at "#", and code from name at "^": "MACD^MACD指标#KDJ^KDJ指标" gives two
        // entries. An item without "^" is taken as a name and stored under the empty code, the one
        // for volume.
        for (const std::string& item : componentsSeparatedByString(tech->toString(), "#")) {
            std::vector<std::string> parts = componentsSeparatedByString(item, "^");
            if (parts.size() >= 2)
                _ZBDict.setValue(Value(parts[1]), Value(parts[0]));
            else if (parts.size() == 1)
                _ZBDict.setValue(Value(parts[0]), Value(std::string()));
        }
        return;
    }
    for (const auto& [code, name] : kDefaultTechs)
        _ZBDict.setValue(Value(std::string(name)), Value(std::string(code)));
}

CGFloat KAVKXView::screenWidth() const
{
    return UIScreen::mainScreen().bounds().size.width;
}

// MARK: request and reply

std::optional<std::string> KAVKXView::requestStringWithMFunc(int64_t mfunc, int64_t sfunc) const
{
    std::string request = "tc_mfuncno=" + std::to_string(mfunc) + "&tc_sfuncno=" + std::to_string(sfunc) + "&direct=1&time=0";
    request += "&type=" + std::to_string(currentType().KAVKXType_VALUE);
    // Until a reply has filled both sets the full history of kFullLoadCount records is asked for;
    // after that just enough to catch up with the clock.
    int64_t count = _baseHQRS && _chartHQRS ? computerUpdatePointWithTypeIndex(_typeIndex) : kFullLoadCount;
    request += "&date=0&count=" + std::to_string(count);
    // The indicator code comes from the server's settings: it never changes the request's structure.
    request += "&techname=" + plainParameterValue(_curentZB);
    return request;
}

// Compares the minutes of the newest held bar with those of the clock and rounds up to whole bars.
// It moves the current record of the shared set although the method is const, hence the return to
// the first record.
int64_t KAVKXView::computerUpdatePointWithTypeIndex(int64_t typeIndex) const
{
    if (!_chartHQRS || _chartHQRS->rowsAffected() == 0)
        return 1;
    _chartHQRS->fetchLast();
    int64_t t = _chartHQRS->toIntWithFieldName("tm");
    _chartHQRS->fetchFirst();
    // Only the minute parts count: across an hour the difference goes negative and one record is asked.
    int64_t d = getCurrentTimeHHmm() % 100 - t % 100;
    // With the last bar at 935 and the clock at 942, d is 7 and (7 + 4) / 5 asks for 2 records. A
    // gap of 5 minutes or less asks for 1.
    if (typeIndex == 0)
        return d >= 6 ? (d + 4) / 5 : 1;
    // The same rounding for 15-minute bars: a gap of 20 gives (20 + 14) / 15 = 2. The longer
    // periods ask for one record.
    if (typeIndex == 1)
        return d >= 16 ? (d + 14) / 15 : 1;
    return 1;
}

void KAVKXView::parseHQData(const std::vector<std::shared_ptr<KAVTCRS>>& a)
{
    if (a.empty())
        return;
    // A lone set is no chart data: it can carry an error to show, and otherwise the reply is
    // dropped with the held data untouched.
    if (a.size() == 1) {
        if (a[0] && a[0]->isError()) {
            a[0]->fetchFirst();
            showAlertMessage(a[0]->getError(), std::nullopt);
        }
        return;
    }
    if (!a[0] || !a[1])
        return;
    // The scroll layer is built once and kept for later replies. Its delegate comes from
    // shared_from_this(), so the chart must already be owned by a shared_ptr when a reply arrives;
    // that also rules out doing this in the constructor.
    if (!chartContent) {
        CGFloat width = screenWidth();
        chartContent = std::make_shared<KAVScrollView>(CGRectMake(0, _chartRect.origin.y - 1.5, width, _chartRect.size.height));
        chartContent->setDelegate(std::static_pointer_cast<UIScrollViewDelegate>(std::static_pointer_cast<KAVKXView>(shared_from_this())));
        chartContent->setRealDelegate(this);
        chartContent->setBounces(false);
        chartContent->setContentSize(CGSizeMake(width, _chartRect.size.height));
        chartContent->addSubview(_fsButton);
        if (UIView* parent = superview())
            parent->insertSubviewAbove(chartContent, this);
    }
    _baseHQRS = a[0];
    // Read before _chartHQRS is assigned below, since afterwards a first load could not be told
    // from a refresh.
    bool firstLoad = !_chartHQRS;
    if (_chartHQRS) {
        KAVTCRS& held = *_chartHQRS;
        KAVTCRS& fresh = *a[1];
        // Day, week and month bars keep changing until their period ends, so the newest held
        // record is removed and the fresh one takes its place. With 320 records held, index 319
        // goes and a one-record reply brings the count back to 320.
        if (_typeIndex > 3) {
            if (held.deleteRecordAtIndex(held.rowsAffected() - 1) == 0)
                held.insertTCRS(a[1]);
        } else {
            held.fetchLast();
            int64_t t = held.toIntWithFieldName("tm");
            // Only records later than the newest held one are new.
            for (int64_t n = fresh.rowsAffected(); n > 0; --n) {
                fresh.fetchFirst();
                if (fresh.rowsAffected() > 0 && fresh.toIntWithFieldName("tm") <= t)
                    fresh.deleteRecordAtIndex(0);
            }
            held.insertTCRS(a[1]);
        }
        held.fetchFirst();
    } else {
        _chartHQRS = a[1];
    }
    if (_baseHQRS->isError() || _chartHQRS->isError()) {
        showAlertMessage("K线数据错误！", std::nullopt);
        return;
    }
    computationBeforeDrawing();
    // A refresh skips this step, so the page position, the scroll offset and the ranges in the
    // painter stay as the user left them.
    if (firstLoad)
        computationFrame();
    drawGraphics();
}

// Copies the identity of the instrument from the quote set and the latest prices from the last
// bar. Both sets must be present, as they are dereferenced without a test.
void KAVKXView::computationBeforeDrawing()
{
    KAVTCRS& base = *_baseHQRS;
    base.fetchFirst();
    _stkName = base.toStringWithFieldName("name").value_or("");
    _stKCode = base.toStringWithFieldName("code").value_or("");
    _stkMarketID = base.toIntWithFieldName("exchid");
    _stkClass = base.toIntWithFieldName("classid");
    KAVTCRS& bars = *_chartHQRS;
    if (bars.fetchLast()) {
        _price_zj = bars.toKAVFloatWithFieldName("zjcj");
        _price_jk = bars.toKAVFloatWithFieldName("jrkp");
        _price_zs = bars.toKAVFloatWithFieldName("zrsp");
    }
    int64_t unit = _price_zj ? _price_zj->unit() : 2;
    std::optional<KAVFloat> high = base.toKAVFloatWithFieldName("zgcj"), low = base.toKAVFloatWithFieldName("zdcj");
    // Leaves 3% of room above the high and below the low in integer arithmetic, which drops the
    // remainder: 1234 * 103 / 100 gives 1271. A missing price leaves the limit unset.
    _price_max = high ? std::optional<KAVFloat>(KAVFloat(high->value() * 103 / 100, unit)) : std::nullopt;
    _price_min = low ? std::optional<KAVFloat>(KAVFloat(low->value() * 97 / 100, unit)) : std::nullopt;
    bars.fetchFirst();
}

// Passes the bar shape, period and indicator to the painter, then shows the newest page. With a
// width of 320 and a step of 8 a page holds 40 bars, so 320 records start at 280, the content is
// 2560 wide and the offset is 2240.
void KAVKXView::computationFrame()
{
    _kxChart->setKxItem(currentItem());
    _kxChart->setKxType(currentType().KAVKXType_VALUE);
    _kxChart->setTechValue(_curentZB);
    CGFloat width = screenWidth();
    d_pagePoints = std::lroundf(static_cast<float>(width / step()));
    d_allPoints = _chartHQRS->rowsAffected();
    // Goes negative when the records do not fill a page: 30 records on a page of 40 give -10. That
    // sign is kept on purpose, because shownCount and drawChartWithContext read it as "show the
    // whole set"; code that needs a record index clamps it to 0.
    d_beginPoint = d_allPoints - d_pagePoints;
    computationWithBeganIndex(std::max<int64_t>(d_beginPoint, 0), d_beginPoint >= 0 ? d_pagePoints : d_allPoints);
    if (chartContent) {
        CGSize size = chartContent->contentSize();
        size.width = step() * static_cast<CGFloat>(d_allPoints);
        chartContent->setContentSize(size);
        chartContent->setContentOffset(CGPointMake(size.width - width, 0));
    }
}

// Finds the lowest and highest values of the n records from b in one pass and gives them to the
// painter as axis limits. Extremes are compared as raw integers and turned into KAVFloat at the
// end. If b is not in the set, the former limits stay.
void KAVKXView::computationWithBeganIndex(int64_t b, int64_t n)
{
    KAVTCRS& set = *_chartHQRS;
    if (!set.moveToIndex(b))
        return;
    auto known = [](int64_t v) { return v < S; };
    int64_t cjsl = set.toIntWithFieldName("cjsl"), low = set.toIntWithFieldName("zdcj"), high = set.toIntWithFieldName("zgcj");
    m_maxCJLDataValue = cjsl;
    // A missing value never widens a range, not even the first record's.
    low = known(low) ? low : S;
    // The fallbacks are neutral starts: S for a minimum and 0 for a maximum, so the first known
    // value replaces them.
    high = known(high) ? high : 0;
    int64_t tlow = 0, thigh = 0;
    const int64_t fields = set.fieldCount();
    // Fields from index 14 on are scanned as the indicator's values. A set with fewer than 15
    // fields leaves both limits at 0, which is handled below as "nothing to scale".
    if (fields >= 15) {
        int64_t first = set.toIntAtIndex(14);
        tlow = known(first) ? first : S;
        thigh = known(first) ? first : 0;
    }
    int64_t vmax = 0;
    // Stops at the end of the set too, so a length reaching past the last record is harmless to
    // the scan.
    for (int64_t k = 0; k < n && !set.isEOF(); ++k, set.fetchNext()) {
        int64_t zdcj = set.toIntWithFieldName("zdcj"), zgcj = set.toIntWithFieldName("zgcj");
        if (known(zdcj) && zdcj < low)
            low = zdcj;
        if (known(zgcj) && zgcj > high)
            high = zgcj;
        for (const char* average : { "MA1", "MA2", "MA3" }) {
            // The average columns are optional. Where present they widen the price range, so that
            // the average lines stay inside the pane along with the candles.
            if (set.fieldsIndexWithName(average) < 0)
                continue;
            int64_t v = set.toIntWithFieldName(average);
            if (!known(v))
                continue;
            low = std::min(low, v);
            high = std::max(high, v);
        }
        vmax = std::max(vmax, set.toIntWithFieldName("avol"));
        m_maxCJLDataValue = std::max(m_maxCJLDataValue, set.toIntWithFieldName("cjsl"));
        for (int64_t f = 14; f < fields; ++f) {
            int64_t v = set.toIntAtIndex(f);
            if (!known(v))
                continue;
            tlow = std::min(tlow, v);
            thigh = std::max(thigh, v);
        }
    }
    set.fetchFirst();

    // With no known high or average, high is still 0 and would lie below low; taking the larger of
    // the two keeps the top from falling under the bottom.
    std::optional<KAVFloat> top = KAVFloat::KAVFloatWithLong(std::max(high, low));
    std::optional<KAVFloat> bottom = KAVFloat::KAVFloatWithLong(low);
    // A 3% margin on either side keeps the extreme bars off the pane's edges: 1000 becomes 1030 at
    // the top and 970 at the bottom.
    _kxChart->setMaxLineValue(top ? std::optional<KAVFloat>(KAVFloat(top->value() * 103 / 100, top->unit())) : std::nullopt);
    _kxChart->setMinlineValue(bottom ? std::optional<KAVFloat>(KAVFloat(bottom->value() * 97 / 100, bottom->unit())) : std::nullopt);

    // Volume bars grow from zero, so the lower limit is fixed at 0 and the upper one is the plain
    // maximum without a margin.
    if (_curentZB.empty()) {
        _kxChart->setMaxTechValue(KAVFloat(vmax, 0));
        _kxChart->setMinTechValue(KAVFloat(0, 0));
        return;
    }
    if (thigh == 0) {
        _kxChart->setMaxTechValue(KAVFloat(0, 0));
        _kxChart->setMinTechValue(KAVFloat(0, 0));
        return;
    }
    // These two indicators are measured in prices, so their range is stretched to take in the
    // price range as well. An indicator range of 1010 to 1040 with prices from 1000 to 1050
    // becomes 1000 to 1050.
    if (_curentZB == "BOLL" || _curentZB == "SAR") {
        tlow = std::min(tlow, low);
        thigh = std::max(thigh, std::max(high, low));
    }
    std::optional<KAVFloat> techTop = KAVFloat::KAVFloatWithLong(thigh), techBottom = KAVFloat::KAVFloatWithLong(tlow);
    _kxChart->setMaxTechValue(
        techTop ? std::optional<KAVFloat>(KAVFloat(static_cast<int64_t>(static_cast<double>(techTop->value()) * 1.03), techTop->unit())) : std::nullopt);
    _kxChart->setMinTechValue(techBottom
            ? std::optional<KAVFloat>(KAVFloat(static_cast<int64_t>(static_cast<double>(techBottom->value()) * 0.97), techBottom->unit()))
            : std::nullopt);
}

int64_t KAVKXView::caculationPointsWithKXItem(const KAVKXItem& item, const CGRect& rect)
{
    // The last bar needs no gap after it, so one gap is added to the width before dividing: a
    // width of 320 with bars of 10 and gaps of 1 gives 321 / 11, cut to 29. It also stores the
    // step in _perXStep.
    _perXStep = item.ITEM_WIDTH + item.ITEM_GAP;
    return _perXStep > 0 ? static_cast<int64_t>((rect.size.width + item.ITEM_GAP) / _perXStep) : 0;
}

// MARK: scrolling

void KAVKXView::scrollViewDidScroll(UIScrollView& scrollView)
{
    if (!_chartHQRS)
        return;
    CGFloat x = scrollView.contentOffset().x;
    // Offsets beyond either end of the content are ignored, so the page does not follow an
    // overshoot.
    if (x < 0 || x > scrollView.contentSize().width - screenWidth())
        return;
    // Everything fits already, or the page is the one shown. The left end shows from record 1 on.
    int64_t k = std::lroundf(static_cast<float>(x / step())) + 1;
    if (k == d_beginPoint || d_beginPoint <= 0)
        return;
    // Near the right end the rounded index can run one too far and is pulled back. With a step of
    // 8, 320 records and a page of 40, the offset 2240 gives 281, and 281 + 40 exceeds 320, so the
    // page starts at 280.
    d_beginPoint = k;
    if (k + d_pagePoints > d_allPoints)
        d_beginPoint = d_allPoints - d_pagePoints;
    computationWithBeganIndex(d_beginPoint, d_pagePoints);
    drawGraphics();
}

// MARK: layout and drawing

void KAVKXView::prepareRectWithMaxPrice(const std::string&)
{
    const CGFloat x = _drawRect.origin.x, y = _drawRect.origin.y, w = _drawRect.size.width, h = _drawRect.size.height;
    _topRect = CGRectMake(x + 3, y, w - 4, 25);
    _detailRect = CGRectMake(x + 3, y + h - 77, w - 4, 75);
    _chartRect = CGRectMake(x + 3, CGRectGetMaxY(_topRect) + 2, w - 4, h - 110);
    // Shares the height as six parts for prices and two for the lower pane, with the leftover
    // between them. A drawing area 400 high at y 0 gives a chart height of 290 and u = 34: the
    // price pane runs from 26 to 230 and the lower one from 247 to 315.
    CGFloat u = std::round((_chartRect.size.height - 19) / 8);
    _lineRect = CGRectMake(0, _chartRect.origin.y - 1, screenWidth(), 6 * u);
    _cjlRect = CGRectMake(0, _chartRect.origin.y + _chartRect.size.height - 2 * u - 2, screenWidth(), 2 * u);
    // Created once, so that laying out again keeps the ranges and settings already stored in the
    // painter.
    if (!_kxChart)
        _kxChart = std::make_unique<KAVKXChart>();
}

void KAVKXView::drawGridWithContext(CGContext& c)
{
    const UIColor red = getChartColor(12);
    // The half-point shift centres one-point lines on whole pixels at scale 1, which keeps them
    // sharp instead of smeared over two rows.
    const CGRect D = CGRectOffset(_detailRect, 0.5, 0.5);
    strokeRectWithColor(c, red, D.origin.x, D.origin.y, D.size.width, D.size.height, 1);
    // Two lines in each direction cut the panel into the 3 by 3 cells that drawCursorWithContext
    // fills with text.
    for (int k = 1; k <= 2; ++k) {
        CGFloat y = std::round(_detailRect.origin.y + k * std::round(_detailRect.size.height / 3)) + 0.5;
        drawLineWithRoundCap(c, red, _detailRect.origin.x + 0.5, y, CGRectGetMaxX(_detailRect) - 0.5, y, 1);
        CGFloat x = std::round(_detailRect.origin.x + k * std::round(_detailRect.size.width / 3)) + 0.5;
        drawLineWithRoundCap(c, red, x, _detailRect.origin.y + 0.5, x, CGRectGetMaxY(_detailRect) - 0.5, 1);
    }
    if (_kxChart)
        _kxChart->drawGridWithContext(c, _lineRect, _cjlRect);
}

void KAVKXView::drawChartWithContext(CGContext& c)
{
    if (!_chartHQRS)
        return;
    if (_baseHQRS) {
        std::string title = _stkName + "(" + _stKCode + ")-" + currentType().KAVKXType_NAME;
        UIFont font = UIFont::systemFontOfSize(17);
        CGSize size = sizeOfChartText(title, font);
        drawChartTextInRect(c, title, font, UIColor::cyanColor(), kCGTextFill, NSTextAlignmentRight,
            std::round(CGRectGetMaxX(_lineRect) - 7 - size.width), std::round(CGRectGetMaxY(_lineRect) - size.height), std::round(size.width),
            std::round(size.height));
    }
    // A negative start means the records do not fill a page, so the whole set is drawn; otherwise
    // a copy of the range would begin at a huge unsigned index.
    std::shared_ptr<KAVTCRS> shown = d_beginPoint >= 0
        ? _chartHQRS->subTCRSWithRange(static_cast<uint64_t>(d_beginPoint), static_cast<uint64_t>(std::max<int64_t>(d_pagePoints, 0)))
        : _chartHQRS;
    _kxChart->drawChartWithContext(c, shown, _lineRect, _cjlRect);
}

void KAVKXView::drawBarWithContext(CGContext& c)
{
    if (!_chartHQRS)
        return;
    const UIFont font = UIFont::systemFontOfSize(17);
    const UIColor grey = UIColor::grayColor();
    // Draws one axis label. With fromBottom set, y is the lower edge of the text, so the label
    // sits inside the pane rather than below it.
    auto put = [&](const std::string& text, CGFloat x, CGFloat y, bool fromBottom) {
        CGSize size = sizeOfChartText(text, font);
        drawChartTextInRect(c, text, font, grey, kCGTextFill, NSTextAlignmentRight, x, fromBottom ? y - size.height : y, size.width, size.height);
    };
    if (_kxChart->maxLineValue()) {
        put(_kxChart->maxLineValue()->toString(), _lineRect.origin.x + 2, _lineRect.origin.y, false);
        put(kxTextOf(_kxChart->minlineValue()), _lineRect.origin.x + 2, CGRectGetMaxY(_lineRect), true);
    }
    if (_kxChart->maxTechValue()) {
        // For volume the upper label comes from m_maxCJLDataValue, the largest cjsl, and not from
        // the painter's limit, which is taken from avol. The lower label stays blank because that
        // limit is always zero.
        bool volume = _curentZB.empty();
        std::optional<KAVFloat> most = KAVFloat::KAVFloatWithLong(m_maxCJLDataValue);
        put(volume ? (most ? most->toMoney() : "") : _kxChart->maxTechValue()->toString(), _cjlRect.origin.x + 2, _cjlRect.origin.y, false);
        put(volume ? "" : kxTextOf(_kxChart->minTechValue()), _cjlRect.origin.x + 2, CGRectGetMaxY(_cjlRect), true);
    }
}

void KAVKXView::drawCursorWithContext(CGContext& c)
{
    if (!_chartHQRS || _chartHQRS->rowsAffected() == 0)
        return;
    KAVTCRS& set = *_chartHQRS;
    // The cursor index is relative to the page, so the page start is added to reach the record.
    // Without a cursor the newest record is described, and an index outside the set falls back to
    // it as well.
    int64_t record = _showCursor ? _cursorIndex + std::max<int64_t>(d_beginPoint, 0) : set.rowsAffected() - 1;
    if (!set.moveToIndex(record))
        set.fetchLast();
    const UIFont font = UIFont::fontWithName("Arial", 13);
    const UIColor white = UIColor::whiteColor();

    // The averages row.
    CGFloat x = _topRect.origin.x + 5;
    // Advances x by the width of the text just drawn, so the calls below must stay in reading
    // order.
    auto put = [&](const std::string& text, const UIColor& colour) {
        CGFloat w = TextLayout::sizeOfText(text, font).width;
        drawChartTextInRect(c, text, font, colour, kCGTextFill, NSTextAlignmentLeft, x, _topRect.origin.y, sizeOfChartText(text, font).width,
            _topRect.size.height);
        x += w;
    };
    put("MA5:", white);
    put(kxTextOf(set.toKAVFloatWithFieldName("MA1")), getChartColor(36));
    x += 15;
    put("MA10:", white);
    put(kxTextOf(set.toKAVFloatWithFieldName("MA2")), getChartColor(37));
    x += 15;
    put("MA30:", white);
    put(kxTextOf(set.toKAVFloatWithFieldName("MA3")), getChartColor(38));

    // The detail panel of the bar.
    std::optional<KAVFloat> open = set.toKAVFloatWithFieldName("jrkp"), close = set.toKAVFloatWithFieldName("zjcj");
    std::optional<KAVFloat> high = set.toKAVFloatWithFieldName("zgcj"), low = set.toKAVFloatWithFieldName("zdcj");
    std::optional<KAVFloat> zrsp = set.toKAVFloatWithFieldName("zrsp");
    // The change is measured against zrsp, or against the opening price when zrsp is missing or
    // below 1. With neither, change and percent stay 0 and the division below is never reached.
    std::optional<KAVFloat> base = zrsp && zrsp->value() >= 1 ? zrsp : open && open->value() >= 1 ? open : std::nullopt;
    KAVFloat change(0, close ? close->unit() : 2), percent(0, 2);
    if (base && close) {
        change = KAVFloatSubtract(*close, *base);
        // The factor is 10000 rather than 100 because the result carries two decimals: a change of
        // 50 on a base of 1000 gives 500 with unit 2, that is 5%.
        percent = KAVFloat(change.value() * 10000 / base->value(), 2);
    }
    std::optional<KAVFloat> volume = set.toKAVFloatWithFieldName("cjsl"), amount = set.toKAVFloatWithFieldName("cjje");
    std::string date = set.toStringWithFieldName("da").value_or("");
    date = date.size() > 2 ? date.substr(2) : std::string();
    const UIColor sign = getSignColor(change.toFloat());
    struct Cell {
        const char* label;
        std::string value;
        UIColor colour;
    };
    const Cell cells[3][3] = {
        { { "开盘:", kxTextOf(open), white }, { "涨跌:", change.toString(), sign }, { "涨幅:", percent.toString() + "%", sign } },
        { { "收盘:", kxTextOf(close), getCompareColor(close, open) }, { "最高:", kxTextOf(high), getCompareColor(high, open) },
            { "最低:", kxTextOf(low), getCompareColor(low, open) } },
        { { "成交:", volume ? volume->toMoney() : "", getChartColor(28) }, { "金额:", amount ? amount->toMoney() : "", white },
            { "日期:", date, white } },
    };
    const CGFloat F = _detailRect.size.width / 3, rowH = _detailRect.size.height / 3;
    for (int r = 0; r < 3; ++r) {
        for (int col = 0; col < 3; ++col) {
            CGFloat left = _detailRect.origin.x + 5 + F * col, top = _detailRect.origin.y + rowH * r;
            drawChartTextInRect(c, cells[r][col].label, font, white, kCGTextFill, NSTextAlignmentLeft, left, top, 0.4 * F, rowH);
            drawChartTextInRect(c, cells[r][col].value, font, cells[r][col].colour, kCGTextFill, NSTextAlignmentRight, left, top, F - 10, rowH);
        }
    }

    // The history button belongs to the day period and needs a chosen bar, so it hides as soon as
    // either is missing.
    _fsButton->setHidden(!(_typeIndex == kDayTypeIndex && _showCursor));
    if (_showCursor) {
        const CGFloat s = step();
        // Centres the bars in the small remainder that rounding the page leaves; the value is
        // negative when the page was rounded up. A lead wider than one step means a part-filled
        // page, whose bars start at the left edge.
        CGFloat lead = std::round((_lineRect.size.width - s * static_cast<CGFloat>(shownCount())) / 2);
        if (lead > s)
            lead = 0;
        CGFloat X = std::round(s / 2) - 0.5 + _lineRect.origin.x + s * static_cast<CGFloat>(_cursorIndex) + lead;
        const UIColor grey = getChartColor(20);
        drawLineWithRoundCap(c, grey, X, _lineRect.origin.y, X, CGRectGetMaxY(_lineRect), 1);
        drawLineWithRoundCap(c, grey, X, _cjlRect.origin.y + 0.5, X, CGRectGetMaxY(_cjlRect) - 0.5, 1);
        CGRect button = _fsButton->frame();
        // The button lives in the scrolling content while X is a position on the screen, so the
        // scroll offset is added to keep the button on the cross-hair.
        CGFloat offset = chartContent ? chartContent->contentOffset().x : 0;
        button.origin = CGPointMake(offset + std::round(X - button.size.width / 2), _lineRect.size.height - 4);
        _fsButton->setFrame(button);

        CGFloat Y = CGRectGetMidY(_lineRect);
        const std::optional<KAVFloat>& top = _kxChart->maxLineValue();
        const std::optional<KAVFloat>& bottom = _kxChart->minlineValue();
        // Maps the closing price linearly onto the pane: with limits 11 and 9, a close of 10.5 and
        // a pane 204 high from y 26, Y is 26 + 204 * 0.5 / 2 = 77. Equal limits would divide by
        // zero, so the line then stays in the middle.
        if (close && top && bottom && top->toFloat() != bottom->toFloat())
            Y = _lineRect.origin.y + _lineRect.size.height * (top->toFloat() - close->toFloat()) / (top->toFloat() - bottom->toFloat());
        CGFloat lineY = std::round(Y) + 0.5;
        drawLineWithRoundCap(c, grey, _lineRect.origin.x, lineY, CGRectGetMaxX(_lineRect), lineY, 1);
        m_crossHair = CGPointMake(X, Y);
        m_timeLabelRect = CGRectZero;
        if (_typeIndex >= 0 && _typeIndex <= 3) {
            std::string label = timeText(std::to_string(set.toIntWithFieldName("tm")));
            CGSize size = sizeOfChartText(label, font);
            // The label goes right of and below the cross-hair and flips to the other side where
            // it would not fit. With the right edge at 320, X at 300 and a label 30 wide, it moves
            // to 300 - 30 - 10 = 260.
            CGFloat lx = size.width > CGRectGetMaxX(_lineRect) - X - 10 ? X - size.width - 10 : X + 10;
            CGFloat ly = size.height > CGRectGetMaxY(_lineRect) - Y - 10 ? Y - size.height - 10 : Y + 10;
            m_timeLabelRect = CGRectMake(lx, ly, size.width, size.height);
            drawChartTextInRect(c, label, font, white, kCGTextFill, NSTextAlignmentLeft, lx, ly, size.width, size.height);
        }
    }
    set.fetchFirst();
}

// Turns a touch into the nearest bar of the page by measuring from the middle of the first bar.
// With a step of 8 and no lead, x = 100 gives (100 - 4) / 8 = 12.
int64_t KAVKXView::setCursorIndexWithPoint(CGPoint point)
{
    const CGFloat s = step();
    const int64_t count = shownCount();
    CGFloat lead = std::round((_lineRect.size.width - s * static_cast<CGFloat>(count)) / 2);
    auto index = static_cast<int64_t>(std::round((point.x - lead - s / 2) / s));
    if (index >= count)
        index = count - 1;
    // Comes after the upper limit on purpose: an empty page turns the index into -1 above, and
    // this brings it back to 0.
    if (index < 0)
        index = 0;
    _cursorIndex = index;
    return _cursorIndex;
}

// MARK: history day

void KAVKXView::viewForHistory()
{
    UIView* parent = superview();
    // The sheet is shown in the view above the parent, so both levels must exist, as must the bars
    // that supply the day.
    if (!parent || !parent->superview() || !_chartHQRS)
        return;
    int64_t k = _cursorIndex + std::max<int64_t>(d_beginPoint, 0);
    if (!_chartHQRS->moveToIndex(k))
        return;
    // The day is read while the set stands on the chosen record, before the next line moves it
    // back to the first.
    std::string day = plainParameterValue(_chartHQRS->toStringWithFieldName("da").value_or(""));
    _chartHQRS->fetchFirst();
    std::string request = "tc_mfuncno=31000&tc_sfuncno=1&addup=0&close_xxld=1&freq=2&time=0&date=" + day + "&maxvol=999999999&code="
        + plainParameterValue(_stKCode) + "." + std::to_string(_stkMarketID);
    CGRect area = bounds();
    area.size.height = std::round(area.size.height * 0.9);
    auto sheet = KAVChartSheet::create("历史分时\n" + _stkName + "-" + day, area);
    sheet->setStkName(_stkName);
    sheet->setFSRequestString(request);
    // The sheet receives the index within the whole set, not within the page, together with the
    // same shared record set that the chart uses.
    sheet->setCurrentIndex(k, _chartHQRS);
    sheet->setActionSheetStyle(UIActionSheetStyle::BlackOpaque);
    sheet->showInView(parent->superview());
}

void KAVKXView::removeFromSuperview()
{
    // The scroll layer is a sibling placed above the chart, not a child of it, so removing the
    // chart alone would leave the layer and its button in the superview.
    if (chartContent && chartContent->superview())
        chartContent->removeFromSuperview();
    UIView::removeFromSuperview();
}
