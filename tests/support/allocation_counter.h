// Counts the allocations of the test program it is linked into (through a replaced global
// operator new), so a test can show that a per-frame path allocates nothing. Link the target
// vorn_allocation_counter into the test program to use it.
#pragma once

long AllocationCount();
