// The player's window and its SDL_Renderer: resizable, high-DPI aware, accelerated when the
// machine has a GPU and software otherwise; F11-style fullscreen on the desktop.
#pragma once

#include <cstdint>
#include <string>

#include "platform/sdl/SdlHandles.h"

namespace ts {

class SdlWindow {
  public:
    struct Options {
        std::string title = "Twinsight";
        int width = 540;
        int height = 960;
        bool software = false;  // headless: the software renderer on the window's surface
        bool fullscreen = false;
    };

    // Check ok() / error(): a machine without a usable display cannot make one.
    explicit SdlWindow(const Options& options);

    bool ok() const { return renderer_ != nullptr; }
    const std::string& error() const { return error_; }
    SDL_Window* window() const { return window_.get(); }
    SDL_Renderer* renderer() const { return renderer_.get(); }
    std::string rendererName() const;
    // The pixel format that pictures without alpha are best decoded into: the window's own
    // when the software renderer copies them there, RGBA otherwise.
    uint32_t opaquePixelFormat() const;
    // The format pictures with alpha are best decoded into for this window.
    uint32_t translucentPixelFormat() const;

    // Window size in points (mouse coordinates) and the drawable in pixels.
    SDL_Point windowSize() const;
    SDL_Point drawableSize() const;
    void toggleFullscreen();
    bool fullscreen() const;
    // The window's icon from a PNG file; false (logged) when it cannot be read.
    bool setIcon(const std::string& pngFile);
    // The title bar's text; the system is asked only when it changes.
    void setTitle(const std::string& title);
    // The display's refresh rate, 60 when unknown.
    int refreshRate() const;

    // The orientations a phone's system may turn the window to (SDL's hint): every way on a
    // tablet, whose narrow side is at least 600 dp, where the game lays itself out for either
    // shape; portrait only on a phone. An unknown density counts as a phone.
    static const char* orientationsFor(int widthPixels, int heightPixels, float densityDpi);

  private:
    // Accelerated where a GPU draws; SDL's software renderer where GL itself would run on the
    // CPU (a virtual X server, a machine without a GPU driver).
    void createRenderer(bool software);
    bool gpuLikely() const;

    // Field order matters: the renderer goes before its window.
    WindowPtr window_;
    RendererPtr renderer_;
    std::string error_;
    std::string title_;
};

}  // namespace ts
