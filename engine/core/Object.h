// Identity and lifetime of everything that lives in a scene (objects, their transforms, components).
// Each Object owns a life token; handles (Ref<T>) watch the token and read as absent once the Object is
// gone. A copy of an Object is a new identity with a token of its own.
#pragma once

#include <memory>
#include <stdexcept>
#include <string>

namespace rb {

struct LifeToken {};

class Object {
 public:
  Object() : token_(std::make_shared<LifeToken>()) {}
  Object(const Object&) : token_(std::make_shared<LifeToken>()) {}
  Object& operator=(const Object&) { return *this; }  // identity is never copied
  virtual ~Object() = default;

  const std::shared_ptr<LifeToken>& lifeToken() const { return token_; }

 protected:
  // A Transform shares its GameObject's token, so both expire together.
  void shareTokenWith(const Object& owner) { token_ = owner.token_; }

 private:
  std::shared_ptr<LifeToken> token_;
};

// Thrown when code dereferences a handle whose target is gone; the engine catches it around every
// callback, logs it and carries on, so one missing reference never takes the game down.
class MissingReference : public std::runtime_error {
 public:
  explicit MissingReference(const std::string& what) : std::runtime_error(what) {}
};

}  // namespace rb
