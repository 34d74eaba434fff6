/*
 * Tests the file layer on real folders: a test that touches the disk first makes a TempHome, and
 * the paths it then uses lie under that home, or beside it in one case. Results are read back
 * through NSFileManager and, for permission bits and inodes, through stat itself. The path tests
 * are plain string work and need no folder. The read-only folder, the resource variable and the
 * main bundle belong to the whole process, so a test that changes one puts it back at its end. The
 * count of synced writes is shared too, and is therefore compared as a difference.
 */
#include "platform/foundation/NSBundle.h"
#include "platform/foundation/PathUtilities.h"
#include "TempHome.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

TEST(AppHome, FoldersLiveUnderTheHomeVariable)
{
    TempHome home;
    EXPECT_EQ(AppHome::root(), home.path());
    EXPECT_EQ(AppHome::documents(), home.path() + "/Documents");
    EXPECT_EQ(AppHome::caches(), home.path() + "/Library/Caches");
    EXPECT_EQ(AppHome::preferences(), home.path() + "/Library/Preferences");
    bool isDirectory = false;
    // The test has created nothing itself, yet the caches folder must already be there and be a
    // folder.
    EXPECT_TRUE(NSFileManager::defaultManager().fileExistsAtPath(AppHome::caches(), &isDirectory));
    EXPECT_TRUE(isDirectory);
}

TEST(NSFileManager, AtomicWritesAndFolderOperations)
{
    TempHome home;
    auto& files = NSFileManager::defaultManager();
    std::string docs = AppHome::documents();
    std::string file = stringByAppendingPathComponent(docs, "a.plist");
    ASSERT_TRUE(files.createFileAtPath(file, "first"));
    // Writing over an existing file replaces both its bytes and its permission bits, here with
    // 0600.
    ASSERT_TRUE(files.createFileAtPath(file, std::string_view("second"), 0600));
    EXPECT_EQ(files.contentsAtPath(file), bytesFromString("second"));
    struct stat st {};
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    // The mask drops the file-type bits that st_mode also carries.
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    // Writing a file does not create the folder it is missing; that takes createDirectoryAtPath,
    // which below makes both levels of sub/deeper in one call.
    EXPECT_FALSE(files.createFileAtPath(docs + "/missing/x", "y"));
    EXPECT_FALSE(files.contentsAtPath(docs + "/nothing"));
    EXPECT_FALSE(files.contentsAtPath(docs));  // a folder is no file

    ASSERT_TRUE(files.createDirectoryAtPath(docs + "/sub/deeper"));
    ASSERT_TRUE(files.createFileAtPath(docs + "/sub/deeper/p.png", "img"));
    EXPECT_EQ(*files.contentsOfDirectoryAtPath(docs), (std::vector<std::string> { "a.plist", "sub" }));
    // The listing above stays at one level, while this one goes all the way down. Its paths are
    // relative to docs, and a folder comes before what it holds.
    EXPECT_EQ(files.subpathsAtPath(docs), (std::vector<std::string> { "a.plist", "sub", "sub/deeper", "sub/deeper/p.png" }));
    EXPECT_FALSE(files.copyItemAtPath(file, docs + "/sub/deeper/p.png"));  // target exists
    EXPECT_TRUE(files.copyItemAtPath(file, docs + "/copy"));
    // Takes the folder with everything in it. The second call fails because nothing is left to
    // remove.
    EXPECT_TRUE(files.removeItemAtPath(docs + "/sub"));
    EXPECT_FALSE(files.removeItemAtPath(docs + "/sub"));
    EXPECT_EQ(*files.contentsOfDirectoryAtPath(docs), (std::vector<std::string> { "a.plist", "copy" }));
    EXPECT_FALSE(files.contentsOfDirectoryAtPath(docs + "/none"));
}

