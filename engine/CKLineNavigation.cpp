// The K-line drawer's navigation: selecting a record (cross-hair) and publishing its values, panning
// the window of records, and zooming by buttons, vertical drags, the zoom strip and pinches.
#include "engine/CKLineDraw.h"

#include "engine/PhColor.h"
#include "engine/PhFormat.h"
#include "engine/PhText.h"
#include "network/PhTime.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// Eight hours, added to a record's time before it is split into a date, so the shift can carry a
// late record into the next day.
constexpr int64_t kRecordZoneOffsetSeconds = 28800;
// A zoom shows fewer records than this only when the list itself is shorter.
constexpr int32_t kFewestRecords = 20;
constexpr int32_t kMostRecords = 240;
// A vertical drag zooms once per this many points.
constexpr int32_t kZoomDragStep = 101;

// A NaN on either side makes both comparisons false and so counts as equal, giving 0.
int32_t sign(float a, float b) { return a > b ? 1 : a < b ? -1 : 0; }

uint32_t signColour(int32_t s) { return s > 0 ? CKLineDraw::kRise : s < 0 ? CKLineDraw::kFall : 0; }

} // namespace

// Selects only if the finger stayed in place, then drops the drag state. The result says whether
// the cross-hair is showing afterwards, so it can be true for a press that selected nothing.
bool CKLineDraw::OnLongPressEnd(int32_t x, int32_t y)
{
    if (pressStayedInPlace(x, y))
        SelectAtPoint(x, y);
    forgetDrag();
    return m_bShowCurKLine != 0;
}

void CKLineDraw::moveOlder(int32_t records)
{
    if (count() == 0)
        return;
    // Walks one record at a time and asks for a redraw at each step; once the start reaches 0 it
    // stays there.
    for (int32_t i = 0; i < records; ++i) {
        m_startPos = static_cast<int16_t>(std::max(m_startPos - 1, 0));
        Invalidate(nullptr);
    }
}

int32_t CKLineDraw::PanToNewer()
{
    if (count() > 0) {
        // The last start is the one whose window ends on the newest record: 200 records at 60 per
        // screen stop at 140.
        m_startPos = static_cast<int16_t>(std::min(m_startPos + 1, count() - m_iNodeCountPerScreen));
        Invalidate(nullptr);
    }
    return 1;
}

int32_t CKLineDraw::OnTouchMove(int32_t x, int32_t y)
{
    T_phPoint point { x, y };
    const T_phRect& price = m_ChartGridPrice.m_rectDraw;
    const T_phRect& lower = m_ChartGridVolume.m_rectDraw;
    if (!phPtInRect(price, point) && !phPtInRect(lower, point))
        return 0;
    m_pointCur.y = y;
    // A drag decides between panning and zooming once it has gone far enough.
    if (decideDirection(x, y))
        return 1;
    // While the cross-hair shows, a drag moves the selection instead of panning. Over the lower
    // pane the drag is still consumed, but the selection stays as it was.
    if (m_bShowCurKLine) {
        if (!phPtInRect(lower, point))
            SelectAtPoint(x, y);
        return 1;
    }
    if (m_bMoveOnHor) {
        // Without records there is nothing to pan, and no step per record to divide by.
        if (m_mPoint.x_pre != 0 && count() > 0 && m_iNodeCountPerScreen > 0) {
            // Whole points per record: 360 across 60 records gives 6. A 20-point move to the right
            // then goes 20 / 6 + 1 = 4 records older.
            auto step = static_cast<int32_t>(m_rectPaint.right / float(m_iNodeCountPerScreen));
            int32_t d = std::abs(x - m_mPoint.x_pre);
            if (m_mPoint.x_pre < x) {
                // A one-point move to the right only moves the drag point (finger jitter).
                if (d == 1) {
                    m_mPoint.x_pre = x;
                    m_mPoint.y_pre = y;
                    return 1;
                }
                m_movedistance_l = 0;
                // The step is 0 when the window holds more records than there are points across;
                // testing it first keeps d / step from dividing by zero.
                if (step == 0) {
                    moveOlder(1);
                } else if (d >= step) {
                    moveOlder(d / step + 1);
                } else {
                    // Moves shorter than a step are saved up: with a step of 6, two moves of 4
                    // make 8, which pans one record and leaves 2. A move the other way clears this
                    // sum.
                    m_movedistance_r += d;
                    if (m_movedistance_r > step) {
                        moveOlder(1);
                        m_movedistance_r -= step;
                    }
                }
            } else {
                m_movedistance_r = 0;
                if (step > 0 && d >= step) {
                    for (int32_t i = 0; i < d / step + 1; ++i)
                        PanToNewer();
                } else if (d < step) {
                    m_movedistance_l += d;
                    if (m_movedistance_l > step) {
                        PanToNewer();
                        m_movedistance_l -= step;
                    }
                }
            }
        }
    } else {
        // A larger y zooms out and a smaller one zooms in: from 300, reaching 401 zooms out once,
        // and 401 becomes the new reference.
        if (m_mPoint.y_pre != 0 && y - m_mPoint.y_pre >= kZoomDragStep) {
            ZoomOut();
        } else if (m_mPoint.y_pre != 0 && m_mPoint.y_pre - y >= kZoomDragStep) {
            ZoomIn();
        } else if (m_mPoint.y_pre != 0) {
            return 1; // the distance accumulates from the last zoom
        }
    }
    m_mPoint.x_pre = x;
    m_mPoint.y_pre = y;
    return 1;
}

