#pragma once
// The view that shows a stock's K-line chart: it hosts one CKLineDraw (hands it the drawing context at
// each redraw, forwards touches, the long press and the double tap), builds the K-line request text
// for its owning screen, reads the reply's record sets into the drawer's records, and reports the
// selected record to its delegate. The most recently created K-line view receives the drawer's redraw
// requests through invalidateKLineView. Main thread only.
#include "engine/CKLineDraw.h"
#include "network/KAVDictionary.h"
#include "network/RMQTFloat.h"
#include "platform/foundation/Value.h"
#include "platform/ui/UIView.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class RMQTTCRS;
class UIGestureRecognizer;

// What the owning screen hears from the view; every operation does nothing unless the screen overrides it.
class RMQTKLineViewDelegate {
public:
    virtual ~RMQTKLineViewDelegate() = default;
    // 1 from the K-line view (the trend view sends 0).
    virtual void showChartViewFullScreen(int64_t chart) { }
    virtual void popupKlineTitleDataView(bool shown, const ValueDictionary& values) { }
    virtual void RequestKLineData() { }
};

// One period: its name and the code sent as the request's "type" (high byte the unit, low byte the multiple).
struct KAVKXType {
    std::string KAVKXType_NAME;
    int64_t KAVKXType_VALUE { 0 };
};

// Asks the registered K-line view for a redraw; nothing when none is registered.
void invalidateKLineView();

class RMQTKLineView : public UIView {
public:
    static constexpr int kPeriodCount = 11;
    static constexpr int kDailyPeriod = 5;
    static constexpr int64_t kRequestCount = 320;

    // initWithFrame:StockType: — registers the view, fills the periods and indicators, takes the period
    // from the configuration and installs the double tap and the long press.
    RMQTKLineView(const CGRect& frame, int64_t stockType);
    ~RMQTKLineView() override;

    void CreateChart() { m_kLineDraw.CreateChart(); }
    std::string requestStringWithMFunc(int64_t mainFunction, int64_t subFunction);
    void ParseData(const std::vector<std::shared_ptr<RMQTTCRS>>& sets);
    void setM_kLineTypeIndex(int64_t index) { m_kLineTypeIndex = index; }
    void zoomIn() { m_kLineDraw.ZoomIn(); }
    void zoomOut() { m_kLineDraw.ZoomOut(); }
    void zoomInTouch(double r) { m_kLineDraw.PinchZoomIn(static_cast<float>(r)); }
    void zoomOutTouch(double r) { m_kLineDraw.PinchZoomOut(static_cast<float>(r)); }
    void setTouch() { m_isTouch = true; }
    void setDelegate(std::weak_ptr<RMQTKLineViewDelegate> delegate) { m_delegate = std::move(delegate); }

    void drawRect(CGContext& context) override;
    void touchesBegan(const UITouchSet& touches, UIEvent* event) override;
    void touchesMoved(const UITouchSet& touches, UIEvent* event) override;
    void touchesEnded(const UITouchSet& touches, UIEvent* event) override { }
    void doubleTouch(UIGestureRecognizer* recognizer);
    void longPressToDo(UIGestureRecognizer* recognizer);

    // The wire integer of an indicator value as a number 3 % larger, in the same unit.
    static RMQTFloat CheckIndexValue(int64_t wire);
    // Seconds of 00:00 on the day of an eight-digit date text; nothing for a text too short or not digits.
    static std::optional<int64_t> GetTime(const std::string& date);
    // The popup values of the selected record.
    ValueDictionary analysis() const;
    // The record of the chart set's current row; fields the set lacks stay 0, or -1 where that means none.
    static CKLine recordOfCurrentRow(const RMQTTCRS& set);

    static RMQTKLineView* registeredView();

    CKLineDraw m_kLineDraw;
    KAVKXType m_KXTypes[kPeriodCount];
    KAVDictionary m_ZBDict;
    int64_t m_kLineTypeIndex { kDailyPeriod };
    int64_t m_stockType { 0 };
    bool m_isTouch { false };
    std::shared_ptr<RMQTTCRS> m_baseHQRS;
    std::shared_ptr<RMQTTCRS> m_chartHQRS;
    int64_t m_kLineNumber { 0 };
    bool m_isShowCurKLine { false };

private:
    // The first touch's location in the view, truncated to whole points.
    T_phPoint touchPoint(const UITouchSet& touches) const;

    std::weak_ptr<RMQTKLineViewDelegate> m_delegate;
};
