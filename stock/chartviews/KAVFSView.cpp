/*
 * Draws an intraday price chart with a volume area, a quote panel, an optional overlay line and
 * news marks, all fed by one reply of several record sets. parseHQData stores the sets, lets
 * supplePoints fill gaps at both ends of the point series, has computationBeforeDrawing derive
 * price ranges and mark positions, and then asks for a redraw. The drawing methods read those
 * results together with the rectangles laid out by prepareRectWithMaxPrice. Record sets are shared
 * and carry a current row, so methods position it before reading fields. The cursor index set from
 * a touch selects the row displayed and the marks that can be opened.
 */
#include "stock/chartviews/KAVFSView.h"

#include "network/KAVMainNavigation.h"
#include "network/KAVUIFactory.h"
#include "network/KAVUserDefoult.h"
#include "network/QuoteColors.h"
#include "network/SharedFunctions.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"
#include "stock/chartviews/ChartDrawing.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

// Upper limit for isTrade: 999999999 and above count as no trade, just like 0 and negative values.
constexpr int64_t kLargestWire = 999999998;

// Clock times as HHmm cannot be subtracted directly, so they become minutes since midnight first:
// 1305 gives 13 * 60 + 5 = 785.
int64_t minutesOf(int64_t hhmm) { return hhmm / 100 * 60 + hhmm % 100; }
// Inverse of minutesOf: 785 gives 13 * 100 + 5 = 1305.
int64_t hhmmOf(int64_t minutes) { return minutes / 60 * 100 + minutes % 60; }
// Minutes since midnight: 600 is 10:00 for market 3, 570 is 9:30 for the others. Compare it with
// minutesOf results, not with HHmm values.
int64_t openMinute(int64_t marketId) { return marketId == 3 ? 600 : 570; }

bool isTrade(int64_t wire) { return wire >= 1 && wire <= kLargestWire; }

// Callers pass the unit of a related price so that a missing number becomes a zero in that same
// unit.
KAVFloat orZero(const std::optional<KAVFloat>& number, int64_t unit = 2) { return number ? *number : KAVFloat(0, unit); }

std::string fsTextOf(const std::optional<KAVFloat>& number) { return number ? number->toString() : "--"; }

// "1305" -> "13:05", "930" -> "9:30"; shorter texts stay as they are.
std::string timeText(int64_t hhmm)
{
    std::string text = std::to_string(hhmm);
    if (text.size() > 2)
        text.insert(text.size() - 2, ":");
    return text;
}

// The four digits at 8-11 of a "yyyyMMddHHmm..." text as HHmm; nothing when the text is too short or
// they are not digits.
std::optional<int64_t> lastUpdateTime(const std::string& text)
{
    if (text.size() < 12)
        return std::nullopt;
    // Builds the number digit by digit, so a leading zero disappears: "0935" becomes 935. Digits
    // are checked but not the clock range, which is one reason supplePoints limits how many points
    // it adds.
    int64_t hhmm = 0;
    for (size_t i = 8; i < 12; ++i) {
        if (text[i] < '0' || text[i] > '9')
            return std::nullopt;
        hhmm = hhmm * 10 + (text[i] - '0');
    }
    return hhmm;
}

UIColor redPattern() { return UIColor::colorWithPatternImage(UIImage::imageNamed("stocklist_bg_red.png")); }
UIColor greenPattern() { return UIColor::colorWithPatternImage(UIImage::imageNamed("stocklist_bg_green.png")); }

// Top and bottom of a price range: the farthest of high and low from the previous close plus 0.2 % of it.
std::pair<KAVFloat, KAVFloat> rangeAround(const KAVFloat& zs, const KAVFloat& high, const KAVFloat& low)
{
    KAVFloat up = KAVFloatAbs(KAVFloatSubtract(high, zs));
    KAVFloat down = KAVFloatAbs(KAVFloatSubtract(zs, low));
    // The larger distance is applied on both sides, which keeps the previous close exactly in the
    // middle of the range, where the grid has its thick line. With zs 10.00, high 10.30 and low
    // 9.90, dev is 0.30 and margin 0.02, giving 10.32 and 9.68.
    KAVFloat dev = *KAVFloatMax(up, down);
    KAVFloat margin = KAVFloatDivide(zs, 500);
    return { KAVFloatAdd(KAVFloatAdd(zs, margin), dev), KAVFloatSubtract(KAVFloatSubtract(zs, margin), dev) };
}

// (top - zs) / zs in floating point, as the overlay comparison takes it; 0 for a zero base.
double relativeSpan(const KAVFloat& top, const KAVFloat& zs)
{
    double base = zs.toFloat();
    if (base == 0)
        return 0;
    // The factor 10000 cancels out, so the result is a plain fraction: top 10.50 over base 10.00
    // gives 0.05.
    return (KAVFloatSubtract(top, zs).toFloat() * 10000 / base) / 10000;
}

// Takes a share of a price in its integer representation, keeping the unit and cutting off the
// fraction: value 1234 with share 0.05 is 61.7 and becomes 61.
KAVFloat scaled(const KAVFloat& zs, double share)
{
    return KAVFloat(static_cast<int64_t>(share * static_cast<double>(zs.value())), zs.unit());
}

} // namespace

KAVFSView::KAVFSView(const CGRect& frame)
    : KAVChartView(frame)
{
    setBackgroundColor(getChartColor(13));
    // Must be set before the layout call below, which returns without making any rectangles while
    // the point count is 0.
    _maxPoints = kMaxPoints;
    // The sample text stands for the widest expected price and fixes the width of the price
    // column. The button frame further down needs the resulting _vBarRect.
    prepareRectWithMaxPrice("12345.67");
    _cjvol_max = kVolumeTop;
    m_ldButton = std::make_shared<UIButton>(CGRectMake(_vBarRect.origin.x, _vBarRect.origin.y + 30, 50, 28), UIButtonType::RoundedRect);
    m_ldButton->setTitle("扫雷", UIControlStateNormal);
    m_ldButton->titleLabel()->setFont(UIFont::systemFontOfSize(14));
    m_ldButton->addTarget(this, &KAVFSView::gotoXXLD, UIControlEventTouchUpInside);
    addSubview(m_ldButton);
    // Stays hidden until drawCursorWithContext finds the cursor on a news mark.
    m_ldButton->setHidden(true);
}

