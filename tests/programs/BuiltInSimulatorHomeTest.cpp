// The app against its built-in simulator, started again and again on one home: the simulator listens where
// it did at the home's last start, so the advert pictures saved at the first start are found again and the
// home keeps one set of them.
#include "tests/support/AppProcess.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

std::set<std::string> advertPictures(const fs::path& documents)
{
    std::set<std::string> names;
    for (auto& entry : fs::directory_iterator(documents)) {
        const std::string name = entry.path().filename().string();
        if (name.ends_with(".png"))
            names.insert(name);
    }
    return names;
}

}

TEST(BuiltInSimulatorHomeTest, StartsOnOneHomeFindTheirAdvertPicturesAgain)
{
    const fs::path folder = fs::temp_directory_path() / ("talvex-one-home-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    std::set<std::string> first;
    std::string firstPort;
    for (int start = 1; start <= 3; ++start) {
        SCOPED_TRACE("start " + std::to_string(start));
        AppProcess app(TALVEX_PROGRAM, { "--home", (folder / "home").string(), "--headless", (folder / "shots").string() },
            (folder / "err").string());
        ASSERT_EQ(app.waitForExit(300), std::optional<int>(0)) << AppProcess::textOf((folder / "err").string());
        const auto pictures = advertPictures(folder / "home" / "Documents");
        const std::string port = AppProcess::textOf((folder / "home" / "Library" / "simulator-port").string());
        if (start == 1)
            first = pictures, firstPort = port;
        EXPECT_FALSE(pictures.empty());
        // The pictures are named after the address they came from. Another program can have taken the
        // port meanwhile: then the start moved to another and the home still keeps one set.
        for (auto& name : pictures)
            EXPECT_NE(name.find("127.0.0.1:" + port), std::string::npos) << name;
        if (port == firstPort)
            EXPECT_EQ(pictures, first);
        else
            EXPECT_EQ(pictures.size(), first.size());
    }
    fs::remove_all(folder);
}
