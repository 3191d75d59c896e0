// A demonstration of the window layer on its own: it registers a class, makes a window with the
// menu KOVA, runs a refresh timer to the window procedure and a blink timer to a callback, opens a
// message box, and paints with the graphics layer. (The Windows edition itself is kova.)
//
//   kova_demo [--minimized] [--log]
//
// OVAMETRIC_DISPLAY picks the display (headless runs OVAMETRIC_SCRIPT); --log prints the messages
// that matter to tests on standard output.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/gdi/gdi.h"
#include "platform/user/session.h"
#include "platform/user/user.h"
#include "resources/kova_resources.h"
#include "resources/resource_ids.h"

namespace {

// The refresh timer has no callback and arrives as WM_TIMER, while the blink timer goes to
// DemoBlink; WM_DESTROY stops both by these ids.
constexpr UINT kRefreshTimer = 1;
constexpr UINT kBlinkTimer = 2;
constexpr UINT kRefreshMs = 2000;

// What the timers, the menu commands and Paint share. blinkPhase alternates between 0 and 1, and
// chart follows the check mark of IDM_CHART.
struct DemoState {
  HWND window = nullptr;
  bool log = false;
  int refreshes = 0;
  int blinkPhase = 0;
  bool chart = false;
};

DemoState demo;

// The format must take exactly one int. The flush lets a program reading through a pipe see the
// line at once.
void Log(const char* format, int value) {
  if (!demo.log)
    return;
  std::printf(format, value);
  std::printf("\n");
  std::fflush(stdout);
}

// Printing is not part of the demonstration: its item is greyed.
void PrepareMenu(HWND hwnd) {
  EnableMenuItem(GetMenu(hwnd), IDM_PRINT, MF_BYCOMMAND | MF_GRAYED);
  DrawMenuBar(hwnd);
}

// Draws from the demo state alone, so a handler changes the state first and then invalidates.
// BeginPaint also validates the update region; without it WM_PAINT would keep coming.
void Paint(HWND hwnd) {
  PAINTSTRUCT ps;
  HDC hdc = BeginPaint(hwnd, &ps);
  RECT client;
  GetClientRect(hwnd, &client);
  SetBkMode(hdc, TRANSPARENT);
  SetTextColor(hdc, RGB(0, 0, 0));
  // A negative height asks for a character height of 11 units, without the internal leading.
  HFONT font = CreateFont(-11, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Helv");
  HGDIOBJ old = SelectObject(hdc, reinterpret_cast<HGDIOBJ>(font));
  char line[64];
  TextOut(hdc, 16, 12, "Window layer demonstration", 26);
  std::snprintf(line, sizeof line, "View: %s", demo.chart ? "chart" : "table");
  TextOut(hdc, 16, 52, line, static_cast<int>(std::strlen(line)));
  // The old font goes back first, since a font must not be deleted while a device context has it
  // selected.
  SelectObject(hdc, old);
  DeleteObject(reinterpret_cast<HGDIOBJ>(font));
  // A frame that the blink timer turns red and black.
  RECT lamp = {client.right - 40, 12, client.right - 16, 36};
  // The lamp is a 24 by 24 square placed from the right edge: a client width of 400 puts it from
  // 360 to 384. DemoBlink invalidates the same rectangle, so the two must change together.
  HBRUSH brush = CreateSolidBrush(demo.blinkPhase != 0 ? RGB(255, 0, 0) : RGB(0, 0, 0));
  FillRect(hdc, &lamp, brush);
  DeleteObject(reinterpret_cast<HGDIOBJ>(brush));
  EndPaint(hwnd, &ps);
}

LRESULT DemoWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE:
      Log("create %d", 0);
      return 0;
    case WM_PAINT:
      Paint(hwnd);
      return 0;
    case WM_SIZE:
      Log("size %d", static_cast<int>(wParam));
      // DemoBlink rewrites the caption while the window is an icon and may leave "Ovametric Low"
      // there; coming back to normal size restores the plain title.
      if (wParam != SIZE_MINIMIZED && wParam != SIZE_MAXIMIZED)
        SetWindowText(hwnd, "Ovametric");
      return 0;
    case WM_SETFOCUS:
      Log("focus %d", 1);
      return 0;
    case WM_TIMER:
      if (wParam == kRefreshTimer) {
        ++demo.refreshes;
        Log("refresh %d", demo.refreshes);
      }
      return 0;
    case WM_COMMAND: {
      // The low word holds the item's id; the high word can carry a notification code or the
      // accelerator flag.
      const UINT id = static_cast<UINT>(wParam & 0xFFFF);
      Log("command %d", static_cast<int>(id));
      HMENU menu = GetMenu(hwnd);
      if (id == IDM_EXIT) {
        // WM_DESTROY is handled inside this call, so the timers are stopped and the quit message
        // posted before it returns.
        DestroyWindow(hwnd);
      } else if (id == IDM_CHART) {
        // The menu's mark is the state being toggled: an unchecked item gives chart = true, and
        // the mark is then set to match.
        demo.chart = (GetMenuState(menu, IDM_CHART, MF_BYCOMMAND) & MF_CHECKED) == 0;
        CheckMenuItem(menu, IDM_CHART, MF_BYCOMMAND | (demo.chart ? MF_CHECKED : MF_UNCHECKED));
        InvalidateRect(hwnd, nullptr, TRUE);
        // Paints now instead of waiting until the message queue is empty.
        UpdateWindow(hwnd);
      } else if (id == IDM_ALWAYS_ON_TOP) {
        const bool on = (GetMenuState(menu, IDM_ALWAYS_ON_TOP, MF_BYCOMMAND) & MF_CHECKED) == 0;
        CheckMenuItem(menu, IDM_ALWAYS_ON_TOP, MF_BYCOMMAND | (on ? MF_CHECKED : MF_UNCHECKED));
        // The zeros are ignored because of SWP_NOMOVE and SWP_NOSIZE; only the place in the window
        // order changes.
        SetWindowPos(hwnd, on ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
      } else if (id >= IDM_DRIVE_A && id <= IDM_DRIVE_Z) {
        const bool checked = (GetMenuState(menu, id, MF_BYCOMMAND) & MF_CHECKED) != 0;
        CheckMenuItem(menu, id, MF_BYCOMMAND | (checked ? MF_UNCHECKED : MF_CHECKED));
      } else if (id == IDM_ABOUT) {
        MessageBox(hwnd, "Ovametric window layer demonstration", "About OVA",
                   MB_OK | MB_ICONASTERISK);
      }
      return 0;
    }
    // Also reached when main gives up on a timer, in which case a KillTimer here may find nothing
    // to stop. PostQuitMessage is what ends the loop in main.
    case WM_DESTROY:
      KillTimer(hwnd, kRefreshTimer);
      KillTimer(hwnd, kBlinkTimer);
      Log("destroy %d", 0);
      PostQuitMessage(0);
      return 0;
    default:
      return DefWindowProc(hwnd, message, wParam, lParam);
  }
}

// Flips the phase, then shows it where it can be seen: an icon has no client area to paint, so the
// caption changes instead. Otherwise only the lamp is redrawn, without erasing, as FillRect covers
// it whole.
LRESULT DemoBlink(HWND hwnd, UINT, UINT, DWORD) {
  demo.blinkPhase = demo.blinkPhase != 0 ? 0 : 1;
  if (IsIconic(hwnd)) {
    SetWindowText(hwnd, demo.blinkPhase != 0 ? "Ovametric Low" : "Ovametric");
    return 1;
  }
  RECT client;
  GetClientRect(hwnd, &client);
  RECT lamp = {client.right - 40, 12, client.right - 16, 36};
  InvalidateRect(hwnd, &lamp, FALSE);
  UpdateWindow(hwnd);
  return 1;
}

// SetTimer answers 0 when it cannot make the timer. The user may then free one elsewhere and press
// Retry, which tries again; any other answer gives false.
bool StartTimer(HWND hwnd, UINT id, UINT ms, TIMERPROC callback) {
  while (SetTimer(hwnd, id, ms, callback) == 0) {
    if (MessageBox(hwnd, "Too many clocks or timers", "KOVA",
                   MB_ICONEXCLAMATION | MB_RETRYCANCEL) != IDRETRY)
      return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  int show = SW_SHOWNORMAL;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--minimized") == 0)
      show = SW_SHOWMINIMIZED;
    else if (std::strcmp(argv[i], "--log") == 0)
      demo.log = true;
  }
  std::string error;
  if (!platform::user::OpenDisplay(&error)) {
    std::fprintf(stderr, "kova_demo: %s\n", error.c_str());
    return 1;
  }
  WNDCLASS wc = {};
  // The redraw styles repaint the whole client area on a resize, which the lamp needs because its
  // place depends on the right edge.
  wc.style = CS_HREDRAW | CS_VREDRAW | CS_BYTEALIGNWINDOW;
  wc.lpfnWndProc = DemoWindowProc;
  wc.hInstance = resources::RegisterKovaResources();
  wc.hIcon = LoadIcon(wc.hInstance, "KOVA");
  wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
  // A system colour used as a class brush is passed as its index plus one, so that index 0 is not
  // taken for no brush.
  wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<uintptr_t>(COLOR_BTNFACE + 1));
  // CreateWindow below passes no menu, so the window gets this one from its class.
  wc.lpszMenuName = "KOVA";
  wc.lpszClassName = "KOVADEMO";
  if (RegisterClass(&wc) == 0) {
    std::fprintf(stderr, "kova_demo: cannot register the class\n");
    return 255;
  }
  RECT desktop;
  GetWindowRect(GetDesktopWindow(), &desktop);
  HDC screen = GetDC(GetDesktopWindow());
  const int dpi = GetDeviceCaps(screen, LOGPIXELSX);
  ReleaseDC(GetDesktopWindow(), screen);
  // The width is 4.75 inches: 456 pixels at 96 dpi, which on a desktop 1920 wide gives left = 732.
  // Top and height are shares of the desktop's height, 202 and 540 for 1080.
  const double width = dpi * 4.75;
  const int left = static_cast<int>(desktop.right - width) / 2;
  const int top = static_cast<int>(desktop.bottom * 0.1875);
  const int height = static_cast<int>(desktop.bottom * 0.5);
  // WM_CREATE arrives before this assignment, so the window procedure works with its hwnd argument
  // and not with demo.window.
  demo.window =
      CreateWindow("KOVADEMO", "Ovametric", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, left, top,
                   static_cast<int>(width), height, nullptr, nullptr, wc.hInstance, nullptr);
  if (demo.window == nullptr) {
    std::fprintf(stderr, "kova_demo: cannot create the window\n");
    return 2;
  }
  // The second timer is tried only if the first one started. The window stays hidden until both
  // run.
  if (StartTimer(demo.window, kRefreshTimer, kRefreshMs, nullptr) &&
      StartTimer(demo.window, kBlinkTimer, 1000, DemoBlink)) {
    PrepareMenu(demo.window);
    ShowWindow(demo.window, show);
    UpdateWindow(demo.window);
    // Printed after the first paint, so a reader that waits for this line finds the window shown.
    if (demo.log)
      std::printf("ready\n");
    std::fflush(stdout);
  } else {
    // Posts the quit message through WM_DESTROY, so the loop below still ends and the program
    // exits with 0.
    DestroyWindow(demo.window);
  }
  MSG msg;
  while (GetMessage(&msg, nullptr, 0, 0)) {
    TranslateMessage(&msg);
    DispatchMessage(&msg);
  }
  UnregisterClass("KOVADEMO", nullptr);
  // GetMessage returned 0 for WM_QUIT, whose wParam is the value given to PostQuitMessage.
  return static_cast<int>(msg.wParam);
}