std::optional<std::string> KAVFSView::requestStringWithMFunc(int64_t mfunc, int64_t sfunc) const
{
    std::string request = "tc_mfuncno=" + std::to_string(mfunc) + "&tc_sfuncno=" + std::to_string(sfunc) + "&freq=2";
    // The setting is remembered as well as sent, because parseHQData uses m_needDJ to decide which
    // sets the reply holds. A change of the setting therefore takes effect with the next request
    // built here.
    m_needDJ = KAVUserDefoult::standerDefoult().getBoolForKey("fschart dj set");
    request += m_needDJ ? "&addup=1" : "&addup=0";
    request += "&time=0&date=0&maxvol=999999999";
    return request;
}

// MARK: reply

void KAVFSView::parseHQData(const std::vector<std::shared_ptr<KAVTCRS>>& data)
{
    // An empty reply or a missing first set leaves the present chart untouched.
    if (data.empty() || !data[0])
        return;
    KAVTCRS& base = *data[0];
    base.fetchFirst();
    // The error check comes before any member is assigned, so a failed reply shows its message and
    // the previous data stays in place.
    if (base.isError()) {
        showAlertMessage(base.getError(), std::nullopt);
        return;
    }
    _baseHQRS = data[0];
    _stkName = base.toStringWithFieldName("name").value_or("");
    _stKCode = base.toStringWithFieldName("code").value_or("");
    _stkMarketID = base.toIntWithFieldName("exchid");
    _stkClass = base.toIntWithFieldName("classid");

    // A reply cut short has no points: the chart shows the quote alone.
    auto setAt = [&](size_t i) { return i < data.size() ? data[i] : nullptr; };
    // Set order in the reply: 0 quote, 1 chart points, 2 detail, then the overlay points if there
    // are any, then the radar set.
    _chartHQRS = setAt(1);
    if (_chartHQRS && !_chartHQRS->isError()) {
        // A second row in the quote set is the overlay's own quote. Without it, or with the
        // overlay switched off, set 3 is not an overlay.
        _addonHQRS = m_needDJ && base.rowsAffected() > 1 ? setAt(3) : nullptr;
        // Filling has to precede the computation and drawing below, since it changes the row
        // positions that become x positions on the chart. A failure ends the update before either
        // runs.
        if (!supplePoints()) {
            showAlertMessage(kFillError, std::nullopt);
            return;
        }
    }
    _detailHQRS = setAt(2);
    // The radar set moves with the overlay: with five or more sets it is at 4, and with exactly
    // four it is at 3, provided no overlay can occupy that place.
    if (data.size() >= 5)
        _XXLDRS = data[4];
    else if ((!m_needDJ || base.rowsAffected() == 1) && data.size() > 3)
        _XXLDRS = data[3];
    else
        _XXLDRS = nullptr;
    // Ranges and mark positions must be ready before the redraw, because the drawing methods just
    // read them.
    computationBeforeDrawing();
    drawGraphics();
}

// Closes the gaps before the first and after the last record so that row numbers match time slots
// on the axis. Returns true when there is nothing to fill and false when a needed insertion
// failed. Rows are inserted into the reply's own sets, so running it twice on one set works on
// already filled data.
bool KAVFSView::supplePoints()
{
    if (!_chartHQRS || _chartHQRS->rowsAffected() == 0 || !_baseHQRS)
        return true;
    KAVTCRS& base = *_baseHQRS;
    const int64_t open = openMinute(_stkMarketID);
    // No day has more points than the chart shows, whatever times a reply carries.
    const int64_t most = _maxPoints;

    // Front: points at the open price from the open up to the first record. Back: the last record again
    // every two minutes up to the last update.
    auto front = [&](KAVTCRS& set, const Value& openPrice) -> bool {
        set.fetchFirst();
        // Minutes from the open to the first record, plus one so that an odd gap still gets its
        // point. At an open of 9:30, a first record at 9:36 gives b = 7 and three points, 9:31
        // gives b = 2 and one point, and 9:30 gives none.
        int64_t b = minutesOf(set.toIntWithFieldName("tm")) - open + 1;
        if (b <= 1)
            return true;
        size_t fields = static_cast<size_t>(set.fieldCount());
        // Counts down because every row goes in at position 0: for three points 9:34 is inserted
        // first, then 9:32, then 9:30, which leaves them in ascending order.
        for (int64_t n = std::min(b / 2, most); n >= 1; --n) {
            // Cells not set below stay 0. Columns are addressed by position here, so a different
            // column order in the reply would put the time and prices in the wrong fields.
            ValueArray row(fields, Value(int64_t(0)));
            if (fields > 0)
                row[0] = Value(hhmmOf(open - 2 + 2 * n));
            if (fields > 1)
                row[1] = openPrice;
            if (fields > 4)
                row[4] = openPrice;
            if (set.insertRecord(std::move(row), 0) != 0) {
                showAlertMessage(kFillError, std::nullopt);
                return false;
            }
        }
        return true;
    };
    auto back = [&](KAVTCRS& set, const std::string& lastUpdate) -> bool {
        // An unreadable update time or a set without a last record means nothing is added, and
        // that counts as success.
        std::optional<int64_t> updated = lastUpdateTime(lastUpdate);
        if (!updated || !set.fetchLast())
            return true;
        int64_t L = minutesOf(*updated);
        int64_t n = L - minutesOf(set.toIntWithFieldName("tm"));
        if (n <= 1)
            return true;
        // Copied before the loop, so the inserted rows repeat the real last record and do not
        // depend on how the set changes meanwhile.
        ValueArray last = set.records().back();
        bool ok = true;
        // The missing points are those after the last record up to the update itself.
        for (int64_t k = std::min(n / 2, most); k >= 1; --k) {
            ValueArray row = last;
            // The time alone is replaced. Price, average and volume are carried over, so the lines
            // run on flat.
            if (!row.empty())
                row[0] = Value(hhmmOf(L + 2 - 2 * k));
            // Unlike in front, a failed insertion does not end the loop; the remaining rows are
            // still tried and the failure is reported at the end.
            if (set.insertRecord(std::move(row), -1) != 0) {
                showAlertMessage(kFillError, std::nullopt);
                ok = false;
            }
        }
        return ok;
    };
    // A field the set does not have yields integer 0 instead of a null pointer.
    auto cellOf = [](const KAVTCRS& set, std::string_view name) {
        const Value* v = set.fieldValueWithName(name);
        return v ? *v : Value(int64_t(0));
    };

    // The first quote row belongs to the instrument, so its opening price and update time are the
    // ones used for the main points.
    base.fetchFirst();
    KAVTCRS& points = *_chartHQRS;
    if (!front(points, cellOf(base, "jrkp")))
        return false;
    back(points, base.toStringWithFieldName("lastupd").value_or(""));
    points.fetchFirst();

    if (_addonHQRS && _addonHQRS->rowsAffected() > 0 && base.rowsAffected() > 1) {
        // The last quote row belongs to the overlay, whose points are filled from its own opening
        // price and update time.
        base.fetchLast();
        KAVTCRS& overlay = *_addonHQRS;
        front(overlay, cellOf(base, "jrkp"));
        bool ok = back(overlay, base.toStringWithFieldName("lastupd").value_or(""));
        overlay.fetchFirst();
        // The quote set goes back to the instrument's row before the result is tested, so that
        // later readers find the right row on either path.
        base.fetchFirst();
        if (!ok)
            return false;
    }
    return true;
}

