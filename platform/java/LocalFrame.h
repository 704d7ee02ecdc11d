// A JNI local frame for a scope: every local reference made inside it is freed when it ends,
// whatever the code in between forgot. LocalRefs made inside must not outlive it; hand a result
// out with popKeeping().
#pragma once

#include <jni.h>

#include "platform/java/LocalRef.h"

namespace ts::java {

class LocalFrame {
  public:
    // Room for `capacity` references; throws JavaError when the VM cannot provide it.
    explicit LocalFrame(int capacity = 16);
    ~LocalFrame();
    LocalFrame(const LocalFrame&) = delete;
    LocalFrame& operator=(const LocalFrame&) = delete;

    // Ends the frame early, carrying `ref` over as a new reference in the enclosing frame.
    template <class T>
    LocalRef<T> popKeeping(LocalRef<T>&& ref) {
        requireActive();
        jobject kept = pop(ref.release());
        return LocalRef<T>(env_, static_cast<T>(kept));
    }

  private:
    void requireActive() const;
    jobject pop(jobject keep);

    JNIEnv* env_;
    bool active_ = false;
};

}  // namespace ts::java
