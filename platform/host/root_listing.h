// One listing of a mount's root, read in one go into fixed memory, that answers every DOS search
// of the root made within one survey pass: the names a search can find, in the directory's
// order, each with what a search reports of it. A search run over it finds what a search of the
// live directory (root_search.h) finds at that moment, in the same order, with the same errors.
// Reading it makes every system call without the C library, so that a worker sharing the
// program's memory can read it.
#pragma once

#include <cstdint>

#include "platform/machine/pc.h"

namespace platform::host {

// A regular file (or a name whose type the directory does not give) that a DOS search can find.
struct RootEntry {
  char name[13];  // in upper case
  uint8_t attribute;
  uint8_t type;  // the directory's type of the entry (DT_REG or DT_UNKNOWN)
  int error;     // looking at it failed with a medium error, which ends a search that reaches it
  uint64_t size;
  uint64_t spaceTaken;  // allocated to it, never more than its size
  int64_t modified;     // seconds since 1970
};

struct RootListing {
  static constexpr int kEntries = 256;
  int error = 0;  // opening or reading the root failed after `count` entries; 0: read to its end
  int count = 0;
  // The root held more names than fit, or folders it does not look at: a search that may find
  // folders, or any search once it is full, goes to the live directory instead.
  bool full = false;
  bool hasFolders = false;
  RootEntry entries[kEntries];
};

// Reads the open root directory `fd` into `listing`.
void ListRoot(int fd, RootListing& listing);

// Whether searches with this attribute mask are answered from `listing`.
bool ListingAnswers(const RootListing& listing, uint16_t attributes);

// The next match of `name` (a DOS pattern) with the attribute mask from entry `position` on, into
// `record` and `modified`; `position` moves past it. Returns 0, ENOENT when there is none, or the
// error that ends the search.
int NextListedMatch(const RootListing& listing, const char* name, uint16_t attributes,
                    int& position, FindRecord& record, int64_t& modified);

}  // namespace platform::host
