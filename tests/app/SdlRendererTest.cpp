#include "platform/sdl/SdlRenderer.h"

#include <SDL_image.h>

#include <chrono>
#include <condition_variable>
#include <cstring>
#include <fstream>
#include <mutex>

#include "SdlTestSupport.h"
#include "platform/resources/BackgroundLoader.h"
#include "platform/resources/SpriteData.h"
#include "platform/testing/Harness.h"

namespace {

namespace fs = std::filesystem;

const fs::path kPics = fs::path(TS_FIXTURES_DIR) / "player/resources/pics";

// Thumbnails are made on background threads: the list is drawn again until `ready` says they
// are there, for up to 30 s of the wall clock (a loaded two-core machine can hold those threads
// back for seconds; a screenshot waits as long).
template <class Ready, class Draw>
void redrawUntil(Ready ready, Draw draw) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!ready() && std::chrono::steady_clock::now() < deadline) {
        SDL_Delay(5);
        draw();
    }
}

class SdlRendererTest : public SdlTest {
  protected:
    void SetUp() override {
        SdlTest::SetUp();
        ASSERT_EQ(TTF_Init(), 0);
        fonts_ = ts::SdlFonts(ts::SdlFonts::locate({}));
        open(540, 960);
    }
    void TearDown() override {
        renderer_.reset();
        fonts_ = ts::SdlFonts({});  // fonts close before the font library does
        TTF_Quit();
        SdlTest::TearDown();
    }
    void open(int w, int h) {
        renderer_.reset();
        target_.reset(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888));
        sdl_.reset(SDL_CreateSoftwareRenderer(target_.get()));
        ASSERT_NE(sdl_, nullptr) << SDL_GetError();
        renderer_ = std::make_unique<ts::SdlRenderer>(sdl_.get(), fonts_);
        renderer_->setPresent(false);
        camera_.setScreenSize(w, h);
    }
    // A world rectangle from a layout one (canvas units), as the engine makes it.
    static ts::DrawItem rect(ts::Vec2 layoutCenter, ts::Vec2 layoutSize, ts::Color c) {
        ts::DrawItem d;
        d.center = layoutCenter * 0.01f;
        d.halfSize = layoutSize * 0.005f;
        d.color = c;
        return d;
    }
    // Engine screen (y up) to the surface's rows.
    Rgb at(ts::Vec2 layout) {
        ts::Vec2 s = camera_.worldToScreen({layout.x * 0.01f, layout.y * 0.01f, 0});
        return pixelAt(target_.get(), static_cast<int>(s.x),
                       target_->h - 1 - static_cast<int>(s.y));
    }
    std::shared_ptr<ts::SpriteData> sprite(const char* name, int w, int h) {
        return std::make_shared<ts::SpriteData>(name, kPics / (std::string(name) + ".png"), w, h);
    }
    // A picture of one colour, written as a PNG in `dir`.
    static std::shared_ptr<ts::SpriteData> filled(const ts::TempDir& dir, const char* name, int w,
                                                  int h, uint32_t format, SDL_Color c) {
        ts::SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, format));
        SDL_FillRect(s.get(), nullptr, SDL_MapRGBA(s->format, c.r, c.g, c.b, c.a));
        const fs::path file = dir.path() / (std::string(name) + ".png");
        EXPECT_EQ(IMG_SavePNG(s.get(), file.c_str()), 0);
        return std::make_shared<ts::SpriteData>(name, file, w, h);
    }
    static ts::DrawItem withSprite(ts::DrawItem d, const std::shared_ptr<ts::SpriteData>& s) {
        d.sprite = s.get();
        return d;
    }

    ts::SurfacePtr target_;
    ts::RendererPtr sdl_;
    ts::SdlFonts fonts_{{}};
    std::unique_ptr<ts::SdlRenderer> renderer_;
    ts::Camera camera_;
};

TEST_F(SdlRendererTest, RectanglesTintsAlphaAndMirroring) {
    auto halves = sprite("halves", 40, 20);  // left half green, right half yellow
    auto white = sprite("white", 8, 8);
    std::vector<ts::DrawItem> items;
    items.push_back(rect({0, 0}, {1080, 1920}, {0, 0, 1, 1}));
    auto pic = rect({0, 500}, {400, 200}, {1, 1, 1, 1});
    pic.sprite = halves.get();
    items.push_back(pic);
    auto mirrored = pic;
    mirrored.center.y = 2.0f;
    mirrored.halfSize.x = -mirrored.halfSize.x;
    items.push_back(mirrored);
    auto tinted = rect({-300, -100}, {200, 200}, {1, 0, 1, 1});
    tinted.sprite = white.get();
    items.push_back(tinted);
    items.push_back(rect({300, -100}, {200, 200}, {1, 1, 1, 0.5f}));
    renderer_->render(items, camera_);

    EXPECT_EQ(at({0, -600}), (Rgb{0, 0, 255}));
    EXPECT_EQ(at({-150, 500}), (Rgb{0, 255, 0}));
    EXPECT_EQ(at({150, 500}), (Rgb{255, 255, 0}));
    EXPECT_EQ(at({-150, 200}), (Rgb{255, 255, 0}));  // mirrored: yellow on the left
    EXPECT_EQ(at({150, 200}), (Rgb{0, 255, 0}));
    EXPECT_EQ(at({-300, -100}), (Rgb{255, 0, 255}));
    EXPECT_TRUE(near(at({300, -100}), {128, 128, 255})) << at({300, -100});
}

TEST_F(SdlRendererTest, LetterboxesOtherWindowShapes) {
    open(800, 960);  // wider than the canvas: bars left and right
    renderer_->render({rect({0, 0}, {1080, 1920}, {1, 0, 0, 1})}, camera_);
    Rgb bar{ts::SdlRenderer::kBarColor.r, ts::SdlRenderer::kBarColor.g,
            ts::SdlRenderer::kBarColor.b};
    EXPECT_EQ(pixelAt(target_.get(), 5, 480), bar);
    EXPECT_EQ(pixelAt(target_.get(), 794, 480), bar);
    EXPECT_EQ(pixelAt(target_.get(), 400, 480), (Rgb{255, 0, 0}));
    EXPECT_EQ(pixelAt(target_.get(), 400, 0), (Rgb{255, 0, 0}));
    open(540, 1200);  // taller: bars above and below
    renderer_->render({rect({0, 0}, {1080, 1920}, {1, 0, 0, 1})}, camera_);
    EXPECT_EQ(pixelAt(target_.get(), 270, 5), bar);
    EXPECT_EQ(pixelAt(target_.get(), 270, 1195), bar);
    EXPECT_EQ(pixelAt(target_.get(), 270, 600), (Rgb{255, 0, 0}));
}

TEST_F(SdlRendererTest, UnchangedListIsNotDrawnAgain) {
    std::vector<ts::DrawItem> items{rect({0, 0}, {200, 200}, {1, 0, 0, 1})};
    renderer_->render(items, camera_);
    renderer_->render(items, camera_);
    renderer_->render(items, camera_);
    EXPECT_EQ(renderer_->framesDrawn(), 1u);
    EXPECT_EQ(renderer_->framesSkipped(), 2u);
    items[0].color.a = 0.9f;  // a fade step is a visible change
    renderer_->render(items, camera_);
    EXPECT_EQ(renderer_->framesDrawn(), 2u);
    renderer_->invalidate();
    renderer_->render(items, camera_);
    EXPECT_EQ(renderer_->framesDrawn(), 3u);
    ts::TempDir dir;
    renderer_->requestScreenshot(dir.path() / "shot.png");
    renderer_->render(items, camera_);
    EXPECT_EQ(renderer_->framesDrawn(), 4u);
    ts::SurfacePtr shot(IMG_Load((dir.path() / "shot.png").c_str()));
    ASSERT_NE(shot, nullptr);
    EXPECT_EQ(shot->w, 540);
    EXPECT_EQ(shot->h, 960);
}

