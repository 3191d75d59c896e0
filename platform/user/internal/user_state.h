// The window layer's state: classes, windows, menus, the queue and the timers, in fixed pools with
// one instance, so that a test can reset it and a handle can be checked before use.
#pragma once

#include <memory>

#include "platform/gdi/region.h"
#include "platform/gdi/surface.h"
#include "platform/user/user_types.h"

namespace platform::display {
class Display;
class DisplayClient;
}  // namespace platform::display

inline constexpr int kMaxClasses = 32;
inline constexpr int kMaxWindows = 128;
inline constexpr int kMaxMenus = 64;
inline constexpr int kMaxMenuItems = 40;
inline constexpr int kMenuTextSize = 64;
inline constexpr int kWindowTextSize = 256;
inline constexpr int kClassNameSize = 64;
inline constexpr int kQueueSize = 512;
inline constexpr int kWindowExtraBytes = 64;

struct ClassEntry {
  bool inUse = false;
  WNDCLASS wc = {};
  char name[kClassNameSize] = {};
  char menuName[kClassNameSize] = {};
  uintptr_t menuNumber = 0;  // a menu named by number
};

struct MenuItem {
  UINT flags = 0;  // MF_ flags as stored: checked, greyed, disabled, popup, separator, breaks
  UINT id = 0;
  HMENU popup = nullptr;
  char text[kMenuTextSize] = {};
};

struct MenuObject {
  bool inUse = false;
  bool isPopup = false;
  bool isSystem = false;
  MenuItem items[kMaxMenuItems];
  int count = 0;
};

struct WindowObject {
  bool inUse = false;
  bool destroying = false;
  int classIndex = -1;
  WindowProc proc = nullptr;
  DWORD style = 0;
  DWORD exStyle = 0;
  HWND parent = nullptr;  // null for top-level windows (their parent is the desktop)
  HWND owner = nullptr;
  HMENU menu = nullptr;  // the menu bar of a top-level window
  int id = 0;            // a child's control id
  HMENU systemMenu = nullptr;
  HINSTANCE instance = nullptr;
  // In the parent's client coordinates (screen coordinates for top-level windows).
  RECT window = {};
  RECT client = {};
  RECT normal = {};  // the restored rectangle while minimized or maximized
  char text[kWindowTextSize] = {};
  bool visible = false;
  bool enabled = true;
  bool iconic = false;
  bool zoomed = false;
  bool ncActive = false;
  int iconSlot = -1;
  platform::gdi::Region update;  // client coordinates
  bool erasePending = false;
  bool framePending = false;
  BYTE extra[kWindowExtraBytes] = {};
  LONG userData = 0;
  // Top-level windows draw into a surface of their own, the size of their window rectangle;
  // children draw into their top-level ancestor's.
  std::unique_ptr<platform::gdi::Surface> surface;
  long long creationOrder = 0;
  // A window of the previous instance (another process), reached through its socket; 0 otherwise.
  uint32_t remote = 0;
  // Top-level windows: the name of their client area in the trace ("window", "dialog-100");
  // empty for windows whose drawing is not traced.
  char traceSurface[16] = {};
};

struct QueuedMessage {
  MSG msg;
};

struct TimerEntry {
  bool inUse = false;
  HWND hwnd = nullptr;
  UINT id = 0;
  UINT elapse = 0;
  TIMERPROC callback = nullptr;
  DWORD due = 0;
  bool pending = false;  // a WM_TIMER sits in the queue, not yet taken
  bool traced = true;    // its start and stop show in the trace
};

struct UserState {
  ClassEntry classes[kMaxClasses];
  WindowObject windows[kMaxWindows];  // entry 0 is the desktop
  MenuObject menus[kMaxMenus];
  // Top-level windows in z-order, top first.
  HWND zOrder[kMaxWindows] = {};
  int zCount = 0;
  MSG queue[kQueueSize] = {};
  int queueHead = 0;
  int queueCount = 0;
  bool quitPosted = false;
  int quitCode = 0;
  TimerEntry timers[32];
  int timerLimit = 16;
  UINT nextFreeTimerId = 0x100;
  HWND focus = nullptr;
  HWND active = nullptr;
  HWND capture = nullptr;
  DWORD lastMessageTime = 0;
  POINT cursor = {0, 0};
  // The keys as the input side has them, ahead of the queue (GetAsyncKeyState): they decide
  // what message a key makes and the character it gives.
  bool asyncKeyDown[256] = {};
  // The keys as of the last key message taken from the queue (GetKeyState): 0x80 down, 0x01 the
  // toggle.
  BYTE keyState[256] = {};
  bool altAlone = false;  // Alt went down and nothing else since
  int beeps = 0;
  long long creations = 0;
  bool stopping = false;
  bool closingSent = false;
  // The menu being tracked, drawn on top of the desktop.
  HWND menuWindow = nullptr;
  platform::gdi::Surface menuOverlay;
  POINT menuOverlayAt = {0, 0};
  bool menuOverlayShown = false;
  platform::gdi::Surface desktop;
  std::unique_ptr<platform::display::Display> display;
};

