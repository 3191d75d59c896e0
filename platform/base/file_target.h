// What a name that the program writes a whole file to stands for. A regular file (or none) is
// replaced by a new file renamed over it; a character device or a FIFO is written into where it
// is, since renaming over it would replace the node itself (a /dev/null turned into a file
// breaks every program that writes to it); anything else is refused. A symbolic link stands for
// what it names, judged by the same rules.
#pragma once

#include <sys/stat.h>

#include <string>

namespace platform {

struct FileTarget {
  enum class Kind {
    kAbsent,   // nothing of that name: a new file is made
    kRegular,  // an existing file, replaced whole
    kStream,   // a character device or a FIFO, written into without being replaced
    kRefused,  // a folder, a socket, a block device, a dangling link, ...: `reason` says why
  };
  Kind kind = Kind::kRefused;
  std::string path;     // the name with its links followed: the entry to write or replace
  struct stat info {};  // kRegular and kStream: what `path` is now
  std::string reason;   // kRefused: why, as a sentence fragment ("it is a folder")
};

// Looks at `name` as it is now. With `onlyOwnLinks`, a link is followed only when it is the
// user's own, so that a link another user planted in a shared folder cannot turn a
// write into one of the user's own private files.
FileTarget ExamineFileTarget(const std::string& name, bool onlyOwnLinks = false);

// Gives `fd`, the new file that replaces `old`, the old file's permission bits and, where the
// user may (root handing a user's file back), its owner and group. False when the bits cannot be
// set.
bool KeepModeAndOwner(int fd, const struct stat& old);

// Opens `path` (with `flags`, O_WRONLY or O_RDWR and the like, and `mode` for a new file)
// without waiting at the open for the other end of a FIFO: a FIFO that no program reads fails at
// once (ENXIO) instead of hanging the program. Once open, it reads and writes as usual. -1 with
// errno on failure.
int OpenWithoutWaiting(const std::string& path, int flags, mode_t mode = 0666);

}  // namespace platform
