/*
 * Runs the audio wrapper that accepts calls while its device is still being opened, and checks
 * what reaches the device in the end. RecordingAudio writes what it is told into a Heard that the
 * test reads directly. SlowDevice holds the opener on a latch and supplies a clock moved by hand,
 * so calls can be placed before and after the opening. The usual path is to open voices, play or
 * change them, move the clock, call open() and compare Heard with what the wrapper reports.
 */
#include "platform/sdl/DeferredAudio.h"

#include <gtest/gtest.h>

#include <atomic>
#include <latch>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>

#include "platform/log/Log.h"
#include "platform/resources/SpriteData.h"

namespace {

using namespace std::chrono_literals;
using Clock = ts::DeferredAudio::Clock;

// Remembers what reached the device, voice by voice.
struct Heard {
    std::map<int, std::string> playing;  // voice -> clip path ("+loop" when looping)
    std::map<int, float> volume;
    int opened = 0;
    int closed = 0;
    bool paused = false;
};

class RecordingAudio : public ts::AudioBackend {
  public:
    explicit RecordingAudio(Heard& heard) : heard_(heard) {}
    // The first voice is 101 and the next 102, so the count of openings also keeps the numbers
    // distinct.
    int openVoice() override { return 100 + ++heard_.opened; }
    void closeVoice(int v) override {
        ++heard_.closed;
        // Only the clip goes; the last volume stays in the map, so playing is the one to ask
        // whether a voice sounds.
        heard_.playing.erase(v);
    }
    void play(int v, const ts::AudioClipData& clip, bool loop, float volume) override {
        heard_.playing[v] = clip.path + (loop ? "+loop" : "");
        heard_.volume[v] = volume;
    }
    void stop(int v) override { heard_.playing.erase(v); }
    void setVolume(int v, float volume) override { heard_.volume[v] = volume; }
    bool isPlaying(int v) const override { return heard_.playing.contains(v); }
    void setPaused(bool p) override { heard_.paused = p; }

