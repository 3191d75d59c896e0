#include "platform/host/drive_letters.h"

#include <string_view>

namespace platform::host {
namespace {

bool AtOrBelow(std::string_view path, std::string_view top) {
  if (top == "/")
    return true;
  return path == top || (path.size() > top.size() && path.compare(0, top.size(), top) == 0 &&
                         path[top.size()] == '/');
}

bool IsAncestor(const std::vector<MountEntry>& entries, const MountEntry& of, int ancestorId) {
  int parent = of.parentId;
  for (size_t steps = 0; steps <= entries.size(); ++steps) {
    if (parent == ancestorId)
      return true;
    const MountEntry* next = nullptr;
    for (const MountEntry& entry : entries) {
      if (entry.mountId == parent && entry.mountId != entry.parentId)
        next = &entry;
    }
    if (next == nullptr)
      return false;
    parent = next->parentId;
  }
  return false;
}

// Another mount on the same directory or on a directory above it covers this one, unless this
// one was mounted on top of it. The table is not in mount order everywhere, so the parent links
// decide, not the position.
bool IsHidden(const std::vector<MountEntry>& entries, size_t index) {
  const MountEntry& entry = entries[index];
  for (size_t other = 0; other < entries.size(); ++other) {
    if (other == index || !AtOrBelow(entry.mountPoint, entries[other].mountPoint))
      continue;
    if (IsAncestor(entries, entry, entries[other].mountId))
      continue;
    // On one folder, the mount on top is seen; of two that the links do not order, the later.
    const bool sameFolder = entry.mountPoint == entries[other].mountPoint;
    if (!sameFolder || IsAncestor(entries, entries[other], entry.mountId) || other > index)
      return true;
  }
  return false;
}

}  // namespace

HostDrives AssignDriveLetters(const std::vector<MountEntry>& entries, const DrivePins& pins,
                              const DeviceFactsLookup& facts) {
  // The candidates in the order they receive letters: the root first, then table order.
  std::vector<size_t> order;
  for (size_t i = 0; i < entries.size(); ++i) {
    if (entries[i].mountPoint == "/" && IsStorageMount(entries[i]) && !IsHidden(entries, i))
      order.push_back(i);
  }
  for (size_t i = 0; i < entries.size(); ++i) {
    if (entries[i].mountPoint != "/" && IsStorageMount(entries[i]) && !IsHidden(entries, i))
      order.push_back(i);
  }

  HostDrives drives{};
  std::vector<int> letterOf(entries.size(), 0);
  for (int d = 1; d <= 26; ++d) {
    if (!pins.Pinned(d))
      continue;
    for (size_t i : order) {
      if (entries[i].mountPoint == pins.path[d] && letterOf[i] == 0) {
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
