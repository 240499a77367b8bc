// Shared pieces of the benchmark suites: the figures `./run bench` puts in its table (see
// tools/bench_report.py for the counters' meaning), percentiles, and the process's resident memory.
//
//   Figures f(state);
//   f.Row("", "us").Value(ours).Baseline(box2d).BudgetRatio(1.2);
//   f.Row("p99", "us").Value(p99).BudgetMax(2000);
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace rb::bench {

class Figures {
 public:
  explicit Figures(benchmark::State& state) : state_(state) {}
  ~Figures() { state_.SetLabel(label_); }
  Figures(const Figures&) = delete;
  Figures& operator=(const Figures&) = delete;

  // Starts a row: "" is the benchmark's own, another name adds "<benchmark>/<name>" to the table.
  Figures& Row(const std::string& name, const std::string& unit) {
    prefix_ = name.empty() ? "" : name + ".";
    if (!label_.empty()) label_ += ' ';
    label_ += prefix_ + "unit=" + unit;
    return *this;
  }
  Figures& Value(double v) { return Set("value", v); }
  Figures& Baseline(double v) { return Set("baseline", v); }
  Figures& Ratio(double v) { return Set("ratio", v); }
  Figures& BudgetMax(double v) { return Set("budget_max", v); }
  Figures& BudgetMin(double v) { return Set("budget_min", v); }
  Figures& BudgetRatio(double v) { return Set("budget_ratio", v); }
  // The growth exponent this series of sizes may reach, when its work grows faster than linearly by its
  // nature (the report's default is 1.1).
  Figures& ScalingMax(double v) { return Set("scaling_max", v); }

 private:
  Figures& Set(const char* key, double v) {
    state_.counters[prefix_ + key] = v;
    return *this;
  }
  benchmark::State& state_;
  std::string prefix_;
  std::string label_;
};

// The p-th fraction (0.5 = median) of the samples; 0 for none.
inline double Percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0.0;
  const size_t k = std::min(v.size() - 1, static_cast<size_t>(p * static_cast<double>(v.size())));
  std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(k), v.end());
  return v[k];
}
inline double Median(std::vector<double> v) { return Percentile(std::move(v), 0.5); }

// A line "<key>: <n> kB" of /proc/self/status, in MB; 0 when it cannot be read.
inline double StatusMegabytes(const char* key) {
  std::ifstream in("/proc/self/status");
  std::string line;
  const std::string prefix = std::string(key) + ":";
  while (std::getline(in, line))
    if (line.rfind(prefix, 0) == 0) return std::stod(line.substr(prefix.size())) / 1024.0;
  return 0.0;
}
inline double ResidentMegabytes() { return StatusMegabytes("VmRSS"); }
inline double PeakResidentMegabytes() { return StatusMegabytes("VmHWM"); }
// Starts the peak over from the current size, so that one process can measure several runs.
inline void ResetPeakResident() {
  if (std::FILE* f = std::fopen("/proc/self/clear_refs", "w")) {
    std::fputs("5", f);
    std::fclose(f);
  }
}

}  // namespace rb::bench