// Replaces the last record of curData with the records of newData, so newData has to begin at that
// same point or the point is lost. Returns 0 on success and also when there was nothing to do;
// otherwise it returns the code of the failed step. If the deletion fails, nothing is added.
int KAVFSView::addUpFSData(const std::shared_ptr<KAVTCRS>& newData, const std::shared_ptr<KAVTCRS>& curData)
{
    if (!curData || curData->rowsAffected() == 0 || !newData)
        return 0;
    int result = curData->deleteRecordAtIndex(curData->rowsAffected() - 1);
    if (result == 0)
        result = curData->insertTCRS(newData);
    return result;
}

// Derives in turn the instrument's price range, the overlay's range matched to it, and the mark
// positions. The overlay step may widen the instrument's range, so _price_max and _price_min are
// final only after it.
void KAVFSView::computationBeforeDrawing()
{
    if (!_baseHQRS || _baseHQRS->isError())
        return;
    KAVTCRS& base = *_baseHQRS;
    base.fetchFirst();
    // Whether there is a usable latest price decides between the live range and the flat one in
    // the other branch, and m_stopTrading records the choice for the drawing methods.
    if (isTrade(base.toIntWithFieldName("zjcj"))) {
        m_stopTrading = false;
        KAVFloat zj = *base.toKAVFloatWithFieldName("zjcj");
        KAVFloat zs = orZero(base.toKAVFloatWithFieldName("zrsp"), zj.unit());
        _price_zj = zj;
        _price_zs = zs;
        _price_jk = base.toKAVFloatWithFieldName("jrkp");
        // The latest price is included in both extremes, so it fits the range even if the reported
        // high or low lags behind or is missing.
        KAVFloat high = *KAVFloatMax(orZero(base.toKAVFloatWithFieldName("zgcj"), zj.unit()), zj);
        std::optional<KAVFloat> lowNumber = base.toKAVFloatWithFieldName("zdcj");
        KAVFloat low = lowNumber && KAVFloatCompare(*lowNumber, zj) < 0 ? *lowNumber : zj;
        auto [top, bottom] = rangeAround(zs, high, low);
        _price_max = top;
        _price_min = bottom;
    } else {
        m_stopTrading = true;
        // Base price without a trade: the previous close, else the opening price, else zero.
        KAVFloat zs(0, 2);
        if (isTrade(base.toIntWithFieldName("zrsp")))
            zs = *base.toKAVFloatWithFieldName("zrsp");
        else if (isTrade(base.toIntWithFieldName("jrkp")))
            zs = *base.toKAVFloatWithFieldName("jrkp");
        _price_zs = zs;
        // A range of 3 % either way in integer arithmetic: a value of 1000 gives 1030 and 970. A
        // zero base makes both limits zero, which drawCursorWithContext checks before dividing.
        _price_max = KAVFloat(zs.value() * 103 / 100, zs.unit());
        _price_min = KAVFloat(zs.value() * 97 / 100, zs.unit());
        _price_zj = zs;
        _price_jk = zs;
    }

    // The overlay and the instrument share one relative range, the wider of the two.
    _djprice_max.reset();
    _djprice_min.reset();
    if (base.rowsAffected() > 1 && m_needDJ && base.fetchLast()) {
        std::optional<KAVFloat> ovZsNumber = base.toKAVFloatWithFieldName("zrsp");
        // Both closes are divisors or bases of the relative range, so a zero on either side leaves
        // the overlay without a range.
        if (ovZsNumber && ovZsNumber->value() != 0 && _price_zs->value() != 0) {
            KAVFloat ovZs = *ovZsNumber;
            auto [ovTop, ovBottom] = rangeAround(ovZs, orZero(base.toKAVFloatWithFieldName("zgcj"), ovZs.unit()),
                orZero(base.toKAVFloatWithFieldName("zdcj"), ovZs.unit()));
            double m = relativeSpan(*_price_max, *_price_zs);
            double t = relativeSpan(ovTop, ovZs);
            // Equal percentages must have equal heights on the chart. Take 10.00 with top 10.32 (m
            // = 0.032) and an overlay at 3000 with top 3150 (t = 0.05): the overlay keeps 3150 and
            // 2850, and the instrument widens to 10.50 and 9.50.
            if (m > t) {
                KAVFloat span = scaled(ovZs, m);
                _djprice_max = KAVFloatAdd(ovZs, span);
                _djprice_min = KAVFloatSubtract(ovZs, span);
            } else {
                _djprice_max = ovTop;
                _djprice_min = ovBottom;
                // With equal spans both ranges already agree and stay as computed.
                if (m < t) {
                    KAVFloat span = scaled(*_price_zs, t);
                    _price_max = KAVFloatAdd(*_price_zs, span);
                    _price_min = KAVFloatSubtract(*_price_zs, span);
                }
            }
        }
        base.fetchFirst();
    }

    // Radar marks by point index.
    if (_XXLDRS && !_XXLDRS->isError()) {
        // Collected in a local map and moved into _LDDict at the end, so marks of the previous
        // reply do not mix with the new ones.
        std::map<int64_t, std::string> marks;
        KAVTCRS& radar = *_XXLDRS;
        for (bool more = radar.fetchFirst(); more && !radar.isEOF(); more = radar.fetchNext()) {
            // The time field is taken as minutes since midnight, not as HHmm, and goes in without
            // minutesOf.
            int64_t index = radarIndexOfMinute(radar.toIntWithFieldName("time"), _stkMarketID, _maxPoints);
            std::string id = radar.toStringWithFieldName("id").value_or("");
            std::string& ids = marks[index];
            // Several messages can fall on one point; their ids are joined with commas, and that
            // text later goes into the link as it is.
            ids = ids.empty() ? id : ids + "," + id;
        }
        radar.fetchFirst();
        _LDDict = std::move(marks);
    }
}

