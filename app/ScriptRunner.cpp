/*
 * Plays parsed commands by turning them into calls on the hooks. beforeFrame() runs what has come
 * due and then moves the gestures under way; afterFrame() writes the dumps asked for. Drags,
 * pinches and key presses last several frames and wait in gestures_ until advance() ends them,
 * while the other commands act at once or leave a request. A command that fails is logged and
 * counted, and the script goes on.
 */
#include "app/ScriptRunner.h"

#include <algorithm>

#include "app/Dump.h"
#include "platform/engine/Api.h"
#include "platform/engine/Engine.h"
#include "platform/log/Log.h"
#include "platform/scene/Button.h"

namespace {

// Half the gap between the two fingers of a scripted pinch at its start, in layout units.
constexpr float kPinchHalfGap = 100.0f;

// A hundred layout units make one world unit: (250, -100) becomes (2.5, -1), which the camera then
// maps to the screen.
ts::Vec2 layoutToScreen(ts::Engine& engine, ts::Vec2 layout) {
    return engine.services().camera().worldToScreen({layout.x * 0.01f, layout.y * 0.01f, 0});
}

ts::Vec2 lerp(ts::Vec2 a, ts::Vec2 b, float t) {
    return a + (b - a) * t;
}

ts::Object* buttonFor(ts::Engine& engine, const std::string& method) {
    ts::Object* found = nullptr;
    engine.walk(
        [&](ts::Object& o) {
            // The walk goes on after a match, so this keeps the first button found.
            if (found != nullptr) return;
            auto* b = o.get<ts::Button>();
            if (b == nullptr || !b->enabled || !b->interactable) return;
            for (const auto& l : b->onClick)
                if (l.name == method) found = &o;
        },
        true);
    return found;
}

}  // namespace

ScriptRunner::ScriptRunner(std::vector<script::Command> commands, Hooks hooks)
    : commands_(std::move(commands)), hooks_(std::move(hooks)) {}

void ScriptRunner::fail(int line, const std::string& message) {
    ++failures_;
    ts::log::error("script line " + std::to_string(line) + ": " + message);
}

// Gives the lowest free number: with 0 and 2 held, it is 1. It reserves nothing; a gesture that
// keeps its finger down must add it to fingersInUse_ before the next call.
int ScriptRunner::freeFinger() const {
    int f = 0;
    while (fingersInUse_.contains(f)) ++f;
    return f;
}

void ScriptRunner::tapAt(ts::Vec2 screen) {
    // Down and up together: the engine holds the up back a frame, so the press is seen first.
    int f = freeFinger();
    hooks_.pointer({ts::PointerEvent::Type::Down, f, screen, 1});
    hooks_.pointer({ts::PointerEvent::Type::Up, f, screen, 1});
}

void ScriptRunner::beforeFrame(ts::Engine& engine, double frameTime) {
    // A long frame may run several commands. The tolerance absorbs rounding: ten steps of 0.1 add
    // up to just under 1, and a command at 1 should not slip a frame. Gestures started here get
    // their press from advance() in the same frame.
    while (next_ < commands_.size() && commands_[next_].time <= frameTime + 1e-9)
        run(engine, commands_[next_++]);
    advance(frameTime);
}

double ScriptRunner::nextAt() const {
    // Unfinished gestures and unwritten dumps need the coming frames, so the answer is "now"
    // whatever the next command's time.
    if (!gestures_.empty() || !dumps_.empty()) return 0.0;
    return next_ < commands_.size() ? commands_[next_].time : ts::Engine::kNever;
}

void ScriptRunner::run(ts::Engine& engine, const script::Command& c) {
    std::visit(
        [&](const auto& a) {
            using A = std::decay_t<decltype(a)>;
            if constexpr (std::is_same_v<A, script::Tap>) {
                tapAt(layoutToScreen(engine, a.point));
            } else if constexpr (std::is_same_v<A, script::TapObject>) {
                ts::Object* o = engine.find(a.name);
                if (o == nullptr) return fail(c.line, "no active object named " + a.name);
                ts::Vec3 p = o->worldPosition();
                ts::Vec3 s = o->worldScale();
                // The offset is in the object's own units, so its scale applies: x 2, offset 50
                // and scale 0.01 give 2.5.
                ts::Vec3 world{p.x + a.offset.x * s.x, p.y + a.offset.y * s.y, 0};
                tapAt(engine.services().camera().worldToScreen(world));
            } else if constexpr (std::is_same_v<A, script::Click>) {
                ts::Object* o = buttonFor(engine, a.method);
                if (o == nullptr)
                    return fail(c.line, "no active, interactable button calls " + a.method);
                tapAt(engine.services().camera().worldToScreen(o->worldPosition()));
            } else if constexpr (std::is_same_v<A, script::Drag>) {
                startDrag(engine, c, a);
            } else if constexpr (std::is_same_v<A, script::Pinch>) {
                startPinch(engine, c, a);
            } else if constexpr (std::is_same_v<A, script::Key>) {
                // A key press is a gesture without fingers; the key code set next sends it down
                // the key branch of advance().
                Gesture g{c.line, c.time, a.seconds, {}, {}, {}};
                g.keyCode = a.code;
                gestures_.push_back(std::move(g));
            } else if constexpr (std::is_same_v<A, script::Wheel>) {
                // The wheel, hover, resize and event hooks may be absent, which fails the command.
                // The pointer, key and screenshot hooks are called unchecked, so they have to be
                // set.
                if (!hooks_.wheel) return fail(c.line, "no wheel here");
                hooks_.wheel(layoutToScreen(engine, a.point), a.notches);
            } else if constexpr (std::is_same_v<A, script::Hover>) {
                if (!hooks_.hover) return fail(c.line, "no mouse here");
                hooks_.hover(layoutToScreen(engine, a.point));
            } else if constexpr (std::is_same_v<A, script::Resize>) {
                if (!hooks_.resize) return fail(c.line, "no window to resize here");
                hooks_.resize(a.width, a.height);
            } else if constexpr (std::is_same_v<A, script::Screenshot>) {
                hooks_.screenshot(a.file);
            } else if constexpr (std::is_same_v<A, script::Dump>) {
                // Kept for afterFrame(), so the dump shows the scene after this frame's work.
                dumps_.emplace_back(c.line, a.file);
            } else if constexpr (std::is_same_v<A, script::Event>) {
                if (!hooks_.event) return fail(c.line, "no platform events here");
                hooks_.event(a.type);
            } else if constexpr (std::is_same_v<A, script::Quit>) {
                // Only sets the flag: other commands due in this frame still run, and gestures
                // still advance.
                quit_ = true;
            }
        },
        c.action);
}

