// An audio backend that opens the real one on a thread of its own: finding and opening a sound
// device can take a tenth of a second (more without one), and the first frame need not wait.
// Until it is open, voices are handed out and the latest play of each is kept, then replayed.
#pragma once

#include <SDL.h>

#include <chrono>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <vector>

#include "platform/audio/AudioBackend.h"
#include "platform/resources/SpriteData.h"

namespace ts {

class DeferredAudio : public AudioBackend {
  public:
    using Opener = std::function<std::unique_ptr<AudioBackend>()>;
    using Clock = std::chrono::steady_clock;
    // A sound asked for this long before the device opened is over: it is not replayed.
    static constexpr std::chrono::milliseconds kStaleAfter{750};

    explicit DeferredAudio(Opener open, std::function<Clock::time_point()> now = Clock::now);
    ~DeferredAudio() override;

    // Takes the opened backend once it is there (every call does; the player also calls it
    // every frame, so that a waiting sound starts without another call). True once open.
    bool poll();
    // Blocks until the backend is open.
    void wait();

    int openVoice() override;
    void closeVoice(int voice) override;
    void play(int voice, const AudioClipData& clip, bool loop, float volume) override;
    void stop(int voice) override;
    void setVolume(int voice, float volume) override;
    bool isPlaying(int voice) const override;
    void setPaused(bool paused) override;

  private:
    struct Waiting {
        AudioClipData clip;
        bool loop = false;
        float volume = 1.0f;
        Clock::time_point asked;
    };
    struct Voice {
        bool open = false;
        int inner = 0;
        std::optional<Waiting> waiting;
        std::optional<float> volume;
    };
    Voice* voice(int id);
    const Voice* voice(int id) const;
    void adopt(std::unique_ptr<AudioBackend> backend);

    static int openOnThread(void* self);

    Opener open_;
    std::promise<std::unique_ptr<AudioBackend>> opened_;
    std::future<std::unique_ptr<AudioBackend>> opening_;
    // An SDL thread, not a std::thread: SDL frees what it keeps per thread only for its own.
    SDL_Thread* thread_ = nullptr;
    std::function<Clock::time_point()> now_;
    std::unique_ptr<AudioBackend> inner_;
    std::vector<Voice> voices_;  // voice id - 1
    std::optional<bool> paused_;
};

}  // namespace ts
