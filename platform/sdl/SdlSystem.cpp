#include "platform/sdl/SdlSystem.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <cstdlib>

#include "platform/log/Log.h"

namespace ts {

SdlSystem::NoComposeTable::NoComposeTable() {
#if defined(__linux__) && !defined(__ANDROID__)
    set_ = std::getenv("XCOMPOSEFILE") == nullptr && setenv("XCOMPOSEFILE", "/dev/null", 0) == 0;
#endif
}

void SdlSystem::NoComposeTable::end() {
    if (set_) unsetenv("XCOMPOSEFILE");
    set_ = false;
}

void SdlSystem::setWindowClass(const char* name) {
#if defined(__linux__) && !defined(__ANDROID__)
    setenv("SDL_VIDEO_X11_WMCLASS", name, 0);
    setenv("SDL_VIDEO_WAYLAND_WMCLASS", name, 0);
#else
    (void)name;
#endif
}

void SdlSystem::requestHeadless() {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
}

SdlSystem::SdlSystem() {
    // The game is a phone game: a touch makes touch events only, never a second mouse.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // SDL holds off the screen saver by default; here the game decides (keep-awake setting).
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
        error_ = SDL_GetError();
        return;
    }
    // Vibration is optional: a machine without haptics simply logs instead.
    if (SDL_InitSubSystem(SDL_INIT_HAPTIC) != 0)
        log::info(std::string("sdl: no haptics: ") + SDL_GetError());
    image_ = (IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG) != 0;
    if (!image_) log::warning(std::string("sdl: PNG support missing: ") + IMG_GetError());
    ttf_ = TTF_Init() == 0;
    if (!ttf_) log::warning(std::string("sdl: font support missing: ") + TTF_GetError());
    ok_ = true;
}

SdlSystem::~SdlSystem() {
    if (ttf_) TTF_Quit();
    if (image_) IMG_Quit();
    SDL_Quit();
}

}  // namespace ts