int32_t CKLineDraw::SelectAtPoint(int32_t x, int32_t y)
{
    const int32_t* X = m_aiXKLine;
    const int32_t* Y = m_aiYKLine;
    // The strip between Y[4] and Y[5] is split in the middle, left half to zoom in, right half to
    // zoom out. With X[1] = 0 and X[2] = 360 the halves span 1 to 178 and 182 to 359.
    int32_t mid = X[1] + (X[2] - X[1]) / 2;
    T_phPoint point { x, y };
    T_phRect zoomOutStrip { float(mid + 2), float(Y[4]), float(X[2] - 1), float(Y[5] - 1) };
    T_phRect zoomInStrip { float(X[1] + 1), float(Y[4]), float(mid - 2), float(Y[5] - 1) };
    if (phPtInRect(zoomOutStrip, point)) {
        ZoomOut();
        return 1;
    }
    if (phPtInRect(zoomInStrip, point)) {
        ZoomIn();
        return 1;
    }
    if (auto index = m_ChartGridPrice.NodeAtPoint(point, count())) {
        // The node index counts from the start of the window, so adding m_startPos gives the
        // record. The flag must be set before UpdateCrossHairValues, which returns early without
        // it, and the values must be written before the redraw is asked for.
        m_iCurKLine = static_cast<int16_t>(m_startPos + *index);
        m_bShowCurKLine = 1;
        UpdateCrossHairValues();
        Invalidate(nullptr);
        return 1;
    }
    // A point on neither the strip nor a record dismisses the cross-hair.
    if (m_bShowCurKLine) {
        m_bShowCurKLine = 0;
        Invalidate(nullptr);
    }
    return 1;
}

// Writes the selected record to the cross-hair grid, to KpriceData and to the shared date globals.
// Without a grid, a visible cross-hair or an index inside the list it returns 0 and leaves all of
// them as they were.
int32_t CKLineDraw::UpdateCrossHairValues()
{
    if (!m_pGridCtrlCurKLine || !m_bShowCurKLine || count() == 0 || m_iCurKLine < 0 || m_iCurKLine >= count())
        return 0;
    const CKLine& r = m_kLineData.m_pData[m_iCurKLine];
    CGridCtrl& grid = *m_pGridCtrlCurKLine;
    T_phCalendar cal;
    secondsToCalendar(r.m_tTime + kRecordZoneOffsetSeconds, &cal);
    char16_t text[32];
    formatWideText(text, 32, u"%04d", cal.year + 1900);
    grid.SetItemText(0, 0, text);
    formatWideText(text, 32, u"%02d/%02d", cal.month + 1, cal.day);
    grid.SetItemText(1, 0, text);
    g_iCurMonth = KpriceData.timeDataMonth = cal.month + 1;
    g_iCurDay = KpriceData.timeDataDay = cal.day;

    // A previous close of 0 (a first listing day) has no change to speak of.
    double ratio = r.m_fPrevClose != 0 ? (double(r.m_fClose) - r.m_fPrevClose) / r.m_fPrevClose : 0;
    // The ratio is a fraction, not a percentage: a close of 10.5 after 10 gives 0.05.
    if (!std::isfinite(ratio))
        ratio = 0;
    auto decimals = static_cast<unsigned>(r.m_cDecimals);
    struct Row {
        int32_t row;
        float value;
        char16_t* store;
        int32_t colourSlot;
    };
    const Row rows[] = {
        { 3, r.m_fClose, KpriceData.PriceClose, 3 },
        { 5, r.m_fOpen, KpriceData.priceOpen, 1 },
        { 7, r.m_fHigh, KpriceData.PriceHigh, 0 },
        { 9, r.m_fLow, KpriceData.PriceLow, 2 },
        { 11, float(ratio), KpriceData.RiseValue, 4 },
    };
    for (const Row& row : rows) {
        formatNumberWithUnit(decimals, text, false, true, false, row.value);
        // The change is compared with 0 because it is already relative to the previous close; the
        // other coloured rows compare their price with that close.
        int32_t s = row.colourSlot == 1 ? 0 : row.colourSlot == 4 ? sign(float(ratio), 0) : sign(row.value, r.m_fPrevClose);
        KpriceData.Color[row.colourSlot] = s;
        grid.SetItemText(row.row, 0, text);
        grid.SetItemTextColor(row.row, 0, row.colourSlot == 1 ? 0xffffff : signColour(s));
        wideStrCopyN(row.store, 32, text);
    }
    KpriceData.riseValue = ratio;
    grid.SetItemText(13, 0, r.m_szVolume);
    grid.SetItemTextColor(13, 0, kRise);
    grid.SetItemText(15, 0, r.m_szAmount);
    grid.SetItemTextColor(15, 0, 0x00ffff);
    return 1;
}