// Maps a minute of the day to a point index, two minutes per point, with the midday break taken
// out.
int64_t KAVFSView::radarIndexOfMinute(int64_t t, int64_t marketId, int64_t maxPoints)
{
    int64_t slot;
    if (marketId == 3)
        slot = t <= 749 ? t - 600 : t <= 869 ? 150 : t - 720;
    else
        slot = t <= 689 ? t - 570 : t <= 779 ? 120 : t - 660;
    slot /= 2;
    // Times before the open land on the first point and late ones on the last. The inner max keeps
    // the upper bound from falling below the lower one, which std::clamp does not allow.
    return std::clamp<int64_t>(slot, 0, std::max<int64_t>(maxPoints - 1, 0));
}

// MARK: layout

void KAVFSView::prepareRectWithMaxPrice(const std::string& maxPrice)
{
    // Without points there is no step width to compute, so the rectangles keep their present
    // values.
    if (_maxPoints == 0)
        return;
    const CGFloat x = _drawRect.origin.x, y = _drawRect.origin.y, W = _drawRect.size.width, H = _drawRect.size.height;
    CGFloat w = TextLayout::sizeOfText(maxPrice, UIFont::systemFontOfSize(17)).width;
    // The chart width is six whole-number columns, so the vertical grid lines fall on even
    // positions. With W = 320 and a text width of 66, S is 42, the chart is 252 wide and the price
    // column gets 320 - 6 - 252 = 62.
    CGFloat S = std::round((W - w) / 6);
    _perXStep = std::round(6 * S / static_cast<CGFloat>(_maxPoints - 1));
    _topRect = CGRectMake(x + 2, y, W - 4, 25);
    // The 125 is the sum of the other rows: 25 for the top line, 25 for the time labels and 75 for
    // the detail panel.
    _vBarRect = CGRectMake(x + 2, CGRectGetMaxY(_topRect) + 2, W - 6 - 6 * S, H - 125 - 4);
    _hBarRect = CGRectMake(CGRectGetMaxX(_vBarRect) + 2, CGRectGetMaxY(_vBarRect) + 2, 6 * S, 25);
    _chartRect = CGRectMake(_hBarRect.origin.x, _vBarRect.origin.y, 6 * S, _vBarRect.size.height);
    _detailRect = CGRectMake(x + 2, y + H - 75 - 2, W - 4, 75);
    // The chart height without the 25 high middle box and 6 for gaps is split into six units, four
    // for prices and two for volume. A height of 331 gives u = 50, so 200 and 100.
    CGFloat u = std::round((_chartRect.size.height - 25 - 6) / 6);
    _lineRect = CGRectMake(_chartRect.origin.x, _chartRect.origin.y, 6 * S, 4 * u);
    _midBoxRect = CGRectMake(_chartRect.origin.x, CGRectGetMaxY(_lineRect) + 2, 6 * S, 25);
    _cjlRect = CGRectMake(_chartRect.origin.x, CGRectGetMaxY(_midBoxRect) + 2, 6 * S, 2 * u);
}

// MARK: drawing

