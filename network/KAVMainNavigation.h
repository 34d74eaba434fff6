#pragma once
// The centre navigation stack that screens of every subsystem push on and pop from. The application
// delegate installs a provider that answers its current centre stack (the drawer's centre changes when a
// menu entry makes a new root); until then, and whenever the provider answers null, the navigation
// functions do nothing. Main thread only.
#include <functional>
#include <memory>

class UINavigationController;
class UIViewController;

class KAVMainNavigation {
public:
    using Provider = std::function<std::shared_ptr<UINavigationController>()>;

    static void setProvider(Provider provider);
    // The current centre stack; null when none is installed.
    static std::shared_ptr<UINavigationController> navigationController();
    static void resetForTesting();
};

// Pushes the screen, animated, on the centre stack.
void pushControllerOnMainNavigation(std::shared_ptr<UIViewController> controller);
// With an anchor on the stack, puts the screen just below the anchor and pops the top with animation
// (the pop happens also when the anchor is not on the stack); without an anchor, pushes the screen.
void insertControllerAndPop(std::shared_ptr<UIViewController> controller, const std::shared_ptr<UIViewController>& anchor);
// Pops n screens one after the other, each animated; nothing when n < 1.
void popControllersOnMainNavigation(int n);
void popToRootOnMainNavigation();