UserState& User();

// Handles.
WindowObject* WindowOf(HWND hwnd);  // null unless a live window
inline bool IsTopLevel(const WindowObject* w) {
  return w->parent == nullptr;
}
HWND TopLevelOf(HWND hwnd);
// The topmost visible, enabled window that `owner` owns, directly or through its other owned
// windows: where a disabled window hands a click or the keyboard on to. Null for none.
HWND EnabledPopupOf(HWND owner);
HWND DesktopHandle();
void ResetUserState();

// Geometry of the non-client area (nonclient.cpp).
struct NonClientMetrics {
  int frame;    // each side
  int caption;  // caption bar with its line, 0 when none
  int menu;     // menu bar with its line, 0 when none
};
NonClientMetrics MetricsFor(DWORD style, DWORD exStyle, bool hasMenu);
// `menuLines`: how many lines the menu bar takes (a narrow window's bar wraps).
RECT ClientFromWindow(const RECT& window, DWORD style, DWORD exStyle, bool hasMenu,
                      int menuLines = 1);
// How many lines the menu bar of `w` takes in a window `windowWidth` wide.
int MenuBarLinesAt(const WindowObject* w, int windowWidth);
// Recomputes the client rectangle from the window rectangle.
void UpdateClientRect(WindowObject* w);
LRESULT NonClientHitTest(HWND hwnd, POINT screen);
void PaintNonClient(HWND hwnd);
// In window coordinates of the top-level surface.
RECT CaptionRect(const WindowObject* w);
RECT MenuBarRect(const WindowObject* w);
RECT SysMenuBoxRect(const WindowObject* w);
RECT MinButtonRect(const WindowObject* w);
RECT MaxButtonRect(const WindowObject* w);

// Offsets: where the window's client area lies inside its top-level ancestor's surface.
POINT ClientOriginInTopSurface(HWND hwnd);
POINT WindowOriginInTopSurface(HWND hwnd);
POINT ClientOriginOnScreen(HWND hwnd);

// Queue (messages.cpp).
bool PostToQueue(const MSG& msg);
bool PostToQueueFront(const MSG& msg);
void RemoveMessagesOf(HWND hwnd);
// Takes the next message the way GetMessage would, without waiting; false when none.
bool TakeMessage(MSG* msg, HWND filter, UINT first, UINT last, bool remove);
// Waits for input or time; false when the session has nothing more to give.
bool WaitForWork();
// One step of a loop of its own that serves the queue (a modal dialog, a menu, a move): a message
// taken into `msg`, or a wait for one (the loop then looks at its own end again), or the end of
// the loop: nothing more will come, or WM_QUIT, which is posted again for the loop outside.
enum class ModalStep { kMessage, kWaited, kEnd };
ModalStep NextModalStep(MSG* msg);

// Keys (messages.cpp, input.cpp): a key-down message made from input carries, above the 32 bits
// Windows uses, the character its key gave with the Shift and Ctrl state of that moment.
inline constexpr uint64_t kKeyHasCharacter = uint64_t{1} << 40;
// Every key message made from input carries this bit too: only those move the key state.
inline constexpr uint64_t kKeyFromInput = uint64_t{1} << 41;
char CharacterOf(UINT vk, bool shift, bool control);
// Moves the key state (GetKeyState) to what a key message taken from the queue says
// (key_state.cpp).
void NoteKeyMessageTaken(const MSG& msg);

// Timers (timers.cpp).
void KillTimersOf(HWND hwnd);
// A timer the window layer keeps for itself: as SetTimer, never traced.
UINT SetLayerTimer(HWND hwnd, UINT id, UINT elapseMs, TIMERPROC callback);
// The earliest due time of any timer, or false when none.
bool NextTimerDue(DWORD* due);
bool TakeDueTimer(HWND filter, MSG* msg, bool remove);
TIMERPROC TimerCallbackFor(HWND hwnd, UINT id, LPARAM token);

