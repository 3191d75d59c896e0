// Machine files: a simulated PC described in profile-file syntax. The text is split into lines by
// the same parser as the profile functions use; this reader adds what a machine file needs on
// top: comments after values, strict values, and messages that name the file, line and key.
#include <array>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <string_view>

#include "platform/base/profile_text.h"
#include "platform/simulated/simulated_pc.h"

namespace platform {
namespace {

// The state of reading one line: where it stands, so that every refusal can say so.
struct LineReader {
  // `path` and `error` are references to the strings given to LoadMachineFile, so a reader must
  // not outlive that call.
  const std::string& path;
  size_t lineNumber = 0;
  // Key and value are views that own nothing; the characters behind them must stay in place while
  // the key is handled.
  std::string_view key;
  std::string_view value;
  std::string& error;
  std::string where;  // "key Attributes" or "section [X]"

  // Answers false so that a parser can refuse and return in one statement. `lineNumber` and
  // `where` must be right before the call; the checks made after the last line set both again for
  // this reason.
  bool Refuse(std::string_view why) {
    error = "machine file " + path + ", line " + std::to_string(lineNumber) + ", " + where + ": " +
            std::string(why);
    return false;
  }
  bool RefuseValue(std::string_view expected) {
    return Refuse("\"" + std::string(value) + "\" is not " + std::string(expected));
  }
};

// Takes digits alone: a sign, a blank or a trailing character fails, and `number` is then left as
// it was. `max` must not be below the largest digit of the base, or the subtraction in the range
// test would wrap.
bool ParseUnsigned(std::string_view text, uint64_t max, uint64_t& number) {
  unsigned base = 10;
  // A bare "0x" is too short to count as a prefix, so it is read as decimal and fails at the x. A
  // leading zero does not mean octal: 010 is ten.
  if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    base = 16;
    text.remove_prefix(2);
  }
  if (text.empty())
    return false;
  uint64_t result = 0;
  for (const char c : text) {
    unsigned digit = 0;
    if (c >= '0' && c <= '9') {
      digit = static_cast<unsigned>(c - '0');
    } else if (base == 16 && c >= 'a' && c <= 'f') {
      digit = static_cast<unsigned>(c - 'a' + 10);
    } else if (base == 16 && c >= 'A' && c <= 'F') {
      digit = static_cast<unsigned>(c - 'A' + 10);
    } else {
      return false;
    }
    // Tested before multiplying, so that `result` cannot wrap even when `max` is UINT64_MAX. With
    // max 65535, "65536" reaches result 6553 and digit 6; (65535 - 6) / 10 is 6552, so it is
    // refused, while a last digit of 5 gives 6553 and passes.
    if (result > (max - digit) / base)
      return false;  // beyond the field's range
    result = result * base + digit;
  }
  number = result;
  return true;
}

// `max` must fit in Field, since the cast would silently cut off a larger number. A refused value
// leaves the field alone.
template <typename Field>
bool Number(LineReader& r, uint64_t max, Field& field) {
  uint64_t number = 0;
  if (!ParseUnsigned(r.value, max, number)) {
    return r.RefuseValue("a number from 0 to " + std::to_string(max) +
                         " (decimal or 0x hexadecimal)");
  }
  field = static_cast<Field>(number);
  return true;
}

bool Flag(LineReader& r, bool& field) {
  if (r.value != "0" && r.value != "1")
    return r.RefuseValue("0 or 1");
  field = r.value == "1";
  return true;
}

// A 16-bit word, or "fail" for a call that fails.
bool WordOrFail(LineReader& r, std::optional<uint16_t>& field) {
  // An empty optional stands for the failing call, which keeps it apart from a call that succeeds
  // and answers 0.
  if (ProfileNamesEqual(r.value, "fail")) {
    field.reset();
    return true;
  }
  uint64_t number = 0;
  if (!ParseUnsigned(r.value, 0xFFFF, number))
    return r.RefuseValue("a 16-bit number (decimal or 0x hexadecimal) or fail");
  field = static_cast<uint16_t>(number);
  return true;
}

// Takes "C" as well as "C:", in either case.
bool Letter(LineReader& r, int& field) {
  std::string_view text = r.value;
  if (text.size() == 2 && text[1] == ':')
    text.remove_suffix(1);
  if (text.size() != 1 || !std::isalpha(static_cast<unsigned char>(text[0])))
    return r.RefuseValue("a drive letter A to Z");
  // Drives are numbered from A = 1 to Z = 26, so C gives 3; the section names in LoadMachineFile
  // index the drive table in the same way.
  field = std::toupper(static_cast<unsigned char>(text[0])) - 'A' + 1;
  return true;
}

// Characters DOS allows in a name or a volume label (a label also allows blanks).
bool IsNameCharacter(char c, bool label) {
  if (c == ' ')
    return label;
  if (std::isalnum(static_cast<unsigned char>(c)))
    return true;
  // strchr also finds the terminating zero, so a zero byte would pass as a name character;
  // LoadMachineFile refuses lines that hold one before a value gets here.
  return std::strchr("!#$%&'()-@^_`{}~", c) != nullptr;
}

// NAME or NAME.EXT with at most eight and three characters, as DOS keeps names and labels.
bool IsDosName(std::string_view text, bool label) {
  // The split is at the first dot. A second one falls into the extension and is refused there, as
  // a dot is no name character: A.B.C has the extension "B.C", short enough but not allowed.
  const size_t dot = text.find('.');
  const std::string_view name = text.substr(0, dot);
  const std::string_view extension =
      dot == std::string_view::npos ? std::string_view{} : text.substr(dot + 1);
  if (name.empty() || name.size() > 8 || extension.size() > 3)
    return false;
  // A dot with nothing after it, as in "README.", is refused rather than taken as a name without
  // extension.
  if (dot != std::string_view::npos && extension.empty())
    return false;
  for (const char c : name) {
    if (!IsNameCharacter(c, label))
      return false;
  }
  for (const char c : extension) {
    if (!IsNameCharacter(c, label))
      return false;
  }
  return true;
}

std::string Upper(std::string_view text) {
  std::string upper(text);
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return upper;
}

// "A B, C D, ...": calls `pair(item, first, second)` for each item, its first word and the rest;
// false as soon as `pair` answers false.
template <class Pair>
bool ForEachWordPair(std::string_view list, Pair&& pair) {
  // An empty list calls `pair` not once and answers true, so a caller that needs an item must test
  // for that first. Two commas in a row pass an empty item, which `pair` has to refuse; a comma
  // that ends the list adds none.
  while (!list.empty()) {
    const size_t comma = list.find(',');
    const std::string_view item = TrimProfileBlanks(list.substr(0, comma));
    list = comma == std::string_view::npos ? std::string_view{} : list.substr(comma + 1);
    // The first word ends at the first blank. Without one the second part arrives empty, and
    // "A.TXT 10 20" passes "10 20" as its second part, which ParseUnsigned then refuses.
    size_t blank = 0;
    while (blank < item.size() && !IsProfileBlank(item[blank])) ++blank;
    if (!pair(item, item.substr(0, blank), TrimProfileBlanks(item.substr(blank))))
      return false;
  }
  return true;
}

// Files=NAME SIZE, NAME SIZE: the files in the drive's root.
bool Files(LineReader& r, std::vector<SimFile>& files) {
  // An empty value is accepted and means a root without files.
  files.clear();
  return ForEachWordPair(
      r.value, [&](std::string_view item, std::string_view name, std::string_view size) {
        if (item.empty() || size.empty() || !IsDosName(name, false))
          return r.Refuse("\"" + std::string(item) + "\" is not NAME SIZE with an 8.3 name");
        SimFile file;
        // Put in upper case before the comparison below, so that a.txt and A.TXT count as the same
        // file listed twice.
        file.name = Upper(name);
        if (!ParseUnsigned(size, UINT64_MAX, file.size))
          return r.Refuse("the size of " + file.name + ", \"" + std::string(size) +
                          "\", is not a number");
        for (const SimFile& other : files) {
          if (other.name == file.name)
            return r.Refuse(file.name + " is listed twice");
        }
        files.push_back(std::move(file));
        return true;
      });
}

// "TOTAL FREE, TOTAL FREE, ...": the cluster counts the drive takes later, in turn.
bool Resizes(LineReader& r, std::vector<SimSize>& resizes) {
  resizes.clear();
  // Has to be asked here, because ForEachWordPair accepts an empty list; unlike Files, a Resize
  // without an item is refused.
  if (TrimProfileBlanks(r.value).empty())
    return r.RefuseValue("a list of TOTAL FREE cluster counts separated by commas");
  return ForEachWordPair(
      r.value, [&](std::string_view item, std::string_view total, std::string_view free) {
        uint64_t totalClusters = 0;
        uint64_t freeClusters = 0;
        if (!ParseUnsigned(total, UINT32_MAX, totalClusters) ||
            !ParseUnsigned(free, UINT32_MAX, freeClusters))
          return r.Refuse("\"" + std::string(item) +
                          "\" is not TOTAL FREE, two cluster counts from 0 to 4294967295");
        // Both counts stand in one item, so they can be compared at once; FreeClusters and
        // TotalClusters are separate keys in any order and wait for the end of the file.
        if (freeClusters > totalClusters)
          return r.Refuse("\"" + std::string(item) + "\" has more free clusters than its total");
        resizes.push_back(
            SimSize{static_cast<uint32_t>(totalClusters), static_cast<uint32_t>(freeClusters)});
        return true;
      });
}

bool DosVersion(LineReader& r, SimMachine& machine) {
  // 6.22 is major 6, minor 22; 6.2 is 6.20 and 5 is 5.00, as DOS counts its minor versions.
  const std::string_view text = r.value;
  const size_t dot = text.find('.');
  const std::string_view major = text.substr(0, dot);
  // Without a dot the minor version is 0. With one, a single digit is counted as tens: "6.2" gives
  // 20, while "6.02" keeps its two digits and gives 2. "6." leaves the text empty, which is
  // refused below.
  std::string minor(dot == std::string_view::npos ? "0" : text.substr(dot + 1));
  if (minor.size() == 1 && dot != std::string_view::npos)
    minor += '0';
  uint64_t majorNumber = 0;
  uint64_t minorNumber = 0;
  if (major.empty() || minor.empty() || minor.size() > 2 || major.find('x') != major.npos ||
      minor.find('x') != minor.npos || !ParseUnsigned(major, 99, majorNumber) || majorNumber < 2 ||
      !ParseUnsigned(minor, 99, minorNumber)) {
    return r.RefuseValue("a DOS version such as 6.22 or 3.30");
  }
  machine.dosMajor = static_cast<int>(majorNumber);
  machine.dosMinor = static_cast<int>(minorNumber);
  return true;
}

bool WindowsDir(LineReader& r, SimMachine& machine) {
  if (r.value.empty())
    return r.RefuseValue("a folder");
  // Relative to the machine file's own folder, so that a machine and its KOVA.INI travel together.
  std::error_code failed;
  // A file named without a folder has an empty parent path, for which the current folder stands
  // in.
  std::filesystem::path folder = std::filesystem::path(r.path).parent_path();
  folder = std::filesystem::absolute(folder.empty() ? "." : folder, failed);
  if (failed)
    return r.Refuse("the machine file's folder cannot be found: " + failed.message());
  // Joining with an absolute value drops `folder`, so such a value is used as it stands. The
  // result is tidied as text alone: the folder need not exist, and symbolic links are not
  // followed.
  std::filesystem::path dir = (folder / std::string(r.value)).lexically_normal();
  // Normalizing keeps a slash at the end, so it is taken off here; the size test spares the root
  // folder "/".
  std::string text = dir.string();
  while (text.size() > 1 && text.back() == '/') text.pop_back();
  machine.windowsDir = text;
  return true;
}

// Hands the value to the parser for the key's field, which fills in the error when it refuses. A
// new [PC] key needs a branch here, or files that use it are refused.
bool PcKey(LineReader& r, SimMachine& m) {
  const std::string_view k = r.key;
  if (ProfileNamesEqual(k, "DosVersion"))
    return DosVersion(r, m);
  if (ProfileNamesEqual(k, "CurrentDrive"))
    return Letter(r, m.currentDrive);
  if (ProfileNamesEqual(k, "CdromExtension"))
    return Flag(r, m.cdromExtension);
  if (ProfileNamesEqual(k, "CdAudioLength"))
    return Number(r, UINT32_MAX, m.cdAudioLengthMs);
  if (ProfileNamesEqual(k, "ListOfLists"))
    return Flag(r, m.listOfLists);
  if (ProfileNamesEqual(k, "LastDrive"))
    return Letter(r, m.lastDrive);
  if (ProfileNamesEqual(k, "Monochrome"))
    return Flag(r, m.monochrome);
  if (ProfileNamesEqual(k, "Graphics"))
    return Flag(r, m.graphics);
  if (ProfileNamesEqual(k, "WindowsDir"))
    return WindowsDir(r, m);
  // An unknown key is an error and not skipped, so that a misspelled one cannot quietly leave its
  // field at the default.
  return r.Refuse("no such key in [PC]");
}

// Looks at one key by itself. Rules that join several keys, such as free against total clusters,
// are checked in LoadMachineFile after the last line, since the keys may come in any order.
bool DriveKey(LineReader& r, SimDrive& d) {
  const std::string_view k = r.key;
  if (ProfileNamesEqual(k, "Attributes"))
    return WordOrFail(r, d.attributes);
  if (ProfileNamesEqual(k, "Cds"))
    return Number(r, 0xFFFF, d.cdsFlags);
  if (ProfileNamesEqual(k, "DeviceParams"))
    return WordOrFail(r, d.deviceParams);
  if (ProfileNamesEqual(k, "Removable"))
    return Flag(r, d.removable);
  if (ProfileNamesEqual(k, "CdRom"))
    return Flag(r, d.cdrom);
  if (ProfileNamesEqual(k, "Label")) {
    // "Label=" with nothing after it means a drive without a label, and is not refused as a bad
    // name.
    if (r.value.empty()) {
      d.label.reset();
      return true;
    }
    if (!IsDosName(r.value, true))
      return r.RefuseValue("a volume label as DOS stores it (ABCDEFGH.IJK)");
    // Kept in the case it was written in, unlike the names in Files.
    d.label = std::string(r.value);
    return true;
  }
  if (ProfileNamesEqual(k, "BytesPerSector"))
    return Number(r, UINT32_MAX, d.bytesPerSector);
  if (ProfileNamesEqual(k, "SectorsPerCluster")) {
    // The free-space call answers AX = FFFFh for a drive that does not exist, in the field
    // that otherwise holds the sectors per cluster: no drive can answer that many.
    if (!Number(r, UINT32_MAX, d.sectorsPerCluster))
      return false;
    // Compared after parsing, so that 65535 and 0xFFFF are both caught. The field already holds
    // the number by then, which does no harm: a refused file's machine is thrown away whole.
    if (d.sectorsPerCluster == 0xFFFF)
      return r.Refuse(
          "65535 (FFFFh) is DOS's answer for a drive that does not exist, never a "
          "number of sectors per cluster");
    return true;
  }
  if (ProfileNamesEqual(k, "TotalClusters"))
    return Number(r, UINT32_MAX, d.totalClusters);
  if (ProfileNamesEqual(k, "FreeClusters"))
    return Number(r, UINT32_MAX, d.freeClusters);
  if (ProfileNamesEqual(k, "FreeSpace")) {
    if (!ProfileNamesEqual(r.value, "ok") && !ProfileNamesEqual(r.value, "fail"))
      return r.RefuseValue("ok or fail");
    d.freeSpaceFails = ProfileNamesEqual(r.value, "fail");
    return true;
  }
  if (ProfileNamesEqual(k, "Files"))
    return Files(r, d.files);
  if (ProfileNamesEqual(k, "CriticalError")) {
    if (ProfileNamesEqual(r.value, "none")) {
      d.criticalError = SimDrive::Fault::kNone;
    } else if (ProfileNamesEqual(r.value, "disk")) {
      d.criticalError = SimDrive::Fault::kDisk;
    } else if (ProfileNamesEqual(r.value, "device")) {
      d.criticalError = SimDrive::Fault::kDevice;
    } else {
      return r.RefuseValue("none, disk or device");
    }
    return true;
  }
  if (ProfileNamesEqual(k, "FreeStep")) {
    // The one signed key: the free space may start by going down.
    const bool negative = !r.value.empty() && r.value.front() == '-';
    uint64_t step = 0;
    // The sign is cut off before parsing, so "-0x10" is -16 and a lone "-" fails as empty.
    // Limiting the size to INT32_MAX makes negation fit in 32 bits; -2147483648 is therefore
    // refused.
    if (!ParseUnsigned(r.value.substr(negative ? 1 : 0), INT32_MAX, step))
      return r.RefuseValue("a whole number of clusters from -2147483647 to 2147483647");
    d.freeStep = negative ? -static_cast<int32_t>(step) : static_cast<int32_t>(step);
    return true;
  }
  if (ProfileNamesEqual(k, "Resize"))
    return Resizes(r, d.resizes);
  if (ProfileNamesEqual(k, "Delay"))
    return Number(r, UINT32_MAX, d.delayMs);
  return r.Refuse("no such key in a drive section");
}

}  // namespace

