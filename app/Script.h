// Automation scripts, one "TIME COMMAND ARGS" a line (TIME: seconds of game time, "#" comments);
// parse() is pure so that it can be tested and fuzzed alone.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/base/Math.h"

namespace script {

// A one-finger tap at a layout point (canvas origin at its centre, y up).
struct Tap {
    ts::Vec2 point;
};
// A tap on the first active object of that name, at its centre plus an offset in its own
// layout units.
struct TapObject {
    std::string name;
    ts::Vec2 offset;
};
// A tap on the centre of the active, interactable button with a listener "Class.Method".
struct Click {
    std::string method;
};
struct Drag {
    ts::Vec2 from;
    ts::Vec2 to;
    double seconds = 0;
};
struct Pinch {
    ts::Vec2 center;
    float factor = 1;
    double seconds = 0;
};
struct Key {
    std::string name;
    int code = 0;  // SDL key code
    double seconds = 0;
};
// Wheel notches at a layout point (positive: away from the user).
struct Wheel {
    ts::Vec2 point;
    float notches = 0;
};
// The mouse resting at a layout point with no button held (the button under it lights up).
struct Hover {
    ts::Vec2 point;
};
// The window's new size in pixels, as a user's drag, a turn of a tablet or fullscreen makes it.
struct Resize {
    int width = 0;
    int height = 0;
};
struct Screenshot {
    std::string file;
};
struct Dump {
    std::string file;
};
// A platform event, as a phone's system sends it ("WILL_ENTER_BACKGROUND", "LOW_MEMORY").
struct Event {
    std::string name;
    uint32_t type = 0;  // SDL event type
};
struct Quit {};

using Action = std::variant<Tap, TapObject, Click, Drag, Pinch, Key, Wheel, Hover, Resize,
                            Screenshot, Dump, Event, Quit>;

struct Command {
    double time = 0;
    int line = 0;
    Action action;
};

struct Error {
    int line = 0;
    std::string message;
    // "line 3: ..." as the player prints it.
    std::string text() const;
};

struct Parsed {
    std::vector<Command> commands;  // in time order; same time: in file order
    std::optional<Error> error;     // the first bad line; commands is empty then
};

Parsed parse(std::string_view text);

// The SDL event type for an event name of a script, or nullopt.
std::optional<uint32_t> eventType(std::string_view name);

// The SDL key code for a key name ("Delete", "Escape", "F11", "a", "AC_BACK"), or nullopt.
std::optional<int> keyCode(std::string_view name);

}  // namespace script
