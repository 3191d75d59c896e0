/*
 * Reads a root directory once, through raw system calls, into a fixed table from which file
 * searches are then answered without touching the mount. ListRoot fills the table, and
 * ListingAnswers tells whether it suffices for a search's attribute mask. NextListedMatch then
 * gives one match a call, the caller keeping `position` between calls.
 */
#include "platform/host/root_listing.h"

#include <dirent.h>
#include <sys/syscall.h>

#include <cerrno>
#include <cstring>

#include "platform/host/raw_syscalls.h"
#include "platform/host/root_search.h"
#include "platform/machine/dos_names.h"

namespace platform::host {
namespace {

// Looks at the entry `name` of the root `fd`. False when no search finds it.
bool LookAt(int fd, const char* name, unsigned char type, RootEntry& entry) {
  entry = RootEntry{};
  UpperCaseName(name, entry.name);
  entry.type = type;
  RootEntryFacts facts;
  const int looked = LookAtRootEntry(fd, name, facts);
  if (looked == kNotFoundBySearch)
    return false;
  // An entry whose facts could not be read stays listed; its error comes out only when a search's
  // pattern reaches it.
  entry.error = looked;
  entry.attribute = facts.attribute;
  entry.size = facts.size;
  entry.spaceTaken = facts.spaceTaken;
  entry.modified = facts.modified;
  return true;
}

}  // namespace

void ListRoot(int fd, RootListing& listing) {
  listing.error = 0;
  listing.count = 0;
  listing.full = false;
  listing.hasFolders = false;
  alignas(8) char buffer[8192];
  for (;;) {
    const long got = raw::Sys(SYS_getdents64, fd, buffer, sizeof buffer);
    if (got <= 0) {
      // Zero is the end of the directory and leaves error 0; a result of -5 is stored as 5.
      // Entries read before a failure are kept.
      listing.error = static_cast<int>(-got);
      return;
    }
    for (long position = 0; position < got;) {
      const auto* dirent = reinterpret_cast<const LinuxDirent64*>(buffer + position);
      position += dirent->length;
      // Only 8.3 names can match a pattern; folders are looked at only by searches for them.
      if (!DosNameMatches("*.*", dirent->name))
        continue;
      if (dirent->type == DT_DIR) {
        listing.hasFolders = true;
        continue;
      }
      if (dirent->type != DT_REG && dirent->type != DT_UNKNOWN)
        continue;
      // Tested only when one more candidate turns up, so a root with exactly kEntries of them is
      // not marked full.
      if (listing.count == RootListing::kEntries) {
        listing.full = true;
        return;
      }
      // When no search would find the entry, the count stays and the next one overwrites its slot.
      if (LookAt(fd, dirent->name, dirent->type, listing.entries[listing.count]))
        ++listing.count;
    }
  }
}

bool ListingAnswers(const RootListing& listing, uint16_t attributes) {
  return !listing.full && (!listing.hasFolders || (attributes & kAttrDirectory) == 0);
}

int NextListedMatch(const RootListing& listing, const char* name, uint16_t attributes,
                    int& position, FindRecord& record, int64_t& modified) {
  while (position < listing.count) {
    const RootEntry& entry = listing.entries[position++];
    if (!DosNameMatches(name, entry.name))
      continue;
    if (entry.error != 0)
      return entry.error;
    // Special bits the search did not ask for hide an entry; asking for them hides nothing else.
    if ((entry.attribute & kSpecialAttributes & ~attributes) != 0)
      continue;
    record.attribute = entry.attribute;
    record.size = entry.size;
    record.spaceTaken = entry.spaceTaken;
    modified = entry.modified;
    std::memcpy(record.name, entry.name, sizeof record.name);
    return 0;
  }
  position = listing.count;
  // A failed read of the directory is reported only after the entries that were read have been
  // gone through.
  return listing.error != 0 ? listing.error : ENOENT;
}

}  // namespace platform::host
