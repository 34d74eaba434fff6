/*
 * Gives screens one way to change the current navigation stack without holding it. Each function
 * asks the installed provider for the stack when it is called, so a stack that was replaced in the
 * meantime is followed, and does nothing when there is none.
 */
#include "network/KAVMainNavigation.h"

#include "platform/ui/UINavigationController.h"

#include <algorithm>

namespace {
KAVMainNavigation::Provider& provider()
{
    static KAVMainNavigation::Provider installed;
    return installed;
}
}

void KAVMainNavigation::setProvider(Provider newProvider)
{
    provider() = std::move(newProvider);
}

std::shared_ptr<UINavigationController> KAVMainNavigation::navigationController()
{
    return provider() ? provider()() : nullptr;
}

void KAVMainNavigation::resetForTesting()
{
    provider() = nullptr;
}

void pushControllerOnMainNavigation(std::shared_ptr<UIViewController> controller)
{
    auto navigation = KAVMainNavigation::navigationController();
    if (navigation && controller)
        navigation->pushViewController(std::move(controller), true);
}

void insertControllerAndPop(std::shared_ptr<UIViewController> controller, const std::shared_ptr<UIViewController>& anchor)
{
    auto navigation = KAVMainNavigation::navigationController();
    if (!navigation)
        return;
    if (!anchor) {
        if (controller)
            navigation->pushViewController(std::move(controller), true);
        return;
    }
    // The edit is made on a copy and handed back whole. With A, B, C on the stack, anchor C and
    // new screen X, the copy becomes A, B, X, C, and the pop then leaves A, B, X.
    auto stack = navigation->viewControllers();
    auto at = std::find(stack.begin(), stack.end(), anchor);
    if (at != stack.end() && controller)
        stack.insert(at, std::move(controller));
    // Set without animation, so that the pop is the one animated change.
    navigation->setViewControllers(std::move(stack), false);
    navigation->popViewControllerAnimated(true);
}

void popControllersOnMainNavigation(int n)
{
    auto navigation = KAVMainNavigation::navigationController();
    if (!navigation)
        return;
    for (int i = 0; i < n; ++i)
        navigation->popViewControllerAnimated(true);
}

void popToRootOnMainNavigation()
{
    if (auto navigation = KAVMainNavigation::navigationController())
        navigation->popToRootViewControllerAnimated(true);
}
