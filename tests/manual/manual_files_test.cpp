// The HTML Help project against the window and against the manual the build wrote.
#include "app/control_ids.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::string Read(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// A .hhp file: its sections' lines by the section's name, without comments and blank lines.
std::map<std::string, std::vector<std::string>> Sections(const std::string& project) {
    std::map<std::string, std::vector<std::string>> sections;
    std::istringstream lines(project);
    std::string section;
    for (std::string line; std::getline(lines, line);) {
        line.erase(line.find_last_not_of(" \r") + 1);
        if (line.empty() || line[0] == ';') {
            continue;
        }
        if (line.front() == '[' && line.back() == ']') {
            section = line.substr(1, line.size() - 2);
        } else {
            sections[section].push_back(line);
        }
    }
    return sections;
}

const auto kProject = Sections(Read(std::filesystem::path(TQ73_MANUAL_SOURCE) / "TQ-73set.hhp"));

// F1 asks for the help context a dialog framework gives the window: 0x20000 plus its template number.
TEST(HelpProject, MapsTheWindowsHelpContextToItsPage) {
    std::ostringstream map;
    map << "#define IDD_TQ73SET_DIALOG 0x" << std::hex << 0x20000 + IDD_TQ73SET_DIALOG;
    ASSERT_EQ(kProject.count("MAP"), 1u);
    EXPECT_EQ(kProject.at("MAP"), std::vector<std::string>{map.str()});
    ASSERT_EQ(kProject.count("ALIAS"), 1u);
    EXPECT_EQ(kProject.at("ALIAS"), std::vector<std::string>{"IDD_TQ73SET_DIALOG=index.html"});
}

// Every picture and style sheet the page names is in the build's manual folder, which the Debian package
// installs, and in the project's files, which the .chm carries.
TEST(BuiltManual, HasEveryFileItsPageNames) {
    const std::filesystem::path folder = TQ73_MANUAL_BUILT;
    const std::string page = Read(folder / "index.html");
    ASSERT_FALSE(page.empty()) << "no manual in " << folder;
    const std::vector<std::string>& files = kProject.at("FILES");
    EXPECT_NE(std::find(files.begin(), files.end(), "index.html"), files.end());

    static const std::regex reference(R"re((?:src|href)="([^"#:]+)")re");
    std::vector<std::string> named;
    for (auto it = std::sregex_iterator(page.begin(), page.end(), reference); it != std::sregex_iterator(); ++it) {
        const std::string file = (*it)[1].str();
        named.push_back(file);
        EXPECT_TRUE(std::filesystem::is_regular_file(folder / file)) << file << " is not in " << folder;
        EXPECT_NE(std::find(files.begin(), files.end(), file), files.end()) << file << " is not in TQ-73set.hhp";
    }
    EXPECT_NE(std::find(named.begin(), named.end(), "manual.css"), named.end()) << "the page has no style sheet";
}

} // namespace
