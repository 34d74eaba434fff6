// talvex-keygen writes both halves of the key pair or neither: a path that cannot take its file leaves no
// new file at either path, nor a temporary one, and the message names the path at fault; two paths that
// name one file are refused before anything is written.
#include "tests/support/AppProcess.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Gives each test an empty folder of its own, named after the process so that test programs
// running side by side do not share one. It is removed before use as well as after, because a
// leftover from a killed run with the same process number would show up in left().
class KeyPairFilesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder = fs::temp_directory_path() / ("talvex-keygen-" + std::to_string(::getpid()));
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    void TearDown() override { fs::remove_all(folder); }

    // Runs the program once and gives its exit code: the tests expect 0 for a written pair, 1 for
    // a path that could not be written and 2 for paths refused beforehand. The checks on the start
    // of "err" need that file to hold the latest run's output alone.
    std::optional<int> keygen(const std::string& publicPath, const std::string& privatePath)
    {
        AppProcess process(TALVEX_KEYGEN_PROGRAM, { publicPath, privatePath, "256" }, (folder / "err").string(), (folder / "out").string());
        return process.waitForExit(120);
    }
    // The files left in the test's folder, its own output aside.
    std::vector<std::string> left()
    {
        std::vector<std::string> names;
        // Folders and links are listed as well as files. The iterator does not follow links to
        // folders by default, so "alias" appears once, without the contents of "keys" repeated
        // under it. Directory order is unspecified, hence the sort below.
        for (auto& entry : fs::recursive_directory_iterator(folder)) {
            const std::string name = entry.path().lexically_relative(folder).string();
            if (name != "err" && name != "out")
                names.push_back(name);
        }
        std::sort(names.begin(), names.end());
        return names;
    }

    fs::path folder;
};

}

TEST_F(KeyPairFilesTest, EitherPathUnwritableLeavesNeitherFile)
{
    fs::create_directories(folder / "taken");
    struct Case {
        const char* name;
        std::string publicPath;
        std::string privatePath;
        std::string atFault;
        std::vector<std::string> remaining;
    };
    const std::string pub = (folder / "pub.bin").string(), key = (folder / "key.txt").string();
    const Case cases[] = {
        { "the private half's folder missing", pub, (folder / "missing" / "key.txt").string(), (folder / "missing" / "key.txt").string(), { "taken" } },
        { "the public half's folder missing", (folder / "missing" / "pub.bin").string(), key, (folder / "missing" / "pub.bin").string(), { "taken" } },
        { "a folder where the public half goes", (folder / "taken").string(), key, (folder / "taken").string(), { "taken" } },
        { "a folder where the private half goes", pub, (folder / "taken").string(), (folder / "taken").string(), { "taken" } },
    };
    // The cases share one folder with no cleaning between them, so a file left behind by one run
    // would also fail the cases after it.
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(keygen(c.publicPath, c.privatePath), std::optional<int>(1));
        EXPECT_EQ(left(), c.remaining);
        const std::string errors = AppProcess::textOf((folder / "err").string());
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test; the reason after the colon is left open.
        EXPECT_EQ(errors.rfind("talvex-keygen: could not write " + c.atFault + ":", 0), 0u) << errors;
    }
    // The same two paths succeed together, which shows that each failure above came from the other
    // path of its pair.
    EXPECT_EQ(keygen(pub, key), std::optional<int>(0));
    EXPECT_EQ(left(), (std::vector<std::string> { "key.txt", "pub.bin", "taken" }));
}

TEST_F(KeyPairFilesTest, TwoPathsOfOneFileAreRefusedAndNothingIsWritten)
{
    fs::create_directories(folder / "keys");
    // Link targets are relative to the link's own folder: "link.key" leads to keys/same.key, which
    // does not exist during the first pass below.
    fs::create_symlink("same.key", folder / "keys" / "link.key");
    fs::create_symlink("keys", folder / "alias");
    const std::string same = (folder / "keys" / "same.key").string();
    struct Case {
        const char* name;
        std::string publicPath;
        std::string privatePath;
    };
    const Case cases[] = {
        { "the same path", same, same },
        { "./ before one", same, (folder / "keys" / "." / "same.key").string() },
        { "a folder then ..", same, (folder / "keys" / ".." / "keys" / "same.key").string() },
        { "a link to the file not made yet", (folder / "keys" / "link.key").string(), same },
        { "another name of the folder", same, (folder / "alias" / "same.key").string() },
    };
    // The pass without the file must come first, since the second creates it. Together they cover
    // paths compared when there is no file to look up and when there is one.
    for (bool exists : { false, true }) {
        if (exists)
            std::ofstream(same) << "kept";
        for (auto& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (exists ? ", the file there" : ", no file yet"));
            EXPECT_EQ(keygen(c.publicPath, c.privatePath), std::optional<int>(2));
            const std::string errors = AppProcess::textOf((folder / "err").string());
            // The message quotes both paths as they were given, not in a resolved form.
            EXPECT_EQ(errors.rfind("talvex-keygen: <private-key.txt>: expected a file other than <pubkey.bin> '" + c.publicPath + "', got '" + c.privatePath + "'\n", 0), 0u) << errors;
            EXPECT_EQ(left(), exists ? (std::vector<std::string> { "alias", "keys", "keys/link.key", "keys/same.key" })
                                     : (std::vector<std::string> { "alias", "keys", "keys/link.key" }));
        }
    }
    // Checked before the last run, which succeeds with this path as its public half and so
    // replaces the text.
    EXPECT_EQ(AppProcess::textOf(same), "kept");
    // Two files of one folder reached by its two names are two files.
    EXPECT_EQ(keygen(same, (folder / "alias" / "other.key").string()), std::optional<int>(0));
}
