// Assets: things loaded from files or data that live outside the scene graph and are shared by reference
// (sprites, audio clips, data assets). A data asset (garage records, flags, roster) lives for the whole
// process, as the game shares it between scenes; DataAssets keeps them by name.
#pragma once

#include <map>
#include <memory>
#include <string>

namespace rb {

class Asset {
 public:
  virtual ~Asset() = default;
  // The file the asset came from, or a name for data assets; shown by `inspect`.
  std::string path;
};

template <class T>
using AssetPtr = std::shared_ptr<T>;

// Process-wide registry of data assets by name.
class DataAssets {
 public:
  template <class T>
  static std::shared_ptr<T> Get(const std::string& name) {
    auto& m = table();
    if (auto it = m.find(name); it != m.end()) return std::dynamic_pointer_cast<T>(it->second);
    return nullptr;
  }
  // Returns the asset registered under the name, creating it on first use.
  template <class T>
  static std::shared_ptr<T> GetOrCreate(const std::string& name) {
    auto& slot = table()[name];
    if (!slot) {
      auto a = std::make_shared<T>();
      a->path = name;
      slot = a;
    }
    return std::dynamic_pointer_cast<T>(slot);
  }
  static void Put(const std::string& name, std::shared_ptr<Asset> a) {
    if (a) a->path = name;
    table()[name] = std::move(a);
  }
  static void Clear() { table().clear(); }

 private:
  static std::map<std::string, std::shared_ptr<Asset>>& table() {
    static std::map<std::string, std::shared_ptr<Asset>> t;
    return t;
  }
};

}  // namespace rb
