// Ref<T>: a non-owning handle to a scene Object (GameObject, Transform or Component). It reads as
// absent (false, nullptr) once its target has been destroyed, and dereferencing an absent handle
// throws MissingReference instead of touching freed memory.
#pragma once

#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <unordered_map>

#include "engine/core/Object.h"

namespace rb {

// Maps the objects of a template tree to their clones, so handles inside a copied tree point into the copy.
using RemapTable = std::unordered_map<const Object*, Object*>;

class RefBase {
 public:
  RefBase() = default;
  explicit RefBase(Object* o) { assign(o); }

  Object* object() const { return obj_ && !token_.expired() ? obj_ : nullptr; }
  bool alive() const { return obj_ && !token_.expired(); }
  void reset() {
    obj_ = nullptr;
    token_.reset();
  }
  // Points the handle at the clone of its target when the target is part of the copied tree.
  void remap(const RemapTable& table) {
    if (!obj_) return;
    if (auto it = table.find(obj_); it != table.end()) assign(it->second);
  }
  // Whether this handle may hold the given object (the type check of the concrete Ref<T>).
  virtual bool accepts(const Object* o) const = 0;
  virtual ~RefBase() = default;

 protected:
  RefBase(const RefBase&) = default;
  RefBase& operator=(const RefBase&) = default;
  void assign(Object* o) {
    obj_ = o;
    if (o)
      token_ = o->lifeToken();
    else
      token_.reset();
  }
  Object* obj_ = nullptr;
  std::weak_ptr<LifeToken> token_;
};

template <class T>
class Ref final : public RefBase {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}  // NOLINT(google-explicit-constructor)
  Ref(T* p) : RefBase(upcast(p)) {}  // NOLINT(google-explicit-constructor)
  Ref(T& p) : RefBase(upcast(&p)) {}  // NOLINT(google-explicit-constructor)
  template <class U>
    requires std::is_base_of_v<T, U>
  Ref(const Ref<U>& o) : RefBase(upcast(static_cast<T*>(o.get()))) {}  // NOLINT
  Ref(const Ref&) = default;
  Ref& operator=(const Ref&) = default;

  T* get() const { return static_cast<T*>(object()); }
  T* operator->() const { return &deref(); }
  T& operator*() const { return deref(); }
  explicit operator bool() const { return alive(); }

  bool operator==(const Ref& o) const { return get() == o.get(); }
  bool operator==(const T* p) const { return get() == p; }
  bool operator==(std::nullptr_t) const { return !alive(); }

  bool accepts(const Object* o) const override { return dynamic_cast<const T*>(o) != nullptr; }

 private:
  static Object* upcast(T* p) { return p ? static_cast<Object*>(const_cast<std::remove_const_t<T>*>(p)) : nullptr; }
  T& deref() const {
    T* p = get();
    if (!p) throw MissingReference(std::string("The object of type ") + typeid(T).name() +
                                   " has been destroyed or was never set");
    return *p;
  }
};

}  // namespace rb
