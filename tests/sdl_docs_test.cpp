// What the player reads: README and the manual page name every window key and every setting.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "frontends/sdl/settings.hpp"
#include "frontends/sdl/window_keys.hpp"

namespace {

// A file that cannot be opened yields an empty string, not an error, so callers must check for
// emptiness.
std::string read_doc(const std::string& name) {
    std::ifstream in(std::string(HOVERLANCE_TEST_DIR) + "/../" + name);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// groff writes a minus sign as \-.
std::string in_groff(std::string text) {
    // The insertion moves the minus sign to at + 1, so the search resumes at at + 2; resuming any
    // earlier would find the same sign again and never end. "--scale" becomes "\--scale", then
    // "\-\-scale".
    for (size_t at = text.find('-'); at != std::string::npos; at = text.find('-', at + 2)) {
        text.insert(at, 1, '\\');
    }
    return text;
}

TEST(Docs, ReadmeAndManualNameEveryWindowKeyAndSetting) {
    const std::string readme = read_doc("README.md");
    const std::string manual = read_doc("data/hoverlance.6.in");
    // Stop here if either text is empty, or every name below would be reported missing.
    ASSERT_FALSE(readme.empty());
    ASSERT_FALSE(manual.empty());
    for (const sdl_frontend::WindowKey& k : sdl_frontend::window_keys()) {
        EXPECT_NE(readme.find(k.label), std::string::npos) << k.label << " in README.md";
        EXPECT_NE(manual.find(in_groff(k.label)), std::string::npos) << k.label << " in the manual";
    }
    for (const sdl_frontend::Setting& s : sdl_frontend::settings_table()) {
        std::string option = std::string("--") + s.name;
        // Options are spelled with dashes where setting names have underscores: "a_b" is looked
        // for as "--a-b".
        for (char& c : option) {
            c = c == '_' ? '-' : c;
        }
        // The backticks make the whole name match, not a part of a longer word.
        EXPECT_NE(readme.find(std::string("`") + s.name + "`"), std::string::npos)
            << s.name << " in README.md";
        EXPECT_NE(manual.find(in_groff(s.name)), std::string::npos) << s.name << " in the manual";
        if (s.on_command_line) {
            EXPECT_NE(readme.find(option), std::string::npos) << option << " in README.md";
            EXPECT_NE(manual.find(in_groff(option)), std::string::npos)
                << option << " in the manual";
        }
    }
}

}  // namespace
