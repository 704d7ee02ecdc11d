// Content lookup by path, its safety, and the background-made thumbnails.
#include <gtest/gtest.h>

#include <SDL_image.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <fstream>
#include <future>
#include <mutex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/loader/SceneLoader.h"
#include "platform/log/Log.h"
#include "platform/render/Renderer.h"
#include "platform/resources/BackgroundLoader.h"
#include "platform/resources/PictureLimit.h"
#include "platform/resources/Resources.h"
#include "platform/resources/SpriteData.h"
#include "platform/testing/Harness.h"

#if defined(__linux__)
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <thread>
#endif

namespace ts {
namespace {

// A picture whose left half is red and right half blue.
void writeTwoColourPng(const std::filesystem::path& file, int w, int h) {
    std::filesystem::create_directories(file.parent_path());
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ABGR8888);
    auto* px = static_cast<uint32_t*>(s->pixels);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            px[y * (s->pitch / 4) + x] = x < w / 2 ? 0xFF0000FFu : 0xFFFF0000u;
    ASSERT_EQ(IMG_SavePNG(s, file.string().c_str()), 0);
    SDL_FreeSurface(s);
}

// A 400x300 picture of one colour with a square of another (translucent or clear) in it.
void writeHoledPng(const std::filesystem::path& file, SDL_Color fill, SDL_Rect hole,
                   SDL_Color inHole) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 400, 300, 32, SDL_PIXELFORMAT_ABGR8888);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, fill.r, fill.g, fill.b, fill.a));
    SDL_FillRect(s, &hole, SDL_MapRGBA(s->format, inHole.r, inHole.g, inHole.b, inHole.a));
    ASSERT_EQ(IMG_SavePNG(s, file.string().c_str()), 0);
    SDL_FreeSurface(s);
}

std::string readBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

uint32_t crc32(const std::string& bytes) {
    uint32_t crc = 0xFFFFFFFFu;
    for (unsigned char b : bytes) {
        crc ^= b;
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// A real small PNG whose header is rewritten to claim another size, its checksum made to fit:
// a kilobyte that asks a decoder for any amount of memory.
void writePngClaiming(const std::filesystem::path& file, uint32_t w, uint32_t h) {
    writeTwoColourPng(file, 4, 4);
    std::string bytes = readBytes(file);
    auto put = [&](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>(v >> (24 - 8 * i));
    };
    put(16, w);
    put(20, h);
    put(29, crc32(bytes.substr(12, 17)));  // over the chunk type and its 13 bytes of data
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

// Pictures larger than the limit are refused from their header, before anything is decoded,
// and left empty like missing ones; the check is made again where pixels are decoded.
TEST(ResourcesTest, PicturesAboveTheSizeLimitAreRefusedFromTheirHeader) {
    TempDir dir;
    const auto pic = [&](const std::string& name) {
        return dir.path() / "resources" / (name + ".png");
    };
    writeTwoColourPng(pic("wide_ok"), 4096, 1);
    writeTwoColourPng(pic("too_wide"), 4097, 1);
    writeTwoColourPng(pic("too_tall"), 1, 4097);
    writePngClaiming(pic("claims_huge"), 100000, 100000);
    ASSERT_LT(std::filesystem::file_size(pic("claims_huge")), 1024u);
    Resources r;
    r.setContentRoot(dir.path());
    struct Case {
        const char* name;
        bool allowed;
    };
    for (const Case c : {Case{"wide_ok", true}, Case{"too_wide", false}, Case{"too_tall", false},
                         Case{"claims_huge", false}}) {
        SCOPED_TRACE(c.name);
        log::LogCapture capture;
        Sprite s = r.sprite(c.name);
        EXPECT_EQ(s != nullptr, c.allowed);
        EXPECT_EQ(capture.contains(pic(c.name).string() + " is "), !c.allowed);
        EXPECT_EQ(capture.contains("above the limit of 4096 x 4096"), !c.allowed);
    }

    // A picture that grew after its size was read is refused where it would be decoded, for its
    // pixels and its thumbnail alike.
    writeTwoColourPng(pic("grows"), 8, 8);
    auto grows = std::make_shared<SpriteData>("grows", pic("grows"), 8, 8);
    writePngClaiming(pic("grows"), 20000, 20000);
    log::LogCapture capture;
    EXPECT_EQ(grows->surface(), nullptr);
    EXPECT_EQ(grows->thumbnail(), nullptr);
    BackgroundLoader::instance().drain();
    EXPECT_EQ(grows->thumbnail(), nullptr);
    EXPECT_EQ(capture.count("picture " + pic("grows").string() +
                            " is 20000 x 20000 pixels, above the limit of 4096 x 4096; it is "
                            "left empty"),
              2u);

    // The limit is a setting.
    PictureLimit::set({64, 64});
    writeTwoColourPng(pic("small"), 64, 64);
    writeTwoColourPng(pic("medium"), 100, 80);
    Resources limited;
    limited.setContentRoot(dir.path());
    EXPECT_NE(limited.sprite("small"), nullptr);
    EXPECT_EQ(limited.sprite("medium"), nullptr);
    EXPECT_EQ(limited.sprite("wide_ok"), nullptr);
    PictureLimit::set(PictureLimit::kDefault);
}

// A damaged picture decoded on the background threads is reported, and leaves nothing behind
// (the sanitizer build checks for leaks at exit).
TEST(ResourcesTest, DamagedPictureDecodedInTheBackgroundIsReported) {
    TempDir dir;
    const auto file = dir.path() / "resources" / "damaged.png";
    writeTwoColourPng(file, 200, 200);
    std::filesystem::resize_file(file, std::filesystem::file_size(file) / 2);
    Resources r;
    r.setContentRoot(dir.path());
    Sprite s = r.sprite("damaged");
    ASSERT_NE(s, nullptr) << "its header is whole";
    log::LogCapture capture;
    s->prefetch();
    EXPECT_EQ(s->thumbnail(), nullptr);
    BackgroundLoader::instance().drain();
    EXPECT_FALSE(s->isDecoded());
    EXPECT_EQ(s->thumbnail(), nullptr);
    EXPECT_TRUE(capture.contains("cannot decode picture " + file.string()));
}

#if defined(__linux__)
int niceOfThisThread() {
    return getpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)));
}

