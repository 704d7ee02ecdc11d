// The sound manager: one instance for the process that survives scene loads, later copies
// destroyed, volumes following the stored settings every frame, effects on As1.
#include "platform/log/Log.h"
#include "state/Glob.h"
#include "state/SceneTable.h"
#include "state/SoundManager.h"
#include "tests/state/StateFixture.h"

namespace state {
namespace {

class SoundManagerTest : public ::testing::Test {
  protected:
    // Counts the objects that carry a manager, each comparison adding 0 or 1. The instance pointer
    // alone could not show a copy left alive in the scene.
    int managers() {
        int n = 0;
        h.engine().walk([&](ts::Object& o) { n += o.get<SoundManager>() != nullptr; }, false);
        return n;
    }
    ts::Harness h{options()};
};

TEST_F(SoundManagerTest, FirstManagerSurvivesAndLaterCopiesGo) {
    h.loadScene(SceneTable::kHome);
    SoundManager* first = SoundManager::instance.get();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->BGMusic->playCount(), 1);
    // The surviving manager makes no device call of its own, so the entries checked at the end
    // come from the copies.
    EXPECT_TRUE(h.engine().services().device().calls.empty());

    for (int scene : {2, 3, 1, 1}) {
        SCOPED_TRACE(scene);
        h.loadScene(scene);
        EXPECT_EQ(SoundManager::instance.get(), first);
        EXPECT_EQ(managers(), 1);
    }
    // The music ran on without a restart; each copy asked to keep the screen awake.
    EXPECT_EQ(first->BGMusic->playCount(), 1);
    // Four loads leave three entries, as one of these scenes brings no manager.
    EXPECT_EQ(h.engine().services().device().calls,
              (std::vector<std::string>{"keepAwake on", "keepAwake on", "keepAwake on"}));
}

// Stored settings and the volumes expected from them: 0 means on and gives volume 1, any other
// value tried here, 2 and -1 included, gives 0.
struct VolumeCase {
    int32_t isSound, isMusic;
    float effects, music;
};

TEST_F(SoundManagerTest, VolumesFollowTheStoredSettingsWithinAFrame) {
    h.loadScene(SceneTable::kHome);
    SoundManager& sm = *SoundManager::instance;
    for (VolumeCase c : {VolumeCase{0, 0, 1, 1}, VolumeCase{1, 0, 0, 1}, VolumeCase{0, 1, 1, 0},
                         VolumeCase{1, 1, 0, 0}, VolumeCase{2, -1, 0, 0}}) {
        SCOPED_TRACE(testing::Message() << c.isSound << " " << c.isMusic);
        ts::Prefs::setInt("IsSound", c.isSound);
        ts::Prefs::setInt("IsMusic", c.isMusic);
        // Writing a setting does not touch the sources; the manager reads it during the frame.
        h.step();
        EXPECT_EQ(sm.As1->volume(), c.effects);
        EXPECT_EQ(sm.As2->volume(), c.effects);
        EXPECT_EQ(sm.BGMusic->volume(), c.music);
    }
    // The flags are not consulted.
    ts::Prefs::setInt("IsSound", 0);
    // The flag says off while the stored 0 says on. The last case left As1 at 0, so a volume of 1
    // shows that the stored value won.
    Glob::isSound = false;
    h.step();
    EXPECT_EQ(sm.As1->volume(), 1.0f);
}

TEST_F(SoundManagerTest, EffectsPlayOnAs1AndCutEachOther) {
    h.loadScene(SceneTable::kHome);
    SoundManager& sm = *SoundManager::instance;
    // Sound is off here: effects are still started and counted while muted, and playing one does
    // not raise the volume.
    ts::Prefs::setInt("IsSound", 1);
    h.step();
    SoundManager::playEffect(&SoundManager::Win);
    SoundManager::playEffect(&SoundManager::Click);
    EXPECT_EQ(sm.As1->lastPlayed(), "sounds/click");
    EXPECT_EQ(sm.As1->playCount(), 2);
    EXPECT_EQ(sm.As1->volume(), 0.0f);
    EXPECT_EQ(sm.As2->playCount(), 0);
}

TEST_F(SoundManagerTest, NoManagerNoSound) {
    // This scene has no manager, and home was not loaded before it in this harness, so playEffect
    // finds no instance and must log that and return.
    h.loadScene(SceneTable::kLevelSelection);
    ts::log::LogCapture log;
    SoundManager::playEffect(&SoundManager::Click);
    EXPECT_TRUE(log.contains("no manager"));
}

}  // namespace
}  // namespace state
