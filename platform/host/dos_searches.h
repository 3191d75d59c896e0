// The DOS searches of a drive's root in progress, tracked two ways: a search answered from the
// pass's listing of the root (the look's listing, kept in its worker's block), and one of the
// live directory, which a listing does not answer, that goes on in the worker that began it.
// A search's handle says which way, and where; its serial tells a search from an older one in
// the same place, which ends when the place is taken again.
#pragma once

#include <array>
#include <cstdint>

#include "platform/host/drive_state.h"
#include "platform/host/live_mount_table.h"
#include "platform/host/mount_workers.h"
#include "platform/host/pass_looks.h"
#include "platform/machine/pc.h"

namespace platform::host {

class DosSearches {
 public:
  DosSearches(MountWorkers& workers, const LiveMountTable& table, PassLooks& looks);

  // Find-first of `name` (a name pattern) with `attributes` in the root of the present drive.
  DriveCall First(int drive, const char* name, uint16_t attributes, FindRecord& record);
  // Find-next of the search `record` holds.
  DriveCall Next(FindRecord& record);

 private:
  // A search of the live directory, in the worker, for what a listing does not answer.
  DriveCall FirstInRoot(int drive, const char* name, uint16_t attributes, FindRecord& record);

  // A search answered from a look's listing of the root.
  struct ListedSearch {
    uint32_t serial = 0;  // 0: none
    DriveLook look;
    char name[13] = {};
    uint16_t attributes = 0;
    int position = 0;
  };
  static constexpr int kListedSearches = 8;
  static constexpr uint32_t kListedHandle = 0x80000000u;

  MountWorkers& workers_;
  const LiveMountTable& table_;
  PassLooks& looks_;
  std::array<ListedSearch, kListedSearches> listed_{};
  int nextListed_ = 0;
  uint32_t nextSerial_ = 1;
  int nextSearch_ = 0;  // the worker's search slot the next live search takes
};

}  // namespace platform::host
