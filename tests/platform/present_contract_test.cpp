// A backend that trusts the present contract to the letter (when a present names its changes
// since the present it showed last, it copies only those) shows exactly the whole picture after
// every present, however the frames were drawn.
#include "tests/platform/frame_sequence.h"

namespace vorn::plat::test {
namespace {

// How a sequence breaks the contract: the first step after which the window differs from the
// whole picture ("" when it never does).
std::string ContractBroken(const std::vector<Step>& steps) {
  GameDisplay display(Showing::Window, false);
  for (std::size_t i = 0; i < steps.size(); ++i) {
    display.Play(steps[i]);
    const std::string diff = display.Shown().Window().FirstDifference(display.Shown().Picture());
    if (!diff.empty()) return "after step " + std::to_string(i) + " at " + diff;
  }
  return "";
}

// A sprite under the panel's first copy, then the panel alone: the window's two blocks take
// turns, and a frame must not name its changes from a panel its block no longer holds.
TEST(PresentContractTest, APanelOverAnOldDrawingIsShownWhole) {
  const std::vector<Step> steps = {
      {Op::Clear},   {Op::Sprite, 2, 158, 118}, {Op::CopyPanel}, {Op::Present}, {Op::Clear}, {Op::CopyPanel},
      {Op::Present}, {Op::Clear},               {Op::CopyPanel}, {Op::Present}, {Op::Clear}, {Op::CopyPanel},
      {Op::Present},
  };
  EXPECT_EQ(ContractBroken(steps), "");
}

TEST(PresentContractTest, ALiteralBackendShowsTheWholePicture) {
  for (std::uint32_t seed = 1; seed <= Sequences(150); ++seed) {
    const std::vector<Step> steps = RandomSequence(seed, 40);
    if (const std::string broken = ContractBroken(steps); !broken.empty()) {
      const std::vector<Step> shortest = Minimised(steps, ContractBroken);
      ADD_FAILURE() << "seed " << seed << ": " << broken << "\nshortest: " << Describe(shortest) << "\n"
                    << ContractBroken(shortest);
      return;
    }
  }
}

}  // namespace
}  // namespace vorn::plat::test
