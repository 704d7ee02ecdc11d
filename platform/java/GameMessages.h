// Messages from Java to a scene object ("Halvorix", "VideoAdsCallBack", text). Java code on any
// thread calls com.twinsight.engine.GameMessages.sendMessage; the engine takes the queue once a
// frame on its main thread and delivers the messages there. Messages for an engine service's
// mailbox (JavaMailbox) wait there instead.
#pragma once

#include <string>
#include <vector>

namespace ts::java {

struct JavaMessage {
    std::string object;
    std::string method;
    std::string text;

    bool operator==(const JavaMessage&) const = default;
};

// Binds GameMessages.sendMessage to our queue. Call once after attachVm(), on a thread whose
// class loader sees the game's classes (the main thread). Throws JavaError.
void registerNatives();

// Every message queued since the last call, oldest first; thread-safe.
std::vector<JavaMessage> takeMessages();

// Queues a message as if Java had sent it: for engine tests that run without a VM.
void postMessage(JavaMessage message);

}  // namespace ts::java
