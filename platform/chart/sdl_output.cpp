// The graphics screen in a window of the desktop, through the SDL display module.
#include "platform/chart/screen_output.h"
#include "platform/console/break_signal.h"
#include "platform/display/graphics_window.h"

namespace platform::chart {
namespace {

constexpr int kPollMs = 50;
constexpr int kKeyOfClosing = 0x1B;  // closing the window ends the wait as Escape would

class SdlOutput : public ScreenOutput {
 public:
  explicit SdlOutput(std::unique_ptr<display::GraphicsWindow> window)
      : window_(std::move(window)) {}

  void Show(const gdi::Surface& screen) override {
    window_->Show(screen.pixels.data(), screen.width, screen.height);
  }

  bool HasKeyboard() const override { return true; }

  int ReadKey() override {
    if (closed_)
      return kKeyOfClosing;
    for (;;) {
      if (BreakRequested())
        return -1;  // Ctrl-C in the terminal that started the program
      const int key = window_->WaitKey(kPollMs);
      if (key == display::kKeyInterrupt) {
        RequestBreak();
        return -1;
      }
      if (key == display::kWindowClosed) {
        closed_ = true;
        return kKeyOfClosing;
      }
      if (key >= 0)
        return key;
    }
  }

 private:
  std::unique_ptr<display::GraphicsWindow> window_;
  bool closed_ = false;
};

}  // namespace

std::unique_ptr<ScreenOutput> MakeSdlOutput() {
  std::unique_ptr<display::GraphicsWindow> window =
      display::OpenGraphicsWindow("Ovametric", 640, 480, nullptr);
  if (!window)
    return nullptr;
  return std::make_unique<SdlOutput>(std::move(window));
}

}  // namespace platform::chart