TEST_F(SdlRendererTest, ClippedItemsStayInsideTheirViewport) {
    auto item = rect({0, 0}, {800, 800}, {0, 1, 0, 1});
    item.clipped = true;
    item.clipMin = {-1.0f, -1.0f};
    item.clipMax = {1.0f, 1.0f};
    renderer_->render({item}, camera_);
    EXPECT_EQ(at({0, 0}), (Rgb{0, 255, 0}));
    EXPECT_EQ(at({50, 90}), (Rgb{0, 255, 0}));
    EXPECT_EQ(at({300, 0}), (Rgb{0, 0, 0}));  // inside the rectangle, outside the viewport
    EXPECT_EQ(at({0, -300}), (Rgb{0, 0, 0}));
}

TEST_F(SdlRendererTest, LabelsAreDrawnInTheirColourAndCached) {
    ts::DrawItem label;
    label.kind = ts::DrawItem::Kind::Text;
    label.center = {0, 0};
    label.halfSize = {4.0f, 1.0f};
    label.text = "Twinsight \xe6\x89\xbe\xe4\xb8\x8d\xe5\x90\x8c";  // Latin and Chinese
    label.fontSize = 1.0f;
    label.color = {1, 0, 0, 1};
    renderer_->render({label}, camera_);
    int red = 0;
    for (int y = 430; y < 530; ++y)
        for (int x = 0; x < 540; ++x)
            if (near(pixelAt(target_.get(), x, y), {255, 0, 0}, 10)) ++red;
    EXPECT_GT(red, 500);
    EXPECT_EQ(renderer_->cachedLabels(), 1u);
    label.color.a = 0.5f;  // fades reuse the texture
    renderer_->render({label}, camera_);
    EXPECT_EQ(renderer_->cachedLabels(), 1u);
    label.bold = true;
    renderer_->render({label}, camera_);
    EXPECT_EQ(renderer_->cachedLabels(), 2u);
}

TEST_F(SdlRendererTest, ParticlesAreSmallTintedQuads) {
    ts::DrawItem p;
    p.kind = ts::DrawItem::Kind::Particle;
    p.center = {1.0f, 1.0f};
    p.halfSize = {0.1f, 0.1f};
    p.color = {1, 0.5f, 0, 1};
    renderer_->render({p}, camera_);
    EXPECT_TRUE(near(at({100, 100}), {255, 128, 0})) << at({100, 100});
    EXPECT_EQ(at({130, 130}), (Rgb{0, 0, 0}));
}

TEST_F(SdlRendererTest, SpriteTexturesAreSharedAndSurviveAReusedAddress) {
    auto white = sprite("white", 8, 8);
    auto item = rect({0, 0}, {100, 100}, {1, 1, 1, 1});
    item.sprite = white.get();
    auto other = item;
    other.center.x = 2.0f;
    renderer_->render({item, other}, camera_);
    EXPECT_EQ(renderer_->cachedTextures(), 1u);
    EXPECT_FALSE(white->isDecoded());  // the texture holds the pixels, not the sprite
    white.reset();
    auto halves = sprite("halves", 40, 20);
    item.sprite = halves.get();
    renderer_->render({item}, camera_);
    // Whatever address the new sprite has, it shows its own pixels.
    EXPECT_TRUE(at({-25, 0}) == (Rgb{0, 255, 0}) || at({-25, 0}) == (Rgb{0, 254, 0}))
        << at({-25, 0});
}

// A picture uploaded ahead (the next level's) is drawn from that texture: its file is not
// read again, here because it is gone by then.
TEST_F(SdlRendererTest, APictureUploadedAheadIsDrawnFromThatTexture) {
    ts::TempDir dir;
    const fs::path file = dir.path() / "halves.png";
    fs::copy_file(kPics / "halves.png", file);
    auto halves = std::make_shared<ts::SpriteData>("halves", file, 40, 20);
    ASSERT_NE(halves->surface(), nullptr);
    renderer_->upload(*halves, 1.0f);
    EXPECT_EQ(renderer_->cachedTextures(), 1u);
    EXPECT_FALSE(halves->isDecoded()) << "the texture holds the pixels now";
    fs::remove(file);
    auto item = rect({0, 0}, {100, 100}, {1, 1, 1, 1});
    item.sprite = halves.get();
    renderer_->render({item}, camera_);
    EXPECT_EQ(renderer_->cachedTextures(), 1u);
    EXPECT_TRUE(at({-25, 0}) == (Rgb{0, 255, 0}) || at({-25, 0}) == (Rgb{0, 254, 0}))
        << at({-25, 0});
}

// A big picture uploaded ahead takes a few calls, each copying a bounded share, and is drawn
// only once whole: the rows of every share land where they belong.
TEST_F(SdlRendererTest, ABigPictureIsUploadedAShareAtATime) {
    ts::TempDir dir;
    const fs::path file = dir.path() / "tall.png";
    constexpr int kSide = 640;  // two shares of rows
    {
        ts::SurfacePtr s(
            SDL_CreateRGBSurfaceWithFormat(0, kSide, kSide, 32, SDL_PIXELFORMAT_ABGR8888));
        SDL_FillRect(s.get(), nullptr, SDL_MapRGBA(s->format, 255, 0, 0, 255));
        SDL_Rect bottom{0, kSide * 3 / 4, kSide, kSide / 4};
        SDL_FillRect(s.get(), &bottom, SDL_MapRGBA(s->format, 0, 0, 255, 255));
        ASSERT_EQ(IMG_SavePNG(s.get(), file.string().c_str()), 0);
    }
    auto tall = std::make_shared<ts::SpriteData>("tall", file, kSide, kSide);
    ASSERT_NE(tall->surface(), nullptr);
    int calls = 1;
    while (!renderer_->upload(*tall, 1.0f) && calls < 100) {
        EXPECT_EQ(renderer_->cachedTextures(), 0u) << "a part texture is not drawn";
        ++calls;
    }
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(renderer_->cachedTextures(), 1u);
    EXPECT_FALSE(tall->isDecoded()) << "the texture holds the pixels now";
    fs::remove(file);
    auto item = rect({0, 0}, {1080, 1080}, {1, 1, 1, 1});
    item.sprite = tall.get();
    renderer_->render({item}, camera_);
    EXPECT_EQ(renderer_->cachedTextures(), 1u) << "drawn from the uploaded texture";
    EXPECT_EQ(at({0, 500}), (Rgb{255, 0, 0}));
    EXPECT_EQ(at({0, -100}), (Rgb{255, 0, 0}));
    EXPECT_EQ(at({0, -400}), (Rgb{0, 0, 255}));
}

