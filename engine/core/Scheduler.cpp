/*
 * Holds delayed work in two forms: a queue ordered by due time, and plain lists of routines
 * waiting for the next frame or the end of this one. Entries keep a raw target pointer beside a
 * weak life token, and the token is tested before the target is touched. beginFrame must precede
 * runNextFrame, which only wakes what beginFrame moved into thisFrame_.
 */
#include "engine/core/Scheduler.h"

#include <algorithm>

#include "engine/core/Engine.h"

namespace rb {

namespace {
// Due times are compared with a little slack so that 120 frames of 1/60 s reach a 2-second mark.
constexpr double kSlack = 1e-7;
}  // namespace

// Callers leave seq at 0; the number given here breaks ties between equal due times and lets
// runDue recognise entries added during its pass.
void Scheduler::push(Entry e) {
  e.seq = ++seq_;
  queue_.push(std::move(e));
}

void Scheduler::scheduleInvoke(Component& c, const InvokeTable::Entry& entry, double due, std::uint64_t invokeId) {
  push({due, 0, Kind::Invoke, &c, c.lifeToken(), entry.fn, invokeId});
}

void Scheduler::scheduleRoutine(Component& c, RoutineId id, double due) {
  push({due, 0, Kind::RoutineWake, &c, c.lifeToken(), nullptr, id});
}

void Scheduler::scheduleNextFrame(Component& c, RoutineId id) { nextFrame_.push_back({&c, c.lifeToken(), id}); }
void Scheduler::scheduleEndOfFrame(Component& c, RoutineId id) { endOfFrame_.push_back({&c, c.lifeToken(), id}); }

void Scheduler::scheduleDestroy(GameObject& obj, double due) {
  push({due, 0, Kind::DestroyObject, &obj, obj.lifeToken(), nullptr, 0});
}
void Scheduler::scheduleDestroy(Component& c, double due) {
  push({due, 0, Kind::DestroyComponent, &c, c.lifeToken(), nullptr, 0});
}

void Scheduler::beginFrame() {
  thisFrame_.swap(nextFrame_);
  nextFrame_.clear();
}

void Scheduler::wake(const FrameWake& w) {
  if (w.token.expired()) return;
  w.target->resumeRoutine(w.id);
}

void Scheduler::runDue(double now) {
  const std::uint64_t limit = seq_;
  std::vector<Entry> deferred;
  while (!queue_.empty() && queue_.top().due <= now + kSlack) {
    // Copied and popped before it runs, since the callback may push into the queue and reorder it.
    Entry e = queue_.top();
    queue_.pop();
    // With limit 5, a call that re-schedules itself gets seq 6 and is set aside, so the loop ends.
    if (e.seq > limit) {  // scheduled during this pass: it waits for the next one
      deferred.push_back(std::move(e));
      continue;
    }
    if (e.token.expired()) continue;
    switch (e.kind) {
      case Kind::Invoke: {
        auto* c = static_cast<Component*>(e.target);
        auto it = std::find_if(c->invokes_.begin(), c->invokes_.end(),
                               [&](const Component::PendingInvoke& p) { return p.id == e.id; });
        if (it == c->invokes_.end()) break;  // cancelled
        // Erased before the call, because the callback may change invokes_ and invalidate the
        // iterator.
        c->invokes_.erase(it);
        Engine::Guard(*c, "Invoke", [&] { e.fn(*c); });
        break;
      }
      case Kind::RoutineWake:
        static_cast<Component*>(e.target)->resumeRoutine(e.id);
        break;
      case Kind::DestroyObject:
        Destroy(*static_cast<GameObject*>(e.target));
        break;
      case Kind::DestroyComponent:
        Destroy(*static_cast<Component*>(e.target));
        break;
    }
  }
  // Pushed directly, not through push(), so the entries keep their seq and thus their order.
  for (auto& e : deferred) queue_.push(std::move(e));
}

void Scheduler::runNextFrame() {
  auto due = std::move(thisFrame_);
  thisFrame_.clear();
  for (const auto& w : due) wake(w);
}

void Scheduler::runEndOfFrame() {
  // Routines that wait for the end of the frame again resume at the end of the next one.
  auto due = std::move(endOfFrame_);
  // Resumed routines may append to endOfFrame_, so the loop walks a local list and the member
  // starts empty.
  endOfFrame_.clear();
  for (const auto& w : due) wake(w);
}

void Scheduler::clear() {
  // The seq and invoke id counters run on, so ids handed out earlier are not reused.
  queue_ = {};
  nextFrame_.clear();
  thisFrame_.clear();
  endOfFrame_.clear();
}

}  // namespace rb
