// The desktop's keys and wheel on the shipped screens, as SDL events through the player's window
// events: the back keys, the focus ring, and a wheel that scrolls lists and pinches pictures but
// never presses a button.
#include "app/MenuKeys.h"

#include <map>
#include <optional>

#include "SdlTestSupport.h"
#include "app/WindowEvents.h"
#include "level_play/GamePlayScript.h"
#include "platform/net/Reachability.h"
#include "platform/resources/BackgroundLoader.h"
#include "platform/scene/Button.h"
#include "platform/scene/ButtonHitTest.h"
#include "platform/scene/ScrollView.h"
#include "platform/sdl/SdlInput.h"
#include "platform/sdl/SdlRenderer.h"
#include "platform/sdl/SdlWindow.h"
#include "platform/testing/Harness.h"
#include "screens/GameControllers.h"
#include "screens/LevelSelectionManager.h"
#include "state/DisplayLanguage.h"
#include "state/Glob.h"
#include "state/SceneTable.h"

namespace {

class MenuKeysTest : public SdlTest {
  protected:
    void SetUp() override {
        SdlTest::SetUp();
        registerGameControllers();
        ts::Reachability::setForceUnreachable(true);
        window_ = std::make_unique<ts::SdlWindow>(ts::SdlWindow::Options{"test", 540, 960, true});
        ASSERT_TRUE(window_->ok()) << window_->error();
        renderer_ = std::make_unique<ts::SdlRenderer>(window_->renderer(), fonts_);
        h_ = std::make_unique<ts::Harness>(
            ts::HarnessOptions{TS_CONTENT_DIR, data_.path(), SceneTable::files()});
        h_->engine().services().input().setSource(&input_);
        events_ = std::make_unique<WindowEvents>(*window_, *renderer_, input_, h_->engine());
        keys_ = std::make_unique<MenuKeys>(h_->engine());
        events_->setMenuKeys(keys_.get());
        events_->updateSizes();
    }
    void TearDown() override {
        keys_.reset();
        events_.reset();
        h_.reset();
        renderer_.reset();
        window_.reset();
        ts::Reachability::setForceUnreachable(false);
        SdlTest::TearDown();
    }

    ts::Harness& h() { return *h_; }
    void open(int scene) {
        h().loadScene(scene);
        h().runFor(1.0);  // level selection lists its levels over a few frames
    }
    // A key pressed and released, then one frame.
    void key(SDL_Keycode sym, Uint16 mod = KMOD_NONE) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = sym;
        e.key.keysym.mod = mod;
        events_->handle(e);
        e.type = SDL_KEYUP;
        events_->handle(e);
        h().step();
    }
    void wheel(ts::Vec2 layout, float notches) {
        SDL_Event e{};
        e.type = SDL_MOUSEWHEEL;
        e.wheel.y = static_cast<Sint32>(notches);
        e.wheel.preciseY = notches;
        ts::Vec2 at = input_.toWindow(h().layoutToScreen(layout));
        e.wheel.mouseX = static_cast<Sint32>(at.x);
        e.wheel.mouseY = static_cast<Sint32>(at.y);
        events_->handle(e);
    }
    // The left mouse button at a layout point: down, moved there, or up.
    void mouse(Uint32 type, ts::Vec2 layout) {
        SDL_Event e{};
        e.type = type;
        ts::Vec2 at = input_.toWindow(h().layoutToScreen(layout));
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = static_cast<Sint32>(at.x);
            e.motion.y = static_cast<Sint32>(at.y);
        } else {
            e.button.button = SDL_BUTTON_LEFT;
            e.button.clicks = 1;
            e.button.x = static_cast<Sint32>(at.x);
            e.button.y = static_cast<Sint32>(at.y);
        }
        events_->handle(e);
    }
    // A drag of the mouse in `frames` steps of one frame each, released `rest` seconds after
    // it stopped.
    void drag(ts::Vec2 from, ts::Vec2 to, int frames, double rest) {
        mouse(SDL_MOUSEBUTTONDOWN, from);
        h().step();
        for (int i = 1; i <= frames; ++i) {
            mouse(SDL_MOUSEMOTION, from + (to - from) * (static_cast<float>(i) / frames));
            h().step();
        }
        if (rest > 0) h().runFor(rest);
        mouse(SDL_MOUSEBUTTONUP, to);
        h().step();
    }
    // The layout point of an object's centre.
    ts::Vec2 layoutOf(const std::string& path) {
        ts::Object* o = h().find(path);
        EXPECT_NE(o, nullptr) << path;
        return o != nullptr ? o->worldPosition().xy() * 100.0f : ts::Vec2{};
    }
    bool shown(const std::string& path) {
        ts::Object* o = h().find(path);
        return o != nullptr && o->activeInHierarchy();
    }
    std::string focusedName() {
        ts::Object* o = keys_->focused();
        return o != nullptr ? o->name() : "";
    }

    ts::TempDir data_;
    ts::SdlFonts fonts_{{}};
    std::unique_ptr<ts::SdlWindow> window_;
    std::unique_ptr<ts::SdlRenderer> renderer_;
    ts::SdlInput input_;
    std::unique_ptr<ts::Harness> h_;
    std::unique_ptr<WindowEvents> events_;
    std::unique_ptr<MenuKeys> keys_;
};