// Art uploaded ahead for a small window gets the half-size texture that drawing it there would
// make: drawn at half size it needs nothing more (its file is gone), drawn larger it would.
TEST_F(SdlRendererTest, ArtUploadedAheadToBeDrawnSmallGetsAHalfSizeTexture) {
    ts::TempDir dir;
    const fs::path file = dir.path() / "card.png";
    {
        ts::SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, 400, 200, 32, SDL_PIXELFORMAT_ABGR8888));
        SDL_FillRect(s.get(), nullptr, SDL_MapRGBA(s->format, 255, 0, 0, 255));
        ASSERT_EQ(IMG_SavePNG(s.get(), file.string().c_str()), 0);
    }
    auto card = std::make_shared<ts::SpriteData>("card", file, 400, 200);
    ASSERT_NE(card->surface(), nullptr);
    EXPECT_TRUE(renderer_->upload(*card, 0.5f));
    EXPECT_FALSE(card->isDecoded()) << "the texture holds the pixels now";
    fs::remove(file);
    auto item = rect({0, 0}, {400, 200}, {1, 1, 1, 1});  // 200 x 100 pixels: half its size
    item.sprite = card.get();
    renderer_->render({item}, camera_);
    EXPECT_EQ(at({0, 0}), (Rgb{255, 0, 0})) << "drawn from the uploaded texture";
    item.halfSize = item.halfSize * 2.0f;  // its own size: the half-size texture will not do
    renderer_->render({item}, camera_);
    EXPECT_EQ(at({0, 0}), (Rgb{0, 0, 0}));
}

// A picture drawn small first (a level button on a phone: larger than a thumbnail) has a
// half-size texture; uploaded ahead for the level, it is decoded again and given its full one.
TEST_F(SdlRendererTest, APictureDrawnSmallFirstIsUploadedAgainAtItsFullSize) {
    ts::TempDir dir;
    const fs::path file = dir.path() / "scene.png";
    {
        ts::SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, 400, 200, 32, SDL_PIXELFORMAT_RGB888));
        SDL_FillRect(s.get(), nullptr, SDL_MapRGB(s->format, 0, 200, 0));
        ASSERT_EQ(IMG_SavePNG(s.get(), file.string().c_str()), 0);
    }
    auto scene = std::make_shared<ts::SpriteData>("scene", file, 400, 200);
    auto item = rect({0, 0}, {400, 200}, {1, 1, 1, 1});  // half its size
    item.sprite = scene.get();
    renderer_->render({item}, camera_);
    ASSERT_FALSE(scene->isDecoded()) << "its pixels went to the half-size texture";
    scene->prefetch(true, true);
    ts::BackgroundLoader::instance().drain();
    ASSERT_TRUE(scene->isDecoded()) << "decoded again for a texture to come";
    int calls = 1;
    while (!renderer_->upload(*scene, 1.0f) && calls < 100) ++calls;
    EXPECT_FALSE(scene->isDecoded());
    fs::remove(file);
    item.halfSize = item.halfSize * 2.0f;  // its own size
    renderer_->render({item}, camera_);
    EXPECT_EQ(at({0, 0}), (Rgb{0, 200, 0})) << "drawn from the full texture uploaded";
    EXPECT_EQ(renderer_->cachedTextures(), 1u);
}

// A level's picture uploaded ahead gets the textures of the tiles its zoomed first frame draws
// made ahead too (up to half the window's pixels), a share a call once the uploads are done:
// that frame then takes them instead of asking for new ones, and draws what fresh tiles would,
// the part tiles at the edges (taken from whole ones) included. Tiles that go are kept for the
// next picture.
TEST_F(SdlRendererTest, TheTilesOfAPictureUploadedAheadAreMadeAheadAndKept) {
    ts::TempDir dir;
    ts::SurfacePtr made(SDL_CreateRGBSurfaceWithFormat(0, 400, 300, 24, SDL_PIXELFORMAT_RGB24));
    for (int y = 0; y < 300; ++y)
        for (int x = 0; x < 400; ++x) {
            auto* p = static_cast<uint8_t*>(made->pixels) + y * made->pitch + x * 3;
            p[0] = static_cast<uint8_t>(x * 255 / 399);
            p[1] = static_cast<uint8_t>(y * 255 / 299);
            p[2] = static_cast<uint8_t>((x * 7 + y * 13) & 255);
        }
    ASSERT_EQ(IMG_SavePNG(made.get(), (dir.path() / "level.png").c_str()), 0);
    auto level = std::make_shared<ts::SpriteData>("level", dir.path() / "level.png", 400, 300);
    ASSERT_NE(level->surface(), nullptr);
    ASSERT_TRUE(level->opaque());
    int calls = 1;
    while (!renderer_->upload(*level, 1.0f) && calls < 100) ++calls;
    EXPECT_EQ(renderer_->spareTiles(), 0u) << "not in the upload's calls";
    while (renderer_->readyAhead() && calls < 100) ++calls;
    const size_t ahead = renderer_->spareTiles();
    const size_t halfWindow = 540 * 960 / 2 / (ts::ScaledLayers::kTile * ts::ScaledLayers::kTile);
    EXPECT_EQ(ahead, halfWindow);
    EXPECT_FALSE(renderer_->readyAhead()) << "nothing more to make";
    EXPECT_EQ(renderer_->spareTiles(), ahead);

    // Zoomed 1.3 times (520 x 390 pixels) in a viewport that shows its bottom right corner:
    // whole tiles, and the part ones of its last column and row.
    auto zoomed = rect({-63, 41}, {1040, 780}, {1, 1, 1, 1});
    zoomed.sprite = level.get();
    zoomed.clipped = true;
    zoomed.clipMin = {1.0f, -3.6f};
    zoomed.clipMax = {4.8f, -1.2f};
    const std::vector<ts::DrawItem> frame{rect({0, 0}, {1080, 1920}, {0, 0, 1, 1}), zoomed};
    renderer_->render(frame, camera_);
    const size_t tiles = renderer_->scaledTiles();
    ASSERT_GE(tiles, 4u);
    ASSERT_LE(tiles, ahead);
    EXPECT_EQ(renderer_->spareTiles(), ahead - tiles) << "no tile texture made in the frame";

    ts::SurfacePtr fresh(SDL_CreateRGBSurfaceWithFormat(0, 540, 960, 32, SDL_PIXELFORMAT_ARGB8888));
    ts::RendererPtr sdl(SDL_CreateSoftwareRenderer(fresh.get()));
    ts::SdlRenderer other(sdl.get(), fonts_);
    other.setPresent(false);
    other.render(frame, camera_);
    EXPECT_EQ(other.spareTiles(), 0u);
    for (int y = 0; y < 960; ++y)
        ASSERT_EQ(std::memcmp(static_cast<uint8_t*>(target_->pixels) + y * target_->pitch,
                              static_cast<uint8_t*>(fresh->pixels) + y * fresh->pitch, 540 * 4),
                  0)
            << "row " << y;

    // A zoom goes on: the tiles of the size before are kept for the next frames' (within half
    // the window), and go once a frame makes none, but for those made ahead and not taken.
    std::vector<ts::DrawItem> next = frame;
    next[1].halfSize = next[1].halfSize * 1.1f;
    renderer_->render(next, camera_);
    const size_t nextTiles = renderer_->scaledTiles();
    ASSERT_LE(nextTiles, ahead - tiles);
    EXPECT_GT(renderer_->spareTiles(), ahead - tiles - nextTiles);
    EXPECT_LE(renderer_->spareTiles(), halfWindow);
    renderer_->render({rect({0, 0}, {1080, 1920}, {0, 0, 1, 1})}, camera_);
    EXPECT_EQ(renderer_->scaledTiles(), 0u);
    EXPECT_EQ(renderer_->spareTiles(), ahead - tiles - nextTiles);
}

TEST_F(SdlRendererTest, MissingPicturesDrawNothingAndDoNotFail) {
    auto missing = std::make_shared<ts::SpriteData>("gone", kPics / "gone.png", 10, 10);
    auto item = rect({0, 0}, {100, 100}, {1, 1, 1, 1});
    item.sprite = missing.get();
    renderer_->render({item}, camera_);
    EXPECT_EQ(at({0, 0}), (Rgb{0, 0, 0}));
}

