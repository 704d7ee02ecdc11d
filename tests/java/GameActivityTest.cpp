// The host activity's lifecycle and sharing through it, in the real JVM against the stand-in
// Android and SDL classes.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/java/JavaError.h"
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

}  // namespace
}  // namespace ts
