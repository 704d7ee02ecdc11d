// Checked JNI calls on the calling thread's environment. After every JNI call a pending Java
// exception is cleared and thrown as JavaError with its text, so when a helper returns or
// throws, no Java exception is pending. Results come back owned (LocalRef).
#pragma once

#include <jni.h>

#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/java/LocalRef.h"

namespace ts::java {

// For code that makes JNI calls of its own: when an exception is pending, clears it and throws
// JavaError("<context>: <class>: <message>").
void throwIfJavaException(JNIEnv* env, std::string_view context);

// "com.velmora.ad.ADManager" or "com/velmora/ad/ADManager".
LocalRef<jclass> findClass(std::string_view name);

// May hold null (a field that is not set); only a missing field or a failure throws.
LocalRef<jobject> getStaticObjectField(jclass cls, const char* name, const char* signature);

// UTF-8 in and out; invalid UTF-8 becomes U+FFFD. A null jstring reads as "".
LocalRef<jstring> newString(std::string_view utf8);
std::string toStdString(jstring text);
// The same for native methods, which are handed their thread's environment by the VM.
std::string toStdString(JNIEnv* env, jstring text);
// A Java String[] as UTF-8 strings (null elements read as "").
std::vector<std::string> toStdStrings(jobjectArray strings);

namespace detail {

template <class T>
jobject rawRef(const LocalRef<T>& ref) {
    return ref.get();
}
inline jobject rawRef(jobject ref) {
    return ref;
}

inline jvalue toJvalue(std::nullptr_t) {
    jvalue v;
    v.l = nullptr;
    return v;
}
template <class T>
jvalue toJvalue(const LocalRef<T>& ref) {
    jvalue v;
    v.l = ref.get();
    return v;
}
template <class T>
jvalue toJvalue(T value) {
    jvalue v;
    if constexpr (std::is_convertible_v<T, jobject>) {
        v.l = value;
    } else if constexpr (std::is_same_v<T, bool> || std::is_same_v<T, jboolean>) {
        v.z = value ? JNI_TRUE : JNI_FALSE;
    } else if constexpr (std::is_same_v<T, jbyte>) {
        v.b = value;
    } else if constexpr (std::is_same_v<T, jchar>) {
        v.c = value;
    } else if constexpr (std::is_same_v<T, jshort>) {
        v.s = value;
    } else if constexpr (std::is_same_v<T, jint>) {
        v.i = value;
    } else if constexpr (std::is_same_v<T, jlong>) {
        v.j = value;
    } else if constexpr (std::is_same_v<T, jfloat>) {
        v.f = value;
    } else if constexpr (std::is_same_v<T, jdouble>) {
        v.d = value;
    } else {
        static_assert(sizeof(T) == 0, "no JNI type for this argument");
    }
    return v;
}

enum class Returns { Void, Object, Int };

// `target` is the class for static calls and the object for instance calls.
jvalue call(jobject target, bool isStatic, const char* name, const char* signature, Returns returns,
            const jvalue* args);
LocalRef<jobject> adopt(jobject ref);

}  // namespace detail

// Java arguments may be JNI values (jint, jobject, jstring...), LocalRefs or nullptr, in the
// order of the signature.
template <class Cls, class... Args>
LocalRef<jobject> callStaticObjectMethod(const Cls& cls, const char* name, const char* signature,
                                         const Args&... args) {
    const jvalue values[] = {detail::toJvalue(args)..., jvalue{}};
    return detail::adopt(
        detail::call(detail::rawRef(cls), true, name, signature, detail::Returns::Object, values)
            .l);
}

template <class Cls, class... Args>
void callStaticVoidMethod(const Cls& cls, const char* name, const char* signature,
                          const Args&... args) {
    const jvalue values[] = {detail::toJvalue(args)..., jvalue{}};
    detail::call(detail::rawRef(cls), true, name, signature, detail::Returns::Void, values);
}

template <class Cls, class... Args>
jint callStaticIntMethod(const Cls& cls, const char* name, const char* signature,
                         const Args&... args) {
    const jvalue values[] = {detail::toJvalue(args)..., jvalue{}};
    return detail::call(detail::rawRef(cls), true, name, signature, detail::Returns::Int, values).i;
}

template <class Obj, class... Args>
void callVoidMethod(const Obj& obj, const char* name, const char* signature, const Args&... args) {
    const jvalue values[] = {detail::toJvalue(args)..., jvalue{}};
    detail::call(detail::rawRef(obj), false, name, signature, detail::Returns::Void, values);
}

template <class Obj, class... Args>
LocalRef<jobject> callObjectMethod(const Obj& obj, const char* name, const char* signature,
                                   const Args&... args) {
    const jvalue values[] = {detail::toJvalue(args)..., jvalue{}};
    return detail::adopt(
        detail::call(detail::rawRef(obj), false, name, signature, detail::Returns::Object, values)
            .l);
}

template <class Obj, class... Args>
jint callIntMethod(const Obj& obj, const char* name, const char* signature, const Args&... args) {
    const jvalue values[] = {detail::toJvalue(args)..., jvalue{}};
    return detail::call(detail::rawRef(obj), false, name, signature, detail::Returns::Int, values)
        .i;
}

}  // namespace ts::java
