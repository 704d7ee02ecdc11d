/*
 * Makes exactly one PopLocalFrame for a successful PushLocalFrame, from pop() or else from the
 * destructor, with active_ recording whether that call is still due.
 */
#include "platform/java/LocalFrame.h"

#include "platform/java/JavaError.h"
#include "platform/java/JavaVm.h"
#include "platform/java/JniCalls.h"

namespace ts::java {

LocalFrame::LocalFrame(int capacity) : env_(env()) {
    if (env_->PushLocalFrame(capacity) != 0) {
        throwIfJavaException(env_, "PushLocalFrame");
        throw JavaError("PushLocalFrame failed");
    }
    active_ = true;
}

LocalFrame::~LocalFrame() {
    if (active_) env_->PopLocalFrame(nullptr);
}

void LocalFrame::requireActive() const {
    if (!active_) throw JavaError("LocalFrame popped twice");
}

jobject LocalFrame::pop(jobject keep) {
    // Cleared here so that the destructor does not pop the enclosing frame too.
    active_ = false;
    return env_->PopLocalFrame(keep);
}

}  // namespace ts::java
