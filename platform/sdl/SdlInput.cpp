/*
 * Turns SDL events into the engine's pointer events and a set of held keys, which poll() hands
 * over. Pointer events pass through push(), which queues them and remembers which fingers are
 * down, so that releaseAll() can lift them. Wheel notches are gathered into one factor, and
 * advancePinch() plays it as two fingers, one step for each poll. Conversions rely on setSizes(),
 * which has to be called again when the window changes.
 */
#include "platform/sdl/SdlInput.h"

#include <algorithm>
#include <cmath>

namespace ts {

void SdlInput::setSizes(int windowWidth, int windowHeight, int drawableWidth, int drawableHeight) {
    drawableWidth_ = std::max(1, drawableWidth);
    drawableHeight_ = std::max(1, drawableHeight);
    // The floor of 1 avoids a division by zero here, and a zero scale in toWindow().
    scaleX_ = static_cast<float>(drawableWidth_) / static_cast<float>(std::max(1, windowWidth));
    scaleY_ = static_cast<float>(drawableHeight_) / static_cast<float>(std::max(1, windowHeight));
}

// Scales, then flips y. A 540 x 960 window with 1080 x 1920 pixels has scale 2, so point (100,
// 100) becomes (200, 1720).
Vec2 SdlInput::toScreen(float windowX, float windowY) const {
    return {windowX * scaleX_, static_cast<float>(drawableHeight_) - windowY * scaleY_};
}

Vec2 SdlInput::toWindow(Vec2 screen) const {
    return {screen.x / scaleX_, (static_cast<float>(drawableHeight_) - screen.y) / scaleY_};
}

// A known finger keeps its id. With the mouse button down, which holds 0, the first touch gets 1;
// an id freed by a lifted finger is given out again.
int SdlInput::touchFinger(SDL_FingerID id) {
    if (auto it = fingers_.find(id); it != fingers_.end()) return it->second;
    // The lowest id no other finger (the mouse included) holds, as a phone numbers touches.
    std::set<int> used;
    for (const auto& [sdlId, finger] : fingers_) used.insert(finger);
    if (mouseDown_) used.insert(kMouseFinger);
    int finger = 0;
    while (used.contains(finger)) ++finger;
    fingers_[id] = finger;
    return finger;
}

bool SdlInput::handleEvent(const SDL_Event& e) {
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
            // SDL also reports touches as mouse events under this id; taking them would count each
            // touch twice, as the finger events are handled below.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT)
                return false;
            mouseDown_ = true;
            push({PointerEvent::Type::Down, kMouseFinger,
                  toScreen(static_cast<float>(e.button.x), static_cast<float>(e.button.y)),
                  std::max<int>(1, e.button.clicks)});
            return true;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) return false;
            push({mouseDown_ ? PointerEvent::Type::Move : PointerEvent::Type::Hover, kMouseFinger,
                  toScreen(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)), 1});
            return true;
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT ||
                !mouseDown_)
                return false;
            mouseDown_ = false;
            push({PointerEvent::Type::Up, kMouseFinger,
                  toScreen(static_cast<float>(e.button.x), static_cast<float>(e.button.y)), 1});
            return true;
        case SDL_MOUSEWHEEL:
            wheel(e.wheel);
            return true;
        case SDL_WINDOWEVENT:
            if (e.window.event != SDL_WINDOWEVENT_LEAVE) return false;
            push({PointerEvent::Type::Leave, kMouseFinger, {}, 1});
            return true;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // Touch coordinates are fractions of the window.
            Vec2 at{e.tfinger.x * static_cast<float>(drawableWidth_),
                    (1.0f - e.tfinger.y) * static_cast<float>(drawableHeight_)};
            // Only a press enters a finger. Moves and lifts of one not in fingers_, as after
            // releaseAll(), push nothing, though the event still counts as taken.
            if (e.type == SDL_FINGERDOWN) {
                push({PointerEvent::Type::Down, touchFinger(e.tfinger.fingerId), at, 1});
            } else if (auto it = fingers_.find(e.tfinger.fingerId); it != fingers_.end()) {
                bool up = e.type == SDL_FINGERUP;
                push({up ? PointerEvent::Type::Up : PointerEvent::Type::Move, it->second, at, 1});
                if (up) fingers_.erase(it);
            }
            return true;
        }
        case SDL_KEYDOWN:
            // Repeats are ignored, so a key still pressed after releaseAll() does not come back
            // until it is pressed anew.
            if (e.key.repeat == 0) held_.insert(e.key.keysym.sym);
            return true;
        case SDL_KEYUP:
            held_.erase(e.key.keysym.sym);
            return true;
        default:
            return false;
    }
}

