/*
 * Fills one table of SDL_mixer function pointers for the process and hands it out: from the linked
 * functions on Android, by symbol name from a shared library elsewhere. get() runs open() once and
 * remembers the outcome, failure included, so a missing library is not tried again. The chunk
 * deleter frees through the same table.
 */
#include "platform/sdl/MixerLibrary.h"

#include <mutex>

#include "platform/sdl/SdlHandles.h"

#ifndef __ANDROID__
#include "platform/base/SharedLibrary.h"
#endif

namespace ts::detail {

namespace {

std::string gError;

#ifdef __ANDROID__

const MixerLibrary* open() {
    // Filled by position, so the order must match the struct's fields: Pause and Resume share a
    // signature, and swapping them would still compile.
    static const MixerLibrary mixer{Mix_Init,        Mix_Quit,      Mix_OpenAudio,
                                    Mix_CloseAudio,  Mix_QuerySpec, Mix_AllocateChannels,
                                    Mix_LoadWAV_RW,  Mix_FreeChunk, Mix_PlayChannel,
                                    Mix_HaltChannel, Mix_Volume,    Mix_Pause,
                                    Mix_Resume,      Mix_Playing};
    return &mixer;
}

#else

const MixerLibrary* open() {
    // Kept open for the rest of the process: chunks may outlive any one mixer.
    SharedLibrary lib({"libSDL2_mixer-2.0.so.0"}, "SDL_mixer", gError);
    static MixerLibrary mixer;
    // The chain stops at the first symbol not found, leaving the table partly filled; null is
    // returned then, so no caller sees it.
    bool ok = lib.opened() && lib.lookUp("Mix_Init", mixer.Init) &&
              lib.lookUp("Mix_Quit", mixer.Quit) && lib.lookUp("Mix_OpenAudio", mixer.OpenAudio) &&
              lib.lookUp("Mix_CloseAudio", mixer.CloseAudio) &&
              lib.lookUp("Mix_QuerySpec", mixer.QuerySpec) &&
              lib.lookUp("Mix_AllocateChannels", mixer.AllocateChannels) &&
              lib.lookUp("Mix_LoadWAV_RW", mixer.LoadWAV_RW) &&
              lib.lookUp("Mix_FreeChunk", mixer.FreeChunk) &&
              lib.lookUp("Mix_PlayChannel", mixer.PlayChannel) &&
              lib.lookUp("Mix_HaltChannel", mixer.HaltChannel) &&
              lib.lookUp("Mix_Volume", mixer.Volume) && lib.lookUp("Mix_Pause", mixer.Pause) &&
              lib.lookUp("Mix_Resume", mixer.Resume) && lib.lookUp("Mix_Playing", mixer.Playing);
    return ok ? &mixer : nullptr;
}

#endif

}  // namespace

const MixerLibrary* MixerLibrary::get() {
    static std::once_flag once;
    static const MixerLibrary* library = nullptr;
    std::call_once(once, [] { library = open(); });
    return library;
}

// Calls get() first so that the one attempt to open has finished, and its text is written, before
// the string is read.
const std::string& MixerLibrary::error() {
    get();
    return gError;
}

}  // namespace ts::detail

namespace ts {

void SdlDeleter::operator()(Mix_Chunk* p) const {
    // A chunk exists only once the library was opened.
    if (const auto* mixer = detail::MixerLibrary::get()) mixer->FreeChunk(p);
}

}  // namespace ts
