/*
 * Checks the shared helper functions behind the screens: watch-list edits and their fading
 * messages, read-news marks, the main navigation stack, fonts, the clock reading and saving of
 * user data. Each test gets a key window, where the messages appear as labels, and a harness that
 * supplies the clock and home folder. Watch lists are arrays in the settings singleton, one per
 * group, and resetting that singleton makes the next access read the saved file. This is how the
 * tests tell what reached the disk from what is only in memory.
 */
#include "tests/support/AppHarness.h"

#include "network/DocumentsPath.h"
#include "network/KAVMainNavigation.h"
#include "network/KAVParamter.h"
#include "network/KAVStock.h"
#include "network/KAVUIFactory.h"
#include "network/KAVUserDefoult.h"
#include "network/QuoteColors.h"
#include "network/SharedFunctions.h"
#include "network/WatchLists.h"
#include "platform/foundation/NSFileManager.h"
#include "platform/foundation/NSTimeZone.h"
#include "platform/ui/UIAlertView.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UIWindow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// The shared functions with a key window for their messages and fresh request-core singletons.
class SharedUI : public ::testing::Test {
protected:
    // Members are built before this body runs, so the harness is already in place when the
    // singletons are reset. The window must be key before a helper shows a message.
    SharedUI()
    {
        KAVUserDefoult::resetForTesting();
        KAVStock::resetForTesting();
        window = std::make_shared<UIWindow>();
        window->setRootViewController(std::make_shared<UIViewController>());
        window->makeKeyAndVisible();
    }
    // This body runs before the members are destroyed, so the singletons are let go while the
    // harness still exists. The navigation provider goes too, since it holds a navigation
    // controller.
    ~SharedUI() override
    {
        KAVMainNavigation::resetForTesting();
        KAVUserDefoult::resetForTesting();
        KAVStock::resetForTesting();
    }
    // The fading message the last call showed; the clock then runs until it is gone.
    std::string message()
    {
        // The box is already fading (its alpha animates to 0 at once), so its label is looked up directly.
        auto labels = [this] {
            // A message is a box added straight to the window with its label one level inside, so
            // exactly those two levels are searched.
            std::vector<std::shared_ptr<UILabel>> found;
            for (auto& box : window->subviews()) {
                for (auto& view : box->subviews()) {
                    if (auto label = std::dynamic_pointer_cast<UILabel>(view))
                        found.push_back(label);
                }
            }
            return found;
        };
        auto shown = labels();
        // The text is read before the clock moves, because the label is removed once the fade
        // ends. With no label the result is empty, which callers use to check that nothing was
        // said.
        std::string last = shown.empty() ? "" : shown.back()->text();
        harness.wait(3);
        // Confirms the window is clear, so the next call can't pick up an old message.
        EXPECT_TRUE(labels().empty());
        return last;
    }
    // A group that was not stored reads as an empty array, so comparisons need no separate check
    // for absence.
    static ValueArray group(const char* key) { return KAVUserDefoult::standerDefoult().getArrayForKey(key).value_or(ValueArray {}); }
    static void setGroup(const char* key, ValueArray entries) { KAVUserDefoult::standerDefoult().setArray(std::move(entries), key); }

    // Declared before the window, so it is destroyed after it.
    AppHarness harness;
    std::shared_ptr<UIWindow> window;
};

