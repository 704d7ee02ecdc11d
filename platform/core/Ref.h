// Weak handles to scene objects and their components: they read as empty once the object is
// destroyed, so game code can keep references across frames without dangling pointers.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <typeinfo>

namespace ts {

class Object;

struct ObjectHandle {
    uint32_t index = 0;
    uint32_t generation = 0;
    uint32_t world = 0;  // which engine instance made it; 0 never names a live object

    friend bool operator==(ObjectHandle, ObjectHandle) = default;
};

// True while the object behind the handle exists and is not marked for destruction.
bool isAlive(ObjectHandle handle);

// Thrown by a call through an empty handle; the engine logs it and ends only the current call.
class NullRefError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

[[noreturn]] void throwNullRef(const char* typeName);

template <class T>
class Ref {
  public:
    using element_type = T;
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target);  // defined in Object.h, which knows how to find a target's object

    T* get() const { return ptr_ != nullptr && isAlive(handle_) ? ptr_ : nullptr; }
    explicit operator bool() const { return get() != nullptr; }
    T* operator->() const {
        T* p = get();
        if (p == nullptr) throwNullRef(typeid(T).name());
        return p;
    }
    T& operator*() const { return *operator->(); }
    bool operator==(const Ref& other) const { return get() == other.get(); }
    bool operator==(const T* other) const { return get() == other; }
    ObjectHandle handle() const { return handle_; }
    void reset() { *this = Ref(); }

  private:
    ObjectHandle handle_;
    T* ptr_ = nullptr;
};

}  // namespace ts