void KAVFSView::drawGridWithContext(CGContext& c)
{
    const UIColor red = getChartColor(12);
    const CGRect& L = _lineRect;
    const CGRect& V = _cjlRect;
    for (int i = 0; i <= 6; ++i) {
        // The half point puts a one point wide line on a pixel row or column instead of across
        // two, which keeps it sharp.
        CGFloat x = std::round(std::round(_chartRect.size.width / 6) * i + _chartRect.origin.x) + 0.5;
        drawLineWithRoundCap(c, red, x, L.origin.y + 0.5, x, CGRectGetMaxY(L) + 0.5, 1);
        drawLineWithRoundCap(c, red, x, V.origin.y + 0.5, x, CGRectGetMaxY(V) + 0.5, 1);
    }
    for (int i = 0; i <= 4; ++i) {
        CGFloat y = std::round(L.size.height * 0.25 * i + L.origin.y) + 0.5;
        // The middle line marks the previous close, as the price range is symmetric around it, and
        // is drawn thicker for that reason.
        if (i == 2)
            fillRectWithColor(c, red, L.origin.x, y - 1, L.size.width, 2);
        else
            drawLineWithRoundCap(c, red, L.origin.x, y, CGRectGetMaxX(L), y, 1);
    }
    for (int j = 0; j <= 2; ++j) {
        CGFloat y = std::round(V.size.height * 0.5 * j + V.origin.y) + 0.5;
        drawLineWithRoundCap(c, red, V.origin.x, y, CGRectGetMaxX(V), y, 1);
    }
    const CGRect& D = _detailRect;
    for (int k = 0; k <= 2; ++k) {
        CGFloat x = std::round(D.size.width * 0.5 * k + D.origin.x) + 0.5;
        drawLineWithRoundCap(c, red, x, D.origin.y, x, CGRectGetMaxY(D), 1);
    }
    for (int l = 0; l <= 3; ++l) {
        CGFloat y = std::round(D.size.height / 3 * l + D.origin.y) + 0.5;
        // The inner lines cross just the right half, where high, low and open are listed; the left
        // half holds the large latest price.
        CGFloat from = l == 0 || l == 3 ? D.origin.x : D.origin.x + D.size.width / 2;
        drawLineWithRoundCap(c, red, from, y, CGRectGetMaxX(D), y, 1);
    }
    // This triangle above the panel is the visible part of the touch area tested in
    // touchSpecelWithPoint, so the two must move together.
    if (!m_isHistory) {
        CGFloat left = std::round(D.origin.x), top = std::round(D.origin.y);
        c.setFillColor(red);
        c.beginPath();
        c.moveToPoint(left, top);
        c.addLineToPoint(left + 10, top - 10);
        c.addLineToPoint(left + 20, top);
        c.closePath();
        c.fillPath();
    }
}

void KAVFSView::drawChartWithContext(CGContext& c)
{
    if (_baseHQRS) {
        std::string title = _stkName + "(" + _stKCode + ")";
        UIFont font = UIFont::fontWithName("ArialUnicodeMS", 15);
        CGSize size = sizeOfChartText(title, font);
        drawChartTextInRect(c, title, font, UIColor::cyanColor(), kCGTextFill, NSTextAlignmentCenter, CGRectGetMaxX(_lineRect) - size.width,
            CGRectGetMaxY(_lineRect) - size.height, size.width, size.height);
    }
    if (_chartHQRS && !_chartHQRS->isError() && _chartHQRS->rowsAffected() > 0) {
        // The last argument is the index of the last point, one less than the point count, so that
        // point lies on the right edge. The cursor and the marks use the same divisor.
        drawHQLineInContext(c, _lineRect, _chartHQRS, "zjcj", getChartColor(27), 1, 1, _price_max, _price_min, _maxPoints - 1);
        drawHQLineInContext(c, _lineRect, _chartHQRS, "cjjj", getChartColor(26), 1, 1, _price_max, _price_min, _maxPoints - 1);
        // A day with more points than the axis holds stays inside the volume area.
        c.saveGState();
        c.clipToRect(CGRectMake(_cjlRect.origin.x, _cjlRect.origin.y, _cjlRect.size.width + 1, _cjlRect.size.height + 1));
        drawHQLineIntInContext(c, _cjlRect, _chartHQRS, "avol", getChartColor(28), 2, 1, _cjvol_max, 0, _maxPoints - 1);
        // The clip must end here, or the overlay line drawn next into the price area would be cut
        // away.
        c.restoreGState();
    }
    // Uses the overlay's own limits, which computationBeforeDrawing matched to the instrument's by
    // percentage.
    if (_addonHQRS && m_needDJ && !_addonHQRS->isError())
        drawHQLineInContext(c, _lineRect, _addonHQRS, "zjcj", getChartColor(29), 1, 1, _djprice_max, _djprice_min, _maxPoints - 1);

    if (!_baseHQRS || _baseHQRS->isError() || !_detailHQRS)
        return;
    KAVTCRS& base = *_baseHQRS;
    base.fetchFirst();
    const CGFloat x = _detailRect.origin.x, y = _detailRect.origin.y, w = _detailRect.size.width, h = _detailRect.size.height;
    const KAVFloat zs = orZero(_price_zs);
    const KAVFloat zj = _price_zj ? *_price_zj : zs;
    std::optional<KAVFloat> high = m_stopTrading ? std::optional<KAVFloat>(zs) : base.toKAVFloatWithFieldName("zgcj");
    std::optional<KAVFloat> low = m_stopTrading ? std::optional<KAVFloat>(zs) : base.toKAVFloatWithFieldName("zdcj");
    if (_price_jk) {
        // The opening price is also a traded price, so high and low are stretched to include it
        // when the reported values do not.
        high = KAVFloatMax(high, _price_jk);
        if (!low || KAVFloatCompare(*_price_jk, low) < 0)
            low = _price_jk;
    }
    std::optional<KAVFloat> open = m_stopTrading ? std::optional<KAVFloat>(zs) : base.toKAVFloatWithFieldName("jrkp");

    KAVFloat percent(0, 2), change(0, zj.unit());
    // A zero previous close would be a divisor below, so change and percentage then stay at zero.
    bool traded = !m_stopTrading && zs.value() != 0;
    if (m_isHistory) {
        if (traded) {
            KAVFloat diff = KAVFloatSubtract(zj, zs);
            change = diff;
            // Factor 10000 with unit 2 yields a percentage with two decimals: 0.30 over 10.00
            // gives 300, shown as 3.00. Further decimals are cut off, not rounded.
            double ratio = diff.toFloat() * 10000 / zs.toFloat();
            percent = KAVFloat(static_cast<int64_t>(ratio), 2);
        }
    } else if (!m_stopTrading) {
        // Outside history mode the change and percentage come ready from the detail set and are
        // not recomputed from the prices.
        _detailHQRS->fetchFirst();
        percent = orZero(_detailHQRS->toKAVFloatWithFieldName("zdf"));
        change = orZero(_detailHQRS->toKAVFloatWithFieldName("zhd"), zj.unit());
    }

    std::string latest = zj.toString();
    // The font size shrinks as the text grows, so the price fits the left half: at w = 316, five
    // characters give 158 / 5 * 1.2, about 37.9. The max avoids a division by zero for an empty
    // text.
    CGFloat size = (w * 0.5 / std::max<CGFloat>(1, static_cast<CGFloat>(latest.size()))) * 1.2;
    drawChartTextInRect(c, latest, UIFont::fontWithName("Helvetica-Bold", size),
        m_stopTrading ? UIColor::whiteColor() : getCompareColor(zj, zs), kCGTextFillStroke, NSTextAlignmentCenter, x, y, w / 2, 0.6 * h);
    const UIFont arial = UIFont::fontWithName("Arial", 15);
    // Zero counts as up, so an unchanged price is shown with a plus sign and the red pattern.
    bool up = change.value() >= 0;
    drawChartTextInRect(c, up ? "+" + change.toString() : change.toString(), arial, up ? redPattern() : greenPattern(), kCGTextFill,
        NSTextAlignmentCenter, x, y + 0.667 * h, w / 4, 0.333 * h);
    drawChartTextInRect(c, (up ? "+" : "") + percent.toString() + "%", arial, up ? redPattern() : greenPattern(), kCGTextFill,
        NSTextAlignmentCenter, x + w / 4, y + 0.667 * h, w / 4, 0.333 * h);
    const char* labels[3] = { "最高:", "最低:", "开盘:" };
    // Parallel to labels: the entries must stay in the same order.
    const std::optional<KAVFloat> values[3] = { high, low, open };
    for (int r = 0; r < 3; ++r) {
        CGFloat top = y + h / 3 * r;
        drawChartTextInRect(c, labels[r], arial, UIColor::whiteColor(), kCGTextFill, NSTextAlignmentLeft, x + w / 2 + 0.067 * w / 2, top,
            w / 6, h / 3);
        drawChartTextInRect(c, fsTextOf(values[r]), arial, getCompareColor(values[r], zs), kCGTextFill, NSTextAlignmentRight,
            x + w / 2 + 0.333 * w / 2, top, 0.6 * w / 2, h / 3);
    }
}

