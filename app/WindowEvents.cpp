#include "app/WindowEvents.h"

#include "platform/core/Engine.h"
#include "platform/log/Log.h"
#include "platform/sdl/SdlInput.h"
#include "platform/sdl/SdlRenderer.h"
#include "platform/sdl/SdlWindow.h"

WindowEvents::WindowEvents(ts::SdlWindow& window, ts::SdlRenderer& renderer, ts::SdlInput& input,
                           ts::Engine& engine)
    : window_(window), renderer_(renderer), input_(input), engine_(engine) {}

void WindowEvents::updateSizes() {
    SDL_Point w = window_.windowSize();
    SDL_Point d = window_.drawableSize();
    engine_.camera().setScreenSize(d.x, d.y);
    input_.setSizes(w.x, w.y, d.x, d.y);
    renderer_.invalidate();
}

void WindowEvents::setPaused(bool paused) {
    if (paused == paused_) return;
    paused_ = paused;
    // A finger or key held when the window went away would otherwise stay down for ever.
    if (paused) input_.releaseAll();
    engine_.setPaused(paused);
    ts::log::info(paused ? "player: paused" : "player: resumed");
}

void WindowEvents::windowEvent(const SDL_WindowEvent& e) {
    switch (e.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESIZED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_EXPOSED:
            updateSizes();
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
        case SDL_WINDOWEVENT_MINIMIZED:
            setPaused(true);
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
        case SDL_WINDOWEVENT_RESTORED:
            // Some desktops give focus to a window that is still minimised.
            if ((SDL_GetWindowFlags(window_.window()) & SDL_WINDOW_MINIMIZED) == 0)
                setPaused(false);
            break;
        default:
            break;
    }
}

void WindowEvents::handle(const SDL_Event& e) {
    switch (e.type) {
        case SDL_QUIT:
            quit_ = true;
            return;
        case SDL_WINDOWEVENT:
            windowEvent(e.window);
            return;
        case SDL_KEYDOWN:
            if (e.key.repeat == 0 &&
                (e.key.keysym.sym == SDLK_F11 ||
                 (e.key.keysym.sym == SDLK_RETURN && (e.key.keysym.mod & KMOD_ALT) != 0))) {
                window_.toggleFullscreen();
                updateSizes();
            }
            break;
        default:
            break;
    }
    input_.handleEvent(e);
}
