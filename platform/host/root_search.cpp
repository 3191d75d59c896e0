/*
 * Runs a search of a mount's root straight from getdents64 records. BeginRootSearch opens the root
 * and stores the pattern, the mask and an empty buffer window; NextRootMatch resumes where the
 * last call stopped, refills the buffer when it is used up, and filters by name, by listed type
 * and then by what LookAtRootEntry finds. The descriptor stays open between calls until
 * EndRootSearch. BeginRootSearch ends the previous search first, so the struct must be zeroed or
 * hold a real one by then. Times leave as plain seconds, and SetDosDateAndTime converts them in a
 * separate step.
 */
#include "platform/host/root_search.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <ctime>

#include "platform/host/mount_errors.h"
#include "platform/host/mount_point_open.h"
#include "platform/host/raw_syscalls.h"
#include "platform/machine/dos_names.h"

namespace platform::host {

bool DosAttributeOf(uint32_t mode, uint8_t& attribute) {
  if (S_ISDIR(mode)) {
    attribute = kAttrDirectory;
  } else if (S_ISREG(mode)) {
    attribute = kAttrArchive;
  } else {
    return false;
  }
  // Read-only means that nobody has a write bit: mode 0444 gets it, 0644 does not.
  if ((mode & 0222) == 0)
    attribute |= kAttrReadOnly;
  return true;
}

int LookAtRootEntry(int fd, const char* name, RootEntryFacts& facts) {
  struct statx info {};
  // Without following links, a link is seen as a link, which DosAttributeOf then refuses.
  const long looked =
      raw::Sys(SYS_statx, fd, name, AT_SYMLINK_NOFOLLOW,
               STATX_TYPE | STATX_MODE | STATX_SIZE | STATX_BLOCKS | STATX_MTIME, &info);
  if (looked < 0)
    return IsMediumError(static_cast<int>(-looked)) ? static_cast<int>(-looked) : kNotFoundBySearch;
  if (!DosAttributeOf(info.stx_mode, facts.attribute))
    return kNotFoundBySearch;
  facts.size = S_ISREG(info.stx_mode) ? info.stx_size : 0;
  // What the file takes of its drive: a sparse file (made with truncate, say) may claim far more
  // than the drive holds. Without a block count the file is taken at its word.
  facts.spaceTaken = facts.size;
  // statx counts blocks of 512 bytes: 8 blocks hold a 1 MiB sparse file to 4096, while a 100-byte
  // file stays at 100.
  if ((info.stx_mask & STATX_BLOCKS) != 0)
    facts.spaceTaken = std::min<uint64_t>(facts.size, info.stx_blocks * 512);
  facts.modified = info.stx_mtime.tv_sec;
  return 0;
}

void UpperCaseName(const char* name, char (&to)[13]) {
  size_t i = 0;
  for (; name[i] != '\0' && i + 1 < sizeof to; ++i)
    to[i] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[i])));
  to[i] = '\0';
}

const char* RootPatternName(const char* pattern) {
  // The tests go left to right, so an empty pattern is never read past its end.
  if (pattern == nullptr || pattern[0] == '\0' || pattern[1] != ':')
    return nullptr;
  const char* name = pattern + 2;
  if (*name == '\\')
    ++name;
  // "C:\SUB\*.*" is refused here, and so is a name of 13 characters or more, which BeginRootSearch
  // would cut.
  if (std::strchr(name, '\\') != nullptr || std::strlen(name) >= sizeof RootSearch::pattern)
    return nullptr;
  return name;
}

int BeginRootSearch(const char* root, const MountIdentity& mount, const char* name,
                    uint16_t attributes, RootSearch& search) {
  EndRootSearch(search);
  const int fd = OpenMountRoot(root, O_RDONLY | O_DIRECTORY | O_CLOEXEC, mount);
  if (fd < 0)
    return -fd;
  search.fdPlusOne = fd + 1;
  size_t i = 0;
  for (; name[i] != '\0' && i + 1 < sizeof search.pattern; ++i) search.pattern[i] = name[i];
  search.pattern[i] = '\0';
  search.attributes = attributes;
  // Equal position and length make the first NextRootMatch read the directory.
  search.position = 0;
  search.length = 0;
  return 0;
}

int NextRootMatch(RootSearch& search, FindRecord& record, int64_t& modified) {
  const int fd = search.Fd();
  if (fd < 0)
    return ENOENT;
  for (;;) {
    if (search.position >= search.length) {
      const long got = raw::Sys(SYS_getdents64, fd, search.buffer, sizeof search.buffer);
      if (got < 0)
        return static_cast<int>(-got);
      if (got == 0)
        return ENOENT;
      search.position = 0;
      search.length = static_cast<int>(got);
    }
    const auto* entry = reinterpret_cast<const LinuxDirent64*>(search.buffer + search.position);
    // Moving on before the filters means a skipped or failing entry is not met again by the next
    // call.
    search.position += entry->length;
    if (!DosNameMatches(search.pattern, entry->name))
      continue;
    // The entry's type, where the directory gives it, spares a look at entries no mask finds.
    if (entry->type != DT_UNKNOWN && entry->type != DT_REG &&
        (entry->type != DT_DIR || (search.attributes & kAttrDirectory) == 0)) {
      continue;
    }
    RootEntryFacts facts;
    const int looked = LookAtRootEntry(fd, entry->name, facts);
    if (looked == kNotFoundBySearch)
      continue;
    if (looked != 0)
      return looked;
    // A directory searched for with mask 0 leaves its bit standing and is skipped, even when its
    // listed type was unknown. Read-only and archive never hide an entry.
    if ((facts.attribute & kSpecialAttributes & ~search.attributes) != 0)
      continue;
    record.attribute = facts.attribute;
    record.size = facts.size;
    record.spaceTaken = facts.spaceTaken;
    modified = facts.modified;
    UpperCaseName(entry->name, record.name);
    return 0;
  }
}

void EndRootSearch(RootSearch& search) {
  if (search.Fd() >= 0)
    raw::Close(search.Fd());
  search.fdPlusOne = 0;
  search.serial = 0;
}

int ProbeRoot(const char* root) {
  const int fd = OpenMountPoint(root, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0)
    return -fd;
  raw::Close(fd);
  return 0;
}

void SetDosDateAndTime(int64_t modified, FindRecord& record) {
  std::tm local{};
  const time_t when = static_cast<time_t>(modified);
  record.date = 0;
  record.time = 0;
  // DOS years count from 1980, so an earlier time keeps both words at 0.
  if (localtime_r(&when, &local) == nullptr || local.tm_year < 80)
    return;
  // 15 March 2024 gives 44 << 9 | 3 << 5 | 15 = 0x586F.
  record.date = static_cast<uint16_t>(((local.tm_year - 80) << 9) | ((local.tm_mon + 1) << 5) |
                                      local.tm_mday);
  // Seconds are halved to fit five bits: 13:45:30 gives 0x6DAF.
  record.time =
      static_cast<uint16_t>((local.tm_hour << 11) | (local.tm_min << 5) | (local.tm_sec / 2));
}

}  // namespace platform::host
