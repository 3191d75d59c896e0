#include "platform/host/drive_letters.h"

#include <cstdint>
#include <string_view>

#include "platform/host/mount_index.h"

namespace platform::host {
namespace {}  // namespace

// Another mount on the same directory or on a directory above it covers this one, unless this
// one was mounted on top of it. The table is not in mount order everywhere, so the parent links
// decide, not the position.
bool IsHiddenMount(const std::vector<MountEntry>& entries, const MountIndex& index, size_t i) {
  const MountEntry& entry = entries[i];
  return index.AnyAtOrAbove(i, [&](size_t other) {
    if (other == i || index.IsAncestor(i, entries[other].mountId))
      return false;
    // On one folder, the mount on top is seen; of two that the links do not order, the later.
    const bool sameFolder = entry.mountPoint == entries[other].mountPoint;
    return !sameFolder || index.IsAncestor(other, entry.mountId) || other > i;
  });
}

HostDrives AssignDriveLetters(const std::vector<MountEntry>& entries, const DrivePins& pins,
                              const DeviceFactsLookup& facts, const MountOnFileLookup& onFile) {
  const MountIndex index(entries);
  // The candidates receive letters in this order: the root first, then table order. Whether a
  // mount is one (storage, not hidden) is found out only for the mounts the letters reach, so
  // that a table of thousands costs no more than its first two dozen candidates and its pins.
  std::vector<size_t> order;
  order.reserve(entries.size());
  for (size_t i = 0; i < entries.size(); ++i) {
    if (entries[i].mountPoint == "/")
      order.push_back(i);
  }
  for (size_t i = 0; i < entries.size(); ++i) {
    if (entries[i].mountPoint != "/")
      order.push_back(i);
  }
  enum : uint8_t { kUnknown, kCandidate, kNone };
  std::vector<uint8_t> candidate(entries.size(), kUnknown);
  const auto isCandidate = [&](size_t i) {
    if (candidate[i] == kUnknown) {
      candidate[i] =
          IsStorageMount(entries[i]) && !IsHiddenMount(entries, index, i) ? kCandidate : kNone;
    }
    return candidate[i] == kCandidate;
  };
  // Whether a mount point is a file is asked only of the mounts that would take a letter.
  const auto isOnFile = [&](size_t i) { return onFile != nullptr && onFile(index, i); };

  HostDrives drives{};
  std::vector<int> letterOf(entries.size(), 0);
  for (int d = 1; d <= 26; ++d) {
    if (!pins.Pinned(d))
      continue;
    for (size_t i : order) {
      if (entries[i].mountPoint == pins.path[d] && letterOf[i] == 0 && isCandidate(i) &&
          !isOnFile(i)) {
        letterOf[i] = d;
        drives[d].present = true;
        drives[d].entry = static_cast<int>(i);
      }
    }
  }
  int next = 3;
  for (size_t i : order) {
    if (letterOf[i] != 0)
      continue;
    while (next <= 26 && (pins.Pinned(next) || drives[next].present)) ++next;
    if (next > 26)
      break;
    if (!isCandidate(i) || isOnFile(i))
      continue;
    letterOf[i] = next;
    drives[next].present = true;
    drives[next].entry = static_cast<int>(i);
  }

  // Kinds, with second mounts told in the same order as the letters were given.
  std::vector<const MountEntry*> owners;
  for (size_t i : order) {
    const int d = letterOf[i];
    if (d == 0)
      continue;
    const MountEntry& entry = entries[i];
    bool second = false;
    for (const MountEntry* owner : owners) {
      if (owner->major == entry.major && owner->minor == entry.minor)
        second = true;
    }
    if (second) {
      drives[d].kind = HostKind::kSecondMount;
    } else {
      owners.push_back(&entry);
      drives[d].kind = KindOfMount(entry, facts(entry.major, entry.minor));
    }
  }
  return drives;
}

}  // namespace platform::host
