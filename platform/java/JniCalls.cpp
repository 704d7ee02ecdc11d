/*
 * Wraps raw JNI so that callers work with UTF-8 strings and C++ exceptions. The throwing helpers
 * take the calling thread's JNIEnv, make a JNI call and pass through throwIfJavaException() before
 * the next one, since most JNI functions must not run with an exception pending. Text crosses as
 * UTF-16, because JNI's own UTF functions use a modified UTF-8 that encodes NUL and characters
 * above U+FFFF differently. Method calls of either kind, static or instance, share detail::call().
 */
#include "platform/java/JniCalls.h"

#include <algorithm>
#include <string>

#include "platform/java/JavaError.h"
#include "platform/java/JavaVm.h"
#include "platform/java/LocalFrame.h"

namespace ts::java {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Decodes one code point of UTF-8 at `pos`, advancing it; malformed input yields U+FFFD and
// skips one byte, so nothing the game passes can produce an invalid Java string.
char32_t decodeUtf8(std::string_view text, size_t& pos) {
    // Moves past the lead byte before any check, so every return makes progress and the caller's
    // loop ends.
    const auto lead = static_cast<unsigned char>(text[pos++]);
    if (lead < 0x80) return lead;
    int extra = 0;
    char32_t cp = 0;
    // The smallest code point that needs this length. It rejects overlong forms: C0 80 decodes to
    // 0, which is below 0x80.
    char32_t minimum = 0;
    if ((lead & 0xE0) == 0xC0) {
        extra = 1, cp = lead & 0x1F, minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        extra = 2, cp = lead & 0x0F, minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        extra = 3, cp = lead & 0x07, minimum = 0x10000;
    } else {
        return kReplacement;
    }
    // A sequence cut off by the end of the text is caught before its missing bytes are read.
    if (pos + extra > text.size()) return kReplacement;
    for (int i = 0; i < extra; ++i) {
        const auto next = static_cast<unsigned char>(text[pos + i]);
        if ((next & 0xC0) != 0x80) return kReplacement;
        cp = (cp << 6) | (next & 0x3F);
    }
    pos += extra;
    // Overlong forms, surrogates and values beyond Unicode have the right byte pattern, so the
    // whole sequence is already consumed and becomes a single U+FFFD.
    if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return kReplacement;
    return cp;
}

std::u16string utf8ToUtf16(std::string_view text) {
    std::u16string out;
    // Enough for any input: no sequence yields more UTF-16 units than it has bytes.
    out.reserve(text.size());
    for (size_t pos = 0; pos < text.size();) {
        const char32_t cp = decodeUtf8(text, pos);
        if (cp >= 0x10000) {
            // Splits the value into a surrogate pair: U+1F600 less 0x10000 is 0xF600, giving D83D
            // and DE00.
            out.push_back(static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(cp));
        }
    }
    return out;
}

// Writes one to four bytes, for example U+20AC as E2 82 AC. The code point is not checked here;
// utf16ToUtf8() replaces lone surrogates before calling.
void appendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

std::string utf16ToUtf8(const jchar* units, jsize length) {
    std::string out;
    out.reserve(static_cast<size_t>(length));
    for (jsize i = 0; i < length; ++i) {
        const char32_t unit = units[i];
        // Joins a high surrogate only with a low one right after it: D83D DE00 gives 0x10000 +
        // 0xF400 + 0x200 = U+1F600. The length test comes first so that a high surrogate at the
        // end does not read past the array.
        if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < length && units[i + 1] >= 0xDC00 &&
            units[i + 1] <= 0xDFFF) {
            appendUtf8(out, 0x10000 + ((unit - 0xD800) << 10) + (units[i + 1] - 0xDC00));
            ++i;
        } else if (unit >= 0xD800 && unit <= 0xDFFF) {
            // A surrogate without its partner has no valid UTF-8 form.
            appendUtf8(out, kReplacement);
        } else {
            appendUtf8(out, unit);
        }
    }
    return out;
}