float SdlInput::wheelNotches(const SDL_MouseWheelEvent& e) {
    // The whole-notch count serves when no precise value is given.
    float notches = e.preciseY != 0.0f ? e.preciseY : static_cast<float>(e.y);
    return e.direction == SDL_MOUSEWHEEL_FLIPPED ? -notches : notches;
}

void SdlInput::wheel(const SDL_MouseWheelEvent& e) {
    float notches = wheelNotches(e);
    if (notches == 0.0f) return;
    wheelAt_ = toScreen(static_cast<float>(e.mouseX), static_cast<float>(e.mouseY));
    // Notches multiply: two make 1.15 * 1.15 = 1.3225, and one each way cancels out.
    pendingWheel_ *= std::pow(kWheelStep, notches);
}

// The first call puts both fingers down 80 pixels from the centre. For one notch the target is 80
// * 1.15 = 92, reached in six moves (82 after the first), and the eighth call lifts them.
void SdlInput::advancePinch() {
    if (!pinch_.active) {
        if (pendingWheel_ == 1.0f) return;
        pinch_ = Pinch{};
        pinch_.active = true;
        pinch_.center = wheelAt_;
        pinch_.toHalf = kPinchStartHalfGap * pendingWheel_;
        pendingWheel_ = 1.0f;
    } else if (pendingWheel_ != 1.0f) {
        // More notches while the fingers move: go further, over a few more frames.
        pinch_.toHalf *= pendingWheel_;
        // Adds 3 frames for each poll that brings new notches, up to 24, so steady scrolling
        // cannot stretch the pinch without end.
        pinch_.frames = std::min(pinch_.frames + kPinchFrames / 2, 4 * kPinchFrames);
        pendingWheel_ = 1.0f;
    }
    auto at = [&](float half, float side) {
        return Vec2{pinch_.center.x + side * half, pinch_.center.y};
    };
    if (!pinch_.started) {
        pinch_.started = true;
        push({PointerEvent::Type::Down, kPinchFingerA, at(pinch_.fromHalf, -1), 1, true});
        push({PointerEvent::Type::Down, kPinchFingerB, at(pinch_.fromHalf, 1), 1, true});
        return;
    }
    ++pinch_.frame;
    float t = std::min(1.0f, static_cast<float>(pinch_.frame) / static_cast<float>(pinch_.frames));
    float half = pinch_.fromHalf + (pinch_.toHalf - pinch_.fromHalf) * t;
    // Greater, not equal: the end position goes out as a move before the fingers lift there.
    bool last = pinch_.frame > pinch_.frames;
    auto type = last ? PointerEvent::Type::Up : PointerEvent::Type::Move;
    push({type, kPinchFingerA, at(half, -1), 1, true});
    push({type, kPinchFingerB, at(half, 1), 1, true});
    if (last) pinch_.active = false;
}

void SdlInput::push(const PointerEvent& e) {
    queue_.push_back(e);
    // Hovering and leaving involve no pressed finger, so down_ must not change.
    if (e.type == PointerEvent::Type::Hover || e.type == PointerEvent::Type::Leave) return;
    if (e.type == PointerEvent::Type::Up)
        down_.erase(e.finger);
    else
        down_[e.finger] = e.position;
}

void SdlInput::releaseAll() {
    // Injected fingers are lifted too: a drag cut short by a lost focus must not stay down.
    auto held = down_;
    // Loops over a copy because push() erases from down_ at each lift.
    for (const auto& [finger, at] : held) push({PointerEvent::Type::Up, finger, at, 1});
    mouseDown_ = false;
    fingers_.clear();
    held_.clear();
    // A pinch left active would go on moving fingers that were just lifted.
    pinch_ = Pinch{};
    pendingWheel_ = 1.0f;
}

void SdlInput::setInjectedKey(int code, bool held) {
    if (held)
        injected_.insert(code);
    else
        injected_.erase(code);
}

// The pinch steps first, so its events go out in this same poll, after the queued ones. Events are
// appended to the caller's list, while keys is replaced.
void SdlInput::poll(double, std::vector<PointerEvent>& events, std::set<int>& keys) {
    advancePinch();
    events.insert(events.end(), queue_.begin(), queue_.end());
    queue_.clear();
    keys = held_;
    keys.insert(injected_.begin(), injected_.end());
}

}  // namespace ts