TEST_F(SdlRendererTest, BigPicturesDrawnSmallComeFromTheirThumbnail) {
    ts::TempDir dir;
    ts::SpriteData::setThumbnailFolder({});
    ts::SurfacePtr big(SDL_CreateRGBSurfaceWithFormat(0, 800, 400, 32, SDL_PIXELFORMAT_ABGR8888));
    SDL_FillRect(big.get(), nullptr, SDL_MapRGBA(big->format, 200, 40, 90, 255));
    ASSERT_EQ(IMG_SavePNG(big.get(), (dir.path() / "big.png").c_str()), 0);
    auto sprite = std::make_shared<ts::SpriteData>("big", dir.path() / "big.png", 800, 400);
    auto item = rect({0, 0}, {200, 100}, {1, 1, 1, 1});  // 100 px wide on screen
    item.sprite = sprite.get();
    // The thumbnail is made in the background: the same list is drawn again until it is there.
    renderer_->render({item}, camera_);
    auto shown = [&] { return at({0, 0}) != (Rgb{0, 0, 0}); };
    redrawUntil(shown, [&] { renderer_->render({item}, camera_); });
    EXPECT_TRUE(near(at({0, 0}), {200, 40, 90})) << at({0, 0});
    EXPECT_FALSE(sprite->isDecoded());  // the full picture was never kept
    EXPECT_GT(renderer_->scaledTiles(), 0u) << "filtered once at the size drawn, not every frame";
    uint64_t drawn = renderer_->framesDrawn();
    renderer_->render({item}, camera_);
    EXPECT_EQ(renderer_->framesDrawn(), drawn);  // and once it is there, the frame is still
}

// Level buttons take the same share of the canvas at every window size, and so do the
// thumbnails their pictures come from: a phone's buttons are not drawn from full pictures (nor
// from copies scaled up), and art drawn from its own pixels on a phone is not sent to a copy
// made for a smaller window.
TEST_F(SdlRendererTest, ThumbnailsGrowWithTheWindow) {
    ts::TempDir dir;
    ts::SpriteData::setThumbnailFolder({});
    struct Case {
        int windowWidth, windowHeight;
        int pictureWidth, pictureHeight;
        float drawnWidth;  // layout units (a level button's picture is 260 wide)
        int thumbnail;     // its width; 0: drawn from the full picture
    };
    const Case cases[] = {
        {540, 960, 1042, 763, 260, 192},    // a level button, 130 px
        {1080, 2340, 1042, 763, 260, 384},  // on a phone, 260 px
        {720, 1280, 1042, 763, 260, 256},   // in between, in steps of 64 px
        {2340, 1080, 1042, 763, 260, 192},  // the phone turned: 1.125 times the base scale
        {540, 960, 420, 140, 380, 192},     // a button's art drawn at 190 px
        {1080, 2340, 420, 140, 380, 0},     // the same on a phone: its own pixels, not a copy
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.windowWidth) + "x" + std::to_string(c.windowHeight) +
                     ", a picture " + std::to_string(c.pictureWidth) + " wide drawn at " +
                     std::to_string(c.drawnWidth));
        open(c.windowWidth, c.windowHeight);
        auto picture = filled(dir, std::to_string(&c - cases).c_str(), c.pictureWidth,
                              c.pictureHeight, SDL_PIXELFORMAT_ABGR8888, {30, 160, 220, 255});
        const float drawnHeight =
            c.drawnWidth * static_cast<float>(c.pictureHeight) / static_cast<float>(c.pictureWidth);
        auto item = withSprite(rect({0, 0}, {c.drawnWidth, drawnHeight}, {1, 1, 1, 1}), picture);
        renderer_->render({item}, camera_);
        auto shown = [&] { return at({0, 0}) != (Rgb{0, 0, 0}); };
        redrawUntil(shown, [&] { renderer_->render({item}, camera_); });
        EXPECT_TRUE(near(at({0, 0}), {30, 160, 220})) << at({0, 0});
        if (c.thumbnail == 0) {
            EXPECT_FALSE(picture->mayDecode()) << "its pixels went to a texture of its own";
            continue;
        }
        EXPECT_TRUE(picture->mayDecode()) << "the full pixels never went to a texture";
        // Of the width asked for it is there already; of any other it would be made now.
        SDL_Surface* small = picture->thumbnail(c.thumbnail);
        ASSERT_NE(small, nullptr);
        EXPECT_EQ(small->w, c.thumbnail);
    }
}

// A scrolled list leaves thumbnails behind a row at a time: the textures of those out of sight
// go once all of them hold more than half the window's pixels (a phone's are 432 KB each),
// while none in sight ever goes.
TEST_F(SdlRendererTest, ThumbnailsOutOfSightGoOnceTheyHoldMoreThanHalfTheWindowsPixels) {
    ts::TempDir dir;
    ts::SpriteData::setThumbnailFolder({});
    std::vector<std::shared_ptr<ts::SpriteData>> pictures;
    std::vector<ts::DrawItem> items;
    for (int i = 0; i < 24; ++i) {  // 192 x 144 thumbnails: 24 are 2.6 times half the window's
        pictures.push_back(filled(dir, std::to_string(i).c_str(), 400, 300,
                                  SDL_PIXELFORMAT_ABGR8888, {200, 40, 90, 255}));
        const float x = -450.0f + 300.0f * static_cast<float>(i % 4);
        const float y = 800.0f - 300.0f * static_cast<float>(i / 4);
        items.push_back(withSprite(rect({x, y}, {200, 150}, {1, 1, 1, 1}), pictures.back()));
    }
    auto pending = [&] {
        return std::any_of(pictures.begin(), pictures.end(),
                           [](const auto& p) { return p->thumbnailPending(); });
    };
    renderer_->render(items, camera_);
    redrawUntil([&] { return !pending(); }, [&] { renderer_->render(items, camera_); });
    renderer_->render(items, camera_);
    ASSERT_FALSE(pending());
    EXPECT_EQ(renderer_->cachedTextures(), 24u) << "all in sight: none goes";
    renderer_->render({items[0]}, camera_);
    EXPECT_LE(renderer_->cachedTextures() * 192 * 144 * 4, size_t{540} * 960 * 2);
    EXPECT_GE(renderer_->cachedTextures(), 9u) << "only as many go as the budget needs";
    EXPECT_TRUE(near(at({-450, 800}), {200, 40, 90})) << at({-450, 800});
}

