/*
 * Each pop override first cancels on the shared request channel and then passes its arguments
 * unchanged to the base class, whose result it returns.
 */
#include "shell/RMQTNavigationController.h"

#include "network/KAVNetwork.h"

std::shared_ptr<UIViewController> RMQTNavigationController::popViewControllerAnimated(bool animated)
{
    // The cancel does not depend on the pop's outcome: it has already happened when the base class
    // decides what to remove.
    KAVNetwork::shareNetwork().cancel();
    return UINavigationController::popViewControllerAnimated(animated);
}

RMQTNavigationController::Stack RMQTNavigationController::popToViewController(const UIViewController* controller, bool animated)
{
    KAVNetwork::shareNetwork().cancel();
    return UINavigationController::popToViewController(controller, animated);
}

RMQTNavigationController::Stack RMQTNavigationController::popToRootViewControllerAnimated(bool animated)
{
    KAVNetwork::shareNetwork().cancel();
    return UINavigationController::popToRootViewControllerAnimated(animated);
}
