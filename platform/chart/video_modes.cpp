/*
 * Keeps one video state for the whole program: the mode, the pixel surface and the output that
 * shows it. SetVideoMode opens the output when the graphics mode is entered and drops it on the
 * way back to text; in between, callers draw into the surface and present it. Outside a mode
 * change, an output is held exactly while the graphics mode is in effect. One palette serves both
 * directions, from colour number to colour and from pixel back to number.
 */
#include "platform/chart/video_modes.h"

#include <memory>

#include "platform/chart/screen_output.h"
#include "platform/dos/dos.h"
#include "platform/machine/current/current_pc.h"
#include "platform/machine/pc.h"

namespace platform::chart {
namespace {

// The standard 16-colour display palette, as RGB.
constexpr COLORREF kDisplayColours[16] = {
    RGB(0x00, 0x00, 0x00), RGB(0x00, 0x00, 0xAA), RGB(0x00, 0xAA, 0x00), RGB(0x00, 0xAA, 0xAA),
    RGB(0xAA, 0x00, 0x00), RGB(0xAA, 0x00, 0xAA), RGB(0xAA, 0x55, 0x00), RGB(0xAA, 0xAA, 0xAA),
    RGB(0x55, 0x55, 0x55), RGB(0x55, 0x55, 0xFF), RGB(0x55, 0xFF, 0x55), RGB(0x55, 0xFF, 0xFF),
    RGB(0xFF, 0x55, 0x55), RGB(0xFF, 0x55, 0xFF), RGB(0xFF, 0xFF, 0x55), RGB(0xFF, 0xFF, 0xFF),
};

constexpr int kTextRows = 25;
constexpr int kGraphicsRows = 30;  // 480 pixel rows of 16-pixel characters

struct VideoState {
  int mode = kTextMode;
  gdi::Surface screen;
  std::unique_ptr<ScreenOutput> output;
};

// Built on first use and never deleted, so references into it stay valid until the program ends.
VideoState& Video() {
  static VideoState* video = new VideoState();
  return *video;
}

int ReadKeyFromOutput() {
  VideoState& v = Video();
  return v.output ? v.output->ReadKey() : -1;
}

// Withdraws the key reader before destroying the output it reads from. The surface keeps its size
// and pixels.
void LeaveGraphics() {
  VideoState& v = Video();
  dos::SetKeyReader(nullptr);
  v.output.reset();
  v.mode = kTextMode;
}

}  // namespace

int SetVideoMode(int mode) {
  VideoState& v = Video();
  switch (mode) {
    case kDefaultMode:
    case kTextMode:
      if (v.output)
        LeaveGraphics();
      return kTextRows;
    case kHighestResolution:
    case kGraphics640x480x16: {
      if (!CurrentPc().GraphicsAvailable())
        return 0;
      // Setting the graphics mode again closes the old output first, so if the next one cannot be
      // opened the display is left in text mode.
      if (v.output)
        LeaveGraphics();
      std::unique_ptr<ScreenOutput> output = OpenScreenOutput();
      if (!output)
        return 0;
      v.output = std::move(output);
      v.mode = kGraphics640x480x16;
      v.screen.Resize(kScreenWidth, kScreenHeight, 0);
      v.screen.Fill(0);
      if (v.output->HasKeyboard())
        dos::SetKeyReader(ReadKeyFromOutput);
      v.output->Show(v.screen);
      return kGraphicsRows;
    }
    default:
      return 0;  // no other mode is offered
  }
}

int CurrentVideoMode() {
  return Video().mode;
}

bool InGraphicsMode() {
  return Video().mode == kGraphics640x480x16;
}

gdi::Surface& GraphicsScreen() {
  return Video().screen;
}

void PresentGraphicsScreen() {
  VideoState& v = Video();
  if (v.output)
    v.output->Show(v.screen);
}

COLORREF DisplayColour(int number) {
  // The mask keeps the index inside the table: 17 gives colour 1.
  return kDisplayColours[number & 0x0F];
}

int ColourNumberOfPixel(gdi::Pixel pixel) {
  for (int n = 0; n < 16; ++n) {
    if (gdi::PixelFromColor(kDisplayColours[n]) == pixel)
      return n;
  }
  return 0;
}

}  // namespace platform::chart
