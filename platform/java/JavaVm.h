// Which Java VM the engine talks to and the JNIEnv of the calling thread. On Android the VM comes
// from SDL; on the desktop only tests start one.
#pragma once

#include <jni.h>

namespace ts::java {

// True on Android builds. Tests that host a JVM on the desktop switch it on to run the
// Android-only paths of the game; they reset it to false afterwards.
bool isAndroid();
void setPlatformIsAndroid(bool android);

// The VM every helper uses; nullptr detaches the bridge (helpers then throw JavaError).
void attachVm(JavaVM* vm);
JavaVM* vm();

// The calling thread's environment. A thread that is not yet attached to the VM is attached
// (as "twinsight-native") and detached again when it ends. Throws JavaError without a VM.
JNIEnv* env();

}  // namespace ts::java
