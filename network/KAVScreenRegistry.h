#pragma once
// Screens by class name: each subsystem registers a factory for the screens that others open by name
// (menu links, entry routing), so the request core reaches them without depending on them.
// Registration is explicit (a subsystem's start-up calls registerScreen); a later registration of the
// same name replaces the earlier one, so a built screen takes over its placeholder. Main thread only.
#include <functional>
#include <memory>
#include <string>
#include <vector>

class KAVMenu;
class UIViewController;

class KAVScreenRegistry {
public:
    // Makes a new screen for the menu item that opens it (the item may be null); the factory sets the
    // screen's viewMenu itself, since only it knows the screen's class.
    using Factory = std::function<std::shared_ptr<UIViewController>(const std::shared_ptr<KAVMenu>& menu)>;

    static void registerScreen(const std::string& className, Factory factory);
    // Registers a screen class made with its plain initialiser and given the menu item.
    template<typename Screen>
    static void registerScreenClass(const std::string& className)
    {
        registerScreen(className, [](const std::shared_ptr<KAVMenu>& menu) -> std::shared_ptr<UIViewController> {
            auto screen = std::make_shared<Screen>();
            screen->setViewMenu(menu);
            return screen;
        });
    }
    static bool isRegistered(const std::string& className);
    // A new screen of that class; null when the name is not registered or the factory made none.
    static std::shared_ptr<UIViewController> makeScreen(const std::string& className, const std::shared_ptr<KAVMenu>& menu = nullptr);
    static std::vector<std::string> registeredNames();
    // Forgets every registration.
    static void resetForTesting();
};