void KAVFSView::drawBarWithContext(CGContext& c)
{
    if (!_baseHQRS || _baseHQRS->isError())
        return;
    const UIFont arial = UIFont::fontWithName("Arial", 15);
    const UIColor white = getChartColor(21);
    const CGRect& B = _hBarRect;
    bool hk = _stkMarketID == 3;
    drawChartTextInRect(c, hk ? "10:00" : "09:30", arial, white, kCGTextFill, NSTextAlignmentLeft, B.origin.x, B.origin.y, B.size.width, B.size.height);
    drawChartTextInRect(c, hk ? "12:00" : "11:30/13:00", arial, white, kCGTextFill, NSTextAlignmentCenter, B.origin.x, B.origin.y,
        B.size.width, B.size.height);
    drawChartTextInRect(c, hk ? "16:00" : "15:00", arial, white, kCGTextFill, NSTextAlignmentRight, B.origin.x, B.origin.y, B.size.width,
        B.size.height);
    // The three labels belong to the top, middle and bottom of the price area, which fits because
    // the close is the centre of the range.
    if (_price_max) {
        const CGRect& V = _vBarRect;
        const UIColor w = UIColor::whiteColor();
        drawChartTextInRect(c, _price_max->toString(), arial, w, kCGTextFill, NSTextAlignmentRight, V.origin.x, _lineRect.origin.y, V.size.width, 20);
        drawChartTextInRect(c, orZero(_price_zs).toString(), arial, w, kCGTextFill, NSTextAlignmentRight, V.origin.x,
            CGRectGetMidY(_lineRect) - 10, V.size.width, 20);
        drawChartTextInRect(c, orZero(_price_min).toString(), arial, w, kCGTextFill, NSTextAlignmentRight, V.origin.x,
            CGRectGetMaxY(_lineRect) - 20, V.size.width, 20);
    }
    if (_chartHQRS && !_chartHQRS->isError() && _chartHQRS->rowsAffected() > 0) {
        KAVTCRS& points = *_chartHQRS;
        points.fetchLast();
        int64_t avol = points.toIntWithFieldName("avol");
        std::optional<KAVFloat> volume = points.toKAVFloatWithFieldName("cjsl");
        // Scales the volume of the last point up to an avol of 1000 to label the top of the volume
        // area: cjsl 500 at avol 250 gives 2000. An avol of 0 or a missing volume gives 0 and
        // avoids the division.
        KAVFloat top = avol != 0 && volume ? KAVFloat(volume->value() * 1000 / avol, volume->unit()) : KAVFloat(0, 0);
        points.fetchFirst();
        const CGRect& V = _vBarRect;
        const UIColor yellow = getChartColor(28);
        drawChartTextInRect(c, top.toMoney(), arial, yellow, kCGTextFill, NSTextAlignmentRight, V.origin.x, _cjlRect.origin.y, V.size.width, 20);
        drawChartTextInRect(c, "0", arial, yellow, kCGTextFill, NSTextAlignmentRight, V.origin.x, CGRectGetMaxY(_cjlRect) - 20, V.size.width, 20);
    }
}