void ScriptRunner::startDrag(ts::Engine& engine, const script::Command& c, const script::Drag& a) {
    // Both ends are converted to screen points once, so a camera that moves later does not bend
    // the path.
    Gesture g{c.line,
              c.time,
              a.seconds,
              {freeFinger()},
              {layoutToScreen(engine, a.from)},
              {layoutToScreen(engine, a.to)}};
    fingersInUse_.insert(g.fingers[0]);
    gestures_.push_back(std::move(g));
}

// Two fingers either side of the centre, moving apart (or together) by the factor.
void ScriptRunner::startPinch(ts::Engine& engine, const script::Command& c,
                              const script::Pinch& a) {
    Gesture g{c.line, c.time, a.seconds, {}, {}, {}};
    for (float side : {-1.0f, 1.0f}) {
        int f = freeFinger();
        // Reserved inside the loop, or the second finger would get the same number. With centre
        // (0, 0) and factor 2, the fingers go from x -100 and 100 to -200 and 200.
        fingersInUse_.insert(f);
        g.fingers.push_back(f);
        ts::Vec2 d{side * kPinchHalfGap, 0};
        g.from.push_back(layoutToScreen(engine, a.center + d));
        g.to.push_back(layoutToScreen(engine, a.center + d * a.factor));
    }
    gestures_.push_back(std::move(g));
}

void ScriptRunner::advance(double frameTime) {
    for (auto it = gestures_.begin(); it != gestures_.end();) {
        Gesture& g = *it;
        bool first = !g.begun;
        g.begun = true;
        if (g.keyCode >= 0) {
            // The release waits for a later frame even when the duration is 0, so the key is down
            // for at least one frame.
            if (first) {
                hooks_.key(g.keyCode, true);
            } else if (frameTime >= g.start + g.seconds - 1e-9) {
                hooks_.key(g.keyCode, false);
                it = gestures_.erase(it);
                continue;
            }
            ++it;
            continue;
        }
        // The press comes in the first frame; the release no earlier than the next one.
        float t = g.seconds <= 0
                      ? 1.0f
                      : static_cast<float>(std::clamp((frameTime - g.start) / g.seconds, 0.0, 1.0));
        // A drag from 2 lasting 4 seconds is a quarter of the way at 3 and done at 6. If its first
        // frame comes after 6, that frame still only presses.
        bool done = !first && frameTime >= g.start + g.seconds - 1e-9;
        for (size_t i = 0; i < g.fingers.size(); ++i) {
            if (first) {
                hooks_.pointer({ts::PointerEvent::Type::Down, g.fingers[i], g.from[i], 1});
                continue;
            }
            // The last point is the exact target, as the tolerance may leave t just short of 1.
            // The move goes out before the release, so the finger is there when it lifts.
            ts::Vec2 at = done ? g.to[i] : lerp(g.from[i], g.to[i], t);
            hooks_.pointer({ts::PointerEvent::Type::Move, g.fingers[i], at, 1});
            if (done) hooks_.pointer({ts::PointerEvent::Type::Up, g.fingers[i], at, 1});
        }
        if (done) {
            // Only now may a new gesture take these numbers.
            for (int f : g.fingers) fingersInUse_.erase(f);
            it = gestures_.erase(it);
        } else {
            ++it;
        }
    }
}

void ScriptRunner::afterFrame(ts::Engine& engine) {
    for (const auto& [line, file] : dumps_) {
        if (std::string error; dump::write(engine, file, error))
            ts::log::info("dump: " + file.string());
        else
            fail(line, "cannot write the dump " + file.string() + " (" + error + ")");
    }
    // Failed dumps are dropped too, so each is tried once and nextAt() can look to the next
    // command again.
    dumps_.clear();
}
