// System colours and metrics of Windows 3.1 in its default colour scheme at VGA resolution, and
// the fonts the layer draws its frames, menus and boxes with.
#include "platform/display/display.h"
#include "platform/gdi/gdi.h"
#include "platform/user/internal/user_state.h"
#include "platform/user/windows.h"

namespace {

constexpr COLORREF kDefaultColors[kSystemColorCount] = {
    RGB(192, 192, 192),  // scroll bar
    RGB(192, 192, 192),  // desktop
    RGB(0, 0, 128),      // active caption
    RGB(255, 255, 255),  // inactive caption
    RGB(255, 255, 255),  // menu
    RGB(255, 255, 255),  // window
    RGB(0, 0, 0),        // window frame
    RGB(0, 0, 0),        // menu text
    RGB(0, 0, 0),        // window text
    RGB(255, 255, 255),  // caption text
    RGB(192, 192, 192),  // active border
    RGB(192, 192, 192),  // inactive border
    RGB(255, 255, 255),  // application workspace
    RGB(0, 0, 128),      // highlight
    RGB(255, 255, 255),  // highlight text
    RGB(192, 192, 192),  // button face
    RGB(128, 128, 128),  // button shadow
    RGB(128, 128, 128),  // grey text
    RGB(0, 0, 0),        // button text
    RGB(0, 0, 0),        // inactive caption text
    RGB(255, 255, 255),  // button highlight
};

HBRUSH brushes[kSystemColorCount] = {};

}  // namespace

DWORD GetSysColor(int index) {
  if (index < 0 || index >= kSystemColorCount)
    return 0;
  return kDefaultColors[index];
}

HBRUSH SysBrush(int index) {
  if (index < 0 || index >= kSystemColorCount)
    index = COLOR_WINDOW;
  if (brushes[index] == nullptr)
    brushes[index] = CreateSolidBrush(kDefaultColors[index]);
  return brushes[index];
}

HBRUSH GetSysColorBrush(int index) {
  return SysBrush(index);
}

int GetSystemMetrics(int index) {
  UserState& u = User();
  const SIZE screen = u.display ? u.display->ScreenSize() : SIZE{640, 480};
  switch (index) {
    case SM_CXSCREEN:
      return screen.cx;
    case SM_CYSCREEN:
      return screen.cy;
    case SM_CXVSCROLL:
    case SM_CYHSCROLL:
      return 17;
    case SM_CYCAPTION:
      return 20;
    case SM_CXBORDER:
    case SM_CYBORDER:
      return 1;
    case SM_CXDLGFRAME:
    case SM_CYDLGFRAME:
      return 4;
    case SM_CXICON:
    case SM_CYICON:
    case SM_CXCURSOR:
    case SM_CYCURSOR:
      return 32;
    case SM_CYMENU:
      return 18;
    case SM_CXFULLSCREEN:
      return screen.cx;
    case SM_CYFULLSCREEN:
      return screen.cy - 20;
    case SM_CXMIN:
      return 100;
    case SM_CYMIN:
      return 26;
    case SM_CXSIZE:
    case SM_CYSIZE:
      return 18;
    case SM_CXFRAME:
    case SM_CYFRAME:
      return 4;
    case SM_CXICONSPACING:
      return 75;
    case SM_CYICONSPACING:
      return 72;
    default:
      return 0;
  }
}

HFONT SystemFont() {
  static HFONT font = nullptr;
  if (font == nullptr)
    font =
        CreateFont(16, 0, 0, 0, FW_BOLD, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, VARIABLE_PITCH, "System");
  return font;
}

HFONT SmallFont() {
  static HFONT font = nullptr;
  if (font == nullptr)
    font =
        CreateFont(-11, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, VARIABLE_PITCH, "Helv");
  return font;
}