// Move and Size of the system menu (move_size.cpp): the keyboard loop, and whether it runs for
// `hwnd` (the host's own idea of the window's place then waits).
void TrackMoveSize(HWND hwnd, bool sizing);
bool MoveSizeTracking(HWND hwnd);

// The wheel (mouse_wheel.cpp): WM_MOUSEWHEEL as DefWindowProc takes it.
void ScrollByWheel(HWND hwnd, WPARAM wParam, LPARAM lParam);

// The focus and activation (focus.cpp): `leaving`, the active window, is going away; the next
// top-level window (its owner first) is activated, or none is active and nothing has the focus.
void PassActivationOn(HWND leaving);

// Window positions (window_pos.cpp).
void RemoveFromZOrder(HWND hwnd);
void InsertInZOrder(HWND hwnd, HWND after);
void ActivateWindow(HWND hwnd, WORD how);
void EnsureSurface(WindowObject* w);
RECT IconRect(int slot);
int FreeIconSlot();

// The desktop picture (desktop.cpp).
void ComposeDesktopSurface();

// Painting (painting.cpp).
void InvalidateWhole(HWND hwnd, bool erase, bool frame);
HWND WindowNeedingPaint(HWND filter);

// What the display is told, and the client it calls back (display_client.cpp). Each tells of a
// top-level window of this process and does nothing for others or without a display.
platform::display::DisplayClient* TheDisplayClient();
void NotifyWindowChanged(HWND hwnd);
void NotifyPixelsChanged(HWND top);
void NotifyWindowDestroyed(HWND hwnd);
// The open menu of `hwnd` (menuOverlay...) opened, changed or closed.
void NotifyMenuChanged(HWND hwnd);
// Brings the window's top-level window to the front of the host's desktop.
void RaiseOnDisplay(HWND hwnd);

// Menus (menus.cpp, menu_tracking.cpp, menu_drawing.cpp).
MenuObject* MenuOf(HMENU menu);
MenuItem* FindMenuItem(HMENU menu, UINT item, UINT flags, HMENU* container = nullptr,
                       int* position = nullptr);
void PrepareSystemMenu(HWND hwnd);
// Runs the menu loop: from the keyboard (key 0: the bar selected, no popup; a character: the popup
// or item with that mnemonic; ' ': the system menu) or from the mouse at a screen point.
void TrackMenuBarKeyboard(HWND hwnd, char key);
void TrackMenuBarMouse(HWND hwnd, POINT screen);
void TrackSystemMenu(HWND hwnd);
void DrawMenuBarInto(HWND hwnd, HDC hdc, const RECT& bar, int selected);
int MenuBarItemAt(HWND hwnd, POINT screen);
// The bar item the menu loop has selected in this window, -1 when none.
int SelectedBarItem(HWND hwnd);
// The character after '&' in a menu or button text, upper-cased; 0 when none.
char MnemonicOf(const char* text);

// Single instance (single_instance.cpp): serve the previous-instance socket; forward calls.
void ServiceInstanceRequests();
// The descriptors that become readable when ServiceInstanceRequests has work (the listening
// socket and the connected peers), at most `capacity` of them; their count.
int InstanceRequestHandles(int* handles, int capacity);
HWND FindRemoteWindow(LPCSTR className, LPCSTR windowName);
bool RemoteShowWindow(HWND hwnd, int command, BOOL* wasVisible);
bool RemoteSetFocus(HWND hwnd);
bool RemoteIsIconic(HWND hwnd, BOOL* iconic);

// System colours (sys_colors.cpp).
HBRUSH SysBrush(int index);
// Fonts the layer draws with.
HFONT SystemFont();
HFONT SmallFont();

// Drawing helpers for the layer's own pictures (user_drawing.cpp).
void Draw3dBox(HDC hdc, const RECT& r, bool pressed);
void DrawTextWithPrefix(HDC hdc, int x, int y, const char* text, COLORREF color);
int TextWidthWithoutPrefix(HDC hdc, const char* text);
void FillSolid(HDC hdc, const RECT& r, COLORREF color);
void HLine(HDC hdc, int x0, int x1, int y, COLORREF color);
void VLine(HDC hdc, int x, int y0, int y1, COLORREF color);
