#include "platform/sdl/SdlAudio.h"

#include "SdlTestSupport.h"
#include "platform/log/Log.h"
#include "platform/resources/ContentSource.h"
#include "platform/resources/SpriteData.h"
#include "platform/testing/Harness.h"

namespace {

namespace fs = std::filesystem;

const ts::AudioClipData kBeep{"sounds/beep", fs::path(TS_FIXTURES_DIR) / "player/sounds/beep.wav"};

class SdlAudioTest : public SdlTest {};

TEST_F(SdlAudioTest, VoicesPlayCutStopAndLoop) {
    auto backend = ts::SdlAudio::open();
    // The cast gives access to cachedClips() and fails if the silent fallback was opened, so the
    // assertion stops the test before a null pointer is used.
    auto* audio = dynamic_cast<ts::SdlAudio*>(backend.get());
    ASSERT_NE(audio, nullptr);
    int a = audio->openVoice();
    int b = audio->openVoice();
    EXPECT_NE(a, 0);
    EXPECT_NE(a, b);
    audio->play(a, kBeep, true, 0.5f);
    EXPECT_TRUE(audio->isPlaying(a));
    EXPECT_FALSE(audio->isPlaying(b));
    // A volume of -1 only asks for the current value. Half of MIX_MAX_VOLUME, 128, is 64.
    EXPECT_EQ(Mix_Volume(a - 1, -1), MIX_MAX_VOLUME / 2);
    audio->setVolume(a, 1.0f);
    EXPECT_EQ(Mix_Volume(a - 1, -1), MIX_MAX_VOLUME);
    audio->play(a, kBeep, true, 1.0f);  // cuts and restarts, still one clip loaded
    EXPECT_TRUE(audio->isPlaying(a));
    audio->play(b, kBeep, true, 1.0f);
    EXPECT_EQ(audio->cachedClips(), 1u);
    audio->stop(a);
    EXPECT_FALSE(audio->isPlaying(a));
    // SDL_mixer keeps the pause time as the pause flag, which reads "not paused" at tick 0.
    SDL_Delay(2);
    audio->setPaused(true);
    EXPECT_EQ(Mix_Paused(b - 1), 1);
    audio->setPaused(false);
    EXPECT_EQ(Mix_Paused(b - 1), 0);
    audio->closeVoice(b);
    EXPECT_FALSE(audio->isPlaying(b));
    EXPECT_EQ(audio->openVoice(), b);  // its channel is free again
}

// The shipped music is Ogg Vorbis: it decodes whole (32 s) into a clip that loops, and the log
// names the mix's format.
TEST_F(SdlAudioTest, OggVorbisMusicDecodesToItsWholeLength) {
    // The capture has to exist before open(), or a line logged while opening would be missed.
    ts::log::LogCapture cap;
    auto backend = ts::SdlAudio::open();
    auto* audio = dynamic_cast<ts::SdlAudio*>(backend.get());
    ASSERT_NE(audio, nullptr);
    int v = audio->openVoice();
    const ts::AudioClipData music{"sounds/music", fs::path(TS_CONTENT_DIR) / "sounds/music.ogg"};
    audio->play(v, music, true, 1.0f);
    EXPECT_TRUE(audio->isPlaying(v));
    Mix_Chunk* chunk = Mix_GetChunk(v - 1);
    ASSERT_NE(chunk, nullptr);
    int rate = 0, channels = 0;
    Uint16 format = 0;
    ASSERT_NE(Mix_QuerySpec(&rate, &format, &channels), 0);
    // alen counts bytes, so bytes per frame and then the rate turn it into seconds: 16-bit stereo
    // at 44100 Hz needs 5644800 bytes for 32 s.
    const double frameBytes = channels * SDL_AUDIO_BITSIZE(format) / 8.0;
    EXPECT_NEAR(chunk->alen / frameBytes / rate, 32.0, 0.01);
    bool named = false;
    for (const auto& l : cap.lines())
        named =
            named || l.find("audio: dummy, " + std::to_string(rate) + " Hz, " +
                            std::to_string(channels) + " channels, 16-bit") != std::string::npos;
    EXPECT_TRUE(named) << ::testing::PrintToString(cap.lines());
}

TEST_F(SdlAudioTest, ManyVoicesGrowTheMixer) {
    auto audio = ts::SdlAudio::open();
    std::set<int> voices;
    // SDL_mixer starts with 8 channels, so 40 voices need more allocated. The set drops
    // duplicates, so its size proves the ids differ.
    for (int i = 0; i < 40; ++i) voices.insert(audio->openVoice());
    EXPECT_EQ(voices.size(), 40u);
    EXPECT_FALSE(voices.contains(0));
}

TEST_F(SdlAudioTest, BadClipsAndVoicesAreLoggedOnceAndSilent) {
    auto audio = ts::SdlAudio::open();
    int v = audio->openVoice();
    ts::log::LogCapture cap;
    ts::AudioClipData missing{"sounds/none", "/nonexistent/none.wav"};
    audio->play(v, missing, false, 1);
    audio->play(v, missing, false, 1);
    EXPECT_FALSE(audio->isPlaying(v));
    size_t reported = 0;
    for (const auto& l : cap.lines()) reported += l.find("none.wav") != std::string::npos;
    EXPECT_EQ(reported, 1u);
    // A sound file is decoded whole: one larger than any sound may be is never read, though
    // its first bytes are a good clip.
    ts::TempDir dir;
    const fs::path big = dir.path() / "big.wav";
    fs::copy_file(kBeep.file, big);
    // Growing the file leaves its header intact, so one byte over the limit is the sole reason to
    // refuse it.
    fs::resize_file(big, ts::ContentSource::kMaxSoundSize + 1);
    ts::AudioClipData outsized{"sounds/big", big};
    audio->play(v, outsized, false, 1);
    audio->play(v, outsized, false, 1);
    EXPECT_FALSE(audio->isPlaying(v));
    EXPECT_EQ(cap.count("audio: " + big.string() +
                        " is larger than the 16 MB a sound may take; it is not played"),
              1u);
    audio->play(999, kBeep, false, 1);  // never opened
    audio->stop(-3);
    // Voice 0 would map to channel -1, which SDL_mixer takes as all channels, so it must be turned
    // away first.
    audio->setVolume(0, 1);
    EXPECT_FALSE(audio->isPlaying(999));
}

TEST_F(SdlAudioTest, NoSoundDeviceMeansSilence) {
    // SDL picks its audio driver when the audio subsystem starts, so it is shut down before the
    // variable changes.
    SDL_Quit();
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0);
    ts::log::LogCapture cap;
    auto audio = ts::SdlAudio::open();
    EXPECT_NE(dynamic_cast<ts::SilentAudio*>(audio.get()), nullptr);
    EXPECT_TRUE(cap.contains("the game runs silent"));
    int v = audio->openVoice();
    audio->play(v, kBeep, true, 1);
    EXPECT_FALSE(audio->isPlaying(v));
}

}  // namespace
