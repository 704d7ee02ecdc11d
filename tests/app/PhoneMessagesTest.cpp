// What the phone's activity sends to "#phone": the safe area reaches the camera (the canvas
// moves clear of the cutout and the gesture bars), the audio focus reaches the session, and
// text that is not what it should be changes nothing.
#include "app/PhoneMessages.h"

#include <gtest/gtest.h>

#include "platform/base/Camera.h"
#include "platform/java/GameMessages.h"
#include "platform/log/Log.h"

namespace {

TEST(PhoneMessages, InsetsTextIsFourPixelCounts) {
    struct Case {
        const char* text;
        bool ok;
    } cases[] = {{"48,32,0,0", true}, {"0,0,0,0", true},     {"4096,1,2,3", true},
                 {"48,32,0", false},  {"48,32,0,0,", false}, {"48,32,0,0,1", false},
                 {"-1,0,0,0", false}, {"4097,0,0,0", false}, {" 1,2,3,4", false},
                 {"1,,3,4", false},   {"", false},           {"a,b,c,d", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(parseInsets(c.text).has_value(), c.ok);
    }
    EXPECT_EQ(parseInsets("48,32,5,7"), (std::array<int, 4>{48, 32, 5, 7}));
}

TEST(PhoneMessages, TheSafeAreaMovesTheCanvasAndTheFocusReachesTheSession) {
    ts::Camera camera;
    camera.setScreenSize(540, 960);
    std::vector<bool> focus;
    auto audio = [&focus](bool has) { focus.push_back(has); };
    const ts::Vec2 topBefore = camera.worldToScreen({0, ts::Camera::kHalfHeight, 0});

    ts::java::postMessage({kPhoneMailbox, "Insets", "96,48,0,0"});
    EXPECT_TRUE(applyPhoneMessages(camera, audio));
    EXPECT_EQ(camera.safeArea(), (ts::Camera::Insets{96, 48, 0, 0}));
    // The canvas's top edge sits at the inset (screen y is up), its bottom above the bar.
    const ts::Vec2 top = camera.worldToScreen({0, ts::Camera::kHalfHeight, 0});
    const ts::Vec2 bottom = camera.worldToScreen({0, -ts::Camera::kHalfHeight, 0});
    EXPECT_NEAR(top.y, 960 - 96, 0.5);
    EXPECT_NEAR(bottom.y, 48, 0.5);
    EXPECT_LT(top.y, topBefore.y);
    // A tap maps back through the same fit.
    EXPECT_NEAR(camera.screenToWorld(top).y, ts::Camera::kHalfHeight, 1e-3);
    // The same insets again change nothing; a new screen size keeps them.
    ts::java::postMessage({kPhoneMailbox, "Insets", "96,48,0,0"});
    EXPECT_FALSE(applyPhoneMessages(camera, audio));
    camera.setScreenSize(1080, 1920);
    EXPECT_EQ(camera.safeArea(), (ts::Camera::Insets{96, 48, 0, 0}));

    ts::log::LogCapture cap;
    ts::java::postMessage({kPhoneMailbox, "Insets", "96,48"});
    ts::java::postMessage({kPhoneMailbox, "AudioFocus", "lost"});
    ts::java::postMessage({kPhoneMailbox, "AudioFocus", "maybe"});
    ts::java::postMessage({kPhoneMailbox, "AudioFocus", "gained"});
    EXPECT_FALSE(applyPhoneMessages(camera, audio));
    EXPECT_EQ(camera.safeArea(), (ts::Camera::Insets{96, 48, 0, 0}));
    EXPECT_EQ(focus, (std::vector<bool>{false, true}));
    EXPECT_TRUE(cap.contains("are not T,B,L,R"));
    EXPECT_TRUE(cap.contains("unknown message AudioFocus"));
}

// Insets that leave no room are trimmed: the canvas never gets a size of zero or less.
TEST(PhoneMessages, InsetsLargerThanTheScreenLeaveAPixel) {
    ts::Camera camera;
    camera.setScreenSize(100, 200);
    camera.setSafeArea({150, 150, 90, 90});
    EXPECT_GT(camera.pixelsPerUnit(), 0.0f);
    const ts::Vec2 c = camera.worldToScreen({0, 0, 0});
    EXPECT_GE(c.x, 0.0f);
    EXPECT_LE(c.x, 100.0f);
    EXPECT_GE(c.y, 0.0f);
    EXPECT_LE(c.y, 200.0f);
}

}  // namespace
