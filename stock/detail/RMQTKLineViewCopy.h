#pragma once
// The still page of a neighbour stock that the stock detail screen keeps beside itself while the user
// swipes: the figures of the list row, an empty trend chart and book, the F10 tabs and the buy/sell bar.
// It asks for nothing and none of its buttons acts. Main thread only.
#include "platform/foundation/Value.h"
#include "platform/ui/UIView.h"

#include <cstdint>
#include <memory>

class RMQTTreadView;

class RMQTKLineViewCopy : public UIView {
public:
    // initWithFrame:withData: — "zjcj", "zhd", "zdf", "zrsp", "jrkp" as texts, "exchid" and "classid" numbers.
    RMQTKLineViewCopy(const CGRect& frame, Value dictionary);

    const Value& dictionary() const { return m_dictionary; }
    int64_t m_marketID { 0 };
    bool m_bIndex { false };
    std::shared_ptr<UIView> m_viewTop;
    std::shared_ptr<UIView> m_viewFenshi;
    std::shared_ptr<RMQTTreadView> m_treadView;
    std::shared_ptr<UIView> m_buyAndSellBar;

private:
    void setData();
    void setTopView();
    void drawFenshiLine();
    void setf10TabView();
    void addBuyAndSell();
    std::string text(const char* key) const { return m_dictionary[key].toString(); }

    Value m_dictionary;
};
