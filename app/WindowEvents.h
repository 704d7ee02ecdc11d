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

class MenuKeys;

class WindowEvents {
  public:
    WindowEvents(ts::SdlWindow& window, ts::SdlRenderer& renderer, ts::SdlInput& input,
                 ts::Engine& engine);

    void handle(const SDL_Event& e);
    // Reads the window and drawable sizes again (at start, after a resize or fullscreen).
    void updateSizes();

    // Automation (scripts, autoplay) keeps running when another window takes the focus or
    // this one is minimised: nobody is watching it, and a paused run never ends.
    void setKeepRunningInBackground(bool keep) { keepRunning_ = keep; }

    // Menu keys (back, focus ring) go here before the game sees them as held keys.
    void setMenuKeys(MenuKeys* keys) { menuKeys_ = keys; }

    // The app went to the background or came back (a phone's lifecycle): unlike a lost focus,
    // this pauses automated runs too.
    void setAppInBackground(bool away);

    // The phone's audio focus: while another app holds it (a call, its music) the mixer stays
    // paused, also when the game comes back; it plays again when the focus returns and the
    // game is not paused.
    void setAudioFocus(bool has);

    bool paused() const { return paused_; }
    bool quit() const { return quit_; }

  private:
    void setPaused(bool paused, bool evenAutomated = false);
    void windowEvent(const SDL_WindowEvent& e);
    bool scrollWheel(const SDL_MouseWheelEvent& e);

    ts::SdlWindow& window_;
    ts::SdlRenderer& renderer_;
    ts::SdlInput& input_;
    ts::Engine& engine_;
    bool paused_ = false;
    bool focusLost_ = false;
    bool keepRunning_ = false;
    MenuKeys* menuKeys_ = nullptr;
    bool quit_ = false;
};
