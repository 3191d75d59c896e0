// Which mounts are drives, which letter each gets and what kind of drive it answers as, from
// tables of mountinfo lines and sysfs facts. Each row says what a user of each edition sees.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "dosedition/drive_kind.h"
#include "platform/host/drive_letters.h"
#include "platform/host/kind_answers.h"
#include "platform/host/mount_point_open.h"
#include "platform/machine/current/current_pc.h"
#include "platform/machine/pc.h"
#include "platform/simulated/simulated_pc.h"
#include "survey/classify_drive.h"

namespace {

using namespace platform::host;

using Facts = std::map<std::pair<unsigned, unsigned>, BlockDeviceFacts>;

// Entry i comes from line i, so the index a drive carries can be looked up in a table parsed again
// from the same lines. A line that does not parse fails the test but is still appended, which
// keeps the later positions right.
std::vector<MountEntry> Table(const std::vector<std::string>& lines) {
  std::vector<MountEntry> entries;
  for (const std::string& line : lines) {
    MountEntry entry;
    EXPECT_TRUE(ParseMountInfoLine(line, entry)) << line;
    entries.push_back(entry);
  }
  return entries;
}

// The parsed table is a temporary that is gone when this returns. The result names its mounts by
// index only, so a test that wants a mount point or a source calls Table(lines) again.
HostDrives Assign(const std::vector<std::string>& lines, const Facts& facts = {},
                  const DrivePins& pins = {}) {
  return AssignDriveLetters(Table(lines), pins, [&](unsigned major, unsigned minor) {
    const auto found = facts.find({major, minor});
    // A device the test gave no facts for gets a value with every flag false, so such a mount must
    // be classified from its mountinfo line alone.
    return found != facts.end() ? found->second : BlockDeviceFacts{};
  });
}

// What each edition makes of a drive that answers as `a`: the answers are put into a simulated
// PC and the editions' own classifications are run on it.
std::pair<char, char> Symbols(const KindAnswers& a) {
  platform::SimMachine machine;
  // Drive 'D' here is the drive numbered 4 in the two calls below, since numbering starts with A:
  // as 1.
  platform::SimDrive& drive = machine.Drive('D');
  drive.attributes = a.attributes;
  drive.cdsFlags = a.cdsFlags;
  drive.deviceParams = a.deviceParams;
  // The simulated drive takes the drive type only as this flag; the other answers reach the
  // editions through the fields around it.
  drive.removable = a.driveType == platform::kDriveRemovable;
  drive.cdrom = a.cdrom;
  // Both classifications ask the current PC, which is shared by the whole process. The previous
  // one is kept and put back before returning, or later tests would go on asking this simulated
  // machine.
  auto previous = platform::UsePc(std::make_unique<platform::SimulatedPc>(machine));
  const char windows = static_cast<char>(ClassifyDrive(4));
  const char dos = ova::KindSymbol(ova::ClassifyDriveKind(4));
  platform::UsePc(std::move(previous));
  return {windows, dos};
}

// The fields are mount ID 28, parent 1, device 254:0, the folder of the file system that is
// mounted, the mount point, and after the dash the type, source and options. Other rows name 28 as
// their parent, and a row that repeats 254:0 is a second mount of this file system.
const char* kRoot = "28 1 254:0 / / rw - ext4 /dev/vda rw";

TEST(DriveKinds, EachKindOfMountAnswersAsItsKindOfDrive) {
  struct Case {
    const char* what;
    std::string line;
    BlockDeviceFacts facts;
    char windows;
    char dos;
  };
  // The second flag marks removable media, the third an optical drive and the fourth zram. An
  // optical drive sets the removable flag too, so the optical one has to win for a DVD to show
  // '>'.
  const BlockDeviceFacts fixed{true, false, false, false};
  const BlockDeviceFacts removable{true, true, false, false};
  const BlockDeviceFacts optical{true, true, true, false};
  const BlockDeviceFacts zram{true, false, false, true};
  // Some rows carry facts that point elsewhere, to show what decides: iso9660 on a loop device
  // with fixed-disk facts is still a CD, and fuseblk on a fixed disk is still '*'. The hfsplus row
  // has no facts at all, so only its device number or source can tell that it is optical. The
  // editions differ on removable media, '-' against '*', and on overlay, blank against '+'.
  const Case cases[] = {
      {"local disk", "40 28 8:1 / /data rw - ext4 /dev/sda1 rw", fixed, ' ', ' '},
      {"xfs on a fixed disk", "40 28 8:2 / /data rw - xfs /dev/sda2 rw", fixed, ' ', ' '},
      {"btrfs shows anonymous device numbers", "40 28 0:45 /@home /home rw - btrfs /dev/sda3 rw",
       BlockDeviceFacts{}, ' ', ' '},
      {"USB stick", "40 28 8:17 / /media/usb rw - vfat /dev/sdb1 rw", removable, '-', '*'},
      {"card", "40 28 179:1 / /media/card rw - exfat /dev/mmcblk0p1 rw", removable, '-', '*'},
      {"nfs", "40 28 0:50 / /net rw - nfs server:/export rw", {}, '#', '#'},
      {"nfs4", "40 28 0:50 / /net rw - nfs4 server:/export rw", {}, '#', '#'},
      {"cifs", "40 28 0:50 / /net rw - cifs //server/share rw", {}, '#', '#'},
      {"smb3", "40 28 0:50 / /net rw - smb3 //server/share rw", {}, '#', '#'},
      {"smbfs", "40 28 0:50 / /net rw - smbfs //server/share rw", {}, '#', '#'},
      {"sshfs", "40 28 0:50 / /net rw - fuse.sshfs me@host:/home/me rw", {}, '#', '#'},
      {"9p", "40 28 0:50 / /net rw - 9p hostshare rw", {}, '#', '#'},
      {"afs", "40 28 0:50 / /afs rw - afs AFS rw", {}, '#', '#'},
      {"ceph", "40 28 0:50 / /net rw - ceph 10.0.0.1:6789:/ rw", {}, '#', '#'},
      {"glusterfs", "40 28 0:50 / /net rw - fuse.glusterfs gluster1:/vol rw", {}, '#', '#'},
      {"davfs", "40 28 0:50 / /net rw - davfs https://dav.example/ rw", {}, '#', '#'},
      {"host:path source of any type",
       "40 28 0:50 / /net rw - weirdfs box:/share rw",
       {},
       '#',
       '#'},
      {"//host/share source of any type",
       "40 28 0:50 / /net rw - weirdfs //box/share rw",
       {},
       '#',
       '#'},
      {"tmpfs", "40 28 0:51 / /tmp rw - tmpfs tmpfs rw", {}, '^', '^'},
      {"zram", "40 28 252:0 / /var/cache rw - ext4 /dev/zram0 rw", zram, '^', '^'},
      {"bind mount of the root file system",
       "40 28 254:0 /srv/data /mnt/data rw - ext4 /dev/vda rw", fixed, '=', '='},
      {"iso9660", "40 28 7:0 / /mnt/iso ro - iso9660 /dev/loop0 ro", fixed, '>', '>'},
      {"udf", "40 28 11:0 / /media/dvd ro - udf /dev/sr0 ro", optical, '>', '>'},
      {"optical device of another type",
       "40 28 11:0 / /media/cd ro - hfsplus /dev/sr0 ro",
       {},
       '>',
       '>'},
      {"FUSE", "40 28 0:52 / /mnt/fuse rw - fuse.myfs myfs rw", {}, '*', '*'},
      {"fuseblk", "40 28 8:33 / /media/win rw - fuseblk /dev/sdc1 rw", fixed, '*', '*'},
      {"virtiofs", "40 28 0:53 / /mnt/host rw - virtiofs hostfs rw", {}, '*', '*'},
      {"overlay",
       "40 28 0:54 / /merged rw - overlay overlay rw,lowerdir=/a,upperdir=/b",
       {},
       ' ',
       '+'},
  };
  for (const Case& c : cases) {
    MountEntry entry;
    ASSERT_TRUE(ParseMountInfoLine(c.line, entry)) << c.what;
    // The root's disk is entered first, and emplace leaves an existing key alone. For the bind
    // mount row, which is also 254:0, the row's own facts are therefore ignored; they are the same
    // fixed disk, but a row with other facts for that device would not get them.
    Facts facts = {{{254, 0}, fixed}};
    facts.emplace(std::make_pair(entry.major, entry.minor), c.facts);
    // The root takes C:, so the row's mount is the next one and must be D:, index 4.
    const HostDrives drives = Assign({kRoot, c.line}, facts);
    ASSERT_TRUE(drives[4].present) << c.what;
    const auto [windows, dos] = Symbols(AnswersFor(drives[4].kind));
    EXPECT_EQ(windows, c.windows) << c.what;
    EXPECT_EQ(dos, c.dos) << c.what;
  }
}

// What makes a mount a second one is an earlier row with the same device number, not the folder it
// shows: /@data is a subvolume as well, yet as the first row of 0:45 it is a local disk. The
// source name does not count either, as both 0:51 and 0:52 say tmpfs.
TEST(DriveKinds, ASecondMountOfTheSameFileSystemIsSubstituted) {
  const HostDrives drives = Assign({
      kRoot, "40 28 0:45 /@data /data rw - btrfs /dev/sda3 rw",
      "41 28 0:45 /@backup /backup rw - btrfs /dev/sda3 rw",  // a subvolume of the same btrfs
      "42 28 0:51 / /tmp rw - tmpfs tmpfs rw",
      "43 28 0:51 /cache /var/cache rw - tmpfs tmpfs rw",  // a bind mount out of /tmp
      "44 28 0:52 / /mnt/ram rw - tmpfs tmpfs rw",  // another tmpfs: a file system of its own
  });
  EXPECT_EQ(drives[4].kind, HostKind::kLocalDisk);
  EXPECT_EQ(drives[5].kind, HostKind::kSecondMount);
  EXPECT_EQ(drives[6].kind, HostKind::kRamDisk);
  EXPECT_EQ(drives[7].kind, HostKind::kSecondMount);
  EXPECT_EQ(drives[8].kind, HostKind::kRamDisk);
}

TEST(DriveLetters, PseudoFileSystemsAndSystemFoldersAreNoDrives) {
  std::vector<std::string> lines = {kRoot};
  const char* pseudo[] = {"proc",      "sysfs",       "cgroup",   "cgroup2", "devpts",
                          "devtmpfs",  "mqueue",      "debugfs",  "tracefs", "securityfs",
                          "pstore",    "bpf",         "configfs", "fusectl", "hugetlbfs",
                          "efivarfs",  "binfmt_misc", "nsfs",     "autofs",  "rpc_pipefs",
                          "selinuxfs", "fuse.lxcfs"};
  // The counter serves as mount ID and as minor device number, so no row covers another or passes
  // for a second mount of it. The 22 types use 100 to 121, clear of the rows from 300 on.
  int id = 100;
  for (const char* type : pseudo) {
    // The mount point is under /mnt, an ordinary place for a drive, so only the type can keep
    // these rows out.
    lines.push_back(std::to_string(id) + " 28 0:" + std::to_string(id) + " / /mnt/" + type +
                    " rw - " + type + " none rw");
    ++id;
  }
  // The system's own mounts of storage types.
  lines.push_back("300 28 0:300 / /run rw - tmpfs tmpfs rw");
  // These rows are tmpfs, which elsewhere is a RAM disk with a letter; here it is the place that
  // rules them out, including folders deeper down such as this one.
  lines.push_back("301 300 0:301 / /run/user/1000 rw - tmpfs tmpfs rw");
  lines.push_back("302 28 0:302 / /dev/shm rw - tmpfs tmpfs rw");
  lines.push_back("303 28 0:303 / /sys/fs/cgroup rw - tmpfs tmpfs rw");
  lines.push_back("304 28 0:304 / /proc/fs/nfsd rw - tmpfs tmpfs rw");
  // But a folder whose name only starts like one of them is not theirs.
  lines.push_back("305 28 0:305 / /runtime rw - tmpfs tmpfs rw");
  const HostDrives drives = Assign(lines);
  EXPECT_TRUE(drives[3].present);
  // Entry 0 is the root's row, the first line of the table.
  EXPECT_EQ(drives[3].entry, 0);
  ASSERT_TRUE(drives[4].present);
  EXPECT_EQ(Table(lines)[drives[4].entry].mountPoint, "/runtime");
  // Number 5 is E: and 26 is Z:, so any row that slipped through would be named by the letter it
  // took.
  for (int d = 5; d <= 26; ++d) EXPECT_FALSE(drives[d].present) << char('A' + d - 1);
}

// A ramfs answers no blocks, so it has no size, and a file mounted onto a file holds no folder:
// neither can be a drive, and neither takes a letter that would then show nothing; nor does a
// mount point too long to be named to a worker.
TEST(DriveLetters, MountsThatCannotBeDrivesTakeNoLetter) {
  // The three mounts that cannot be drives stand before /tmp, so if one of them took a letter,
  // /tmp would no longer be D:. The entries are changed after parsing, which is why this test
  // calls AssignDriveLetters itself instead of going through Assign.
  std::vector<MountEntry> entries = Table({
      kRoot,
      "40 28 0:51 / /mnt/ram rw - ramfs ramfs rw",
      "41 28 254:0 /etc/hostname /srv/hostname rw - ext4 /dev/vda rw",
      "43 28 0:53 / /deep rw - tmpfs tmpfs rw",
      "42 28 0:52 / /tmp rw - tmpfs tmpfs rw",
  });
  // A mountinfo line does not say whether the mount point is a file, so the flag is set by hand.
  // Without it the row would look like any bind mount of the root's file system.
  entries[2].onFile = true;
  // Deeper than a worker's request can name: a cut path would name another folder.
  entries[3].mountPoint = std::string(platform::host::kMaxMountPointBytes, '/');
  // The path becomes one slash and kMaxMountPointBytes - 1 letters, exactly kMaxMountPointBytes
  // long, so a path of that very length already counts as too long.
  entries[3].mountPoint.replace(1, std::string::npos, platform::host::kMaxMountPointBytes - 1, 'd');
  const HostDrives drives = AssignDriveLetters(
      entries, DrivePins{}, [](unsigned, unsigned) { return BlockDeviceFacts{}; });
  ASSERT_TRUE(drives[4].present);
  EXPECT_EQ(entries[drives[4].entry].mountPoint, "/tmp");
  EXPECT_FALSE(drives[5].present);
}

TEST(DriveLetters, RootIsCEvenWhenListedLateAndOthersFollowInTableOrder) {
  // The root is the fourth row and proc, which gets no letter, the first. C: therefore cannot come
  // from the position in the table, and the other three keep their order as D:, E: and F:.
  const std::vector<std::string> lines = {
      "22 28 0:21 / /proc rw - proc proc rw",       "40 28 0:51 / /tmp rw - tmpfs tmpfs rw",
      "41 28 8:1 / /data rw - ext4 /dev/sda1 rw",   kRoot,
      "42 28 8:2 / /backup rw - ext4 /dev/sda2 rw",
  };
  const HostDrives drives = Assign(lines);
  const auto entries = Table(lines);
  EXPECT_EQ(entries[drives[3].entry].mountPoint, "/");
  EXPECT_EQ(entries[drives[4].entry].mountPoint, "/tmp");
  EXPECT_EQ(entries[drives[5].entry].mountPoint, "/data");
  EXPECT_EQ(entries[drives[6].entry].mountPoint, "/backup");
  EXPECT_FALSE(drives[7].present);
  // Numbers 1 and 2 are A: and B:, which mounts without a pin do not fill.
  EXPECT_FALSE(drives[1].present);
  EXPECT_FALSE(drives[2].present);
}

TEST(DriveLetters, MountsCoveredByALaterMountGetNoLetter) {
  // The second number of each row is the parent's mount ID. Row 42 sits on mount 40 at the same
  // folder, so it hides 40 and also 41, which hangs from 40; row 43 hangs from 42 and stays
  // visible. Three letters are left: D: for the tmpfs, E: for sda3 and F: for sda5.
  const std::vector<std::string> lines = {
      kRoot,
      "40 28 8:1 / /mnt rw - ext4 /dev/sda1 rw",
      "41 40 8:2 / /mnt/inner rw - ext4 /dev/sda2 rw",
      "42 40 0:51 / /mnt rw - tmpfs tmpfs rw",  // over /mnt: hides sda1 and what was on it
      "43 42 8:3 / /mnt/new rw - ext4 /dev/sda3 rw",
      // Two mounts on one folder that the parent links do not order: the later one is seen.
      "44 28 8:4 / /srv rw - ext4 /dev/sda4 rw",
      "45 28 8:5 / /srv rw - ext4 /dev/sda5 rw",
  };
  const HostDrives drives = Assign(lines);
  const auto entries = Table(lines);
  ASSERT_TRUE(drives[4].present);
  EXPECT_EQ(entries[drives[4].entry].mountPoint, "/mnt");
  // Rows 40 and 42 share the mount point /mnt, so only the type shows that the upper one was
  // chosen.
  EXPECT_EQ(entries[drives[4].entry].fsType, "tmpfs");
  ASSERT_TRUE(drives[5].present);
  EXPECT_EQ(entries[drives[5].entry].source, "/dev/sda3");
  ASSERT_TRUE(drives[6].present);
  EXPECT_EQ(entries[drives[6].entry].source, "/dev/sda5");
  EXPECT_FALSE(drives[7].present);
}

TEST(DriveLetters, PinnedLettersGoToTheirMountsAndStayFreeOfOthers) {
  const std::vector<std::string> lines = {
      kRoot,
      "40 28 8:1 / /mnt/a rw - ext4 /dev/sda1 rw",
      "41 28 8:2 / /mnt/b rw - ext4 /dev/sda2 rw",
      "42 28 8:3 / /mnt/c rw - ext4 /dev/sda3 rw",
  };
  DrivePins pins;
  pins.path[4] = "/mnt/c";         // D:
  pins.path[6] = "/media/absent";  // F: is kept free though nothing is mounted there
  pins.path[26] = "/mnt/a";        // Z:
  // With D: and Z: pinned and the root on C:, only /mnt/b is left to place. It takes E:, the first
  // free letter, and G: stays empty because no mount remains.
  const HostDrives drives = Assign(lines, {}, pins);
  const auto entries = Table(lines);
  EXPECT_EQ(entries[drives[3].entry].mountPoint, "/");
  EXPECT_EQ(entries[drives[4].entry].mountPoint, "/mnt/c");
  EXPECT_EQ(entries[drives[5].entry].mountPoint, "/mnt/b");
  EXPECT_FALSE(drives[6].present);
  EXPECT_FALSE(drives[7].present);
  EXPECT_EQ(entries[drives[26].entry].mountPoint, "/mnt/a");

  // Pinning C: elsewhere moves the root to the first free letter.
  DrivePins rootElsewhere;
  // With C: taken, the root is treated in table order like the rest: it is the first row and gets
  // D:, then /mnt/a E: and /mnt/c F:.
  rootElsewhere.path[3] = "/mnt/b";
  const HostDrives moved = Assign(lines, {}, rootElsewhere);
  EXPECT_EQ(entries[moved[3].entry].mountPoint, "/mnt/b");
  EXPECT_EQ(entries[moved[4].entry].mountPoint, "/");
  EXPECT_EQ(entries[moved[5].entry].mountPoint, "/mnt/a");
  EXPECT_EQ(entries[moved[6].entry].mountPoint, "/mnt/c");
}

TEST(DriveLetters, MoreThanTwentyFourMountsFillCToZ) {
  std::vector<std::string> lines = {kRoot};
  // Each mount has its own ID, 40 to 69, and its own minor number, 60 to 89, so all thirty are
  // separate, visible file systems competing for letters.
  for (int i = 0; i < 30; ++i) {
    lines.push_back(std::to_string(40 + i) + " 28 0:" + std::to_string(60 + i) + " / /mnt/m" +
                    std::to_string(i) + " rw - tmpfs tmpfs rw");
  }
  DrivePins pins;
  pins.path[26] = "/mnt/m29";  // the last mount, pinned, still gets its letter
  const HostDrives drives = Assign(lines, {}, pins);
  const auto entries = Table(lines);
  EXPECT_EQ(entries[drives[3].entry].mountPoint, "/");
  // D: to Y: are 22 letters and go to m0 through m21: number 4 gives m0 and number 25 gives m21.
  // The mounts m22 to m28 are left without a letter, while Z: was held back for the pinned m29.
  for (int d = 4; d <= 25; ++d) {
    ASSERT_TRUE(drives[d].present);
    EXPECT_EQ(entries[drives[d].entry].mountPoint, "/mnt/m" + std::to_string(d - 4));
  }
  EXPECT_EQ(entries[drives[26].entry].mountPoint, "/mnt/m29");
}

}  // namespace
