// The letters of large and oddly shaped mount tables: siblings, chains, stacks on one folder,
// binds, overlays, and hostile tables (repeated IDs, parents in a circle, mounts that name
// themselves as their parent). The indexed lettering must give exactly what the plain definition
// gives, which is kept here in its simplest form: every pair of mounts compared, every parent
// chain walked link by link.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "platform/host/drive_letters.h"
#include "platform/host/mount_index.h"

namespace {

using namespace platform::host;

// --- The plain definition --------------------------------------------------------------------

bool PlainAtOrBelow(std::string_view path, std::string_view top) {
  if (top == "/")
    return true;
  return path == top || (path.size() > top.size() && path.compare(0, top.size(), top) == 0 &&
                         path[top.size()] == '/');
}

bool PlainIsAncestor(const std::vector<MountEntry>& entries, const MountEntry& of, int ancestorId) {
  int parent = of.parentId;
  for (size_t steps = 0; steps <= entries.size(); ++steps) {
    if (parent == ancestorId)
      return true;
    const MountEntry* next = nullptr;
    for (const MountEntry& entry : entries)
      if (entry.mountId == parent && entry.mountId != entry.parentId)
        next = &entry;
    if (next == nullptr)
      return false;
    parent = next->parentId;
  }
  return false;
}

bool PlainIsHidden(const std::vector<MountEntry>& entries, size_t index) {
  const MountEntry& entry = entries[index];
  for (size_t other = 0; other < entries.size(); ++other) {
    if (other == index || !PlainAtOrBelow(entry.mountPoint, entries[other].mountPoint))
      continue;
    if (PlainIsAncestor(entries, entry, entries[other].mountId))
      continue;
    const bool sameFolder = entry.mountPoint == entries[other].mountPoint;
    if (!sameFolder || PlainIsAncestor(entries, entries[other], entry.mountId) || other > index)
      return true;
  }
  return false;
}

// --- Tables ------------------------------------------------------------------------------------

MountEntry Mount(int id, int parent, std::string point, std::string type = "ext4",
                 unsigned minor = 1) {
  MountEntry e;
  e.mountId = id;
  e.parentId = parent;
  e.major = 8;
  e.minor = minor;
  e.root = "/";
  e.mountPoint = std::move(point);
  e.fsType = std::move(type);
  e.source = "/dev/sda" + std::to_string(minor);
  return e;
}

// Random tables of the shapes container hosts and hostile users make.
std::vector<MountEntry> RandomTable(std::mt19937& random, int size) {
  const std::vector<std::string> folders = {"/",    "/a",   "/a/b",   "/a/b/c", "/s",
                                            "/s/x", "/mnt", "/mnt/1", "/mnt/2", "/a/bc",
                                            "//a",  "/a/",  ""};
  const std::vector<std::string> types = {"ext4", "tmpfs", "nfs", "fuse.sshfs", "overlay", "proc"};
  std::vector<MountEntry> entries;
  entries.push_back(Mount(1, 0, "/"));
  for (int i = 1; i < size; ++i) {
    std::uniform_int_distribution<int> pick(0, i - 1);
    int id = i + 1;
    int parent = entries[static_cast<size_t>(pick(random))].mountId;
    const int shape = static_cast<int>(random() % 20);
    if (shape == 0)
      id = entries[static_cast<size_t>(pick(random))].mountId;  // an ID seen before
    if (shape == 1)
      parent = id;  // its own parent
    if (shape == 2)
      parent = 1000 + static_cast<int>(random() % 5);  // a parent the table does not hold
    if (shape == 3)
      parent = id + 1;  // a parent further down: circles become possible
    const std::string& folder = folders[random() % folders.size()];
    const std::string point =
        shape < 8 || folder.empty() ? folder : folder + "/" + std::to_string(random() % 3);
    entries.push_back(Mount(id, parent, point, types[random() % types.size()],
                            static_cast<unsigned>(random() % 6)));
  }
  return entries;
}

void ExpectSameLetters(const std::vector<MountEntry>& entries, const std::string& name) {
  const MountIndex index(entries);
  for (size_t i = 0; i < entries.size(); ++i) {
    ASSERT_EQ(IsHiddenMount(entries, index, i), PlainIsHidden(entries, i))
        << name << ": entry " << i << " (" << entries[i].mountPoint << ")";
    for (size_t j = 0; j < entries.size(); ++j)
      ASSERT_EQ(index.IsAncestor(i, entries[j].mountId),
                PlainIsAncestor(entries, entries[i], entries[j].mountId))
          << name << ": is " << j << " above " << i;
  }
  // The lettering with the plain definition of hidden: only hidden mounts change their letters,
  // so both must agree on every one of them.
  DrivePins pins;
  const HostDrives drives =
      AssignDriveLetters(entries, pins, [](unsigned, unsigned) { return BlockDeviceFacts{}; });
  std::vector<bool> lettered(entries.size(), false);
  for (int d = 3; d <= 26; ++d)
    if (drives[d].present)
      lettered[static_cast<size_t>(drives[d].entry)] = true;
  for (size_t i = 0; i < entries.size(); ++i) {
    if (lettered[i]) {
      EXPECT_FALSE(PlainIsHidden(entries, i)) << name << ": entry " << i << " has a letter";
    }
  }
  // Fewer than 24 candidates: every visible storage mount has a letter.
  int visible = 0;
  for (size_t i = 0; i < entries.size(); ++i)
    visible += IsStorageMount(entries[i]) && !PlainIsHidden(entries, i) ? 1 : 0;
  if (visible <= 24) {
    int letters = 0;
    for (int d = 3; d <= 26; ++d) letters += drives[d].present ? 1 : 0;
    EXPECT_EQ(letters, visible) << name;
  }
}

TEST(DriveLetterShapes, TheIndexAnswersAsThePlainDefinitionOnEveryShape) {
  struct Shape {
    const char* name;
    std::vector<MountEntry> entries;
  };
  std::vector<Shape> shapes;
  // A stack: each mounted on the one before, all on one folder; only the top is seen.
  Shape stack{"stack", {Mount(1, 0, "/")}};
  for (int i = 2; i <= 40; ++i) stack.entries.push_back(Mount(i, i - 1, "/s", "tmpfs", 5));
  shapes.push_back(stack);
  // A chain: each below the one before.
  Shape chain{"chain", {Mount(1, 0, "/")}};
  std::string path;
  for (int i = 2; i <= 30; ++i) {
    path += "/d";
    chain.entries.push_back(Mount(i, i - 1, path, "tmpfs", 5));
  }
  shapes.push_back(chain);
  // Siblings, a bind of the root, an overlay, and a later mount over a parent folder.
  Shape mixed{
      "mixed",
      {Mount(1, 0, "/"), Mount(2, 1, "/mnt/1", "tmpfs", 5), Mount(3, 1, "/mnt/2", "tmpfs", 5),
       Mount(4, 1, "/srv", "ext4", 1), Mount(5, 1, "/var/lib/x", "overlay", 9),
       Mount(6, 1, "/mnt", "tmpfs", 5), Mount(7, 6, "/mnt/1", "tmpfs", 5)}};
  shapes.push_back(mixed);
  // Parents in a circle, a mount its own parent, repeated IDs.
  Shape hostile{"hostile",
                {Mount(1, 0, "/"), Mount(2, 3, "/c"), Mount(3, 2, "/c/d"), Mount(4, 4, "/e"),
                 Mount(5, 1, "/f"), Mount(5, 1, "/f"), Mount(6, 5, "/f")}};
  shapes.push_back(hostile);
  for (const Shape& shape : shapes) ExpectSameLetters(shape.entries, shape.name);

  std::mt19937 random(20270102);
  for (int round = 0; round < 300; ++round) {
    const std::vector<MountEntry> table = RandomTable(random, 2 + round % 40);
    ExpectSameLetters(table, "random table " + std::to_string(round));
    if (HasFailure())
      break;
  }
}

TEST(DriveLetterShapes, ALargeTableIsLetteredInOnePass) {
  // 1,000 siblings and 300 mounts stacked on one folder: the lettering finishes (the quadratic
  // definition took seconds here) and gives C: to the root, then the siblings in table order.
  std::vector<MountEntry> entries = {Mount(1, 0, "/")};
  for (int i = 0; i < 1000; ++i)
    entries.push_back(Mount(2 + i, 1, "/mnt/" + std::to_string(i), "tmpfs", 5));
  for (int i = 0; i < 300; ++i)
    entries.push_back(Mount(2000 + i, i == 0 ? 1 : 1999 + i, "/stack", "tmpfs", 5));
  DrivePins pins;
  const HostDrives drives =
      AssignDriveLetters(entries, pins, [](unsigned, unsigned) { return BlockDeviceFacts{}; });
  EXPECT_EQ(drives[3].entry, 0);
  for (int d = 4; d <= 26; ++d) EXPECT_EQ(drives[d].entry, d - 3) << d;
}

}  // namespace
