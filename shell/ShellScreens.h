#pragma once
// The screens the shell opens by class name: makes them through the screen registry, and registers a
// placeholder for every such screen that a later part of the app builds (a built screen's own registration
// replaces its placeholder). Main thread only.
#include <memory>
#include <string>

class KAVMenu;
class UIViewController;

class ShellScreens {
public:
    // A new screen of the class; a plain placeholder when nothing is registered under the name.
    static std::shared_ptr<UIViewController> make(const std::string& className, const std::shared_ptr<KAVMenu>& menu = nullptr);
    // A new screen of the class that offers the interface T; null when the screen made does not.
    template<typename T>
    static std::shared_ptr<T> makeAs(const std::string& className, std::shared_ptr<UIViewController>* screen = nullptr)
    {
        auto made = make(className);
        if (screen)
            *screen = made;
        return std::dynamic_pointer_cast<T>(made);
    }
    // The class a screen stands for: a placeholder's class name, else the screen's own class; empty for none.
    static std::string classNameOf(const UIViewController* screen);
};

// The shell's registration: the placeholders, then the shell's own screens. The composition root calls it
// before the other subsystems' registrations, whose built screens then replace their placeholders.
void registerShellScreens();
