#pragma once
// The centre navigation stack used everywhere: popping drops every pending request of the request channel
// (the screens leaving would find no receiver anyway); pushing cancels nothing. Main thread only.
#include "platform/ui/UINavigationController.h"

class RMQTNavigationController : public UINavigationController {
public:
    using UINavigationController::UINavigationController;

    std::shared_ptr<UIViewController> popViewControllerAnimated(bool animated) override;
    Stack popToViewController(const UIViewController* controller, bool animated) override;
    Stack popToRootViewControllerAnimated(bool animated) override;
};
