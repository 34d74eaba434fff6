/*
 * Exercises the defaults store against its file: typed reads, changes that outlive a reset,
 * missing and damaged files, refused writes and writes that are skipped. standardUserDefaults
 * hands out one shared store, and resetForTesting drops it so that the next call loads the file
 * again, which is how the tests play a restart. A reference taken before a reset must not be used
 * after it, so the tests fetch the store anew each time.
 */
#include "platform/foundation/NSFileManager.h"
#include "platform/foundation/NSUserDefaults.h"
#include "TempHome.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

class NSUserDefaultsTest : public ::testing::Test {
protected:
    void SetUp() override { NSUserDefaults::resetForTesting(); }
    void TearDown() override { NSUserDefaults::resetForTesting(); }
    // As a member it is built before SetUp and destroyed after TearDown, so the store is dropped
    // at both ends while the temporary home still exists.
    TempHome home;
};

TEST_F(NSUserDefaultsTest, AbsentKeysAnswerZeroAndNothing)
{
    auto& d = NSUserDefaults::standardUserDefaults();
    EXPECT_EQ(d.integerForKey("KAVConfig.plist"), 0);
    EXPECT_FALSE(d.boolForKey("x"));
    EXPECT_EQ(d.doubleForKey("x"), 0.0);
    EXPECT_EQ(d.stringForKey("x"), std::nullopt);
    EXPECT_EQ(d.arrayForKey("x"), std::nullopt);
    EXPECT_TRUE(d.objectForKey("x").isNull());

    d.setObject("8002", "SEVER_PORT");
    d.setInteger(7, "n");
    EXPECT_EQ(d.integerForKey("SEVER_PORT"), 8002);  // text read as a number
    EXPECT_EQ(d.stringForKey("n"), "7");              // number read as text
    EXPECT_EQ(d.arrayForKey("SEVER_PORT"), std::nullopt);
    // A null inside an array makes the whole value unacceptable: the call answers false and the
    // key stays absent.
    EXPECT_FALSE(d.setObject(ValueArray { 1, Value() }, "bad"));
    EXPECT_TRUE(d.objectForKey("bad").isNull());
}

TEST_F(NSUserDefaultsTest, SurvivesARestartAndClearsKeyByKey)
{
    {
        auto& d = NSUserDefaults::standardUserDefaults();
        d.setObject("veslinge", "veslin-shezhi");
        d.setBool(true, "flag");
        d.setDouble(2.5, "ratio");
        d.setObject(ValueArray { ValueDictionary { { "code", "600000" }, { "qty", 100 } } }, "RMQTMyHoldStoreKey");
        d.setObject(Bytes { 1, 2 }, "blob");
        // Set and removed before the restart, so the removal has to reach the file too; otherwise
        // "gone" would come back as 3.
        d.setInteger(3, "gone");
        d.removeObjectForKey("gone");
    }
    NSUserDefaults::resetForTesting();  // a new process reading the same file
    auto& d = NSUserDefaults::standardUserDefaults();
    EXPECT_EQ(d.stringForKey("veslin-shezhi"), "veslinge");
    EXPECT_TRUE(d.boolForKey("flag"));
    EXPECT_EQ(d.doubleForKey("ratio"), 2.5);
    EXPECT_EQ((*d.arrayForKey("RMQTMyHoldStoreKey"))[0]["qty"].toInt(), 100);
    EXPECT_EQ(d.dataForKey("blob"), (Bytes { 1, 2 }));
    EXPECT_TRUE(d.objectForKey("gone").isNull());

    for (auto& key : d.dictionaryRepresentation().keys())
        d.removeObjectForKey(key);
    EXPECT_TRUE(d.synchronize());
    NSUserDefaults::resetForTesting();
    // Empty after a reload, which shows that the removals reached the disk and not just memory.
    EXPECT_TRUE(NSUserDefaults::standardUserDefaults().dictionaryRepresentation().empty());
}

