#pragma once
// The "更多＋" drop-down of the pledge home: a grey strip of buttons ("新股申购", "新股撤单", "补充质押", four to
// a row) over a clear area; a button pushes its screen on the main stack (the drop-down stays open behind
// it), a tap on the area below the strip runs the close block. Main thread only.
#include "platform/ui/UIView.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class UIButton;

class RMQTZUVMoreView : public UIView {
public:
    static constexpr int kFirstButtonTag = 100;
    static constexpr double kRowHeight = 40;

    explicit RMQTZUVMoreView(const CGRect& frame);
    // Made and with its buttons built (the tap below them needs the view shared).
    static std::shared_ptr<RMQTZUVMoreView> initWithFrame(const CGRect& frame);

    void setSwtichLastView(std::function<void()> close) { m_swtichLastView = std::move(close); }
    // A button's action, by its tag.
    void gotoController(UIButton* sender);
    void hideListView();

    const std::vector<std::string>& buttonTitles() const { return m_btnListArray; }
    const std::shared_ptr<UIView>& listView() const { return m_listView; }
    const std::shared_ptr<UIView>& hideArea() const { return m_hideArea; }

private:
    void build();

    std::vector<std::string> m_btnListArray { "新股申购", "新股撤单", "补充质押" };
    std::shared_ptr<UIView> m_listView;
    std::shared_ptr<UIView> m_hideArea;
    std::function<void()> m_swtichLastView;
};