TEST_F(SharedUI, WatchListCallsAndTheirMessages)
{
    auto& settings = KAVUserDefoult::standerDefoult();
    // The setting "your selected" holds the key of the current group, here the third one.
    // Additions go there.
    settings.setString("your stocks2", "your selected");
    setGroup("your stocks", { "600000.1.1" });
    setGroup("your stocks1", { "NONE", "0700.3.1", "000001.2.1" });
    setGroup("your stocks2", {});

    struct Case {
        const char* call;
        std::string code;
        bool expected;
        std::string message;
    };
    // The cases run in order on the same lists and depend on each other: 600036 is added and then
    // refused as a duplicate, and 600000 is added to the current group before one copy is removed.
    // Codes of 2 and 7 characters are refused before the lists are searched.
    const Case cases[] = {
        { "add", "12", false, "非法股票代码！" },
        { "add", "1234567", false, "非法股票代码！" },
        { "add", "600036", true, "新增自选股成功！" },
        { "add", "600036", false, "此股票已存在！" },
        { "add", "600000", true, "新增自选股成功！" },   // group 0 holds it, the current group does not
        { "remove", "12", false, "非法股票代码！" },
        { "remove", "600000", true, "删除自选股成功！" }, // group 0 first
        { "remove", "000001", false, "此股票不存在！" },  // only in an inactive group
        { "remove", "999999", false, "此股票不存在！" },
    };
    for (auto& c : cases) {
        // The stored entry for 000001 has market 2, so the removal asks for that market; otherwise
        // it would fail for the wrong reason.
        bool result = std::string(c.call) == "add" ? addStockToWatchList(c.code, 1, 1) : removeStockFromWatchLists(c.code, c.code == "000001" ? 2 : 1, 1);
        EXPECT_EQ(result, c.expected) << c.call << " " << c.code;
        EXPECT_EQ(message(), c.message) << c.call << " " << c.code;
    }
    // New entries go to the front, so 600000, added last, precedes 600036. The removal took the
    // copy in group 0 and left this one.
    EXPECT_EQ(group("your stocks2"), (ValueArray { "600000.1.1", "600036.1.1" }));
    EXPECT_EQ(group("your stocks"), ValueArray {});

    // Membership counts inactive groups too, but only for codes of 5 or 6 characters.
    EXPECT_TRUE(isStockInWatchLists("000001", 2, 1));
    EXPECT_TRUE(isStockInWatchLists("600036", 1, 1));
    // The market is part of the match: 600036 is stored with market 1, so market 2 does not find
    // it.
    EXPECT_FALSE(isStockInWatchLists("600036", 2, 1));
    // The entry 0700.3.1 is in a group, yet its four-character code makes the answer false.
    EXPECT_FALSE(isStockInWatchLists("0700", 3, 1));
    EXPECT_TRUE(removeStockFromWatchLists("0700", 3, 1) == false); // inactive group: not removed
    // Runs the clock past whatever the refused removal showed.
    message();

    // Additions are saved to the file; removals wait for the next save.
    KAVUserDefoult::resetForTesting();
    EXPECT_EQ(group("your stocks2"), (ValueArray { "600000.1.1", "600036.1.1" }));
    // The last save came with the addition of 600000, before its removal from group 0, so the file
    // still has the old entry.
    EXPECT_EQ(group("your stocks"), (ValueArray { "600000.1.1" }));
}

TEST_F(SharedUI, AnAddTheDiskRefusedIsToldOnceAndNeverAsASuccess)
{
    auto& settings = KAVUserDefoult::standerDefoult();
    setGroup("your stocks", {});
    // Makes writes under the home folder fail while the settings in memory keep working.
    NSFileManager::setReadOnlyFolderForTesting(harness.homeDirectory());
    const std::string notice = "写入设置文件" + settings.archivePath() + "失败，请检查次目录是否具有读写权限";
    for (const char* code : { "600036", "600037" }) {
        SCOPED_TRACE(code);
        // The call reports true because the entry is in the list in memory, but the success
        // message is held back as the save failed.
        EXPECT_TRUE(addStockToWatchList(code, 1, 1));
        EXPECT_EQ(message(), "");
        auto alert = harness.alertTexts();
        // The first failure of the run is told; the second adds nothing to say.
        if (std::string(code) == "600036") {
            ASSERT_TRUE(alert);
            EXPECT_EQ(alert->message, notice);
            // Closes the alert so that the second pass would see a new one if it were raised.
            harness.dismissAlerts();
        } else {
            EXPECT_FALSE(alert);
        }
    }
    EXPECT_EQ(group("your stocks"), (ValueArray { "600037.1.1", "600036.1.1" })) << "kept for this run";
    // The block is static state and would outlast this test, so it is lifted here. The reset then
    // drops the entries in memory, and reading again shows that neither addition was saved.
    NSFileManager::setReadOnlyFolderForTesting("");
    KAVUserDefoult::resetForTesting();
    EXPECT_EQ(group("your stocks"), ValueArray {});
}

