#pragma once
// Heap allocations made by this process so far (benchmark binaries only).
namespace ba_bench {
long long AllocationCount();
}
