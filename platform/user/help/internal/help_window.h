// The help window's state and the parts its files share: the window (help_window.cpp), its
// painting (help_paint.cpp) and the engine's entry, WinHelp (win_help.cpp).
#pragma once

#include <string>
#include <vector>

#include "platform/gdi/gdi.h"
#include "platform/user/help/help_document.h"
#include "platform/user/help/help_files.h"
#include "platform/user/help/help_layout.h"
#include "platform/user/user.h"

namespace platform::user::help {

inline constexpr char kHelpClass[] = "OvametricHelp";
inline constexpr int kBarHeight = 28;
inline constexpr int kScrollWidth = 16;
inline constexpr int kContentsButton = 101;
inline constexpr int kSearchButton = 102;
inline constexpr int kBackButton = 103;
inline constexpr int kScrollBar = 104;
inline constexpr int kExitCommand = 110;
inline constexpr int kHowToUseCommand = 111;
inline constexpr UINT kOpenSearch = WM_USER + 1;
inline constexpr COLORREF kLinkColour = RGB(0, 128, 0);

struct Place {
  const HelpDocument* document;
  int topic;
};

struct HelpWindowState {
  HWND window = nullptr;
  Place place = {nullptr, 0};
  std::vector<Place> history;
  TopicLayout layout;
  int scroll = 0;
  int focusLink = -1;
  std::string searchWord;
  HelpFonts fonts = {};
  HFONT buttonFont = nullptr;
};

extern HelpWindowState engine;

// The topic shown.
const Topic& Shown();
// The client area below the button bar.
RECT TopicArea();
void PaintHelpWindow();
LRESULT HelpWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// Shows `place`, keeping the one shown before for Back when `remember` is set.
void Show(Place place, bool remember);
void DeleteFonts();

}  // namespace platform::user::help
