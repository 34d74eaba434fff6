// Every screen the running app can open is built. The app registers its screens itself; this test adds
// none, so a built screen that the app forgot to register shows as a placeholder here, as it would to a
// user. The only placeholders allowed are those of the subsystems still to come (the README names them).
#include "platform/foundation/Value.h"
#include "shell/AppDelegate.h"
#include "shell/KAVPlaceholderViewController.h"
#include "shell/RMQTMainMenuViewController.h"
#include "shell/ShellScreens.h"
#include "tests/support/AppHarness.h"
#include "trade/StockTrade/RMQTStockTradeViewController.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>

namespace {

// Every subsystem is built: no placeholder is expected.
const std::set<std::string> kNotBuiltYet = {
};

bool isPlaceholder(const std::shared_ptr<UIViewController>& screen)
{
    return !screen || dynamic_cast<const KAVPlaceholderViewController*>(screen.get());
}

// Every class name the app's own code names as a screen to open (menus, tabs, hubs, rows and links all
// name theirs as text), with the file that names it.
std::map<std::string, std::string> screenNamesInTheApp()
{
    namespace fs = std::filesystem;
    const std::regex name("\"([A-Z][A-Za-z0-9_]*Controller)\"");
    std::map<std::string, std::string> names;
    for (const char* folder : { "network", "shell", "uikit", "engine", "market", "stock", "trade", "info", "app" }) {
        fs::path root = fs::path(TALVEX_SOURCE_DIR) / folder;
        if (!fs::exists(root))
            continue;
        for (auto& entry : fs::recursive_directory_iterator(root)) {
            auto extension = entry.path().extension();
            if (!entry.is_regular_file() || (extension != ".cpp" && extension != ".h"))
                continue;
            std::ifstream in(entry.path());
            std::stringstream text;
            text << in.rdbuf();
            std::string source = text.str();
            for (std::sregex_iterator it(source.begin(), source.end(), name), end; it != end; ++it)
                names.emplace((*it)[1].str(), fs::relative(entry.path(), TALVEX_SOURCE_DIR).string());
        }
    }
    return names;
}

class ReachabilityTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        app = harness.launchToFirstScreen();
        ASSERT_TRUE(app);
    }

    AppHarness harness;
    std::shared_ptr<AppDelegate> app;
};

TEST_F(ReachabilityTest, EveryScreenTheAppNamesIsBuiltOrListedAsNotBuiltYet)
{
    auto names = screenNamesInTheApp();
    ASSERT_GT(names.size(), 50u);
    std::vector<std::string> unbuilt;
    for (const auto& [className, file] : names) {
        if (kNotBuiltYet.count(className))
            continue;
        auto screen = ShellScreens::make(className);
        if (isPlaceholder(screen))
            unbuilt.push_back(className + " (named in " + file + ")");
    }
    std::string list;
    for (auto& line : unbuilt)
        list += "\n  " + line;
    EXPECT_TRUE(unbuilt.empty()) << "opens as a placeholder:" << list;

    // The list names only screens the app can open and has not built: a built one leaves it.
    for (const auto& className : kNotBuiltYet) {
        EXPECT_TRUE(names.count(className)) << className << " is named nowhere in the app";
        EXPECT_TRUE(isPlaceholder(ShellScreens::make(className))) << className << " is built: take it off the list";
    }
}

TEST_F(ReachabilityTest, DrawerRowsOpenBuiltScreens)
{
    auto menu = app->mainMenu();
    ASSERT_TRUE(menu);
    // The last row hands the account opening to the store and opens no screen of the app.
    for (int tag = 0; tag < 9; ++tag) {
        app->drawerController()->openDrawerSide(DrawerSide::Left, false);
        harness.runUntilIdle();
        auto row = menu->rowWithTag(tag);
        ASSERT_TRUE(row);
        SCOPED_TRACE(row->m_title()->text());
        ASSERT_TRUE(harness.tap(*row));
        harness.wait(1);
        std::string shown = AppHarness::className(harness.topScreen());
        EXPECT_FALSE(dynamic_cast<const KAVPlaceholderViewController*>(harness.topScreen())) << shown << " is a placeholder";
    }
}

TEST_F(ReachabilityTest, StockTradeTabsAreTheBuiltOrderForms)
{
    auto screen = std::dynamic_pointer_cast<RMQTStockTradeViewController>(ShellScreens::make("RMQTStockTradeViewController"));
    ASSERT_TRUE(screen);
    screen->view();
    using Page = RMQTStockTradeViewController::Page;
    for (auto index : { Page::Buy, Page::Sell, Page::Cancel, Page::Assets }) {
        auto page = screen->page(index);
        EXPECT_FALSE(isPlaceholder(page)) << RMQTStockTradeViewController::tabTitles()[size_t(index)] << ": " << AppHarness::className(page.get());
    }
}

}
