/*
 * Builds a JSON tree from a component's fields. ReflectToJson passes a JsonReflector to the
 * component's reflect, which calls back once per field; plain values are written into the
 * container on top of a stack, and Begin and End calls push and pop nested ones. References to
 * objects are written as hierarchy paths, so the output never follows them into other objects.
 */
#include "engine/automation/JsonReflector.h"

#include <vector>

#include "engine/core/GameObject.h"

namespace rb::automation {

namespace {

using json = Json;

class JsonReflector final : public Reflector {
 public:
  // stack_ points into this same object, so a reflector must not be copied or moved while in use.
  JsonReflector() : stack_{&root_} {}
  json take() { return std::move(root_); }

  void Bool(std::string_view n, bool& v) override { put(n, v); }
  void Int(std::string_view n, long long& v) override { put(n, v); }
  void Float(std::string_view n, double& v) override { put(n, v); }  // NaN and infinities print as null
  void String(std::string_view n, std::string& v) override { put(n, v); }
  void Vector2(std::string_view n, Vec2& v) override { put(n, json::array({v.x, v.y})); }
  void Vector3(std::string_view n, Vec3& v) override { put(n, json::array({v.x, v.y, v.z})); }
  void Colour(std::string_view n, Color& c) override {
    put(n, json{{"r", c.r}, {"g", c.g}, {"b", c.b}, {"a", c.a}});
  }
  void Handle(std::string_view n, RefBase& r) override { put(n, HandleTarget(r)); }
  void AssetField(std::string_view n, const Asset* a) override { put(n, a ? json(a->path) : json(nullptr)); }
  void BeginArray(std::string_view n, size_t) override { push(n, json::array()); }
  void EndArray() override { pop(); }
  void BeginRecord(std::string_view n) override { push(n, json::object()); }
  void EndRecord() override { pop(); }

 private:
  json& slot(std::string_view n) {
    json& top = *stack_.back();
    // Array elements are appended and their name is ignored; in an object, a repeated name
    // overwrites the earlier value.
    if (top.is_array()) {
      top.push_back(nullptr);
      return top.back();
    }
    return top[std::string(n)];
  }
  void put(std::string_view n, json v) { slot(n) = std::move(v); }
  void push(std::string_view n, json empty) {
    json& s = slot(n);
    s = std::move(empty);
    stack_.push_back(&s);
  }
  void pop() {
    // The root always stays, so back() in slot is valid even after an extra End call.
    if (stack_.size() > 1) stack_.pop_back();
  }

  json root_ = json::object();
  // Pointers into root_: stable, since a container is only appended to while it is the top.
  std::vector<json*> stack_;
};

}  // namespace

json HandleTarget(const RefBase& ref) {
  Object* o = ref.object();
  if (!o) return nullptr;
  if (auto* g = dynamic_cast<GameObject*>(o)) return g->path();
  if (auto* t = dynamic_cast<Transform*>(o)) return t->gameObject().path();
  if (auto* c = dynamic_cast<Component*>(o)) return c->gameObject().path();
  return nullptr;
}

json ReflectToJson(Component& component) {
  JsonReflector r;
  component.reflect(r);
  return r.take();
}

}  // namespace rb::automation
