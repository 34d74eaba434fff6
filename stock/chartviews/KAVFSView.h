#pragma once
// The intraday chart of the older chart family: one trading day at two-minute steps (121 points) with the
// price and average lines, the volume area, an optional overlay line of an index on the same relative
// range, a detail box, a cursor row and the news-radar marks on the time axis. KAVFSExtendView is the
// same chart for a past day, hosted by the history sheet. Main thread only (see KAVChartView).
#include "stock/chartviews/KAVChartView.h"

#include <map>

class UIButton;

class KAVFSView : public KAVChartView {
public:
    static constexpr int64_t kMaxPoints = 121;
    static constexpr int64_t kVolumeTop = 1000;
    static constexpr const char* kFillError = "补点错误!";

    explicit KAVFSView(const CGRect& frame);

    // "tc_mfuncno=..&tc_sfuncno=..&freq=2&addup=<overlay setting>&time=0&date=0&maxvol=999999999"; reading
    // the overlay setting also decides whether this chart draws the overlay.
    std::optional<std::string> requestStringWithMFunc(int64_t mfunc, int64_t sfunc) const override;
    void parseHQData(const std::vector<std::shared_ptr<KAVTCRS>>& data) override;
    void prepareRectWithMaxPrice(const std::string& maxPrice) override;
    void drawGridWithContext(CGContext& context) override;
    void drawChartWithContext(CGContext& context) override;
    void drawBarWithContext(CGContext& context) override;
    void drawCursorWithContext(CGContext& context) override;
    int64_t setCursorIndexWithPoint(CGPoint point) override;
    std::string abstractTitle() const override { return "分时走势-" + _stkName; }

    // Opens the news of the radar marks under the cursor (the radar button's action).
    void gotoXXLD();
    // Opens the news of the marks whose square holds the point; YES when a screen was opened.
    bool touchXXLDWithPoint(CGPoint point);
    // The corner mark goes to the chart delegate (action 1), anything else to the radar; YES when handled.
    bool touchSpecelWithPoint(CGPoint point);

    // Fills the points the server left out at the start of the day and before the last update; NO when a
    // record could not be added.
    bool supplePoints();
    void computationBeforeDrawing();
    // Replaces the current set's last record by the new set's records; the record-set error code.
    int addUpFSData(const std::shared_ptr<KAVTCRS>& newData, const std::shared_ptr<KAVTCRS>& curData);

    bool needDJ() const { return m_needDJ; }
    void setNeedDJ(bool on) { m_needDJ = on; }
    bool isHistory() const { return m_isHistory; }
    void setIsHistory(bool on) { m_isHistory = on; }
    bool stopTrading() const { return m_stopTrading; }
    const std::shared_ptr<KAVTCRS>& XXLDRS() const { return _XXLDRS; }
    // Point index -> the ids of its radar news joined by ",".
    const std::map<int64_t, std::string>& LDDict() const { return _LDDict; }
    const std::shared_ptr<UIButton>& ldButton() const { return m_ldButton; }
    const CGRect& topRect() const { return _topRect; }

    // The point index of a radar time (minutes since midnight) on a day of the market.
    static int64_t radarIndexOfMinute(int64_t minute, int64_t marketId, int64_t maxPoints = kMaxPoints);
    // The link and title of the radar news with the ids (today's date from the clock).
    std::string radarLink(const std::string& ids) const;

private:
    // The rectangle of the radar mark at a point index, as drawn.
    CGRect radarMarkRect(int64_t index) const;
    // The ids of the marks whose rectangle (from `rectOf`) holds the point, joined by ",".
    std::string idsAt(CGPoint point, bool asDrawn) const;
    bool openRadarNews(const std::string& ids);

    std::shared_ptr<KAVTCRS> _XXLDRS;
    std::map<int64_t, std::string> _LDDict;
    std::shared_ptr<UIButton> m_ldButton;
    // Set while building the request: the request asks for the overlay exactly when the chart draws it.
    mutable bool m_needDJ { true };
    bool m_stopTrading { false };
    bool m_isHistory { false };
};

// The chart of a past day; the history sheet hosts it.
class KAVFSExtendView : public KAVFSView {
public:
    using KAVFSView::KAVFSView;
};
