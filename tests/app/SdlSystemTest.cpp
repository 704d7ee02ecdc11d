#include "platform/sdl/SdlSystem.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace {

// SDL starts with an empty compose table (the game takes no typed text), and the process's
// environment is then left as it was found: a browser the game opens for a link, or a user's
// own table, is not touched.
TEST(SdlSystemTest, TheEmptyComposeTableIsForSdlsStartOnly) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    for (std::optional<std::string> before :
         {std::optional<std::string>{}, std::optional<std::string>{"/home/a/.XCompose"}}) {
        if (before)
            setenv("XCOMPOSEFILE", before->c_str(), 1);
        else
            unsetenv("XCOMPOSEFILE");
        {
            ts::SdlSystem::NoComposeTable noCompose;
            const char* during = std::getenv("XCOMPOSEFILE");
            ASSERT_NE(during, nullptr);
            EXPECT_STREQ(during, before ? before->c_str() : "/dev/null");
            ts::SdlSystem sdl;
            ASSERT_TRUE(sdl.ok()) << sdl.error();
            noCompose.end();
            EXPECT_EQ(std::getenv("XCOMPOSEFILE") == nullptr, !before) << "ended early";
        }
        const char* after = std::getenv("XCOMPOSEFILE");
        if (!before)
            EXPECT_EQ(after, nullptr);
        else
            EXPECT_STREQ(after, before->c_str());
    }
    unsetenv("XCOMPOSEFILE");
}

}  // namespace
