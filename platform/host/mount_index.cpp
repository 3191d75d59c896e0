#include "platform/host/mount_index.h"

namespace platform::host {

MountIndex::MountIndex(const std::vector<MountEntry>& entries)
    : entries_(entries),
      parent_(entries.size(), -1),
      enter_(entries.size(), -1),
      leave_(entries.size(), -1),
      root_(entries.size(), -1),
      before_(entries.size(), -1) {
  const size_t count = entries.size();
  byId_.reserve(count);
  lastAt_.reserve(count);
  for (size_t i = 0; i < count; ++i) {
    if (entries[i].mountId != entries[i].parentId)
      byId_[entries[i].mountId] = i;
    const auto [last, first] = lastAt_.try_emplace(entries[i].mountPoint, static_cast<int>(i));
    if (!first) {
      before_[i] = last->second;
      last->second = static_cast<int>(i);
    }
  }
  // Each entry's children in table order, all in one list: those of entry p are
  // childList[childStart[p]] up to childList[childStart[p + 1]].
  std::vector<int> roots;
  std::vector<int> childStart(count + 1, 0);
  for (size_t i = 0; i < count; ++i) {
    const auto parent = byId_.find(entries[i].parentId);
    if (parent == byId_.end()) {
      roots.push_back(static_cast<int>(i));
    } else {
      parent_[i] = static_cast<int>(parent->second);
      ++childStart[parent->second + 1];
    }
  }
  for (size_t p = 0; p < count; ++p) childStart[p + 1] += childStart[p];
  std::vector<int> childList(static_cast<size_t>(childStart[count]));
  std::vector<int> filled(childStart.begin(), childStart.end() - 1);
  for (size_t i = 0; i < count; ++i) {
    if (parent_[i] >= 0)
      childList[static_cast<size_t>(filled[static_cast<size_t>(parent_[i])]++)] =
          static_cast<int>(i);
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
      const size_t first = static_cast<size_t>(childStart[static_cast<size_t>(node)]);
      const size_t end = static_cast<size_t>(childStart[static_cast<size_t>(node) + 1]);
      if (first + next < end) {
        const int child = childList[first + next++];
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

int MountIndex::LastAt(std::string_view mountPoint) const {
  const auto found = lastAt_.find(mountPoint);
  return found == lastAt_.end() ? -1 : found->second;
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
