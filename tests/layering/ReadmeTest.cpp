// README.md stays readable at a glance: no line runs on past 400 characters (a rule belongs in a
// sub-section, not a table cell), and every link to a place in it ("[...](#anchor)") reaches a heading.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <set>
#include <sstream>
#include <string>

namespace {

std::string readmeText()
{
    std::ifstream in(std::filesystem::path(TALVEX_SOURCE_DIR) / "README.md");
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Characters, not bytes: a line of Chinese reads as long as its characters.
size_t characterCount(const std::string& line)
{
    size_t count = 0;
    for (unsigned char c : line)
        count += (c & 0xC0) != 0x80;
    return count;
}

// The anchor a heading gets where the README is read: lower case, spaces to hyphens, other punctuation
// dropped, letters beyond ASCII kept.
std::string anchorOfHeading(const std::string& heading)
{
    std::string anchor;
    for (unsigned char c : heading) {
        if (c == ' ')
            anchor += '-';
        else if (c >= 0x80 || std::isalnum(c) || c == '-' || c == '_')
            anchor += char(std::tolower(c));
    }
    return anchor;
}

}

TEST(Readme, NoLineIsLongerThan400Characters)
{
    std::stringstream in(readmeText());
    std::string line;
    for (int number = 1; std::getline(in, line); ++number)
        EXPECT_LE(characterCount(line), 400u) << "README.md:" << number << ": " << line.substr(0, 80) << "...";
}

TEST(Readme, EveryLinkWithinItReachesAHeading)
{
    const std::string text = readmeText();
    std::set<std::string> anchors;
    std::stringstream in(text);
    std::string line;
    bool inCode = false;
    while (std::getline(in, line)) {
        if (line.starts_with("```"))
            inCode = !inCode;
        else if (!inCode && line.starts_with("#"))
            anchors.insert(anchorOfHeading(line.substr(line.find_first_not_of('#') + 1)));
    }
    ASSERT_TRUE(anchors.count("against-a-separate-simulator"));
    const std::regex link("\\]\\(#([^)]*)\\)");
    int links = 0;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), link); it != std::sregex_iterator(); ++it, ++links)
        EXPECT_TRUE(anchors.count((*it)[1].str())) << "README.md links to #" << (*it)[1].str() << ", which no heading is";
    EXPECT_GT(links, 0);
}
