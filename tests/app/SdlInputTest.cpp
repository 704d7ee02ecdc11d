/*
 * Feeds hand-built SDL events to SdlInput and checks the pointer events and held keys that come
 * out. Events go in through handleEvent() and wait there until a poll, which stands for one frame,
 * takes them out. Mouse, touch and wheel all end up as numbered fingers in drawable pixels with y
 * pointing up, whereas SDL reports window positions with y pointing down. The hover test goes one
 * layer higher and reads the same source through ts::Input.
 */
#include "platform/sdl/SdlInput.h"

#include "SdlTestSupport.h"

namespace {

using Type = ts::PointerEvent::Type;

class SdlInputTest : public SdlTest {
  protected:
    // Runs one frame at time 0. The event list starts empty, so it holds just what this frame
    // delivered, while keys_ is brought up to date in place and also loses keys that were
    // released.
    std::vector<ts::PointerEvent> poll() {
        std::vector<ts::PointerEvent> events;
        input_.poll(0, events, keys_);
        return events;
    }
    // Builds a left button event. The struct is zeroed first so that fields left unset have known
    // values; a caller wanting another button overwrites it afterwards.
    static SDL_Event mouse(Uint32 type, int x, int y, int clicks = 1, Uint32 which = 0) {
        SDL_Event e{};
        e.type = type;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
        e.button.clicks = static_cast<Uint8>(clicks);
        e.button.which = which;
        return e;
    }
    // SDL gives touch positions as fractions of the window from 0 to 1, unlike the mouse's window
    // points.
    static SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        return e;
    }
    ts::SdlInput input_;
    std::set<int> keys_;
};

TEST_F(SdlInputTest, MouseIsTheFirstFingerInDrawablePixelsWithYUp) {
    input_.setSizes(540, 960, 1080, 1920);  // a high-DPI screen: two pixels a point
    input_.handleEvent(mouse(SDL_MOUSEBUTTONDOWN, 100, 160, 2));
    SDL_Event move{};
    move.type = SDL_MOUSEMOTION;
    move.motion.x = 110;
    move.motion.y = 150;
    input_.handleEvent(move);
    input_.handleEvent(mouse(SDL_MOUSEBUTTONUP, 110, 150));
    auto ev = poll();
    ASSERT_EQ(ev.size(), 3u);
    EXPECT_EQ(ev[0].type, Type::Down);
    EXPECT_EQ(ev[0].finger, 0);
    // Both axes double, then y flips: (100, 160) becomes (200, 320) and then (200, 1600).
    EXPECT_EQ(ev[0].position, (ts::Vec2{200, 1920 - 320}));
    EXPECT_EQ(ev[0].tapCount, 2);
    EXPECT_EQ(ev[1].type, Type::Move);
    EXPECT_EQ(ev[1].position, (ts::Vec2{220, 1920 - 300}));
    EXPECT_EQ(ev[2].type, Type::Up);
    EXPECT_TRUE(poll().empty());
}

TEST_F(SdlInputTest, IgnoresMouseEventsMadeFromTouchesAndOtherButtons) {
    // SDL also sends mouse events for touches, marked with SDL_TOUCH_MOUSEID. Taking them as well
    // would count one touch as two fingers.
    input_.handleEvent(mouse(SDL_MOUSEBUTTONDOWN, 1, 1, 1, SDL_TOUCH_MOUSEID));
    SDL_Event right = mouse(SDL_MOUSEBUTTONDOWN, 1, 1);
    right.button.button = SDL_BUTTON_RIGHT;
    input_.handleEvent(right);
    SDL_Event touchMove{};
    touchMove.type = SDL_MOUSEMOTION;
    touchMove.motion.which = SDL_TOUCH_MOUSEID;
    input_.handleEvent(touchMove);
    // No press was accepted before this release, so there is no finger to lift and nothing may
    // come out.
    input_.handleEvent(mouse(SDL_MOUSEBUTTONUP, 1, 1));
    EXPECT_TRUE(poll().empty());
}

// A mouse moving with no button held hovers: no finger, only the place it rests, until it
// presses or leaves the window.
TEST_F(SdlInputTest, AMouseWithNoButtonHeldHoversUntilItPressesOrLeaves) {
    input_.setSizes(540, 960, 540, 960);
    ts::Input in;
    in.setSource(&input_);
    SDL_Event hover{};
    hover.type = SDL_MOUSEMOTION;
    hover.motion.x = 100;
    hover.motion.y = 160;
    input_.handleEvent(hover);
    in.sample(0);
    EXPECT_EQ(in.touchCount(), 0);
    EXPECT_FALSE(in.pointerHeld());
    ASSERT_TRUE(in.hoverPosition().has_value());
    // At one pixel a point only y changes: 960 - 160 = 800.
    EXPECT_EQ(*in.hoverPosition(), (ts::Vec2{100, 800}));
    input_.handleEvent(mouse(SDL_MOUSEBUTTONDOWN, 100, 160));
    in.sample(0.1);
    EXPECT_FALSE(in.hoverPosition().has_value());
    EXPECT_TRUE(in.pointerDown());
    input_.handleEvent(mouse(SDL_MOUSEBUTTONUP, 100, 160));
    input_.handleEvent(hover);
    in.sample(0.2);
    // Hovering is checked after a second sample, when the frame that carried the release is over.
    in.sample(0.3);
    EXPECT_TRUE(in.hoverPosition().has_value());
    SDL_Event leave{};
    leave.type = SDL_WINDOWEVENT;
    leave.window.event = SDL_WINDOWEVENT_LEAVE;
    input_.handleEvent(leave);
    in.sample(0.4);
    EXPECT_FALSE(in.hoverPosition().has_value());
}