// Reads line by line into a machine of its own, then checks what depends on several keys, and
// hands the result over at the very end. On any refusal `machine` is unchanged and `error` tells
// the first fault found.
bool LoadMachineFile(const std::string& path, SimMachine& machine, std::string& error) {
  std::string text;
  std::string reason;
  if (ReadProfileFile(path, text, reason) != FileRead::kRead) {
    error = "machine file " + path + " cannot be read: " + reason;
    return false;
  }
  SimMachine loaded;
  LineReader r{path, 0, {}, {}, error, {}};
  // Indexed by drive number, 1 to 26, with slot 0 unused. A line of 0 means that the key has not
  // been given.
  std::array<size_t, 27> freeClustersLine{};
  std::array<size_t, 27> resizeLine{};
  // Where each drive's size keys stand, so that a size past 64 bits names the line that made it.
  struct SizeKey {
    const char* name;
    size_t line = 0;
  };
  std::array<std::array<SizeKey, 3>, 27> sizeLines{};
  for (auto& keys : sizeLines)
    keys = {{{"BytesPerSector"}, {"SectorsPerCluster"}, {"TotalClusters"}}};
  enum class Section { kNone, kPc, kDrive } section = Section::kNone;
  // The drive whose section is being read, null outside drive sections. It points into `loaded`,
  // which must stay where it is until the loop ends.
  SimDrive* drive = nullptr;
  bool pcSeen = false;
  std::vector<std::string_view> keysSeen;
  ProfileLine line;
  for (size_t at = 0; NextProfileLine(text, at, line);) {
    // Counted before the line is looked at, so blank lines and comments count too and the number
    // matches what an editor shows.
    ++r.lineNumber;
    const std::string_view content(text.data() + line.begin, line.contentEnd - line.begin);
    // Asked before the kind of line matters, so a zero byte is refused in a comment too. Plain
    // text saved as UTF-16 is stopped here with a clear message.
    if (content.find('\0') != std::string_view::npos) {
      r.where = "no key";
      return r.Refuse("the line holds a zero byte; this is no machine file");
    }
    switch (line.kind) {
      case ProfileLine::Kind::kBlank:
      case ProfileLine::Kind::kComment:
        continue;
      case ProfileLine::Kind::kOther:
        r.where = "no key";
        return r.Refuse("\"" + std::string(TrimProfileBlanks(content)) +
                        "\" is not a [section] or a Key=value line");
      case ProfileLine::Kind::kSection: {
        // The name ends at the first ']'; after it only a comment may follow, which may itself
        // hold brackets. A byte-order mark before the first line is no part of it, as the
        // profile parser takes it.
        std::string_view header = content;
        if (line.begin == 0 && header.substr(0, 3) == "\xEF\xBB\xBF")
          header.remove_prefix(3);
        header = TrimProfileBlanks(header);
        // Counts on the parser to call a line a section only if it starts with "[" and has a "]".
        // For "[A] ; x [y]" the first "]" is at 2, which gives the name "A" and leaves "; x [y]"
        // as the comment.
        const size_t close = header.find(']');
        const std::string_view name = TrimProfileBlanks(header.substr(1, close - 1));
        const std::string_view after = TrimProfileBlanks(header.substr(close + 1));
        r.where = "section [" + std::string(name) + "]";
        if (!after.empty() && after.front() != ';')
          return r.Refuse("text after the section name");
        // Keys must be unique within a section only; another drive may use the same ones.
        keysSeen.clear();
        if (ProfileNamesEqual(name, "PC")) {
          if (pcSeen)
            return r.Refuse("the section [PC] is given twice");
          pcSeen = true;
          section = Section::kPc;
          drive = nullptr;
        } else if (name.size() == 1 && (name[0] & 0x80) == 0 &&
                   std::isalpha(static_cast<unsigned char>(name[0]))) {
          // [c] and [C] both lead to slot 3, so the second of them is refused as a repeat. The
          // header alone makes the drive exist, even with no keys under it.
          SimDrive& d = loaded.drives[std::toupper(static_cast<unsigned char>(name[0])) - 'A' + 1];
          if (d.exists)
            return r.Refuse("the section is given twice");
          d.exists = true;
          section = Section::kDrive;
          drive = &d;
        } else {
          return r.Refuse("a machine file has only the section [PC] and drive letters A to Z");
        }
        continue;
      }
      case ProfileLine::Kind::kEntry:
        // Leaves the switch alone and goes on to the entry below, while the other accepted kinds
        // have moved on to the next line.
        break;
    }
    if (line.name.empty()) {
      r.where = "no key";
      return r.Refuse("the key before \"=\" is empty");
    }
    r.key = line.name;
    r.where = "key " + std::string(line.name);
    r.value = ValueWithoutComment(text, line);
    // Refused here, so that below a section that is not [PC] is a drive section and `drive` is
    // set.
    if (section == Section::kNone)
      return r.Refuse("a key before the first section");
    for (const std::string_view seen : keysSeen) {
      if (ProfileNamesEqual(seen, line.name))
        return r.Refuse("the key is given twice in this section");
    }
    keysSeen.push_back(line.name);
    if (drive != nullptr) {
      // The distance from the start of the table gives back the drive's number, the index of the
      // line tables.
      const size_t d = static_cast<size_t>(drive - loaded.drives.data());
      if (ProfileNamesEqual(line.name, "FreeClusters"))
        freeClustersLine[d] = r.lineNumber;
      if (ProfileNamesEqual(line.name, "Resize"))
        resizeLine[d] = r.lineNumber;
      for (SizeKey& key : sizeLines[d]) {
        if (ProfileNamesEqual(line.name, key.name))
          key.line = r.lineNumber;
      }
    }
    // The parser has already written the error when it answers false.
    if (!(section == Section::kPc ? PcKey(r, loaded) : DriveKey(r, *drive)))
      return false;
  }
  // The one section that must be there, even if empty; without it some other profile file would
  // pass as a machine with no drives.
  if (!pcSeen) {
    error = "machine file " + path + ": no [PC] section; this is no machine file";
    return false;
  }
  // Done after the last line, when each key has its final value. Drives are taken from A to Z, so
  // with several faults the lowest letter is reported.
  for (int d = 1; d <= 26; ++d) {
    const SimDrive& checked = loaded.drives[d];
    if (!checked.exists)
      continue;
    if (checked.freeClusters > checked.totalClusters) {
      r.lineNumber = freeClustersLine[d];
      r.where = "key FreeClusters";
      return r.Refuse("more free clusters than TotalClusters");
    }
    // A size that 64 bits cannot hold is no drive's size; the last of its keys made it so.
    __extension__ typedef unsigned __int128 Wide;
    // The first factor is widened so that the whole product is made in 128 bits; three factors of
    // up to 32 bits need at most 96. 65536 x 65536 x 4294967295 still fits in 64 bits, 131072 x
    // 65536 x 4294967295 does not.
    const Wide size =
        Wide{checked.bytesPerSector} * checked.sectorsPerCluster * checked.totalClusters;
    if (size > UINT64_MAX) {
      const SizeKey* last = &sizeLines[d][0];
      for (const SizeKey& key : sizeLines[d]) {
        if (key.line > last->line)
          last = &key;
      }
      r.lineNumber = last->line;
      r.where = std::string("key ") + last->name;
      return r.Refuse("BytesPerSector x SectorsPerCluster x TotalClusters passes 64 bits");
    }
    // A later size changes the cluster count alone, so it is multiplied by the drive's own sector
    // and cluster sizes. It needs its own check, as it may be larger than TotalClusters.
    for (const SimSize& later : checked.resizes) {
      if (Wide{checked.bytesPerSector} * checked.sectorsPerCluster * later.totalClusters >
          UINT64_MAX) {
        r.lineNumber = resizeLine[d];
        r.where = "key Resize";
        return r.Refuse("a size of " + std::to_string(later.totalClusters) +
                        " clusters passes 64 bits");
      }
    }
  }
  // The caller's machine is replaced as a whole, so nothing of its former contents mixes with the
  // file's.
  machine = std::move(loaded);
  return true;
}

}  // namespace platform
