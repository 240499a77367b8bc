// Timed routines: C++20 coroutines that read top to bottom like the timeline they implement.
//
//   Routine StartCount() {
//     co_await Wait{1.0};        // one second of scaled game time
//     ...
//     co_await NextFrame{};      // resume in the next frame's routine pass
//     co_await EndOfFrame{};     // resume after this frame has been drawn
//   }
//   StartRoutine(StartCount());  // runs at once up to its first wait
//
// A routine belongs to the component that started it: it dies with the component, stops when the
// component's object is deactivated and on StopAllRoutines().
#pragma once

#include <cstdint>
#include <exception>
#include <utility>

#include "engine/core/compat/Coroutine.h"

namespace rb {

class Routine {
 public:
  struct promise_type {
    enum class Wake { None, Time, NextFrame, EndOfFrame };
    Wake wake = Wake::None;
    double wakeAt = 0;
    std::exception_ptr error;

    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() noexcept {}
    void unhandled_exception() noexcept { error = std::current_exception(); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : h_(h) {}
  Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      if (h_) h_.destroy();
      h_ = std::exchange(o.h_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() {
    if (h_) h_.destroy();
  }

  bool valid() const { return static_cast<bool>(h_); }
  bool done() const { return !h_ || h_.done(); }
  Handle handle() const { return h_; }

 private:
  Handle h_;
};

using RoutineId = std::uint64_t;

// Suspends for a number of seconds of scaled game time (0 or less: until the next frame).
struct Wait {
  double seconds = 0;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept;
  void await_resume() const noexcept {}
};

struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept { h.promise().wake = Routine::promise_type::Wake::NextFrame; }
  void await_resume() const noexcept {}
};

struct EndOfFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept { h.promise().wake = Routine::promise_type::Wake::EndOfFrame; }
  void await_resume() const noexcept {}
};

}  // namespace rb
