// The window's events as the game sees them: resizes, pause on focus loss or minimising and
// resume on return, F11 and Alt+Enter for fullscreen, quit, and the rest as input.
#pragma once

#include <SDL.h>

namespace ts {
class Engine;
class SdlInput;
class SdlRenderer;
class SdlWindow;
}  // namespace ts

class WindowEvents {
  public:
    WindowEvents(ts::SdlWindow& window, ts::SdlRenderer& renderer, ts::SdlInput& input,
                 ts::Engine& engine);

    void handle(const SDL_Event& e);
    // Reads the window and drawable sizes again (at start, after a resize or fullscreen).
    void updateSizes();

    bool paused() const { return paused_; }
    bool quit() const { return quit_; }

  private:
    void setPaused(bool paused);
    void windowEvent(const SDL_WindowEvent& e);

    ts::SdlWindow& window_;
    ts::SdlRenderer& renderer_;
    ts::SdlInput& input_;
    ts::Engine& engine_;
    bool paused_ = false;
    bool quit_ = false;
};