// A notch over a button is no press: the screen stays, whatever button is under the pointer.
TEST_F(MenuKeysTest, TheWheelNeverPressesAButton) {
    const std::pair<int, const char*> cases[] = {
        {SceneTable::kHome, "Canvas/PlayButton"},
        {SceneTable::kHome, "Canvas/ExitButton"},
        {SceneTable::kLevelSelection, "Canvas/LevelScroll/Content/Lvl0"},
        {SceneTable::kLevelSelection, "Canvas/Header/BackButton"},
    };
    for (auto [scene, button] : cases) {
        SCOPED_TRACE(button);
        open(scene);
        for (float notches : {1.0f, -1.0f, 2.0f}) {
            wheel(layoutOf(button), notches);
            h().runFor(0.5);
        }
        EXPECT_EQ(h().engine().scene().index, scene);
        EXPECT_FALSE(shown("Canvas/ExitCan"));
        EXPECT_EQ(LevelSelectionManager::lvlselect, 0);
    }
}

// One notch is one row of cards, reached in a glide over a few frames, never past the ends.
TEST_F(MenuKeysTest, TheWheelScrollsTheLevelListByRows) {
    open(SceneTable::kLevelSelection);
    auto* list = h().find("Canvas/LevelScroll")->get<ts::ScrollView>();
    float row = list->rowHeight();
    ASSERT_GT(list->maxOffset(), 2 * row);
    ts::Vec2 over = layoutOf("Canvas/LevelScroll/Content/Lvl4");
    const struct {
        float notches;
        float rows;  // where the list ends up, in rows from the top
    } steps[] = {{-1, 1}, {-1, 2}, {1, 1}, {10, 0}};
    for (const auto& s : steps) {
        SCOPED_TRACE(s.notches);
        float from = list->offset();
        wheel(over, s.notches);
        h().step();
        float first = list->offset();
        // Part of the way after one frame: a glide, not a jump.
        EXPECT_GT(std::abs(first - from), 0.0f);
        EXPECT_LT(std::abs(first - from), std::abs(s.rows * row - from));
        h().runFor(0.5);
        EXPECT_NEAR(list->offset(), s.rows * row, 0.01f);
    }
    // Notches that come before the glide ends add up.
    wheel(over, -1);
    h().step();
    wheel(over, -1);
    h().runFor(0.5);
    EXPECT_NEAR(list->offset(), 2 * row, 0.01f);
    // A wheel far past the end stops at the last row.
    wheel(over, -1000);
    h().runFor(1.0);
    EXPECT_NEAR(list->offset(), list->maxOffset(), 0.01f);
    EXPECT_EQ(h().engine().scene().index, SceneTable::kLevelSelection);
}

