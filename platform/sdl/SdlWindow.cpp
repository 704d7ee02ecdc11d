#include "platform/sdl/SdlWindow.h"

#include <SDL_image.h>

#include "platform/log/Log.h"
#include "platform/resources/PictureLimit.h"

namespace ts {

SdlWindow::SdlWindow(const Options& options) {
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
    if (window_ == nullptr) {
        error_ = SDL_GetError();
        return;
    }
    SDL_SetWindowMinimumSize(window_.get(), 180, 320);
    if (!options.software)
        renderer_.reset(SDL_CreateRenderer(window_.get(), -1, SDL_RENDERER_ACCELERATED));
    if (renderer_ == nullptr) {
        if (!options.software)
            log::info(std::string("window: no accelerated renderer (") + SDL_GetError() +
                      "); drawing in software");
        renderer_.reset(SDL_CreateRenderer(window_.get(), -1, SDL_RENDERER_SOFTWARE));
    }
    if (renderer_ == nullptr) {
        error_ = SDL_GetError();
        return;
    }
    // Scaled pictures (thumbnails, zoomed boards) look far better filtered.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    log::info("window: " + std::to_string(width) + "x" + std::to_string(height) + ", video " +
              SDL_GetCurrentVideoDriver() + ", renderer " + rendererName());
}

std::string SdlWindow::rendererName() const {
    SDL_RendererInfo info{};
    if (renderer_ == nullptr || SDL_GetRendererInfo(renderer_.get(), &info) != 0) return "none";
    return info.name;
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