TEST_F(NSUserDefaultsTest, ACorruptFileStartsEmpty)
{
    // Copied into a string, because the store that gave the path is reset before the path is used.
    std::string path = NSUserDefaults::standardUserDefaults().filePath();
    EXPECT_FALSE(NSUserDefaults::standardUserDefaults().startedFromDamagedFile()) << "no file is no damage";
    EXPECT_TRUE(NSUserDefaults::standardUserDefaults().startedWithoutFile());
    NSUserDefaults::resetForTesting();
    // Written while no store is loaded, so the next call to standardUserDefaults has to read these
    // bytes.
    ASSERT_TRUE(NSFileManager::defaultManager().createFileAtPath(path, "not a property list"));
    EXPECT_TRUE(NSUserDefaults::standardUserDefaults().dictionaryRepresentation().empty());
    // A missing file and a damaged one both start empty; the two flags tell the cases apart.
    EXPECT_TRUE(NSUserDefaults::standardUserDefaults().startedFromDamagedFile());
    EXPECT_FALSE(NSUserDefaults::standardUserDefaults().startedWithoutFile());
    // Saving a value puts a readable file in place of the damaged one, so the next load finds 1.
    NSUserDefaults::standardUserDefaults().setInteger(1, "k");
    NSUserDefaults::resetForTesting();
    EXPECT_EQ(NSUserDefaults::standardUserDefaults().integerForKey("k"), 1);
    EXPECT_FALSE(NSUserDefaults::standardUserDefaults().startedWithoutFile());
}

TEST_F(NSUserDefaultsTest, AChangeTheDiskRefusedAnswersFalseAndLivesOnlyInThisRun)
{
    auto& d = NSUserDefaults::standardUserDefaults();
    ASSERT_TRUE(d.setObject(Value("kept"), "k"));
    NSFileManager::setReadOnlyFolderForTesting(home.path());
    // False says that the change is not on disk, yet memory has taken it: reads in this run answer
    // "lost".
    EXPECT_FALSE(d.setObject(Value("lost"), "k"));
    EXPECT_EQ(d.stringForKey("k"), std::optional<std::string>("lost"));
    EXPECT_FALSE(d.removeObjectForKey("k"));
    EXPECT_TRUE(d.removeObjectForKey("never there")) << "nothing to write";
    // There are still unwritten changes, so synchronize has to try the disk and fails as well.
    EXPECT_FALSE(d.synchronize());
    NSFileManager::setReadOnlyFolderForTesting("");
    // Writing is allowed again by now, yet "kept" comes back: the reset does not flush the pending
    // removal, and the failed writes left the old file whole.
    NSUserDefaults::resetForTesting();
    EXPECT_EQ(NSUserDefaults::standardUserDefaults().stringForKey("k"), std::optional<std::string>("kept"));
}

// Setting a key to the value it holds saves nothing to disk (the file keeps its inode); a new value is written.
// A store with nothing unwritten synchronizes without a write: a fresh one leaves no file.
TEST_F(NSUserDefaultsTest, SettingTheSameValueAgainLeavesTheFileAlone)
{
    auto& d = NSUserDefaults::standardUserDefaults();
    // Expects stat to succeed, so it can be called only once a first save has created the file.
    auto inode = [&] {
        struct stat info {};
        EXPECT_EQ(::stat(d.filePath().c_str(), &info), 0);
        return info.st_ino;
    };
    ASSERT_TRUE(d.synchronize());
    EXPECT_FALSE(NSFileManager::defaultManager().fileExistsAtPath(d.filePath()));
    EXPECT_EQ(NSFileManager::syncedWriteCount(d.filePath()), 0u);
    ASSERT_TRUE(d.setObject("8002", "SEVER_PORT"));
    auto first = inode();
    ASSERT_TRUE(d.setObject("8002", "SEVER_PORT"));
    ASSERT_TRUE(d.synchronize());
    EXPECT_EQ(inode(), first);
    ASSERT_TRUE(d.setObject("8003", "SEVER_PORT"));
    EXPECT_NE(inode(), first);
    // The two writes are the first "8002" and the later "8003"; the repeated set and the
    // synchronize after it add none.
    EXPECT_EQ(NSFileManager::syncedWriteCount(d.filePath()), 2u);
}
