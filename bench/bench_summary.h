// What the benchmark programs share: registering a body as a benchmark (run back to back, or
// paced as a running game runs it), recording each one's CPU time, and the closing summary of
// our time against a peer's on the same work.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

namespace bench {

// What the library appends to the names of benchmarks that time themselves and run a fixed
// number of times (RegisterPaced); the summary names them without it.
inline constexpr std::string_view kManualTime = "/manual_time";
inline constexpr std::string_view kIterations = "/iterations:";

// Records each benchmark's CPU time per iteration for the summary. CPU time rather than wall
// time: the machines these run on are shared, and time spent descheduled is neither side's.
// A paced benchmark's own time is already the CPU time of its body alone.
class SummaryReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& r : runs) {
      std::string name = r.benchmark_name();
      if (const auto manual = name.find(kManualTime); manual != std::string::npos) {
        name.resize(std::min(manual, name.find(kIterations)));
        times_[name] = r.GetAdjustedRealTime();
      } else {
        times_[name] = r.GetAdjustedCPUTime();
      }
    }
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

// The CPU time the calling thread has used so far.
inline double ThreadCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// Runs the body once a frame of a 60 Hz display, `frames` times: the thread sleeps for about a
// frame before each run, as a game waits for its next frame, so that the body runs as a paced
// frame does, after the core has idled or run others' work, not hot from the run before. Only
// the body's own CPU time is counted.
inline void RegisterPaced(const std::string& name, std::function<void()> body, int frames) {
  benchmark::RegisterBenchmark(name.c_str(),
                               [body = std::move(body)](benchmark::State& state) {
                                 for (auto _ : state) {
                                   std::this_thread::sleep_for(std::chrono::milliseconds(16));
                                   const double start = ThreadCpuSeconds();
                                   body();
                                   benchmark::ClobberMemory();
                                   state.SetIterationTime(ThreadCpuSeconds() - start);
                                 }
                               })
      ->UseManualTime()
      ->Iterations(frames)
      ->Unit(benchmark::kMicrosecond);
}

// One summary line: benchmark "<operation>/<format>/ours" against "<operation>/<format>/<peer>".
struct Comparison {
  std::string operation;
  std::string format;
  std::string peer;  // "SDL2", or a floor such as "memset" or "memcpy"
  double goal;       // wanted speed-up over the peer (a peer at least this much slower), 0: none
  // When set, the line also gives our time against "<floor>/<format>/memset" and ".../memcpy":
  // writing and copying the pixels the frame shows once, the least a frame can cost.
  std::string floor = {};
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
    if (!c.floor.empty())
      for (const char* floor : {"memset", "memcpy"})
        if (const double t = reporter.Time(c.floor + "/" + c.format + "/" + floor); t > 0)
          std::printf("; %s floor %.2f, ours %.1fx it", floor, t, ours / t);
    std::printf("\n");
  }
}

}  // namespace bench
