// The no-internet panel's OK button: it always closes the panel with a click, and lets taps on
// the pictures count again only in level play.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "level_play/GamePlayScript.h"
#include "platform/audio/SoundChannel.h"
#include "platform/testing/Harness.h"
#include "screens/GameControllers.h"
#include "state/SoundManager.h"

namespace {

// The fixture panel in a scene of the given name.
void writeScene(const std::filesystem::path& root, const std::string& sceneName) {
    std::ifstream in(TS_FIXTURES_DIR "/services/scenes/noInternet.json");
    std::stringstream text;
    text << in.rdbuf();
    std::string scene = text.str();
    const std::string key = "\"name\": \"GamePlayScene\"";
    const size_t at = scene.find(key);
    // Stops here if the fixture no longer has this name; replace would throw when given npos. The
    // ASSERT leaves this helper only, not the test that called it.
    ASSERT_NE(at, std::string::npos);
    scene.replace(at, key.size(), "\"name\": \"" + sceneName + "\"");
    std::filesystem::create_directories(root / "scenes");
    std::filesystem::create_directories(root / "sounds");
    std::ofstream(root / "scenes" / "panel.json") << scene;
    // The scene's content root is the temporary folder, so the click sound the test listens for
    // has to be there too.
    std::filesystem::copy_file(TS_FIXTURES_DIR "/services/sounds/click.wav",
                               root / "sounds" / "click.wav",
                               std::filesystem::copy_options::overwrite_existing);
}

TEST(NotInternetTest, OkHidesThePanelAndReopensTapsOnlyInLevelPlay) {
    registerGameControllers();
    struct Case {
        std::string sceneName;
        bool tapsReopened;
    };
    // The last two names differ from the first only in case or by one added character, so a loose
    // comparison would fail them.
    const std::vector<Case> cases = {
        {"GamePlayScene", true},
        {"Home", false},
        {"gameplayscene", false},
        {"GamePlayScene2", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sceneName);
        // Declared before the harness and so destroyed after it: the folder outlasts the engine
        // that reads from it.
        ts::TempDir content;
        writeScene(content.path(), c.sceneName);
        ts::Harness h({content.path(), {}, {"scenes/panel.json"}});
        h.loadScene(0);
        ASSERT_EQ(h.engine().scene().name, c.sceneName);
        // Taps start out blocked, so a false afterwards can only come from the OK button.
        GamePlayScript::isnotanyclick = true;

        ASSERT_TRUE(h.clickPath("Canvas/ShopNotInternet/OkBtn"));

        EXPECT_FALSE(h.find("Canvas/ShopNotInternet")->activeSelf());
        EXPECT_EQ(GamePlayScript::isnotanyclick, !c.tapsReopened);
        // The harness is new for each name, so the count is exact and needs no earlier value.
        EXPECT_EQ(SoundManager::instance->As1->playCount(), 1);
        EXPECT_EQ(SoundManager::instance->As1->lastPlayed(), "sounds/click");
    }
}

}  // namespace
