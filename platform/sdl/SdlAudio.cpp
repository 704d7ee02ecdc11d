/*
 * Plays clips on SDL_mixer channels, reaching the mixer through its function table. open() brings
 * up SDL audio, the library and the device in that order, and a failure at any of them undoes the
 * subsystem and yields a silent backend. Callers then take a voice from openVoice(), play clips on
 * it and give it back; inUse_ records which channels are taken, and calls with a voice that is not
 * open do nothing. Decoded clips stay in chunks_ until the backend is destroyed.
 */
#include "platform/sdl/SdlAudio.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/log/Log.h"
#include "platform/resources/ContentSource.h"
#include "platform/resources/SpriteData.h"
#include "platform/sdl/MixerLibrary.h"

namespace ts {

namespace {

// Maps 0..1 onto the mixer's 0..128, clamping first: 0.5 gives 64, 0.3 gives 38 (from 38.4), and
// 1.5 gives 128.
int mixVolume(float v) {
    return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

}  // namespace

std::unique_ptr<AudioBackend> SdlAudio::open() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        log::warning(std::string("audio: no sound device (") + SDL_GetError() +
                     "); the game runs silent");
        return std::make_unique<SilentAudio>();
    }
    const detail::MixerLibrary* mix = detail::MixerLibrary::get();
    if (mix == nullptr) {
        log::warning("audio: " + detail::MixerLibrary::error() + "; the game runs silent");
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return std::make_unique<SilentAudio>();
    }
    // A buffer of 1024 sample frames at 44100 Hz is about 23 ms, which bounds how soon a started
    // sound can be heard.
    if (mix->OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        log::warning(std::string("audio: cannot open the sound device (") + Mix_GetError() +
                     "); the game runs silent");
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return std::make_unique<SilentAudio>();
    }
    // Effects are WAV, which needs no decoder; the music is Ogg Vorbis. Without the decoder
    // the game still plays its effects, and the music's load failure is logged once.
    if ((mix->Init(MIX_INIT_OGG) & MIX_INIT_OGG) == 0)
        log::warning(std::string("audio: no Ogg Vorbis decoder (") + Mix_GetError() +
                     "); the music stays silent");
    auto audio = std::make_unique<SdlAudio>(OpenedKey{}, *mix);
    // Sized by what the mixer says it allocated, not by the 16 asked for, so that an index into
    // inUse_ is always a real channel.
    audio->inUse_.assign(static_cast<size_t>(mix->AllocateChannels(16)), false);
    int rate = 0, channels = 0;
    Uint16 format = 0;
    mix->QuerySpec(&rate, &format, &channels);
    // The mix's format, so that a recording (SDL's disk driver) can be read back.
    log::info(std::string("audio: ") + SDL_GetCurrentAudioDriver() + ", " + std::to_string(rate) +
              " Hz, " + std::to_string(channels) + " channels, " +
              std::to_string(SDL_AUDIO_BITSIZE(format)) + "-bit" +
              (SDL_AUDIO_ISFLOAT(format) ? " float" : ""));
    return audio;
}

