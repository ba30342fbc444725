// Update and GetAxisState run every frame and must not allocate.
#include <gtest/gtest.h>

#include "input/devices/dinput_keys.h"
#include "tests/input/vnidex_fixture.h"
#include "tests/support/allocation_counter.h"

namespace {

using VnidexAllocation = VnidexFixture;

TEST_F(VnidexAllocation, ReadsAndTheSignQueryAllocateNothing) {
  script.Joysticks.push_back({.Name = "Pad"});
  TVNIDEX* input = MakeInput();
  script.RecordCalls = false;
  Hold({DIK_RIGHT, DIK_SPACE});
  TVNIDAxisState axes{};
  const long before = AllocationCount();
  for (std::int32_t index : {0, 1, 2, 3}) input->Update(index);
  input->ReadDevice(true, 0);
  input->GetAxisState(axes);
  script.Focus = false;  // the failing read with its second try
  input->Update(0);
  EXPECT_EQ(AllocationCount() - before, 0);
}

}  // namespace