// Thumbnails of a long list must never queue ahead of the pictures of the level being started,
// nor of those decoded ahead for a screen that may come, and their threads give way to the
// frame loop.
TEST(ResourcesTest, PicturesAreNotHeldUpBehindThumbnailWorkWhichRunsAtLowPriority) {
    BackgroundLoader& loader = BackgroundLoader::instance();
    std::promise<void> first, second;
    std::shared_future<void> gate1 = first.get_future().share();
    std::shared_future<void> gate2 = second.get_future().share();
    std::atomic<int> lowNice{0};
    // Both threads of the low lane held, then a thumbnail and a picture for later queued.
    loader.submit(
        [gate1, &lowNice] {
            lowNice = niceOfThisThread();
            gate1.wait();
        },
        BackgroundLoader::Lane::Whenever);
    loader.submit([gate2] { gate2.wait(); }, BackgroundLoader::Lane::Whenever);
    std::mutex mutex;
    std::vector<std::string> order;
    auto note = [&](const char* what) {
        std::lock_guard lock(mutex);
        order.emplace_back(what);
    };
    std::promise<void> thumbnail;
    loader.submit(
        [&] {
            note("thumbnail");
            thumbnail.set_value();
        },
        BackgroundLoader::Lane::Whenever);
    loader.submit([&] { note("ahead"); }, BackgroundLoader::Lane::Ahead);
    std::promise<int> picture;
    loader.submit([&picture] { picture.set_value(niceOfThisThread()); });
    std::future<int> done = picture.get_future();
    // The guards only keep a failure from hanging the suite.
    const bool ran = done.wait_for(std::chrono::seconds(30)) == std::future_status::ready;
    first.set_value();  // one low thread free: it takes the queued jobs one at a time
    const bool thumbnailRan =
        thumbnail.get_future().wait_for(std::chrono::seconds(30)) == std::future_status::ready;
    second.set_value();
    loader.drain();
    ASSERT_TRUE(ran) << "a picture waited behind thumbnail work";
    EXPECT_TRUE(thumbnailRan);
    EXPECT_EQ(done.get(), niceOfThisThread());
    EXPECT_GT(lowNice.load(), niceOfThisThread());
    EXPECT_EQ(order, (std::vector<std::string>{"ahead", "thumbnail"}));
}

