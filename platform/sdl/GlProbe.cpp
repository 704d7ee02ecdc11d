/*
 * Offers separate, stateless checks for whether GL drawing would reach a GPU: one asks the X
 * server for its extensions, one reads the current context's renderer name, and one looks for
 * known CPU rasterisers in such a name.
 */
#include "platform/sdl/GlProbe.h"

#include <SDL_syswm.h>

#include <algorithm>
#include <array>
#include <cctype>

namespace ts {

std::optional<bool> GlProbe::x11DirectRendering(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    // SDL reads this version to learn which struct layout the caller was built with, so it must be
    // filled in before the query.
    SDL_VERSION(&info.version);
    if (window == nullptr || SDL_GetWindowWMInfo(window, &info) != SDL_TRUE ||
        info.subsystem != SDL_SYSWM_X11 || info.info.x11.display == nullptr)
        return std::nullopt;
    // SDL has libX11 loaded already; asking it by name keeps the game free of a link to it.
    void* lib = SDL_LoadObject("libX11.so.6");
    if (lib == nullptr) return std::nullopt;
    using QueryExtension = int (*)(Display*, const char*, int*, int*, int*);
    auto query = reinterpret_cast<QueryExtension>(SDL_LoadFunction(lib, "XQueryExtension"));
    // Stays empty if the function can't be found; false means the server was asked and has none of
    // the three extensions.
    std::optional<bool> direct;
    if (query != nullptr) {
        direct = false;
        for (const char* ext : {"DRI3", "DRI2", "NV-GLX"}) {
            int opcode = 0, event = 0, error = 0;
            if (query(info.info.x11.display, ext, &opcode, &event, &error) != 0) direct = true;
        }
    }
    SDL_UnloadObject(lib);
    return direct;
#else
    (void)window;
    return std::nullopt;
#endif
}

std::string GlProbe::currentRenderer() {
    if (SDL_GL_GetCurrentContext() == nullptr) return {};
    using GetString = const unsigned char* (*)(unsigned);
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    if (getString == nullptr) return {};
    constexpr unsigned kGlRenderer = 0x1F01;
    const unsigned char* name = getString(kGlRenderer);
    return name != nullptr ? reinterpret_cast<const char*>(name) : "";
}

bool GlProbe::isSoftwareRasteriser(std::string_view glRenderer) {
    std::string lower(glRenderer);
    // Going through unsigned char matters: std::tolower is undefined for negative values, which a
    // plain char can hold.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    constexpr std::array<std::string_view, 5> kSoftware{"llvmpipe", "softpipe", "swrast",
                                                        "software rasterizer", "swiftshader"};
    // Matches substrings, as a renderer name often carries more than the rasteriser: "Mesa
    // llvmpipe" counts, while an empty name gives false.
    return std::any_of(kSoftware.begin(), kSoftware.end(),
                       [&](std::string_view s) { return lower.find(s) != std::string::npos; });
}

}  // namespace ts