// Centres the star horizontally on its point at the top of the price area. Drawing and the hit
// test in idsAt share this rectangle, so the star that lights up is the one that opens.
CGRect KAVFSView::radarMarkRect(int64_t index) const
{
    CGSize size = sizeOfChartText("*", UIFont::systemFontOfSize(27));
    CGFloat step = _lineRect.size.width / static_cast<CGFloat>(std::max<int64_t>(_maxPoints - 1, 1));
    return CGRectMake(_lineRect.origin.x + step * static_cast<CGFloat>(index) - size.width / 2, _lineRect.origin.y, size.width, size.height);
}

void KAVFSView::drawCursorWithContext(CGContext& c)
{
    const UIColor white = UIColor::whiteColor();
    if (_baseHQRS && _chartHQRS && _chartHQRS->rowsAffected() > 0) {
        KAVTCRS& points = *_chartHQRS;
        bool isErrorSet = points.isError();
        // An error set or a day without trading shows "--" for the values in place of numbers from
        // the rows.
        bool noData = isErrorSet || m_stopTrading;
        if (!isErrorSet) {
            // Without a cursor, or with one beyond the last record, the texts describe the latest
            // point.
            if (_showCursor && _cursorIndex < points.rowsAffected())
                points.moveToIndex(_cursorIndex);
            else
                points.fetchLast();
        }
        const UIFont font = UIFont::fontWithName("Arial", 13);
        const KAVFloat zs = orZero(_price_zs);
        CGFloat x = _topRect.origin.x + 5;
        // Writes one piece of text and moves x past it. x is captured by reference, so the calls
        // must stay in reading order, and the additions between them set the gaps.
        auto put = [&](const std::string& text, const UIColor& colour, const CGRect& row, CGFloat top) {
            CGFloat w = TextLayout::sizeOfText(text, font).width;
            drawChartTextInRect(c, text, font, colour, kCGTextFill, NSTextAlignmentLeft, x, top, sizeOfChartText(text, font).width, row.size.height);
            x += w;
        };
        std::optional<KAVFloat> price = noData ? std::nullopt : points.toKAVFloatWithFieldName("zjcj");
        std::optional<KAVFloat> average = noData ? std::nullopt : points.toKAVFloatWithFieldName("cjjj");
        put("时间:", getChartColor(21), _topRect, _topRect.origin.y);
        put(noData ? "--" : timeText(points.toIntWithFieldName("tm")), white, _topRect, _topRect.origin.y);
        x += 10;
        put("现价:", white, _topRect, _topRect.origin.y);
        put(noData ? "--" : fsTextOf(price), noData ? white : getCompareColor(price, zs), _topRect, _topRect.origin.y);
        x += 10;
        put("均价:", white, _topRect, _topRect.origin.y);
        // Class 2 has no average price displayed, whatever the row contains.
        put(noData || _stkClass == 2 ? "--" : fsTextOf(average), noData ? white : getCompareColor(average, zs), _topRect, _topRect.origin.y);
        x += 10;
        put("涨幅:", white, _topRect, _topRect.origin.y);
        if (noData) {
            put("--", white, _topRect, _topRect.origin.y);
        } else {
            KAVFloat ratio(0, 2);
            // A zero close or a missing price leaves the ratio at 0.00 and avoids the division.
            if (zs.value() != 0 && price)
                ratio = KAVFloat(static_cast<int64_t>(KAVFloatSubtract(*price, zs).toFloat() * 10000 / zs.toFloat()), 2);
            put(ratio.toString() + "%", getSignColor(ratio.toFloat()), _topRect, _topRect.origin.y);
        }
        // x starts again for the second line of text, in the box between prices and volume.
        x = _midBoxRect.origin.x + 5;
        CGFloat midTop = _midBoxRect.origin.y + 1.5;
        put("成交量:", white, _midBoxRect, midTop);
        std::optional<KAVFloat> volume = noData ? std::nullopt : points.toKAVFloatWithFieldName("cjsl");
        put(noData || !volume ? "--" : volume->toMoney(), noData ? white : getChartColor(28), _midBoxRect, midTop);
        if (_stkMarketID == 3) {
            x += 2;
            put("(港股行情延时15分钟)", UIColor::colorWithWhite(0.667, 0.8), _midBoxRect, midTop);
        }
        points.fetchFirst();
    }

    if (!_LDDict.empty() && !m_isHistory) {
        // Hidden first and shown again in the loop if the cursor touches a mark, so the button
        // follows the cursor with each redraw.
        m_ldButton->setHidden(true);
        const UIFont star = UIFont::systemFontOfSize(27);
        CGFloat step = _lineRect.size.width / static_cast<CGFloat>(std::max<int64_t>(_maxPoints - 1, 1));
        CGPoint cursorPoint = CGPointMake(_lineRect.origin.x + step * static_cast<CGFloat>(_cursorIndex), 0);
        for (const auto& [index, ids] : _LDDict) {
            CGRect mark = radarMarkRect(index);
            // The cursor point takes the height of the mark, so horizontal position alone decides
            // whether it is under the cursor.
            cursorPoint.y = CGRectGetMidY(mark);
            bool under = _showCursor && CGRectContainsPoint(mark, cursorPoint);
            if (under)
                m_ldButton->setHidden(false);
            drawChartTextInRect(c, "*", star, under ? getChartColor(37) : UIColor::cyanColor(), kCGTextFill, NSTextAlignmentCenter,
                mark.origin.x, mark.origin.y, mark.size.width, mark.size.height);
        }
    }

    if (_showCursor) {
        // The horizontal line stays at mid height when there is no price to follow.
        CGFloat y = CGRectGetMidY(_lineRect);
        if (_chartHQRS && _chartHQRS->rowsAffected() > 0 && !_chartHQRS->isError()) {
            KAVTCRS& points = *_chartHQRS;
            if (_cursorIndex < points.rowsAffected())
                points.moveToIndex(_cursorIndex);
            else
                points.fetchLast();
            std::optional<KAVFloat> price = points.toKAVFloatWithFieldName("zjcj");
            // Equal limits would divide by zero. Otherwise the price is placed in proportion from
            // the top: 10.00 between 10.50 and 9.50 lies at half the height.
            if (price && _price_max && _price_min && KAVFloatCompare(_price_max, _price_min) != 0)
                y = std::round(_lineRect.origin.y + _lineRect.size.height * (_price_max->toFloat() - price->toFloat())
                        / (_price_max->toFloat() - _price_min->toFloat())) + 0.5;
            points.fetchFirst();
        }
        const UIColor grey = getChartColor(20);
        drawLineWithRoundCap(c, grey, _lineRect.origin.x + 0.5, y, CGRectGetMaxX(_lineRect) - 0.5, y, 1);
        CGFloat x = std::round(_lineRect.origin.x + _lineRect.size.width * static_cast<CGFloat>(_cursorIndex) / static_cast<CGFloat>(_maxPoints - 1)) - 0.5;
        drawLineWithRoundCap(c, grey, x, _lineRect.origin.y, x, CGRectGetMaxY(_lineRect), 1);
        drawLineWithRoundCap(c, grey, x, _cjlRect.origin.y + 0.5, x, CGRectGetMaxY(_cjlRect) - 0.5, 1);
    }
}

