/*
 * Holds the process-wide VM pointer and gives each thread its own JNIEnv. attachVm() must have
 * stored a VM before env() is called. A thread that env() attaches itself is noted in a
 * thread-local object, whose destructor detaches it when the thread ends.
 */
#include "platform/java/JavaVm.h"

#include <atomic>

#include "platform/java/JavaError.h"

namespace ts::java {

namespace {

#ifdef __ANDROID__
constexpr bool kBuiltForAndroid = true;
#else
constexpr bool kBuiltForAndroid = false;
#endif

std::atomic<bool> platformIsAndroid{kBuiltForAndroid};
std::atomic<JavaVM*> currentVm{nullptr};

// Undoes our own AttachCurrentThread when the thread ends: an attached thread that never
// detaches keeps the VM from shutting down.
struct ThreadAttachment {
    JavaVM* attachedTo = nullptr;
    ~ThreadAttachment() {
        if (attachedTo) attachedTo->DetachCurrentThread();
    }
};
thread_local ThreadAttachment threadAttachment;

}  // namespace

bool isAndroid() {
    return platformIsAndroid.load();
}

void setPlatformIsAndroid(bool android) {
    platformIsAndroid.store(android);
}

void attachVm(JavaVM* vm) {
    currentVm.store(vm);
}

JavaVM* vm() {
    return currentVm.load();
}

JNIEnv* env() {
    JavaVM* javaVm = currentVm.load();
    if (javaVm == nullptr) throw JavaError("no Java VM is attached to the bridge");
    JNIEnv* environment = nullptr;
    const jint state = javaVm->GetEnv(reinterpret_cast<void**>(&environment), JNI_VERSION_1_6);
    // Threads that are already attached, such as Java's own, return here and are not recorded, so
    // we do not detach them.
    if (state == JNI_OK) return environment;
    if (state != JNI_EDETACHED) throw JavaError("the Java VM does not offer JNI 1.6");

    JavaVMAttachArgs args{JNI_VERSION_1_6, const_cast<char*>("twinsight-native"), nullptr};
#ifdef __ANDROID__
    // Android's jni.h declares this parameter as JNIEnv**, the desktop one as void**.
    const jint attached = javaVm->AttachCurrentThread(&environment, &args);
#else
    const jint attached =
        javaVm->AttachCurrentThread(reinterpret_cast<void**>(&environment), &args);
#endif
    if (attached != JNI_OK) throw JavaError("could not attach this thread to the Java VM");
    // Set only after a successful attach, so the destructor undoes nothing but our own.
    threadAttachment.attachedTo = javaVm;
    return environment;
}

}  // namespace ts::java
