/*
 * Feeds SDL events to WindowEvents and checks what reaches the engine, camera, input, store and
 * mixer. Most events are built by hand and given to handle(); the layout test instead polls those
 * SDL queues for a real resize. Pausing and committing show as soon as handle() returns, while
 * presses, releases and the layout are read after h_->step() has run a frame. The fixture joins a
 * window on SDL's dummy driver to a game engine run by the test harness, with one SdlInput shared
 * by both sides.
 */
#include "app/WindowEvents.h"

#include <tuple>

#include "SdlTestSupport.h"
#include "platform/log/Log.h"
#include "platform/sdl/SdlInput.h"
#include "platform/sdl/SdlRenderer.h"
#include "platform/sdl/SdlWindow.h"
#include "platform/testing/Harness.h"
#include "screens/GameControllers.h"
#include "state/SceneTable.h"

namespace {

// Builds the window, renderer, harness and WindowEvents in the order they depend on each other,
// and ends with the home scene loaded.
class WindowEventsTest : public SdlTest {
  protected:
    void SetUp() override {
        SdlTest::SetUp();
        registerGameControllers();
        window_ = std::make_unique<ts::SdlWindow>(ts::SdlWindow::Options{"test", 540, 960, true});
        ASSERT_TRUE(window_->ok()) << window_->error();
        renderer_ = std::make_unique<ts::SdlRenderer>(window_->renderer(), fonts_);
        h_ = std::make_unique<ts::Harness>(ts::HarnessOptions{
            std::filesystem::path(TS_FIXTURES_DIR) / "player", data_.path(), SceneTable::files()});
        // The same SdlInput is given to WindowEvents on the next line, so a mouse event passed to
        // handle() turns up in the engine's input.
        h_->engine().services().input().setSource(&input_);
        events_ = std::make_unique<WindowEvents>(*window_, *renderer_, input_, h_->engine());
        // No event has reported the window's first size yet, so it is passed on once by hand
        // before the scene loads.
        events_->updateSizes();
        h_->loadScene(SceneTable::kHome);
    }
    // Reverse order of SetUp: WindowEvents goes before the objects it was handed, and the renderer
    // and window go before SDL_Quit.
    void TearDown() override {
        events_.reset();
        h_.reset();
        renderer_.reset();
        window_.reset();
        SdlTest::TearDown();
    }
    // Fills in only the kind of window event. No size is set, so a test that sends a size change
    // depends on the handler asking the window itself.
    void send(Uint8 windowEvent) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = windowEvent;
        events_->handle(e);
    }
    // Sends a key press without a release, named by key symbol and modifiers; the scancode is left
    // unset.
    void key(SDL_Keycode sym, Uint16 mod = KMOD_NONE) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = sym;
        e.key.keysym.mod = mod;
        events_->handle(e);
    }

    // Declared first, so the temporary folder is removed last, after everything that may use it.
    ts::TempDir data_;
    // This fixture does not start SDL_ttf, so the renderer gets an empty font list.
    ts::SdlFonts fonts_{{}};
    std::unique_ptr<ts::SdlWindow> window_;
    std::unique_ptr<ts::SdlRenderer> renderer_;
    ts::SdlInput input_;
    std::unique_ptr<ts::Harness> h_;
    std::unique_ptr<WindowEvents> events_;
};

// A window made wide by the window system lays the scene out in landscape at the next frame,
// and turns back as it is made tall again.
TEST_F(WindowEventsTest, AResizeSwitchesTheLayoutByTheWindowsShape) {
    // Landscape comes first, so the second pass proves that the layout also turns back.
    for (auto [w, hgt, layout] : {std::tuple{1920, 1080, ts::Orientation::Landscape},
                                  std::tuple{540, 960, ts::Orientation::Portrait}}) {
        SDL_SetWindowSize(window_->window(), w, hgt);
        // SDL queues its own events for the new size; draining them through handle() follows the
        // path of a running game.
        for (SDL_Event e; SDL_PollEvent(&e);) events_->handle(e);
        h_->step();
        EXPECT_EQ(h_->engine().services().camera().screenWidth(), w);
        EXPECT_EQ(h_->engine().orientation(), layout) << w << "x" << hgt;
    }
}

