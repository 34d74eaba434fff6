// Starts on a home used before: the newcomer guide after every menu download (a fresh home, and a used one
// whose menu cache is missing, empty, damaged or left by an older build) leads on to the first screen;
// and each file of the home deleted, emptied or damaged in turn still starts to the first screen, with a
// notice where one is due and nothing else lost.
#include "info/XiaoXiMessageStore.h"
#include "network/DocumentsPath.h"
#include "network/KAVStock.h"
#include "network/KAVTree.h"
#include "network/KAVUIFactory.h"
#include "network/KAVUserDefoult.h"
#include "platform/foundation/NSFileManager.h"
#include "platform/foundation/NSUserDefaults.h"
#include "platform/foundation/PathUtilities.h"
#include "platform/ui/UIAlertView.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UIScrollView.h"
#include "shell/AppDelegate.h"
#include "shell/RMQTNavigationController.h"
#include "shell/RMQTNewcomerGuidViewController.h"
#include "shell/ShellNeighbours.h"
#include "shell/ShellScreens.h"
#include "sim/BrokerSimulator.h"
#include "tests/support/AppHarness.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <algorithm>
#include <functional>
#include <map>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

std::string appDataFile(const std::string& name)
{
    return stringByAppendingPathComponent(applicationDataFolder(), name);
}

std::vector<std::string> noticesShown()
{
    std::vector<std::string> told;
    for (auto& alert : UIAlertView::visibleAlerts())
        told.push_back(alert->title() + ":" + alert->message());
    return told;
}

bool splashInStack(AppDelegate& app)
{
    for (auto& screen : app.navigationController()->viewControllers())
        if (dynamic_cast<RMQTLoginViewControllerServices*>(screen.get()))
            return true;
    return false;
}

// Runs the start by the run loop and the clock until the first screen shows: the notices of the start
// are read and closed with their button, and the guide, when it shows, is swiped to its last page and
// left by its "立即使用", as a person does. Answers whether the guide showed.
struct StartSeen {
    bool reachedFirstScreen { false };
    bool guideShown { false };
    std::vector<std::string> notices;
};

StartSeen runStartToFirstScreen(AppHarness& harness, AppDelegate& app)
{
    StartSeen seen;
    auto firstScreen = [&] { return AppHarness::className(harness.topScreen()) == "RMQTZXViewController" && !splashInStack(app); };
    for (int step = 0; step < 3 && !seen.reachedFirstScreen; ++step) {
        RMQTNewcomerGuidViewController* guide = nullptr;
        harness.runWithClockUntil([&] {
            guide = dynamic_cast<RMQTNewcomerGuidViewController*>(harness.topScreen());
            return guide || firstScreen() || !UIAlertView::visibleAlerts().empty();
        });
        for (auto& notice : noticesShown())
            seen.notices.push_back(notice);
        while (harness.tapAlertButton("确定"))
            harness.runUntilIdle();
        if (guide) {
            seen.guideShown = true;
            for (int page = 0; page < RMQTNewcomerGuidViewController::kPageCount - 1; ++page)
                harness.dragBy(*guide->m_scollView(), -200, 0);
            EXPECT_TRUE(harness.tap(*guide->useButton()));
        }
        seen.reachedFirstScreen = harness.runWithClockUntil(firstScreen, 10);
    }
    return seen;
}

// A home used once: the first start through the guide, the message centre visited (its store holds the
// server's messages), a stock viewed, a setting and a preference of the user's own; then the app quits.
void useHomeOnce(AppHarness& harness)
{
    auto app = harness.launchToFirstScreen();
    ASSERT_TRUE(app);
    auto centre = ShellScreens::make("RMQTXiaoXiViewController");
    app->showCentreScreen(centre, false);
    ASSERT_TRUE(harness.runUntil([] { return XiaoXiMessageStore::queryTable(XiaoXiMessageStore::Table::System).size() == 3; }));
    harness.waitForReplies();
    auto& settings = KAVUserDefoult::standerDefoult();
    settings.setInt(20, "defoult font size");
    ASSERT_TRUE(settings.saveToFile());
    ASSERT_TRUE(NSUserDefaults::standardUserDefaults().setObject(Value(std::string("kept")), "some preference"));
    ASSERT_TRUE(KAVStock::history({ std::make_shared<KAVStock>("600000", "浦发银行", 2, 1) }, "KAVStocksDB.plist"));
    ASSERT_TRUE(KAVUserDefoult::standerDefoult().getBoolForKey("first_use"));
    harness.quitApp();
}

