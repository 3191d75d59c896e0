// Parsing /proc/self/mountinfo: escapes, any number of optional fields, malformed lines.
#include "platform/host/mount_table.h"

#include <gtest/gtest.h>

namespace {

using platform::host::MountEntry;
using platform::host::ParseMountInfo;
using platform::host::ParseMountInfoLine;

// The number of optional fields varies, so type and source can only be located from the lone "-"
// that ends them: the cases put none, one and three fields before it. The device number is split
// at its colon, 98:0 giving major 98 and minor 0.
TEST(MountInfoLine, ReadsEveryFieldAcrossAnyNumberOfOptionalFields) {
  struct Case {
    // As written in C++, \\040 stands for the four characters \040 in the line: octal 40 is 32, a
    // blank. Likewise \011 is a tab and \134 a backslash, while \9b is no escape because 9 is not
    // an octal digit.
    const char* line;
    int id, parent;
    unsigned major, minor;
    const char* root;
    const char* mountPoint;
    const char* type;
    const char* source;
  };
  const Case cases[] = {
      {"36 35 98:0 /mnt1 /mnt/parent rw,noatime master:1 - ext3 /dev/root rw,errors=continue", 36,
       35, 98, 0, "/mnt1", "/mnt/parent", "ext3", "/dev/root"},
      // no optional field
      {"28 1 254:0 / / rw,relatime - ext4 /dev/vda rw", 28, 1, 254, 0, "/", "/", "ext4",
       "/dev/vda"},
      // three optional fields
      {"61 25 0:52 / /srv rw shared:7 master:3 propagate_from:2 - nfs4 host:/export rw", 61, 25, 0,
       52, "/", "/srv", "nfs4", "host:/export"},
      // blanks, tabs, newlines and backslashes come escaped
      {"70 28 8:17 /sub\\040dir /media/my\\040stick\\011x rw - vfat /dev/sdb1 rw", 70, 28, 8, 17,
       "/sub dir", "/media/my stick\tx", "vfat", "/dev/sdb1"},
      {"71 28 0:60 / /mnt/back\\134slash rw - fuse.sshfs me@host:/a\\040b rw", 71, 28, 0, 60, "/",
       "/mnt/back\\slash", "fuse.sshfs", "me@host:/a b"},
      // a backslash that starts no escape stays
      {"72 28 0:61 / /mnt/a\\9b rw - tmpfs tmpfs rw", 72, 28, 0, 61, "/", "/mnt/a\\9b", "tmpfs",
       "tmpfs"},
  };
  for (const Case& c : cases) {
    // A new entry for each case, so that no field left by the line before can satisfy a check.
    MountEntry entry;
    ASSERT_TRUE(ParseMountInfoLine(c.line, entry)) << c.line;
    EXPECT_EQ(entry.mountId, c.id) << c.line;
    EXPECT_EQ(entry.parentId, c.parent) << c.line;
    EXPECT_EQ(entry.major, c.major) << c.line;
    EXPECT_EQ(entry.minor, c.minor) << c.line;
    EXPECT_EQ(entry.root, c.root) << c.line;
    EXPECT_EQ(entry.mountPoint, c.mountPoint) << c.line;
    EXPECT_EQ(entry.fsType, c.type) << c.line;
    EXPECT_EQ(entry.source, c.source) << c.line;
  }
}

// Apart from the empty line, these are near misses of the lines accepted above, each spoiled in
// one place.
TEST(MountInfoLine, RefusesLinesOfAnotherShape) {
  const char* bad[] = {
      "",
      "36 35 98:0 /mnt1 /mnt/parent rw ext3 /dev/root rw",  // no separator
      "36 35 98:0 /mnt1 /mnt/parent rw -",                  // nothing after it
      "36 35 98-0 / /mnt rw - ext3 /dev/root rw",           // device numbers
      "x 35 98:0 / /mnt rw - ext3 /dev/root rw",            // mount id
      "36 35 98:0 / relative rw - ext3 /dev/root rw",       // mount point
  };
  for (const char* line : bad) {
    MountEntry entry;
    EXPECT_FALSE(ParseMountInfoLine(line, entry)) << line;
  }
}

// "garbage" is dropped without ending the parse, so four lines give three entries. They stay in
// the order of the text, not of the ids or the tree: /proc, whose parent is mount 28, comes before
// mount 28 itself.
TEST(MountInfo, KeepsTheOrderAndLeavesOutMalformedLines) {
  const auto entries = ParseMountInfo(
      "22 28 0:21 / /proc rw - proc proc rw\n"
      "garbage\n"
      "28 1 254:0 / / rw - ext4 /dev/vda rw\n"
      "29 28 0:26 / /tmp rw - tmpfs tmpfs rw");  // no final line end
  // ASSERT rather than EXPECT, since the lines below index up to entries[2].
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(entries[0].mountPoint, "/proc");
  EXPECT_EQ(entries[1].mountPoint, "/");
  EXPECT_EQ(entries[2].mountPoint, "/tmp");
}

}  // namespace
