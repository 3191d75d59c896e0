#include "platform/host/volume_label.h"

#include <blkid/blkid.h>
#include <dirent.h>
#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <cctype>
#include <cstring>

namespace platform::host {

std::string DosLabelForm(std::string_view label) {
  std::string form;
  for (char c : label) {
    if (form.size() == 11)
      break;
    const unsigned char u = static_cast<unsigned char>(c);
    const bool allowed = u >= 0x20 && u < 0x7F && std::strchr("*?/\\|.,;:+=[]<>\"", c) == nullptr;
    form.push_back(allowed ? static_cast<char>(std::toupper(u)) : '_');
  }
  while (!form.empty() && form.back() == ' ') form.pop_back();
  if (form.size() > 8)
    form.insert(8, 1, '.');
  return form;
}

std::string UnescapeUdevName(std::string_view name) {
  std::string text;
  for (size_t i = 0; i < name.size(); ++i) {
    if (name[i] == '\\' && i + 3 < name.size() && name[i + 1] == 'x' &&
        std::isxdigit(static_cast<unsigned char>(name[i + 2])) &&
        std::isxdigit(static_cast<unsigned char>(name[i + 3]))) {
      const char hex[3] = {name[i + 2], name[i + 3], '\0'};
      text.push_back(static_cast<char>(std::strtol(hex, nullptr, 16)));
      i += 3;
      continue;
    }
    text.push_back(name[i]);
  }
  return text;
}

std::string LabelFromLinks(const MountEntry& entry, const char* byLabelDir) {
  DIR* dir = ::opendir(byLabelDir);
  if (dir == nullptr)
    return {};
  char source[PATH_MAX];
  const bool haveSource = entry.source.size() > 0 && entry.source[0] == '/' &&
                          ::realpath(entry.source.c_str(), source) != nullptr;
  std::string label;
  while (const dirent* item = ::readdir(dir)) {
    if (item->d_name[0] == '.')
      continue;
    const std::string link = std::string(byLabelDir) + "/" + item->d_name;
    char target[PATH_MAX];
    if (::realpath(link.c_str(), target) == nullptr)
      continue;
    bool same = haveSource && std::strcmp(source, target) == 0;
    struct stat device {};
    if (!same && entry.major != 0 && ::stat(target, &device) == 0 && S_ISBLK(device.st_mode)) {
      same = ::major(device.st_rdev) == entry.major && ::minor(device.st_rdev) == entry.minor;
    }
    if (same) {
      label = UnescapeUdevName(item->d_name);
      break;
    }
  }
  ::closedir(dir);
  return label;
}

std::string LabelFromDevice(const char* devicePath) {
  struct stat device {};
  if (::stat(devicePath, &device) != 0 || !S_ISBLK(device.st_mode))
    return {};
  blkid_probe probe = blkid_new_probe_from_filename(devicePath);
  if (probe == nullptr)
    return {};
  std::string label;
  blkid_probe_enable_superblocks(probe, 1);
  blkid_probe_set_superblocks_flags(probe, BLKID_SUBLKS_LABEL);
  const char* value = nullptr;
  if (blkid_do_safeprobe(probe) == 0 &&
      blkid_probe_lookup_value(probe, "LABEL", &value, nullptr) == 0 && value != nullptr) {
    label = value;
  }
  blkid_free_probe(probe);
  return label;
}

}  // namespace platform::host
