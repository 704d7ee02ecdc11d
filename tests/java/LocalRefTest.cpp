#include "platform/java/LocalRef.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "platform/java/JavaVm.h"
#include "platform/java/JniCalls.h"
#include "platform/java/LocalFrame.h"
#include "tests/java/JvmFixture.h"

namespace ts::java {
namespace {

using ::testing::IsEmpty;
using ::testing::Not;

constexpr int kCalls = 10000;

class LocalRefTest : public testing::JvmTest {};

// -Xcheck:jni reports when a thread holds more local references than its frame planned for;
// these loops would pass that mark within a few dozen iterations if anything leaked.
TEST_F(LocalRefTest, ManyAdvertShapedCallsInFramesKeepTheTableFlat) {
    for (int i = 0; i < kCalls; ++i) {
        LocalFrame frame(8);
        auto host = findClass("com.twinsight.engine.GameActivity");
        auto activity =
            getStaticObjectField(host.get(), "currentActivity", "Landroid/app/Activity;");
        auto sdkClass = findClass("com.velmora.ad.ADManager");
        auto sdk = callStaticObjectMethod(sdkClass, "getInstance", "()Lcom/velmora/ad/ADManager;");
        callVoidMethod(sdk, "setListener", "(Landroid/app/Activity;Ljava/lang/String;)V", activity,
                       newString("Halvorix"));
    }
    EXPECT_EQ(testing::takeSdkCalls().size(), static_cast<size_t>(kCalls));
    EXPECT_THAT(testing::jniWarnings(), IsEmpty());
}

TEST_F(LocalRefTest, ManyCallsWithoutFramesReleaseEveryReference) {
    for (int i = 0; i < kCalls; ++i) {
        auto sdkClass = findClass("com.velmora.ad.ADManager");
        auto sdk = callStaticObjectMethod(sdkClass, "getInstance", "()Lcom/velmora/ad/ADManager;");
        auto text = newString("x");
        EXPECT_EQ(toStdString(text.get()), "x");
    }
    // A failing call must release what it obtained too.
    for (int i = 0; i < kCalls; ++i) {
        EXPECT_ANY_THROW(findClass("com.velmora.ad.Missing"));
    }
    EXPECT_THAT(testing::jniWarnings(), IsEmpty());
    // The table is still usable for as many references as the default frame promises.
    EXPECT_EQ(env()->EnsureLocalCapacity(16), 0);
}

// The check above can fail: leaking references inside a frame is reported by the JVM, and the
// frame still frees them.
TEST_F(LocalRefTest, LeakedReferencesAreReportedByTheJvm) {
    {
        LocalFrame frame(16);
        JNIEnv* e = env();
        for (int i = 0; i < 64; ++i) e->NewStringUTF("leaked");
    }
    EXPECT_THAT(testing::jniWarnings(), Not(IsEmpty()));
    testing::clearJvmOutput();
}

TEST_F(LocalRefTest, JniCallWithAnExceptionPendingIsReportedByTheJvm) {
    JNIEnv* e = env();
    {
        auto support = findClass("com.twinsight.testing.JavaTestSupport");
        jmethodID fail = e->GetStaticMethodID(support.get(), "failWithoutMessage", "()V");
        e->CallStaticVoidMethod(support.get(), fail);
        // Deliberately wrong: another call before the exception is handled.
        jclass again = e->FindClass("java/lang/String");
        e->ExceptionClear();
        if (again != nullptr) e->DeleteLocalRef(again);
    }
    EXPECT_THAT(testing::jniWarnings(), Not(IsEmpty()));
    testing::clearJvmOutput();
}

TEST_F(LocalRefTest, OwnershipMovesAndReleases) {
    LocalRef<jstring> first = newString("one");
    LocalRef<jstring> second = std::move(first);
    EXPECT_FALSE(first);  // NOLINT(bugprone-use-after-move): the moved-from state is the point
    ASSERT_TRUE(second);
    EXPECT_EQ(toStdString(second.get()), "one");

    second = newString("two");  // the old reference is deleted, not leaked
    EXPECT_EQ(toStdString(second.get()), "two");

    jstring raw = second.release();
    EXPECT_FALSE(second);
    env()->DeleteLocalRef(raw);
}

TEST_F(LocalRefTest, FrameHandsOneResultOut) {
    LocalRef<jstring> kept;
    {
        LocalFrame frame(4);
        auto inside = newString("kept");
        auto scratch = newString("dropped");
        kept = frame.popKeeping(std::move(inside));
        scratch.release();  // freed with the frame already
    }
    ASSERT_TRUE(kept);
    EXPECT_EQ(toStdString(kept.get()), "kept");
}

}  // namespace
}  // namespace ts::java
