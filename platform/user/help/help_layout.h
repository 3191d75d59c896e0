// A topic laid out for a width: runs of text at their places, in the title, heading or body font,
// and the boxes of every link, so that painting and hit testing agree.
#pragma once

#include <string>
#include <vector>

#include "platform/gdi/gdi_types.h"
#include "platform/user/help/help_document.h"

namespace platform::user::help {

enum class RunFont { kTitle, kHeading, kBody };

struct LaidRun {
  int x = 0;
  int y = 0;  // top of the line, in topic coordinates
  int width = 0;
  RunFont font = RunFont::kBody;
  std::string text;
  int link = -1;  // index into TopicLayout::links, -1 for plain text
};

struct LaidLink {
  std::string target;
  std::vector<RECT> boxes;  // one per line the link spans
};

struct TopicLayout {
  std::vector<LaidRun> runs;
  std::vector<POINT> bullets;  // the centre of each list item's bullet
  std::vector<LaidLink> links;
  int height = 0;
};

struct HelpFonts {
  HFONT title;
  HFONT heading;
  HFONT body;
};

// Lays `topic` out in `width` pixels, measuring with `hdc` (its selected font is restored).
TopicLayout LayOutTopic(HDC hdc, const Topic& topic, int width, const HelpFonts& fonts);

}  // namespace platform::user::help