// MARK: The guide on every start that downloads the menu

enum class MenuCache { FreshHome, Deleted, Emptied, Damaged, OfAnOlderBuild };

class GuideLeadsToTheFirstScreen : public ::testing::TestWithParam<MenuCache> { };

TEST_P(GuideLeadsToTheFirstScreen, AfterItsButtonWhateverTheHome)
{
    AppHarness harness;
    const MenuCache cache = GetParam();
    if (cache != MenuCache::FreshHome) {
        useHomeOnce(harness);
        auto& files = NSFileManager::defaultManager();
        const std::string menu = appDataFile(AppDelegate::kMenuCacheFile);
        auto body = files.contentsAtPath(menu);
        ASSERT_TRUE(body && body->size() > 100);
        switch (cache) {
        case MenuCache::Deleted:
            ASSERT_TRUE(files.removeItemAtPath(menu));
            break;
        case MenuCache::Emptied:
            ASSERT_TRUE(files.createFileAtPath(menu, Bytes()));
            break;
        case MenuCache::Damaged:
            ASSERT_TRUE(files.createFileAtPath(menu, Bytes(body->begin(), body->begin() + body->size() / 2)));
            break;
        case MenuCache::OfAnOlderBuild:
            // An older build's mark on the preference store: the start drops its caches.
            ASSERT_TRUE(NSUserDefaults::standardUserDefaults().setObject(Value(std::string("an older build")), AppDelegate::kFirstRunMarkerKey));
            NSUserDefaults::resetForTesting();
            break;
        case MenuCache::FreshHome:
            break;
        }
    }
    harness.setPassFirstUse(false);
    auto app = harness.launchApp();
    StartSeen seen = runStartToFirstScreen(harness, *app);
    EXPECT_TRUE(seen.guideShown);
    EXPECT_TRUE(seen.reachedFirstScreen) << "top: " << AppHarness::className(harness.topScreen());
    const bool told = cache == MenuCache::Emptied || cache == MenuCache::Damaged;
    EXPECT_EQ(seen.notices, told ? std::vector<std::string> { "系统提示:读取缓存文件" + appDataFile(AppDelegate::kMenuCacheFile) + "失败，文件已损坏，已恢复为初始状态" }
                                 : std::vector<std::string> {});
    // The menu came from the server and is cached again for the next start.
    EXPECT_TRUE(KAVTree::menuTree());
    harness.waitForReplies();
    NSFileManager::waitForPendingWrites();
    auto cached = NSFileManager::defaultManager().contentsAtPath(appDataFile(AppDelegate::kMenuCacheFile));
    EXPECT_TRUE(cached && !cached->empty());
    harness.screenshot("used-home-first-screen");
}

std::string menuCacheName(const ::testing::TestParamInfo<MenuCache>& info)
{
    static const char* const names[] = { "FreshHome", "MenuCacheDeleted", "MenuCacheEmptied", "MenuCacheDamaged", "MenuCacheOfAnOlderBuild" };
    return names[int(info.param)];
}

INSTANTIATE_TEST_SUITE_P(UsedHomeStart, GuideLeadsToTheFirstScreen,
    ::testing::Values(MenuCache::FreshHome, MenuCache::Deleted, MenuCache::Emptied, MenuCache::Damaged, MenuCache::OfAnOlderBuild), menuCacheName);

// MARK: Each file of the home deleted, emptied or damaged

enum class Harm { Deleted, Emptied, Damaged };

// What the app calls each file of the home in its notice when the file cannot be read; a file not named
// here (a cache it makes again, a picture, the key it writes at every login) is replaced without a word.
std::optional<std::string> noticeName(const std::string& fileName)
{
    static const std::map<std::string, std::string> names {
        { KAVUserDefoult::kArchiveFile, "设置文件" },
        { AppDelegate::kMenuCacheFile, "缓存文件" },
        { "KAVStocksDB.plist", "历史记录文件" },
        { KAVUIFactory::kConfigFileName, "配置文件" },
        { XiaoXiMessageStore::kFileName, "数据库" },
        { "com.talvex.app.plist", "偏好设置文件" },
    };
    auto found = names.find(fileName);
    return found == names.end() ? std::nullopt : std::optional<std::string>(found->second);
}

