// What the host bridge holds about each drive letter between calls: the answers of its kind and
// its label, kept for one reading of the mount table, and the look of the current survey pass.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "platform/host/kind_answers.h"
#include "platform/host/mount_table.h"
#include "platform/host/mount_workers.h"
#include "platform/host/volume_label.h"

namespace platform::host {

// This pass's look at a drive: which worker's block holds it, what was asked of it, and which
// questions it has answered.
struct DriveLook {
  MountWorker* worker = nullptr;  // null: none this pass
  int slot = 0;
  uint32_t serial = 0;
  uint8_t posted = 0;  // the parts asked of the worker
  bool probed = false;
  bool measured = false;
  static constexpr int kSearches = 4;
  int searchCount = 0;
  std::array<char[13], kSearches> searchNames{};
  std::array<uint16_t, kSearches> searchAttributes{};
};

struct DriveState {
  // For one reading of the mount table.
  KindAnswers answers{};
  std::string label;  // in its DOS form, once known
  bool labelKnown = false;
  std::string linkLabel;  // found in udev's links
  bool linksRead = false;
  // For the current pass.
  DriveLook look;
  // The drive's free space was asked in this pass: a later look at its label need not measure
  // it again, and lists the root instead, for the searches that follow it.
  bool measured = false;

  // Whether the label of the drive on `mount` is still to be read from its device: it is not
  // known yet, udev's links (looked up here once) do not give it, and the system keeps no links
  // at all.
  bool ProbesDevice(const MountEntry& mount, LabelLinks& links);
};

// Index 1 = A: to 26 = Z:.
using DriveStates = std::array<DriveState, 27>;

}  // namespace platform::host
