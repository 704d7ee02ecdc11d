// Internal: SDL_mixer, opened when the sound device is (on the audio opener's thread) instead
// of when the game starts. Linked directly it brings its decoders' chain (a synthesiser, a
// sound server's clients, glib, ...) of some fifteen libraries that the loader maps and
// relocates before main(), on the way to the first frame. On the phone it is linked in.
#pragma once

#include <SDL_mixer.h>

#include <string>

namespace ts::detail {

struct MixerLibrary {
    int (*Init)(int flags);
    void (*Quit)();
    int (*OpenAudio)(int frequency, Uint16 format, int channels, int chunksize);
    void (*CloseAudio)();
    int (*QuerySpec)(int* frequency, Uint16* format, int* channels);
    int (*AllocateChannels)(int count);
    Mix_Chunk* (*LoadWAV_RW)(SDL_RWops* src, int freesrc);
    void (*FreeChunk)(Mix_Chunk* chunk);
    int (*PlayChannel)(int channel, Mix_Chunk* chunk, int loops);
    int (*HaltChannel)(int channel);
    int (*Volume)(int channel, int volume);
    void (*Pause)(int channel);
    void (*Resume)(int channel);
    int (*Playing)(int channel);

    // The library, opened on the first call (which others wait for); null when it cannot be
    // opened, and error() says why.
    static const MixerLibrary* get();
    static const std::string& error();
};

}  // namespace ts::detail
