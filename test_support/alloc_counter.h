#pragma once

#include <cstdint>

namespace test_support {

// Heap allocations made through the global operator new since the process started.
// Linking sidecut_alloc_counter replaces operator new to count them.
std::uint64_t allocationCount();

}  // namespace test_support