// A save repeated with nothing changed costs no write and no flush; any change of bytes or bits is written
// whole. A rewrite renames a new file over the old, so the inode tells whether anything was written.
TEST(NSFileManager, AWriteOfWhatTheFileHoldsAlreadyWritesNothing)
{
    TempHome home;
    auto& files = NSFileManager::defaultManager();
    std::string file = stringByAppendingPathComponent(AppHome::documents(), "settings.plist");
    auto inode = [&] {
        struct stat st {};
        // EXPECT and not ASSERT: a failing ASSERT returns without a value, which a lambda that
        // returns the inode cannot do.
        EXPECT_EQ(::stat(file.c_str(), &st), 0);
        return st.st_ino;
    };
    ASSERT_TRUE(files.createFileAtPath(file, "same", 0600));
    struct Case { const char* what; std::string_view contents; unsigned mode; bool written; };
    // The order matters, as each row starts from the bytes and bits the row before it left. "sane"
    // differs from the file only in its bytes because the second row had already set 0644.
    Case cases[] = {
        { "same bytes, same bits", "same", 0600, false },
        { "same bytes, other bits", "same", 0644, true },
        { "same length, other bytes", "sane", 0644, true },
        { "longer", "sane!", 0644, true },
        { "shorter", "san", 0644, true },
        { "empty", "", 0644, true },
        { "empty again", "", 0644, false },
    };
    for (auto& c : cases) {
        auto before = inode();
        const uint64_t flushes = NSFileManager::syncedWriteCount(file), all = NSFileManager::syncedWriteCount();
        ASSERT_TRUE(files.createFileAtPath(file, c.contents, c.mode)) << c.what;
        EXPECT_EQ(inode() != before, c.written) << c.what;
        // The flushes a bench counts: one per write that reached the disk, of this file and of all.
        EXPECT_EQ(NSFileManager::syncedWriteCount(file) - flushes, c.written ? 1u : 0u) << c.what;
        // The total may also count writes to other files, so it has to grow at least as much as
        // this file's own count, not by exactly the same.
        EXPECT_GE(NSFileManager::syncedWriteCount() - all, NSFileManager::syncedWriteCount(file) - flushes) << c.what;
        EXPECT_EQ(files.contentsAtPath(file), bytesFromString(c.contents)) << c.what;
        struct stat st {};
        ASSERT_EQ(::stat(file.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, c.mode) << c.what;
    }

    // A file removed behind the writer's back is written again; a read-only disk refuses even the same bytes.
    ASSERT_TRUE(files.removeItemAtPath(file));
    // The contents equal what the last row wrote, so only the missing file can tell the writer
    // that there is something to do.
    ASSERT_TRUE(files.createFileAtPath(file, "", 0644));
    EXPECT_TRUE(files.fileExistsAtPath(file));
    NSFileManager::setReadOnlyFolderForTesting(AppHome::documents());
    const uint64_t flushes = NSFileManager::syncedWriteCount(file);
    EXPECT_FALSE(files.createFileAtPath(file, "", 0644));
    EXPECT_EQ(NSFileManager::syncedWriteCount(file), flushes);
    // The setting is static and would otherwise still refuse writes in the tests that follow.
    NSFileManager::setReadOnlyFolderForTesting("");
}

TEST(PathUtilities, ComponentsAndSafeNames)
{
    // A slash already at the end is not doubled, and below, an empty base adds no leading slash
    // that would make the path absolute.
    EXPECT_EQ(stringByAppendingPathComponent("/a/b/", "c.png"), "/a/b/c.png");
    EXPECT_EQ(stringByAppendingPathComponent("", "c"), "c");
    EXPECT_EQ(lastPathComponent("/a/b.tar.gz"), "b.tar.gz");
    EXPECT_EQ(pathExtension("/a/b.tar.gz"), "gz");
    // A dot that begins the name marks no extension; in b.tar.gz above, only the part after the
    // last dot counts.
    EXPECT_EQ(pathExtension("/a/.hidden"), "");
    EXPECT_EQ(stringByDeletingPathExtension("/a/b.png"), "/a/b");
    EXPECT_EQ(stringByDeletingLastPathComponent("/a/b"), "/a");
    struct Case { const char* in; const char* out; };
    // The result is always a single name: "../../etc/passwd" loses its slashes and leading dots
    // and becomes "etcpasswd". A name with nothing left, such as "..", becomes "_", while inner
    // dots and Chinese letters stay.
    Case cases[] = { { "../../etc/passwd", "etcpasswd" }, { "..", "_" }, { "", "_" }, { "a\nb\\c", "abc" },
        { ".hidden.png", "hidden.png" }, { "行情.png", "行情.png" } };
    for (auto& c : cases)
        EXPECT_EQ(safePathComponent(c.in), c.out) << c.in;
    // size() counts bytes, so the limit of 200 is in bytes and not in characters.
    EXPECT_LE(safePathComponent(std::string(300, 'x')).size(), 200u);
}

TEST(NSBundle, ResourcesFromTheVariable)
{
    TempHome home;
    ::setenv("TALVEX_RESOURCES", home.path().c_str(), 1);
    // Reset after the variable is set, so the main bundle made next takes its folder from it. The
    // reset at the end keeps later tests from getting a bundle that points into this temporary
    // home.
    NSBundle::resetForTesting();
    ASSERT_TRUE(NSFileManager::defaultManager().createFileAtPath(home.path() + "/defaultcfg.plist", "x"));
    EXPECT_EQ(NSBundle::mainBundle().pathForResource("defaultcfg", "plist"), home.path() + "/defaultcfg.plist");
    // The extension may come inside the name with an empty type; both forms find the same file.
    EXPECT_EQ(NSBundle::mainBundle().pathForResource("defaultcfg.plist", ""), home.path() + "/defaultcfg.plist");
    EXPECT_EQ(NSBundle::mainBundle().pathForResource("absent", "plist"), std::nullopt);
    EXPECT_EQ(NSBundle::mainBundle().bundleIdentifier(), "com.talvex.app");
    ::unsetenv("TALVEX_RESOURCES");
    NSBundle::resetForTesting();
}

TEST(NSFileManager, AReadOnlyFolderFailsEveryWriteBeneathItAndKeepsTheOldContent)
{
    TempHome home;
    auto& files = NSFileManager::defaultManager();
    std::string docs = AppHome::documents();
    std::string file = stringByAppendingPathComponent(docs, "a.plist");
    ASSERT_TRUE(files.createFileAtPath(file, "kept"));
    // Given with a slash at the end, which must not change which paths count as beneath it; the
    // target file lies one folder further down.
    NSFileManager::setReadOnlyFolderForTesting(home.path() + "/");
    EXPECT_FALSE(files.createFileAtPath(file, "lost"));
    EXPECT_FALSE(files.createFileAtPath(docs + "/new", "lost"));
    EXPECT_EQ(files.contentsAtPath(file), bytesFromString("kept"));
    EXPECT_FALSE(files.fileExistsAtPath(docs + "/new"));
    // A folder whose name only begins with the read-only one is another folder.
    ASSERT_TRUE(files.createDirectoryAtPath(home.path() + "-other"));
    // With a home of /tmp/h, /tmp/h-other shares the first letters but is no child of it. This
    // folder lies outside the temporary home, so the test removes it itself.
    EXPECT_TRUE(files.createFileAtPath(home.path() + "-other/x", "y"));
    EXPECT_TRUE(files.removeItemAtPath(home.path() + "-other"));
    NSFileManager::setReadOnlyFolderForTesting("");
    EXPECT_TRUE(files.createFileAtPath(file, "written"));
    EXPECT_EQ(files.contentsAtPath(file), bytesFromString("written"));
    // No temporary file is left beside the target, written or not.
    EXPECT_EQ(*files.contentsOfDirectoryAtPath(docs), (std::vector<std::string> { "a.plist" }));
}
