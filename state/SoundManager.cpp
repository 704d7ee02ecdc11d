/*
 * Keeps one manager alive across scene loads and plays effects through it. load() claims the
 * static reference or destroys the newcomer, and playEffect() reaches the channels through that
 * reference. frame() reads the stored settings again each time, so a changed setting takes effect
 * without anyone notifying the manager.
 */
#include "state/SoundManager.h"

#include "platform/device/Device.h"
#include "platform/log/Log.h"
#include "state/StoredKeys.h"

void SoundManager::describe(ts::Describe<SoundManager>& d) {
    d.field("As1", &SoundManager::As1)
        .field("As2", &SoundManager::As2)
        .field("BGMusic", &SoundManager::BGMusic)
        .optionalField("Click", &SoundManager::Click)
        .optionalField("Win", &SoundManager::Win)
        .optionalField("Lose", &SoundManager::Lose)
        .optionalField("truediff", &SoundManager::truediff)
        .optionalField("wrongdiff", &SoundManager::wrongdiff)
        .optionalField("GameAward", &SoundManager::GameAward);
}

void SoundManager::playEffect(ts::AudioClip SoundManager::*clip) {
    SoundManager* sm = instance.get();
    if (sm == nullptr) {
        ts::log::warning("SoundManager: no manager to play an effect");
        return;
    }
    // The member pointer picks the clip from the live manager, so callers need no instance of
    // their own.
    sm->As1->clip = sm->*clip;
    sm->As1->play();
}

void SoundManager::load() {
    if (!instance) {
        instance = ts::Ref<SoundManager>(this);
        ts::keepAcrossScenes(object());
        return;
    }
    // Without this test, a second load() on the manager that holds the slot would destroy it.
    if (instance.get() == this) return;
    // A scene that carries its own manager was loaded again: the first one keeps the music.
    ts::destroy(object());
    ts::device().setKeepAwake(true);
}

void SoundManager::frame() {
    BGMusic->setVolume(ts::Prefs::getInt(StoredKeys::kIsMusic) != 0 ? 0.0f : 1.0f);
    float v = ts::Prefs::getInt(StoredKeys::kIsSound) != 0 ? 0.0f : 1.0f;
    As1->setVolume(v);
    As2->setVolume(v);
}
