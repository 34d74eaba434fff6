#pragma once
// The view that shows a stock's intraday trend chart: it hosts one CTreadDraw (hands it the drawing
// context at each redraw, forwards touches, the long press and the double tap), builds the trend
// request text for its owning screen, reads the reply (the quote, the two-minute points with the ones
// the server left out filled in, the news-radar items) and computes the price range around the previous
// close. The most recently created trend view receives the drawer's redraw requests through
// invalidateTreadView. Main thread only.
#include "engine/CTreadDraw.h"
#include "platform/foundation/Value.h"
#include "platform/ui/UIView.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class RMQTTCRS;
class UIGestureRecognizer;

// What the owning screen hears from the view; every operation does nothing unless the screen overrides it.
class RMQTTreadViewTarget {
public:
    virtual ~RMQTTreadViewTarget() = default;
    // 0 from the trend view (the K-line view sends 1).
    virtual void showChartViewFullScreen(int64_t chart) { }
    virtual void popupTreadTitleDataView(bool shown, const ValueDictionary& values) { }
};

// Asks the registered trend view for a redraw; nothing when none is registered.
void invalidateTreadView();

class RMQTTreadView : public UIView {
public:
    // initWithFrame:StockType: — registers the view, creates the chart and installs the double tap and
    // the long press; touches stay off until setTouch.
    RMQTTreadView(const CGRect& frame, int64_t stockType);
    ~RMQTTreadView() override;

    void setTarget(std::weak_ptr<RMQTTreadViewTarget> target) { m_target = std::move(target); }
    void SetZrsp(float close) { m_treadDraw.SetPrevClose(close); }
    std::string requestStringWithMFunc(int64_t mainFunction, int64_t subFunction);
    void ParseData(const std::vector<std::shared_ptr<RMQTTCRS>>& sets);
    void setTouch() { m_isTouch = true; }

    void drawRect(CGContext& context) override;
    void touchesBegan(const UITouchSet& touches, UIEvent* event) override;
    void touchesMoved(const UITouchSet& touches, UIEvent* event) override;
    void touchesEnded(const UITouchSet& touches, UIEvent* event) override { }
    void doubleTouch(UIGestureRecognizer* recognizer);
    void longPressToDo(UIGestureRecognizer* recognizer);

    // Fills the two-minute points the server left out at the start and the end of the day; false (after
    // the alert) when a row cannot be put in front.
    bool supplePoints();
    // The price range from the quote set, handed to the drawer.
    void ComputationBeforeDrawing();
    // The popup values of a copy of the drawer's selected point.
    ValueDictionary analysis(const _TreadData& data) const;
    // "1", "-1" or "0" as the first text's number is above, below or equal to the second's.
    static std::string comperStr(const std::string& a, const std::string& b);
    // The radar slot of an item time (minutes since midnight) in a market.
    static int32_t radarSlot(int64_t minutes, int64_t market);

    static RMQTTreadView* registeredView();
    // Makes this view the registered one again.
    void SetGTreadView();
    const std::shared_ptr<RMQTTCRS>& GetBaseData() const { return m_baseHQRS; }

    // A row of the point set needs the time, the price and the average at these positions.
    static constexpr int64_t kPointFields = 5;

    CTreadDraw m_treadDraw;
    bool m_isTouch { false };
    bool m_isShowCurTread { false };
    bool m_needDj { false };
    int64_t m_stockType { 0 };
    std::shared_ptr<RMQTTCRS> m_baseHQRS;
    std::shared_ptr<RMQTTCRS> m_chartHQRS;
    std::shared_ptr<RMQTTCRS> m_addOnHQRS;
    std::shared_ptr<RMQTTCRS> m_xxldTCRS;
    std::vector<std::string> m_radarInfoId;
    int64_t m_stkMarketID { 0 };
    std::string m_stkName;
    std::string m_stkCode;

private:
    // The point of the current row of the point set.
    TreadData pointOfCurrentRow(float prevClose) const;
    void readRadar();

    std::weak_ptr<RMQTTreadViewTarget> m_target;
};
