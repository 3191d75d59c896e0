// Program instances and their resources: a program hands its resource table over at start, and
// every loader finds the resources through the instance handle it is given.
#include <strings.h>

#include "platform/kernel/kernel.h"

// The address of one of these is the handle itself, so it must stay put; a slot with null
// `entries` is free.
struct InstanceObject {
  const platform::ResourceEntry* entries = nullptr;
  int count = 0;
};

namespace {

constexpr int kMaxInstances = 8;

InstanceObject& Slot(int i) {
  static InstanceObject instances[kMaxInstances];
  return instances[i];
}

// Compares addresses before reading through the handle, so a null or unknown one is refused
// without being dereferenced.
bool IsInstance(HINSTANCE instance) {
  for (int i = 0; i < kMaxInstances; ++i)
    if (instance == &Slot(i))
      return instance->entries != nullptr;
  return false;
}

// A numbered name carries its number in the pointer and has no text behind it, so strcasecmp must
// not see it; a number never matches a text.
bool NameMatches(LPCSTR wanted, LPCSTR name) {
  if (IS_INTRESOURCE(wanted) || IS_INTRESOURCE(name))
    return wanted == name;
  return strcasecmp(wanted, name) == 0;
}

}  // namespace

namespace platform {

HINSTANCE RegisterInstance(const ResourceEntry* entries, int count) {
  if (entries == nullptr || count <= 0)
    return nullptr;
  // Searched before a free slot is taken, so registering a table twice uses one slot; the same
  // table with another count gets its own.
  for (int i = 0; i < kMaxInstances; ++i)
    if (Slot(i).entries == entries && Slot(i).count == count)
      return &Slot(i);
  for (int i = 0; i < kMaxInstances; ++i)
    if (Slot(i).entries == nullptr) {
      Slot(i) = InstanceObject{entries, count};
      return &Slot(i);
    }
  return nullptr;
}

HINSTANCE AnotherCopyInstance() {
  // Kept outside the slots, so IsInstance refuses it and lookups find nothing.
  static InstanceObject another;
  return &another;
}

const void* FindResourceData(HINSTANCE instance, LPCSTR name, UINT type) {
  if (name == nullptr || !IsInstance(instance))
    return nullptr;
  for (int i = 0; i < instance->count; ++i) {
    const ResourceEntry& e = instance->entries[i];
    if (e.type == type && NameMatches(name, e.name))
      return e.data;
  }
  return nullptr;
}

}  // namespace platform
