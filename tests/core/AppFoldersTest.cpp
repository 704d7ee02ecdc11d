// Where the game's files go by kind on a desktop: the XDG base directories, each with its
// default, relative values ignored.
#include <gtest/gtest.h>

#include <map>

#include "platform/device/AppFolders.h"

namespace ts {
namespace {

TEST(AppFoldersTest, EachKindFollowsItsXdgVariableOrItsDefault) {
    struct Case {
        std::map<std::string, std::string> env;
        const char* data;
        const char* cache;
        const char* state;
    };
    const Case cases[] = {
        {{{"HOME", "/home/u"}},
         "/home/u/.local/share/twinsight",
         "/home/u/.cache/twinsight",
         "/home/u/.local/state/twinsight"},
        {{{"HOME", "/home/u"},
          {"XDG_DATA_HOME", "/d"},
          {"XDG_CACHE_HOME", "/c"},
          {"XDG_STATE_HOME", "/s"}},
         "/d/twinsight",
         "/c/twinsight",
         "/s/twinsight"},
        // Relative or empty values are invalid and ignored.
        {{{"HOME", "/home/u"},
          {"XDG_DATA_HOME", "data"},
          {"XDG_CACHE_HOME", ""},
          {"XDG_STATE_HOME", "./s"}},
         "/home/u/.local/share/twinsight",
         "/home/u/.cache/twinsight",
         "/home/u/.local/state/twinsight"},
        // Without HOME, each kind that has its own variable still uses it; the others go
        // with the progress.
        {{{"XDG_DATA_HOME", "/d"}, {"XDG_STATE_HOME", "/s"}},
         "/d/twinsight",
         "/d/twinsight",
         "/s/twinsight"},
    };
    for (const Case& c : cases) {
        AppFolders f = AppFolders::xdg([&](const char* name) -> const char* {
            auto it = c.env.find(name);
            return it == c.env.end() ? nullptr : it->second.c_str();
        });
        EXPECT_TRUE(f.ok());
        EXPECT_EQ(f.data, c.data);
        EXPECT_EQ(f.cache, c.cache);
        EXPECT_EQ(f.state, c.state);
    }
    AppFolders f = AppFolders::xdg([](const char* name) -> const char* {
        return std::string_view(name) == "HOME" ? "/home/u" : nullptr;
    });
    EXPECT_EQ(f.storeFolder(), "/home/u/.local/share/twinsight");
    EXPECT_EQ(f.thumbnailFolder(), "/home/u/.cache/twinsight/thumbnails");
    EXPECT_EQ(f.logFile(), "/home/u/.local/state/twinsight/twinsight.log");
}

TEST(AppFoldersTest, WithNeitherHomeNorXdgTheDesktopKeepsOneFolderInTheWorkingFolder) {
    AppFolders f = AppFolders::xdg([](const char*) -> const char* { return nullptr; });
    EXPECT_EQ(f.data.filename(), "twinsight-data");
    EXPECT_EQ(f.cache, f.data);
    EXPECT_EQ(f.state, f.data);
    AppFolders one = AppFolders::single("/x");
    EXPECT_EQ(one.logFile(), "/x/twinsight.log");
    EXPECT_EQ(one.thumbnailFolder(), "/x/thumbnails");
}

}  // namespace
}  // namespace ts
