// The state of dialogs and controls, kept beside the window pool: one entry per window slot,
// stamped with the window's creation number so that an entry left by a window that is gone is
// never mistaken for the new window's.
#pragma once

#include <string>
#include <vector>

#include "platform/gdi/gdi.h"
#include "platform/user/dialogs/dialog_types.h"
#include "platform/user/internal/user_state.h"

namespace platform::user::dialogs {

inline constexpr char kDialogClass[] = "#32770";
// An edit's limit when none is set, and the most it takes (EM_LIMITTEXT's 16-bit count).
inline constexpr int kDefaultEditLimit = 30000;
inline constexpr int kMostEditText = 0xFFFF;

struct DialogData {
  long long stamp = 0;
  DLGPROC proc = nullptr;
  HFONT font = nullptr;
  bool ownsFont = false;
  int baseX = 8;  // dialog base units of the font, in pixels
  int baseY = 16;
  bool modal = false;
  bool ended = false;
  int result = 0;
  int defaultId = 0;  // the template's default push button, 0 when none
  HWND savedFocus = nullptr;
};

enum class Track { kNone, kLineLeft, kLineRight, kPageLeft, kPageRight, kThumb };

struct ControlData {
  long long stamp = 0;
  HFONT font = nullptr;
  // Edit: its text (kept here, not in the window's title, so that it can be as long as the limit
  // allows); the selection runs from anchor to caret (either way round).
  std::string editText;
  int limit = kDefaultEditLimit;
  int anchor = 0;
  int caret = 0;
  int scroll = 0;  // the first character shown
  bool modified = false;
  bool selecting = false;  // the mouse button went down in the edit
  bool caretShown = true;  // the caret's blink phase
  // Buttons.
  int check = 0;
  bool pushed = false;        // drawn pressed
  bool looksDefault = false;  // drawn with the heavy frame
  bool mouseDown = false;
  bool spaceDown = false;
  // Scroll bar.
  int minimum = 0;
  int maximum = 100;
  int position = 0;
  Track track = Track::kNone;
  int trackPosition = 0;
  int grabOffset = 0;        // where in the thumb the mouse took it
  int trackStart = 0;        // the position when the thumb was taken
  bool snappedBack = false;  // the pointer went too far from the bar: the thumb is at its start
  bool pointerInside = false;
  bool passUpOn = false;  // a press the bar passed on: its release follows it
  // Icon static.
  HICON icon = nullptr;
  // List box: the items, the selected one (-1: none), the one with the focus frame, the first
  // shown; its vertical bar, a child window.
  std::vector<std::string> items;
  int selected = -1;
  int focusItem = 0;
  int top = 0;
  int itemHeight = 0;  // 0 until measured
  HWND bar = nullptr;
  bool dragging = false;  // the button went down in the list
  int dragDirection = 0;  // -1 above the list, 1 below it: the list scrolls on a timer
  DWORD lastDownTime = 0;
  int lastDownItem = -1;      // a second press on it soon after is a double click
  bool passListUpOn = false;  // a press the list passed on: its release follows it
};

// The entries of a live window; null for a window that is not a dialog (DialogOf).
DialogData* DialogOf(HWND hwnd);
DialogData* AttachDialog(HWND hwnd);
void DetachDialog(HWND hwnd);
ControlData& ControlOf(HWND hwnd);
bool IsDialog(HWND hwnd);

// Registers the dialog and control classes and the script commands when they are missing.
bool EnsureDialogClasses();
LRESULT EditProc(HWND, UINT, WPARAM, LPARAM);
LRESULT ButtonProc(HWND, UINT, WPARAM, LPARAM);
LRESULT StaticProc(HWND, UINT, WPARAM, LPARAM);
LRESULT ScrollBarProc(HWND, UINT, WPARAM, LPARAM);
LRESULT ListBoxProc(HWND, UINT, WPARAM, LPARAM);
void RegisterDialogScriptCommands();

// What a control does for its dialog.
// Asks the parent for the control's colours (WM_CTLCOLOR) and answers the brush to fill with.
HBRUSH ControlColors(HWND control, HDC hdc, WORD type);
// WM_COMMAND to the parent with the control's id and a notification.
void NotifyParent(HWND control, WORD code);
HFONT FontOf(HWND control);
// The dotted focus frame of Windows 3.1, one pixel wide.
void DrawFocusFrame(HDC hdc, const RECT& r);
// Called by a control that took the focus: the focus is remembered for the dialog, and push
// buttons show which one Enter would press.
void ControlTookFocus(HWND control);
bool IsPushButton(HWND control);
bool IsAutoRadio(HWND control);
// Puts the focus on a control as the dialog manager does (an edit's text selected).
void FocusDialogControl(HWND dialog, HWND control);
// Whether a mouse message's point (client coordinates) lies in the control's client area.
bool PointInClient(HWND control, LPARAM lParam);
// A mouse message that reached a control holding the mouse, though the pointer was elsewhere,
// given again as input at its screen point, for the window that is there.
void PassMouseOn(HWND control, UINT message, LPARAM lParam);
// Presses a button as a click would (radio buttons checked, BN_CLICKED sent).
void ClickButton(HWND button);

}  // namespace platform::user::dialogs