// The width in dp is pixels * 160 / dpi, and 600 is the first value that turns: 1200 * 160 / 320 =
// 600 does, 1176 * 160 / 320 = 588 does not. A density of 0 leaves nothing to divide by, and the
// window stays upright. Any answer other than "Portrait" counts as turning. No fixture is used, so
// SDL is not started.
TEST(WindowOrientations, TabletsTurnAndPhonesStayUpright) {
    struct Case {
        int w, h;
        float dpi;
        bool turns;
    } cases[] = {
        {1080, 2400, 420, false},  // a phone: 411 dp across
        {1600, 2560, 320, true},   // a 10-inch tablet: 800 dp
        {1200, 1920, 320, true},   // a 7-inch tablet: exactly 600 dp
        {1176, 2400, 320, false},  // a folded foldable: 588 dp
        {1080, 2400, 0, false},    // no density known
    };
    for (const Case& c : cases)
        EXPECT_EQ(std::string(ts::SdlWindow::orientationsFor(c.w, c.h, c.dpi)) != "Portrait",
                  c.turns)
            << c.w << "x" << c.h << " at " << c.dpi;
}

TEST_F(WindowEventsTest, LosingFocusOrMinimisingPausesAndCommits) {
    // Each way of leaving is paired with the event that undoes it, and both pairs must behave
    // alike.
    for (auto [away, back] : {std::pair{SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_FOCUS_GAINED},
                              std::pair{SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_RESTORED}}) {
        // Changes a stored value so that something waits to be written. Without it, the later
        // check for no pending writes would pass even if pausing committed nothing.
        h_->engine().services().store().setInt(
            "TipsCount", h_->engine().services().store().getInt("TipsCount") + 1);
        ASSERT_TRUE(h_->engine().services().store().hasPendingWrites());
        send(away);
        EXPECT_TRUE(events_->paused());
        EXPECT_TRUE(h_->engine().paused());
        EXPECT_FALSE(h_->engine().services().store().hasPendingWrites());
        send(away);  // twice is once
        EXPECT_TRUE(events_->paused());
        // One return event undoes two departures, so pausing is a state and not a count.
        send(back);
        EXPECT_FALSE(events_->paused());
        EXPECT_FALSE(h_->engine().paused());
    }
}

// The mixer plays only while the game runs and holds the audio focus: a resume while another
// app holds it stays silent, and the focus coming back while the game is paused plays nothing.
TEST_F(WindowEventsTest, TheAudioFocusKeepsTheMixerPausedAcrossAResume) {
    // Stands in for the real mixer and remembers the last paused state it was told.
    struct Mixer : ts::SilentAudio {
        void setPaused(bool p) override { paused = p; }
        bool paused = false;
    };
    auto owned = std::make_unique<Mixer>();
    // The reference is taken before ownership moves to the services; the object stays at the same
    // address, so it can still be read.
    Mixer& mixer = *owned;
    h_->engine().services().setAudio(std::move(owned));
    // Losing the audio focus silences the mixer at once, although the game itself is not paused.
    events_->setAudioFocus(false);
    EXPECT_TRUE(mixer.paused);
    send(SDL_WINDOWEVENT_FOCUS_LOST);
    send(SDL_WINDOWEVENT_FOCUS_GAINED);
    EXPECT_FALSE(h_->engine().paused());
    EXPECT_TRUE(mixer.paused) << "another app still holds the focus";
    events_->setAudioFocus(true);
    EXPECT_FALSE(mixer.paused);

    // The second half turns the order round: the game pauses first, then the audio focus goes and
    // comes back. Only the window's return may start the mixer.
    send(SDL_WINDOWEVENT_FOCUS_LOST);
    events_->setAudioFocus(false);
    events_->setAudioFocus(true);
    EXPECT_TRUE(mixer.paused) << "the game is still paused";
    send(SDL_WINDOWEVENT_FOCUS_GAINED);
    EXPECT_FALSE(mixer.paused);
}

