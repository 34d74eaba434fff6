#pragma once
// A black panel of quote labels at the bottom of its parent, showing only its top 70 points until a
// touch slides it up whole (and the next one down again). An index shows its day fields; a stock its
// day fields and the five bid and ask levels. Labels are found by their tags. Main thread only.
#include "network/RMQTTCRS.h"
#include "platform/graphics/TextLayout.h"
#include "platform/ui/UIView.h"

#include <memory>
#include <utility>
#include <vector>

class UIButton;

class RMQTDetailView : public UIView {
public:
    explicit RMQTDetailView(const CGRect& frame);

    // Places the panel with 70 points showing at the bottom of a parent of its height, 130 high for an
    // index (class 2) and 250 for a stock, and builds that layout. Called once.
    void SetDetialViewByStockType(int64_t stkClass);
    // Shows the set's current record.
    void SetDetailData(const std::shared_ptr<RMQTTCRS>& data);
    // Slides the panel up to show it whole, or back down.
    void PushDetailView();
    // Adds the shown instrument to the current watch-list group.
    void OnAddToSel();

    void touchesBegan(const UITouchSet& touches, UIEvent* event) override;

    // YES while only the top shows.
    bool pushUp() const { return m_pushUp; }

    int64_t m_stkClass { 0 };
    std::shared_ptr<RMQTTCRS> m_detailTcrs;

private:
    void SetSeperateLines();
    void SetTopLeftPart();
    void SetIndexDetailView();
    void SetOtherDetailView();
    void SetTopLeftPartData();
    void SetIndexDetailViewData();
    void SetOtherDetailViewData();
    // A clear label of the system font.
    void addLabel(const CGRect& frame, const std::string& text, const UIColor& colour, int fontSize, NSTextAlignment alignment, int tag = 0);
    // Title and value rows at the top right, from y 10 down.
    void addTopRightRows(const std::vector<std::pair<const char*, int>>& rows);
    // The label with the tag shows the text in the colour.
    void show(int tag, const std::string& text, const UIColor& colour);

    bool m_pushUp { true };
    std::shared_ptr<UIButton> m_handle;
};
