// A copyable callable of one signature, like std::function, for the engine's tables and waits
// that every controller's headers carry (a field's binder, a method's call, a task's wait
// condition). <functional> is the largest header a controller would otherwise read; this one
// needs only <type_traits> and <utility>. The callable lives on the heap; copies copy it.
#pragma once

#include <cstddef>
#include <stdexcept>
#include <type_traits>
#include <utility>

namespace ts {

template <class Signature>
class Function;

template <class R, class... Args>
class Function<R(Args...)> {
  public:
    Function() noexcept = default;
    Function(std::nullptr_t) noexcept {}
    template <class F, class D = std::decay_t<F>,
              class = std::enable_if_t<!std::is_same_v<D, Function> &&
                                       std::is_invocable_r_v<R, D&, Args...>>>
    Function(F&& f) : target_(new D(std::forward<F>(f))), ops_(&kOps<D>) {}
    Function(const Function& other)
        : target_(other.target_ ? other.ops_->copy(other.target_) : nullptr), ops_(other.ops_) {}
    Function(Function&& other) noexcept
        : target_(std::exchange(other.target_, nullptr)), ops_(other.ops_) {}
    // By value: a copy, a move, a callable or nullptr is made into a Function first.
    Function& operator=(Function other) noexcept {
        std::swap(target_, other.target_);
        std::swap(ops_, other.ops_);
        return *this;
    }
    ~Function() {
        if (target_) ops_->destroy(target_);
    }

    explicit operator bool() const noexcept { return target_ != nullptr; }

    R operator()(Args... args) const {
        if (!target_) throw std::logic_error("an empty ts::Function was called");
        return ops_->call(target_, std::forward<Args>(args)...);
    }

  private:
    struct Ops {
        R (*call)(void*, Args&&...);
        void* (*copy)(const void*);
        void (*destroy)(void*);
    };
    template <class F>
    static constexpr Ops kOps = {
        [](void* f, Args&&... args) -> R {
            return static_cast<R>((*static_cast<F*>(f))(std::forward<Args>(args)...));
        },
        [](const void* f) -> void* { return new F(*static_cast<const F*>(f)); },
        [](void* f) { delete static_cast<F*>(f); },
    };

    void* target_ = nullptr;
    const Ops* ops_ = nullptr;
};

}  // namespace ts
