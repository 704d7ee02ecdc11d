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
