/*
 * Drives the player's frame loop one pass at a time and checks when a pass steps the engine and
 * when the run ends. The fixture joins a real window, renderer and input to the harness's engine,
 * and loop() builds the FrameLoop over them. Window events go straight to the session through
 * send(), while the quit event goes through SDL's queue, which the loop has to read itself. The
 * engine's frame count is the main evidence.
 */
#include "app/FrameLoop.h"

#include "SdlTestSupport.h"
#include "app/Lifecycle.h"
#include "app/WindowEvents.h"
#include "platform/engine/Engine.h"
#include "platform/sdl/DeferredAudio.h"
#include "platform/sdl/SdlInput.h"
#include "platform/sdl/SdlRenderer.h"
#include "platform/sdl/SdlWindow.h"
#include "platform/testing/Harness.h"
#include "screens/GameControllers.h"
#include "state/SceneTable.h"

namespace {

// The player's loop over a hidden window and the test harness's engine, one pass at a time.
class FrameLoopTest : public SdlTest {
  protected:
    void SetUp() override {
        SdlTest::SetUp();
        registerGameControllers();
        window_ = std::make_unique<ts::SdlWindow>(ts::SdlWindow::Options{"test", 540, 960, true});
        ASSERT_TRUE(window_->ok()) << window_->error();
        renderer_ = std::make_unique<ts::SdlRenderer>(window_->renderer(), fonts_);
        h_ = std::make_unique<ts::Harness>(ts::HarnessOptions{
            std::filesystem::path(TS_FIXTURES_DIR) / "player", data_.path(), SceneTable::files()});
        ts::Engine& engine = h_->engine();
        engine.services().input().setSource(&input_);
        engine.services().setRenderer(renderer_.get());
        session_ = std::make_unique<WindowEvents>(*window_, *renderer_, input_, engine);
        session_->updateSizes();
        lifecycle_ = std::make_unique<Lifecycle>(engine, *renderer_, *session_);
        // Fixed steps make the count exact: 0.5 s at 0.1 s a frame is five frames. The tests that
        // step only one or two stay well short of the quit time.
        settings_.fixedDt = 0.1;
        settings_.fast = true;
        settings_.quitAfter = 0.5;
        // Making the window can leave events in the queue; without this the first pass would find
        // them.
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }
    void TearDown() override {
        // Taken down in the reverse of the building order, because the later objects were handed
        // references to the earlier ones.
        loop_.reset();
        lifecycle_.reset();
        session_.reset();
        h_.reset();
        renderer_.reset();
        window_.reset();
        SdlTest::TearDown();
    }
    void send(Uint8 windowEvent) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = windowEvent;
        session_->handle(e);
    }
    // Built on the first call, so a test can load its scene first; the start time passed in is
    // also taken then. Later calls return the same loop.
    FrameLoop& loop() {
        if (!loop_)
            loop_ = std::make_unique<FrameLoop>(
                FrameLoop::Parts{h_->engine(), *renderer_, audio_, *window_, *session_,
                                 *lifecycle_},
                settings_, FrameLoop::Options{std::chrono::steady_clock::now(), false, true});
        return *loop_;
    }

    ts::TempDir data_;
    ts::SdlFonts fonts_{{}};
    std::unique_ptr<ts::SdlWindow> window_;
    std::unique_ptr<ts::SdlRenderer> renderer_;
    ts::SdlInput input_;
    ts::DeferredAudio audio_{[] { return std::make_unique<ts::SilentAudio>(); }};
    std::unique_ptr<ts::Harness> h_;
    std::unique_ptr<WindowEvents> session_;
    std::unique_ptr<Lifecycle> lifecycle_;
    Settings settings_;
    std::unique_ptr<FrameLoop> loop_;
};

TEST_F(FrameLoopTest, EachPassStepsOneFrameUntilTheQuitTime) {
    h_->engine().loadScene(SceneTable::kHome);
    for (int pass = 1; pass <= 4; ++pass) {
        ASSERT_TRUE(loop().runOnce()) << "pass " << pass;
        EXPECT_EQ(h_->engine().frameCount(), static_cast<uint64_t>(pass));
        // Compared with a tolerance, since 0.1 has no exact binary form and repeated sums drift.
        EXPECT_NEAR(h_->engine().time(), 0.1 * pass, 1e-9);
    }
    // The fifth pass still steps its frame before it reports the end, hence a count of 5 below.
    EXPECT_FALSE(loop().runOnce()) << "--quit-after 0.5 ends the run in the frame at 0.5 s";
    EXPECT_EQ(h_->engine().frameCount(), 5u);
    EXPECT_GT(renderer_->framesDrawn(), 0u);
    EXPECT_FALSE(loop().fatal());
}

TEST_F(FrameLoopTest, AwayFromTheScreenNoFrameIsStepped) {
    h_->engine().loadScene(SceneTable::kHome);
    ASSERT_TRUE(loop().runOnce());
    send(SDL_WINDOWEVENT_FOCUS_LOST);
    ASSERT_TRUE(session_->paused());
    EXPECT_TRUE(loop().runOnce()) << "an app in the background keeps running, without frames";
    // The pass returned true yet the count stays at 1, which tells a paused run from an ended one.
    EXPECT_EQ(h_->engine().frameCount(), 1u);
    send(SDL_WINDOWEVENT_FOCUS_GAINED);
    EXPECT_TRUE(loop().runOnce());
    EXPECT_EQ(h_->engine().frameCount(), 2u);
}

TEST_F(FrameLoopTest, AQuitEventEndsTheRunBeforeAnotherFrame) {
    h_->engine().loadScene(SceneTable::kHome);
    ASSERT_TRUE(loop().runOnce());
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    EXPECT_FALSE(loop().runOnce());
    // Still 1: the pass that found the quit event returned without stepping a frame.
    EXPECT_EQ(h_->engine().frameCount(), 1u);
}

}  // namespace
