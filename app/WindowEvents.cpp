#include "app/WindowEvents.h"

#include "app/MenuKeys.h"
#include "platform/engine/Engine.h"
#include "platform/log/Log.h"
#include "platform/scene/ScrollView.h"
#include "platform/sdl/SdlInput.h"
#include "platform/sdl/SdlRenderer.h"
#include "platform/sdl/SdlWindow.h"

WindowEvents::WindowEvents(ts::SdlWindow& window, ts::SdlRenderer& renderer, ts::SdlInput& input,
                           ts::Engine& engine)
    : window_(window), renderer_(renderer), input_(input), engine_(engine) {}

void WindowEvents::updateSizes() {
    SDL_Point w = window_.windowSize();
    SDL_Point d = window_.drawableSize();
    engine_.services().camera().setScreenSize(d.x, d.y);
    input_.setSizes(w.x, w.y, d.x, d.y);
    renderer_.invalidate();
}

void WindowEvents::setAppInBackground(bool away) {
    setPaused(away, true);
}

void WindowEvents::setPaused(bool paused, bool evenAutomated) {
    if (paused == paused_) return;
    if (paused && keepRunning_ && !evenAutomated) {
        ts::log::info("player: in the background, the automated run goes on");
        return;
    }
    paused_ = paused;
    // A finger or key held when the window went away would otherwise stay down for ever.
    if (paused) input_.releaseAll();
    engine_.setPaused(paused);
    // The engine's resume plays the sound again; another app may still hold the focus.
    if (!paused && focusLost_) engine_.services().audio().setPaused(true);
    ts::log::info(paused ? "player: paused" : "player: resumed");
}

void WindowEvents::setAudioFocus(bool has) {
    if (has != focusLost_) return;
    focusLost_ = !has;
    engine_.services().audio().setPaused(paused_ || focusLost_);
    ts::log::info(has ? "player: audio focus back" : "player: audio focus lost, sound paused");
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

bool WindowEvents::scrollWheel(const SDL_MouseWheelEvent& e) {
    ts::Vec2 at = input_.toScreen(static_cast<float>(e.mouseX), static_cast<float>(e.mouseY));
    ts::Object* view = ts::ScrollDrag::viewAt(engine_, at);
    auto* sv = view != nullptr ? view->get<ts::ScrollView>() : nullptr;
    if (sv == nullptr || sv->maxOffset() <= 0.0f) return false;
    // A notch away from the user shows the rows above, as in every list.
    sv->scrollRows(-ts::SdlInput::wheelNotches(e));
    return true;
}

void WindowEvents::handle(const SDL_Event& e) {
    switch (e.type) {
        case SDL_QUIT:
            quit_ = true;
            return;
        case SDL_WINDOWEVENT:
            windowEvent(e.window);
            input_.handleEvent(e);  // the mouse leaving the window ends its hover
            return;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_FINGERDOWN:
            if (menuKeys_ != nullptr) menuKeys_->clearFocus();
            break;
        case SDL_MOUSEWHEEL:
            // Over a list that scrolls, the wheel scrolls it; anywhere else it pinches.
            if (scrollWheel(e.wheel)) return;
            break;
        case SDL_KEYDOWN: {
            SDL_Keycode sym = e.key.keysym.sym;
            bool alt = (e.key.keysym.mod & KMOD_ALT) != 0;
            if (e.key.repeat == 0 && (sym == SDLK_F11 || (sym == SDLK_RETURN && alt))) {
                window_.toggleFullscreen();
                updateSizes();
            } else if (menuKeys_ != nullptr && !alt && (e.key.keysym.mod & KMOD_CTRL) == 0) {
                // A key held down repeats the ring's moves, never a press or a back.
                bool moves = sym == SDLK_TAB || sym == SDLK_UP || sym == SDLK_DOWN ||
                             sym == SDLK_LEFT || sym == SDLK_RIGHT;
                if (e.key.repeat == 0 || moves)
                    menuKeys_->keyDown(sym, (e.key.keysym.mod & KMOD_SHIFT) != 0);
            }
            break;
        }
        default:
            break;
    }
    input_.handleEvent(e);
}