// Page Down and Page Up glide a viewport less a row (one row stays in sight), Home and End to
// the ends; the list fills in a second batch, and End finds the last row of all of it.
TEST_F(MenuKeysTest, PageKeysHomeAndEndGlideThroughTheLevelList) {
    Glob::TotalLevel = 200;
    open(SceneTable::kLevelSelection);
    auto* list = h().find("Canvas/LevelScroll")->get<ts::ScrollView>();
    const float page = list->object().size.y - list->rowHeight();
    ASSERT_GT(list->maxOffset(), 3 * page);
    const struct {
        SDL_Keycode key;
        float offset;
    } steps[] = {
        {SDLK_PAGEDOWN, page},         {SDLK_PAGEDOWN, 2 * page},          {SDLK_PAGEUP, page},
        {SDLK_END, list->maxOffset()}, {SDLK_PAGEDOWN, list->maxOffset()}, {SDLK_HOME, 0}};
    for (const auto& s : steps) {
        SCOPED_TRACE(SDL_GetKeyName(s.key));
        key(s.key);
        h().runFor(0.6);
        EXPECT_NEAR(list->offset(), s.offset, 0.01f);
    }
    EXPECT_EQ(h().engine().scene().index, SceneTable::kLevelSelection);
}

// A quick drag lets the list glide on after the release, slowing down; one that stopped before
// the release stays where it was let go. The scrollbar's thumb drags the list in proportion,
// and a press on the bar presses no level under it.
TEST_F(MenuKeysTest, AQuickDragFlingsTheListAndTheScrollbarDragsIt) {
    Glob::TotalLevel = 200;
    open(SceneTable::kLevelSelection);
    auto* list = h().find("Canvas/LevelScroll")->get<ts::ScrollView>();
    ts::Vec2 from = layoutOf("Canvas/LevelScroll/Content/Lvl10");
    drag(from, from + ts::Vec2{0, 300}, 6, 0);
    // The frame of the release already glides a little.
    const float released = list->offset();
    EXPECT_NEAR(released, 330, 40);
    h().runFor(0.2);
    const float gliding = list->offset();
    EXPECT_GT(gliding, released + 100);
    h().runFor(2.0);
    EXPECT_GT(list->offset(), gliding);
    EXPECT_EQ(list->velocity(), 0.0f);

    const float settled = list->offset();
    from = layoutOf("Canvas/LevelScroll/Content/Lvl10");
    drag(from, from + ts::Vec2{0, -200}, 6, 0.3);
    h().runFor(1.0);
    EXPECT_NEAR(list->offset(), settled - 200, 30);

    ts::Object* bar = list->scrollbar();
    ASSERT_NE(bar, nullptr);
    ts::Object* thumb = bar->child(0);
    ASSERT_NE(thumb, nullptr);
    EXPECT_LT(thumb->size.y, bar->size.y * 0.2f);
    ts::Vec2 barCentre = layoutOf("Canvas/LevelScroll/Scrollbar");
    const float trackHalf = bar->size.y * 0.5f;
    // The thumb taken to the track's bottom: the end of the list; halfway: about half.
    drag(layoutOf("Canvas/LevelScroll/Scrollbar/Thumb"), barCentre + ts::Vec2{0, -trackHalf}, 4, 0);
    EXPECT_NEAR(list->offset(), list->maxOffset(), 1.0f);
    drag(layoutOf("Canvas/LevelScroll/Scrollbar/Thumb"), barCentre, 4, 0);
    EXPECT_NEAR(list->offset(), list->maxOffset() * 0.5f, list->maxOffset() * 0.02f);
    h().runFor(1.0);
    EXPECT_NEAR(list->offset(), list->maxOffset() * 0.5f, list->maxOffset() * 0.02f);
    EXPECT_EQ(h().engine().scene().index, SceneTable::kLevelSelection);
    EXPECT_EQ(LevelSelectionManager::lvlselect, 0);
}