// A picture that cannot be decoded has no small copy coming: once its decode failed, a still
// screen showing it is skipped like any other instead of drawn every frame.
TEST_F(SdlRendererTest, APictureWhoseThumbnailCannotBeMadeLeavesAStillScreenStill) {
    ts::TempDir dir;
    ts::SpriteData::setThumbnailFolder({});
    {
        std::ofstream bad(dir.path() / "bad.png", std::ios::binary);
        bad << "\x89PNG\r\n\x1a\n not a picture";
    }
    auto sprite = std::make_shared<ts::SpriteData>("bad", dir.path() / "bad.png", 800, 400);
    auto item = rect({0, 0}, {200, 100}, {1, 1, 1, 1});
    item.sprite = sprite.get();
    // The low-priority workers are held until the request has been seen pending: the broken
    // file fails at once, and a worker could otherwise end the request before the check.
    std::mutex gate;
    std::condition_variable changed;
    int held = 0;
    bool release = false;
    for (int i = 0; i < 2; ++i)
        ts::BackgroundLoader::instance().submit(
            [&] {
                std::unique_lock lock(gate);
                ++held;
                changed.notify_all();
                changed.wait(lock, [&] { return release; });
            },
            ts::BackgroundLoader::Lane::Whenever);
    {
        std::unique_lock lock(gate);
        changed.wait(lock, [&] { return held == 2; });
    }
    renderer_->render({item}, camera_);  // asks for the small copy
    EXPECT_TRUE(sprite->thumbnailPending());
    {
        std::lock_guard lock(gate);
        release = true;
    }
    changed.notify_all();
    ts::BackgroundLoader::instance().drain();
    EXPECT_FALSE(sprite->thumbnailPending());
    renderer_->render({item}, camera_);
    const uint64_t skipped = renderer_->framesSkipped();
    renderer_->render({item}, camera_);
    EXPECT_EQ(renderer_->framesSkipped(), skipped + 1) << "the still screen was drawn again";
}

// A screenshot shows the thumbnails being made, not the placeholders that happened to be up:
// the thumbnail is asked for by that very frame, so only waiting shows it.
TEST_F(SdlRendererTest, AScreenshotWaitsForThumbnailsBeingMade) {
    ts::TempDir dir;
    ts::SpriteData::setThumbnailFolder({});
    ts::SurfacePtr big(SDL_CreateRGBSurfaceWithFormat(0, 800, 400, 32, SDL_PIXELFORMAT_ABGR8888));
    SDL_FillRect(big.get(), nullptr, SDL_MapRGBA(big->format, 30, 160, 220, 255));
    ASSERT_EQ(IMG_SavePNG(big.get(), (dir.path() / "big.png").c_str()), 0);
    auto sprite = std::make_shared<ts::SpriteData>("big", dir.path() / "big.png", 800, 400);
    auto item = rect({0, 0}, {200, 100}, {1, 1, 1, 1});
    item.sprite = sprite.get();
    renderer_->requestScreenshot(dir.path() / "shot.png");
    renderer_->render({item}, camera_);
    EXPECT_TRUE(fs::exists(dir.path() / "shot.png"));
    EXPECT_TRUE(near(at({0, 0}), {30, 160, 220})) << at({0, 0});
}

// A zoomed picture hangs over the window and its viewport: only the part that shows is copied,
// and it is the right part, mirrored or not.
TEST_F(SdlRendererTest, AZoomedPictureShowsItsRightPart) {
    // 400 x 200 texels, green left and yellow right, drawn 800 x 400 pixels wide.
    ts::TempDir dir;
    ts::SurfacePtr made(SDL_CreateRGBSurfaceWithFormat(0, 400, 200, 24, SDL_PIXELFORMAT_RGB24));
    SDL_Rect left{0, 0, 200, 200}, right{200, 0, 200, 200};
    SDL_FillRect(made.get(), &left, SDL_MapRGB(made->format, 0, 255, 0));
    SDL_FillRect(made.get(), &right, SDL_MapRGB(made->format, 255, 255, 0));
    ASSERT_EQ(IMG_SavePNG(made.get(), (dir.path() / "big.png").c_str()), 0);
    auto big = std::make_shared<ts::SpriteData>("big", dir.path() / "big.png", 400, 200);
    const Rgb green{0, 255, 0}, yellow{255, 255, 0};
    for (bool mirrored : {false, true}) {
        for (bool clipped : {false, true}) {
            auto pic = rect({100, 0}, {1600, 800}, {1, 1, 1, 1});  // the halves meet at x = 100
            pic.sprite = big.get();
            if (mirrored) pic.halfSize.x = -pic.halfSize.x;
            pic.clipped = clipped;
            pic.clipMin = {-2.0f, -2.0f};
            pic.clipMax = {2.0f, 2.0f};
            renderer_->render({rect({0, 0}, {1080, 1920}, {0, 0, 1, 1}), pic}, camera_);
            SCOPED_TRACE(std::string(mirrored ? "mirrored" : "upright") +
                         (clipped ? ", clipped" : ""));
            EXPECT_EQ(at({50, 0}), mirrored ? yellow : green);
            EXPECT_EQ(at({150, 0}), mirrored ? green : yellow);
            EXPECT_EQ(at({-190, 190}), mirrored ? yellow : green);
            EXPECT_EQ(at({190, -190}), mirrored ? green : yellow);
            if (clipped) {
                EXPECT_EQ(at({250, 0}), (Rgb{0, 0, 255}));
                EXPECT_EQ(at({0, 250}), (Rgb{0, 0, 255}));
            } else {
                EXPECT_EQ(at({-530, 390}), mirrored ? yellow : green);  // at the window's edges
                EXPECT_EQ(at({530, -390}), mirrored ? green : yellow);
            }
        }
    }
}

// Blown up far more, the picture is drawn whole and clipped, still showing its right part.
TEST_F(SdlRendererTest, APictureFarLargerThanTheWindowShowsItsRightPart) {
    auto halves = sprite("halves", 40, 20);  // left half green, right half yellow
    const Rgb green{0, 255, 0}, yellow{255, 255, 0}, black{0, 0, 0};
    for (bool mirrored : {false, true}) {
        for (bool clipped : {false, true}) {
            auto pic = rect({50, 0}, {8000, 4000}, {1, 1, 1, 1});  // the halves meet at x = 50
            pic.sprite = halves.get();
            if (mirrored) pic.halfSize.x = -pic.halfSize.x;
            pic.clipped = clipped;
            pic.clipMin = {-1.0f, -1.0f};
            pic.clipMax = {1.0f, 1.0f};
            renderer_->render({pic}, camera_);
            SCOPED_TRACE(std::string(mirrored ? "mirrored" : "upright") +
                         (clipped ? ", clipped" : ""));
            EXPECT_EQ(at({0, 0}), mirrored ? yellow : green);
            EXPECT_EQ(at({90, 0}), mirrored ? green : yellow);
            EXPECT_EQ(at({40, 0}), mirrored ? yellow : green);
            EXPECT_EQ(at({60, 0}), mirrored ? green : yellow);
            if (clipped) {
                EXPECT_EQ(at({150, 0}), black);
                EXPECT_EQ(at({0, 300}), black);
            } else {
                EXPECT_EQ(at({-530, 950}), mirrored ? yellow : green);  // window corners
                EXPECT_EQ(at({530, -950}), mirrored ? green : yellow);
            }
        }
    }
    auto gone = rect({5000, 0}, {400, 200}, {1, 1, 1, 1});  // wholly off the window
    gone.sprite = halves.get();
    renderer_->render({rect({0, 0}, {1080, 1920}, {0, 0, 1, 1}), gone}, camera_);
    EXPECT_EQ(at({0, 0}), (Rgb{0, 0, 255}));
}

// A picture without transparency is copied when drawn opaque, and still fades when it is not.
TEST_F(SdlRendererTest, OpaquePicturesAreCopiedAndStillFade) {
    auto halves = sprite("halves", 40, 20);
    auto pic = rect({0, 0}, {400, 200}, {1, 1, 1, 1});
    pic.sprite = halves.get();
    auto background = rect({0, 0}, {1080, 1920}, {0, 0, 1, 1});
    renderer_->render({background, pic}, camera_);
    EXPECT_EQ(at({-100, 0}), (Rgb{0, 255, 0}));
    pic.color.a = 0.5f;
    renderer_->render({background, pic}, camera_);
    EXPECT_TRUE(near(at({-100, 0}), {0, 128, 128})) << at({-100, 0});
}