// A frame asks about the pictures it shows (decoded yet? may it still be? its thumbnail?) while
// a background thread of low priority decodes one of them; the frame must not wait for that
// decode. The picture is a pipe, so its decode stays under way until the test writes it.
TEST(ResourcesTest, AFrameAsksAboutAPictureBeingDecodedWithoutWaitingForTheDecode) {
    TempDir dir;
    const auto png = dir.path() / "picture.png";
    writeTwoColourPng(png, 64, 64);
    const auto pipe = dir.path() / "arriving.png";
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    auto picture = std::make_shared<SpriteData>("arriving", pipe, 64, 64);
    std::thread decoder([picture] {
        picture->surface();
        // SDL keeps per-thread state (its last error) that only its own threads free.
        SDL_TLSCleanup();
    });
    // A writer can open the pipe once the decoder has it open, waiting for its bytes. The
    // guards only keep a failure from hanging the suite.
    int writer = -1;
    for (int i = 0; i < 3000 && writer < 0; ++i) {
        writer = open(pipe.c_str(), O_WRONLY | O_NONBLOCK);
        if (writer < 0) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (writer < 0) writer = open(pipe.c_str(), O_WRONLY);  // frees a decoder that never began
    std::atomic<bool> answered{false};
    std::atomic<bool> gaveUp{false};
    std::thread guard([&] {
        for (int i = 0; i < 3000 && !answered; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        if (!answered) {
            gaveUp = true;
            close(writer);  // the decode ends, and with it the wait
        }
    });
    const bool decoded = picture->isDecoded();
    const bool mayDecode = picture->mayDecode();
    const bool thumbnailPending = picture->thumbnailPending();
    const bool opaque = picture->opaque();
    answered = true;
    guard.join();
    if (!gaveUp) {
        const std::string bytes = readBytes(png);
        EXPECT_EQ(write(writer, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
        close(writer);
    }
    decoder.join();
    ASSERT_FALSE(gaveUp) << "the frame's questions waited for the decode";
    EXPECT_FALSE(decoded);
    EXPECT_TRUE(mayDecode);
    EXPECT_FALSE(thumbnailPending);
    EXPECT_FALSE(opaque);
    EXPECT_FALSE(picture->mayDecode() && !picture->isDecoded()) << "the decode has ended";
}
#endif

TEST(ResourcesTest, PathsResolveBelowTheContentFolderOnly) {
    TempDir dir;
    std::filesystem::create_directories(dir.path() / "resources");
    std::ofstream(dir.path() / "LevelInfo") << "{\"pos\":[]}";
    std::ofstream(dir.path() / "secret") << "no";
    Resources r;
    r.setContentRoot(dir.path() / "resources");
    log::LogCapture capture;
    for (const char* bad : {"../secret", "/etc/passwd", "a/../../secret", "", "a\\b"})
        EXPECT_FALSE(r.text(bad).has_value()) << bad;
    EXPECT_TRUE(capture.contains("refused content path '../secret'"));
    r.setContentRoot(dir.path());
    EXPECT_EQ(r.text("LevelInfo").value_or(""), "{\"pos\":[]}");
    EXPECT_EQ(r.sprite("OriginalImg/img_original_1"), nullptr);
    EXPECT_TRUE(capture.contains("missing picture 'OriginalImg/img_original_1'"));
}

TEST(ResourcesTest, SpritesKnowTheirSizeWithoutDecodingAndThumbnailsAreMadeInTheBackground) {
    TempDir dir;
    writeTwoColourPng(dir.path() / "resources/OriginalImg/img_original_1.png", 400, 300);
    Resources r;
    r.setContentRoot(dir.path());
    SpriteData::setThumbnailFolder(dir.path() / "thumbs");
    Sprite s = r.sprite("OriginalImg/img_original_1");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->width(), 400);
    EXPECT_EQ(s->height(), 300);
    EXPECT_FALSE(s->isDecoded());
    EXPECT_EQ(r.sprite("OriginalImg/img_original_1"), s) << "cached and shared";

    EXPECT_EQ(s->thumbnail(), nullptr) << "the first request only queues the work";
    BackgroundLoader::instance().drain();
    SDL_Surface* t = s->thumbnail();
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->w, SpriteData::kThumbnailWidth);
    EXPECT_EQ(t->h, 300 * SpriteData::kThumbnailWidth / 400);
    const auto* px = static_cast<const uint32_t*>(t->pixels);
    EXPECT_EQ(px[10], 0xFF0000FFu);
    EXPECT_EQ(px[t->w - 10], 0xFFFF0000u);
    EXPECT_FALSE(s->isDecoded()) << "making a thumbnail keeps no full picture";
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path() / "thumbs"),
                            std::filesystem::directory_iterator{}),
              1);

    // A later run reads the stored copy instead of decoding the picture again: swap the stored
    // copy for a green one and the new thumbnail is green. A stored copy of any other size is
    // not the thumbnail (a full-size one would hold all the memory thumbnails save): it is
    // made again from the picture, and stored again.
    auto stored = std::filesystem::directory_iterator(dir.path() / "thumbs")->path();
    const int h = 300 * SpriteData::kThumbnailWidth / 400;
    struct Case {
        int w, h;
        uint32_t firstPixel;
    };
    for (const Case c : {Case{SpriteData::kThumbnailWidth, h, 0xFF00FF00u}, Case{8, 6, 0xFF0000FFu},
                         Case{800, 600, 0xFF0000FFu}}) {
        SCOPED_TRACE(std::to_string(c.w) + " x " + std::to_string(c.h));
        SDL_Surface* green =
            SDL_CreateRGBSurfaceWithFormat(0, c.w, c.h, 32, SDL_PIXELFORMAT_ABGR8888);
        SDL_FillRect(green, nullptr, SDL_MapRGBA(green->format, 0, 255, 0, 255));
        ASSERT_EQ(IMG_SavePNG(green, stored.string().c_str()), 0);
        SDL_FreeSurface(green);
        log::LogCapture capture;
        auto later =
            std::make_shared<SpriteData>("OriginalImg/img_original_1", s->file(), 400, 300);
        EXPECT_EQ(later->thumbnail(), nullptr);
        BackgroundLoader::instance().drain();
        ASSERT_NE(later->thumbnail(), nullptr);
        EXPECT_EQ(later->thumbnail()->w, SpriteData::kThumbnailWidth);
        EXPECT_EQ(later->thumbnail()->h, h);
        EXPECT_EQ(static_cast<const uint32_t*>(later->thumbnail()->pixels)[0], c.firstPixel);
        const auto size = PictureLimit::pngFileSize(stored);
        ASSERT_TRUE(size);
        EXPECT_EQ(size->width, SpriteData::kThumbnailWidth);
        EXPECT_EQ(capture.contains("is not a " + std::to_string(SpriteData::kThumbnailWidth) +
                                   " x " + std::to_string(h) + " picture; it is made again"),
                  c.w != SpriteData::kThumbnailWidth);
    }
    SpriteData::setThumbnailFolder({});
}

