#pragma once
// A plain screen in a key window for the UI kit's tests, and rectangle checks.
#include "platform/ui/UIViewController.h"
#include "platform/ui/UIWindow.h"

#include <gtest/gtest.h>

#include <memory>

namespace uikit_test {

class PlainScreen : public UIViewController {
public:
    explicit PlainScreen(UIColor colour = UIColor::whiteColor()) : m_colour(colour) { }
    void viewDidLoad() override { view()->setBackgroundColor(m_colour); }

private:
    UIColor m_colour;
};

// A key window holding a plain screen; the test keeps the window alive.
inline std::shared_ptr<UIWindow> showScreen(std::shared_ptr<UIViewController> screen = std::make_shared<PlainScreen>())
{
    auto window = std::make_shared<UIWindow>();
    window->setRootViewController(std::move(screen));
    window->makeKeyAndVisible();
    return window;
}

inline void expectRect(CGRect actual, CGRect expected)
{
    EXPECT_NEAR(actual.origin.x, expected.origin.x, 1e-6) << actual;
    EXPECT_NEAR(actual.origin.y, expected.origin.y, 1e-6) << actual;
    EXPECT_NEAR(actual.size.width, expected.size.width, 1e-6) << actual;
    EXPECT_NEAR(actual.size.height, expected.size.height, 1e-6) << actual;
}

}
