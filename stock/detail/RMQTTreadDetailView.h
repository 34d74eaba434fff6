#pragma once
// The tick-by-tick list ("明细") of the landscape trend page: a header of three captions over a scroller
// that holds one label per cell. It builds its own request text and is filled, whole, from the reply the
// full-screen chart hands over. Main thread only.
#include "platform/ui/UIView.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class RMQTTCRS;
class UIScrollView;

class RMQTTreadDetailView : public UIView {
public:
    explicit RMQTTreadDetailView(const CGRect& frame);

    // 191/5 without the code: the screen appends "&code=…&count=15".
    std::string requestStringWithMFunc() const;
    // Rebuilds the list from set 0; nothing changes when the reply has no set.
    void ParseData(const std::vector<std::shared_ptr<RMQTTCRS>>& sets, int64_t marketID);
    // Removes every view from the scroller.
    void clearAlllabel();

    // The shown time of a tick: "tm", or "fbtm" when that is empty; three characters get a leading "0"
    // and ":" goes before the last two. A time shorter than two characters is shown as it comes.
    static std::string tickTime(const std::string& tm, const std::string& fbtm);
    // The shown volume: for market id 3 the shares as they come, elsewhere the whole hundreds.
    static std::string tickVolume(const std::string& shares, int64_t marketID);

    const std::shared_ptr<UIScrollView>& scrollView() const { return m_ScrollView; }

private:
    void initUI();

    std::shared_ptr<UIScrollView> m_ScrollView;
};