// A picture whose edges snap a pixel further apart than its size (41.2 rows tall: edges at 459.4
// and 500.6) is drawn at its own 41 rows, each as it is, not stretched over 42 and mixed.
TEST_F(SdlRendererTest, APictureDrawnAtItsOwnSizeIsCopiedRowForRow) {
    ts::TempDir dir;
    constexpr int kW = 40, kH = 41;
    ts::SurfacePtr rows(SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_ARGB8888));
    auto colourOf = [](int row) { return Rgb{row * 6, 255 - row * 6, (row * 37) % 256}; };
    for (int y = 0; y < kH; ++y) {
        SDL_Rect line{0, y, kW, 1};
        const Rgb c = colourOf(y);
        SDL_FillRect(rows.get(), &line, SDL_MapRGB(rows->format, c.r, c.g, c.b));
    }
    ASSERT_EQ(IMG_SavePNG(rows.get(), (dir.path() / "rows.png").c_str()), 0);
    auto pic = std::make_shared<ts::SpriteData>("rows", dir.path() / "rows.png", kW, kH);
    const Rgb blue{0, 0, 255};
    for (float alpha : {1.0f, 0.999f}) {  // copied, and blended
        SCOPED_TRACE(alpha);
        renderer_->render({rect({0, 0}, {1080, 1920}, {0, 0, 1, 1}),
                           withSprite(rect({0, 0}, {2.0f * kW, 82.4f}, {1, 1, 1, alpha}), pic)},
                          camera_);
        EXPECT_EQ(pixelAt(target_.get(), 270, 458), blue);
        for (int y = 0; y < kH; ++y)
            EXPECT_TRUE(near(pixelAt(target_.get(), 270, 459 + y), colourOf(y), 1)) << "row " << y;
        EXPECT_EQ(pixelAt(target_.get(), 270, 459 + kH), blue);
    }
}

// Art drawn at half its size or less gets a texture of half its size; once the same art is
// drawn larger (zoomed), it is drawn from its full pixels again, sharp.
TEST_F(SdlRendererTest, ArtDrawnSmallIsKeptSmallUntilItIsZoomed) {
    ts::TempDir dir;
    ts::SurfacePtr made(SDL_CreateRGBSurfaceWithFormat(0, 128, 128, 24, SDL_PIXELFORMAT_RGB24));
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 128; ++x) {
            auto* p = static_cast<uint8_t*>(made->pixels) + y * made->pitch + x * 3;
            p[0] = p[1] = p[2] = (x + y) % 2 == 0 ? 255 : 0;  // a one-pixel checkerboard
        }
    ASSERT_EQ(IMG_SavePNG(made.get(), (dir.path() / "checker.png").c_str()), 0);
    auto checker =
        std::make_shared<ts::SpriteData>("checker", dir.path() / "checker.png", 128, 128);
    auto pic = rect({0, 0}, {128, 128}, {1, 1, 1, 1});  // 64 x 64 pixels: half size
    pic.sprite = checker.get();
    renderer_->render({pic}, camera_);
    EXPECT_TRUE(near(at({0, 0}), {128, 128, 128}, 40)) << at({0, 0});
    pic.halfSize = pic.halfSize * 2.0f;  // 128 x 128 pixels: every texel its own pixel
    renderer_->render({pic}, camera_);
    SDL_Point c{270, 480};
    Rgb a = pixelAt(target_.get(), c.x, c.y);
    Rgb b = pixelAt(target_.get(), c.x + 1, c.y);
    EXPECT_TRUE(a == (Rgb{255, 255, 255}) || a == (Rgb{0, 0, 0})) << a;
    EXPECT_TRUE(b == (Rgb{255, 255, 255}) || b == (Rgb{0, 0, 0})) << b;
    EXPECT_NE(a, b);
}

// A big picture zoomed on the CPU is filtered once at the size it is drawn, in tiles; a pan then
// copies them. Panned to a place, it looks exactly as if it had been drawn there fresh, with no
// seam where tiles meet, and once it stands still nothing is drawn again.
TEST_F(SdlRendererTest, APannedZoomedPictureLooksAsIfDrawnFreshAndThenStaysStill) {
    ts::TempDir dir;
    // 400 x 300 texels, a smooth ramp left to right (red) and top to bottom (green).
    ts::SurfacePtr made(SDL_CreateRGBSurfaceWithFormat(0, 400, 300, 24, SDL_PIXELFORMAT_RGB24));
    for (int y = 0; y < 300; ++y)
        for (int x = 0; x < 400; ++x) {
            auto* p = static_cast<uint8_t*>(made->pixels) + y * made->pitch + x * 3;
            p[0] = static_cast<uint8_t>(x * 255 / 399);
            p[1] = static_cast<uint8_t>(y * 255 / 299);
            p[2] = 90;
        }
    ASSERT_EQ(IMG_SavePNG(made.get(), (dir.path() / "ramp.png").c_str()), 0);
    auto ramp = std::make_shared<ts::SpriteData>("ramp", dir.path() / "ramp.png", 400, 300);
    // Drawn 1.9 times its size (760 x 570 pixels) in a viewport of 400 x 300 pixels.
    auto at = [&](float x, float scale) {
        auto pic = rect({x, 0}, {800 * scale, 600 * scale}, {1, 1, 1, 1});
        pic.sprite = ramp.get();
        pic.clipped = true;
        pic.clipMin = {-4.0f, -3.0f};
        pic.clipMax = {4.0f, 3.0f};
        return std::vector<ts::DrawItem>{rect({0, 0}, {1080, 1920}, {0, 0, 1, 1}), pic};
    };
    for (float scale : {1.2f, 1.5f, 1.9f}) renderer_->render(at(0, scale), camera_);  // a pinch
    for (float x : {13.3f, 47.9f, 91.1f, 160.7f}) renderer_->render(at(x, 1.9f), camera_);
    EXPECT_GT(renderer_->scaledTiles(), 0u);
    const uint64_t drawn = renderer_->framesDrawn();
    for (int i = 0; i < 3; ++i) renderer_->render(at(160.7f, 1.9f), camera_);
    EXPECT_EQ(renderer_->framesDrawn(), drawn) << "a still picture is not drawn again";

    ts::SurfacePtr fresh(SDL_CreateRGBSurfaceWithFormat(0, 540, 960, 32, SDL_PIXELFORMAT_ARGB8888));
    ts::RendererPtr sdl(SDL_CreateSoftwareRenderer(fresh.get()));
    ts::SdlRenderer other(sdl.get(), fonts_);
    other.setPresent(false);
    other.render(at(160.7f, 1.9f), camera_);
    for (int y = 0; y < 960; ++y)
        ASSERT_EQ(std::memcmp(static_cast<uint8_t*>(target_->pixels) + y * target_->pitch,
                              static_cast<uint8_t*>(fresh->pixels) + y * fresh->pitch, 540 * 4),
                  0)
            << "row " << y;
    // The ramps go on smoothly across the tiles' edges: no step larger than one texel's.
    const int top = 480 - 150, left = 270 - 200;
    for (int x = left + 1; x < left + 400; ++x) {
        int step = pixelAt(target_.get(), x, 480).r - pixelAt(target_.get(), x - 1, 480).r;
        ASSERT_TRUE(step >= 0 && step <= 1) << "x " << x << ": " << step;
    }
    for (int y = top + 1; y < top + 300; ++y) {
        int step = pixelAt(target_.get(), 300, y).g - pixelAt(target_.get(), 300, y - 1).g;
        ASSERT_TRUE(step >= 0 && step <= 1) << "y " << y << ": " << step;
    }
}