// An automated run goes on when another window takes the focus or this one is minimised, and
// what its script holds down stays down.
TEST_F(WindowEventsTest, AutomationKeepsRunningWithoutTheFocus) {
    events_->setKeepRunningInBackground(true);
    // Only a press is injected, so the pointer stays held unless handling the focus loss lifts it.
    input_.inject({ts::PointerEvent::Type::Down, 3, {100, 100}, 1});
    h_->step();
    for (auto away : {SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_MINIMIZED}) {
        send(away);
        EXPECT_FALSE(events_->paused());
        EXPECT_FALSE(h_->engine().paused());
        // A frame has to run before the check, since a release made by the event would show up
        // only then.
        h_->step();
        EXPECT_TRUE(h_->engine().services().input().pointerHeld());
    }
}

TEST_F(WindowEventsTest, AFingerHeldWhenFocusGoesIsLifted) {
    SDL_Event down{};
    down.type = SDL_MOUSEBUTTONDOWN;
    down.button.button = SDL_BUTTON_LEFT;
    down.button.x = 100;
    down.button.y = 100;
    // The press takes the real route through handle(), unlike the injected one in the automation
    // test.
    events_->handle(down);
    h_->step();
    ASSERT_TRUE(h_->engine().services().input().pointerHeld());
    send(SDL_WINDOWEVENT_FOCUS_LOST);
    send(SDL_WINDOWEVENT_FOCUS_GAINED);
    h_->step();
    // The lost press is reported as a release for one frame, so the game sees it end. By the
    // following frame the touch is gone, and nothing stays stuck down.
    EXPECT_TRUE(h_->engine().services().input().pointerUp());
    h_->step();
    EXPECT_EQ(h_->engine().services().input().touchCount(), 0);
}

TEST_F(WindowEventsTest, TheWindowTakesTheGamesIcon) {
    EXPECT_TRUE(window_->setIcon(std::string(TS_CONTENT_DIR) + "/resources/ui/app_icon.png"));
    // Capture starts before the failing call so that its message is caught. A missing icon gives
    // false and a log line, and the window stays usable.
    ts::log::LogCapture log;
    EXPECT_FALSE(window_->setIcon((data_.path() / "none.png").string()));
    EXPECT_TRUE(log.contains("window: no icon from"));
}

TEST_F(WindowEventsTest, ResizingReachesTheCameraAndTheInputMapping) {
    SDL_SetWindowSize(window_->window(), 800, 600);
    // The event carries no size, so the expected numbers are the window's drawable size, not
    // values from the event.
    send(SDL_WINDOWEVENT_SIZE_CHANGED);
    EXPECT_EQ(h_->engine().services().camera().screenWidth(), window_->drawableSize().x);
    EXPECT_EQ(h_->engine().services().camera().screenHeight(), window_->drawableSize().y);
    // SDL counts y down from the top and the game's screen counts it up from the bottom. SDL's y
    // of 0 therefore maps to the full height, 600 for a drawable 600 pixels high, and a stale
    // height would shift every touch.
    EXPECT_EQ(input_.toScreen(0, 0).y, static_cast<float>(window_->drawableSize().y));
}

TEST_F(WindowEventsTest, FullscreenKeysAndQuit) {
    // The starting state is not assumed: F11 must flip it and Alt+Enter must flip it back.
    bool before = window_->fullscreen();
    key(SDLK_F11);
    EXPECT_NE(window_->fullscreen(), before);
    key(SDLK_RETURN, KMOD_LALT);
    EXPECT_EQ(window_->fullscreen(), before);
    key(SDLK_RETURN);  // Enter alone is a key for the game
    EXPECT_EQ(window_->fullscreen(), before);
    // Checked before the event is sent, so that the true below is known to come from SDL_QUIT and
    // not from the keys.
    EXPECT_FALSE(events_->quit());
    SDL_Event q{};
    q.type = SDL_QUIT;
    events_->handle(q);
    EXPECT_TRUE(events_->quit());
}

}  // namespace
