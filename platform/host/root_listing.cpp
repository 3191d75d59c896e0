#include "platform/host/root_listing.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>

#include <cctype>
#include <cerrno>
#include <cstring>

#include "platform/dos/dos_names.h"
#include "platform/host/mount_errors.h"
#include "platform/host/raw_syscalls.h"
#include "platform/host/root_search.h"

namespace platform::host {
namespace {

constexpr uint8_t kSpecialAttributes = kAttrHidden | kAttrSystem | kAttrDirectory;

// Looks at the entry `name` of the root `fd`. False when no search finds it: it went away since
// it was listed, is not ours to look at, or is neither a file nor a folder.
bool LookAt(int fd, const char* name, unsigned char type, RootEntry& entry) {
  entry = RootEntry{};
  size_t i = 0;
  for (; name[i] != '\0' && i + 1 < sizeof entry.name; ++i)
    entry.name[i] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[i])));
  entry.name[i] = '\0';
  entry.type = type;
  struct statx info {};
  const long looked = raw::Sys(SYS_statx, fd, name, AT_SYMLINK_NOFOLLOW,
                               STATX_TYPE | STATX_MODE | STATX_SIZE | STATX_MTIME, &info);
  if (looked < 0) {
    entry.error = static_cast<int>(-looked);
    return IsMediumError(entry.error);
  }
  if (!DosAttributeOf(info.stx_mode, entry.attribute))
    return false;
  entry.size = S_ISREG(info.stx_mode) ? info.stx_size : 0;
  entry.modified = info.stx_mtime.tv_sec;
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
      if (listing.count == RootListing::kEntries) {
        listing.full = true;
        return;
      }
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
    if ((entry.attribute & kSpecialAttributes & ~attributes) != 0)
      continue;
    record.attribute = entry.attribute;
    record.size = entry.size;
    modified = entry.modified;
    std::memcpy(record.name, entry.name, sizeof record.name);
    return 0;
  }
  position = listing.count;
  return listing.error != 0 ? listing.error : ENOENT;
}

}  // namespace platform::host
