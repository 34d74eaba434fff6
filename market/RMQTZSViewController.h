#pragma once
// The region index list (沪深指数) opened from the quote home's 全球 page: the indexes of the region that
// the server menu item's link asks for, in the report grid, requested each time the screen comes into
// view. A tap opens the index's stock detail; a firm press peeks. Main thread only.
#include "network/RMQTTCRS.h"
#include "platform/ui/UIViewControllerPreviewing.h"
#include "shell/KAVViewControllers.h"
#include "uikit/RMQTTableView.h"

#include <memory>
#include <optional>
#include <string>

class RMQTZSViewController : public KAVViewControllers, public RMQTTableViewDelegate, public UIViewControllerPreviewingDelegate {
public:
    static constexpr const char* kFields = "&field=4|16|21|20|17|18|11|13|14|15|3|32|1|2";

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    std::optional<std::string> buildRequestString() override;
    void parsResponseWithData(const Bytes& data, int status) override;

    void clickAtIndex(RMQTTableView& tableView, int index) override;
    std::shared_ptr<UIViewController> viewControllerForLocation(UIViewControllerPreviewing& context, CGPoint location) override;
    void commitViewController(UIViewControllerPreviewing& context, const std::shared_ptr<UIViewController>& screen) override;

    const std::shared_ptr<RMQTTableView>& tableView() const { return m_tableView; }
    const std::shared_ptr<RMQTTCRS>& hqrs() const { return m_hqrs; }

private:
    std::shared_ptr<RMQTTableView> m_tableView;
    std::shared_ptr<RMQTTCRS> m_hqrs;
    int64_t m_index { -1 };
    std::shared_ptr<UIViewControllerPreviewing> m_previewing;
};

// The parameters of the menu item's link joined as "key=value" pairs with "&"; nothing without a menu item
// or parameters.
std::optional<std::string> menuLinkRequest(const KAVMenu* menu);
