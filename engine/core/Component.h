// Component: the base of every behaviour attached to a GameObject. The engine calls, in this order:
//   Awake       once, when the object first becomes active in a live scene
//   OnEnable    each time the component becomes active and enabled
//   Start       once, before the component's first Update or FixedUpdate
//   FixedUpdate every physics step (0.02 s of scaled time), then the physics step and contact callbacks
//   Update, LateUpdate  every frame
//   OnDisable   each time it stops being active and enabled; OnDestroy once, when it is destroyed
// Components on templates (dormant trees) receive no callbacks. Lifecycle.h has the full order, what a
// callback may call and what waits for the end of the frame.
//
// Every concrete component starts its body with RB_COMPONENT(Type), lists its data-model fields in
// reflect() (handles included, so template copies stay wired) and its invokable methods with
// RB_INVOKE_TABLE. A component's copy constructor copies its data model only: delayed calls, routines
// and event listeners are never copied.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Invoke.h"
#include "engine/core/Object.h"
#include "engine/core/Reflect.h"
#include "engine/core/Routine.h"

namespace rb {

class GameObject;
class Transform;
class Collision2D;
class Collider2D;
class Engine;

class Component : public Object {
 public:
  Component() = default;
  Component(const Component& o) : Object(o), enabled_(o.enabled_) {}
  Component& operator=(const Component&) = delete;
  ~Component() override;

  GameObject& gameObject() const { return *go_; }
  Transform& transform() const;
  const std::string& name() const;

  bool enabled() const { return enabled_; }
  void setEnabled(bool on);
  bool isActiveAndEnabled() const;

  template <class T>
  T* GetComponent() const;
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  T* GetComponentInParent() const;

  virtual const char* typeName() const = 0;
  virtual std::unique_ptr<Component> clone() const = 0;
  // The data-model fields in declaration order; see Reflect.h.
  virtual void reflect(Reflector&) {}

  static const InvokeTable* StaticInvokeTable() { return nullptr; }
  virtual const InvokeTable* invokeTable() const { return nullptr; }

  // Delayed calls by registered method name, in scaled time.
  void Invoke(std::string_view method, float seconds);
  void CancelInvoke(std::string_view method);
  void CancelInvoke();
  bool IsInvoking(std::string_view method) const;
  bool IsInvoking() const;

  // Routines: started at once up to their first wait. Returns 0 when it could not start (inactive object).
  RoutineId StartRoutine(Routine routine);
  void StopRoutine(RoutineId id);
  void StopAllRoutines();
  size_t routineCount() const;

  // Engine callbacks.
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  // The engine calls the per-frame callbacks of every component; the base versions mark a class that
  // does not override them, so it is not called again (most components have no Update). An override
  // must not call these base versions.
  virtual void FixedUpdate() { notOverridden_ |= kNoFixedUpdate; }
  virtual void Update() { notOverridden_ |= kNoUpdate; }
  virtual void LateUpdate() { notOverridden_ |= kNoLateUpdate; }
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnCollisionEnter2D(const Collision2D&) {}
  virtual void OnCollisionExit2D(const Collision2D&) {}
  virtual void OnTriggerEnter2D(Collider2D&) {}
  virtual void OnTriggerExit2D(Collider2D&) {}

  bool hasAwoken() const { return awoken_; }
  bool hasStarted() const { return started_; }

 private:
  friend class Lifecycle;  // every callback of the list above, and the state they change
  friend class Scheduler;  // delayed calls and routine wake-ups

  struct RoutineSlot {
    RoutineId id = 0;
    Routine routine;
    bool running = false;
    bool stopped = false;
  };
  struct PendingInvoke {
    std::uint64_t id;
    std::string_view name;
  };

  void resumeRoutine(RoutineId id);
  RoutineSlot* findRoutine(RoutineId id);
  void dropFinishedRoutines();

  GameObject* go_ = nullptr;
  static constexpr std::uint8_t kNoFixedUpdate = 1, kNoUpdate = 2, kNoLateUpdate = 4;
  std::uint8_t notOverridden_ = 0;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool objectActive_ = false;   // its object's activeInHierarchy, beside the flags a frame's pass reads
  bool enabledCalled_ = false;  // OnEnable has run without a matching OnDisable
  bool destroyed_ = false;      // OnDestroy has run
  size_t liveIndex_ = static_cast<size_t>(-1);
  std::vector<std::unique_ptr<RoutineSlot>> routines_;
  std::vector<PendingInvoke> invokes_;
};

}  // namespace rb

// Boilerplate of a concrete component: its type name and its template copy.
#define RB_COMPONENT(Type)                                \
 public:                                                  \
  const char* typeName() const override { return #Type; } \
  std::unique_ptr<::rb::Component> clone() const override { return std::make_unique<Type>(*this); }