// Every pixel of a picture drawn scaled through its layer is the bilinear mix of its four
// texels, in 256ths, rounded: at every scale a layer takes, down and up, across the edges of
// tiles and in a last tile of an odd width, in every channel (noise: no two neighbours alike).
TEST_F(SdlRendererTest, EveryPixelOfAScaledPictureIsItsFourTexelsMixed) {
    ts::TempDir dir;
    constexpr int kW = 121, kH = 87;
    ts::SurfacePtr noise(SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_ARGB8888));
    uint32_t seed = 12345;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            seed = seed * 1664525u + 1013904223u;
            static_cast<uint32_t*>(noise->pixels)[y * (noise->pitch / 4) + x] =
                0xFF000000u | (seed >> 8);
        }
    ASSERT_EQ(IMG_SavePNG(noise.get(), (dir.path() / "noise.png").c_str()), 0);
    auto pic = std::make_shared<ts::SpriteData>("noise", dir.path() / "noise.png", kW, kH);
    auto texel = [&](int x, int y) { return pixelAt(noise.get(), x, y); };
    struct Sample {
        int index, weight;
    };
    auto sampleAt = [](int i, int n, int size) {
        int64_t u = (int64_t{2} * i + 1) * size * 256 / (int64_t{2} * n) - 128;
        u = std::clamp<int64_t>(u, 0, int64_t{size - 1} * 256);
        return Sample{static_cast<int>(u >> 8), static_cast<int>(u & 255)};
    };
    // Window pixels, all even, so that the picture sits on whole pixels around the middle.
    for (auto [w, h] :
         {std::pair{76, 56}, std::pair{242, 174}, std::pair{332, 238}, std::pair{470, 338}}) {
        SCOPED_TRACE(std::to_string(w) + " x " + std::to_string(h));
        renderer_->render({withSprite(rect({0, 0}, {2.0f * w, 2.0f * h}, {1, 1, 1, 1}), pic)},
                          camera_);
        ASSERT_GT(renderer_->scaledTiles(), 0u);
        const int left = 270 - w / 2, top = 480 - h / 2;
        for (int j = 0; j < h; ++j) {
            const Sample sy = sampleAt(j, h, kH);
            const int below = std::min(sy.index + 1, kH - 1);
            for (int i = 0; i < w; ++i) {
                const Sample sx = sampleAt(i, w, kW);
                const int right = std::min(sx.index + 1, kW - 1);
                auto mix = [&](int Rgb::*c) {
                    auto across = [&](int row) {
                        return texel(sx.index, row).*c * (256 - sx.weight) +
                               texel(right, row).*c * sx.weight;
                    };
                    return (across(sy.index) * (256 - sy.weight) + across(below) * sy.weight +
                            32768) >>
                           16;
                };
                const Rgb want{mix(&Rgb::r), mix(&Rgb::g), mix(&Rgb::b)};
                const Rgb got = pixelAt(target_.get(), left + i, top + j);
                ASSERT_EQ(got, want) << "pixel " << i << ", " << j;
            }
        }
    }
}

// What an opaque picture drawn on top hides is not drawn; what shows around it is as it would
// be whole: a translucent frame around it, in pieces, and the picture under the frame.
TEST_F(SdlRendererTest, WhatAnOpaquePictureHidesIsLeftOutAndTheRestShowsAsDrawn) {
    ts::TempDir dir;
    auto glass = filled(dir, "glass", 300, 300, SDL_PIXELFORMAT_ABGR8888, {255, 0, 0, 128});
    auto orange = filled(dir, "orange", 200, 100, SDL_PIXELFORMAT_RGB888, {255, 128, 0, 255});
    auto halves = sprite("halves", 40, 20);  // opaque: green left, yellow right
    const std::vector<ts::DrawItem> items{
        rect({0, 0}, {1080, 1920}, {0, 0, 1, 1}),  // blue, opaque, over the canvas
        rect({0, 0}, {200, 100}, {1, 0, 1, 1}),    // magenta, under everything below
        withSprite(rect({0, 0}, {800, 400}, {1, 1, 1, 1}), halves),  // scaled ten times
        withSprite(rect({0, 0}, {600, 600}, {1, 1, 1, 1}), glass),   // translucent, unscaled
        withSprite(rect({0, 0}, {400, 200}, {1, 1, 1, 1}), orange),  // opaque, unscaled
    };
    renderer_->render(items, camera_);  // the textures are made as they are drawn
    ASSERT_TRUE(orange->opaque());
    renderer_->invalidate();
    renderer_->render(items, camera_);  // now the opaque ones are known to hide what is under
    const Rgb redOverGreen{128, 127, 0}, redOverYellow{255, 127, 0}, redOverBlue{128, 0, 127};
    struct Case {
        ts::Vec2 at;
        Rgb is;
    };
    for (const Case& c :
         {Case{{-100, 0}, {255, 128, 0}},  // the orange picture on top
          Case{{190, -90}, {255, 128, 0}}, Case{{-250, 0}, redOverGreen},  // the frame left of it
          Case{{250, 30}, redOverYellow},                                  // right
          Case{{-150, 150}, redOverGreen},   // above, on the big picture
          Case{{150, -150}, redOverYellow},  // below
          Case{{0, 250}, redOverBlue},       // above the big picture
          Case{{-350, 0}, {0, 255, 0}},      // the big picture, outside the frame
          Case{{0, 500}, {0, 0, 255}}})
        EXPECT_TRUE(near(at(c.at), c.is, 2)) << c.at.x << ", " << c.at.y << ": " << at(c.at);
}

// A screen's first frame already leaves out what an opaque picture hides: a picture wholly
// under it is not even given a texture, and one partly under it shows around it as drawn.
TEST_F(SdlRendererTest, TheFirstFrameOfAScreenLeavesOutWhatAnOpaquePictureHides) {
    ts::TempDir dir;
    auto under = filled(dir, "under", 200, 100, SDL_PIXELFORMAT_RGB888, {0, 255, 0, 255});
    auto glass = filled(dir, "glass", 300, 300, SDL_PIXELFORMAT_ABGR8888, {255, 0, 0, 128});
    auto orange = filled(dir, "orange", 200, 100, SDL_PIXELFORMAT_RGB888, {255, 128, 0, 255});
    const std::vector<ts::DrawItem> items{
        rect({0, 0}, {1080, 1920}, {0, 0, 1, 1}),                    // blue, opaque
        withSprite(rect({0, 0}, {400, 200}, {1, 1, 1, 1}), under),   // wholly under the orange
        withSprite(rect({0, 0}, {600, 600}, {1, 1, 1, 1}), glass),   // translucent, around it
        withSprite(rect({0, 0}, {400, 200}, {1, 1, 1, 1}), orange),  // opaque, on top
    };
    renderer_->render(items, camera_);
    EXPECT_EQ(renderer_->cachedTextures(), 2u);  // the glass and the orange
    const Rgb redOverBlue{128, 0, 127};
    for (const auto& [where, is] :
         {std::pair{ts::Vec2{-100, 0}, Rgb{255, 128, 0}},
          std::pair{ts::Vec2{190, -90}, Rgb{255, 128, 0}},
          std::pair{ts::Vec2{-250, 0}, redOverBlue}, std::pair{ts::Vec2{0, 250}, redOverBlue},
          std::pair{ts::Vec2{0, 500}, Rgb{0, 0, 255}}})
        EXPECT_TRUE(near(at(where), is, 2)) << where.x << ", " << where.y << ": " << at(where);
}