// A larger window asks for wider thumbnails: each width is a copy of its own, made again when
// the width asked for changes, and kept on disk apart, so that a phone's list and a small
// window's never take each other's copies.
TEST(ResourcesTest, ThumbnailsOfEachWidthAreCopiesOfTheirOwn) {
    TempDir dir;
    const auto file = dir.path() / "pic.png";
    writeTwoColourPng(file, 800, 600);
    SpriteData::setThumbnailFolder(dir.path() / "thumbs");
    auto s = std::make_shared<SpriteData>("pic", file, 800, 600);
    EXPECT_EQ(s->thumbnail(192), nullptr);
    EXPECT_EQ(s->thumbnail(384), nullptr) << "one of another width is on its way: it comes first";
    EXPECT_TRUE(s->thumbnailPending());
    BackgroundLoader::instance().drain();
    EXPECT_EQ(s->thumbnail(384), nullptr) << "made again at the width asked for now";
    EXPECT_TRUE(s->thumbnailPending());
    BackgroundLoader::instance().drain();
    ASSERT_NE(s->thumbnail(384), nullptr);
    EXPECT_EQ(s->thumbnail(384)->w, 384);
    EXPECT_EQ(s->thumbnail(384)->h, 288);
    EXPECT_FALSE(s->isDecoded());
    // On disk, one file for each width; each stored copy turned green shows who reads it.
    std::set<int> stored;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path() / "thumbs")) {
        const auto size = PictureLimit::pngFileSize(entry.path());
        ASSERT_TRUE(size);
        stored.insert(size->width);
        SDL_Surface* green = SDL_CreateRGBSurfaceWithFormat(0, size->width, size->height, 32,
                                                            SDL_PIXELFORMAT_ABGR8888);
        SDL_FillRect(green, nullptr, SDL_MapRGBA(green->format, 0, 255, 0, 255));
        ASSERT_EQ(IMG_SavePNG(green, entry.path().string().c_str()), 0);
        SDL_FreeSurface(green);
    }
    EXPECT_EQ(stored, (std::set<int>{192, 384}));
    for (const int width : {384, 192}) {
        SCOPED_TRACE(width);
        log::LogCapture capture;
        auto later = std::make_shared<SpriteData>("pic", file, 800, 600);
        EXPECT_EQ(later->thumbnail(width), nullptr);
        BackgroundLoader::instance().drain();
        ASSERT_NE(later->thumbnail(width), nullptr);
        EXPECT_EQ(later->thumbnail(width)->w, width);
        EXPECT_EQ(static_cast<const uint32_t*>(later->thumbnail(width)->pixels)[0], 0xFF00FF00u);
        EXPECT_FALSE(capture.contains("made again"));
    }
    SpriteData::setThumbnailFolder({});
}

