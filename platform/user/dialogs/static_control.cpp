// Statics: left-aligned, centred and right-aligned texts (words wrapped, "&" underlined) and the
// icon static, each on the background its dialog answers to WM_CTLCOLOR.
#include "platform/user/dialogs/dialogs.h"
#include "platform/user/dialogs/internal/dialog_state.h"
#include "platform/user/messages.h"
#include "platform/user/painting.h"
#include "platform/user/windows.h"

namespace platform::user::dialogs {

namespace {

// Paints static controls and answers their messages. StaticProc keeps the font and icon in the
// control's ControlData, and WM_PAINT hands that state to Paint, which fills the client area
// before it draws the icon or the text. Because of that fill, WM_ERASEBKGND reports the background
// as done, and text and enable changes invalidate without asking for an erase. The icon has to be
// loaded, by WM_CREATE or WM_SETTEXT, before Paint has one to draw.
DWORD Kind(HWND hwnd) {
  return hwnd->style & SS_KINDMASK;
}

void Paint(HWND hwnd, const ControlData& c) {
  PAINTSTRUCT ps;
  HDC hdc = BeginPaint(hwnd, &ps);
  if (hdc == nullptr)
    return;
  RECT r;
  GetClientRect(hwnd, &r);
  SelectObject(hdc, reinterpret_cast<HGDIOBJ>(FontOf(hwnd)));
  HBRUSH brush = ControlColors(hwnd, hdc, CTLCOLOR_STATIC);
  FillRect(hdc, &r, brush);
  if (Kind(hwnd) == SS_ICON) {
    if (c.icon != nullptr)
      DrawIcon(hdc, 0, 0, c.icon);
  } else {
    // Kinds without a case below keep this: DT_LEFT is zero, so the text is left-aligned and
    // wrapped.
    UINT format = DT_WORDBREAK;
    switch (Kind(hwnd)) {
      case SS_CENTER:
        format = DT_CENTER | DT_WORDBREAK;
        break;
      case SS_RIGHT:
        format = DT_RIGHT | DT_WORDBREAK;
        break;
      case SS_LEFTNOWORDWRAP:
        format = DT_LEFT | DT_SINGLELINE;
        break;
      default:
        break;
    }
    if ((hwnd->style & SS_NOPREFIX) != 0)
      format |= DT_NOPREFIX;
    // Comes after ControlColors, so the grey replaces a text colour set there.
    if (!IsWindowEnabled(hwnd))
      SetTextColor(hdc, GetSysColor(COLOR_GRAYTEXT));
    SetBkMode(hdc, TRANSPARENT);
    DrawText(hdc, hwnd->text, -1, &r, format);
  }
  EndPaint(hwnd, &ps);
}

}  // namespace

LRESULT StaticProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  ControlData& c = ControlOf(hwnd);
  switch (message) {
    case WM_CREATE:
      if (Kind(hwnd) == SS_ICON) {
        // An icon static takes the icon's size, whatever its template says.
        c.icon = LoadIcon(GetWindowInstance(hwnd), hwnd->text);
        SetWindowPos(hwnd, nullptr, 0, 0, GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON),
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
      }
      return 0;
    case WM_SETFONT:
      c.font = reinterpret_cast<HFONT>(wParam);
      if (lParam != 0)
        InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case WM_GETFONT:
      return reinterpret_cast<LRESULT>(c.font);
    case WM_GETDLGCODE:
      return DLGC_STATIC;
    case WM_SETTEXT:
      // Runs first so that hwnd->text already holds the new name when the icon is loaded from it.
      DefWindowProc(hwnd, message, wParam, lParam);
      if (Kind(hwnd) == SS_ICON)
        c.icon = LoadIcon(GetWindowInstance(hwnd), hwnd->text);
      InvalidateRect(hwnd, nullptr, FALSE);
      UpdateWindow(hwnd);
      return TRUE;
    case WM_ENABLE:
      InvalidateRect(hwnd, nullptr, FALSE);
      return 0;
    case WM_NCHITTEST:
      // Lets the mouse through to the window beneath, so a static takes no clicks.
      return HTTRANSPARENT;
    case WM_PAINT:
      Paint(hwnd, c);
      return 0;
    case WM_ERASEBKGND:
      return 1;
    default:
      return DefWindowProc(hwnd, message, wParam, lParam);
  }
}

}  // namespace platform::user::dialogs
