#include "platform/host/mount_index.h"

namespace platform::host {

MountIndex::MountIndex(const std::vector<MountEntry>& entries)
    : entries_(entries),
      parent_(entries.size(), -1),
      enter_(entries.size(), -1),
      leave_(entries.size(), -1),
      root_(entries.size(), -1) {
  for (size_t i = 0; i < entries.size(); ++i) {
    if (entries[i].mountId != entries[i].parentId)
      byId_[entries[i].mountId] = i;
    byMountPoint_[entries[i].mountPoint].push_back(static_cast<int>(i));
  }
  std::vector<std::vector<int>> children(entries.size());
  std::vector<int> roots;
  for (size_t i = 0; i < entries.size(); ++i) {
    const auto parent = byId_.find(entries[i].parentId);
    if (parent == byId_.end()) {
      roots.push_back(static_cast<int>(i));
    } else {
      parent_[i] = static_cast<int>(parent->second);
      children[parent->second].push_back(static_cast<int>(i));
    }
  }
  // Without recursion: a stack of mounts may be thousands deep.
  int clock = 0;
  std::vector<std::pair<int, size_t>> stack;  // entry, next child
  for (int root : roots) {
    stack.push_back({root, 0});
    enter_[root] = clock++;
    root_[root] = root;
    while (!stack.empty()) {
      auto& [node, next] = stack.back();
      if (next < children[node].size()) {
        const int child = children[node][next++];
        enter_[child] = clock++;
        root_[child] = root;
        stack.push_back({child, 0});
      } else {
        leave_[node] = clock++;
        stack.pop_back();
      }
    }
  }
}

const std::vector<int>* MountIndex::At(std::string_view mountPoint) const {
  const auto found = byMountPoint_.find(mountPoint);
  return found == byMountPoint_.end() ? nullptr : &found->second;
}

bool MountIndex::IsAncestor(size_t of, int ancestorId) const {
  if (enter_[of] < 0)
    return WalkIsAncestor(of, ancestorId);
  const auto held = byId_.find(ancestorId);
  if (held == byId_.end()) {
    // An ID the table does not hold can only be where the chain ends: the root's parent.
    return entries_[static_cast<size_t>(root_[of])].parentId == ancestorId;
  }
  const size_t a = held->second;
  return a != of && enter_[a] < enter_[of] && leave_[of] < leave_[a];
}

// The chain followed link by link, at most once round the table: for chains that run in a circle.
bool MountIndex::WalkIsAncestor(size_t of, int ancestorId) const {
  int parent = entries_[of].parentId;
  for (size_t steps = 0; steps <= entries_.size(); ++steps) {
    if (parent == ancestorId)
      return true;
    const auto next = byId_.find(parent);
    if (next == byId_.end())
      return false;
    parent = entries_[next->second].parentId;
  }
  return false;
}

}  // namespace platform::host
