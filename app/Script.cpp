/*
 * Turns the text of a script into a time-ordered list of typed commands, or into one error.
 * parse() cuts the text into lines and tokens, reads the time and hands the tokens to action(),
 * which asks pointerAction() first. The helpers report a mistake by throwing LineError; parse()
 * catches it and adds the line number, so callers see a result and not that exception. Tokens are
 * views into the caller's text, while the finished actions hold strings of their own.
 */
#include "app/Script.h"

#include <SDL_events.h>
#include <SDL_keyboard.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>

#include "platform/json/DecimalParse.h"
#include "platform/log/Log.h"

namespace script {

namespace {

// Any mistake a script can hold ends the run before it starts, with its line and reason.
struct LineError {
    std::string message;
};

// A piece of the script in a message: short and escaped, whatever the file holds.
std::string quoted(std::string_view s) {
    constexpr size_t kQuotedCharacters = 60;
    return "\"" + ts::log::escaped(s, kQuotedCharacters, ts::log::Cut::Characters) + "\"";
}

// The results point into the line, so they live only as long as its text. A '#' starts a comment
// only at the start of a token: "1 dump a#b" keeps "a#b", while "1 quit #b" ends after "quit".
std::vector<std::string_view> tokens(std::string_view line) {
    std::vector<std::string_view> out;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
        if (i >= line.size() || line[i] == '#') break;
        size_t j = i;
        while (j < line.size() && line[j] != ' ' && line[j] != '\t') ++j;
        out.push_back(line.substr(i, j - i));
        i = j;
    }
    return out;
}

// The whole token has to be used up: "1.5s" stops the parser before the end and is refused, as are
// infinities and NaN. "what" names the value in the message.
double number(std::string_view s, const char* what) {
    double v = 0;
    const char* end = s.data() + s.size();
    auto [ptr, ec] = ts::parseDouble(s.data(), end, v);
    if (ec != std::errc() || ptr != end || !std::isfinite(v))
        throw LineError{std::string(what) + " is not a number: " + quoted(s)};
    // Layout points and times beyond this are typing mistakes, and would overflow pixels.
    if (std::abs(v) > 1e7) throw LineError{std::string(what) + " is out of range: " + quoted(s)};
    return v;
}

// Zero is allowed: the runner then ends the gesture in the frame after it began.
double duration(std::string_view s) {
    double v = number(s, "the duration");
    if (v < 0) throw LineError{"the duration must not be negative: " + quoted(s)};
    return v;
}

ts::Vec2 point(std::string_view x, std::string_view y) {
    return {static_cast<float>(number(x, "x")), static_cast<float>(number(y, "y"))};
}

void expectArgs(const std::vector<std::string_view>& t, size_t minArgs, size_t maxArgs,
                const char* usage) {
    // The time and the command come first in t, so "5 hover 10 20" has 4 tokens and 2 arguments.
    // The subtraction is unsigned and would wrap below two tokens; parse() refuses such lines
    // beforehand.
    size_t n = t.size() - 2;
    if (n < minArgs || n > maxArgs) throw LineError{"usage: TIME " + std::string(usage)};
}

// The pointer's commands (tap, click, drag, pinch, wheel, hover); nullopt for any other command.
std::optional<Action> pointerAction(const std::vector<std::string_view>& t) {
    std::string_view cmd = t[1];
    if (cmd == "tap") {
        if (t.size() >= 3 && t[2].starts_with('@')) {
            expectArgs(t, 1, 3, "tap @NAME [DX DY]");
            // The range 1 to 3 lets two arguments through, which would be a DX without its DY;
            // four tokens are exactly that case.
            if (t.size() == 4) throw LineError{"usage: TIME tap @NAME [DX DY]"};
            std::string name(t[2].substr(1));
            if (name.empty()) throw LineError{"tap @: the object name is missing"};
            ts::Vec2 offset = t.size() == 5 ? point(t[3], t[4]) : ts::Vec2{};
            return TapObject{name, offset};
        }
        expectArgs(t, 2, 2, "tap X Y");
        return Tap{point(t[2], t[3])};
    }
    if (cmd == "click") {
        expectArgs(t, 1, 1, "click Class.Method");
        std::string_view m = t[2];
        // Text is needed on both sides of the first dot: ".Play" and "Menu." are refused. Whether
        // such a button exists shows only when the command runs.
        size_t dot = m.find('.');
        if (dot == std::string_view::npos || dot == 0 || dot + 1 == m.size())
            throw LineError{"click: expected Class.Method, got " + quoted(m)};
        return Click{std::string(m)};
    }
    if (cmd == "drag") {
        expectArgs(t, 5, 5, "drag X1 Y1 X2 Y2 SECONDS");
        return Drag{point(t[2], t[3]), point(t[4], t[5]), duration(t[6])};
    }
    if (cmd == "pinch") {
        expectArgs(t, 4, 4, "pinch X Y FACTOR SECONDS");
        double factor = number(t[4], "the factor");
        // The factor scales each finger's distance from the centre: 2 doubles it, 0.5 halves it.
        // Zero would bring the fingers together and a negative one would swap their sides.
        if (factor <= 0) throw LineError{"pinch: the factor must be above 0: " + quoted(t[4])};
        return Pinch{point(t[2], t[3]), static_cast<float>(factor), duration(t[5])};
    }
    if (cmd == "wheel") {
        expectArgs(t, 3, 3, "wheel X Y NOTCHES");
        double notches = number(t[4], "the notches");
        if (notches == 0 || std::abs(notches) > 100)
            throw LineError{"wheel: the notches must be between -100 and 100, not 0: " +
                            std::string(t[4])};
        return Wheel{point(t[2], t[3]), static_cast<float>(notches)};
    }
    if (cmd == "hover") {
        expectArgs(t, 2, 2, "hover X Y");
        return Hover{point(t[2], t[3])};
    }
    return std::nullopt;
}

// Needs at least two tokens. A pointer command with bad arguments throws, so an empty result means
// only that the word is none of those commands.
Action action(const std::vector<std::string_view>& t) {
    if (std::optional<Action> pointer = pointerAction(t)) return std::move(*pointer);
    std::string_view cmd = t[1];
    if (cmd == "key") {
        expectArgs(t, 2, 2, "key NAME SECONDS");
        // The name is resolved while parsing, so a misspelt key stops the script before any
        // command has run.
        auto code = keyCode(t[2]);
        if (!code) throw LineError{"key: unknown key name " + quoted(t[2])};
        return Key{std::string(t[2]), *code, duration(t[3])};
    }
    if (cmd == "resize") {
        expectArgs(t, 2, 2, "resize WIDTH HEIGHT");
        double w = number(t[2], "the width");
        double h = number(t[3], "the height");
        // The range is checked before the casts to int below, and the floor test refuses sizes
        // such as 800.5 that a cast would silently cut.
        if (w < 16 || h < 16 || w > 16384 || h > 16384 || w != std::floor(w) || h != std::floor(h))
            throw LineError{"resize: the size must be whole pixels from 16 to 16384"};
        return Resize{static_cast<int>(w), static_cast<int>(h)};
    }
    if (cmd == "screenshot") {
        expectArgs(t, 1, 1, "screenshot FILE");
        return Screenshot{std::string(t[2])};
    }
    if (cmd == "dump") {
        expectArgs(t, 1, 1, "dump FILE");
        return Dump{std::string(t[2])};
    }
    if (cmd == "event") {
        expectArgs(t, 1, 1, "event NAME");
        auto type = eventType(t[2]);
        if (!type) throw LineError{"event: unknown event \"" + std::string(t[2]) + "\""};
        return Event{std::string(t[2]), *type};
    }
    if (cmd == "quit") {
        expectArgs(t, 0, 0, "quit");
        return Quit{};
    }
    throw LineError{"unknown command " + quoted(cmd)};
}

}  // namespace