// A card as the level list draws it: a translucent shadow around an opaque middle with a
// gradient (so that a part copied from the wrong place shows), rounded off at its corners.
ts::SurfacePtr cardPixels(int w, int h, int edge) {
    ts::SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const bool inside = x >= edge && x < w - edge && y >= edge && y < h - edge;
            const bool corner = (x < edge || x >= w - edge) && (y < edge || y >= h - edge);
            const Uint8 a = corner ? 0 : inside ? 255 : static_cast<Uint8>(60 + x % 100);
            static_cast<Uint32*>(s->pixels)[y * s->pitch / 4 + x] =
                SDL_MapRGBA(s->format, static_cast<Uint8>(x), static_cast<Uint8>(y), 200, a);
        }
    return s;
}

TEST(OpaqueInnerTest, TheOpaqueMiddleOfArtWithTransparentEdges) {
    struct Case {
        const char* what;
        ts::SurfacePtr pixels;
        SDL_Rect inner;
    };
    auto holed = cardPixels(200, 100, 10);  // a see-through spot in the middle
    SDL_Rect hole{95, 45, 10, 10};
    SDL_FillRect(holed.get(), &hole, 0);
    auto thin = cardPixels(200, 100, 40);  // a heart of 120 x 20: under a quarter
    Case cases[] = {
        {"a card", cardPixels(300, 330, 12), {12, 12, 276, 306}},
        {"a middle with a hole", std::move(holed), {0, 0, 0, 0}},
        {"a heart too small to be worth it", std::move(thin), {0, 0, 0, 0}},
        {"small art", cardPixels(24, 24, 2), {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SDL_Rect got = ts::SdlRenderer::opaqueInner(c.pixels.get());
        EXPECT_TRUE(SDL_RectEquals(&got, &c.inner))
            << c.what << ": " << got.x << "," << got.y << " " << got.w << "x" << got.h;
    }
}

// Drawn at their own size, translucent cards are copied where they are opaque and blended only
// at their edges, and the bars are filled only outside the canvas: every pixel is what one
// blend of each card over what is under it gives, also for a card cut by the window's edge or
// by a scrolling viewport, and in a window with bars.
TEST_F(SdlRendererTest, CardsCopiedWhereOpaqueLookAsIfBlendedWhole) {
    ts::TempDir dir;
    const fs::path file = dir.path() / "card.png";
    auto pixels = cardPixels(150, 166, 9);
    ASSERT_EQ(IMG_SavePNG(pixels.get(), file.c_str()), 0);
    auto card = std::make_shared<ts::SpriteData>("card", file, 150, 166);
    open(540, 1170);  // a phone's shape: bars above and below the canvas
    const float scale = camera_.pixelsPerUnit() / 100.0f;  // pixels per layout unit
    auto at = [&](float x, float y) {  // a card at these layout units, at its own size
        return withSprite(rect({x, y}, {150 / scale, 166 / scale}, {1, 1, 1, 1}), card);
    };
    ts::DrawItem clipped = at(200, -300);
    clipped.clipped = true;
    clipped.clipMin = ts::Vec2{-540, -400} * 0.01f;
    clipped.clipMax = ts::Vec2{540, -250} * 0.01f;
    const std::vector<ts::DrawItem> items{
        rect({0, 0}, {1080, 1920}, {0.2f, 0.4f, 0.9f, 1}),  // opaque, under the cards
        rect({0, 300}, {1080, 200}, {0.9f, 0.1f, 0.1f, 1}),
        at(-200, 300),
        at(480, 0),
        clipped,
        at(-300, -1100),  // over the lower bar, cut
    };
    // The same picture drawn by SDL alone, each card blended whole, from the same pixels.
    ts::SurfacePtr want(SDL_CreateRGBSurfaceWithFormat(0, 540, 1170, 32, SDL_PIXELFORMAT_ARGB8888));
    ts::RendererPtr plain(SDL_CreateSoftwareRenderer(want.get()));
    ts::TexturePtr tex(SDL_CreateTextureFromSurface(plain.get(), card->surface()));
    ASSERT_NE(tex, nullptr);
    renderer_->render(items, camera_);
    renderer_->invalidate();
    renderer_->render(items, camera_);  // the cards' textures known: their middles are covers

    SDL_SetTextureBlendMode(tex.get(), SDL_BLENDMODE_BLEND);
    const SDL_Color bar = ts::SdlRenderer::kBarColor;
    SDL_SetRenderDrawColor(plain.get(), bar.r, bar.g, bar.b, 255);
    SDL_RenderClear(plain.get());
    auto fill = [&](SDL_Rect r, SDL_Color c) {
        SDL_SetRenderDrawColor(plain.get(), c.r, c.g, c.b, 255);
        SDL_RenderFillRect(plain.get(), &r);
    };
    const int top = (1170 - 960) / 2;  // the canvas's first row
    fill({0, top, 540, 960}, {51, 102, 230, 255});
    fill({0, top + 280, 540, 100}, {230, 26, 26, 255});
    auto copy = [&](float x, float y, const SDL_Rect* clip) {
        SDL_Rect dst{static_cast<int>(270 + x * scale) - 75,
                     top + static_cast<int>(480 - y * scale) - 83, 150, 166};
        SDL_RenderSetClipRect(plain.get(), clip);
        SDL_RenderCopy(plain.get(), tex.get(), nullptr, &dst);
    };
    copy(-200, 300, nullptr);
    copy(480, 0, nullptr);
    const SDL_Rect view{0, top + 480 + 125, 540, 75};
    copy(200, -300, &view);
    copy(-300, -1100, nullptr);
    SDL_RenderSetClipRect(plain.get(), nullptr);
    SDL_RenderFlush(plain.get());

    int differ = 0;
    for (int y = 0; y < 1170; ++y)
        for (int x = 0; x < 540; ++x)
            if (pixelAt(target_.get(), x, y) != pixelAt(want.get(), x, y) && differ++ < 5)
                ADD_FAILURE() << x << ", " << y << ": " << pixelAt(target_.get(), x, y)
                              << " where one blend gives " << pixelAt(want.get(), x, y);
    EXPECT_EQ(differ, 0);
}

}  // namespace

// The shipped pictures are indexed PNGs: one without a transparent palette entry counts as
// opaque (so it is copied, not blended), one with such an entry does not.
TEST(SpriteOpacityTest, IndexedPicturesAreOpaqueUnlessThePaletteHasTransparency) {
    ts::TempDir dir;
    struct Case {
        const char* name;
        uint8_t secondAlpha;
        bool opaque;
    };
    for (const Case& c : {Case{"solid", 255, true}, Case{"holed", 0, false}}) {
        ts::SurfacePtr made(SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 8, SDL_PIXELFORMAT_INDEX8));
        ASSERT_NE(made, nullptr);
        const SDL_Color colors[2] = {{255, 0, 0, 255}, {0, 0, 255, c.secondAlpha}};
        SDL_SetPaletteColors(made->format->palette, colors, 0, 2);
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
                static_cast<uint8_t*>(made->pixels)[y * made->pitch + x] = x < 4 ? 0 : 1;
        const auto file = dir.path() / (std::string(c.name) + ".png");
        ASSERT_EQ(IMG_SavePNG(made.get(), file.c_str()), 0);
        auto picture = std::make_shared<ts::SpriteData>(c.name, file, 8, 8);
        ASSERT_NE(picture->surface(), nullptr) << c.name;
        EXPECT_EQ(picture->opaque(), c.opaque) << c.name;
    }
}
