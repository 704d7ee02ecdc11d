// A sound channel on an object: a clip, a volume and a loop flag. Playing a clip cuts the one
// the channel was playing, so effects on one channel never overlap.
#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/resources/Sprite.h"

namespace ts {

class SoundChannel : public Component {
  public:
    static constexpr const char* kTypeName = "SoundChannel";
    static constexpr ComponentKind kKind = ComponentKind::SoundChannel;
    ComponentKind kind() const override { return kKind; }
    std::string_view typeName() const override { return kTypeName; }
    SoundChannel() = default;
    ~SoundChannel() override;

    AudioClip clip;
    bool loop = false;
    bool playOnStart = false;

    void play();
    void stop();
    float volume() const { return volume_; }
    void setVolume(float v);
    bool isPlaying() const;

    // For tests and logs: how often play() ran and the clip it played last.
    int playCount() const { return playCount_; }
    const std::string& lastPlayed() const { return lastPlayed_; }

  private:
    friend class Engine;
    int voice();
    int voice_ = 0;
    float volume_ = 1.0f;
    int playCount_ = 0;
    std::string lastPlayed_;
    bool autoStarted_ = false;
};

}  // namespace ts
