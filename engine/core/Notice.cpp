#include "engine/core/Notice.h"

#include <deque>
#include <mutex>
#include <utility>

#include "engine/core/Log.h"

namespace rb {
namespace {
struct NoticeState {
  std::mutex mutex;
  std::vector<std::string> pending;
  std::deque<std::string> history;
};
NoticeState& state() {
  static NoticeState s;
  return s;
}
}  // namespace

void Notices::Post(std::string text) {
  Log::Info("Notice: ", text);
  auto& s = state();
  std::lock_guard lock(s.mutex);
  if (s.pending.size() < 64) s.pending.push_back(text);
  if (s.history.size() >= 256) s.history.pop_front();
  s.history.push_back(std::move(text));
}

std::vector<std::string> Notices::Take() {
  auto& s = state();
  std::lock_guard lock(s.mutex);
  return std::exchange(s.pending, {});
}

std::vector<std::string> Notices::History() {
  auto& s = state();
  std::lock_guard lock(s.mutex);
  return {s.history.begin(), s.history.end()};
}

void Notices::Clear() {
  auto& s = state();
  std::lock_guard lock(s.mutex);
  s.pending.clear();
  s.history.clear();
}

}  // namespace rb