// Over a picture in level play the wheel pinches about the pointer.
TEST_F(MenuKeysTest, TheWheelPinchesAPictureAboutThePointer) {
    open(SceneTable::kGamePlay);
    ASSERT_TRUE(h().runUntil([] { return !GamePlayScript::isStop; }, 10.0));
    ts::Object& picture = *h().find("Canvas/Board/OriginalView/MainOriginalImg1");
    ts::Vec2 point{-440, 300};  // layout units from the picture's centre: near its top left
    ts::Vec2 at = layoutOf("Canvas/Board/OriginalView/MainOriginalImg1") + point;
    wheel(at, 3);
    h().runFor(0.5);
    EXPECT_GT(picture.localScale.x, 1.2f);
    ts::Vec3 c = picture.worldPosition();
    ts::Vec3 k = picture.worldScale();
    ts::Vec2 now{c.x * 100 + point.x * k.x * 100, c.y * 100 + point.y * k.y * 100};
    EXPECT_NEAR(now.x, at.x, 0.02f * 1042);
    EXPECT_NEAR(now.y, at.y, 0.02f * 1042);
    EXPECT_EQ(h().engine().scene().index, SceneTable::kGamePlay);
}

struct BackCase {
    const char* what;
    int scene;
    const char* openPanel;  // shown before the key, or null
    SDL_Keycode key;
    int sceneAfter;
    const char* shownAfter;   // or null
    const char* hiddenAfter;  // or null
};

const BackCase kBacks[] = {
    {"Escape on home asks before leaving", SceneTable::kHome, nullptr, SDLK_ESCAPE,
     SceneTable::kHome, "Canvas/ExitCan", nullptr},
    {"back again closes the question", SceneTable::kHome, "Canvas/ExitCan", SDLK_AC_BACK,
     SceneTable::kHome, nullptr, "Canvas/ExitCan"},
    {"an open panel closes first", SceneTable::kHome, "Canvas/SettingCan", SDLK_BACKSPACE,
     SceneTable::kHome, nullptr, "Canvas/SettingCan"},
    {"level selection goes home", SceneTable::kLevelSelection, nullptr, SDLK_ESCAPE,
     SceneTable::kHome, nullptr, nullptr},
    {"a panel over level selection closes", SceneTable::kLevelSelection, "Canvas/NotInternetCan",
     SDLK_AC_BACK, SceneTable::kLevelSelection, nullptr, "Canvas/NotInternetCan"},
    {"level play pauses", SceneTable::kGamePlay, nullptr, SDLK_AC_BACK, SceneTable::kGamePlay,
     "Canvas/PauseCan", nullptr},
    {"back again resumes", SceneTable::kGamePlay, "Canvas/PauseCan", SDLK_ESCAPE,
     SceneTable::kGamePlay, nullptr, "Canvas/PauseCan"},
    {"the no-internet message in level play closes", SceneTable::kGamePlay,
     "Canvas/ShopNotInternet", SDLK_ESCAPE, SceneTable::kGamePlay, nullptr,
     "Canvas/ShopNotInternet"},
    {"the video offer in level play closes", SceneTable::kGamePlay, "Canvas/VideoHintCanForChina",
     SDLK_BACKSPACE, SceneTable::kGamePlay, nullptr, "Canvas/VideoHintCanForChina"},
};

TEST_F(MenuKeysTest, BackClosesTheTopPanelElseLeavesTheScreen) {
    for (const BackCase& c : kBacks) {
        SCOPED_TRACE(c.what);
        open(c.scene);
        if (c.scene == SceneTable::kGamePlay) {
            ASSERT_TRUE(h().runUntil([] { return !GamePlayScript::isStop; }, 10.0));
        }
        if (c.openPanel != nullptr) {
            h().find(c.openPanel)->setActive(true);
            h().step();
        }
        key(c.key);
        h().runFor(0.3);
        EXPECT_EQ(h().engine().scene().index, c.sceneAfter);
        if (c.shownAfter != nullptr) {
            EXPECT_TRUE(shown(c.shownAfter));
        }
        if (c.hiddenAfter != nullptr) {
            EXPECT_FALSE(shown(c.hiddenAfter));
        }
    }
}