// A level button draws a picture's small copy scaled, every frame of a scroll: one without
// transparency comes in the window's own format and says so, to be copied, not blended.
TEST(ResourcesTest, ThumbnailsOfOpaquePicturesAreInTheWindowsFormat) {
    TempDir dir;
    writeTwoColourPng(dir.path() / "resources/solid.png", 400, 300);
    writeHoledPng(dir.path() / "resources/holed.png", {0, 0, 255, 255}, {100, 100, 50, 50},
                  {0, 0, 0, 0});
    Resources r;
    r.setContentRoot(dir.path());
    SpriteData::setOpaqueFormat(SDL_PIXELFORMAT_RGB888);
    Sprite solid = r.sprite("solid");
    Sprite holed = r.sprite("holed");
    ASSERT_NE(solid, nullptr);
    ASSERT_NE(holed, nullptr);
    EXPECT_EQ(solid->thumbnail(), nullptr);
    EXPECT_EQ(holed->thumbnail(), nullptr);
    BackgroundLoader::instance().drain();
    SpriteData::setOpaqueFormat(SDL_PIXELFORMAT_ABGR8888);
    ASSERT_NE(solid->thumbnail(), nullptr);
    ASSERT_NE(holed->thumbnail(), nullptr);
    EXPECT_TRUE(solid->thumbnailOpaque());
    EXPECT_EQ(solid->thumbnail()->format->format, SDL_PIXELFORMAT_RGB888);
    uint8_t red = 0, green = 0, blue = 0;
    SDL_GetRGB(static_cast<const uint32_t*>(solid->thumbnail()->pixels)[10],
               solid->thumbnail()->format, &red, &green, &blue);
    EXPECT_EQ(red, 255) << "the left half is red";
    EXPECT_FALSE(holed->thumbnailOpaque());
    EXPECT_EQ(holed->thumbnail()->format->format, SDL_PIXELFORMAT_ABGR8888);
}

TEST(ResourcesTest, PicturesNobodyUsesAreForgottenExceptThosePrefetchedForWhatComes) {
    TempDir dir;
    for (int i = 1; i <= 3; ++i)
        writeTwoColourPng(dir.path() / ("resources/P" + std::to_string(i) + ".png"), 8, 8);
    Resources r;
    r.setContentRoot(dir.path());
    Sprite held = r.sprite("P1");
    std::weak_ptr<const SpriteData> dropped = r.sprite("P2");
    std::weak_ptr<const SpriteData> next = r.sprite("P3");
    next.lock()->prefetch();
    BackgroundLoader::instance().drain();
    r.releaseUnusedSprites();
    EXPECT_EQ(r.sprite("P1"), held);
    EXPECT_TRUE(dropped.expired()) << "nothing used it: its pixels are freed";
    ASSERT_FALSE(next.expired()) << "prefetched for the coming scene";
    EXPECT_TRUE(next.lock()->isDecoded());
    r.releaseUnusedSprites();
    EXPECT_TRUE(next.expired()) << "the scene after did not use it either";
}

