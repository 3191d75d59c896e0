// The whole number by which a real display enlarges every window, each pixel drawn as a square
// block, so that a screen of many pixels per inch shows the windows as crisp as a VGA screen did
// and as large to the eye. The program itself keeps drawing at 96 pixels per inch.
#pragma once

#include <cstdlib>
#include <string>

namespace platform::display {

inline constexpr int kLargestScale = 8;

// `setting` is OVAMETRIC_SCALE (null when unset): a whole number from 1 to kLargestScale. Without
// one, the scale follows the screen: one step for every 1024 x 768 pixels it holds in both
// directions, or for every 96 pixels per inch the host reports (`dpi`, 0 when unknown), whichever
// is more, and never so much that a 640 x 480 window would no longer fit. A setting that is no such
// number leaves the choice to the screen and is named in *complaint.
inline int ChooseDisplayScale(const char* setting, int screenWidth, int screenHeight, float dpi,
                              std::string* complaint) {
  if (setting != nullptr && setting[0] != '\0') {
    char* end = nullptr;
    const long wanted = std::strtol(setting, &end, 10);
    if (*end == '\0' && wanted >= 1 && wanted <= kLargestScale)
      return static_cast<int>(wanted);
    if (complaint != nullptr)
      *complaint = std::string("OVAMETRIC_SCALE=") + setting + " is not a whole number from 1 to " +
                   std::to_string(kLargestScale) + "; the scale is chosen from the screen";
  }
  const auto smaller = [](int a, int b) { return a < b ? a : b; };
  const int bySize = smaller(screenWidth / 1024, screenHeight / 768);
  // Hosts that know no better report 96; a reported figure far outside what screens have is none.
  const int byDensity = dpi >= 48.0f && dpi <= 1200.0f ? static_cast<int>(dpi / 96.0f + 0.5f) : 1;
  const int fits = smaller(screenWidth / 640, screenHeight / 480);
  int scale = bySize > byDensity ? bySize : byDensity;
  scale = smaller(scale, smaller(fits, kLargestScale));
  return scale < 1 ? 1 : scale;
}

}  // namespace platform::display