// The phone's back key with no button to take it goes on to the system (the app leaves to the
// background); where a button takes it, the system never sees it.
TEST_F(MenuKeysTest, ThePhonesBackKeyGoesToTheSystemOnlyWhenNothingHereTakesIt) {
    int handedOn = 0;
    keys_->setSystemBack([&] { ++handedOn; });
    open(SceneTable::kSplash);
    key(SDLK_AC_BACK);
    h().step();
    EXPECT_EQ(handedOn, 1) << "the splash has no back button";
    key(SDLK_ESCAPE);
    h().step();
    EXPECT_EQ(handedOn, 1) << "a desktop key is never handed on";
    open(SceneTable::kHome);
    key(SDLK_AC_BACK);
    h().runFor(0.3);
    EXPECT_EQ(handedOn, 1) << "home asks before leaving";
    EXPECT_TRUE(shown("Canvas/ExitCan"));
}

// Tab and Shift+Tab go round the buttons in reading order, arrows go to the nearest one that
// way, and Enter presses; buttons under an open panel are out of reach.
TEST_F(MenuKeysTest, TheFocusRingMovesOverTheButtonsAPlayerCanReach) {
    open(SceneTable::kHome);
    EXPECT_EQ(keys_->focused(), nullptr);
    EXPECT_TRUE(keys_->ring().empty());
    std::vector<std::string> order;
    for (int i = 0; i < 8; ++i) {
        key(SDLK_TAB);
        order.push_back(focusedName());
    }
    EXPECT_EQ(order,
              (std::vector<std::string>{"PlayButton", "DailyBtn", "SettingButton", "RateButton",
                                        "ShopButton", "HelpBtn", "ExitButton", "PlayButton"}));
    key(SDLK_TAB, KMOD_LSHIFT);
    EXPECT_EQ(focusedName(), "ExitButton");

    const std::pair<SDL_Keycode, const char*> moves[] = {
        {SDLK_UP, "RateButton"},    {SDLK_LEFT, "SettingButton"}, {SDLK_LEFT, "SettingButton"},
        {SDLK_RIGHT, "RateButton"}, {SDLK_RIGHT, "ShopButton"},   {SDLK_UP, "PlayButton"},
        {SDLK_DOWN, "RateButton"},  {SDLK_LEFT, "SettingButton"},
    };
    for (auto [k, expected] : moves) {
        key(k);
        EXPECT_EQ(focusedName(), expected) << SDL_GetKeyName(k);
    }
    // Round buttons get a round ring: every piece of it lies on one circle, clear of the
    // button's picture and close around it.
    std::vector<ts::DrawItem> ring = keys_->ring();
    ASSERT_FALSE(ring.empty());
    ts::Object& focused = *keys_->focused();
    const float half = focused.size.x * focused.worldScale().x * 0.5f;
    ts::Vec2 low{1e9f, 1e9f}, high{-1e9f, -1e9f};
    for (const ts::DrawItem& d : ring) {
        low = {std::min(low.x, d.center.x - std::abs(d.halfSize.x)),
               std::min(low.y, d.center.y - std::abs(d.halfSize.y))};
        high = {std::max(high.x, d.center.x + std::abs(d.halfSize.x)),
                std::max(high.y, d.center.y + std::abs(d.halfSize.y))};
    }
    const ts::Vec2 c = (low + high) * 0.5f;
    EXPECT_LT((c - focused.worldPosition().xy()).length(), 0.1f * half);
    float nearest = 1e9f, farthest = 0;
    for (const ts::DrawItem& d : ring) {
        // The nearest and farthest points of the piece (a disc, or a plain run) from the
        // button's centre.
        const float dx = std::abs(d.center.x - c.x), dy = std::abs(d.center.y - c.y);
        const float hx = std::abs(d.halfSize.x), hy = std::abs(d.halfSize.y);
        if (d.sprite != nullptr) {
            nearest = std::min(nearest, std::hypot(dx, dy) - hx);
            farthest = std::max(farthest, std::hypot(dx, dy) + hx);
        } else {
            nearest =
                std::min(nearest, std::hypot(std::max(0.0f, dx - hx), std::max(0.0f, dy - hy)));
            farthest = std::max(farthest, std::hypot(dx + hx, dy + hy));
        }
    }
    EXPECT_GT(nearest, 0.75f * half);
    EXPECT_LT(farthest, 1.25f * half);
    EXPECT_LT(farthest - nearest, 0.25f * half) << "a band, not a box";
    // A button across the window's edge keeps its ring inside the window.
    const ts::Camera& camera = h().engine().services().camera();
    const float edge = static_cast<float>(camera.screenWidth()) * 0.5f / camera.pixelsPerUnit();
    const ts::Vec3 placed = focused.localPosition;
    focused.localPosition.x += -edge + 0.1f - focused.worldPosition().x;  // most of it outside
    const std::vector<ts::DrawItem> atEdge = keys_->ring();
    ASSERT_FALSE(atEdge.empty());
    for (const ts::DrawItem& d : atEdge)
        EXPECT_GE(d.center.x - std::abs(d.halfSize.x), -edge - 1e-4f);
    focused.localPosition = placed;

    key(SDLK_RETURN);  // presses Settings
    EXPECT_TRUE(shown("Canvas/SettingCan"));
    EXPECT_EQ(keys_->focused(), nullptr);  // its button is under the panel now
    std::set<std::string> inPanel;
    for (int i = 0; i < 8; ++i) {
        key(SDLK_TAB);
        ts::Object* o = keys_->focused();
        ASSERT_NE(o, nullptr);
        bool below = false;
        for (ts::Object* p = o; p != nullptr; p = p->parent())
            if (p->name() == "SettingCan") below = true;
        EXPECT_TRUE(below) << o->name();
        inPanel.insert(o->name());
    }
    EXPECT_GE(inPanel.size(), 4u);
    // Space presses too: on the close button, the panel goes.
    while (focusedName() != "CloseButton") key(SDLK_TAB);
    key(SDLK_SPACE);
    EXPECT_FALSE(shown("Canvas/SettingCan"));
    // The mouse takes over: the ring goes until the next key.
    key(SDLK_TAB);
    ASSERT_NE(keys_->focused(), nullptr);
    SDL_Event down{};
    down.type = SDL_MOUSEBUTTONDOWN;
    down.button.button = SDL_BUTTON_LEFT;
    events_->handle(down);
    EXPECT_EQ(keys_->focused(), nullptr);
    EXPECT_TRUE(keys_->ring().empty());
}

