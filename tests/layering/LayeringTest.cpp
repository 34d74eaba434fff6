// Which top-level folder may include which. The table in README.md (layout section) is the one statement
// of the rule: every `#include "folder/..."` line of every source file is checked against it, and the
// table itself must let no two folders need each other. scripts/folder-graph reads the same table.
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

struct LayerTable {
    // Folder -> the other folders it may include (its own files it always may).
    std::map<std::string, std::set<std::string>> mayInclude;
    // Why the table could not be read; empty when it was.
    std::string error;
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
LayerTable readLayerTable(const std::string& markdown)
{
    LayerTable table;
    std::stringstream in(markdown);
    std::string line;
    while (std::getline(in, line) && line.rfind(kTableHeading, 0) != 0) { }
    if (!in) {
        table.error = std::string("no heading \"") + kTableHeading + "\"";
        return table;
    }
    bool inTable = false;
    const std::regex folderName("[a-z][a-z0-9_-]*");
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
        table.error = std::string("no table rows under \"") + kTableHeading + "\"";
    return table;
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

// One line per include the table forbids ("file:line: ..."), and one per source folder without a row.
std::vector<std::string> forbiddenIncludes(const fs::path& root, const LayerTable& table)
{
    const std::regex include(R"(^\s*#\s*include\s*"([^"/]+)/[^"]*")");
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
        for (auto& entry : fs::recursive_directory_iterator(root / folder)) {
            if (entry.is_regular_file() && isSource(entry.path()))
                files.push_back(entry.path());
        }
        std::sort(files.begin(), files.end());
        for (auto& file : files) {
            std::stringstream in(readFile(file));
            std::string line;
            for (int number = 1; std::getline(in, line); ++number) {
                std::smatch match;
                if (line.find("include") == std::string::npos || !std::regex_search(line, match, include))
                    continue;
                std::string target = match[1].str();
                if (target == folder || !topLevel.count(target) || row->second.count(target))
                    continue;
                found.push_back(fs::relative(file, root).string() + ":" + std::to_string(number) + ": " + trimmed(line)
                    + " — " + folder + "/ may include " + listed(row->second));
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
    auto table = readLayerTable(readFile(fs::path(TALVEX_SOURCE_DIR) / "README.md"));
    ASSERT_EQ(table.error, "") << "README.md";
    EXPECT_EQ(table.mayInclude.count("platform"), 1u);
    EXPECT_EQ(table.mayInclude["platform"], std::set<std::string> {}) << "the platform knows nothing of the app";
    for (auto& [folder, allowed] : table.mayInclude) {
        for (auto& other : allowed)
            EXPECT_TRUE(table.mayInclude.count(other)) << folder << "/ may include " << other << "/, which has no row";
    }
    auto cycle = cycleIn(table);
    EXPECT_FALSE(cycle) << "the table lets folders need each other: " << joined(cycle.value_or(std::vector<std::string> {}), " -> ");
}

TEST(Layering, EveryIncludeIsOneTheTableAllows)
{
    const fs::path root(TALVEX_SOURCE_DIR);
    auto table = readLayerTable(readFile(root / "README.md"));
    ASSERT_EQ(table.error, "") << "README.md";
    auto forbidden = forbiddenIncludes(root, table);
    EXPECT_TRUE(forbidden.empty()) << forbidden.size() << " includes the layering table (README.md) forbids:\n  "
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

    auto forbidden = forbiddenIncludes(tree.root(), table);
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

}
