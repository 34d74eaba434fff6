// Which top-level folder may include which, and which folder inside a divided folder (trade/) may include
// which of its siblings. The two tables in README.md (layout section) are the one statement of the rule:
// every `#include "folder/..."` line of every source file is checked against them, and neither table may
// let two folders need each other. scripts/folder-graph reads the same tables.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const char* const kTableHeading = "### Which folder may include which";
const char* const kInsideHeading = "#### Which folder inside a folder may include which";

struct LayerTable {
    // Folder -> the other folders it may include (its own files it always may).
    std::map<std::string, std::set<std::string>> mayInclude;
    // Why the table could not be read; empty when it was.
    std::string error;
};

// The rows of the second table name folders inside a top-level folder ("trade/kit"), each with the
// siblings it may include; what such a folder includes outside its top-level folder the first table rules.
struct Layers {
    LayerTable folders;
    LayerTable inside;
};

std::string trimmed(const std::string& text)
{
    const char* blanks = " \t`/";
    size_t first = text.find_first_not_of(blanks);
    if (first == std::string::npos)
        return "";
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

std::vector<std::string> cells(const std::string& row)
{
    std::vector<std::string> found;
    std::stringstream in(row.substr(row.find('|') + 1));
    std::string cell;
    while (std::getline(in, cell, '|'))
        found.push_back(cell);
    if (!found.empty() && trimmed(found.back()).empty())
        found.pop_back();
    return found;
}

// The markdown table under the heading: "| folder | may include |", one row per folder, the included
// folders separated by commas ("—" for none).
LayerTable readLayerTable(const std::string& markdown, const char* heading = kTableHeading)
{
    LayerTable table;
    std::stringstream in(markdown);
    std::string line;
    while (std::getline(in, line) && !(line.rfind(heading, 0) == 0 && trimmed(line.substr(std::string(heading).size())).empty())) { }
    if (!in) {
        table.error = std::string("no heading \"") + heading + "\"";
        return table;
    }
    bool inTable = false;
    const std::regex folderName("[A-Za-z][A-Za-z0-9_-]*(/[A-Za-z][A-Za-z0-9_-]*)?");
    while (std::getline(in, line)) {
        if (line.empty() || line[0] != '|') {
            if (inTable)
                break;
            continue;
        }
        inTable = true;
        auto row = cells(line);
        if (row.size() != 2 || row[0].find("---") != std::string::npos || trimmed(row[0]) == "folder")
            continue;
        auto& allowed = table.mayInclude[trimmed(row[0])];
        std::stringstream names(row[1]);
        std::string name;
        while (std::getline(names, name, ',')) {
            name = trimmed(name);
            if (std::regex_match(name, folderName))
                allowed.insert(name);
        }
    }
    if (table.mayInclude.empty())
        table.error = std::string("no table rows under \"") + heading + "\"";
    return table;
}

// Both tables; a row of the second must name a folder inside one the first table has a row for, and may
// name only its siblings.
Layers readLayers(const std::string& markdown)
{
    Layers layers { readLayerTable(markdown), readLayerTable(markdown, kInsideHeading) };
    for (auto& [folder, allowed] : layers.inside.mayInclude) {
        auto slash = folder.find('/');
        std::string top = folder.substr(0, slash);
        if (slash == std::string::npos || !layers.folders.mayInclude.count(top))
            layers.inside.error += folder + ": not a folder inside a folder of the first table. ";
        for (auto& other : allowed) {
            if (other.substr(0, other.find('/')) != top || other.find('/') == std::string::npos)
                layers.inside.error += folder + ": " + other + " is not a folder beside it. ";
        }
    }
    return layers;
}

std::string readFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

bool isSource(const fs::path& path)
{
    auto extension = path.extension();
    return extension == ".h" || extension == ".cpp" || extension == ".inc";
}

// Top-level folders holding source files, build trees and hidden folders left out.
std::vector<std::string> sourceFolders(const fs::path& root)
{
    std::vector<std::string> folders;
    for (auto& top : fs::directory_iterator(root)) {
        std::string name = top.path().filename().string();
        if (!top.is_directory() || name.starts_with(".") || fs::exists(top.path() / "CMakeCache.txt"))
            continue;
        for (auto& entry : fs::recursive_directory_iterator(top.path())) {
            if (entry.is_regular_file() && isSource(entry.path())) {
                folders.push_back(name);
                break;
            }
        }
    }
    std::sort(folders.begin(), folders.end());
    return folders;
}

std::string listed(const std::set<std::string>& folders)
{
    if (folders.empty())
        return "nothing but itself";
    std::string text;
    for (auto& folder : folders)
        text += (text.empty() ? "" : ", ") + folder + "/";
    return text + " only";
}

// The top-level folders the second table divides: "trade" for a row "trade/kit".
std::set<std::string> dividedFolders(const LayerTable& inside)
{
    std::set<std::string> divided;
    for (auto& [folder, allowed] : inside.mayInclude)
        divided.insert(folder.substr(0, folder.find('/')));
    return divided;
}

// "top/part" of a path below a divided folder with at least a part and a file name; empty otherwise
// (a file of the divided folder itself belongs to no part).
std::string partOf(const std::string& path)
{
    auto first = path.find('/');
    if (first == std::string::npos)
        return "";
    auto second = path.find('/', first + 1);
    return second == std::string::npos ? "" : path.substr(0, second);
}

// One line per include the tables forbid ("file:line: ..."), and one per source folder without a row.
std::vector<std::string> forbiddenIncludes(const fs::path& root, const Layers& layers)
{
    const std::regex include(R"re(^\s*#\s*include\s*"(([^"/]+)/[^"]*)")re");
    const LayerTable& table = layers.folders;
    const auto divided = dividedFolders(layers.inside);
    std::vector<std::string> found;
    auto folders = sourceFolders(root);
    const std::set<std::string> topLevel(folders.begin(), folders.end());
    for (auto& folder : folders) {
        auto row = table.mayInclude.find(folder);
        if (row == table.mayInclude.end()) {
            found.push_back(folder + "/: a folder of sources with no row in the layering table");
            continue;
        }
        std::vector<fs::path> files;
        std::set<std::string> partsWithoutRow;
        for (auto& entry : fs::recursive_directory_iterator(root / folder)) {
            if (entry.is_regular_file() && isSource(entry.path()))
                files.push_back(entry.path());
        }
        std::sort(files.begin(), files.end());
        for (auto& file : files) {
            const std::string path = fs::relative(file, root).generic_string();
            const std::string part = divided.count(folder) ? partOf(path) : "";
            auto partRow = layers.inside.mayInclude.find(part);
            const bool partHasRow = partRow != layers.inside.mayInclude.end();
            if (!part.empty() && !partHasRow && partsWithoutRow.insert(part).second)
                found.push_back(part + "/: a folder of sources with no row in the table of folders inside " + folder + "/");
            std::stringstream in(readFile(file));
            std::string line;
            for (int number = 1; std::getline(in, line); ++number) {
                std::smatch match;
                if (line.find("include") == std::string::npos || !std::regex_search(line, match, include))
                    continue;
                std::string target = match[2].str();
                std::string where = path + ":" + std::to_string(number) + ": " + trimmed(line) + " — ";
                if (target != folder) {
                    if (topLevel.count(target) && !row->second.count(target))
                        found.push_back(where + folder + "/ may include " + listed(row->second));
                    continue;
                }
                std::string targetPart = partOf(match[1].str());
                if (!partHasRow || targetPart.empty() || targetPart == part || partRow->second.count(targetPart))
                    continue;
                found.push_back(where + part + "/ may include, of " + folder + "/, " + listed(partRow->second));
            }
        }
    }
    return found;
}

// A chain of folders that leads back to its start through the table's edges; nothing when none does.
std::optional<std::vector<std::string>> cycleIn(const LayerTable& table)
{
    enum class Mark { Unvisited, OnPath, Done };
    std::map<std::string, Mark> marks;
    std::vector<std::string> path;
    std::optional<std::vector<std::string>> cycle;
    std::function<void(const std::string&)> visit = [&](const std::string& folder) {
        marks[folder] = Mark::OnPath;
        path.push_back(folder);
        auto row = table.mayInclude.find(folder);
        if (row != table.mayInclude.end()) {
            for (auto& next : row->second) {
                if (cycle)
                    break;
                if (marks[next] == Mark::OnPath) {
                    cycle.emplace(std::find(path.begin(), path.end(), next), path.end());
                    cycle->push_back(next);
                } else if (marks[next] == Mark::Unvisited) {
                    visit(next);
                }
            }
        }
        path.pop_back();
        marks[folder] = Mark::Done;
    };
    for (auto& [folder, allowed] : table.mayInclude) {
        if (!cycle && marks[folder] == Mark::Unvisited)
            visit(folder);
    }
    return cycle;
}

std::string joined(const std::vector<std::string>& lines, const char* separator)
{
    std::string text;
    for (auto& line : lines)
        text += (text.empty() ? "" : separator) + line;
    return text;
}

// A scratch source tree of a few files, removed at the end.
class ScratchTree {
public:
    ScratchTree()
        : m_root(fs::temp_directory_path() / ("talvex-layering-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed())
              + "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name()))
    {
        fs::remove_all(m_root);
    }
    ~ScratchTree() { fs::remove_all(m_root); }
    void write(const std::string& file, const std::string& text)
    {
        fs::create_directories((m_root / file).parent_path());
        std::ofstream(m_root / file) << text;
    }
    const fs::path& root() const { return m_root; }

private:
    fs::path m_root;
};

TEST(Layering, TheTableIsReadAndNoTwoFoldersNeedEachOther)
{
    auto layers = readLayers(readFile(fs::path(TALVEX_SOURCE_DIR) / "README.md"));
    auto& table = layers.folders;
    ASSERT_EQ(table.error, "") << "README.md";
    ASSERT_EQ(layers.inside.error, "") << "README.md";
    EXPECT_EQ(table.mayInclude.count("platform"), 1u);
    EXPECT_EQ(table.mayInclude["platform"], std::set<std::string> {}) << "the platform knows nothing of the app";
    for (auto& [folder, allowed] : table.mayInclude) {
        for (auto& other : allowed)
            EXPECT_TRUE(table.mayInclude.count(other)) << folder << "/ may include " << other << "/, which has no row";
    }
    auto cycle = cycleIn(table);
    EXPECT_FALSE(cycle) << "the table lets folders need each other: " << joined(cycle.value_or(std::vector<std::string> {}), " -> ");

    for (auto& [folder, allowed] : layers.inside.mayInclude) {
        for (auto& other : allowed)
            EXPECT_TRUE(layers.inside.mayInclude.count(other)) << folder << "/ may include " << other << "/, which has no row";
    }
    auto insideCycle = cycleIn(layers.inside);
    EXPECT_FALSE(insideCycle) << "the table of folders inside a folder lets them need each other: "
                              << joined(insideCycle.value_or(std::vector<std::string> {}), " -> ");
}

TEST(Layering, EveryIncludeIsOneTheTableAllows)
{
    const fs::path root(TALVEX_SOURCE_DIR);
    auto layers = readLayers(readFile(root / "README.md"));
    ASSERT_EQ(layers.folders.error, "") << "README.md";
    ASSERT_EQ(layers.inside.error, "") << "README.md";
    auto forbidden = forbiddenIncludes(root, layers);
    EXPECT_TRUE(forbidden.empty()) << forbidden.size() << " includes the layering tables (README.md) forbid:\n  "
                                   << joined(forbidden, "\n  ");
}

// The check itself, on a small tree: a reach upward, a reach across, an allowed reach down, a folder's own
// include, an outside header and a folder the table does not know.
TEST(Layering, TheCheckNamesFileLineAndRule)
{
    ScratchTree tree;
    tree.write("low/Base.h", "#pragma once\n#include \"low/Other.h\"\n#include <vector>\n");
    tree.write("low/Base.cpp", "#include \"low/Base.h\"\n\n#include \"high/Screen.h\"\n");
    tree.write("high/Screen.h", "#pragma once\n#include \"low/Base.h\"\n#include \"gtest/gtest.h\"\n");
    tree.write("side/Tool.cpp", "// #include \"high/Screen.h\" in a comment is no include\n  #  include \"high/Screen.h\"\n");
    tree.write("stray/Extra.cpp", "#include \"low/Base.h\"\n");
    tree.write("docs/notes.txt", "#include \"high/Screen.h\"\n");
    auto table = readLayerTable(std::string("# tree\n\n") + kTableHeading + "\n\n| folder | may include |\n|---|---|\n"
        + "| low/ | — |\n| high/ | low |\n| side/ | low |\n\nAfter the table.\n| not | read |\n");
    ASSERT_EQ(table.error, "");
    EXPECT_EQ(table.mayInclude, (std::map<std::string, std::set<std::string>> { { "low", {} }, { "high", { "low" } }, { "side", { "low" } } }));

    auto forbidden = forbiddenIncludes(tree.root(), Layers { table, {} });
    std::vector<std::string> expected = {
        "low/Base.cpp:3: #include \"high/Screen.h\" — low/ may include nothing but itself",
        "side/Tool.cpp:2: #  include \"high/Screen.h\" — side/ may include low/ only",
        "stray/: a folder of sources with no row in the layering table",
    };
    EXPECT_EQ(forbidden, expected) << joined(forbidden, "\n");

    table.mayInclude["low"].insert("high");
    EXPECT_EQ(cycleIn(table), (std::vector<std::string> { "high", "low", "high" }));
    EXPECT_NE(readLayerTable("| folder | may include |\n| low | — |\n").error, "") << "a table without its heading";
}

// Inside a divided folder: a part reaching a sibling its row does not name, the shared part reaching a
// part, allowed reaches (to the shared part, to the one sibling a part builds on, within a part, out of the
// folder), a file of the divided folder itself, and a part without a row (whose reach out of the folder the
// first table still rules).
TEST(Layering, InsideADividedFolderEachPartIncludesOnlyTheSiblingsItsRowNames)
{
    ScratchTree tree;
    tree.write("low/Base.h", "#pragma once\n");
    tree.write("high/kit/Runner.h", "#pragma once\n#include \"low/Base.h\"\n#include \"high/kit/Other.h\"\n");
    tree.write("high/kit/Runner.cpp", "#include \"high/kit/Runner.h\"\n#include \"high/Stock/Screen.h\"\n");
    tree.write("high/Stock/Screen.h", "#pragma once\n#include \"high/kit/Runner.h\"\n#include \"high/Credit/Form.h\"\n");
    tree.write("high/Credit/Form.h", "#pragma once\n#include \"high/Stock/Screen.h\"\n#include \"high/kit/Runner.h\"\n");
    tree.write("high/Funds/Buy.cpp", "#include \"high/Funds/Buy.h\"\n\n#include \"high/Stock/Screen.h\"\n");
    tree.write("high/Loose.h", "#include \"high/Stock/Screen.h\"\n");
    tree.write("high/New/Page.cpp", "#include \"high/kit/Runner.h\"\n#include \"high/Stock/Screen.h\"\n#include \"side/Tool.h\"\n");
    tree.write("side/Tool.h", "#pragma once\n");
    auto layers = readLayers(std::string(kTableHeading) + "\n\n| folder | may include |\n|---|---|\n| low/ | — |\n| high/ | low |\n| side/ | — |\n\n"
        + kInsideHeading + "\n\n| folder | may include |\n|---|---|\n| high/kit/ | — |\n| high/Stock/ | high/kit |\n"
        + "| high/Credit/ | high/kit, high/Stock |\n| high/Funds/ | high/kit |\n");
    ASSERT_EQ(layers.folders.error, "");
    ASSERT_EQ(layers.inside.error, "");

    auto forbidden = forbiddenIncludes(tree.root(), layers);
    std::vector<std::string> expected = {
        "high/Funds/Buy.cpp:3: #include \"high/Stock/Screen.h\" — high/Funds/ may include, of high/, high/kit/ only",
        "high/New/: a folder of sources with no row in the table of folders inside high/",
        "high/New/Page.cpp:3: #include \"side/Tool.h\" — high/ may include low/ only",
        "high/Stock/Screen.h:3: #include \"high/Credit/Form.h\" — high/Stock/ may include, of high/, high/kit/ only",
        "high/kit/Runner.cpp:2: #include \"high/Stock/Screen.h\" — high/kit/ may include, of high/, nothing but itself",
    };
    EXPECT_EQ(forbidden, expected) << joined(forbidden, "\n");

    auto stray = readLayers(std::string(kTableHeading) + "\n\n| folder | may include |\n| low/ | — |\n\n" + kInsideHeading
        + "\n\n| folder | may include |\n| high/kit/ | — |\n| low/a/ | high/kit |\n");
    EXPECT_EQ(stray.inside.error, "high/kit: not a folder inside a folder of the first table. low/a: high/kit is not a folder beside it. ");
}

}