TEST(UsedHomeStart, EachFileOfTheHomeDeletedEmptiedOrDamagedStillStartsAndLosesNothingElse)
{
    // One used home, copied for every case.
    const std::string snapshot = (fs::temp_directory_path() / ("talvex-used-home-" + std::to_string(::getpid()))).string();
    fs::remove_all(snapshot);
    {
        AppHarness harness;
        useHomeOnce(harness);
        fs::copy(harness.homeDirectory(), snapshot, fs::copy_options::recursive);
    }
    std::vector<std::string> files;
    for (auto& entry : fs::recursive_directory_iterator(snapshot))
        if (entry.is_regular_file())
            files.push_back(fs::relative(entry.path(), snapshot).string());
    std::sort(files.begin(), files.end());
    for (const char* expected : { "Documents/com.talvex.app/kavdb2.plist", "Documents/com.talvex.app/menudb.plist",
             "Documents/com.talvex.app/KAVStocksDB.plist", "Documents/msginfo.sqlite", "Library/Preferences/com.talvex.app.plist" })
        ASSERT_NE(std::find(files.begin(), files.end(), expected), files.end()) << expected;

    for (const std::string& file : files) {
        for (Harm harm : { Harm::Deleted, Harm::Emptied, Harm::Damaged }) {
            const char* harmName = harm == Harm::Deleted ? "deleted" : harm == Harm::Emptied ? "emptied" : "damaged";
            SCOPED_TRACE(file + " " + harmName);
            AppHarness harness;
            fs::copy(snapshot, harness.homeDirectory(), fs::copy_options::recursive | fs::copy_options::overwrite_existing);
            const std::string path = harness.homeDirectory() + "/" + file;
            const std::string name = fs::path(file).filename().string();
            auto& disk = NSFileManager::defaultManager();
            auto bytes = disk.contentsAtPath(path);
            ASSERT_TRUE(bytes);
            if (harm == Harm::Deleted)
                ASSERT_TRUE(disk.removeItemAtPath(path));
            else if (harm == Harm::Emptied)
                ASSERT_TRUE(disk.createFileAtPath(path, Bytes()));
            else
                // Cut short, as a crash in the middle of writing it in place would leave it.
                ASSERT_TRUE(disk.createFileAtPath(path, Bytes(bytes->begin(), bytes->begin() + bytes->size() / 2)));

            harness.setPassFirstUse(false);
            auto app = harness.launchApp();
            StartSeen seen = runStartToFirstScreen(harness, *app);
            EXPECT_TRUE(seen.reachedFirstScreen) << "top: " << AppHarness::className(harness.topScreen());
            // What the first visits read: the viewed stocks and the message store, as the screens open them.
            const size_t stocks = KAVStock::historyStocks().size();
            XiaoXiMessageStore::checkDB();
            const size_t messages = XiaoXiMessageStore::queryTable(XiaoXiMessageStore::Table::System).size();
            harness.runUntilIdle();
            for (auto& notice : noticesShown())
                seen.notices.push_back(notice);
            harness.dismissAlerts();

            const auto what = noticeName(name);
            std::vector<std::string> expected;
            // An emptied store file opens as a new database: nothing to tell, it starts empty.
            const bool emptyStoreIsNew = name == XiaoXiMessageStore::kFileName && harm == Harm::Emptied;
            if (what && harm != Harm::Deleted && !emptyStoreIsNew)
                expected.push_back("系统提示:读取" + *what + path + "失败，文件已损坏，已恢复为初始状态");
            EXPECT_EQ(seen.notices, expected);

            // Everything the other files held is still there.
            if (name != KAVUserDefoult::kArchiveFile)
                EXPECT_EQ(KAVUserDefoult::standerDefoult().getIntForKey("defoult font size"), 20);
            if (name != "com.talvex.app.plist")
                EXPECT_EQ(NSUserDefaults::standardUserDefaults().stringForKey("some preference"), "kept");
            if (name != "KAVStocksDB.plist")
                EXPECT_EQ(stocks, 1u);
            const int64_t position = KAVUserDefoult::standerDefoult().getIntForKey("Msg_System_ID");
            if (name != XiaoXiMessageStore::kFileName)
                EXPECT_EQ(messages, 3u);
            else
                EXPECT_EQ(position, 0) << "a store that starts empty asks the server for every message again";
            if (name != XiaoXiMessageStore::kFileName && name != KAVUserDefoult::kArchiveFile)
                EXPECT_EQ(position, 3);
            EXPECT_TRUE(KAVTree::menuTree());
        }
    }
    fs::remove_all(snapshot);
}

} // namespace