TEST_F(SharedUI, WatchListGroupLimit)
{
    auto& settings = KAVUserDefoult::standerDefoult();
    settings.setString("not a group", "your selected"); // names no group: the first group is used
    // Fills the group to 54 entries, 600100 to 600153, one short of the limit: the next addition
    // makes 55 and the one after it is refused.
    ValueArray full;
    for (int i = 0; i < 54; ++i)
        full.push_back(Value(std::to_string(600100 + i) + ".1.1"));
    setGroup("your stocks", full);
    EXPECT_TRUE(addStockToWatchList("000002", 2, 1));
    EXPECT_EQ(message(), "新增自选股成功！");
    EXPECT_EQ(group("your stocks").size(), 55u);
    EXPECT_EQ(group("your stocks")[0], Value("000002.2.1"));
    EXPECT_FALSE(addStockToWatchList("000003", 2, 1));
    EXPECT_EQ(message(), "很抱歉，自选股最多只能添加55个！");
    EXPECT_EQ(group("your stocks").size(), 55u);
    // Falling back to the first group must not create a list under the unknown name.
    EXPECT_TRUE(settings.getValueForKey("not a group").isNull());
}

TEST_F(SharedUI, ReadNewsMarks)
{
    EXPECT_FALSE(isNewsRead("n1"));
    // The result tells whether the mark is new, so the second call with the same id gives false.
    EXPECT_TRUE(markNewsRead("n1"));
    EXPECT_TRUE(isNewsRead("n1"));
    EXPECT_FALSE(markNewsRead("n1"));
    // Asking about an absent id is quietly false, whereas marking one raises an alert.
    EXPECT_FALSE(isNewsRead(std::nullopt));
    EXPECT_TRUE(UIAlertView::visibleAlerts().empty());

    EXPECT_FALSE(markNewsRead(std::nullopt));
    auto alerts = UIAlertView::visibleAlerts();
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0]->title(), "非法ID！");
    EXPECT_EQ(alerts[0]->message(), "");
    EXPECT_EQ(alerts[0]->numberOfButtons(), 1);
    EXPECT_EQ(alerts[0]->buttonTitleAtIndex(0), "确定");

    // The list holds at most 1000 ids. Marking one more starts it over with just the new id, so
    // the older marks are forgotten.
    ValueArray thousand;
    for (int i = 0; i < 1000; ++i)
        thousand.push_back(Value("id" + std::to_string(i)));
    KAVUserDefoult::standerDefoult().setArray(thousand, "you readed");
    EXPECT_TRUE(markNewsRead("new"));
    EXPECT_EQ(KAVUserDefoult::standerDefoult().getArrayForKey("you readed"), (ValueArray { "new" }));
}

TEST_F(SharedUI, CentreStackHelpers)
{
    auto screen = [](const char* title) {
        auto s = std::make_shared<UIViewController>();
        s->setTitle(title);
        return s;
    };
    auto titles = [](const UINavigationController& n) {
        std::vector<std::string> out;
        for (auto& s : n.viewControllers())
            out.push_back(s->title());
        return out;
    };
    // Nothing installed yet: the helpers do nothing.
    pushControllerOnMainNavigation(screen("x"));
    popToRootOnMainNavigation();

    auto root = screen("root");
    auto navigation = std::make_shared<UINavigationController>(root);
    window->setRootViewController(navigation);
    // The helpers ask this function for the navigation controller. The lambda keeps it alive until
    // the fixture resets the provider.
    KAVMainNavigation::setProvider([navigation] { return navigation; });

    auto a = screen("a");
    pushControllerOnMainNavigation(a);
    pushControllerOnMainNavigation(screen("b"));
    EXPECT_EQ(titles(*navigation), (std::vector<std::string> { "root", "a", "b" }));
    // With an anchor: the new screen goes below it and the top is popped.
    insertControllerAndPop(screen("c"), a);
    EXPECT_EQ(titles(*navigation), (std::vector<std::string> { "root", "c", "a" }));
    // An anchor not on the stack: only the pop.
    insertControllerAndPop(screen("d"), screen("elsewhere"));
    EXPECT_EQ(titles(*navigation), (std::vector<std::string> { "root", "c" }));
    // With no anchor the new screen ends up on top and the others stay.
    insertControllerAndPop(screen("e"), nullptr);
    EXPECT_EQ(titles(*navigation), (std::vector<std::string> { "root", "c", "e" }));
    // A count of zero leaves the stack alone; a count of one removes the top screen.
    popControllersOnMainNavigation(0);
    EXPECT_EQ(navigation->viewControllers().size(), 3u);
    popControllersOnMainNavigation(1);
    EXPECT_EQ(titles(*navigation), (std::vector<std::string> { "root", "c" }));
    harness.wait(1);
    pushControllerOnMainNavigation(screen("f"));
    popToRootOnMainNavigation();
    EXPECT_EQ(titles(*navigation), (std::vector<std::string> { "root" }));
}

}

