// The window's events as the game sees them: size changes reach the camera and the input
// mapping, focus loss and minimising pause the game (focus and restore resume it), F11 and
// Alt+Enter toggle fullscreen, closing asks to quit, and the rest is input.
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
