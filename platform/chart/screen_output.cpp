#include "platform/chart/screen_output.h"

#include <cstdlib>
#include <cstring>

namespace platform::chart {

std::unique_ptr<ScreenOutput> OpenScreenOutput() {
  const char* wanted = std::getenv("OVAMETRIC_DISPLAY");
  if (wanted == nullptr || wanted[0] == '\0')
    return MakeTerminalOutput();
  if (std::strcmp(wanted, "headless") == 0)
    return MakeHeadlessOutput(std::getenv("OVAMETRIC_SNAPSHOT"));
  if (std::strcmp(wanted, "sdl") == 0)
    return MakeSdlOutput();
  return nullptr;  // a display this program does not know shows nothing
}

}  // namespace platform::chart
