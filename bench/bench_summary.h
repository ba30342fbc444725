// What the benchmark programs share: registering a body as a benchmark, recording each one's
// CPU time, and the closing summary of our time against a peer's on the same work.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace bench {

// Records each benchmark's CPU time per iteration for the summary. CPU time rather than wall
// time: the machines these run on are shared, and time spent descheduled is neither side's.
class SummaryReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& r : runs) times_[r.benchmark_name()] = r.GetAdjustedCPUTime();
    ConsoleReporter::ReportRuns(runs);
  }
  double Time(const std::string& name) const {
    const auto it = times_.find(name);
    return it == times_.end() ? 0.0 : it->second;
  }

 private:
  std::map<std::string, double> times_;
};

inline void Register(const std::string& name, std::function<void()> body) {
  benchmark::RegisterBenchmark(name.c_str(),
                               [body = std::move(body)](benchmark::State& state) {
                                 for (auto _ : state) {
                                   body();
                                   benchmark::ClobberMemory();
                                 }
                               })
      ->Unit(benchmark::kMicrosecond);
}

// One summary line: benchmark "<operation>/<format>/ours" against "<operation>/<format>/<peer>".
struct Comparison {
  std::string operation;
  std::string format;
  std::string peer;  // "SDL2", or a floor such as "memset" or "memcpy"
  double goal;       // wanted speed-up over the peer (a peer at least this much slower), 0: none
};

// "<op> <fmt>: ours <µs> SDL2 <µs> speed-up <r>x", with whether the goal is met. Against a
// floor the ratio is ours over the floor's (1 = as fast as the floor).
inline void PrintSummary(const SummaryReporter& reporter, const std::vector<Comparison>& comparisons) {
  std::printf("\nSummary (CPU microseconds per operation; speed-up = peer time / our time)\n");
  for (const Comparison& c : comparisons) {
    const double ours = reporter.Time(c.operation + "/" + c.format + "/ours");
    const double peer = reporter.Time(c.operation + "/" + c.format + "/" + c.peer);
    if (ours <= 0 || peer <= 0) continue;  // filtered out on the command line
    const bool isSdl = c.peer == "SDL2";
    // Three decimals below a microsecond, so per-call costs show in nanoseconds.
    const char* line = ours < 1 ? "%s %s: ours %.3f %s %.3f %s %.2fx" : "%s %s: ours %.2f %s %.2f %s %.2fx";
    std::printf(line, c.operation.c_str(), c.format.c_str(), ours, c.peer.c_str(), peer, isSdl ? "speed-up" : "ratio",
                isSdl ? peer / ours : ours / peer);
    if (c.goal > 0) {
      const bool met = peer / ours >= c.goal;
      if (isSdl) std::printf("  (goal >= %.1fx: %s)", c.goal, met ? "met" : "missed");
      else std::printf("  (goal <= %.2fx: %s)", 1 / c.goal, met ? "met" : "missed");
    }
    std::printf("\n");
  }
}

}  // namespace bench
