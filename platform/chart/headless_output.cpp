// The graphics screen kept in memory only: every picture shown is written as a PNG where
// OVAMETRIC_SNAPSHOT says, so that a run without a screen can still be looked at.
#include <string>

#include "platform/chart/screen_output.h"
#include "platform/console/console.h"

namespace platform::chart {
namespace {

class HeadlessOutput : public ScreenOutput {
 public:
  explicit HeadlessOutput(const char* path) : path_(path != nullptr ? path : "") {}

  void Show(const gdi::Surface& screen) override {
    if (path_.empty() || gdi::WritePng(screen, path_) || complained_)
      return;
    complained_ = true;
    ConsoleWriteHostText(ConsoleStream::kError,
                         "the snapshot " + path_ + " (OVAMETRIC_SNAPSHOT) cannot be written\n");
  }

 private:
  std::string path_;
  bool complained_ = false;
};

}  // namespace

std::unique_ptr<ScreenOutput> MakeHeadlessOutput(const char* snapshotPath) {
  return std::make_unique<HeadlessOutput>(snapshotPath);
}

}  // namespace platform::chart
