// FxPool: objects of one kind of effect made when the scene is built and handed out again and again, so
// that showing an effect never creates an object (nor rasterises a picture: the scene's pictures are
// prepared when it loads). Take() gives a resting one, or when all are busy the one handed out longest
// ago, which simply starts over.
//
//   FxPool<FxTween> bursts;  bursts.Add(tween);  ...  if (FxTween* t = bursts.Take()) t->Play(at, 0);
#pragma once

#include <vector>

#include "engine/core/Core.h"

namespace rb::game {

template <class T>
class FxPool {
 public:
  void Add(T& item) { items_.emplace_back(&item); }
  size_t size() const { return items_.size(); }
  const std::vector<Ref<T>>& items() const { return items_; }

  T* Take() {
    const size_t n = items_.size();
    for (size_t i = 0; i < n; ++i) {
      const size_t k = (next_ + i) % n;
      T* item = items_[k].get();
      if (item && !item->gameObject().activeSelf()) return handOut(k);
    }
    return n ? handOut(next_ % n) : nullptr;
  }

 private:
  T* handOut(size_t k) {
    next_ = (k + 1) % items_.size();
    return items_[k].get();
  }
  std::vector<Ref<T>> items_;
  size_t next_ = 0;
};

}  // namespace rb::game
