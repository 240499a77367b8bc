/*
 * Numbers each message and keeps it in two bounded queues behind one mutex: pending, which Take
 * empties for the toasts, and history, which ReadSince filters by number without removing
 * anything. The notice flag decides which readers see an entry.
 */
#include "engine/core/Notice.h"

#include <algorithm>
#include <deque>
#include <mutex>
#include <utility>

#include "engine/core/Log.h"

namespace rb {
namespace {
struct Entry {
  std::uint64_t number;
  std::string text;
  bool notice;  // false: a passing word
};
struct NoticeState {
  std::mutex mutex;
  std::vector<Entry> pending;
  std::deque<Entry> history;
  // Never reset, so that a reader's cursor stays valid across Clear().
  std::uint64_t posted = 0;
  int panelReaders = 0;
};
NoticeState& state() {
  static NoticeState s;
  return s;
}

void add(std::string text, bool notice) {
  Log::Info("Notice: ", text);
  auto& s = state();
  std::lock_guard lock(s.mutex);
  // Numbers start at 1, so a cursor of 0 comes before every entry.
  Entry e{++s.posted, std::move(text), notice};
  // When full, pending turns new messages away, whereas history drops its oldest.
  if (s.pending.size() < 64) s.pending.push_back(e);
  if (s.history.size() >= 256) s.history.pop_front();
  s.history.push_back(std::move(e));
}
}  // namespace

void Notices::Post(std::string text) { add(std::move(text), true); }

void Notices::Toast(std::string text) { add(std::move(text), false); }

std::vector<std::string> Notices::Take() {
  auto& s = state();
  std::lock_guard lock(s.mutex);
  std::vector<std::string> out;
  // Notices held back for a panel are cleared below as well, so they do not toast once it closes.
  for (auto& e : s.pending)
    if (!e.notice || s.panelReaders == 0) out.push_back(std::move(e.text));
  s.pending.clear();
  return out;
}

std::vector<std::string> Notices::ReadSince(std::uint64_t& cursor) {
  auto& s = state();
  std::lock_guard lock(s.mutex);
  std::vector<std::string> out;
  for (const auto& e : s.history)
    if (e.notice && e.number > cursor) out.push_back(e.text);
  // Moves past passing words too, even when nothing was returned.
  cursor = s.posted;
  return out;
}

void Notices::SetPanelReader(bool reading) {
  auto& s = state();
  std::lock_guard lock(s.mutex);
  // A count, so overlapping panels work; the floor of 0 absorbs a panel closing after Clear has
  // reset it.
  s.panelReaders = std::max(0, s.panelReaders + (reading ? 1 : -1));
}

std::vector<std::string> Notices::History() {
  auto& s = state();
  std::lock_guard lock(s.mutex);
  std::vector<std::string> out;
  for (const auto& e : s.history) out.push_back(e.text);
  return out;
}

void Notices::Clear() {
  auto& s = state();
  std::lock_guard lock(s.mutex);
  s.pending.clear();
  s.history.clear();
  s.panelReaders = 0;
}

}  // namespace rb
