#include "platform/java/GameMessages.h"

#include <jni.h>

#include <exception>
#include <mutex>
#include <utility>

#include "platform/java/JavaError.h"
#include "platform/java/JavaMailbox.h"
#include "platform/java/JavaVm.h"
#include "platform/java/JniCalls.h"
#include "platform/log/Log.h"

namespace ts::java {

namespace {

std::mutex queueMutex;
std::vector<JavaMessage> queue;

}  // namespace

void postMessage(JavaMessage message) {
    if (JavaMailbox::route(message)) return;
    std::lock_guard lock(queueMutex);
    queue.push_back(std::move(message));
}

std::vector<JavaMessage> takeMessages() {
    std::lock_guard lock(queueMutex);
    return std::exchange(queue, {});
}

}  // namespace ts::java

// Exported under its JNI name as well, so a VM that loads our library can bind it on its own.
extern "C" JNIEXPORT void JNICALL Java_com_twinsight_engine_GameMessages_sendMessage(
    JNIEnv* env, jclass, jstring object, jstring method, jstring text) {
    // Nothing may unwind into the VM: a message that cannot be read is dropped and logged.
    try {
        using ts::java::toStdString;
        ts::java::postMessage(
            {toStdString(env, object), toStdString(env, method), toStdString(env, text)});
    } catch (const std::exception& error) {
        ts::log::error(std::string("dropped a message from Java: ") + error.what());
    } catch (...) {
        ts::log::error("dropped a message from Java");
    }
}

namespace ts::java {

void registerNatives() {
    JNIEnv* e = env();
    LocalRef<jclass> cls = findClass("com.twinsight.engine.GameMessages");
    const JNINativeMethod methods[] = {
        {const_cast<char*>("sendMessage"),
         const_cast<char*>("(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V"),
         reinterpret_cast<void*>(&Java_com_twinsight_engine_GameMessages_sendMessage)},
    };
    const jint registered = e->RegisterNatives(cls.get(), methods, 1);
    throwIfJavaException(e, "RegisterNatives(com/twinsight/engine/GameMessages)");
    if (registered != JNI_OK) throw JavaError("RegisterNatives failed for GameMessages");
}

}  // namespace ts::java
