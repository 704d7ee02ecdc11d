// Carries out a parsed script against the running engine, frame by frame; input and screenshots
// go through hooks, so the same runner drives the SDL player and the test harness.
#pragma once

#include <filesystem>
#include <functional>
#include <set>
#include <vector>

#include "app/Script.h"
#include "platform/input/Input.h"

namespace ts {
class Engine;
}

class ScriptRunner {
  public:
    struct Hooks {
        std::function<void(const ts::PointerEvent&)> pointer;
        std::function<void(int code, bool held)> key;
        std::function<void(const std::filesystem::path&)> screenshot;
        // Wheel notches at a screen point; a runner without it fails wheel commands.
        std::function<void(ts::Vec2 screen, float notches)> wheel = {};
        // A platform event by SDL type; a runner without it fails event commands.
        std::function<void(uint32_t type)> event = {};
        // The mouse moved to a screen point with no button held; a runner without it fails
        // hover commands.
        std::function<void(ts::Vec2 screen)> hover = {};
        // A new window size; a runner without it fails resize commands.
        std::function<void(int width, int height)> resize = {};
    };

    ScriptRunner(std::vector<script::Command> commands, Hooks hooks);

    // `frameTime` is the game time the coming frame will have.
    void beforeFrame(ts::Engine& engine, double frameTime);
    void afterFrame(ts::Engine& engine);

    bool quitRequested() const { return quit_; }
    // Commands that could not be carried out (no such object or button, a file not written).
    int failures() const { return failures_; }
    bool finished() const { return next_ >= commands_.size() && gestures_.empty(); }
    size_t commandsLeft() const { return commands_.size() - next_; }
    // The game time of the next command; 0 while a gesture is under way (it moves every
    // frame) or a dump waits for the end of a frame; infinity when none is left.
    double nextAt() const;

  private:
    struct Gesture {
        int line = 0;
        double start = 0;
        double seconds = 0;
        std::vector<int> fingers;
        std::vector<ts::Vec2> from;  // screen pixels
        std::vector<ts::Vec2> to;
        int keyCode = -1;  // a held key instead of fingers
        bool begun = false;
    };

    void run(ts::Engine& engine, const script::Command& c);
    void startDrag(ts::Engine& engine, const script::Command& c, const script::Drag& a);
    void startPinch(ts::Engine& engine, const script::Command& c, const script::Pinch& a);
    void tapAt(ts::Vec2 screen);
    void advance(double frameTime);
    int freeFinger() const;
    void fail(int line, const std::string& message);

    std::vector<script::Command> commands_;
    Hooks hooks_;
    size_t next_ = 0;
    std::vector<Gesture> gestures_;
    std::vector<std::pair<int, std::filesystem::path>> dumps_;
    std::set<int> fingersInUse_;
    bool quit_ = false;
    int failures_ = 0;
};
