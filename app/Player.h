// The desktop player: opens the window (or the dummy one when headless), wires the SDL
// backends into the engine, runs the game from the splash scene, paces frames to the display,
// and carries out automation (script, screenshots, quit-after).
#pragma once

#include <chrono>

#include "app/Settings.h"

class Player {
  public:
    // Exit codes.
    static constexpr int kOk = 0;
    static constexpr int kCannotStart = 1;   // no display, no content
    static constexpr int kBadInput = 2;      // a bad command line or script
    static constexpr int kScriptFailed = 3;  // a script command could not be carried out

    explicit Player(Settings settings, std::chrono::steady_clock::time_point started =
                                           std::chrono::steady_clock::now());
    int run();

  private:
    Settings settings_;
    std::chrono::steady_clock::time_point started_;
};