// Arrow keys walk down the level list past its visible rows: at the edge the list scrolls a
// row and the next key reaches the row it brought in.
TEST_F(MenuKeysTest, ArrowsScrollTheLevelListAtItsEdge) {
    open(SceneTable::kLevelSelection);
    auto* list = h().find("Canvas/LevelScroll")->get<ts::ScrollView>();
    key(SDLK_TAB);   // the back button
    key(SDLK_DOWN);  // the first card
    ASSERT_EQ(focusedName(), "Lvl0");
    std::set<std::string> seen;
    for (int i = 0; i < 12; ++i) {
        key(SDLK_DOWN);
        h().runFor(0.3);
        if (keys_->focused() != nullptr) seen.insert(focusedName());
    }
    EXPECT_GT(list->offset(), 0.0f);
    int deepest = 0;
    for (const std::string& n : seen) deepest = std::max(deepest, std::stoi(n.substr(3)));
    // Cards of the first column, rows below the ones shown at first.
    EXPECT_GE(deepest, 15);
    EXPECT_EQ(deepest % 3, 0);
}

}  // namespace

// A button held when the window loses the focus is not pressed by it: the game comes back to
// the same screen with nothing held, and a list dragged at that moment stops where it was.
TEST_F(MenuKeysTest, TheFocusGoingWhileAButtonIsHeldPressesNothing) {
    open(SceneTable::kHome);
    mouse(SDL_MOUSEBUTTONDOWN, layoutOf("Canvas/PlayButton"));
    h().step();
    ASSERT_EQ(h().engine().ui().pressedButton(h().engine()), h().find("Canvas/PlayButton"));
    for (Uint8 e : {SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_FOCUS_GAINED}) {
        SDL_Event event{};
        event.type = SDL_WINDOWEVENT;
        event.window.event = e;
        events_->handle(event);
    }
    h().runFor(2.0);
    EXPECT_EQ(h().engine().scene().index, SceneTable::kHome) << "Play was pressed";
    EXPECT_EQ(h().engine().ui().pressedButton(h().engine()), nullptr);

    open(SceneTable::kLevelSelection);
    auto* list = h().find("Canvas/LevelScroll")->get<ts::ScrollView>();
    const ts::Vec2 from = layoutOf("Canvas/LevelScroll");
    const float before = list->offset();
    mouse(SDL_MOUSEBUTTONDOWN, from);
    h().step();
    for (int i = 1; i <= 6; ++i) {
        mouse(SDL_MOUSEMOTION, from + ts::Vec2{0, 60.0f * static_cast<float>(i)});
        h().step();
    }
    ASSERT_NE(list->offset(), before) << "no drag";
    SDL_Event lost{};
    lost.type = SDL_WINDOWEVENT;
    lost.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    events_->handle(lost);
    lost.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
    events_->handle(lost);
    h().step();
    const float left = list->offset();
    h().runFor(1.0);
    EXPECT_EQ(list->offset(), left) << "the list flung on";
    EXPECT_EQ(h().engine().scene().index, SceneTable::kLevelSelection);
}