namespace {

TEST_F(SharedUI, FontsTimeAndSavingUserData)
{
    // The first-run size is 17.
    EXPECT_EQ(getDefaultFont(), UIFont::fontWithName("Arial", 17));
    // The small font is two points below the chosen size: 17 gives 15, and 20 gives 18.
    EXPECT_EQ(getDefaultSmallFont(), UIFont::fontWithName("Arial", 15));
    KAVUserDefoult::standerDefoult().setFloat(20, "defoult font size");
    EXPECT_EQ(getDefaultSmallFont().pointSize(), 18);

    // 09:30 in Shanghai on the harness's clock; 09:05 five-and-twenty minutes earlier.
    NSTimeZone::setDefaultTimeZone(NSTimeZone::timeZoneForSecondsFromGMT(8 * 3600));
    // The time is packed as hour times 100 plus minute: 9 * 100 + 30 is 930, and 09:05 gives 905
    // with no leading zero.
    EXPECT_EQ(getCurrentTimeHHmm(), 930);
    harness.clock().setNow(ManualClock::defaultStart - 25 * 60);
    EXPECT_EQ(getCurrentTimeHHmm(), 905);
    // The default zone is shared by the process, so it is put back for later tests.
    NSTimeZone::resetForTesting();

    // saveUserData writes the settings and, once it holds a stock, the viewed-stock history.
    KAVUserDefoult::standerDefoult().setString("13800138000", "your phone number");
    saveUserData();
    // An empty history writes no file.
    EXPECT_FALSE(NSFileManager::defaultManager().fileExistsAtPath(applicationDataFolder() + "/KAVStocksDB.plist"));
    KAVStock::historyStocks().push_back(std::make_shared<KAVStock>("600000", "浦发银行", 1, 1));
    saveUserData();
    // Both resets are needed: they drop the values in memory, so the checks below read what
    // saveUserData wrote.
    KAVUserDefoult::resetForTesting();
    KAVStock::resetForTesting();
    EXPECT_EQ(KAVUserDefoult::standerDefoult().getStringForKey("your phone number"), "13800138000");
    ASSERT_EQ(KAVStock::historyStocks().size(), 1u);
    EXPECT_EQ(KAVStock::historyStocks()[0]->code(), "600000");
}

}

namespace {

TEST_F(SharedUI, FactoryButtonAndWatchListMessageOnScreen)
{
    auto root = window->rootViewController();
    root->view()->setBackgroundColor(UIColor::rgb255(25, 25, 25));
    auto button = KAVUIFactory::buttonWithFrame(CGRectMake(20, 100, 280, 40), "确定", UIColor::blackColor(),
        UIImage::imageNamed("yellow_popup"), UIImage::imageNamed("yellow_popup_pressed"), true);
    root->view()->addSubview(button);
    // Lays a 30 percent blue over the image at 80 by 40, the size of the view that shows it, so no
    // scaling is involved.
    auto tinted = std::make_shared<UIImageView>(makeTintedImage(UIImage::imageNamed("stocklist_bg_red"), UIColor::rgb255(0, 0, 255, 0.3), 80, 40));
    tinted->setFrame(CGRectMake(20, 160, 80, 40));
    root->view()->addSubview(tinted);
    // Called for its message, which becomes part of the picture.
    addStockToWatchList("600000", 1, 1);
    harness.runUntilIdle();
    // The message as its fade begins.
    for (auto& view : window->subviews())
        view->setAlpha(1);
    // Checks that a picture was produced, not what it looks like.
    EXPECT_FALSE(harness.screenshot("shared-functions").empty());
    EXPECT_TRUE(harness.findButton("确定"));
}

}
