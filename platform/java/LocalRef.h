// Owner of one JNI local reference: deleted when the owner goes, so loops that call into Java do
// not fill the thread's local reference table. Belongs to the thread that made it.
#pragma once

#include <jni.h>

#include <utility>

namespace ts::java {

template <class T>
class LocalRef {
  public:
    LocalRef() = default;
    // Takes ownership of `ref` (may be null), a local reference of `env`'s thread.
    LocalRef(JNIEnv* env, T ref) : env_(env), ref_(ref) {}
    ~LocalRef() { reset(); }

    LocalRef(LocalRef&& other) noexcept : env_(other.env_), ref_(other.release()) {}
    LocalRef& operator=(LocalRef&& other) noexcept {
        if (this != &other) {
            reset();
            env_ = other.env_;
            ref_ = other.release();
        }
        return *this;
    }
    LocalRef(const LocalRef&) = delete;
    LocalRef& operator=(const LocalRef&) = delete;

    T get() const { return ref_; }
    explicit operator bool() const { return ref_ != nullptr; }

    // Gives up ownership without deleting the reference.
    T release() { return std::exchange(ref_, nullptr); }

    void reset() {
        if (ref_ != nullptr) env_->DeleteLocalRef(ref_);
        ref_ = nullptr;
    }

    // The same reference seen as a narrower JNI type (jobject -> jstring, jobjectArray...).
    template <class U>
    LocalRef<U> as() && {
        JNIEnv* env = env_;
        return LocalRef<U>(env, static_cast<U>(release()));
    }

  private:
    JNIEnv* env_ = nullptr;
    T ref_ = nullptr;
};

}  // namespace ts::java
