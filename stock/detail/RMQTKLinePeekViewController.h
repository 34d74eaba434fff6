#pragma once
// The firm-press preview of a quote-list row: the quote panel, the intraday trend with the five-level
// book and the day's figures, filled from one request each time it appears, and the preview actions
// (watch list, buy, sell, cancel). Committing is the creating list's business. Main thread only.
#include "engine/RMQTTreadView.h"
#include "network/RMQTFloat.h"
#include "shell/KAVViewControllers.h"
#include "shell/ShellNeighbours.h"

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class KAVStock;
class RMQTTCRS;
class UILabel;

class RMQTKLinePeekViewController : public KAVViewControllers, public RMQTKLineViewControllerServices, public RMQTTreadViewTarget {
public:
    using Sets = std::vector<std::shared_ptr<RMQTTCRS>>;
    static constexpr double kPeekTopHeight = 158;
    static constexpr const char* kThreeDTouchNotification = "Notification_3DTouch";

    // initWithKAVStock: — keeps the stock.
    void initWithKAVStock(std::shared_ptr<KAVStock> stock) override;
    std::vector<std::shared_ptr<UIPreviewAction>> previewActionItems() override;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    std::optional<std::string> buildRequestString() override;
    void parsResponseWithData(const Bytes& data, int status) override;

    void enterZiXuanAction();
    void enterBuyAction();
    void enterSellAction();

    // The label of a tag in the quote or chart panel; null when there is none.
    std::shared_ptr<UILabel> label(int tag) const;

    std::shared_ptr<KAVStock> kavStock;
    bool m_bIndex { false };
    std::array<std::string, 20> m_arrayWuDang;
    std::shared_ptr<UIView> m_viewTop;
    std::shared_ptr<UIView> m_viewFenshi;
    std::shared_ptr<RMQTTreadView> m_treadView;
    std::optional<RMQTFloat> m_fZrsp;

private:
    void setTopView();
    void drawFenshiLine();
    void setTopViewData(const std::shared_ptr<RMQTTCRS>& set);
    void updateTopViewData(const std::shared_ptr<RMQTTCRS>& set);
    void setWuDangData(const std::shared_ptr<RMQTTCRS>& set);
    void setBottomData(const std::shared_ptr<RMQTTCRS>& set);
    void peekError(const std::string& message);
    std::string volumeUnit() const;
};
