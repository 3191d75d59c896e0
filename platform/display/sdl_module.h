// The SDL2 display is built as a module of its own, ovametric_sdl.so, and loaded only when the SDL
// display is chosen, so that the program itself links no SDL2: ova, and every start without a
// window, skips loading SDL2 and the dozens of libraries it pulls in. The module needs nothing from
// the executable that loads it: it sees the window layer only through display.h, and hands back
// its entries, the factory below and the graphics window's (graphics_window.h).
#pragma once

#include <cstdint>
#include <string>

#include "platform/display/display.h"

namespace platform::display {

inline constexpr char kSdlModuleFile[] = "ovametric_sdl.so";
// Where the module is looked for, relative to the folder of the running executable: beside it (a
// build tree) and in the installed layout, PREFIX/bin/ovametric with PREFIX/lib/ovametric/.
inline constexpr const char* kSdlModuleFolders[] = {"", "../lib/ovametric/"};

// The entry that opens the SDL display for `client`, or answers null with the reason in *error.
inline constexpr char kSdlModuleEntryName[] = "OvametricOpenSdlDisplay";
using SdlModuleEntry = Display* (*)(uint64_t stamp, DisplayClient* client, std::string* error);

// The version of the display interface (display.h): one more whenever a call, a struct or the
// meaning of a field changes.
inline constexpr uint64_t kDisplayInterfaceVersion = 5;
// Both sides are compiled with this; a module built against another display interface refuses to
// open.
inline constexpr uint64_t kSdlModuleStamp =
    (uint64_t{0x4F56} << 48) ^ (kDisplayInterfaceVersion << 32) ^
    (uint64_t{sizeof(WindowView)} << 16) ^ uint64_t { sizeof(MenuView) };

// The entry of the module found for the program in `folder` (the executable's own folder, ending
// in '/'), or null with the reason in *error. Loading is tried once per folder per process.
SdlModuleEntry LoadSdlModule(const std::string& folder, std::string* error);
// Another entry of the same module, or null with the reason in *error.
void* LoadSdlModuleSymbol(const std::string& folder, const char* name, std::string* error);
// Whether DISPLAY or WAYLAND_DISPLAY names a desktop to open windows on.
bool HostDisplayNamed();
// The folder of the running executable, from the kernel (never from argv or the environment).
std::string ProgramFolder();

}  // namespace platform::display
