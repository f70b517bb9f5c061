#pragma once

#include <functional>
#include <type_traits>
#include <utility>

// Replaces one GLEW entry point (a function pointer such as __glewBindBuffer) with a handler for
// the lifetime of the object. The handler receives the real entry point first, so it can count,
// record or fake the call and still pass it on to the driver.
template <auto* Slot, typename Fn = std::remove_cvref_t<decltype(*Slot)>>
class GLHook;

template <auto* Slot, typename R, typename... A>
class GLHook<Slot, R (*)(A...)> {
  public:
    using Real = R (*)(A...);
    using Handler = std::function<R(Real, A...)>;

    explicit GLHook(Handler handler) {
        saved_ = *Slot;
        handler_ = std::move(handler);
        *Slot = &call;
    }
    GLHook(const GLHook&) = delete;
    GLHook& operator=(const GLHook&) = delete;
    ~GLHook() {
        *Slot = saved_;
        handler_ = nullptr;
    }

  private:
    static R call(A... args) { return handler_(saved_, args...); }

    static inline Real saved_ = nullptr;
    static inline Handler handler_;
};
