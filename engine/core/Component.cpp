/*
 * Carries out a component's delayed calls and routines. The component keeps the records (invokes_,
 * routines_) while the engine's scheduler keeps the due times, and ids tie the two together. A
 * routine runs inside resumeRoutine up to its next wait, and the kind of wait decides where the
 * scheduler queues it. Stopping only marks a slot; dropFinishedRoutines frees it once it is not
 * running.
 */
#include "engine/core/Component.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Lifecycle.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace rb {

namespace {
// Incremented before use, so ids start at 1 and 0 stays free to mean that no routine started.
RoutineId g_nextRoutineId = 0;
}

Component::~Component() {
  if (liveIndex_ != static_cast<size_t>(-1))
    if (Engine* e = Engine::currentOrNull()) e->lifecycle().Unregister(*this);
}

Transform& Component::transform() const { return go_->transform(); }
const std::string& Component::name() const { return go_->name; }

bool Component::isActiveAndEnabled() const {
  return enabled_ && go_ && go_->isLive() && go_->activeInHierarchy();
}

void Component::setEnabled(bool on) { Lifecycle::SetEnabled(*this, on); }

void Component::Invoke(std::string_view method, float seconds) {
  const InvokeTable* table = invokeTable();
  const InvokeTable::Entry* entry = table ? table->find(method) : nullptr;
  if (!entry) {
    Log::Error(typeName(), ".Invoke: no method named \"", method, "\" can be invoked");
    return;
  }
  Engine* e = Engine::currentOrNull();
  if (!e) return;
  // Zero, negative, NaN and infinite delays become 0, which makes the call due at the current
  // time.
  double delay = std::isfinite(seconds) && seconds > 0 ? seconds : 0.0;
  std::uint64_t id = e->scheduler().newInvokeId();
  // Stores the table's name, not the caller's view, whose text may be gone by the time it is
  // compared. Cancelling erases this record and does not touch the scheduler.
  invokes_.push_back({id, entry->name});
  e->scheduler().scheduleInvoke(*this, *entry, Time::time() + delay, id);
}

void Component::CancelInvoke(std::string_view method) {
  std::erase_if(invokes_, [&](const PendingInvoke& p) { return p.name == method; });
}

void Component::CancelInvoke() { invokes_.clear(); }

bool Component::IsInvoking(std::string_view method) const {
  return std::any_of(invokes_.begin(), invokes_.end(),
                     [&](const PendingInvoke& p) { return p.name == method; });
}

bool Component::IsInvoking() const { return !invokes_.empty(); }

RoutineId Component::StartRoutine(Routine routine) {
  if (!routine.valid()) return 0;
  if (!go_ || !go_->isLive() || !go_->activeInHierarchy()) {
    Log::Error(typeName(), ": a routine cannot start because the object '", go_ ? go_->name : "",
               "' is inactive");
    return 0;
  }
  auto slot = std::make_unique<RoutineSlot>();
  slot->id = ++g_nextRoutineId;
  slot->routine = std::move(routine);
  RoutineId id = slot->id;
  routines_.push_back(std::move(slot));
  // Runs the first stretch at once, so the returned id may belong to a routine that has already
  // finished.
  resumeRoutine(id);
  return id;
}

Component::RoutineSlot* Component::findRoutine(RoutineId id) {
  for (auto& s : routines_)
    if (s->id == id) return s.get();
  return nullptr;
}

void Component::resumeRoutine(RoutineId id) {
  RoutineSlot* slot = findRoutine(id);
  // The running check refuses a nested resume from inside the routine itself: resuming a coroutine
  // that is not suspended is undefined behaviour.
  if (!slot || slot->stopped || slot->running) return;
  auto h = slot->routine.handle();
  auto& promise = h.promise();
  // Cleared so that the wait kind of the previous resumption is not taken for the new one.
  promise.wake = Routine::promise_type::Wake::None;
  slot->running = true;
  h.resume();
  // The slot object is owned by a unique_ptr, so it survives routines started meanwhile.
  slot->running = false;
  if (promise.error) {
    try {
      std::rethrow_exception(promise.error);
    } catch (const std::exception& ex) {
      Engine::logCallbackError(*this, "routine", ex.what());
    } catch (...) {
      Engine::logCallbackError(*this, "routine", "unknown exception");
    }
    slot->stopped = true;
  }
  if (h.done()) slot->stopped = true;
  // True after an error, at the routine's end, or when it was stopped while running; in that last
  // case the slot was left for this call to free.
  if (slot->stopped) {
    dropFinishedRoutines();
    return;
  }
  Engine& e = Engine::current();
  switch (promise.wake) {
    case Routine::promise_type::Wake::Time:
      e.scheduler().scheduleRoutine(*this, id, promise.wakeAt);
      break;
    case Routine::promise_type::Wake::EndOfFrame:
      e.scheduler().scheduleEndOfFrame(*this, id);
      break;
    case Routine::promise_type::Wake::NextFrame:
    case Routine::promise_type::Wake::None:  // an unknown awaiter: try again next frame
      e.scheduler().scheduleNextFrame(*this, id);
      break;
  }
}

void Component::dropFinishedRoutines() {
  // A running slot stays, since destroying a coroutine that is executing is undefined behaviour;
  // resumeRoutine drops it after control returns.
  std::erase_if(routines_, [](const std::unique_ptr<RoutineSlot>& s) { return s->stopped && !s->running; });
}

void Component::StopRoutine(RoutineId id) {
  if (RoutineSlot* s = findRoutine(id)) {
    s->stopped = true;
    dropFinishedRoutines();
  }
}

void Component::StopAllRoutines() {
  for (auto& s : routines_) s->stopped = true;
  dropFinishedRoutines();
}

size_t Component::routineCount() const {
  // A routine stopped from within may still hold a slot here, so stopped ones are left out of the
  // count.
  return static_cast<size_t>(
      std::count_if(routines_.begin(), routines_.end(), [](const auto& s) { return !s->stopped; }));
}

}  // namespace rb
