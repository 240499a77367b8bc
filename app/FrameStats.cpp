/*
 * Times each frame from OnFrameStart to OnEndOfFrame and keeps every duration; the summary and the
 * logged line are worked out from them on demand.
 */
#include "app/FrameStats.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "engine/core/Log.h"

namespace rb::app {

namespace {

using Clock = std::chrono::steady_clock;
// Set while the program's statics are made, before main: near enough to the process's start.
const Clock::time_point g_processStart = Clock::now();

double nowMs() { return std::chrono::duration<double, std::milli>(Clock::now() - g_processStart).count(); }

// Takes a copy because nth_element reorders it. The rank is rounded to the nearest: of 5 values, p
// 0.5 gives index 2 and p 0.99 gives 4 (3.96 + 0.5, cut), the largest.
double percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0;
  const auto k = static_cast<size_t>(p * static_cast<double>(v.size() - 1) + 0.5);
  std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(k), v.end());
  return v[k];
}

}  // namespace

bool FrameStats::Wanted() { return std::getenv("RAMBASH_FRAME_STATS") != nullptr; }

FrameStats::~FrameStats() { Log::Info(Line()); }

void FrameStats::OnFrameStart() { frameStart_ = nowMs(); }

void FrameStats::OnEndOfFrame() {
  const double end = nowMs();
  // Negative means that no frame has ended yet, so this is set once; summary() shows it as 0 until
  // then.
  if (firstFrameMs_ < 0) firstFrameMs_ = end;
  workMs_.push_back(end - frameStart_);
}

FrameStats::Summary FrameStats::summary() const {
  return {std::max(firstFrameMs_, 0.0), workMs_.size(), percentile(workMs_, 0.5), percentile(workMs_, 0.99)};
}

// The first frame's time stays, as it belongs to the start of the process.
void FrameStats::Reset() { workMs_.clear(); }

std::string FrameStats::Line() const {
  const Summary s = summary();
  char text[160];
  std::snprintf(text, sizeof text,
                "Frame stats: first frame at %.1f ms, %zu frames, work p50 %.2f ms, p99 %.2f ms",
                s.firstFrameMs, s.frames, s.p50Ms, s.p99Ms);
  return text;
}

}  // namespace rb::app