// Short of memory, every decoded picture goes; what is still shown decodes again on demand,
// and thumbnails of pictures nothing holds go with them.
TEST(ResourcesTest, LowMemoryDropsDecodedPixelsAndUnusedThumbnails) {
    TempDir dir;
    for (int i = 1; i <= 3; ++i)
        writeTwoColourPng(dir.path() / ("resources/P" + std::to_string(i) + ".png"), 400, 300);
    Resources r;
    r.setContentRoot(dir.path());
    Sprite shown = r.sprite("P1");
    ASSERT_NE(shown->surface(), nullptr);
    EXPECT_EQ(shown->thumbnail(), nullptr);
    std::weak_ptr<const SpriteData> unused = r.sprite("P2");
    std::weak_ptr<const SpriteData> coming = r.sprite("P3");
    coming.lock()->prefetch();
    EXPECT_EQ(coming.lock()->thumbnail(), nullptr);
    BackgroundLoader::instance().drain();
    ASSERT_NE(shown->thumbnail(), nullptr);
    ASSERT_NE(coming.lock()->thumbnail(), nullptr);

    r.releaseMemory();
    EXPECT_FALSE(shown->isDecoded());
    EXPECT_NE(shown->thumbnail(), nullptr) << "a shown picture keeps its small copy";
    EXPECT_TRUE(unused.expired());
    ASSERT_FALSE(coming.expired());
    EXPECT_FALSE(coming.lock()->isDecoded());
    EXPECT_EQ(coming.lock()->thumbnail(), nullptr) << "dropped; made again on request";
    ASSERT_NE(shown->surface(), nullptr) << "decodes again from its file";
    EXPECT_EQ(shown->width(), 400);
}

// A picture with transparency comes in the window's channel order with its alpha (blended
// without swapping channels), whether it was decoded before the window said so or after; its
// thumbnail stays RGBA.
TEST(ResourcesTest, PicturesWithAlphaAreInTheWindowsChannelOrder) {
    TempDir dir;
    writeHoledPng(dir.path() / "holed.png", {255, 128, 0, 255}, {0, 0, 50, 50}, {0, 0, 255, 64});
    for (bool decodedFirst : {false, true}) {
        SCOPED_TRACE(decodedFirst ? "decoded before the format was set" : "decoded after");
        auto holed = std::make_shared<SpriteData>("holed", dir.path() / "holed.png", 400, 300);
        if (decodedFirst) {
            ASSERT_NE(holed->surface(), nullptr);
        }
        SpriteData::setTranslucentFormat(SDL_PIXELFORMAT_ARGB8888);
        SDL_Surface* s = holed->surface();
        ASSERT_NE(s, nullptr);
        EXPECT_FALSE(holed->opaque());
        EXPECT_EQ(s->format->format, uint32_t{SDL_PIXELFORMAT_ARGB8888});
        const auto* row = static_cast<const uint32_t*>(s->pixels);
        EXPECT_EQ(row[10], 0x400000FFu) << "blue, a quarter opaque";
        EXPECT_EQ(row[100], 0xFFFF8000u) << "orange, opaque";
        EXPECT_EQ(holed->surface(), s) << "converted once";
        EXPECT_EQ(holed->thumbnail(), nullptr);
        BackgroundLoader::instance().drain();
        ASSERT_NE(holed->thumbnail(), nullptr);
        EXPECT_EQ(holed->thumbnail()->format->format, uint32_t{SDL_PIXELFORMAT_ABGR8888});
        SpriteData::setTranslucentFormat(SDL_PIXELFORMAT_ABGR8888);
    }
}

