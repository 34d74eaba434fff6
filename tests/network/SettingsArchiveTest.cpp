#include "network/KAVUserDefoult.h"
#include "network/SharedFunctions.h"
#include "platform/foundation/NSFileManager.h"
#include "platform/foundation/NSPropertyListSerialization.h"
#include "platform/foundation/NSRunLoop.h"
#include "platform/foundation/NSUserDefaults.h"
#include "platform/foundation/SqliteDatabase.h"
#include "platform/ui/UIAlertView.h"
#include "tests/network/TempHome.h"
#include "tests/support/SettingsArchiveOnDisk.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>
#include <string>

namespace {

const ValueDictionary& firstRunSettings()
{
    static const ValueDictionary expected {
        { "all server", ValueDictionary {
                            { "Ostrel电信服务器", "127.0.0.2:8002" },
                            { "Ostrel移动服务器一", "127.0.0.3:8002" },
                            { "Ostrel移动服务器二", "127.0.0.4:8002" },
                            { "Ostrel联通服务器", "127.0.0.5:8002" },
                            { "电信服务器深圳一", "127.0.0.1:8002" },
                            { "电信服务器深圳二", "127.0.0.6:8002" },
                        } },
        { "the server you are using", "电信服务器深圳一" },
        { "save your trade account", true },
        { "Version_Second", -1 },
        { "InitCore_Second", -1 },
        { "net mode", 0 },
        { "fschart dj set", true },
        { "kx dj type", "" },
        { "auto refresh wait time 2g/3g/4g", 60 },
        { "auto refresh wait time wifi", 5 },
        { "defoult font size", 17 },
        { "defoult font name", "Arial" },
        { "StepForBS", 500 },
        { "your stocks1", ValueArray { "NONE" } },
        { "your stocks2", ValueArray { "NONE" } },
        { "your stocks3", ValueArray { "NONE" } },
        { "your stocks4", ValueArray { "NONE" } },
        { "your selected", "your stocks" },
        { "you readed", ValueArray { "" } },
        { "xiaoxireaded", ValueArray { "" } },
        { "mold", "不限" },
        { "statusjijin", "不限" },
        { "leveljijin", "不限" },
    };
    return expected;
}

// Key by key, so that a difference names the key (the archive keeps no key order).
void expectSameSettings(const ValueDictionary& actual, const ValueDictionary& expected)
{
    EXPECT_EQ(actual.size(), expected.size());
    for (auto& [key, value] : expected) {
        ASSERT_TRUE(actual.contains(key)) << key;
        EXPECT_EQ(actual.get(key), value) << key;
    }
}

std::optional<ValueDictionary> archiveOnDisk(const std::string& home)
{
    return settingsArchiveOnDisk(home + "/Documents/com.talvex.app/kavdb2.plist");
}

class SettingsArchive : public TempHomeTest { };

TEST_F(SettingsArchive, FirstRunWritesTheDefaultsAndANewProcessReadsThemBack)
{
    auto& settings = KAVUserDefoult::standerDefoult();
    EXPECT_EQ(&settings, &KAVUserDefoult::standerDefoult());
    expectSameSettings(settings.allSettings(), firstRunSettings());
    // Written once the loading turn ends, by the file writer.
    NSRunLoop::main().runUntilIdle();
    NSFileManager::waitForPendingWrites();
    auto onDisk = archiveOnDisk(home());
    ASSERT_TRUE(onDisk);
    expectSameSettings(*onDisk, firstRunSettings());
    // The archive names the customer's trade accounts: only its owner reads it.
    struct stat info {};
    ASSERT_EQ(::stat(settings.archivePath().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    // A separate run of this program over the same home folder reads the same settings.
    std::string self(4096, '\0');
    self.resize(static_cast<size_t>(std::max<ssize_t>(0, ::readlink("/proc/self/exe", self.data(), self.size()))));
    // The child runs its one test whichever shard this process is: the shard variables are not passed on.
    std::string command = "env -u GTEST_TOTAL_SHARDS -u GTEST_SHARD_INDEX '" + self + "' --gtest_also_run_disabled_tests"
        + " --gtest_filter=SettingsArchiveChild.DISABLED_ReadsTheFirstRunArchive >/dev/null 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0);
    EXPECT_TRUE(NSFileManager::defaultManager().fileExistsAtPath(home() + "/child-read-the-archive"));
}

// The settings are saved whole after each step of a start-up, mostly unchanged: an unchanged save leaves
// the archive as it is (same inode: nothing renamed over it), a changed one is written and read back.
TEST_F(SettingsArchive, AnUnchangedSaveWritesNothingAndAChangedOneIsWritten)
{
    auto& settings = KAVUserDefoult::standerDefoult();
    auto inode = [&] {
        struct stat info {};
        EXPECT_EQ(::stat(settings.archivePath().c_str(), &info), 0);
        return info.st_ino;
    };
    ASSERT_TRUE(settings.saveToFile());
    auto first = inode();
    ASSERT_TRUE(settings.saveToFile());
    EXPECT_EQ(inode(), first);

    settings.setString("changed", "veslin-test-key");
    ASSERT_TRUE(settings.saveToFile());
    EXPECT_NE(inode(), first);
    auto onDisk = archiveOnDisk(home());
    ASSERT_TRUE(onDisk);
    EXPECT_EQ(onDisk->get("veslin-test-key"), Value("changed"));
}

// Steps that nothing shows success for (start-up's defaults, a screen's flags) ask for a save: the archive
// is written once when the main loop's turn ends, with all of them; a later turn's change is written in its
// turn; saveToFile writes at once and takes a waiting change with it.
TEST_F(SettingsArchive, ChangesOfOneTurnMakeOneWriteWhenTheTurnEnds)
{
    auto& settings = KAVUserDefoult::standerDefoult();
    NSRunLoop::main().runUntilIdle();
    const std::string path = settings.archivePath();
    // The turn's write is made by the file writer: counted once it has landed.
    NSFileManager::waitForPendingWrites();
    const uint64_t before = NSFileManager::syncedWriteCount(path);
    auto written = [&] {
        NSFileManager::waitForPendingWrites();
        return NSFileManager::syncedWriteCount(path) - before;
    };

    for (int step = 0; step < 3; ++step) {
        settings.setInt(step, "veslin-step-" + std::to_string(step));
        settings.setNeedsSave();
    }
    EXPECT_TRUE(settings.hasPendingSave());
    EXPECT_FALSE(archiveOnDisk(home())->contains("veslin-step-0")) << "held until the turn ends";
    NSRunLoop::main().runUntilIdle();
    EXPECT_EQ(written(), 1u);
    EXPECT_FALSE(settings.hasPendingSave());
    for (int step = 0; step < 3; ++step)
        EXPECT_EQ(archiveOnDisk(home())->get("veslin-step-" + std::to_string(step)), Value(int64_t(step)));

    settings.setString("later", "veslin-later");
    settings.setNeedsSave();
    NSRunLoop::main().runUntilIdle();
    EXPECT_EQ(written(), 2u);
    EXPECT_EQ(archiveOnDisk(home())->get("veslin-later"), Value("later"));

    settings.setString("waiting", "veslin-waiting");
    settings.setNeedsSave();
    settings.setString("the user's", "veslin-user");
    ASSERT_TRUE(settings.saveToFile());
    EXPECT_EQ(written(), 3u);
    EXPECT_EQ(archiveOnDisk(home())->get("veslin-waiting"), Value("waiting"));
    NSRunLoop::main().runUntilIdle();
    EXPECT_EQ(written(), 3u) << "the posted write finds nothing left";
}

// A waiting change reaches the disk when the app stops before the turn ends (a test harness's end); a
// store merely forgotten, as by a crash, leaves the file as it was. A write that fails at the turn's end is told as saveToFile's failure is, and is not
// tried again behind the user's back: the change serves this run only.
TEST_F(SettingsArchive, AWaitingChangeSurvivesTheStoreAndAFailedOneIsTold)
{
    auto& settings = KAVUserDefoult::standerDefoult();
    NSRunLoop::main().runUntilIdle();
    settings.setString("crashed", "veslin-crashed");
    settings.setNeedsSave();
    KAVUserDefoult::resetForTesting();
    EXPECT_FALSE(archiveOnDisk(home())->contains("veslin-crashed"));
    KAVUserDefoult::standerDefoult().setString("kept", "veslin-kept");
    KAVUserDefoult::standerDefoult().setNeedsSave();
    KAVUserDefoult::writePendingSave();
    KAVUserDefoult::resetForTesting();
    EXPECT_EQ(archiveOnDisk(home())->get("veslin-kept"), Value("kept"));
    EXPECT_EQ(KAVUserDefoult::standerDefoult().getStringForKey("veslin-kept"), "kept");
    NSRunLoop::main().runUntilIdle();

    auto& next = KAVUserDefoult::standerDefoult();
    NSFileManager::setReadOnlyFolderForTesting(home());
    next.setString("lost", "veslin-lost");
    next.setNeedsSave();
    NSRunLoop::main().runUntilIdle();
    EXPECT_FALSE(next.hasPendingSave());
    EXPECT_EQ(next.getStringForKey("veslin-lost"), "lost");
    std::vector<std::string> told;
    for (auto& alert : UIAlertView::visibleAlerts())
        told.push_back(alert->message());
    EXPECT_EQ(told, std::vector<std::string> { "写入设置文件" + next.archivePath() + "失败，请检查次目录是否具有读写权限" });
    NSFileManager::setReadOnlyFolderForTesting("");
    KAVUserDefoult::resetForTesting();
    EXPECT_FALSE(KAVUserDefoult::standerDefoult().getStringForKey("veslin-lost"));
}

// Run only as the separate process of the test above, in its home folder.
TEST(SettingsArchiveChild, DISABLED_ReadsTheFirstRunArchive)
{
    auto& settings = KAVUserDefoult::standerDefoult();
    expectSameSettings(settings.allSettings(), firstRunSettings());
    if (!::testing::Test::HasFailure())
        NSFileManager::defaultManager().createFileAtPath(AppHome::root() + "/child-read-the-archive", std::string_view("ok"));
}

TEST_F(SettingsArchive, TypedGettersAndNil)
{
    auto& settings = KAVUserDefoult::standerDefoult();
    EXPECT_EQ(settings.getIntForKey("Msg_System_ID"), -1);
    EXPECT_EQ(settings.getFloatForKey("Msg_System_ID"), -1.0);
    EXPECT_FALSE(settings.getBoolForKey("first_use"));
    EXPECT_FALSE(settings.getStringForKey("your phone number"));
    EXPECT_EQ(settings.getFloatForKey("defoult font size"), 17.0);
    EXPECT_FALSE(settings.getArrayForKey("your selected"));
    EXPECT_FALSE(settings.getDictionaryForKey("your stocks1"));
    EXPECT_TRUE(settings.getDictionaryForKey("all server"));

    settings.setString("13800000000", "your phone number");
    settings.setString(std::nullopt, "your phone number");
    settings.setValue(Value(), "StepForBS");
    EXPECT_FALSE(settings.allSettings().contains("your phone number"));
    EXPECT_EQ(settings.getIntForKey("StepForBS"), -1);
}

TEST_F(SettingsArchive, FundFiltersSurviveAndMissingOnesComeBack)
{
    auto& settings = KAVUserDefoult::standerDefoult();
    settings.setString("股票型", "mold");
    settings.removeValueForKey("leveljijin");
    settings.saveToFile();
    resetSingletons();

    auto& next = KAVUserDefoult::standerDefoult();
    EXPECT_EQ(next.getStringForKey("mold"), "股票型");
    EXPECT_EQ(next.getStringForKey("leveljijin"), "不限");
    NSRunLoop::main().runUntilIdle();
    EXPECT_EQ(archiveOnDisk(home())->get("leveljijin"), Value("不限"));
}

TEST_F(SettingsArchive, AnArchiveCutShortStartsAsOnAFirstRunAndIsToldOnce)
{
    // A whole archive of an earlier run, then the first half of it, as a crash while writing in place leaves it.
    KAVUserDefoult::standerDefoult().setInt(20, "defoult font size");
    ASSERT_TRUE(KAVUserDefoult::standerDefoult().saveToFile());
    const std::string path = KAVUserDefoult::standerDefoult().archivePath();
    auto whole = NSFileManager::defaultManager().contentsAtPath(path);
    ASSERT_TRUE(whole);
    for (const Bytes& damaged : { Bytes(whole->begin(), whole->begin() + whole->size() / 2), bytesFromString("garbage") }) {
        ASSERT_TRUE(NSFileManager::defaultManager().createFileAtPath(path, damaged));
        resetSingletons();
        resetNotices();
        auto& settings = KAVUserDefoult::standerDefoult();
        expectSameSettings(settings.allSettings(), firstRunSettings());
        NSRunLoop::main().runUntilIdle();
        auto onDisk = archiveOnDisk(home());
        ASSERT_TRUE(onDisk) << "the fresh archive is written in its place";
        expectSameSettings(*onDisk, firstRunSettings());
        std::vector<std::string> told;
        for (auto& alert : UIAlertView::visibleAlerts())
            told.push_back(alert->message());
        EXPECT_EQ(told, std::vector<std::string> { "读取设置文件" + path + "失败，文件已损坏，已恢复为初始状态" });
    }
}

TEST_F(SettingsArchive, FirstRunCarriesTheOldPreferencesOver)
{
    auto& old = NSUserDefaults::standardUserDefaults();
    old.setInteger(1, "KAVConfig.plist");
    old.setInteger(30, "auto refresh wait time wifi");
    old.setInteger(42, "Client_ID");
    old.setObject("Heiti", "defoult font name");
    old.setObject(ValueArray { "600000.2.1" }, "your stocks");
    old.setObject(ValueArray {}, "fund you care");

    auto& settings = KAVUserDefoult::standerDefoult();
    EXPECT_EQ(settings.getIntForKey("auto refresh wait time wifi"), 30);
    EXPECT_EQ(settings.getIntForKey("Client_ID"), 42);
    EXPECT_EQ(settings.getStringForKey("defoult font name"), "Heiti");
    EXPECT_EQ(settings.getArrayForKey("your stocks"), (ValueArray { "600000.2.1" }));
    // Absent numbers and switches arrive as 0 and NO; absent texts and empty lists are not copied.
    EXPECT_EQ(settings.getIntForKey("auto refresh wait time 2g/3g/4g"), 0);
    EXPECT_EQ(settings.getIntForKey("Version_Second"), 0);
    EXPECT_EQ(settings.getValueForKey("fschart dj set"), Value(false));
    EXPECT_FALSE(settings.getStringForKey("your phone number"));
    EXPECT_FALSE(settings.getArrayForKey("fund you care"));
    // The first-run values are not set when old settings were found.
    EXPECT_FALSE(settings.getArrayForKey("your stocks1"));
    EXPECT_TRUE(settings.getBoolForKey("save your trade account"));

    // The reset carries them over again, the client id now as text.
    settings.setInt(9, "auto refresh wait time wifi");
    settings.changeDefoultSetting();
    EXPECT_EQ(settings.getIntForKey("auto refresh wait time wifi"), 30);
    EXPECT_EQ(settings.getValueForKey("Client_ID"), Value("42"));
}

class SettingsReset : public TempHomeTest {
protected:
    std::string documents() const { return home() + "/Documents"; }

    void makeMessageStore()
    {
        auto db = SqliteDatabase::open(documents() + "/msginfo.sqlite");
        ASSERT_TRUE(db);
        ASSERT_TRUE(db->exec("create table system_message (id integer primary key autoincrement, body text);"
                             "create table custom_message (id integer primary key autoincrement, body text);"
                             "create table other (x text);"
                             "insert into system_message (body) values ('a'), ('b');"
                             "insert into custom_message (body) values ('c');"
                             "insert into other values ('kept');"));
    }
    int64_t scalar(const std::string& sql)
    {
        auto db = SqliteDatabase::open(documents() + "/msginfo.sqlite");
        auto statement = db->prepare(sql);
        return statement && statement->step() == SqliteStatement::Step::Row ? statement->columnInt64(0) : -99;
    }
};

TEST_F(SettingsReset, RestoresDefaultsEmptiesMessagesAndDropsPictures)
{
    auto& settings = KAVUserDefoult::standerDefoult();
    settings.setArray({ "600000.2.1" }, "your stocks");
    settings.setArray({ "000001.1.2" }, "your stocks1");
    settings.setInt(0, "auto refresh wait time wifi");
    settings.setString("1234", "your trade account");
    settings.setInt(7, "Msg_System_ID");
    settings.saveToFile();

    makeMessageStore();
    auto& files = NSFileManager::defaultManager();
    files.createDirectoryAtPath(documents() + "/ad/img");
    for (const char* name : { "a.png", "ad/img/b.png", "c.PNG", "d.png.txt", "e.jpg" })
        files.createFileAtPath(documents() + "/" + name, std::string_view("x"));

    settings.changeDefoultSetting();
    EXPECT_EQ(settings.getArrayForKey("your stocks"), (ValueArray { "600000.2.1" }));
    EXPECT_EQ(settings.getArrayForKey("your stocks1"), (ValueArray { "NONE" }));
    EXPECT_EQ(settings.getIntForKey("auto refresh wait time wifi"), 5);
    EXPECT_EQ(settings.getStringForKey("your trade account"), "");
    EXPECT_EQ(settings.getStringForKey("your rzrq account"), "");

    EXPECT_FALSE(files.fileExistsAtPath(documents() + "/a.png"));
    EXPECT_FALSE(files.fileExistsAtPath(documents() + "/ad/img/b.png"));
    for (const char* kept : { "c.PNG", "d.png.txt", "e.jpg" })
        EXPECT_TRUE(files.fileExistsAtPath(documents() + "/" + kept)) << kept;

    EXPECT_EQ(scalar("select count(*) from system_message"), 0);
    EXPECT_EQ(scalar("select count(*) from custom_message"), 0);
    EXPECT_EQ(scalar("select count(*) from other"), 1);
    EXPECT_EQ(scalar("select seq from sqlite_sequence where name = 'system_message'"), 0);
    // The system messages start over with the emptied store.
    EXPECT_EQ(settings.getIntForKey("Msg_System_ID"), 0);

    // Not saved by the reset itself.
    EXPECT_EQ(archiveOnDisk(home())->get("auto refresh wait time wifi"), Value(0));
    settings.saveToFile();
    EXPECT_EQ(archiveOnDisk(home())->get("auto refresh wait time wifi"), Value(5));
}

TEST_F(SettingsReset, WithoutAMessageStoreCreatesNone)
{
    KAVUserDefoult::standerDefoult().changeDefoultSetting();
    EXPECT_FALSE(NSFileManager::defaultManager().fileExistsAtPath(documents() + "/msginfo.sqlite"));
}

TEST_F(SettingsArchive, LayoutMarkAndConfigurationCopy)
{
    auto& settings = KAVUserDefoult::standerDefoult();
    EXPECT_FALSE(settings.checkVer());
    settings.setString("gone", "the server you are using");
    settings.updateDefoult();
    EXPECT_TRUE(settings.checkVer());
    EXPECT_EQ(settings.getStringForKey("the server you are using"), "电信服务器深圳一");

    EXPECT_EQ(KAVUserDefoult::getConstantVersion(), "4.0.0");
    EXPECT_FALSE(KAVUserDefoult::getLocalPlistDefoult("bOpenServer"));
    EXPECT_EQ(KAVUserDefoult::getPath(), home() + "/Documents/defaultcfg.plist");
    EXPECT_TRUE(KAVUserDefoult::getDefaultcfgValue("Version").isNull());

    KAVUserDefoult::everyInstallTheCover();
    EXPECT_EQ(KAVUserDefoult::getDefaultcfgValue("Version"), Value("4.0.0"));
    // A new build's version reaches the copy; the user's switches in it stay.
    ASSERT_TRUE(KAVUserDefoult::setBOOLInfo(true, "bOpenServer"));
    ASSERT_TRUE(KAVUserDefoult::setInfo("3.9.0", "Version"));
    KAVUserDefoult::everyInstallTheCover();
    EXPECT_EQ(KAVUserDefoult::getDefaultcfgValue("Version"), Value("4.0.0"));
    EXPECT_EQ(KAVUserDefoult::getDefaultcfgValue("bOpenServer"), Value(true));
}

} // namespace
