// The host bridge on this computer's drives: what starting it costs (mount table, sysfs, the
// first worker), what one call on a mount costs (a round trip to the worker), and the steady
// refresh of the window, with its heap allocations (the target is none).
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <string>

#include "bench/alloc_counter.h"
#include "platform/dos/dos.h"
#include "platform/host/host_pc.h"
#include "platform/machine/current/current_pc.h"
#include "survey/drive_table.h"
#include "survey/scan_drives.h"

namespace {

using platform::host::HostPc;
using platform::host::HostSettings;

std::unique_ptr<HostPc> MakeHost() {
  HostSettings settings;
  std::string error;
  platform::host::LoadHostSettings(settings, error);
  return std::make_unique<HostPc>(std::move(settings));
}

// Reading the mount table and sysfs, and assigning the letters.
void BM_HostStart(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(MakeHost());
}
BENCHMARK(BM_HostStart)->Unit(benchmark::kMicrosecond);

// The first call of a run: the worker process is started.
void BM_HostFirstCall(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    auto host = MakeHost();
    state.ResumeTiming();
    platform::FreeSpaceAnswer answer;
    benchmark::DoNotOptimize(host->FreeSpace(3, answer));
  }
}
BENCHMARK(BM_HostFirstCall)->Unit(benchmark::kMicrosecond);

// Every later call: one round trip to the worker and the statvfs in it.
void BM_HostFreeSpaceCall(benchmark::State& state) {
  auto host = MakeHost();
  platform::FreeSpaceAnswer answer;
  host->FreeSpace(3, answer);
  for (auto _ : state) benchmark::DoNotOptimize(host->FreeSpace(3, answer));
}
BENCHMARK(BM_HostFreeSpaceCall)->Unit(benchmark::kMicrosecond);

// A root search for a volume file that is not there, as both editions make on every drive.
void BM_HostRootSearch(benchmark::State& state) {
  auto host = MakeHost();
  platform::FindRecord record;
  for (auto _ : state) benchmark::DoNotOptimize(host->FindFirst("C:\\STACVOL.*", 0x07, record));
}
BENCHMARK(BM_HostRootSearch)->Unit(benchmark::kMicrosecond);

// The window's steady refresh over this computer's drives.
void BM_HostScanDrivesSteady(benchmark::State& state) {
  ResetDriveTable();
  auto previous = platform::UsePc(MakeHost());
  ScanDrives();
  std::memcpy(DriveTable.PresentBefore, DriveTable.PresentNow, sizeof DriveTable.PresentBefore);
  ScanDrives();
  const uint64_t allocationsBefore = bench::AllocationCount();
  for (auto _ : state) {
    ScanDrives();
    benchmark::DoNotOptimize(ReportLines[1][0]);
  }
  state.counters["allocs_per_scan"] =
      static_cast<double>(bench::AllocationCount() - allocationsBefore) /
      static_cast<double>(state.iterations());
  platform::UsePc(std::move(previous));
  ResetDriveTable();
}
BENCHMARK(BM_HostScanDrivesSteady)->Unit(benchmark::kMicrosecond);

}  // namespace