// Every button a player can reach, on each screen and each of its panels, in both languages,
// drawn by the real renderer: held down it looks different from idle, and so does it under a
// resting mouse; let go, it looks as before.
TEST_F(MenuKeysTest, EveryButtonLooksHeldWhilePressedAndLitUnderTheMouse) {
    ASSERT_EQ(TTF_Init(), 0);
    fonts_ = ts::SdlFonts(ts::SdlFonts::locate({}));  // the labels on the buttons are drawn too
    h().engine().services().setRenderer(renderer_.get());
    renderer_->setPresent(false);
    SDL_Renderer* sdl = window_->renderer();
    int width = 0, height = 0;
    SDL_GetRendererOutputSize(sdl, &width, &height);
    auto pixels = [&] {
        std::vector<Uint32> out(static_cast<size_t>(width) * static_cast<size_t>(height));
        SDL_RenderReadPixels(sdl, nullptr, SDL_PIXELFORMAT_ARGB8888, out.data(), width * 4);
        return out;
    };
    // Small copies of big pictures are made in the background: the frame is read once they are
    // all made and drawn. Their workers run at low priority, so under load two frames a few
    // milliseconds apart can match while a copy is still being made: wait for the workers too.
    auto settled = [&] {
        std::vector<Uint32> last;
        for (int i = 0; i < 100; ++i) {
            ts::BackgroundLoader::instance().drain();
            renderer_->invalidate();
            h().step();
            std::vector<Uint32> now = pixels();
            if (now == last) break;
            last = std::move(now);
            SDL_Delay(5);
        }
        return last;
    };
    // Pixels of the rectangle that differ by more than a rounding step.
    auto changed = [&](const std::vector<Uint32>& a, const std::vector<Uint32>& b, SDL_Rect r) {
        int n = 0;
        for (int y = std::max(0, r.y); y < std::min(height, r.y + r.h); ++y)
            for (int x = std::max(0, r.x); x < std::min(width, r.x + r.w); ++x) {
                Uint32 p = a[static_cast<size_t>(y * width + x)];
                Uint32 q = b[static_cast<size_t>(y * width + x)];
                for (int shift : {0, 8, 16})
                    if (std::abs(static_cast<int>((p >> shift) & 255) -
                                 static_cast<int>((q >> shift) & 255)) > 6) {
                        ++n;
                        break;
                    }
            }
        return n;
    };
    // The mouse at a layout point, then a frame; or (no point) leaving the window.
    auto send = [&](Uint32 type, std::optional<ts::Vec2> layout) {
        if (layout) {
            mouse(type, *layout);
        } else {
            SDL_Event e{};
            e.type = SDL_WINDOWEVENT;
            e.window.event = SDL_WINDOWEVENT_LEAVE;
            events_->handle(e);
        }
        h().step();
    };
    ts::Engine& engine = h().engine();
    struct Screen {
        int scene;
        int32_t language;
    };
    const Screen screens[] = {{SceneTable::kHome, DisplayLanguage::kEnglish},
                              {SceneTable::kHome, DisplayLanguage::kChinese},
                              {SceneTable::kLevelSelection, DisplayLanguage::kEnglish},
                              {SceneTable::kGamePlay, DisplayLanguage::kChinese}};
    int checked = 0;
    for (const Screen& screen : screens) {
        SCOPED_TRACE(testing::Message()
                     << "scene " << screen.scene << ", language " << screen.language);
        DisplayLanguage::runOverride = screen.language;
        open(screen.scene);
        if (screen.scene == SceneTable::kGamePlay) {
            ASSERT_TRUE(h().runUntil([] { return !GamePlayScript::isStop; }, 10.0));
        }
        // The buttons, by the innermost panel that hides them (null: on the screen itself).
        std::map<ts::Object*, std::vector<ts::Object*>> byPanel;
        engine.walk(
            [&](ts::Object& o) {
                if (o.get<ts::Button>() == nullptr) return;
                ts::Object* panel = nullptr;
                for (ts::Object* p = &o; p != nullptr && panel == nullptr; p = p->parent())
                    if (!p->activeSelf()) panel = p;
                byPanel[panel].push_back(&o);
            },
            false);
        for (auto& [panel, buttons] : byPanel) {
            SCOPED_TRACE(panel != nullptr ? panel->name() : "the screen");
            std::vector<ts::Object*> opened;
            if (panel != nullptr) {
                for (ts::Object* b : buttons)
                    for (ts::Object* p = b; p != nullptr; p = p->parent())
                        if (!p->activeSelf()) {
                            p->setActive(true);
                            opened.push_back(p);
                        }
                h().runFor(1.0);  // panels grow in
            }
            for (ts::Object* o : buttons) {
                auto* b = o->get<ts::Button>();
                const ts::Vec2 layout = o->worldPosition().xy() * 100.0f;
                const ts::Vec2 at = h().layoutToScreen(layout);
                if (!o->activeInHierarchy() || ts::buttonAt(engine, at) != b || !b->interactable)
                    continue;  // covered, disabled, or scrolled out of sight
                SCOPED_TRACE(o->name());
                // The button's box in window pixels.
                const ts::Vec3 s = o->worldScale();
                const ts::Vec2 half{std::abs(o->size.x * s.x) * 50.0f,
                                    std::abs(o->size.y * s.y) * 50.0f};  // layout units
                const ts::Vec2 from = input_.toWindow(h().layoutToScreen(layout - half));
                const ts::Vec2 to = input_.toWindow(h().layoutToScreen(layout + half));
                const SDL_Rect box{static_cast<int>(std::min(from.x, to.x)),
                                   static_cast<int>(std::min(from.y, to.y)),
                                   static_cast<int>(std::abs(to.x - from.x)),
                                   static_cast<int>(std::abs(to.y - from.y))};
                const int area = std::max(1, box.w * box.h);
                send(SDL_WINDOWEVENT, std::nullopt);
                const auto idle = settled();
                send(SDL_MOUSEMOTION, layout);
                EXPECT_GT(changed(idle, pixels(), box), area / 20) << "lit";
                send(SDL_WINDOWEVENT, std::nullopt);
                send(SDL_MOUSEBUTTONDOWN, layout);
                EXPECT_GT(changed(idle, pixels(), box), area / 20) << "held";
                // Let go with the button out of service for that frame: nothing is clicked.
                b->interactable = false;
                send(SDL_MOUSEBUTTONUP, layout);
                b->interactable = true;
                send(SDL_WINDOWEVENT, std::nullopt);
                EXPECT_EQ(changed(idle, pixels(), box), 0) << "back to idle";
                ++checked;
            }
            for (auto it = opened.rbegin(); it != opened.rend(); ++it) (*it)->setActive(false);
            h().runFor(0.3);
        }
    }
    DisplayLanguage::reset();
    EXPECT_GT(checked, 60);
    h().engine().services().setRenderer(nullptr);
    renderer_.reset();
    fonts_ = ts::SdlFonts({});  // fonts close before the font library does
    TTF_Quit();
}
