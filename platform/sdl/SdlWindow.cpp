#include "platform/sdl/SdlWindow.h"

#include <SDL_image.h>

#include <algorithm>
#include <cstdlib>
#include <string_view>

#include "platform/log/Log.h"
#include "platform/resources/PictureLimit.h"
#include "platform/sdl/GlProbe.h"

namespace ts {

const char* SdlWindow::orientationsFor(int widthPixels, int heightPixels, float densityDpi) {
    constexpr float kTabletDp = 600.0f;
    constexpr float kDpPerInch = 160.0f;
    if (densityDpi <= 0.0f) return "Portrait";
    float narrowDp =
        static_cast<float>(std::min(widthPixels, heightPixels)) * kDpPerInch / densityDpi;
    return narrowDp >= kTabletDp ? "LandscapeLeft LandscapeRight Portrait PortraitUpsideDown"
                                 : "Portrait";
}

SdlWindow::SdlWindow(const Options& options) {
    // Read by the phone's window only, when it is made; the desktop ignores it.
    SDL_DisplayMode display{};
    float densityDpi = 0.0f;
    if (SDL_GetDesktopDisplayMode(0, &display) == 0 &&
        SDL_GetDisplayDPI(0, &densityDpi, nullptr, nullptr) == 0)
        SDL_SetHintWithPriority(SDL_HINT_ORIENTATIONS,
                                orientationsFor(display.w, display.h, densityDpi),
                                SDL_HINT_DEFAULT);
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    int width = options.width;
    int height = options.height;
    // A portrait window taller than a laptop's screen would open with its bottom cut off:
    // shrink it, keeping its shape.
    SDL_Rect usable{};
    if (!options.software && SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.h > 0 &&
        height > usable.h * 9 / 10) {
        width = width * (usable.h * 9 / 10) / height;
        height = usable.h * 9 / 10;
    }
    window_.reset(SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                   SDL_WINDOWPOS_CENTERED, width, height, flags));
    title_ = options.title;
    if (window_ == nullptr) {
        error_ = SDL_GetError();
        return;
    }
    SDL_SetWindowMinimumSize(window_.get(), 180, 320);
    createRenderer(options.software);
    if (renderer_ == nullptr) {
        error_ = SDL_GetError();
        return;
    }
    // Scaled pictures (thumbnails, zoomed boards) look far better filtered.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    log::info("window: " + std::to_string(width) + "x" + std::to_string(height) + ", video " +
              SDL_GetCurrentVideoDriver() + ", renderer " + rendererName());
}

void SdlWindow::createRenderer(bool software) {
    // A renderer named by the user (SDL_RENDER_DRIVER) is taken as it is.
    if (!software && SDL_GetHint(SDL_HINT_RENDER_DRIVER) != nullptr) {
        renderer_.reset(SDL_CreateRenderer(window_.get(), -1, 0));
        if (renderer_ != nullptr) return;
    }
    if (!software) software = !gpuLikely();
    if (!software) {
        renderer_.reset(SDL_CreateRenderer(window_.get(), -1, SDL_RENDERER_ACCELERATED));
        if (renderer_ == nullptr) {
            log::info(std::string("window: no accelerated renderer (") + SDL_GetError() +
                      "); drawing in software");
        } else if (std::string gl = GlProbe::currentRenderer(); GlProbe::isSoftwareRasteriser(gl)) {
            // Emulating a GPU on the CPU costs a core per thread it starts; blitting is cheaper.
            log::info("window: OpenGL is " + gl + ", on the CPU; drawing in software");
            renderer_.reset();
        }
    }
    if (renderer_ == nullptr) {
        // The software renderer draws straight into the window's own pixels; without this
        // hint SDL would put a GL texture behind them again.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        renderer_.reset(SDL_CreateRenderer(window_.get(), -1, SDL_RENDERER_SOFTWARE));
    }
}

bool SdlWindow::gpuLikely() const {
    const char* forced = std::getenv("LIBGL_ALWAYS_SOFTWARE");
    if (forced != nullptr && *forced != '\0' && std::string_view(forced) != "0") {
        log::info("window: LIBGL_ALWAYS_SOFTWARE is set; drawing in software");
        return false;
    }
    // Asking the X server costs a round trip; making a GL context only to find it runs on the
    // CPU costs tens of milliseconds and a thread per core.
    if (GlProbe::x11DirectRendering(window_.get()) == false) {
        log::info("window: the X server offers no direct rendering; drawing in software");
        return false;
    }
    return true;
}

std::string SdlWindow::rendererName() const {
    SDL_RendererInfo info{};
    if (renderer_ == nullptr || SDL_GetRendererInfo(renderer_.get(), &info) != 0) return "none";
    return info.name;
}

uint32_t SdlWindow::opaquePixelFormat() const {
    uint32_t format = SDL_GetWindowPixelFormat(window_.get());
    bool copiesStraight = rendererName() == "software" &&
                          (format == SDL_PIXELFORMAT_RGB888 || format == SDL_PIXELFORMAT_BGR888 ||
                           format == SDL_PIXELFORMAT_ARGB8888);
    return copiesStraight ? format : uint32_t{SDL_PIXELFORMAT_ABGR8888};
}

uint32_t SdlWindow::translucentPixelFormat() const {
    // The software renderer blends a picture with alpha into the window fastest when the two
    // share their channel order (SDL's vector blend); one in another order is blended a pixel
    // at a time, its red and blue swapped (at a phone's size most of a screen's first frame).
    if (rendererName() != "software") return SDL_PIXELFORMAT_ABGR8888;
    switch (SDL_GetWindowPixelFormat(window_.get())) {
        case SDL_PIXELFORMAT_RGB888:
        case SDL_PIXELFORMAT_ARGB8888:
            return SDL_PIXELFORMAT_ARGB8888;
        default:
            return SDL_PIXELFORMAT_ABGR8888;
    }
}

SDL_Point SdlWindow::windowSize() const {
    SDL_Point p{0, 0};
    SDL_GetWindowSize(window_.get(), &p.x, &p.y);
    return p;
}

SDL_Point SdlWindow::drawableSize() const {
    SDL_Point p{0, 0};
    SDL_GetRendererOutputSize(renderer_.get(), &p.x, &p.y);
    return p;
}

bool SdlWindow::fullscreen() const {
    return (SDL_GetWindowFlags(window_.get()) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

void SdlWindow::toggleFullscreen() {
    if (SDL_SetWindowFullscreen(window_.get(), fullscreen() ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) !=
        0)
        log::warning(std::string("window: cannot change fullscreen: ") + SDL_GetError());
}

void SdlWindow::setTitle(const std::string& title) {
    if (title == title_ || !window_) return;
    title_ = title;
    SDL_SetWindowTitle(window_.get(), title.c_str());
}

bool SdlWindow::setIcon(const std::string& pngFile) {
    if (const auto size = PictureLimit::pngFileSize(pngFile);
        size && !PictureLimit::allows(*size, pngFile)) {
        log::warning("window: no icon from " + pngFile + ": the picture is too large");
        return false;
    }
    SurfacePtr icon(IMG_Load(pngFile.c_str()));
    if (icon == nullptr) {
        log::warning("window: no icon from " + pngFile + ": " + IMG_GetError());
        return false;
    }
    SDL_SetWindowIcon(window_.get(), icon.get());
    return true;
}

int SdlWindow::refreshRate() const {
    SDL_DisplayMode mode{};
    int display = SDL_GetWindowDisplayIndex(window_.get());
    if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0)
        return mode.refresh_rate;
    return 60;
}

}  // namespace ts
