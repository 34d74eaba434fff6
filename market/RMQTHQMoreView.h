#pragma once
// The "更多+" panel of the quote home: a grid of eleven market categories laid over the last page shown.
// 板块 opens the boards, 指数 / 基金 / 债券 the category lists, the share categories a market ranking with
// the market and class values of the quote settings; a tap below the grid closes the panel. Main thread only.
#include "network/KAVDictionary.h"
#include "platform/ui/UIView.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class UIButton;
class UIGestureRecognizer;

class RMQTHQMoreView : public UIView {
public:
    static constexpr int kFirstButtonTag = 100;
    static constexpr double kButtonHeight = 40;

    static std::shared_ptr<RMQTHQMoreView> initWithFrame(const CGRect& frame);
    explicit RMQTHQMoreView(const CGRect& frame);

    void setStockTableData();
    void initUI();
    void creatListView(const std::vector<std::string>& titles);
    void hideListView(UIGestureRecognizer* gesture);
    void gotoController(UIButton* button);
    // Category 0-6: 沪深A股, 沪市A股, 深市A股, 沪深B股, 沪市B股, 深市B股, 创业板.
    void gotoGuPiao(int64_t category);
    void setSwtichLastView(std::function<void()> block) { m_swtichLastView = std::move(block); }

    const KAVDictionary& markets() const { return m_markets; }
    const KAVDictionary& types() const { return m_types; }
    const std::shared_ptr<UIView>& listView() const { return m_listView; }

private:
    KAVDictionary m_markets;
    KAVDictionary m_types;
    std::vector<std::string> m_btnListArray;
    std::shared_ptr<UIView> m_listView;
    std::function<void()> m_swtichLastView;
};
