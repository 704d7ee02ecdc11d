// The first run's language: the command line, else the system's preferred locale.
#include "app/PlatformProfile.h"

#include <gtest/gtest.h>

namespace {

TEST(PlatformProfile, FirstRunLanguageComesFromTheOptionThenTheSystemLocale) {
    struct Case {
        const char* option;
        const char* system;
        int language;
    };
    const Case cases[] = {
        {"", "zh", 1},   {"", "en", -1},  {"", nullptr, -1},  {"", "zu", -1},
        {"en", "zh", 0}, {"zh", "en", 1}, {"zh", nullptr, 1}, {"", "zh_CN", -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PlatformProfile::firstRunLanguage(c.option, c.system), c.language)
            << c.option << " " << (c.system ? c.system : "(none)");
}

}  // namespace

TEST(PlatformProfile, PhonesStayInPortraitAndTabletsMayTurn) {
    struct Case {
        int widthDp;
        bool landscape;
    } cases[] = {{0, false}, {320, false}, {411, false}, {599, false}, {600, true}, {800, true}};
    for (const Case& c : cases) {
        const std::string hint = PlatformProfile::orientations(c.widthDp);
        SCOPED_TRACE(c.widthDp);
        // SDL's activity reads "Portrait" as a word of its own, apart from PortraitUpsideDown.
        EXPECT_TRUE(hint == "Portrait" || hint.ends_with(" PortraitUpsideDown"));
        EXPECT_NE(hint.find("Portrait"), std::string::npos);
        EXPECT_EQ(hint.find("LandscapeLeft") != std::string::npos, c.landscape);
        EXPECT_EQ(hint.find("LandscapeRight") != std::string::npos, c.landscape);
    }
}