std::string Error::text() const {
    return "line " + std::to_string(line) + ": " + message;
}

std::optional<uint32_t> eventType(std::string_view name) {
    // Names must match exactly, case included, unlike the key names below.
    static const std::pair<std::string_view, uint32_t> kNames[] = {
        {"WILL_ENTER_BACKGROUND", SDL_APP_WILLENTERBACKGROUND},
        {"DID_ENTER_BACKGROUND", SDL_APP_DIDENTERBACKGROUND},
        {"WILL_ENTER_FOREGROUND", SDL_APP_WILLENTERFOREGROUND},
        {"DID_ENTER_FOREGROUND", SDL_APP_DIDENTERFOREGROUND},
        {"TERMINATING", SDL_APP_TERMINATING},
        {"LOW_MEMORY", SDL_APP_LOWMEMORY},
        {"RENDER_TARGETS_RESET", SDL_RENDER_TARGETS_RESET},
        {"RENDER_DEVICE_RESET", SDL_RENDER_DEVICE_RESET},
    };
    for (const auto& [n, type] : kNames)
        if (n == name) return type;
    return std::nullopt;
}

std::optional<int> keyCode(std::string_view name) {
    if (name.empty() || name.size() > 32) return std::nullopt;
    // SDL's names are case-insensitive ("delete", "F11"); single letters give lower case codes.
    std::string n(name);
    // SDL wants a NUL-terminated string, which a view into the script is not; hence the copy.
    SDL_Keycode code = SDL_GetKeyFromName(n.c_str());
    if (code == SDLK_UNKNOWN) {
        // Names with spaces may be written with underscores: "AC_BACK" for "AC Back".
        std::replace(n.begin(), n.end(), '_', ' ');
        // The name is tried as written first, so the key "_" is found before its underscore would
        // become a space.
        code = SDL_GetKeyFromName(n.c_str());
    }
    if (code == SDLK_UNKNOWN) return std::nullopt;
    return static_cast<int>(code);
}

