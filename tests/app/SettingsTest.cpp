/*
 * Checks how command-line arguments become a Settings value, how the content and data folders are
 * chosen, and what apply() passes on to the game. Tests that expect success go through parseOk,
 * while the one for bad command lines calls Settings::parse itself and reads its error text. The
 * folder rules are called directly with made-up executable folders and environment values, so the
 * real environment plays no part in them. apply() writes to statics in GameSettings, Reachability
 * and LocalAds that outlive a test, so the tests that call it end by resetting what they checked.
 */
#include "app/Settings.h"

#include <gtest/gtest.h>

#include "platform/net/Reachability.h"
#include "platform/testing/Harness.h"
#include "services/LocalAds.h"
#include "state/GameSettings.h"

namespace {

// A failed parse is recorded with its error text but does not stop the test. The default Settings
// returned then keeps the caller from reading an empty result.
Settings parseOk(std::vector<std::string> args) {
    auto p = Settings::parse(args);
    EXPECT_TRUE(p.settings) << p.error;
    return p.settings ? *p.settings : Settings{};
}

TEST(Settings, DefaultsNeedNoOptions) {
    Settings s = parseOk({});
    EXPECT_EQ(s.contentDir, std::filesystem::path(TS_CONTENT_DIR));
    // Parsing leaves the folder empty rather than filling in the path that defaultDataDir works
    // out.
    EXPECT_TRUE(s.dataDir.empty());
    EXPECT_EQ(s.width, 540);
    EXPECT_EQ(s.height, 960);
    EXPECT_FALSE(s.headless);
    EXPECT_FALSE(s.offline);
    // rfind with position 0 can match only at the start, so 0 means the address begins with https.
    EXPECT_EQ(s.probeUrl.rfind("https://", 0), 0u);
}

// Installed, the content is found from the executable's folder; elsewhere the source tree's.
TEST(Settings, ContentIsFoundNextToTheInstallPrefixFirst) {
    ts::TempDir dir;
    std::filesystem::path prefix = dir.path() / "usr";
    std::filesystem::create_directories(prefix / "bin");
    // The scenes folder is what makes this a content folder; the half-made prefix further down
    // lacks it and is passed over.
    std::filesystem::create_directories(prefix / "share/twinsight/content/scenes");
    std::filesystem::create_directories(dir.path() / "bare/bin");
    const std::filesystem::path source = "/src/content";
    // The trailing slash matters: to std::filesystem "bin/" ends in an empty element, so its
    // parent_path is "bin" and not the prefix. The lookup must get from either spelling to the
    // share folder beside bin.
    EXPECT_EQ(Settings::findContentDir(prefix / "bin/", source),
              prefix / "share/twinsight/content");
    EXPECT_EQ(Settings::findContentDir(dir.path() / "bare/bin", source), source);
    // With no executable folder known, the source path comes back as given, though the test never
    // creates it.
    EXPECT_EQ(Settings::findContentDir({}, source), source);
    // A folder without scenes is no content folder.
    std::filesystem::create_directories(dir.path() / "half/bin");
    std::filesystem::create_directories(dir.path() / "half/share/twinsight/content");
    EXPECT_EQ(Settings::findContentDir(dir.path() / "half/bin", source), source);
}

TEST(Settings, ReadsEveryOption) {
    // Values are given in both forms, as the next argument and after an equals sign
    // (--quit-after=12.5). --screenshot appears twice because each use adds an entry instead of
    // replacing the last.
    Settings s = parseOk({"--headless",
                          "--fast",
                          "--offline",
                          "--fixed-dt",
                          "0.02",
                          "--quit-after=12.5",
                          "--screenshot",
                          "4:home.png",
                          "--screenshot",
                          "0.5:dir/s:plash.png",
                          "--data-dir",
                          "/tmp/d",
                          "--content",
                          "c",
                          "--probe-url",
                          "http://127.0.0.1:9/",
                          "--size",
                          "800x600",
                          "--insets",
                          "48,32,0,7",
                          "--script",
                          "s.txt",
                          "--font",
                          "f.ttf",
                          "--store-url",
                          "u",
                          "--support-email",
                          "e",
                          "--autoplay",
                          "3"});
    EXPECT_TRUE(s.headless);
    EXPECT_TRUE(s.fast);
    EXPECT_TRUE(s.offline);
    EXPECT_DOUBLE_EQ(s.fixedDt, 0.02);
    EXPECT_DOUBLE_EQ(s.quitAfter, 12.5);
    // An ASSERT, since the next lines index the second entry.
    ASSERT_EQ(s.screenshots.size(), 2u);
    EXPECT_DOUBLE_EQ(s.screenshots[1].time, 0.5);
    // The time ends at the first colon, so later ones belong to the file name:
    // "0.5:dir/s:plash.png" is 0.5 and "dir/s:plash.png".
    EXPECT_EQ(s.screenshots[1].file, "dir/s:plash.png");
    EXPECT_EQ(s.dataDir, "/tmp/d");
    EXPECT_EQ(s.contentDir, "c");
    EXPECT_EQ(s.probeUrl, "http://127.0.0.1:9/");
    EXPECT_EQ(s.width, 800);
    EXPECT_EQ(s.height, 600);
    // The order is top, bottom, left, right, as the error text for --insets spells out.
    EXPECT_EQ(s.insets, (std::array<int, 4>{48, 32, 0, 7}));
    EXPECT_EQ(s.script, "s.txt");
    EXPECT_EQ(s.font, "f.ttf");
    EXPECT_EQ(s.storePageUrl, "u");
    EXPECT_EQ(s.supportEmail, "e");
    EXPECT_EQ(s.autoplay, 3);
    Settings more = parseOk({"--debug-keys", "--verbose", "--version"});
    EXPECT_TRUE(more.debugKeys);
    EXPECT_TRUE(more.verbose);
    EXPECT_TRUE(more.version);
    // The first command line had none of these three flags, so they must still be off there.
    EXPECT_FALSE(s.debugKeys || s.verbose || s.version);
}

TEST(Settings, RejectsBadCommandLines) {
    // Each message is searched for inside the error, so a fragment such as "above 0" is enough.
    // Numbers and sizes must use up their whole text: "2x" and "540x960x2" fail although they
    // begin well. A flag that takes no value is unknown when given one, and the error then repeats
    // the whole argument.
    const std::pair<std::vector<std::string>, const char*> cases[] = {
        {{"--nope"}, "unknown option --nope"},
        {{"headless"}, "unknown option headless"},
        {{"--fixed-dt"}, "--fixed-dt needs a value"},
        {{"--fixed-dt", "0"}, "--fixed-dt needs a number above 0"},
        {{"--fixed-dt", "-1"}, "above 0"},
        {{"--quit-after", "soon"}, "--quit-after needs a number"},
        {{"--screenshot", "home.png"}, "--screenshot needs TIME:FILE"},
        {{"--screenshot", "x:home.png"}, "--screenshot needs TIME:FILE"},
        {{"--screenshot", "-1:home.png"}, "--screenshot needs TIME:FILE"},
        {{"--screenshot", "3:"}, "--screenshot needs TIME:FILE"},
        {{"--size", "540"}, "--size needs WxH"},
        {{"--size", "0x960"}, "--size needs WxH"},
        {{"--size", "540x960x2"}, "--size needs WxH"},
        {{"--insets", "48,32"}, "--insets needs four pixel counts T,B,L,R"},
        {{"--data-dir="}, "--data-dir needs a value"},
        {{"--headless=1"}, "unknown option --headless=1"},
        {{"--autoplay", "0"}, "--autoplay needs a number of levels above 0"},
        {{"--autoplay", "2x"}, "--autoplay needs a number of levels above 0"},
    };
    for (const auto& [args, message] : cases) {
        auto p = Settings::parse(args);
        EXPECT_FALSE(p.settings) << args[0];
        EXPECT_NE(p.error.find(message), std::string::npos) << args[0] << " -> " << p.error;
    }
}

TEST(Settings, DataFolderFollowsXdg) {
    EXPECT_EQ(Settings::defaultDataDir("/x/data", "/home/u"), "/x/data/twinsight");
    // A relative XDG_DATA_HOME is invalid and ignored.
    EXPECT_EQ(Settings::defaultDataDir("rel/data", "/home/u"), "/home/u/.local/share/twinsight");
    EXPECT_EQ(Settings::defaultDataDir("", "/home/u"), "/home/u/.local/share/twinsight");
    // A null pointer is what getenv gives for an unset variable; it must act like the empty string
    // above.
    EXPECT_EQ(Settings::defaultDataDir(nullptr, "/home/u"), "/home/u/.local/share/twinsight");
    // With no home folder either, only the last part of the path is fixed by this test.
    EXPECT_EQ(Settings::defaultDataDir(nullptr, nullptr).filename(), "twinsight-data");
}

TEST(Settings, ApplyFillsWhatGameCodeReads) {
    Settings s = parseOk({"--offline", "--probe-url", "http://127.0.0.1:1/probe"});
    s.apply();
    EXPECT_EQ(GameSettings::probeUrl, "http://127.0.0.1:1/probe");
    EXPECT_TRUE(ts::Reachability::forceUnreachable());
    EXPECT_FALSE(ts::Reachability::internetReachable());
    // Applying the defaults must clear what the first apply() set. If it could only switch things
    // on, the forced offline state would last into later tests of the same process.
    parseOk({}).apply();
    EXPECT_FALSE(ts::Reachability::forceUnreachable());
    EXPECT_EQ(GameSettings::probeUrl, Settings{}.probeUrl);
}

TEST(Settings, TheDesktopHasLocalAdvertsAndNoInterstitialsWithOrWithoutNoAds) {
    for (std::vector<std::string> args : {std::vector<std::string>{}, {"--no-ads"}}) {
        // Cleared on each pass, so that the true seen below can only come from this pass's
        // apply().
        LocalAds::enabled = false;
        Settings s = parseOk(args);
        // This holds for the empty command line too, so --no-ads changes nothing here.
        EXPECT_TRUE(s.noAds);
        s.apply();
        EXPECT_TRUE(LocalAds::enabled);
    }
    LocalAds::enabled = false;
}

}  // namespace
