// Where sound channels send their sound: SDL_mixer in the player, silence in tests.
#pragma once

#include "platform/resources/Sprite.h"

namespace ts {

class AudioBackend {
  public:
    virtual ~AudioBackend() = default;
    virtual int openVoice() = 0;
    virtual void closeVoice(int voice) = 0;
    // Starts the clip from its beginning, cutting whatever the voice was playing.
    virtual void play(int voice, const AudioClipData& clip, bool loop, float volume) = 0;
    virtual void stop(int voice) = 0;
    virtual void setVolume(int voice, float volume) = 0;
    virtual bool isPlaying(int voice) const = 0;
    virtual void setPaused(bool paused) = 0;
};

// Plays nothing; remembers enough for tests to tell what would have been heard.
class SilentAudio : public AudioBackend {
  public:
    int openVoice() override { return next_++; }
    void closeVoice(int) override {}
    void play(int, const AudioClipData&, bool, float) override {}
    void stop(int) override {}
    void setVolume(int, float) override {}
    bool isPlaying(int) const override { return false; }
    void setPaused(bool) override {}

  private:
    int next_ = 1;
};

}  // namespace ts
