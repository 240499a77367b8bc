// Delayed calls by name. Each component class lists the methods that may be invoked by name:
//
//   RB_INVOKE_TABLE(GameController, Component,
//                   RB_METHOD(GameController, ActivatePlayer), RB_METHOD(GameController, LevelComplete))
//
// A derived class names its base so the base's methods stay invokable. Invoke("Unknown", 1) logs an
// error and does nothing.
#pragma once

#include <initializer_list>
#include <string_view>
#include <utility>
#include <vector>

namespace rb {

class Component;

class InvokeTable {
 public:
  using Fn = void (*)(Component&);
  struct Entry {
    std::string_view name;
    Fn fn;
  };
  InvokeTable(const InvokeTable* parent, std::initializer_list<Entry> entries)
      : parent_(parent), entries_(entries) {}

  // The registered entry of that name (its name view points at static storage), or nullptr.
  const Entry* find(std::string_view name) const {
    for (const auto& e : entries_)
      if (e.name == name) return &e;
    return parent_ ? parent_->find(name) : nullptr;
  }

 private:
  const InvokeTable* parent_;
  std::vector<Entry> entries_;
};

template <class T, void (T::*M)()>
void InvokeThunk(Component& c) {
  (static_cast<T&>(c).*M)();
}

}  // namespace rb

#define RB_METHOD(Type, Method) ::rb::InvokeTable::Entry{#Method, &::rb::InvokeThunk<Type, &Type::Method>}

#define RB_INVOKE_TABLE(Type, Base, ...)                                                     \
  static const ::rb::InvokeTable* StaticInvokeTable() {                                     \
    static const ::rb::InvokeTable table(Base::StaticInvokeTable(), {__VA_ARGS__});          \
    return &table;                                                                          \
  }                                                                                         \
  const ::rb::InvokeTable* invokeTable() const override { return StaticInvokeTable(); }
