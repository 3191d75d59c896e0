// A window of the desktop that shows the DOS edition's graphics screen and takes its keys. It is
// made by the SDL display module (sdl_module.h), loaded only when the window is wanted, so that
// the program links no SDL2.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace platform::display {

// What WaitKey answers besides a key's character code.
inline constexpr int kNoKey = -1;         // none came in time
inline constexpr int kKeyInterrupt = -2;  // Ctrl-C or Ctrl-Break
inline constexpr int kWindowClosed = -3;  // the user closed the window

class GraphicsWindow {
 public:
  virtual ~GraphicsWindow() = default;  // closes the window
  // Shows `width` x `height` pixels, 0x00RRGGBB row after row, at their size.
  virtual void Show(const uint32_t* pixels, int width, int height) = 0;
  // Waits up to `milliseconds` for a key: its character code (0 for a key that has none, such as
  // an arrow), or one of the answers above.
  virtual int WaitKey(int milliseconds) = 0;
};

// The module's entry for it.
inline constexpr char kGraphicsWindowEntryName[] = "OvametricOpenGraphicsWindow";
// Both sides are compiled with this; a module of another build refuses to open.
inline constexpr uint64_t kGraphicsWindowStamp = 0x4F56474D00010000ull ^ sizeof(GraphicsWindow);
using GraphicsWindowEntry = GraphicsWindow* (*)(uint64_t stamp, const char* title, int width,
                                                int height, std::string* error);

// Opens the window through the module, or answers null with the reason in *error.
std::unique_ptr<GraphicsWindow> OpenGraphicsWindow(const char* title, int width, int height,
                                                   std::string* error);

}  // namespace platform::display
