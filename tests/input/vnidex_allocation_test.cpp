// Update and GetAxisState run every frame and must not allocate. This binary counts every
// operator new.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "input/devices/dinput_keys.h"
#include "tests/input/vnidex_fixture.h"

namespace {
std::atomic<long> g_allocations{0};
}  // namespace

void* operator new(std::size_t size) {
  ++g_allocations;
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

using VnidexAllocation = VnidexFixture;

TEST_F(VnidexAllocation, ReadsAndTheSignQueryAllocateNothing) {
  script.Joysticks.push_back({.Name = "Pad"});
  TVNIDEX* input = MakeInput();
  script.RecordCalls = false;
  Hold({DIK_RIGHT, DIK_SPACE});
  TVNIDAxisState axes{};
  const long before = g_allocations;
  for (std::int32_t index : {0, 1, 2, 3}) input->Update(index);
  input->ReadDevice(true, 0);
  input->GetAxisState(axes);
  script.Focus = false;  // the failing read with its second try
  input->Update(0);
  EXPECT_EQ(g_allocations - before, 0);
}

}  // namespace
