// The desktop player: the window (or the headless one), the SDL backends wired into the engine,
// the game from its splash scene, frames paced to the display, and automation.
#pragma once

#include <chrono>
#include <memory>
#include <vector>

#include "app/Script.h"
#include "app/Settings.h"

class FrameLoop;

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
    ~Player();
    // Start-up (checks, SDL, wiring), the frame loop, and the shutdown; the exit code.
    int run();

  private:
    struct Parts;
    int startAndLoop();
    int checkContentAndDisplay();
    int startSdl();
    void openFoldersAndDrawing();
    void wireEngine();
    void startScript(std::vector<script::Command> commands);
    void wireSession();
    int shutdown(FrameLoop& loop);

    Settings settings_;
    std::chrono::steady_clock::time_point started_;
    std::unique_ptr<Parts> parts_;
};
