// An index over one mount table, so that the questions the lettering asks of every mount cost
// time in proportion to the table rather than its square: which mounts a mount is mounted on (its
// parent chain, by mount ID), and which mounts stand on the folders its mount point lies in (by
// mount point). Container hosts have thousands of mounts, and a stack of hundreds on one folder.
#pragma once

#include <cstddef>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/host/mount_table.h"

namespace platform::host {

class MountIndex {
 public:
  explicit MountIndex(const std::vector<MountEntry>& entries);

  // Whether `ancestorId` is the mount ID of a mount on the parent chain of entry `of`: its parent,
  // its parent's parent, and so on, as long as the table holds them (the last parent ID of the
  // chain counts too, held or not).
  bool IsAncestor(size_t of, int ancestorId) const;

  // Calls `visit(j)` for every entry j whose mount point is entry i's or a folder above it, i
  // included, until `visit` answers true; answers whether one did.
  template <class Visit>
  bool AnyAtOrAbove(size_t i, Visit&& visit) const;

 private:
  // The last entry at `mountPoint`; -1: none.
  int LastAt(std::string_view mountPoint) const;
  bool WalkIsAncestor(size_t of, int ancestorId) const;

  const std::vector<MountEntry>& entries_;
  // Entries by mount ID, the last of a repeated ID; a mount that names itself as its parent is
  // held by no ID (its chain ends there).
  std::unordered_map<int, size_t> byId_;
  std::vector<int> parent_;  // the index of each entry's parent, -1 where the chain ends
  // Depth-first order over the parent links: an ancestor's interval holds its descendants'.
  // Entries whose chain runs in a circle are not reached (-1) and are asked the long way.
  std::vector<int> enter_, leave_, root_;
  // The entries at each mount point, as a chain from the last back to the first: one map entry
  // per mount point and no list of its own, so that a table of thousands of mounts is indexed
  // with a few allocations.
  std::unordered_map<std::string_view, int> lastAt_;
  std::vector<int> before_;  // the entry before it at the same mount point; -1: none
};

template <class Visit>
bool MountIndex::AnyAtOrAbove(size_t i, Visit&& visit) const {
  // The folders a mount point is at or below, as AtOrBelow has it: "/" for every path, each part
  // of the path before a slash, and the path itself.
  const std::string_view path = entries_[i].mountPoint;
  // Each group is visited from its last mount back: of a stack on one folder the top one, which
  // answers for every mount under it, is then met first rather than after all of them.
  const auto visitAll = [&](std::string_view top) {
    for (int j = LastAt(top); j >= 0; j = before_[static_cast<size_t>(j)])
      if (visit(static_cast<size_t>(j)))
        return true;
    return false;
  };
  if (visitAll("/"))
    return true;
  for (size_t slash = path.find('/'); slash != std::string_view::npos;
       slash = path.find('/', slash + 1)) {
    const std::string_view top = path.substr(0, slash);
    if (top != "/" && visitAll(top))
      return true;
  }
  return path != "/" && visitAll(path);
}

}  // namespace platform::host
