#include "platform/java/JniCalls.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "platform/java/JavaError.h"
#include "platform/java/JavaVm.h"
#include "tests/java/JvmFixture.h"

namespace ts::java {
namespace {

using ::testing::ElementsAre;

constexpr const char* kSdkClass = "com.velmora.ad.ADManager";
constexpr const char* kSupportClass = "com.twinsight.testing.JavaTestSupport";

class JniCallsTest : public testing::JvmTest {
  protected:
    // The shape every advert call of the game has: host activity, SDK singleton, one call.
    LocalRef<jobject> activity() {
        auto host = findClass("com.twinsight.engine.GameActivity");
        return getStaticObjectField(host.get(), "currentActivity", "Landroid/app/Activity;");
    }
    // Calls getInstance afresh each time, so a failure armed with failNextSdkGetInstance strikes
    // the next sdk().
    LocalRef<jobject> sdk() {
        auto cls = findClass(kSdkClass);
        return callStaticObjectMethod(cls, "getInstance", "()Lcom/velmora/ad/ADManager;");
    }
    static bool exceptionPending() { return env()->ExceptionCheck() == JNI_TRUE; }
};

TEST_F(JniCallsTest, FailuresBecomeJavaErrorsWithNothingLeftPending) {
    // Each row makes one failing call. An empty inMessage means that only the exception's class is
    // checked, because the search for an empty text succeeds in any message.
    struct Case {
        const char* what;
        std::function<void()> call;
        std::string javaClass;
        std::string inMessage;
    };
    const std::vector<Case> cases = {
        {"unknown class", [] { findClass("com.velmora.ad.Missing"); },
         "java.lang.NoClassDefFoundError", "com/velmora/ad/Missing"},
        {"unknown static field",
         [] {
             // Class names are accepted with slashes, as here, or with dots, as in the row above,
             // whose error still names the class with slashes.
             getStaticObjectField(findClass("com/twinsight/engine/GameActivity").get(),
                                  "lastActivity", "Landroid/app/Activity;");
         },
         "java.lang.NoSuchFieldError", "lastActivity"},
        {"static field of another type",
         [] {
             // JNI looks a field up by its name and type together, so an existing name with the
             // wrong type fails just like an unknown one.
             getStaticObjectField(findClass("com/twinsight/engine/GameActivity").get(),
                                  "currentActivity", "Ljava/lang/String;");
         },
         "java.lang.NoSuchFieldError", "currentActivity"},
        {"unknown method",
         [this] {
             callVoidMethod(sdk(), "rewardedVideo", "(Landroid/app/Activity;)V", activity());
         },
         "java.lang.NoSuchMethodError", "rewardedVideo"},
        {"Java method throws",
         [] {
             callStaticVoidMethod(findClass(kSupportClass), "fail", "(Ljava/lang/String;)V",
                                  newString("boom"));
         },
         "java.lang.IllegalArgumentException", "boom"},
        {"Java exception without a message",
         [] { callStaticVoidMethod(findClass(kSupportClass), "failWithoutMessage", "()V"); },
         "java.lang.UnsupportedOperationException", ""},
        {"static initialiser throws", [] { findClass("com.twinsight.testing.BrokenInit"); },
         "java.lang.ExceptionInInitializerError", ""},
        {"SDK call throws",
         [this] {
             // The failure must be armed before the call. It strikes video and not the getInstance
             // inside sdk(), which has a separate switch, used in the next row.
             testing::failNextSdkCall("no fill");
             callVoidMethod(sdk(), "video", "(Landroid/app/Activity;)V", activity());
         },
         "java.lang.RuntimeException", "no fill"},
        {"SDK singleton refuses",
         [this] {
             testing::failNextSdkGetInstance("not initialised");
             sdk();
         },
         "java.lang.IllegalStateException", "not initialised"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            c.call();
            ADD_FAILURE() << "no JavaError";
        } catch (const JavaError& error) {
            EXPECT_EQ(error.javaClass(), c.javaClass);
            EXPECT_NE(std::string(error.what()).find(c.javaClass), std::string::npos)
                << error.what();
            EXPECT_NE(std::string(error.what()).find(c.inMessage), std::string::npos)
                << error.what();
            if (!c.inMessage.empty()) {
                EXPECT_EQ(error.javaMessage(), c.inMessage);
            }
        }
        // Checked after each row: an exception still pending here would spoil the next row's JNI
        // calls and put the blame on the wrong case.
        EXPECT_FALSE(exceptionPending());
    }
}

TEST_F(JniCallsTest, CallOnNullObjectIsRefusedBeforeReachingJni) {
    try {
        // A null target handed to JNI itself could bring down the whole JVM, so the helper has to
        // stop it first. The empty javaClass() shows that the error was raised on the native side
        // and not by a Java exception.
        callVoidMethod(jobject{nullptr}, "video", "(Landroid/app/Activity;)V", nullptr);
        ADD_FAILURE() << "no JavaError";
    } catch (const JavaError& error) {
        EXPECT_EQ(error.javaClass(), "");
        EXPECT_NE(std::string(error.what()).find("null object"), std::string::npos);
    }
    EXPECT_FALSE(exceptionPending());
}

TEST_F(JniCallsTest, NoVmIsAJavaError) {
    // The VM is kept and attached again because a process cannot simply create a second one, and
    // the later tests need it. The checks in between are EXPECT and not ASSERT, so a failed one
    // does not return before the VM is back.
    JavaVM* attached = vm();
    attachVm(nullptr);
    EXPECT_THROW(env(), JavaError);
    EXPECT_THROW(findClass(kSdkClass), JavaError);
    attachVm(attached);
    EXPECT_NO_THROW(findClass(kSdkClass));
}

TEST_F(JniCallsTest, SdkReceivesEachCallWithItsArgumentsInOrder) {
    struct Call {
        const char* method;
        const char* signature;
        const char*
            objectName;  // second argument, or nullptr when the call takes only the activity
    };
    const std::vector<Call> calls = {
        {"setListener", "(Landroid/app/Activity;Ljava/lang/String;)V", "Halvorix"},
        {"init", "(Landroid/app/Activity;)V", nullptr},
        {"BannerAds", "(Landroid/app/Activity;)V", nullptr},
        {"video", "(Landroid/app/Activity;)V", nullptr},
        {"Insvideo", "(Landroid/app/Activity;)V", nullptr},
        {"onPause", "(Landroid/app/Activity;)V", nullptr},
        {"onResume", "(Landroid/app/Activity;)V", nullptr},
    };
    for (const Call& call : calls) {
        auto host = activity();
        auto singleton = sdk();
        // The signature and the arguments must agree: JNI does not check their number, so the
        // one-argument methods must take the other branch.
        if (call.objectName != nullptr) {
            callVoidMethod(singleton, call.method, call.signature, host,
                           newString(call.objectName));
        } else {
            callVoidMethod(singleton, call.method, call.signature, host);
        }
    }
    // The record is compared as one list after the loop, so a call that is lost, doubled or out of
    // order shows up as well as a wrong argument.
    EXPECT_THAT(testing::takeSdkCalls(),
                ElementsAre("setListener(activity,Halvorix)", "init(activity)",
                            "BannerAds(activity)", "video(activity)", "Insvideo(activity)",
                            "onPause(activity)", "onResume(activity)"));
}

TEST_F(JniCallsTest, UnsetStaticFieldReadsAsNullAndCanBePassedOn) {
    testing::clearTestActivity();
    auto host = activity();
    // An empty reference tests as false. It may still be passed as an argument, which reaches Java
    // as null; only a null target of a call is refused.
    EXPECT_FALSE(host);
    callVoidMethod(sdk(), "video", "(Landroid/app/Activity;)V", host);
    EXPECT_THAT(testing::takeSdkCalls(), ElementsAre("video(null)"));
}

TEST_F(JniCallsTest, FailedSdkCallLeavesTheNextOneWorking) {
    testing::failNextSdkCall("no fill");
    EXPECT_THROW(callVoidMethod(sdk(), "video", "(Landroid/app/Activity;)V", activity()),
                 JavaError);
    callVoidMethod(sdk(), "BannerAds", "(Landroid/app/Activity;)V", activity());
    // The failed call is in the record too, so it did reach the SDK, and the armed failure was
    // used up by that one call.
    EXPECT_THAT(testing::takeSdkCalls(), ElementsAre("video(activity)", "BannerAds(activity)"));
}

TEST_F(JniCallsTest, StringsCrossIntactAsUtf8) {
    struct Case {
        std::string text;
        jint javaLength;  // UTF-16 units as Java counts them
    };
    // The lengths count UTF-16 units: the four Chinese characters take 12 bytes but 4 units, and
    // "hint " with the emoji gives 5 + 2 = 7. The last row passes its length, 3, because the zero
    // byte would otherwise end the text after "a". JNI's own UTF functions use a modified UTF-8
    // that writes the emoji and the zero byte differently, so plain use of them would not return
    // these rows unchanged.
    const std::vector<Case> cases = {
        {"Halvorix", 8},
        {"", 0},
        {"中文简体", 4},
        {"hint \xF0\x9F\x98\x80", 7},  // one emoji: a surrogate pair in Java
        {std::string("a\0b", 3), 3},
    };
    auto support = findClass(kSupportClass);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        auto echoed =
            callStaticObjectMethod(support, "echo", "(Ljava/lang/String;)Ljava/lang/String;",
                                   newString(c.text))
                .as<jstring>();
        EXPECT_EQ(callIntMethod(echoed, "length", "()I"), c.javaLength);
        EXPECT_EQ(toStdString(echoed.get()), c.text);
    }
}

TEST_F(JniCallsTest, InvalidUtf8BecomesReplacementCharacters) {
    const std::string r = "\xEF\xBF\xBD";  // U+FFFD
    struct Case {
        std::string in;
        std::string out;
    };
    // A sequence that breaks off gives one replacement for each of its bytes, so E4 B8 before "A"
    // becomes two. A sequence of full length that encodes a forbidden value gives one for the
    // whole: three bytes for the surrogate, two for the overlong form. The "A" stands in a literal
    // of its own because it would otherwise be read as another hex digit of \xB8.
    for (const Case& c : {Case{"\xFF", r}, Case{"ok\xC3", "ok" + r},
                          Case{"\xE4\xB8"
                               "A",
                               r + r + "A"},
                          Case{"\xED\xA0\x80 surrogate", r + " surrogate"},
                          Case{"\xC0\xAF overlong", r + " overlong"}}) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(toStdString(newString(c.in).get()), c.out);
    }
}

TEST_F(JniCallsTest, NativeThreadIsAttachedForItsCallsAndDetachedWhenItEnds) {
    auto support = findClass(kSupportClass);
    auto countNamed = [](const char* name) {
        return callStaticIntMethod(findClass(kSupportClass), "liveThreadsNamed",
                                   "(Ljava/lang/String;)I", newString(name));
    };
    jint seenInside = -1;
    std::string failure;
    std::thread worker([&] {
        // An exception that leaves a thread's function ends the whole process, so the error is
        // carried out as text and checked after the join.
        try {
            // Counting is itself a Java call, so it attaches the worker first, and the worker then
            // finds itself under this name: 1 inside, and 0 once it has ended.
            seenInside = countNamed("twinsight-native");
            callVoidMethod(sdk(), "video", "(Landroid/app/Activity;)V", activity());
        } catch (const std::exception& error) {
            failure = error.what();
        }
    });
    worker.join();
    EXPECT_EQ(failure, "");
    EXPECT_EQ(seenInside, 1);
    EXPECT_EQ(countNamed("twinsight-native"), 0) << "the thread ended still attached";
    EXPECT_THAT(testing::takeSdkCalls(), ElementsAre("video(activity)"));
}

}  // namespace
}  // namespace ts::java
