// A new root on a window already showing appears, and the old one disappears.
#include "tests/support/AppHarness.h"

#include "platform/ui/UIViewController.h"
#include "platform/ui/UIWindow.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Records the appearance callbacks of two view controllers in one shared list and compares the
// whole sequence after each step: root set while hidden, window shown, root replaced, root
// cleared. One list for both controllers means the order between them is checked as well as the
// calls themselves.
class AppearanceLog : public UIViewController {
public:
    AppearanceLog(std::vector<std::string>& log, std::string name) : m_log(log), m_name(std::move(name)) { }
    void viewWillAppear(bool) override { m_log.push_back(m_name + " willAppear"); }
    void viewDidAppear(bool) override { m_log.push_back(m_name + " didAppear"); }
    void viewWillDisappear(bool) override { m_log.push_back(m_name + " willDisappear"); }
    void viewDidDisappear(bool) override { m_log.push_back(m_name + " didDisappear"); }

private:
    // A reference, so the list must outlive the controllers that write to it; the test declares it
    // before creating them.
    std::vector<std::string>& m_log;
    std::string m_name;
};

}

TEST(UIWindowRoot, ANewRootOnAVisibleWindowAppearsAndTheOldOneDisappears)
{
    AppHarness harness;
    std::vector<std::string> log;
    auto window = std::make_shared<UIWindow>();
    auto first = std::make_shared<AppearanceLog>(log, "first");
    auto second = std::make_shared<AppearanceLog>(log, "second");
    window->setRootViewController(first);
    EXPECT_TRUE(log.empty()) << "a hidden window shows nothing yet";
    window->makeKeyAndVisible();
    std::vector<std::string> shown { "first willAppear", "first didAppear" };
    EXPECT_EQ(log, shown);

    log.clear();
    window->setRootViewController(second);
    // The old root finishes disappearing before the new one begins to appear; the two sequences do
    // not interleave.
    std::vector<std::string> swapped { "first willDisappear", "first didDisappear", "second willAppear", "second didAppear" };
    EXPECT_EQ(log, swapped);
    EXPECT_TRUE(second->isVisible());
    EXPECT_FALSE(first->isVisible());

    log.clear();
    window->setRootViewController(nullptr);
    std::vector<std::string> cleared { "second willDisappear", "second didDisappear" };
    EXPECT_EQ(log, cleared);
}