// The player opens the content before the window exists, so the first scene's art decodes
// before anyone knows the window's pixel format. The engine takes those very pictures over,
// and they are drawn from the window's format, converted once.
TEST(ResourcesTest, ArtDecodedBeforeTheWindowIsTakenOverByTheEngineInTheWindowsFormat) {
    TempDir dir;
    SDL_Surface* rgb = SDL_CreateRGBSurfaceWithFormat(0, 64, 32, 24, SDL_PIXELFORMAT_RGB24);
    SDL_FillRect(rgb, nullptr, SDL_MapRGB(rgb->format, 255, 0, 0));
    SDL_Rect right{32, 0, 32, 32};
    SDL_FillRect(rgb, &right, SDL_MapRGB(rgb->format, 0, 0, 255));
    std::filesystem::create_directories(dir.path() / "resources");
    ASSERT_EQ(IMG_SavePNG(rgb, (dir.path() / "resources/splash.png").string().c_str()), 0);
    SDL_FreeSurface(rgb);
    std::filesystem::create_directories(dir.path() / "scenes");
    std::ofstream(dir.path() / "scenes/first.json")
        << R"({"format":1,"name":"First","objects":[{"name":"Art","size":[64,32],)"
        << R"("components":[{"type":"Image","sprite":"splash"}]}]})";

    Resources early;
    early.setContentRoot(dir.path());
    early.setSceneParser(&SceneLoader::parse);
    early.prefetchSceneArt("scenes/first.json");
    BackgroundLoader::instance().drain();
    Sprite art = early.sprite("splash");
    ASSERT_NE(art, nullptr);
    ASSERT_TRUE(art->isDecoded());
    SpriteData::setOpaqueFormat(SDL_PIXELFORMAT_RGB888);  // the window, opened after
    {
        Engine engine(EngineConfig{dir.path(), {}, {"scenes/first.json"}}, std::move(early));
        EXPECT_EQ(engine.services().resources().sprite("splash"), art)
            << "taken over, not decoded again";
        SDL_Surface* s = art->surface();
        ASSERT_NE(s, nullptr);
        EXPECT_TRUE(art->opaque());
        EXPECT_EQ(s->format->format, uint32_t{SDL_PIXELFORMAT_RGB888});
        const auto* row = static_cast<const uint32_t*>(s->pixels);
        EXPECT_EQ(row[0] & 0xFFFFFFu, 0xFF0000u);
        EXPECT_EQ(row[63] & 0xFFFFFFu, 0x0000FFu);
        EXPECT_EQ(art->surface(), s) << "converted once";
    }
    SpriteData::setOpaqueFormat(SDL_PIXELFORMAT_ABGR8888);
}

// The art and labels a scene shows as it opens, for their textures and glyphs to be made ahead:
// a panel that starts hidden, and all under it, is left out; what is used twice comes once.
TEST(ResourcesTest, TheArtAndLabelsASceneShowsAsItOpensLeaveOutWhatStartsHidden) {
    TempDir dir;
    std::filesystem::create_directories(dir.path() / "resources");
    for (const char* name : {"frame", "card", "panel", "button"}) {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_ABGR8888);
        const auto file = dir.path() / "resources" / (std::string(name) + ".png");
        ASSERT_EQ(IMG_SavePNG(s, file.string().c_str()), 0);
        SDL_FreeSurface(s);
    }
    std::filesystem::create_directories(dir.path() / "scenes");
    std::ofstream(dir.path() / "scenes/level.json")
        << R"({"format":1,"name":"Level","objects":[)"
        << R"({"name":"Board","components":[{"type":"Image","sprite":"frame"},)"
        << R"({"type":"Label","text":"Level : 1","size":52,"bold":true}],"children":[)"
        << R"({"name":"Card","components":[{"type":"Image","sprite":"card"},)"
        << R"({"type":"Label","text":"Hint","term":"Hint","size":46}]},)"
        << R"({"name":"Empty","components":[{"type":"Label","text":"","size":30}]},)"
        << R"({"name":"Again","components":[{"type":"Image","sprite":"frame"},)"
        << R"({"type":"Label","text":"Level : 1","size":52,"bold":true}]}]},)"
        << R"({"name":"Panel","active":false,"components":[{"type":"Image","sprite":"panel"}],)"
        << R"("children":[{"name":"Button","active":true,)"
        << R"("components":[{"type":"Image","sprite":"button"},)"
        << R"({"type":"Label","text":"Next","size":50}]}]}]})";
    Resources resources;
    resources.setContentRoot(dir.path());
    resources.setSceneParser(&SceneLoader::parse);
    std::vector<std::string> names;
    for (const Sprite& art : resources.sceneArtShownFirst("scenes/level.json"))
        names.push_back(art->path());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"card", "frame"}));
    EXPECT_TRUE(resources.sceneArtShownFirst("scenes/missing.json").empty());
    EXPECT_EQ(resources.sceneLabelsShownFirst("scenes/level.json"),
              (std::vector<Resources::LabelShown>{{"Level : 1", "", 52.0f, true},
                                                  {"Hint", "Hint", 46.0f, false}}));
    EXPECT_TRUE(resources.sceneLabelsShownFirst("scenes/missing.json").empty());
}

