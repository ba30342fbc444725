// Random frame sequences played twice: on a display whose surfaces skip all the work their
// records allow, and on a twin that defeats every record by reading and rewriting each surface
// whole after every step. Both must show the same window, the same screen and the same pixels
// to every lock. Sequences that once failed are kept as cases, shortened to what fails.
#include "tests/platform/frame_sequence.h"

namespace vorn::plat::test {
namespace {

// How the display and its twin first differ when playing a sequence ("" when they never do).
std::string Difference(Showing showing, const std::vector<Step>& steps) {
  GameDisplay display(showing, false), twin(showing, true);
  const auto differs = [](const char* what, const Image& a, const Image& b) {
    const std::string d = a.FirstDifference(b);
    return d.empty() ? d : std::string(what) + " at " + d;
  };
  for (std::size_t i = 0; i < steps.size(); ++i) {
    Image read, twinRead;
    display.Play(steps[i], &read);
    twin.Play(steps[i], &twinRead);
    std::string d = differs("the window", display.Shown().Window(), twin.Shown().Window());
    // The twin's rewrites of its front buffer show it before the first flip does.
    if (d.empty() && display.Shown().Screen().width)
      d = differs("the screen", display.Shown().Screen(), twin.Shown().Screen());
    if (d.empty()) d = differs("a lock", read, twinRead);
    if (!d.empty()) return "after step " + std::to_string(i) + ", " + d;
  }
  const std::vector<Image> all = display.Surfaces(), twins = twin.Surfaces();
  for (std::size_t i = 0; i < all.size(); ++i)
    if (std::string d = differs("surface", all[i], twins[i]); !d.empty())
      return "at the end, " + std::to_string(i) + " " + d;
  return "";
}

void ExpectAlike(Showing showing, std::uint32_t firstSeed, std::uint32_t seeds, int steps) {
  for (std::uint32_t seed = firstSeed; seed < firstSeed + Sequences(seeds); ++seed) {
    const std::vector<Step> sequence = RandomSequence(seed, steps);
    if (const std::string d = Difference(showing, sequence); !d.empty()) {
      const auto fails = [&](const std::vector<Step>& s) { return Difference(showing, s); };
      const std::vector<Step> shortest = Minimised(sequence, fails);
      ADD_FAILURE() << "seed " << seed << ": " << d << "\nshortest: " << Describe(shortest) << "\n" << fails(shortest);
      return;
    }
  }
}

// Sequences that once showed a difference, as they were found and shortened.
TEST(FrameDifferentialTest, KeptCasesShowAlike) {
  const std::vector<std::vector<Step>> cases = {
      // A drawing under the panel's first copy, cleared while the panel's last copy was kept.
      {{Op::Clear, 0, 0, 0}, {Op::DeviceContext, 0, 176, 128}, {Op::CopyPanel, 0, 0, 0}, {Op::Clear, 0, 0, 0},
       {Op::CopyPanel, 1, 0, 0}},
      {{Op::Clear, 0, 0, 0}, {Op::Stretch, 6, 267, 193}, {Op::CopyPanel, 0, 0, 0}, {Op::Present, 0, 0, 0},
       {Op::Clear, 0, 0, 0}, {Op::Present, 0, 0, 0}, {Op::Clear, 0, 0, 0}, {Op::CopyPanel, 0, 0, 0}},
  };
  for (const Showing showing : {Showing::Window, Showing::FlipChain})
    for (const std::vector<Step>& steps : cases) EXPECT_EQ(Difference(showing, steps), "") << Describe(steps);
}

TEST(FrameDifferentialTest, AWindowShowsWhatATwinWithoutRecordsShows) { ExpectAlike(Showing::Window, 1, 100, 40); }

TEST(FrameDifferentialTest, AFlipChainShowsWhatATwinWithoutRecordsShows) {
  ExpectAlike(Showing::FlipChain, 1000, 25, 40);
}

}  // namespace
}  // namespace vorn::plat::test
