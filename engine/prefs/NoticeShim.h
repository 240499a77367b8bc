// Temporary stand-in for engine/core/Notice.h until it lands on main; delete it then.
#pragma once
#include <string>
#include <vector>

#include "engine/core/Log.h"
namespace rb {
struct Notices {
  static std::vector<std::string>& Store() {
    static std::vector<std::string> v;
    return v;
  }
  static void Post(std::string text) {
    Log::Info("Notice: ", text);
    Store().push_back(std::move(text));
  }
  static std::vector<std::string> History() { return Store(); }
  static void Clear() { Store().clear(); }
};
}  // namespace rb
