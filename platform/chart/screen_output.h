// Where the graphics screen appears. OVAMETRIC_DISPLAY=headless keeps it in memory and writes
// each presented picture as a PNG to OVAMETRIC_SNAPSHOT (when set); OVAMETRIC_DISPLAY=sdl shows
// it in a window of the desktop; unset, the terminal shows it when standard output is one that
// shows colours. An output that has a keyboard of its own (the window, the terminal) answers int
// 21h 08h while the graphics mode lasts.
#pragma once

#include <memory>

#include "platform/gdi/surface.h"

namespace platform::chart {

class ScreenOutput {
 public:
  virtual ~ScreenOutput() = default;  // leaves the output: the text screen is back
  virtual void Show(const gdi::Surface& screen) = 0;
  // Whether ReadKey below replaces the machine's own keyboard.
  virtual bool HasKeyboard() const { return false; }
  // One key; -1 when Ctrl-C was pressed (the break request is then pending) or input ended.
  virtual int ReadKey() { return -1; }
};

// The output that the environment chooses, or null when there is none.
std::unique_ptr<ScreenOutput> OpenScreenOutput();

std::unique_ptr<ScreenOutput> MakeHeadlessOutput(const char* snapshotPath);
// Null when standard output is no terminal, or one that shows no colours.
std::unique_ptr<ScreenOutput> MakeTerminalOutput();
std::unique_ptr<ScreenOutput> MakeSdlOutput();  // null when no window can be opened

}  // namespace platform::chart