// Takes down in the reverse order of open(). The chunks are cleared by hand because members are
// destroyed only after this body, when the mixer would already be closed.
SdlAudio::~SdlAudio() {
    mix_.HaltChannel(-1);
    chunks_.clear();
    mix_.CloseAudio();
    mix_.Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// The test for voice >= 1 comes first: voice 0 would give channel -1, which SDL_mixer takes to
// mean every channel.
bool SdlAudio::valid(int voice) const {
    return voice >= 1 && static_cast<size_t>(channelOf(voice)) < inUse_.size() &&
           inUse_[static_cast<size_t>(channelOf(voice))];
}

// Hands out the lowest free channel, doubling the channels when none is left: with 16 taken it
// asks for 32 and returns voice 17. Returns 0 when the mixer gives no more.
int SdlAudio::openVoice() {
    auto free = std::find(inUse_.begin(), inUse_.end(), false);
    if (free == inUse_.end()) {
        size_t grown = std::max<size_t>(16, inUse_.size() * 2);
        inUse_.resize(static_cast<size_t>(mix_.AllocateChannels(static_cast<int>(grown))), false);
        free = std::find(inUse_.begin(), inUse_.end(), false);
        if (free == inUse_.end()) return 0;
    }
    *free = true;
    int channel = static_cast<int>(free - inUse_.begin());
    // A reused channel still has the volume its last voice set, so it is put back to full.
    mix_.Volume(channel, MIX_MAX_VOLUME);
    return channel + 1;
}

void SdlAudio::closeVoice(int voice) {
    if (!valid(voice)) return;
    mix_.HaltChannel(channelOf(voice));
    inUse_[static_cast<size_t>(channelOf(voice))] = false;
}

// Returns the clip's decoded chunk, loading it on first use. The cache keeps ownership, so callers
// must not free the pointer; null means the clip cannot be played.
Mix_Chunk* SdlAudio::chunk(const AudioClipData& clip) {
    std::string key = clip.file.string();
    if (auto it = chunks_.find(key); it != chunks_.end()) return it->second.get();
    ChunkPtr c;
    SDL_RWops* rw = clip.source != nullptr ? clip.source->open(clip.contentPath)
                                           : SDL_RWFromFile(key.c_str(), "rb");
    // A clip is decoded whole, so an outsized file is refused before it is read.
    if (rw != nullptr && SDL_RWsize(rw) > static_cast<Sint64>(ContentSource::kMaxSoundSize)) {
        // Closed by hand here, as the loader that would otherwise close the stream is never
        // reached.
        SDL_RWclose(rw);
        log::error("audio: " + key + " is larger than the " +
                   std::to_string(ContentSource::kMaxSoundSize >> 20) +
                   " MB a sound may take; it is not played");
        chunks_.emplace(key, nullptr);
        return nullptr;
    }
    // The 1 makes the mixer close the stream itself, whether or not the load succeeds.
    if (rw != nullptr) c.reset(mix_.LoadWAV_RW(rw, 1));
    if (c == nullptr) log::error("audio: cannot load " + key + ": " + Mix_GetError());
    // A clip that failed stays cached as null, so it is reported once, not at every play.
    Mix_Chunk* raw = c.get();
    chunks_.emplace(key, std::move(c));
    return raw;
}

// Replaces whatever the voice was playing. The old sound is halted before the clip is looked up,
// so a clip that fails to load leaves the voice silent.
void SdlAudio::play(int voice, const AudioClipData& clip, bool loop, float volume) {
    if (!valid(voice)) return;
    int channel = channelOf(voice);
    mix_.HaltChannel(channel);
    Mix_Chunk* c = chunk(clip);
    if (c == nullptr) return;
    // Set before the channel starts, so that no part of the clip is mixed at the previous volume.
    mix_.Volume(channel, mixVolume(volume));
    // The loop count is of repeats after the first pass: -1 repeats without end, 0 plays once.
    if (mix_.PlayChannel(channel, c, loop ? -1 : 0) < 0)
        log::warning("audio: cannot play " + clip.path + ": " + Mix_GetError());
    else if (paused_)
        mix_.Pause(channel);  // started while the app is away: heard when it comes back
}

void SdlAudio::stop(int voice) {
    if (valid(voice)) mix_.HaltChannel(channelOf(voice));
}

// Lasts until the next play() on this voice, which sets its own volume.
void SdlAudio::setVolume(int voice, float volume) {
    if (valid(voice)) mix_.Volume(channelOf(voice), mixVolume(volume));
}

// SDL_mixer counts a paused channel as playing, so this stays true while the app is away.
bool SdlAudio::isPlaying(int voice) const {
    return valid(voice) && mix_.Playing(channelOf(voice)) != 0;
}

void SdlAudio::setPaused(bool paused) {
    // Remembered because the mixer pauses only channels already playing; play() reads it to pause
    // those started later.
    paused_ = paused;
    if (paused)
        mix_.Pause(-1);
    else
        mix_.Resume(-1);
}

}  // namespace ts
