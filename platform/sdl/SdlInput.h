// Touches and keys from SDL events in the engine's screen pixels (drawable, origin bottom left,
// y up): mouse as the first finger, real touches, the wheel as a pinch; automation injects too.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <map>
#include <set>
#include <vector>

#include "platform/input/Input.h"

namespace ts {

class SdlInput : public InputSource {
  public:
    static constexpr int kMouseFinger = 0;
    static constexpr int kPinchFingerA = 20;
    static constexpr int kPinchFingerB = 21;
    static constexpr int kPinchFrames = 6;
    // Half the distance between the two pinch fingers when a wheel pinch starts.
    static constexpr float kPinchStartHalfGap = 80.0f;
    // How much one wheel notch spreads (or closes) the pinch.
    static constexpr float kWheelStep = 1.15f;

    // Window points (SDL's mouse coordinates) and drawable pixels differ on high-DPI screens.
    void setSizes(int windowWidth, int windowHeight, int drawableWidth, int drawableHeight);
    // True when the event was input (mouse, touch, wheel, key) and was taken.
    bool handleEvent(const SDL_Event& e);
    // Lifts every finger and key (the window lost focus: nothing may stay held).
    void releaseAll();

    void inject(const PointerEvent& e) { push(e); }
    void setInjectedKey(int code, bool held);

    void poll(double time, std::vector<PointerEvent>& events, std::set<int>& keys) override;

    // Notches of a wheel event, positive away from the user, whatever the scrolling direction.
    static float wheelNotches(const SDL_MouseWheelEvent& e);

    // Window point to engine screen pixel, and back.
    Vec2 toScreen(float windowX, float windowY) const;
    Vec2 toWindow(Vec2 screen) const;
    bool pinching() const { return pinch_.active; }

  private:
    struct Pinch {
        bool active = false;
        bool started = false;
        Vec2 center;
        float fromHalf = kPinchStartHalfGap;
        float toHalf = kPinchStartHalfGap;
        int frame = 0;
        int frames = kPinchFrames;
    };
    void push(const PointerEvent& e);
    int touchFinger(SDL_FingerID id);
    void advancePinch();
    void wheel(const SDL_MouseWheelEvent& e);

    float scaleX_ = 1.0f;
    float scaleY_ = 1.0f;
    int drawableHeight_ = 960;
    int drawableWidth_ = 540;
    bool mouseDown_ = false;
    std::map<SDL_FingerID, int> fingers_;
    std::vector<PointerEvent> queue_;
    std::map<int, Vec2> down_;  // every finger down, by engine id, at its last position
    std::set<int> held_;
    std::set<int> injected_;
    Pinch pinch_;
    float pendingWheel_ = 1.0f;
    Vec2 wheelAt_;  // the pointer at the last notch
};

}  // namespace ts
