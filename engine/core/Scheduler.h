// The scheduler of delayed calls, routine wake-ups and delayed destroys. Entries due at the same time
// run in the order they were scheduled; an entry scheduled while the queue runs waits for the next pass,
// so a call that re-schedules itself with no delay cannot spin a frame forever.
#pragma once

#include <cstdint>
#include <memory>
#include <queue>
#include <string_view>
#include <vector>

#include "engine/core/Invoke.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace rb {

class Component;
class GameObject;

class Scheduler {
 public:
  enum class Kind : std::uint8_t { Invoke, RoutineWake, DestroyObject, DestroyComponent };

  void scheduleInvoke(Component& c, const InvokeTable::Entry& e, double due, std::uint64_t invokeId);
  void scheduleRoutine(Component& c, RoutineId id, double due);
  void scheduleNextFrame(Component& c, RoutineId id);
  void scheduleEndOfFrame(Component& c, RoutineId id);
  void scheduleDestroy(GameObject& obj, double due);
  void scheduleDestroy(Component& c, double due);

  // Takes the routines waiting for "next frame" now, so that those queued later in this frame wait for
  // the next one.
  void beginFrame();
  void runDue(double now);
  void runNextFrame();
  void runEndOfFrame();

  size_t pendingCount() const { return queue_.size(); }
  std::uint64_t newInvokeId() { return ++invokeIds_; }
  void clear();

 private:
  struct Entry {
    double due;
    std::uint64_t seq;
    Kind kind;
    Object* target;
    std::weak_ptr<LifeToken> token;
    InvokeTable::Fn fn = nullptr;
    std::uint64_t id = 0;  // invoke id or routine id
  };
  struct Later {
    bool operator()(const Entry& a, const Entry& b) const {
      return a.due != b.due ? a.due > b.due : a.seq > b.seq;
    }
  };
  struct FrameWake {
    Component* target;
    std::weak_ptr<LifeToken> token;
    RoutineId id;
  };
  void push(Entry e);
  static void wake(const FrameWake& w);

  std::priority_queue<Entry, std::vector<Entry>, Later> queue_;
  std::vector<FrameWake> nextFrame_, thisFrame_, endOfFrame_;
  std::uint64_t seq_ = 0;
  std::uint64_t invokeIds_ = 0;
};

}  // namespace rb
