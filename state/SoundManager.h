// The one sound manager of the process: owns the effects and music channels and the effect
// clips, survives scene loads, and keeps the volumes in line with the stored settings.
#pragma once

#include "platform/audio/SoundChannel.h"
#include "platform/engine/Api.h"

class SoundManager : public ts::Controller {
    TS_CONTROLLER(SoundManager)
  public:
    static void describe(ts::Describe<SoundManager>& d);

    // The live manager; empty until the first manager has loaded.
    static inline ts::Ref<SoundManager> instance;

    ts::Ref<ts::SoundChannel> As1;  // every effect plays here, cutting the one before
    ts::Ref<ts::SoundChannel> As2;
    ts::Ref<ts::SoundChannel> BGMusic;
    ts::AudioClip Click;
    ts::AudioClip Win;
    ts::AudioClip Lose;
    ts::AudioClip truediff;
    ts::AudioClip wrongdiff;
    ts::AudioClip GameAward;

    // Plays one of the manager's clips on As1, e.g. playEffect(&SoundManager::Click) for the
    // click sound. Does nothing (but log) while no manager exists.
    static void playEffect(ts::AudioClip SoundManager::*clip);
    // The click every button makes.
    static void playClick() { playEffect(&SoundManager::Click); }

    void load() override;
    void frame() override;
};
