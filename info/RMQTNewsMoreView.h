#pragma once
// The overlay of the news centre's "更多+" tab: a grid of the further columns, four to a row; a button
// opens that column's page, a tap below the grid closes the overlay. Main thread only.
#include "platform/ui/UIView.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class RMQTTCRS;
class UIButton;

class RMQTNewsMoreView : public UIView {
public:
    static constexpr int kButtonTag = 100;
    static constexpr double kRowHeight = 40;

    static std::shared_ptr<RMQTNewsMoreView> initWithFrame(const CGRect& frame, std::shared_ptr<RMQTTCRS> titles);
    explicit RMQTNewsMoreView(const CGRect& frame) : UIView(frame) { }

    void setSwtichLastView(std::function<void()> block) { swtichLastView = std::move(block); }
    void gotoController(UIButton* button);
    void closeOverlay();

    // The column-list row a grid button opens: the four fixed columns come first.
    static int64_t columnIndexOfTag(int tag) { return tag - kButtonTag + 4; }

    const std::vector<std::string>& titles() const { return m_arrayNewsTitles; }
    const std::shared_ptr<UIView>& listView() const { return m_listView; }
    const std::shared_ptr<UIView>& closeArea() const { return m_closeArea; }

    std::function<void()> swtichLastView;

private:
    void creatListView();

    std::weak_ptr<RMQTTCRS> m_tcrsNewsTitles;
    std::vector<std::string> m_arrayNewsTitles;
    std::shared_ptr<UIView> m_listView;
    std::shared_ptr<UIView> m_closeArea;
};
