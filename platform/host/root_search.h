// Directory searches in the root of a mount, as DOS's find-first and find-next: names matched
// with DOS wildcards without regard to case, only names that are 8.3 names, attributes made from
// the file's mode. The directory is read in a fixed buffer, so a search allocates nothing, and
// every system call is made without the C library (raw_syscalls.h), so that a worker sharing the
// program's memory can run it.
#pragma once

#include <cstdint>

#include "platform/host/mount_point_open.h"
#include "platform/machine/pc.h"

namespace platform::host {

struct RootSearch {
  // The root's descriptor plus one, so that zeroed memory (a new worker's block) holds no search
  // without a write to each search's page; 0: none.
  int fdPlusOne = 0;
  int Fd() const { return fdPlusOne - 1; }
  uint32_t serial = 0;  // 0: no search under way
  char pattern[13] = {};
  uint16_t attributes = 0;
  int position = 0;
  int length = 0;
  alignas(8) char buffer[8192];
};

// One entry of what getdents64 reads.
struct LinuxDirent64 {
  uint64_t inode;
  int64_t offset;
  unsigned short length;
  unsigned char type;
  char name[1];
};

// The DOS attribute of a file of type and permissions `mode`; false for what is no DOS file
// (links, devices and pipes).
bool DosAttributeOf(uint32_t mode, uint8_t& attribute);

// What a DOS search reports of an entry of the root.
struct RootEntryFacts {
  uint8_t attribute = 0;
  uint64_t size = 0;
  uint64_t spaceTaken = 0;  // allocated to it, never more than its size
  int64_t modified = 0;     // seconds since 1970
};

inline constexpr int kNotFoundBySearch = -1;

// The attributes of entries that a search finds only when its mask has them.
inline constexpr uint8_t kSpecialAttributes = kAttrHidden | kAttrSystem | kAttrDirectory;

// Looks at the entry `name` of the open root `fd`: 0 with its facts; a medium error, which ends a
// search that reaches it; or kNotFoundBySearch when no search finds it (it went away since it was
// listed, is not ours to look at, or is no DOS file).
int LookAtRootEntry(int fd, const char* name, RootEntryFacts& facts);

// `name` in upper case into the 8.3 name `to`, cut to fit.
void UpperCaseName(const char* name, char (&to)[13]);

// The name part of a search pattern ("C:\STACVOL.*" gives "STACVOL.*"); null when the pattern
// names anything but the root directory.
const char* RootPatternName(const char* pattern);

// Opens `root`, the mount point of `mount`, for a search of `name` with the attribute mask.
// Returns 0 or an errno value (ENOENT when `root` no longer leads to that mount).
int BeginRootSearch(const char* root, const MountIdentity& mount, const char* name,
                    uint16_t attributes, RootSearch& search);

// The next match into `record`, with the time it was last written in `modified` (seconds since
// 1970). Returns 0, ENOENT when there is none, or another errno value.
int NextRootMatch(RootSearch& search, FindRecord& record, int64_t& modified);

// The record's DOS date and time words for a time in seconds since 1970, in local time.
void SetDosDateAndTime(int64_t modified, FindRecord& record);

void EndRootSearch(RootSearch& search);

// Checks that `root` is a directory that can be read. Returns 0 or an errno value.
int ProbeRoot(const char* root);

}  // namespace platform::host