  private:
    Heard& heard_;
};

const ts::AudioClipData kSplash{"sounds/splash", "/content/sounds/splash.wav"};
const ts::AudioClipData kMusic{"sounds/music", "/content/sounds/music.wav"};
const ts::AudioClipData kClick{"sounds/click", "/content/sounds/click.wav"};

// A device that opens only when the test says so, on a clock the test moves.
struct SlowDevice {
    // The audio below uses heard, release and now through its callbacks. Members are destroyed in
    // reverse order, so these three must stay declared before it to outlive the opener.
    Heard heard;
    std::latch release{1};
    Clock::time_point now = Clock::time_point{} + 1h;
    ts::DeferredAudio audio{[this] {
                                // This blocks the opener until open() is called. A test has to
                                // call open() before it ends, because the wrapper's destructor
                                // waits for the opener.
                                release.wait();
                                return std::make_unique<RecordingAudio>(heard);
                            },
                            [this] { return now; }};
    void open() {
        // The latch starts at 1 and may not be counted below zero, so call open() once per
        // SlowDevice.
        release.count_down();
        audio.wait();
    }
};

TEST(DeferredAudioTest, WhatWasAskedBeforeTheDeviceOpenedIsHeardOnceItIs) {
    SlowDevice d;
    int splash = d.audio.openVoice();
    int music = d.audio.openVoice();
    int gone = d.audio.openVoice();
    int stopped = d.audio.openVoice();
    EXPECT_NE(splash, 0);
    EXPECT_NE(splash, music);
    d.audio.play(splash, kSplash, false, 1.0f);
    d.audio.play(music, kMusic, true, 0.8f);
    d.audio.setVolume(music, 0.4f);
    d.audio.play(gone, kClick, false, 1.0f);
    d.audio.closeVoice(gone);
    d.audio.play(stopped, kClick, false, 1.0f);
    d.audio.stop(stopped);
    EXPECT_TRUE(d.audio.isPlaying(splash));  // it will be heard
    EXPECT_FALSE(d.audio.isPlaying(stopped));
    // The opener is still held on the latch, so there is no device yet and nothing may have been
    // opened on it.
    EXPECT_FALSE(d.audio.poll());
    EXPECT_EQ(d.heard.opened, 0);

    // A short delay, after which the splash, a sound that does not loop, still counts as worth
    // playing.
    d.now += 100ms;
    d.open();
    EXPECT_TRUE(d.audio.poll());
    // Splash, music and the stopped voice: stopping ends the sound but leaves the voice open.
    EXPECT_EQ(d.heard.opened, 3);  // the closed voice never reached the device
    ASSERT_EQ(d.heard.playing.size(), 2u);
    EXPECT_TRUE(d.audio.isPlaying(splash));
    EXPECT_TRUE(d.audio.isPlaying(music));
    EXPECT_FALSE(d.audio.isPlaying(stopped));
    // Compared by clip and not by voice number, since the device's numbers need not match those
    // the wrapper gave out.
    std::multiset<std::string> clips;
    for (const auto& [v, c] : d.heard.playing) clips.insert(c);
    EXPECT_EQ(clips, (std::multiset<std::string>{"sounds/splash", "sounds/music+loop"}));
    for (const auto& [v, c] : d.heard.playing) {
        if (c == "sounds/music+loop") {
            // The volume set after play() has to win over the 0.8 that play() was given.
            EXPECT_FLOAT_EQ(d.heard.volume[v], 0.4f);
        }
    }

    // From now on every call goes straight through.
    d.audio.stop(splash);
    EXPECT_FALSE(d.audio.isPlaying(splash));
    d.audio.closeVoice(music);
    // One and not two: the voice closed before the opening is not counted, as the device never had
    // it.
    EXPECT_EQ(d.heard.closed, 1);
    EXPECT_TRUE(d.heard.playing.empty());
    int later = d.audio.openVoice();
    d.audio.play(later, kClick, false, 1.0f);
    EXPECT_TRUE(d.audio.isPlaying(later));
}

TEST(DeferredAudioTest, ASoundLongOverIsNotReplayedButMusicIsAndPauseCarriesOver) {
    SlowDevice d;
    int effect = d.audio.openVoice();
    int music = d.audio.openVoice();
    d.audio.play(effect, kClick, false, 1.0f);
    d.audio.play(music, kMusic, true, 1.0f);
    d.audio.setPaused(true);
    // Just past the limit, so the one-shot click is too old while the looping music has no such
    // end.
    d.now += ts::DeferredAudio::kStaleAfter + 10ms;
    EXPECT_FALSE(d.audio.isPlaying(effect));
    EXPECT_TRUE(d.audio.isPlaying(music));
    d.open();
    EXPECT_FALSE(d.audio.isPlaying(effect));
    EXPECT_TRUE(d.audio.isPlaying(music));
    // The pause was asked for before there was a device, so it has to be passed on at the opening.
    EXPECT_TRUE(d.heard.paused);
    d.audio.setPaused(false);
    EXPECT_FALSE(d.heard.paused);
}

TEST(DeferredAudioTest, AnOpenerThatFailsOrThrowsLeavesSilence) {
    ts::log::LogCapture cap;
    for (bool throws : {false, true}) {
        // A null result and an exception are the two ways to fail, and both must end in the same
        // silent state.
        ts::DeferredAudio audio([throws]() -> std::unique_ptr<ts::AudioBackend> {
            if (throws) throw std::runtime_error("driver crashed");
            return nullptr;
        });
        int v = audio.openVoice();
        // Looping, so that the silence checked below cannot come from the sound having grown too
        // old.
        audio.play(v, kClick, true, 1.0f);
        audio.wait();
        EXPECT_TRUE(audio.poll());
        EXPECT_FALSE(audio.isPlaying(v));
        audio.play(v, kClick, true, 1.0f);
        EXPECT_FALSE(audio.isPlaying(v));
    }
    EXPECT_TRUE(cap.contains("driver crashed"));
}

TEST(DeferredAudioTest, UnknownVoicesAreIgnoredAndTheOpenerIsAwaitedOnDestruction) {
    Heard heard;
    // Atomic because the opener may set it on another thread; declared outside the block so it can
    // be read after the wrapper is gone.
    std::atomic<bool> finished = false;
    {
        ts::DeferredAudio audio([&] {
            std::this_thread::sleep_for(50ms);
            finished = true;
            return std::make_unique<RecordingAudio>(heard);
        });
        // No voice was opened here, so 7, 0, -1 and 3 are all unknown numbers, and the calls must
        // leave no trace.
        audio.play(7, kClick, false, 1.0f);
        audio.stop(0);
        audio.setVolume(-1, 1.0f);
        audio.closeVoice(3);
        EXPECT_FALSE(audio.isPlaying(7));
    }
    // The calls above take far less than the opener's 50 ms, so this holds only if the destructor
    // waited.
    EXPECT_TRUE(finished);
    EXPECT_TRUE(heard.playing.empty());
}

}  // namespace
