// Finds and loads the SDL display module beside the running executable. The paths are fixed
// relative to the executable's own file, so neither the environment nor the working directory can
// make the program load other code.
// The standalone ova links platform/standalone/sdl_module_in_ovametric.cpp instead of this file
// (cmake/ova.cmake): this file must define nothing but what that one defines.
#include <dlfcn.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <map>

#include "platform/display/sdl_module.h"

namespace platform::display {

namespace {

// A load ends in one of three states: no module, with `error` set; a module without its entry,
// also with `error` set; or module and entry both present and `error` empty. `path` is filled only
// once the module is open.
struct LoadResult {
  void* module = nullptr;
  std::string path;
  SdlModuleEntry entry = nullptr;
  std::string error;
};

// The folders are tried in the order of kSdlModuleFolders, and the first one that holds the file
// decides. A file that exists but does not load ends the search with its own error, so a broken
// module is reported rather than passed over for one in a later folder.
LoadResult Load(const std::string& folder) {
  LoadResult result;
  for (const char* relative : kSdlModuleFolders) {
    const std::string path = folder + relative + kSdlModuleFile;
    if (::access(path.c_str(), F_OK) != 0)
      continue;
    // Loaded for good: the displays it makes keep their code in it.
    void* module = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (module == nullptr) {
      // dlerror() forgets its message once read, so it is called a single time and the pointer
      // serves both the test and the text.
      const char* why = ::dlerror();
      result.error = "the SDL display module " + path + " does not load (" +
                     (why != nullptr ? why : "unknown reason") + ")";
      return result;
    }
    result.module = module;
    result.path = path;
    // A missing entry leaves `module` set, so LoadSdlModuleSymbol can still look up other names in
    // it.
    result.entry = reinterpret_cast<SdlModuleEntry>(::dlsym(module, kSdlModuleEntryName));
    if (result.entry == nullptr)
      result.error = "the SDL display module " + path + " has no entry " + kSdlModuleEntryName;
    return result;
  }
  result.error = std::string("the SDL display module ") + kSdlModuleFile +
                 " is not installed beside the program nor in ../lib/ovametric";
  return result;
}

// The first result for a folder is kept for the life of the process, a failure as much as a
// success, so a module installed later goes unseen until a restart. Map elements stay in place
// when others are added, which keeps the returned references valid.
const LoadResult& Loaded(const std::string& folder) {
  static std::map<std::string, LoadResult> loaded;
  auto it = loaded.find(folder);
  if (it == loaded.end())
    it = loaded.emplace(folder, Load(folder)).first;
  return it->second;
}

}  // namespace

void* LoadSdlModuleSymbol(const std::string& folder, const char* name, std::string* error) {
  const LoadResult& result = Loaded(folder);
  if (result.module == nullptr) {
    if (error != nullptr)
      *error = result.error;
    return nullptr;
  }
  void* symbol = ::dlsym(result.module, name);
  if (symbol == nullptr && error != nullptr)
    *error = "the SDL display module " + result.path + " has no entry " + name;
  return symbol;
}

SdlModuleEntry LoadSdlModule(const std::string& folder, std::string* error) {
  const LoadResult& result = Loaded(folder);
  if (result.entry == nullptr && error != nullptr)
    *error = result.error;
  return result.entry;
}

std::unique_ptr<Display> MakeSdlDisplay(DisplayClient* client, std::string* error) {
  if (!HostDisplayNamed()) {
    if (error != nullptr)
      *error =
          "no display is available (neither DISPLAY nor WAYLAND_DISPLAY is set; "
          "OVAMETRIC_DISPLAY=headless runs without one)";
    return nullptr;
  }
  const std::string folder = ProgramFolder();
  std::string reason;
  SdlModuleEntry entry = folder.empty() ? nullptr : LoadSdlModule(folder, &reason);
  if (folder.empty())
    reason = "the program's own folder cannot be found, so neither can the SDL display module";
  std::unique_ptr<Display> display(entry != nullptr ? entry(kSdlModuleStamp, client, &reason)
                                                    : nullptr);
  if (!display && error != nullptr)
    *error = "no display is available (" + reason + ")";
  return display;
}

// The display is closed again before anything could call a client.
bool SdlDisplayReachable() {
  return MakeSdlDisplay(nullptr, nullptr) != nullptr;
}

}  // namespace platform::display
