#include "winapp/wndproc.h"

#include "platform/gdi/gdi.h"
#include "platform/user/user.h"
#include "views/chart_view.h"
#include "views/table_view.h"
#include "winapp/main_commands.h"
#include "winapp/refresh_cycle.h"
#include "winapp/window_setup.h"
#include "winstate/app_names.h"
#include "winstate/window_state.h"

namespace {

// A restored window drops any caption the alarm left while it was minimized. If the table's lines
// or the view changed meanwhile, the restored window is fitted to the table at its next paint, as
// one of normal size is at the change; the chart fills any height, and the switch back to the table
// fits the window then.
void NoteSize(HWND window, WPARAM sizeType) {
  if (sizeType == SIZE_MINIMIZED || sizeType == SIZE_MAXIMIZED) {
    WindowState.ShowState = static_cast<uint16_t>(sizeType);
    return;
  }
  WindowState.ShowState = 0;
  SetWindowText(window, kCaption);
  if (WindowState.FitOnRestore == 0)
    return;
  WindowState.FitOnRestore = 0;
  if (WindowState.ChartMode == 0) {
    WindowState.FitWindowPending = 1;
    InvalidateRect(window, nullptr, TRUE);
  }
}

// The refresh cycle's UpdateWindow brings control here before it returns, so the view draws while
// PaintScale still holds that tick's value.
void Paint(HWND window) {
  PAINTSTRUCT ps;
  HDC hdc = BeginPaint(window, &ps);
  SelectObject(hdc, WindowState.FaceBrush);
  SetBkColor(hdc, GetSysColor(COLOR_BTNFACE));
  if (WindowState.ChartMode == 1) {
    DrawChartView(hdc);
  } else {
    RECT client;
    GetClientRect(window, &client);
    DrawTableView(hdc, client.right, 1);
  }
  EndPaint(window, &ps);
}

}  // namespace

LRESULT WNDPROC(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE:
      SetUpMainWindow(window);
      return 0;
    case WM_DESTROY:
      TakeDownMainWindow(window);
      return 0;
    case WM_MOVE:
      return 0;
    case WM_SIZE:
      NoteSize(window, wParam);
      return 0;
    case WM_PAINT:
      Paint(window);
      return 0;
    case WM_COMMAND: {
      LRESULT result = 0;
      if (RunMainCommand(window, static_cast<UINT>(LOWORD_P(wParam)), &result))
        return result;
      break;
    }
    case WM_TIMER:
      // Timer 2 goes to its callback; only the refresh timer reaches the procedure.
      if (wParam == kRefreshTimer)
        RunRefreshCycle(window);
      return 0;
    default:
      break;
  }
  return DefWindowProc(window, message, wParam, lParam);
}