int64_t KAVFSView::setCursorIndexWithPoint(CGPoint point)
{
    // Before a layout with a usable width there is nothing to convert, so the old index stays.
    if (_lineRect.size.width <= 0)
        return _cursorIndex;
    // Splits the width into equal bands, one per point: with 120 points over a width of 240, a
    // touch 25 from the left gives 12.5 and so index 12. Positions left of the chart become 0 and
    // those at or past the right edge the last index.
    auto index = static_cast<int64_t>(std::floor((point.x - _lineRect.origin.x) * static_cast<CGFloat>(_maxPoints) / _lineRect.size.width));
    _cursorIndex = std::clamp<int64_t>(index, 0, _maxPoints - 1);
    return _cursorIndex;
}

// MARK: radar news

std::string KAVFSView::idsAt(CGPoint point, bool asDrawn) const
{
    std::string ids;
    CGFloat step = _lineRect.size.width / static_cast<CGFloat>(std::max<int64_t>(_maxPoints - 1, 1));
    for (const auto& [index, marks] : _LDDict) {
        // With asDrawn the star's own rectangle is tested and the height of the point is ignored,
        // which suits the cursor. Otherwise a 30 by 30 area around the mark is tested in both
        // directions, a larger target for a finger.
        CGRect area = asDrawn ? radarMarkRect(index)
                              : CGRectMake(_lineRect.origin.x + step * static_cast<CGFloat>(index) - 15, _lineRect.origin.y, 30, 30);
        if (CGRectContainsPoint(area, asDrawn ? CGPointMake(point.x, CGRectGetMidY(area)) : point))
            ids = ids.empty() ? marks : ids + "," + marks;
    }
    return ids;
}

std::string KAVFSView::radarLink(const std::string& ids) const
{
    // The link carries the current date, not a date from the quote.
    std::string today = KAVUIFactory::NSDateToNSStringDate(KAVUIFactory::GetCurrentDate(), "yyyyMMdd");
    return "newscontent?market=" + std::to_string(_stkMarketID) + "&lmdm=xxld&stkcode=" + _stKCode + "." + std::to_string(_stkMarketID)
        + "&tc_mfuncno=504&tc_sfuncno=11&id=" + ids + "&date=" + today;
}

bool KAVFSView::openRadarNews(const std::string& ids)
{
    // Without a screen for the link nothing is pushed, and false tells the caller that the touch
    // was not used.
    auto screen = KAVUIFactory::viewControllerWithLink(radarLink(ids), _stkName + "-信息雷达");
    if (!screen)
        return false;
    pushControllerOnMainNavigation(screen);
    return true;
}

void KAVFSView::gotoXXLD()
{
    if (_LDDict.empty())
        return;
    CGFloat step = _lineRect.size.width / static_cast<CGFloat>(std::max<int64_t>(_maxPoints - 1, 1));
    // Repeats the test that made the button visible, from the same cursor position, so it opens
    // the messages of the highlighted marks.
    openRadarNews(idsAt(CGPointMake(_lineRect.origin.x + step * static_cast<CGFloat>(_cursorIndex), 0), true));
}

bool KAVFSView::touchXXLDWithPoint(CGPoint point)
{
    if (_LDDict.empty())
        return false;
    std::string ids = idsAt(point, false);
    // Returning false here leaves a touch away from the marks to the caller.
    if (ids.empty())
        return false;
    return openRadarNews(ids);
}

bool KAVFSView::touchSpecelWithPoint(CGPoint point)
{
    // The area starts 30 above the detail panel and reaches 10 into it, so it covers the small
    // triangle with room to spare. In history mode there is no triangle and the touch goes
    // straight to the marks.
    if (!m_isHistory && CGRectContainsPoint(CGRectMake(_detailRect.origin.x, _detailRect.origin.y - 30, 30, 40), point)) {
        // The delegate is held weakly and may be gone. The touch still counts as handled, so it
        // does not fall through to the marks.
        if (auto delegate = _chartDelegate.lock())
            delegate->doAction(*this, 1, _detailRect, point);
        return true;
    }
    return touchXXLDWithPoint(point);
}
