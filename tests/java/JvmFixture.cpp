#include "tests/java/JvmFixture.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <sstream>
#include <stdexcept>

#include "platform/java/GameMessages.h"
#include "platform/java/JavaError.h"
#include "platform/java/JavaVm.h"
#include "platform/java/JniCalls.h"

#ifndef TS_JAVA_CLASSES_DIR
#error "TS_JAVA_CLASSES_DIR must name the folder of the compiled Java classes"
#endif

namespace ts::testing {

namespace {

// Guards captured, since the hook runs on whichever thread the JVM prints from.
std::mutex outputMutex;
std::string captured;

// The JVM's "vfprintf" hook: all of its console output passes through here. It is kept for the
// tests and still written out, so a failing run shows what the JVM said.
jint JNICALL captureJvmOutput(FILE* stream, const char* format, va_list args) {
    // A va_list can be walked only once, so the measuring pass uses a copy and leaves args for the
    // real one.
    va_list measuring;
    va_copy(measuring, args);
    const int length = std::vsnprintf(nullptr, 0, format, measuring);
    va_end(measuring);
    if (length <= 0) return length;
    std::string text(static_cast<size_t>(length), '\0');
    // The extra byte is for the terminating zero, which lands on the string's own terminator: for
    // "abc" the length is 3 and the size passed is 4.
    std::vsnprintf(text.data(), text.size() + 1, format, args);
    {
        std::lock_guard lock(outputMutex);
        captured += text;
    }
    std::fputs(text.c_str(), stream != nullptr ? stream : stderr);
    return length;
}

JavaVM* createJvm() {
    std::string classPath = std::string("-Djava.class.path=") + TS_JAVA_CLASSES_DIR;
    // The options hold bare pointers into classPath, so that string has to live until
    // JNI_CreateJavaVM has returned.
    std::vector<JavaVMOption> options = {
        {const_cast<char*>(classPath.c_str()), nullptr},
        {const_cast<char*>("-Xcheck:jni"), nullptr},
        {const_cast<char*>("vfprintf"), reinterpret_cast<void*>(&captureJvmOutput)},
        // Leave SIGINT/SIGTERM/SIGQUIT to the test runner.
        {const_cast<char*>("-Xrs"), nullptr},
        {const_cast<char*>("-Xmx128m"), nullptr},
        {const_cast<char*>("-XX:+UseSerialGC"), nullptr},
        {const_cast<char*>("-XX:-UsePerfData"), nullptr},
        {const_cast<char*>("-XX:TieredStopAtLevel=1"), nullptr},
    };
    JavaVMInitArgs args{};
    args.version = JNI_VERSION_1_6;
    args.nOptions = static_cast<jint>(options.size());
    args.options = options.data();
    // An option the JVM does not know makes the start fail instead of being skipped quietly, which
    // could otherwise lose the JNI checks unnoticed.
    args.ignoreUnrecognized = JNI_FALSE;

    JavaVM* vm = nullptr;
    JNIEnv* env = nullptr;
    const jint created = JNI_CreateJavaVM(&vm, reinterpret_cast<void**>(&env), &args);
    if (created != JNI_OK) {
        throw std::runtime_error("JNI_CreateJavaVM failed with " + std::to_string(created));
    }
    return vm;
}

// Both parts are needed: "WARNING in native method" counts, while a JVM warning about something
// else does not.
bool isJniWarning(const std::string& line) {
    const bool jni =
        line.find("JNI") != std::string::npos || line.find("native method") != std::string::npos;
    return jni && (line.find("WARNING") != std::string::npos ||
                   line.find("FATAL ERROR") != std::string::npos);
}

// Looked up once and kept as a global reference, because a local one would not outlast its
// LocalRef. The first call needs the JVM to be running.
jclass supportClass() {
    static jclass cls = [] {
        JNIEnv* env = java::env();
        auto local = java::findClass("com.twinsight.testing.JavaTestSupport");
        return static_cast<jclass>(env->NewGlobalRef(local.get()));
    }();
    return cls;
}

jclass sdkClass() {
    static jclass cls = [] {
        JNIEnv* env = java::env();
        auto local = java::findClass("com.velmora.ad.ADManager");
        return static_cast<jclass>(env->NewGlobalRef(local.get()));
    }();
    return cls;
}

}  // namespace

// The static makes later calls return the same VM. If creating it throws, the static stays unset
// and the next call tries again. The VM is attached before the natives are registered, since
// java::env() throws without one.
JavaVM* startTestJvm() {
    static JavaVM* vm = [] {
        JavaVM* created = createJvm();
        java::attachVm(created);
        java::registerNatives();
        return created;
    }();
    return vm;
}

std::string jvmOutput() {
    std::lock_guard lock(outputMutex);
    return captured;
}

void clearJvmOutput() {
    std::lock_guard lock(outputMutex);
    captured.clear();
}

std::vector<std::string> jniWarnings() {
    std::vector<std::string> warnings;
    std::istringstream lines(jvmOutput());
    for (std::string line; std::getline(lines, line);) {
        if (isJniWarning(line)) warnings.push_back(line);
    }
    return warnings;
}

void installTestActivity() {
    java::callStaticVoidMethod(supportClass(), "installActivity", "()V");
}

void clearTestActivity() {
    java::callStaticVoidMethod(supportClass(), "clearActivity", "()V");
}

std::vector<std::string> takeSdkCalls() {
    auto calls = java::callStaticObjectMethod(sdkClass(), "takeCalls", "()[Ljava/lang/String;");
    return java::toStdStrings(static_cast<jobjectArray>(calls.get()));
}

void resetSdkStandIn() {
    java::callStaticVoidMethod(sdkClass(), "reset", "()V");
}

void failNextSdkCall(const std::string& message) {
    java::callStaticVoidMethod(sdkClass(), "failNextCall", "(Ljava/lang/String;)V",
                               java::newString(message));
}

void failNextSdkGetInstance(const std::string& message) {
    java::callStaticVoidMethod(sdkClass(), "failNextGetInstance", "(Ljava/lang/String;)V",
                               java::newString(message));
}

// The JVM has to run before the Java calls that follow. A failure here is fatal, so GoogleTest
// skips the test's body but still calls TearDown.
void JvmTest::SetUp() {
    try {
        startTestJvm();
        resetSdkStandIn();
        installTestActivity();
    } catch (const std::exception& error) {
        GTEST_FAIL() << "cannot prepare the test JVM: " << error.what();
    }
    java::takeMessages();
    java::setPlatformIsAndroid(false);
    // Comes last, so that a test answers only for what the JVM prints after this point.
    clearJvmOutput();
}

void JvmTest::TearDown() {
    // No VM is attached if the JVM failed to start, and java::env() would then throw.
    if (java::vm() != nullptr) {
        JNIEnv* env = java::env();
        if (env->ExceptionCheck()) {
            env->ExceptionDescribe();  // prints and clears it
            ADD_FAILURE() << "a Java exception was left pending";
        }
    }
    for (const std::string& warning : jniWarnings()) ADD_FAILURE() << "JVM: " << warning;
    java::setPlatformIsAndroid(false);
}

}  // namespace ts::testing
