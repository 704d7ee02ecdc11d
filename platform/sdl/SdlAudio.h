// Sound channels over SDL_mixer: every voice is one mixer channel; clips are decoded once per
// file and shared. open() falls back to silence when the machine has no sound device.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioBackend.h"
#include "platform/sdl/SdlHandles.h"

namespace ts {

namespace detail {
struct MixerLibrary;
}

class SdlAudio : public AudioBackend {
  public:
    // The mixer when a sound device opens, otherwise a silent backend (with a log line).
    static std::unique_ptr<AudioBackend> open();

    ~SdlAudio() override;
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    int openVoice() override;
    void closeVoice(int voice) override;
    void play(int voice, const AudioClipData& clip, bool loop, float volume) override;
    void stop(int voice) override;
    void setVolume(int voice, float volume) override;
    bool isPlaying(int voice) const override;
    void setPaused(bool paused) override;

    size_t cachedClips() const { return chunks_.size(); }

  private:
    struct OpenedKey {
        explicit OpenedKey() = default;
    };

  public:
    // Only open() makes one, once the mixer is open.
    SdlAudio(OpenedKey, const detail::MixerLibrary& mix) : mix_(mix) {}

  private:
    Mix_Chunk* chunk(const AudioClipData& clip);
    // Voices are channel + 1, so that 0 can mean "no voice yet" to a sound channel.
    static int channelOf(int voice) { return voice - 1; }
    bool valid(int voice) const;

    const detail::MixerLibrary& mix_;
    std::map<std::string, ChunkPtr> chunks_;
    std::vector<bool> inUse_;
    bool paused_ = false;
};

}  // namespace ts
