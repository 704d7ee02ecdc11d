/*
 * Checks that the probe tells CPU rasterisers from graphics cards by their renderer names, and
 * that it gives an empty answer when there is nothing to ask about.
 */
#include "platform/sdl/GlProbe.h"

#include "SdlTestSupport.h"
#include "platform/sdl/SdlHandles.h"

namespace {

TEST(GlProbeTest, RasterisersOnTheCpuAreToldFromGpus) {
    struct Case {
        const char* renderer;
        bool software;
    };
    // The AMD name contains "LLVM" just as the llvmpipe one does, so that word alone must not
    // decide. An empty name counts as no rasteriser.
    for (auto [renderer, software] : {
             Case{"llvmpipe (LLVM 15.0.6, 256 bits)", true},
             Case{"softpipe", true},
             Case{"Software Rasterizer", true},
             Case{"Mesa DRI swrast", true},
             Case{"Google SwiftShader", true},
             Case{"AMD Radeon RX 6600 (navi23, LLVM 15.0.6, DRM 3.49, 6.1.0-18-amd64)", false},
             Case{"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
             Case{"NVIDIA GeForce GTX 1060 6GB/PCIe/SSE2", false},
             Case{"", false},
         })
        EXPECT_EQ(ts::GlProbe::isSoftwareRasteriser(renderer), software) << renderer;
}

// A suite of its own, since GoogleTest does not allow TEST and TEST_F in the same one.
class GlProbeSdlTest : public SdlTest {};

TEST_F(GlProbeSdlTest, AWindowOffX11HasNoAnswerAndNoContextNoName) {
    ts::WindowPtr window(SDL_CreateWindow("probe", 0, 0, 64, 64, 0));
    ASSERT_NE(window, nullptr) << SDL_GetError();
    EXPECT_EQ(ts::GlProbe::x11DirectRendering(window.get()), std::nullopt);
    EXPECT_EQ(ts::GlProbe::x11DirectRendering(nullptr), std::nullopt);
    EXPECT_EQ(ts::GlProbe::currentRenderer(), "");
}

}  // namespace