TEST_F(SdlInputTest, TouchesGetTheLowestFreeFingerIds) {
    input_.setSizes(540, 960, 540, 960);
    input_.handleEvent(finger(SDL_FINGERDOWN, 901, 0.5f, 0.25f));
    input_.handleEvent(finger(SDL_FINGERDOWN, 902, 0.1f, 0.1f));
    // Lifting 901 frees id 0 while 902 keeps id 1, so 903 takes 0, the lowest free one.
    input_.handleEvent(finger(SDL_FINGERUP, 901, 0.5f, 0.25f));
    input_.handleEvent(finger(SDL_FINGERDOWN, 903, 0.2f, 0.2f));
    input_.handleEvent(finger(SDL_FINGERMOTION, 777, 0.2f, 0.2f));  // never went down
    auto ev = poll();
    ASSERT_EQ(ev.size(), 4u);
    EXPECT_EQ(ev[0].finger, 0);
    // (0.5, 0.25) of 540 x 960 is (270, 240) from the top, which flips to y = 720.
    EXPECT_EQ(ev[0].position, (ts::Vec2{270, 720}));
    EXPECT_EQ(ev[1].finger, 1);
    EXPECT_EQ(ev[2].type, Type::Up);
    EXPECT_EQ(ev[2].finger, 0);
    EXPECT_EQ(ev[3].finger, 0);  // the freed id is reused
}

TEST_F(SdlInputTest, WheelIsATwoFingerPinchAroundThePointer) {
    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.y = 2;
    // Both the whole and the precise amount are set, so the two fields agree on the distance
    // turned.
    wheel.wheel.preciseY = 2;
    input_.handleEvent(wheel);
    std::vector<std::vector<ts::PointerEvent>> frames;
    // A few frames beyond kPinchFrames leave room for the fingers to go down and lift again.
    for (int i = 0; i < ts::SdlInput::kPinchFrames + 4; ++i) frames.push_back(poll());
    ASSERT_EQ(frames[0].size(), 2u);
    EXPECT_EQ(frames[0][0].type, Type::Down);
    EXPECT_NE(frames[0][0].finger, frames[0][1].finger);
    float gap0 = frames[0][1].position.x - frames[0][0].position.x;
    float last = gap0;
    int moves = 0;
    bool ended = false;
    // Both fingers must report in each frame up to the lift, at equal heights and never closing.
    // The Up frame's gap is measured too, so last ends as the final spread.
    for (size_t f = 1; f < frames.size() && !ended; ++f) {
        ASSERT_EQ(frames[f].size(), 2u) << f;
        float gap = frames[f][1].position.x - frames[f][0].position.x;
        EXPECT_GE(gap, last) << f;  // spreading: zoom in
        EXPECT_EQ(frames[f][0].position.y, frames[f][1].position.y);
        last = gap;
        if (frames[f][0].type == Type::Up)
            ended = true;
        else
            ++moves;
    }
    EXPECT_TRUE(ended);
    EXPECT_GE(moves, 3);  // over a few frames, not in one jump
    // A notch multiplies the gap by 1.15, so two give 1.3225: a gap of 100 would end at 132.25.
    EXPECT_NEAR(last / gap0, 1.15f * 1.15f, 1e-3);
    EXPECT_FALSE(input_.pinching());
    // Wheel down closes the fingers.
    wheel.wheel.y = -1;
    wheel.wheel.preciseY = -1;
    input_.handleEvent(wheel);
    auto down = poll();
    for (int i = 0; i < 20; ++i) poll();
    ASSERT_EQ(down.size(), 2u);
}

TEST_F(SdlInputTest, KeysHeldAndInjectedAndReleasedWithFocus) {
    SDL_Event k{};
    k.type = SDL_KEYDOWN;
    k.key.keysym.sym = SDLK_DELETE;
    input_.handleEvent(k);
    input_.setInjectedKey(SDLK_ESCAPE, true);
    poll();
    // SDLK_ESCAPE is 27 and SDLK_DELETE is 127. Injected and physical keys come out in one set.
    EXPECT_EQ(keys_, (std::set<int>{27, 127}));
    k.type = SDL_KEYUP;
    input_.handleEvent(k);
    poll();
    EXPECT_EQ(keys_, (std::set<int>{27}));
    input_.setInjectedKey(SDLK_ESCAPE, false);
    k.type = SDL_KEYDOWN;
    input_.handleEvent(k);
    input_.handleEvent(mouse(SDL_MOUSEBUTTONDOWN, 10, 10));
    // This poll takes the press out first, so the lift is the one event left to find after
    // releaseAll().
    poll();
    // A window that loses focus may never be sent the key and button releases, so without this
    // they would stay held.
    input_.releaseAll();
    auto ev = poll();
    EXPECT_TRUE(keys_.empty());
    ASSERT_EQ(ev.size(), 1u);
    EXPECT_EQ(ev[0].type, Type::Up);
    EXPECT_EQ(ev[0].position, input_.toScreen(10, 10));  // lifted where it was
}

}  // namespace
