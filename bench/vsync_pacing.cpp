// Frame pacing of a windowed program with VsyncAtWindowed, as the game runs it: a frame timer
// of 1 ms, each frame a changed rectangle drawn into the back buffer, Flip, Clear. After the
// first second it records when each Flip returns, and after FRAMES frames it prints the
// intervals between them as a histogram around the display's period and ends. Run it under X:
// with the Present extension the flips wait for the server's vertical blank; with
// VORN_NO_PRESENT=1 the library's timed wait is used instead (bench/vsync_pacing.sh runs both).
// With WORK_MS each frame first works that long (a busy loop), as a program late for the blank:
// a flip must then wait for the next blank only, not one more.
//   vsync_pacing [FRAMES] [WORK_MS]
#include <vorn/vorn.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <numeric>
#include <vector>

using Clock = std::chrono::steady_clock;

class TPacingForm : public TForm {
 public:
  explicit TPacingForm(TComponent* AOwner) : TForm(AOwner) {}
  TVorn* Vorn1 = nullptr;
  TTimer* Timer1 = nullptr;
  std::size_t Frames = 600;
  double WorkMs = 0;

  void Timer1Timer(TObject*) {
    for (const auto end = Clock::now() + std::chrono::duration<double, std::milli>(WorkMs); Clock::now() < end;) {
    }
    const int x = int(Count % 600);
    Vorn1->BackBuffer->FillRect(Rect(x, 100, x + 40, 140), Vorn1->BackBuffer->ColorMatch(RGB(255, 200, 0)));
    Vorn1->Flip();
    Vorn1->Clear();
    if (++Count <= 60) return;  // start-up is not the running program
    Returns.push_back(Clock::now());
    if (Returns.size() > Frames) {
      Report();
      Application.Terminate();
      Timer1->SetEnabled(false);
    }
  }

 private:
  void Report() const {
    std::vector<double> ms;
    for (std::size_t i = 1; i < Returns.size(); ++i)
      ms.push_back(std::chrono::duration<double, std::milli>(Returns[i] - Returns[i - 1]).count());
    const double period = 1000.0 / 60.0;
    // Bins of 0.5 ms from the period, the outer ones open.
    std::array<int, 9> bins{};
    int within = 0;
    for (double m : ms) {
      const double off = m - period;
      within += std::abs(off) <= 1.0;
      bins[std::size_t(std::clamp(int(std::floor(off / 0.5)) + 4, 0, 8))]++;
    }
    const char* labels[] = {"< -1.5", "-1.5..-1", "-1..-0.5", "-0.5..0", "0..0.5", "0.5..1", "1..1.5", "1.5..2", ">= 2"};
    std::printf("%zu intervals, mean %.3f ms (period %.3f ms)\n", ms.size(),
                std::accumulate(ms.begin(), ms.end(), 0.0) / double(ms.size()), period);
    for (std::size_t b = 0; b < bins.size(); ++b)
      std::printf("  %-9s ms from the period: %5d  %5.1f %%\n", labels[b], bins[b], 100.0 * bins[b] / double(ms.size()));
    std::printf("within 1 ms of the period: %.1f %%\n", 100.0 * within / double(ms.size()));
  }
  std::size_t Count = 0;
  std::vector<Clock::time_point> Returns;
};

TPacingForm* PacingForm = nullptr;

namespace {

const bool registered = [] {
  RegisterComponentClass<TPacingForm>("TPacingForm", "TForm")
      .Description(R"(object PacingForm: TPacingForm
  Caption = 'VSYNC PACING'
  ClientWidth = 640
  ClientHeight = 480
  BorderStyle = bsSingle
  object Vorn1: TVorn
  end
  object Timer1: TTimer
    Interval = 1
    OnTimer = Timer1Timer
  end
end
)",
                   "pacing_form.dfm")
      .Field("Vorn1", &TPacingForm::Vorn1)
      .Field("Timer1", &TPacingForm::Timer1)
      .Method("Timer1Timer", &TPacingForm::Timer1Timer);
  return true;
}();

}  // namespace

int main(int argc, char** argv) {
  try {
    Application.Initialize();
    Application.CreateForm(PacingForm);
    if (argc > 1) PacingForm->Frames = std::size_t(std::max(10, std::atoi(argv[1])));
    if (argc > 2) PacingForm->WorkMs = std::max(0.0, std::atof(argv[2]));
    Application.Run();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "vsync_pacing: %s\n", e.what());
    return 1;
  }
  return 0;
}