// The next level's pictures get their textures while the win panel shows: each once its
// decode is done, one a frame, and none for a picture that went before it was ready. What the
// renderer makes ahead beside them comes after the last, a share a frame until it is done.
TEST(ResourcesTest, PicturesAreUploadedOnceDecodedOneAFrame) {
    struct Recorder : Renderer {
        void render(const std::vector<DrawItem>&, const Camera&) override { ++frames; }
        bool upload(const SpriteData& picture, float /*drawnScale*/) override {
            uploads.push_back(picture.path() + "@" + std::to_string(frames));
            return true;
        }
        bool readyAhead() override {
            uploads.push_back("ahead@" + std::to_string(frames));
            return ++shares < 2;
        }
        int frames = 0;
        int shares = 0;
        std::vector<std::string> uploads;
    } recorder;
    TempDir dir;
    for (const char* name : {"P1", "P2", "P3"})
        writeTwoColourPng(dir.path() / "resources" / (std::string(name) + ".png"), 64, 64);
    Engine engine(EngineConfig{dir.path(), {}, {}});
    engine.services().setRenderer(&recorder);
    Sprite first = engine.services().resources().sprite("P1");
    Sprite second = engine.services().resources().sprite("P2");
    Sprite gone = engine.services().resources().sprite("P3");
    engine.services().uploadWhenDecoded(first);
    engine.services().uploadWhenDecoded(second);
    engine.services().uploadWhenDecoded(gone);
    engine.step(0.016);
    EXPECT_TRUE(recorder.uploads.empty()) << "nothing is decoded yet";
    second->prefetch();
    first->prefetch();
    gone.reset();
    engine.services().resources().releaseUnusedSprites();
    BackgroundLoader::instance().drain();
    for (int i = 0; i < 4; ++i) engine.step(0.016);
    EXPECT_EQ(recorder.uploads, (std::vector<std::string>{"P1@2", "P2@3", "ahead@4", "ahead@5"}));
    EXPECT_FALSE(engine.services().needsNextFrame()) << "nothing more to make ahead";
}

// A picture drawn (its pixels handed to a texture) or found broken before its upload came is
// dropped from the queue: the loop does not stay awake for it.
TEST(ResourcesTest, APictureThatCanNoLongerBeDecodedLeavesTheUploadQueue) {
    struct Idle : Renderer {
        void render(const std::vector<DrawItem>&, const Camera&) override {}
    } renderer;
    TempDir dir;
    const auto file = [&](const char* name) { return dir.path() / "resources" / name; };
    writeTwoColourPng(file("drawn.png"), 64, 64);
    writeTwoColourPng(file("broken.png"), 64, 64);
    std::filesystem::resize_file(file("broken.png"), 40);  // its size is read; its pixels not
    Engine engine(EngineConfig{dir.path(), {}, {}});
    engine.services().setRenderer(&renderer);
    Sprite drawn = engine.services().resources().sprite("drawn");
    Sprite broken = engine.services().resources().sprite("broken");
    ASSERT_NE(drawn, nullptr);
    ASSERT_NE(broken, nullptr);
    engine.services().uploadWhenDecoded(drawn);
    engine.services().uploadWhenDecoded(broken);
    engine.step(0.016);
    EXPECT_TRUE(engine.services().needsNextFrame()) << "waiting for the decodes";
    ASSERT_NE(drawn->surface(), nullptr);
    drawn->releasePixels();  // as the texture made to draw it does
    EXPECT_EQ(broken->surface(), nullptr);
    engine.step(0.016);
    EXPECT_FALSE(engine.services().needsNextFrame());
}

}  // namespace
}  // namespace ts
