#include "platform/sdl/MixerLibrary.h"

#include <mutex>

#include "platform/sdl/SdlHandles.h"

#ifndef __ANDROID__
#include <dlfcn.h>

#include <type_traits>
#endif

namespace ts::detail {

namespace {

std::string gError;

#ifdef __ANDROID__

const MixerLibrary* open() {
    static const MixerLibrary mixer{Mix_Init,        Mix_Quit,      Mix_OpenAudio,
                                    Mix_CloseAudio,  Mix_QuerySpec, Mix_AllocateChannels,
                                    Mix_LoadWAV_RW,  Mix_FreeChunk, Mix_PlayChannel,
                                    Mix_HaltChannel, Mix_Volume,    Mix_Pause,
                                    Mix_Resume,      Mix_Playing};
    return &mixer;
}

#else

bool lookUp(void* lib, const char* name, auto& function) {
    void* symbol = dlsym(lib, name);
    if (symbol == nullptr) {
        gError = std::string("SDL_mixer has no ") + name;
        return false;
    }
    function = reinterpret_cast<std::remove_reference_t<decltype(function)> >(symbol);
    return true;
}

const MixerLibrary* open() {
    void* lib = dlopen("libSDL2_mixer-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
    if (lib == nullptr) {
        const char* why = dlerror();
        gError = std::string("SDL_mixer cannot be opened (") + (why ? why : "not found") + ")";
        return nullptr;
    }
    // Kept open for the rest of the process: chunks may outlive any one mixer.
    static MixerLibrary mixer;
    bool ok = lookUp(lib, "Mix_Init", mixer.Init) && lookUp(lib, "Mix_Quit", mixer.Quit) &&
              lookUp(lib, "Mix_OpenAudio", mixer.OpenAudio) &&
              lookUp(lib, "Mix_CloseAudio", mixer.CloseAudio) &&
              lookUp(lib, "Mix_QuerySpec", mixer.QuerySpec) &&
              lookUp(lib, "Mix_AllocateChannels", mixer.AllocateChannels) &&
              lookUp(lib, "Mix_LoadWAV_RW", mixer.LoadWAV_RW) &&
              lookUp(lib, "Mix_FreeChunk", mixer.FreeChunk) &&
              lookUp(lib, "Mix_PlayChannel", mixer.PlayChannel) &&
              lookUp(lib, "Mix_HaltChannel", mixer.HaltChannel) &&
              lookUp(lib, "Mix_Volume", mixer.Volume) && lookUp(lib, "Mix_Pause", mixer.Pause) &&
              lookUp(lib, "Mix_Resume", mixer.Resume) && lookUp(lib, "Mix_Playing", mixer.Playing);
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
