// The desktop player: the window (or the headless one), the SDL backends wired into the engine,
// the game from its splash scene, frames paced to the display, and automation.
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
    static constexpr int kNotSaved = 4;      // the last commit failed: progress was lost

    explicit Player(Settings settings, std::chrono::steady_clock::time_point started =
                                           std::chrono::steady_clock::now());
    int run();

  private:
    Settings settings_;
    std::chrono::steady_clock::time_point started_;
};
