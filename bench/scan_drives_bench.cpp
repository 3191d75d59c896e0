// The steady refresh: a scan of a PC whose 24 drives C: to Z: are all present and known, as the
// window runs it every few seconds. Reports heap allocations per scan (the target is none) and
// the machine calls per drive.
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>

#include "bench/alloc_counter.h"
#include "platform/machine/current/current_pc.h"
#include "platform/simulated/simulated_pc.h"
#include "survey/drive_table.h"
#include "survey/scan_drives.h"
#include "tests/support/counting_pc.h"

namespace {

platform::SimMachine TwentyFourHardDisks() {
  platform::SimMachine machine;
  for (char letter = 'C'; letter <= 'Z'; ++letter) {
    platform::SimDrive& drive = machine.Drive(letter);
    drive.label = "DATA";
    drive.bytesPerSector = 512;
    drive.sectorsPerCluster = 64;
    drive.totalClusters = 250000;
    drive.freeClusters = 100000;
    drive.files = {{"CONFIG.SYS", 310}, {"AUTOEXEC.BAT", 200}};
  }
  return machine;
}

void BM_ScanDrivesSteady(benchmark::State& state) {
  ResetDriveTable();
  auto counting = std::make_unique<platform::CountingPc>(
      std::make_unique<platform::SimulatedPc>(TwentyFourHardDisks()));
  platform::CountingPc* pc = counting.get();
  auto previous = platform::UsePc(std::move(counting));

  // The first scan reads every drive's static information; the timed ones find them known.
  ScanDrives();
  std::memcpy(DriveTable.PresentBefore, DriveTable.PresentNow, sizeof DriveTable.PresentBefore);
  pc->ResetCounts();
  const uint64_t allocationsBefore = bench::AllocationCount();

  for (auto _ : state) {
    ScanDrives();
    benchmark::DoNotOptimize(ReportLines[1][0]);
  }

  const double scans = static_cast<double>(state.iterations());
  state.counters["allocs_per_scan"] =
      static_cast<double>(bench::AllocationCount() - allocationsBefore) / scans;
  state.counters["dos_calls_per_drive"] = static_cast<double>(pc->Calls().Total()) / scans / 24.0;

  platform::UsePc(std::move(previous));
  ResetDriveTable();
}

}  // namespace

BENCHMARK(BM_ScanDrivesSteady);
