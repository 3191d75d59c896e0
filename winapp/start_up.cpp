/*
 * Starts the window program and runs it to its end. KovaWinMain calls StartKova, which turns away
 * a second copy, registers the class, creates the window, starts the two timers and shows the
 * window; RunKovaMessageLoop then handles messages until the quit message. The class name buffer
 * and AppInstance are shared by these steps and are filled before the first of them.
 */
#include "winapp/start_up.h"

#include <cstring>

#include "dialogs/dialog_commands.h"
#include "dialogs/timer_start.h"
#include "platform/gdi/gdi.h"
#include "platform/kernel/kernel.h"
#include "platform/user/user.h"
#include "resources/resource_ids.h"
#include "survey/decimal_text.h"
#include "winapp/drives_menu.h"
#include "winapp/machine_fault_box.h"
#include "winapp/window_setup.h"
#include "winapp/wndproc.h"
#include "winstate/app_names.h"
#include "winstate/window_state.h"

namespace {

constexpr int kStringBytes = 128;
constexpr UINT kRegisterFailedString = IDS_REGISTER_CLASS_FAILED;
constexpr UINT kCreateFailedString = IDS_CREATE_WINDOW_FAILED;
constexpr int kRegisterFailedExit = -1;
constexpr int kCreateFailedExit = 2;

// One name serves as window class, menu and icon resource name, and also finds the first copy's
// window.
char ClassNameBuffer[sizeof kClassName];

void RefuseSecondCopy() {
  MessageBeep(0);
  MessageBox(nullptr, "Application is Already Running", ClassNameBuffer, MB_ICONEXCLAMATION);
  HWND first = FindWindow(ClassNameBuffer, nullptr);
  if (first == nullptr)
    return;
  // A minimized window is restored first, as focus alone would leave it an icon.
  if (IsIconic(first))
    ShowWindow(first, SW_RESTORE);
  SetFocus(first);
}

void ShowStartFailure(UINT stringId) {
  char text[kStringBytes];
  LoadString(AppInstance, stringId, text, sizeof text);
  // With a null caption MessageBox shows its default title, "Error".
  MessageBox(nullptr, text, nullptr, MB_ICONEXCLAMATION);
}

bool RegisterMainClass() {
  WNDCLASS wc = {};
  wc.style = CS_HREDRAW | CS_VREDRAW | CS_BYTEALIGNWINDOW;
  wc.lpfnWndProc = WNDPROC;
  wc.cbClsExtra = 0;
  wc.cbWndExtra = 0;
  wc.hInstance = AppInstance;
  wc.hIcon = LoadIcon(AppInstance, ClassNameBuffer);
  wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
  // A class background may be a system colour index plus one in place of a brush handle; the one
  // added keeps index 0 apart from a null brush.
  wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<uintptr_t>(COLOR_BTNFACE + 1));
  wc.lpszMenuName = ClassNameBuffer;
  wc.lpszClassName = ClassNameBuffer;
  return RegisterClass(&wc) != 0;
}

// The interval in 16 bits, as the timer takes it; the configuration keeps it within 1 to 60 s.
UINT RefreshIntervalMs() {
  // 60 s gives 60000, which fits in 16 bits; 66 s would wrap to 464 ms.
  const uint16_t ms = static_cast<uint16_t>(DecimalTextToInt(WindowState.UpdateRate) * 1000);
  return ms;
}

}  // namespace

// Centres the window across the screen, 4.75 inches wide, with its top at 3/16 of the screen
// height and half that height tall. At 1024 x 768 and 96 pixels per inch the width is 456, left
// (1024 - 456) / 2 = 284, top 144 and height 384.
RECT MainWindowRect(int right, int bottom, int pixelsPerInch) {
  const double width = pixelsPerInch * 4.75;
  const int left = static_cast<int>(right - width) / 2;
  const int top = static_cast<int>(bottom * 0.1875);
  const int height = static_cast<int>(bottom * 0.5);
  const int w = static_cast<int>(width);
  return RECT{left, top, left + w, top + height};
}

bool StartKova(HINSTANCE instance, HINSTANCE previousInstance, int showCommand, int* exitCode) {
  *exitCode = 0;
  std::memcpy(ClassNameBuffer, kClassName, sizeof ClassNameBuffer);
  AppInstance = instance;
  // A second copy ends with exit code 0, unlike the two failures below, which set their own.
  if (previousInstance != nullptr) {
    RefuseSecondCopy();
    return false;
  }
  if (!RegisterMainClass()) {
    ShowStartFailure(kRegisterFailedString);
    *exitCode = kRegisterFailedExit;
    return false;
  }

  RECT desktop;
  GetWindowRect(GetDesktopWindow(), &desktop);
  HDC screen = GetDC(GetDesktopWindow());
  const int pixelsPerInch = GetDeviceCaps(screen, LOGPIXELSX);
  ReleaseDC(GetDesktopWindow(), screen);
  const RECT place = MainWindowRect(desktop.right, desktop.bottom, pixelsPerInch);

  // Creating the window loads the configuration and runs the first scan.
  HWND window = CreateWindow(ClassNameBuffer, kCaption, WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN,
                             place.left, place.top, place.right - place.left,
                             place.bottom - place.top, nullptr, nullptr, AppInstance, nullptr);
  if (window == nullptr) {
    ShowStartFailure(kCreateFailedString);
    *exitCode = kCreateFailedExit;
    return false;
  }
  MainWindow = window;

  // Cancel in a timer's box destroys the window; the loop then only sees the quit message.
  bool started = StartTimerOrAsk(window, kRefreshTimer, RefreshIntervalMs(), nullptr);
  // The second timer is tried only when the first one runs, and the window is shown only when both
  // do.
  if (started) {
    WarnBlinkInstance = MakeProcInstance(reinterpret_cast<FARPROC>(WARNBLINK), AppInstance);
    started = StartTimerOrAsk(window, kBlinkTimer, kBlinkMs,
                              reinterpret_cast<TIMERPROC>(WarnBlinkInstance));
  }
  if (started) {
    BuildDrivesMenu(window);
    ShowWindow(window, showCommand);
    TellMachineFault(window);  // of the first scan
  }
  // True even when a timer was refused: the caller must still enter the message loop, which takes
  // the quit message and unregisters the class.
  return true;
}

int RunKovaMessageLoop() {
  MSG msg;
  while (GetMessage(&msg, nullptr, 0, 0)) {
    TranslateMessage(&msg);
    DispatchMessage(&msg);
  }
  UnregisterClass(ClassNameBuffer, AppInstance);
  // GetMessage returned 0 for the quit message, whose wParam carries the exit code given to
  // PostQuitMessage.
  return static_cast<int>(msg.wParam);
}

int KovaWinMain(HINSTANCE instance, HINSTANCE previousInstance, LPSTR, int showCommand) {
  int exitCode = 0;
  if (!StartKova(instance, previousInstance, showCommand, &exitCode))
    return exitCode;
  return RunKovaMessageLoop();
}