// The counterpart of toStdString() for describing exceptions: a Java failure gives an empty string
// here, where throwing a JavaError would hide the exception being described.
std::string stringOf(JNIEnv* e, jstring text) {
    if (text == nullptr) return {};
    const jsize length = e->GetStringLength(text);
    const jchar* units = e->GetStringChars(text, nullptr);
    if (units == nullptr) {
        // A failed GetStringChars can leave an OutOfMemoryError pending.
        e->ExceptionClear();
        return {};
    }
    std::string out = utf16ToUtf8(units, length);
    e->ReleaseStringChars(text, units);
    return out;
}

// Calls a no-argument String method on `obj`; "" when anything about it fails. Used only while
// describing an exception, so it must not throw or leave a new exception behind.
std::string stringMethod(JNIEnv* e, jobject obj, const char* className, const char* method) {
    std::string out;
    jclass cls = e->FindClass(className);
    if (cls != nullptr) {
        jmethodID id = e->GetMethodID(cls, method, "()Ljava/lang/String;");
        if (id != nullptr) {
            auto text = static_cast<jstring>(e->CallObjectMethod(obj, id));
            if (!e->ExceptionCheck()) out = stringOf(e, text);
            if (text != nullptr) e->DeleteLocalRef(text);
        }
        e->DeleteLocalRef(cls);
    }
    // One clear covers a failed class lookup, method lookup or call; with nothing pending it does
    // nothing.
    e->ExceptionClear();
    return out;
}

// FindClass wants "java/lang/String" where Java code writes "java.lang.String"; names already with
// slashes pass unchanged.
std::string slashed(std::string_view name) {
    std::string out(name);
    std::replace(out.begin(), out.end(), '.', '/');
    return out;
}

}  // namespace

// Turns a pending Java exception into a JavaError and returns at once when there is none. The
// context becomes the start of what().
void throwIfJavaException(JNIEnv* e, std::string_view context) {
    if (!e->ExceptionCheck()) return;
    jthrowable thrown = e->ExceptionOccurred();
    // Must come before the lookups below, which are JNI calls themselves; the local reference in
    // thrown keeps the exception object reachable.
    e->ExceptionClear();

    std::string javaClass = "unknown Java exception";
    std::string javaMessage;
    if (thrown != nullptr) {
        jclass thrownClass = e->GetObjectClass(thrown);
        // The class object is itself an instance of java.lang.Class, so getName is called on it
        // like on any other object.
        std::string name = stringMethod(e, thrownClass, "java/lang/Class", "getName");
        if (!name.empty()) javaClass = std::move(name);
        e->DeleteLocalRef(thrownClass);
        javaMessage = stringMethod(e, thrown, "java/lang/Throwable", "getMessage");
        e->DeleteLocalRef(thrown);
    }
    throw JavaError(std::string(context), std::move(javaClass), std::move(javaMessage));
}

// On a thread attached from native code FindClass uses the system class loader, which on Android
// does not see the app's own classes.
LocalRef<jclass> findClass(std::string_view name) {
    JNIEnv* e = env();
    const std::string path = slashed(name);
    jclass cls = e->FindClass(path.c_str());
    throwIfJavaException(e, "FindClass(" + path + ")");
    if (cls == nullptr) throw JavaError("FindClass(" + path + ") returned no class");
    return LocalRef<jclass>(e, cls);
}

// The signature is a field descriptor such as "Ljava/lang/String;". A field that holds null is no
// error: the result then wraps a null reference.
LocalRef<jobject> getStaticObjectField(jclass cls, const char* name, const char* signature) {
    JNIEnv* e = env();
    if (cls == nullptr) throw JavaError(std::string("static field ") + name + " of a null class");
    const std::string context = std::string("static field ") + name + " " + signature;
    jfieldID field = e->GetStaticFieldID(cls, name, signature);
    throwIfJavaException(e, context);
    if (field == nullptr) throw JavaError(context + ": no such field");
    jobject value = e->GetStaticObjectField(cls, field);
    throwIfJavaException(e, context);
    return LocalRef<jobject>(e, value);
}

LocalRef<jstring> newString(std::string_view utf8) {
    JNIEnv* e = env();
    const std::u16string units = utf8ToUtf16(utf8);
    // Takes an explicit length, so a NUL inside the text does not cut it short.
    jstring text = e->NewString(reinterpret_cast<const jchar*>(units.data()),
                                static_cast<jsize>(units.size()));
    throwIfJavaException(e, "NewString");
    if (text == nullptr) throw JavaError("NewString returned no string");
    return LocalRef<jstring>(e, text);
}