void CKLineDraw::ZoomOut()
{
    // A lower level has narrower candles and so fits more records: in a 360-point view, level 5 to
    // 4 takes the width from 8 to 7 and the count from 45 to 51.
    m_iStartSet = static_cast<int16_t>(std::max(m_iStartSet - 1, 0));
    int32_t n = std::min(m_iViewWidth / kCandleWidths[m_iStartSet], kMostRecords);
    int32_t start = m_startPos;
    if (n > count()) {
        n = count();
        start = 0;
    }
    // The start holds while the larger window fits, and otherwise slides towards older records:
    // start 150 with 51 of 200 records becomes 149.
    while (start + n > count() && start > 0)
        --start;
    m_iNodeCountPerScreen = static_cast<int16_t>(n);
    m_startPos = static_cast<int16_t>(std::max(start, 0));
    Invalidate(nullptr);
}

void CKLineDraw::ZoomIn()
{
    // Level 10 is the last usable one: the width at index 11 is 0 and would divide by zero below.
    m_iStartSet = static_cast<int16_t>(std::min(m_iStartSet + 1, 10));
    int32_t n = m_iViewWidth / kCandleWidths[m_iStartSet];
    int32_t start = m_startPos;
    if (n < kFewestRecords) {
        n = kFewestRecords;
        start = count() - kFewestRecords;
    }
    if (n > count()) {
        n = count();
        start = 0;
    }
    start = std::max(start, 0);
    // Zooming in anchors on the newest record, not on the middle of the view: with 40 of 200
    // records, a start of 100 runs forward to 160.
    while (start + n < count())
        ++start;
    m_iNodeCountPerScreen = static_cast<int16_t>(n);
    m_startPos = static_cast<int16_t>(start);
    Invalidate(nullptr);
}

void CKLineDraw::PinchZoomIn(float r) { pinchZoom(r, true); }

void CKLineDraw::PinchZoomOut(float r) { pinchZoom(r, false); }

// r places the pinch centre as a fraction of the window. m_iStartSet is not changed here, so the
// next button zoom continues from its own level, not from the pinched count.
void CKLineDraw::pinchZoom(float r, bool in)
{
    int32_t n = m_iNodeCountPerScreen;
    if (n == (in ? kFewestRecords : kMostRecords))
        return;
    // a is the centre's offset in records. Pinching out from 60 records at r = 0.5 in a 360-point
    // view gives a = 30 and 66 records, raised to 90 below; the shift is 45 - 30 = 15, so start
    // 100 becomes 85 and record 130 stays under the centre.
    auto a = static_cast<int32_t>(float(n) * r);
    int32_t next = in ? n - static_cast<int32_t>(float(n) * 0.05f) : static_cast<int32_t>(float(n) + float(n) * 0.1f);
    // Candle steps between 4 and 6 points are skipped, to the side the pinch goes.
    int32_t vw = m_iViewWidth;
    if (vw / 6 < next && next < vw / 4)
        next = in ? vw / 6 : vw / 4;
    // The record under the pinch centre stays under it.
    int32_t shift = std::abs(a - static_cast<int32_t>(float(next) * r));
    if (in)
        next = std::max(next, kFewestRecords);
    next = std::min(next, count());
    if (!in)
        next = std::min(next, kMostRecords);
    // Keeping the window inside the list takes priority over holding the centre, so near either
    // end the record under the pinch can move.
    int32_t start = std::max(std::min(m_startPos + (in ? shift : -shift), count() - next), 0);
    m_startPos = static_cast<int16_t>(start);
    m_iNodeCountPerScreen = static_cast<int16_t>(next);
    Invalidate(nullptr);
}
