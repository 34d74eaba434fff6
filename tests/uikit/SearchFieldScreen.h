#pragma once
// A search screen for keyboard tests: one bordered field whose input view is the keyboard under test,
// tapped so that the keyboard shows.
#include "tests/support/AppHarness.h"

#include "platform/ui/UITextField.h"
#include "platform/ui/UIViewController.h"
#include "platform/ui/UIWindow.h"

#include <memory>
#include <string>

struct SearchFieldScreen {
    std::shared_ptr<UIWindow> window { std::make_shared<UIWindow>() };
    std::shared_ptr<UITextField> field { std::make_shared<UITextField>(CGRectMake(10, 80, 300, 34)) };

    SearchFieldScreen(const std::string& placeholder, std::shared_ptr<UIView> keyboard)
    {
        auto screen = std::make_shared<UIViewController>();
        window->setRootViewController(screen);
        window->makeKeyAndVisible();
        screen->view()->setBackgroundColor(UIColor::whiteColor());
        field->setBorderStyle(UITextBorderStyle::RoundedRect);
        field->setPlaceholder(placeholder);
        field->setInputView(std::move(keyboard));
        screen->view()->addSubview(field);
    }
    // Taps the field and waits for the keyboard to slide in.
    void open(AppHarness& harness)
    {
        harness.tap(*field);
        harness.wait(0.3);
    }
};