// Null is answered before env() is asked, so it works even with no VM attached.
std::string toStdString(jstring text) {
    return text == nullptr ? std::string() : toStdString(env(), text);
}

// Null gives an empty string, which the caller cannot tell from an empty Java string. Any other
// failure throws JavaError.
std::string toStdString(JNIEnv* e, jstring text) {
    if (text == nullptr) return {};
    const jsize length = e->GetStringLength(text);
    throwIfJavaException(e, "GetStringLength");
    const jchar* units = e->GetStringChars(text, nullptr);
    throwIfJavaException(e, "GetStringChars");
    if (units == nullptr) throw JavaError("GetStringChars returned no characters");
    std::string out = utf16ToUtf8(units, length);
    // The characters belong to the VM until released, so they are converted to our own string
    // first.
    e->ReleaseStringChars(text, units);
    return out;
}

// A null array gives an empty vector. Null elements become empty strings, so indexes still match
// the Java array.
std::vector<std::string> toStdStrings(jobjectArray strings) {
    std::vector<std::string> out;
    if (strings == nullptr) return out;
    JNIEnv* e = env();
    const jsize length = e->GetArrayLength(strings);
    throwIfJavaException(e, "GetArrayLength");
    out.reserve(static_cast<size_t>(length));
    for (jsize i = 0; i < length; ++i) {
        LocalRef<jstring> element(e, static_cast<jstring>(e->GetObjectArrayElement(strings, i)));
        throwIfJavaException(e, "GetObjectArrayElement");
        out.push_back(toStdString(element.get()));
    }
    return out;
}

namespace detail {

// Wraps a raw local reference with this thread's environment. The reference must come from the
// same thread, as JNI local references are not valid on others.
LocalRef<jobject> adopt(jobject ref) {
    return LocalRef<jobject>(env(), ref);
}

// For a static call the target is the class itself, otherwise the object. The arguments and the
// return kind must match the signature: JNI does not check them, and a mismatch is undefined
// behaviour.
jvalue call(jobject target, bool isStatic, const char* name, const char* signature, Returns returns,
            const jvalue* args) {
    JNIEnv* e = env();
    const std::string context = std::string(name) + signature;
    if (target == nullptr) {
        throw JavaError(context + ": called on a null " + (isStatic ? "class" : "object"));
    }

    LocalRef<jclass> ownerClass;
    jclass cls = nullptr;
    if (isStatic) {
        cls = static_cast<jclass>(target);
    } else {
        // Looked up from the object's runtime class, so inherited methods are found as well.
        // ownerClass holds the reference until the call is done.
        ownerClass = LocalRef<jclass>(e, e->GetObjectClass(target));
        throwIfJavaException(e, context);
        cls = ownerClass.get();
    }
    jmethodID method = isStatic ? e->GetStaticMethodID(cls, name, signature)
                                : e->GetMethodID(cls, name, signature);
    throwIfJavaException(e, context);
    if (method == nullptr) throw JavaError(context + ": no such method");

    // Zeroed, so a void call returns a defined value.
    jvalue result{};
    switch (returns) {
        case Returns::Void:
            isStatic ? e->CallStaticVoidMethodA(cls, method, args)
                     : e->CallVoidMethodA(target, method, args);
            break;
        case Returns::Object:
            result.l = isStatic ? e->CallStaticObjectMethodA(cls, method, args)
                                : e->CallObjectMethodA(target, method, args);
            break;
        case Returns::Int:
            result.i = isStatic ? e->CallStaticIntMethodA(cls, method, args)
                                : e->CallIntMethodA(target, method, args);
            break;
    }
    if (e->ExceptionCheck()) {
        // The throw below keeps the result from reaching a caller, so nobody else could release
        // it.
        if (returns == Returns::Object && result.l != nullptr) e->DeleteLocalRef(result.l);
        throwIfJavaException(e, context);
    }
    // For objects this is a raw local reference that the caller has to take over, for instance
    // through adopt().
    return result;
}

}  // namespace detail

}  // namespace ts::java
