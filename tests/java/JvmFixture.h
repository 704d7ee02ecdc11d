// The one JVM of a test process, for tests of the Java bridge and of the game code that calls
// it: started on first use with the compiled bridge classes and stand-ins on its class path,
// -Xcheck:jni on, and everything it prints captured so that a JNI warning fails the test.
//
// Use: link `ts_test_jvm`, include "tests/java/JvmFixture.h", derive the fixture from
// ts::testing::JvmTest (or call startTestJvm() yourself). The class folder is the compile
// definition TS_JAVA_CLASSES_DIR (CMake: ${TS_JAVA_CLASSES_DIR}).
#pragma once

#include <gtest/gtest.h>
#include <jni.h>

#include <string>
#include <vector>

namespace ts::testing {

// Starts the JVM once per process (later calls return the same VM), attaches it to the bridge
// (ts::java::attachVm) and registers the natives of com.twinsight.engine.GameMessages. Throws
// std::runtime_error when the JVM cannot be started.
JavaVM* startTestJvm();

// Everything the JVM printed since the start or the last clear.
std::string jvmOutput();
void clearJvmOutput();
// The lines of jvmOutput() in which -Xcheck:jni complains (a call made with an exception
// pending, local reference growth, a fatal JNI error...).
std::vector<std::string> jniWarnings();

// GameActivity.currentActivity: a stand-in activity, or null.
void installTestActivity();
void clearTestActivity();

// The recording advert SDK stand-in (com.velmora.ad.ADManager): its calls since the last take,
// such as "setListener(activity,Halvorix)", and its reset to a fresh state.
std::vector<std::string> takeSdkCalls();
void resetSdkStandIn();
// The next SDK instance call records itself and throws RuntimeException(message); or the next
// getInstance() throws IllegalStateException(message).
void failNextSdkCall(const std::string& message);
void failNextSdkGetInstance(const std::string& message);

// Starts the JVM; before each test: the SDK stand-in reset, a stand-in activity installed,
// queued Java messages and captured output dropped, platform flag "not Android". After each
// test: fails on a pending Java exception or a JNI warning, then resets the platform flag.
class JvmTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;
};

}  // namespace ts::testing
