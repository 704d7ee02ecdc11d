// The host activity's lifecycle and sharing through it, in the real JVM against the stand-in
// Android and SDL classes.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/java/JavaError.h"
#include "platform/java/JavaMailbox.h"
#include "platform/java/JavaShare.h"
#include "platform/java/JavaVm.h"
#include "platform/java/JniCalls.h"
#include "platform/java/LocalFrame.h"
#include "tests/java/JvmFixture.h"

namespace ts {
namespace {

using ::testing::ElementsAre;

class GameActivityTest : public ts::testing::JvmTest {
  protected:
    static java::LocalRef<jclass> activityClass() {
        return java::findClass("com.twinsight.engine.GameActivity");
    }
    static java::LocalRef<jobject> current() {
        return java::getStaticObjectField(activityClass().get(), "currentActivity",
                                          "Landroid/app/Activity;");
    }
    static java::LocalRef<jobject> newActivity() {
        JNIEnv* env = java::env();
        auto cls = activityClass();
        jmethodID init = env->GetMethodID(cls.get(), "<init>", "()V");
        return java::LocalRef<jobject>(env, env->NewObject(cls.get(), init));
    }
    static std::vector<std::string> takeStarted() {
        auto started =
            java::callStaticObjectMethod(java::findClass("android.app.Activity"),
                                         "takeStartedActivities", "()[Ljava/lang/String;");
        return java::toStdStrings(static_cast<jobjectArray>(started.get()));
    }
    static bool isCurrent(const java::LocalRef<jobject>& activity) {
        auto now = current();
        return java::env()->IsSameObject(now.get(), activity.get()) == JNI_TRUE;
    }
};

TEST_F(GameActivityTest, CurrentActivityIsSetOnCreateAndClearedOnDestroy) {
    ts::testing::clearTestActivity();
    java::LocalFrame frame;
    auto first = newActivity();
    auto second = newActivity();
    EXPECT_EQ(current().get(), nullptr);

    java::callVoidMethod(first, "onCreate", "(Landroid/os/Bundle;)V", nullptr);
    EXPECT_TRUE(isCurrent(first));
    // A new activity (after a rotation, say) is created before the old one is destroyed: the
    // old one's destruction must not clear the new one.
    java::callVoidMethod(second, "onCreate", "(Landroid/os/Bundle;)V", nullptr);
    java::callVoidMethod(first, "onDestroy", "()V");
    EXPECT_TRUE(isCurrent(second));
    java::callVoidMethod(second, "onDestroy", "()V");
    EXPECT_EQ(current().get(), nullptr);
}

TEST_F(GameActivityTest, ActivityLoadsSdlItsLibrariesAndTheGame) {
    java::LocalFrame frame;
    auto activity = newActivity();
    auto names = java::callObjectMethod(activity, "getLibraries", "()[Ljava/lang/String;");
    EXPECT_THAT(java::toStdStrings(static_cast<jobjectArray>(names.get())),
                ElementsAre("SDL2", "SDL2_image", "SDL2_mixer", "SDL2_ttf", "main"));
}

TEST_F(GameActivityTest, SharingStartsASendIntentThroughTheChooser) {
    takeStarted();
    java::shareText("Twinsight", "I found all five \xe5\xb7\xae\xe5\xbc\x82!");
    EXPECT_THAT(
        takeStarted(),
        ElementsAre("android.intent.action.CHOOSER android.intent.extra.TITLE=Twinsight "
                    "[android.intent.action.SEND type=text/plain "
                    "android.intent.extra.SUBJECT=Twinsight "
                    "android.intent.extra.TEXT=I found all five \xe5\xb7\xae\xe5\xbc\x82!]"));

    ts::testing::clearTestActivity();
    EXPECT_THROW(java::shareText("Twinsight", "no activity"), java::JavaError);
    EXPECT_TRUE(takeStarted().empty());
}

// The activity asks for the audio focus whenever it comes back (after a lasting loss nothing
// else gives it back), tells the game when another app takes it and gives it back, and lets
// it go when it ends.
TEST_F(GameActivityTest, AudioFocusChangesReachTheGamesMailbox) {
    java::JavaMailbox phone(java::JavaMailbox::Exact{"#phone"});
    java::LocalFrame frame;
    auto activity = newActivity();
    java::callVoidMethod(activity, "onCreate", "(Landroid/os/Bundle;)V", nullptr);
    java::callVoidMethod(activity, "onResume", "()V");
    auto audio =
        java::callObjectMethod(activity, "getSystemService",
                               "(Ljava/lang/String;)Ljava/lang/Object;", java::newString("audio"));
    EXPECT_EQ(java::callIntMethod(audio, "requests", "()I"), 1);
    for (int change : {-2, 1, -3, 1, -1})
        java::callVoidMethod(audio, "changeFocus", "(I)V", static_cast<jint>(change));
    java::callVoidMethod(activity, "onResume", "()V");
    EXPECT_EQ(java::callIntMethod(audio, "requests", "()I"), 2);
    std::vector<std::string> texts;
    for (const auto& m : phone.take()) {
        EXPECT_EQ(m.method, "AudioFocus");
        texts.push_back(m.text);
    }
    EXPECT_THAT(texts, ElementsAre("gained", "lost", "gained", "lost", "gained", "lost", "gained"));
    java::callVoidMethod(activity, "onDestroy", "()V");
    EXPECT_EQ(java::callIntMethod(audio, "holders", "()I"), 0);
}

// The app draws edge to edge: the activity sends the edges the cutout takes, and at the top and
// bottom the gesture bars too, as "T,B,L,R" pixels.
TEST_F(GameActivityTest, InsetsOfTheCutoutAndTheGestureBarsReachTheGame) {
    java::JavaMailbox phone(java::JavaMailbox::Exact{"#phone"});
    java::LocalFrame frame(16);
    JNIEnv* env = java::env();
    auto activity = newActivity();
    java::callVoidMethod(activity, "onCreate", "(Landroid/os/Bundle;)V", nullptr);
    auto window = java::callObjectMethod(activity, "getWindow", "()Landroid/view/Window;");
    auto view = java::callObjectMethod(window, "getDecorView", "()Landroid/view/View;");
    auto cutoutClass = java::findClass("android.view.DisplayCutout");
    jobject cutout = env->NewObject(
        cutoutClass.get(), env->GetMethodID(cutoutClass.get(), "<init>", "(IIII)V"), 12, 88, 0, 0);
    auto insetsClass = java::findClass("android.graphics.Insets");
    auto gestures = java::callStaticObjectMethod(insetsClass, "of",
                                                 "(IIII)Landroid/graphics/Insets;", 30, 40, 30, 66);
    auto windowInsetsClass = java::findClass("android.view.WindowInsets");
    jobject insets =
        env->NewObject(windowInsetsClass.get(),
                       env->GetMethodID(windowInsetsClass.get(), "<init>",
                                        "(Landroid/view/DisplayCutout;Landroid/graphics/Insets;)V"),
                       cutout, gestures.get());
    java::callObjectMethod(view, "dispatchApplyWindowInsets",
                           "(Landroid/view/WindowInsets;)Landroid/view/WindowInsets;", insets);
    EXPECT_EQ(java::callIntMethod(view, "ownHandling", "()I"), 1);
    const auto messages = phone.take();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].method, "Insets");
    // The cutout's 88 at the top over the gesture bar's 40, the bar's 66 at the bottom, the
    // cutout's 12 at the left; the side swipe areas are not kept clear.
    EXPECT_EQ(messages[0].text, "88,66,12,0");
    java::callVoidMethod(activity, "onDestroy", "()V");
}

}  // namespace
}  // namespace ts
