// Event<Args...>: the click and change events of widgets and other multicast callbacks.
// Listeners run in the order they were added. A copy of an event carries no listeners: listeners are
// bound at run time by the component that owns the behaviour, never copied along with a template.
// An exception thrown by a listener is logged and the remaining listeners still run.
#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Ref.h"

namespace rb {

using ListenerId = std::uint64_t;

template <class... Args>
class Event {
 public:
  using Listener = std::function<void(Args...)>;

  Event() = default;
  Event(const Event&) {}
  Event& operator=(const Event&) { return *this; }

  ListenerId AddListener(Listener fn) {
    ListenerId id = ++nextId_;
    listeners_.push_back({id, std::move(fn)});
    return id;
  }
  void RemoveListener(ListenerId id) {
    std::erase_if(listeners_, [id](const Entry& e) { return e.id == id; });
  }
  void RemoveAllListeners() { listeners_.clear(); }
  size_t listenerCount() const { return listeners_.size(); }

  void Invoke(Args... args) const {
    // Listeners may add or remove listeners while running; work on a snapshot.
    auto snapshot = listeners_;
    for (auto& e : snapshot) {
      try {
        e.fn(args...);
      } catch (const std::exception& ex) {
        Log::Error("Exception in an event listener: ", ex.what());
      }
    }
  }

 private:
  struct Entry {
    ListenerId id;
    Listener fn;
  };
  std::vector<Entry> listeners_;
  ListenerId nextId_ = 0;
};

// A listener that calls a member of a component and does nothing once the component is gone.
template <class C, class... Args>
auto Bind(C* target, void (C::*method)(Args...)) {
  return [ref = Ref<C>(target), method](Args... args) {
    if (C* c = ref.get()) (c->*method)(args...);
  };
}

}  // namespace rb
