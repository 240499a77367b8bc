// Reflection of a component's data model: each component lists its fields, in declaration order, in
// `void reflect(Reflector& r) override { r("health", health); r("maxHealth", maxHealth); ... }`.
// One list serves three uses: the automation `inspect` command (fields as JSON), cloning templates
// (handles inside a copied tree are pointed at the copies) and field assignment from data.
// Supported field types: bool, integers, float, double, std::string, Vec2, Vec3, Color, enums, Ref<T>,
// shared pointers to Asset types, std::vector/std::array of those, and records with a reflect member.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace rb {

class Reflector;

template <class T>
concept ReflectableRecord = requires(T& t, Reflector& r) { t.reflect(r); };

class Reflector {
 public:
  virtual ~Reflector() = default;

  // Leaf kinds: a reflector overrides what it cares about.
  virtual void Bool(std::string_view, bool&) {}
  virtual void Int(std::string_view, long long&) {}
  virtual void Float(std::string_view, double&) {}
  virtual void String(std::string_view, std::string&) {}
  virtual void Vector2(std::string_view, Vec2&) {}
  virtual void Vector3(std::string_view, Vec3&) {}
  virtual void Colour(std::string_view, Color&) {}
  virtual void Handle(std::string_view, RefBase&) {}
  virtual void AssetField(std::string_view, const Asset*) {}
  // Containers: elements are visited with an empty name between begin and end.
  virtual void BeginArray(std::string_view, size_t /*size*/) {}
  virtual void EndArray() {}
  virtual void BeginRecord(std::string_view) {}
  virtual void EndRecord() {}

  template <class T>
  void operator()(std::string_view name, T& v) {
    visit(name, v);
  }

 private:
  void visit(std::string_view n, bool& v) { Bool(n, v); }
  void visit(std::string_view n, std::string& v) { String(n, v); }
  void visit(std::string_view n, Vec2& v) { Vector2(n, v); }
  void visit(std::string_view n, Vec3& v) { Vector3(n, v); }
  void visit(std::string_view n, Color& v) { Colour(n, v); }
  void visit(std::string_view n, RefBase& v) { Handle(n, v); }

  template <class T>
  void visit(std::string_view n, T& v) {
    if constexpr (std::is_enum_v<T>) {
      long long x = static_cast<long long>(v);
      Int(n, x);
      v = static_cast<T>(x);
    } else if constexpr (std::is_integral_v<T>) {
      long long x = v;
      Int(n, x);
      v = static_cast<T>(x);
    } else if constexpr (std::is_floating_point_v<T>) {
      double x = v;
      Float(n, x);
      v = static_cast<T>(x);
    } else if constexpr (std::is_base_of_v<RefBase, T>) {
      Handle(n, v);
    } else if constexpr (ReflectableRecord<T>) {
      BeginRecord(n);
      v.reflect(*this);
      EndRecord();
    } else {
      static_assert(sizeof(T) == 0, "this field type cannot be reflected");
    }
  }
  template <class T>
  void visit(std::string_view n, std::shared_ptr<T>& v) {
    static_assert(std::is_base_of_v<Asset, T>, "only asset pointers can be reflected");
    AssetField(n, v.get());
  }
  template <class T>
  void visit(std::string_view n, std::vector<T>& v) {
    BeginArray(n, v.size());
    if constexpr (std::is_same_v<T, bool>) {
      for (size_t i = 0; i < v.size(); ++i) {
        bool b = v[i];
        Bool({}, b);
        v[i] = b;
      }
    } else {
      for (auto& e : v) visit({}, e);
    }
    EndArray();
  }
  template <class T, size_t N>
  void visit(std::string_view n, std::array<T, N>& v) {
    BeginArray(n, N);
    for (auto& e : v) visit({}, e);
    EndArray();
  }
};

// Points every handle that targets an object of a copied tree at that object's copy.
class RemapReflector final : public Reflector {
 public:
  explicit RemapReflector(const RemapTable& t) : table_(t) {}
  void Handle(std::string_view, RefBase& r) override { r.remap(table_); }

 private:
  const RemapTable& table_;
};

}  // namespace rb
