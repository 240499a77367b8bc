// The record a stand-in SDK keeps of what the game asked of it, for tests and tools: the latest
// kCapacity entries, oldest first. The attract mode plays for days; a record that only grows would
// take the game's memory with it (it grew by kilobytes a battle).
#pragma once

#include <cstddef>
#include <deque>
#include <utility>
#include <vector>

namespace rb::sdk {

template <class Entry>
class Journal {
 public:
  static constexpr size_t kCapacity = 512;

  void Add(Entry entry) {
    if (entries_.size() >= kCapacity) entries_.pop_front();
    entries_.push_back(std::move(entry));
  }
  void Clear() { entries_.clear(); }
  const std::deque<Entry>& entries() const { return entries_; }
  std::vector<Entry> Copy() const { return {entries_.begin(), entries_.end()}; }

 private:
  std::deque<Entry> entries_;
};

}  // namespace rb::sdk