Parsed parse(std::string_view text) {
    Parsed out;
    int lineNo = 0;
    // A byte-order mark is what some editors put before the first line.
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    if (text.starts_with(kByteOrderMark)) text.remove_prefix(kByteOrderMark.size());
    size_t pos = 0;
    // With "<=" the text after the last newline is a line too, and empty text counts as one blank
    // line. Without a further newline, pos becomes size + 1 and ends the loop.
    while (pos <= text.size()) {
        size_t nl = text.find('\n', pos);
        std::string_view line =
            text.substr(pos, nl == std::string_view::npos ? text.npos : nl - pos);
        // Moved on before the line is examined, so the "continue" for a blank line cannot read the
        // same line again.
        pos = nl == std::string_view::npos ? text.size() + 1 : nl + 1;
        ++lineNo;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        try {
            // Key names reach SDL as C strings, which would end at the NUL and could match a
            // different key.
            if (line.find('\0') != std::string_view::npos) throw LineError{"NUL character"};
            auto t = tokens(line);
            if (t.empty()) continue;
            double time = number(t[0], "the time");
            if (time < 0) throw LineError{"the time must not be negative: " + quoted(t[0])};
            if (t.size() < 2) throw LineError{"a command must follow the time"};
            // The line number travels with the command, since sorting loses the file order and the
            // runner reports failures by line.
            out.commands.push_back({time, lineNo, action(t)});
        } catch (const LineError& e) {
            // Commands already read are dropped, so a script with a mistake never runs in part.
            out.commands.clear();
            out.error = Error{lineNo, e.message};
            return out;
        }
    }
    // The runner stops at the first command that is not yet due, so it depends on this order.
    // Stability keeps lines with equal times as written: a tap above a quit, both at 2, still
    // comes first.
    std::stable_sort(out.commands.begin(), out.commands.end(),
                     [](const Command& a, const Command& b) { return a.time < b.time; });
    return out;
}

}  // namespace script
