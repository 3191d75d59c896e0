/*
 * Ties the lifetime of the window's shared resources to the window itself. WM_CREATE leads to
 * SetUpMainWindow, which fills the globals and WindowState before the configuration and first scan
 * run; WM_DESTROY leads to TakeDownMainWindow, which empties them again and ends the message loop.
 */
#include "winapp/window_setup.h"

#include <cstring>

#include "platform/gdi/gdi.h"
#include "platform/machine/drive_wait.h"
#include "platform/user/user.h"
#include "survey/drive_table.h"
#include "survey/scan_drives.h"
#include "winapp/configuration.h"
#include "winapp/drive_wait_service.h"
#include "winapp/low_space_notices.h"
#include "winapp/menu_commands.h"
#include "winstate/app_names.h"
#include "winstate/window_state.h"

FARPROC WarnBlinkInstance = nullptr;

namespace {

// In the order the views index them by type symbol.
constexpr const char* kTypeBitmapNames[kTypeBitmapCount] = {
    "HARDDSK", "CDROM", "REMOTE", "FLOPPY", "DRIVER", "RAM", "JOINED", "SUBST", "STACKER"};

// A bitmap, pen or brush that could not be made is held as null and skipped here.
void DeleteDrawingObject(HGDIOBJ object) {
  if (object != nullptr)
    DeleteObject(object);
}

}  // namespace

void SetUpMainWindow(HWND window) {
  MainWindow = window;
  ScanCallbackWindow = window;
  // AppInstance must be set before the window is created, since the bitmaps are looked up in that
  // module's resources.
  for (int i = 0; i < kTypeBitmapCount; ++i)
    WindowState.TypeBitmaps[i] = LoadBitmap(AppInstance, kTypeBitmapNames[i]);
  WindowState.WidePen = CreatePen(PS_SOLID, 2, RGB(0, 0, 0));
  WindowState.DashPen = CreatePen(PS_DASH, 0, RGB(0, 0, 0));
  WindowState.FaceBrush = CreateSolidBrush(GetSysColor(COLOR_BTNFACE));

  LoadConfiguration(window);
  // Installed ahead of the scan, so the handler is already in place for drive waits during it.
  platform::SetDriveWaitHandler(ServeWindowWhileDrivesWait);
  RunFirstScan();
}

void RunFirstScan() {
  std::memset(DriveTable.PresentBefore, 0, sizeof DriveTable.PresentBefore);
  ScanDrives();
  // PresentBefore sets the byte count, so PresentNow must be at least as large.
  std::memcpy(DriveTable.PresentBefore, DriveTable.PresentNow, sizeof DriveTable.PresentBefore);
  NoticeLowSpace();
}

void TakeDownMainWindow(HWND window) {
  KillTimer(window, kRefreshTimer);
  KillTimer(window, kBlinkTimer);
  // The blink timer calls through this instance, so it is freed only after the timer is stopped.
  FreeProcInstance(WarnBlinkInstance);
  WarnBlinkInstance = nullptr;
  DeleteDrawingObject(reinterpret_cast<HGDIOBJ>(WindowState.WidePen));
  DeleteDrawingObject(reinterpret_cast<HGDIOBJ>(WindowState.DashPen));
  DeleteDrawingObject(reinterpret_cast<HGDIOBJ>(WindowState.FaceBrush));
  WindowState.WidePen = nullptr;
  WindowState.DashPen = nullptr;
  WindowState.FaceBrush = nullptr;
  // Taken by reference, so that the null lands in the array and no deleted handle stays there.
  for (HBITMAP& bitmap : WindowState.TypeBitmaps) {
    DeleteDrawingObject(reinterpret_cast<HGDIOBJ>(bitmap));
    bitmap = nullptr;
  }
  WinHelp(window, kHelpFile, HELP_QUIT, 0);
  platform::SetDriveWaitHandler(nullptr);
  ScanCallbackWindow = nullptr;
  MainWindow = nullptr;
  // The 0 becomes the exit code once the message loop meets the quit message.
  PostQuitMessage(0);
}
