// The first run's language: the command line, an older version's file, the system's locale.
#include "app/PlatformProfile.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>

namespace {

namespace fs = std::filesystem;

TEST(PlatformProfile, FirstRunLanguageComesFromTheOptionThenTheOldFileThenTheSystemLocale) {
    struct Case {
        const char* option;
        const char* remembered;
        const char* system;
        const char* country;
        int language;
    };
    const Case cases[] = {
        {"", "", "zh", nullptr, 1},
        {"", "", "zh", "CN", 1},
        {"", "", "zh", "SG", 1},
        {"", "", "zh", "TW", 0},  // Traditional Chinese: no translation of its own, so English
        {"", "", "zh", "HK", 0},
        {"", "", "zh", "MO", 0},
        {"", "", "en", "US", -1},
        {"", "", nullptr, nullptr, -1},
        {"", "", "zu", nullptr, -1},
        {"", "", "zh_CN", nullptr, -1},
        {"en", "", "zh", "CN", 0},
        {"zh", "", "en", nullptr, 1},
        {"zh", "", nullptr, nullptr, 1},
        {"zh", "English", "en", nullptr, 1},
        {"", "Chinese (Simplified)", "en", "GB", 1},
        {"", "English", "zh", "CN", 0},
        {"", "Klingon", "zh", "CN", 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PlatformProfile::firstRunLanguage(c.option, c.remembered, c.system, c.country),
                  c.language)
            << c.option << " " << c.remembered << " " << (c.system ? c.system : "(none)") << " "
            << (c.country ? c.country : "");
}

// An older version's language file is read as it was written: one name and a line feed.
TEST(PlatformProfile, OlderLanguageFileSeedsTheFirstRunLanguage) {
    const fs::path dir = fs::temp_directory_path() / ("ts_profile_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    Settings settings;
    PlatformProfile profile(settings);
    for (const auto& [text, language] :
         {std::pair{"Chinese (Simplified)\n", 1}, std::pair{"  English \r\n", 0}}) {
        std::ofstream(dir / "language.txt", std::ios::trunc) << text;
        EXPECT_EQ(profile.firstRunLanguage(dir), language) << text;
    }
    // Not a name: the system's locale decides, as without a file.
    std::ofstream(dir / "language.txt", std::ios::trunc) << std::string(5000, 'x');
    const int withJunk = profile.firstRunLanguage(dir);
    fs::remove(dir / "language.txt");
    EXPECT_EQ(withJunk, profile.firstRunLanguage(dir));
    settings.language = "en";
    EXPECT_EQ(profile.runLanguage(), 0);
    settings.language = "";
    EXPECT_EQ(profile.runLanguage(), -1);
    fs::remove_all(dir);
}

}  // namespace
