// Tells whether OpenGL on this display would be drawn by the CPU (an X server without direct
// rendering, or a software rasteriser): there SDL's own software renderer is far cheaper.
#pragma once

#include <SDL.h>

#include <optional>
#include <string>
#include <string_view>

namespace ts {

class GlProbe {
  public:
    // Whether the window's X server can hand GL to a GPU (DRI3, DRI2 or NVIDIA's GLX); empty
    // when the window is not on X11 or the server cannot be asked.
    static std::optional<bool> x11DirectRendering(SDL_Window* window);
    // GL_RENDERER of the current GL context, empty when there is none.
    static std::string currentRenderer();
    // Mesa's llvmpipe, softpipe and swrast, and the other rasterisers that run on the CPU.
    static bool isSoftwareRasteriser(std::string_view glRenderer);
};

}  // namespace ts
