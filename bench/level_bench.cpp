// What a player waits for around a level, on the shipped content, drawn and presented through
// SDL's software renderer into a 540 x 960 window of the dummy video driver: a level start
// (the press of "next" to the new board on screen), also with a 10,000-line level file; level
// selection with 1,000 levels; one frame of play.
#include <SDL.h>
#include <SDL_ttf.h>
#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>

#include "level_play/GamePlayScript.h"
#include "platform/log/Log.h"
#include "platform/net/Reachability.h"
#include "platform/resources/BackgroundLoader.h"
#include "platform/resources/SpriteData.h"
#include "platform/scene/Image.h"
#include "platform/scene/ScrollView.h"
#include "platform/sdl/SdlFonts.h"
#include "platform/sdl/SdlRenderer.h"
#include "platform/sdl/SdlSystem.h"
#include "platform/sdl/SdlWindow.h"
#include "platform/testing/Harness.h"
#include "screens/GameControllers.h"
#include "screens/LevelSelectionManager.h"
#include "state/Levels.h"
#include "state/SceneTable.h"

namespace fs = std::filesystem;

namespace {

const fs::path kContent = TS_CONTENT_DIR;

std::string readText(const fs::path& f) {
    std::ifstream in(f, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// A content folder with `levels` levels made from the shipped ones: scenes, art and sounds
// linked, LevelInfo repeated, each level's pictures linked to a shipped level's.
fs::path makeContent(const fs::path& dir, int levels) {
    std::vector<std::string> lines;
    std::istringstream in(readText(kContent / "LevelInfo"));
    for (std::string l; std::getline(in, l);)
        if (!l.empty()) lines.push_back(l);
    fs::create_directories(dir / "resources/OriginalImg");
    fs::create_directories(dir / "resources/DiffrentImg");
    for (const auto& e : fs::directory_iterator(kContent)) {
        // A manifest lists the shipped files only: the made folder is read as loose files.
        if (e.path().filename() == "resources" || e.path().filename() == "LevelInfo" ||
            e.path().filename() == "manifest.json")
            continue;
        fs::create_symlink(e.path(), dir / e.path().filename());
    }
    for (const auto& e : fs::directory_iterator(kContent / "resources")) {
        auto name = e.path().filename();
        if (name == "OriginalImg" || name == "DiffrentImg") continue;
        fs::create_symlink(e.path(), dir / "resources" / name);
    }
    std::string text;
    for (int i = 0; i < levels; ++i) {
        int src = i % static_cast<int>(lines.size());
        text += lines[src] + (i + 1 < levels ? "\n" : "");
        auto n = std::to_string(i + 1);
        auto s = std::to_string(src + 1);
        fs::create_symlink(kContent / "resources/OriginalImg" / ("img_original_" + s + ".png"),
                           dir / "resources/OriginalImg" / ("img_original_" + n + ".png"));
        fs::create_symlink(kContent / "resources/DiffrentImg" / ("img_different_" + s + ".png"),
                           dir / "resources/DiffrentImg" / ("img_different_" + n + ".png"));
    }
    std::ofstream(dir / "LevelInfo") << text;
    // The home scene's level count follows the file.
    std::string home = readText(kContent / "scenes/1_home.json");
    auto at = home.find("\"totalLevel\"");
    auto end = home.find_first_of(",}", at);
    home = home.substr(0, at) + "\"totalLevel\": " + std::to_string(levels) + home.substr(end);
    fs::remove(dir / "scenes");
    fs::create_directories(dir / "scenes");
    for (const auto& e : fs::directory_iterator(kContent / "scenes"))
        fs::create_symlink(e.path(), dir / "scenes" / e.path().filename());
    fs::remove(dir / "scenes/1_home.json");
    std::ofstream(dir / "scenes/1_home.json") << home;
    return dir;
}

// SDL's dummy video driver and software renderer, as the headless player uses them.
struct Screen {
    Screen() {
        ts::SdlSystem::requestHeadless();
        sdl = std::make_unique<ts::SdlSystem>();
        window = std::make_unique<ts::SdlWindow>(ts::SdlWindow::Options{"bench", 540, 960, true});
        ts::SpriteData::setOpaqueFormat(window->opaquePixelFormat());
        ts::SpriteData::setTranslucentFormat(window->translucentPixelFormat());
        fonts = std::make_unique<ts::SdlFonts>(ts::SdlFonts::locate({}));
        renderer = std::make_unique<ts::SdlRenderer>(window->renderer(), *fonts);
    }
    std::unique_ptr<ts::SdlSystem> sdl;
    std::unique_ptr<ts::SdlWindow> window;
    std::unique_ptr<ts::SdlFonts> fonts;
    std::unique_ptr<ts::SdlRenderer> renderer;
};

struct Game {
    explicit Game(const fs::path& content) {
        ts::log::setStderrEnabled(false);
        registerGameControllers();
        h = std::make_unique<ts::Harness>(
            ts::HarnessOptions{content, data.path(), SceneTable::files()});
        ts::Reachability::setForceUnreachable(true);
        h->engine().services().setRenderer(screen.renderer.get());
        h->engine().services().camera().setScreenSize(540, 960);
        h->loadScene(SceneTable::kHome);
    }
    ~Game() { h->engine().services().setRenderer(nullptr); }
    // The frame that shows a newly loaded scene was drawn and presented.
    uint64_t drawn() const { return screen.renderer->framesDrawn(); }
    Screen screen;
    ts::TempDir data;
    std::unique_ptr<ts::Harness> h;
};

// The art of the level screen stays loaded from level to level, as in the game; each level's
// two pictures are new (the last level's were let go when its scene went).
void levelStart(benchmark::State& state, const fs::path& content, bool prefetched) {
    Game g(content);
    int level = 0;
    for (auto _ : state) {
        state.PauseTiming();
        LevelSelectionManager::lvlselect = level++ % 40;
        if (prefetched) {
            // What the win panel does for the next level while the player looks at it.
            int32_t n = Levels::selectedNumber();
            g.h->engine().services().resources().sprite(Levels::originalPicture(n))->prefetch();
            g.h->engine().services().resources().sprite(Levels::differentPicture(n))->prefetch();
            ts::BackgroundLoader::instance().drain();
        }
        uint64_t before = g.drawn();
        state.ResumeTiming();
        g.h->engine().loadScene(SceneTable::kGamePlay);
        g.h->step();  // builds the board and draws and presents it, pictures and all
        if (g.drawn() == before) state.SkipWithError("the new board was not drawn");
    }
}

void BM_LevelStart_Shipped(benchmark::State& state) {
    levelStart(state, kContent, false);
}
void BM_LevelStart_ShippedPrefetched(benchmark::State& state) {
    levelStart(state, kContent, true);
}
void BM_LevelStart_10000Lines(benchmark::State& state) {
    ts::TempDir dir;
    levelStart(state, makeContent(dir.path(), 10000), true);
}
BENCHMARK(BM_LevelStart_Shipped)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LevelStart_ShippedPrefetched)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LevelStart_10000Lines)->Unit(benchmark::kMillisecond);

void BM_LevelSelection1000_FirstFrame(benchmark::State& state) {
    ts::TempDir dir;
    Game g(makeContent(dir.path(), 1000));
    for (auto _ : state) {
        g.h->engine().loadScene(SceneTable::kLevelSelection);
        g.h->step();
    }
}
BENCHMARK(BM_LevelSelection1000_FirstFrame)->Unit(benchmark::kMillisecond);

// A frame of the level list scrolling on (a row and a bit a frame), with 200 or 10,000 levels:
// the list keeps buttons for the rows in sight only, so the two cost the same.
void BM_LevelSelection_ScrollFrame(benchmark::State& state) {
    ts::TempDir dir;
    Game g(makeContent(dir.path(), static_cast<int>(state.range(0))));
    g.h->engine().loadScene(SceneTable::kLevelSelection);
    g.h->runFor(0.5);
    auto* list = g.h->engine().find("LevelScroll")->get<ts::ScrollView>();
    float offset = 0.0f;
    for (auto _ : state) {
        offset = offset + 397.0f > list->maxOffset() ? 0.0f : offset + 397.0f;
        list->setOffset(offset);
        g.h->step();
    }
}
BENCHMARK(BM_LevelSelection_ScrollFrame)->Arg(200)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_LevelPlayFrame(benchmark::State& state) {
    Game g(kContent);
    g.h->engine().loadScene(SceneTable::kGamePlay);
    g.h->runFor(5.0);  // past the intro
    for (auto _ : state) g.h->step();
}
BENCHMARK(BM_LevelPlayFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
