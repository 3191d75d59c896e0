// The default window procedure.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "platform/gdi/gdi.h"
#include "platform/user/internal/user_state.h"
#include "platform/user/key_state.h"
#include "platform/user/messages.h"
#include "platform/user/painting.h"
#include "platform/user/user_trace.h"
#include "platform/user/windows.h"

namespace {

// Answers what a window procedure leaves unhandled and turns input on the frame into window
// actions. Menu keys, frame buttons and caption double clicks mostly become WM_SYSCOMMAND
// messages. These pass through the window's own procedure first, so it can refuse or change a
// command before DefWindowProc hands it to SystemCommand. Text, activation and geometry are kept
// in the WindowObject behind the handle; a handle without one gets 0 for every message.
HBRUSH ClassBackground(const WindowObject* w) {
  const HBRUSH brush = User().classes[w->classIndex].wc.hbrBackground;
  const auto value = reinterpret_cast<uintptr_t>(brush);
  if (value == 0)
    return nullptr;
  // A class may store a system colour's index plus one in place of a brush, which leaves 0 free to
  // mean no background: the value 1 gives SysBrush(0).
  if (value <= static_cast<uintptr_t>(kSystemColorCount))
    return SysBrush(static_cast<int>(value) - 1);
  return brush;
}

void SystemCommand(HWND hwnd, WPARAM command, LPARAM lParam) {
  WindowObject* w = WindowOf(hwnd);
  // The low four bits are not part of the command: 0xF012 is handled as 0xF010. SC_SIZE below is
  // compared under the same mask.
  switch (command & 0xFFF0) {
    case SC_MINIMIZE:
      ShowWindow(hwnd, SW_MINIMIZE);
      break;
    case SC_MAXIMIZE:
      ShowWindow(hwnd, SW_MAXIMIZE);
      break;
    case SC_RESTORE:
      ShowWindow(hwnd, SW_RESTORE);
      break;
    case SC_CLOSE:
      SendMessage(hwnd, WM_CLOSE, 0, 0);
      break;
    case SC_MOVE:
    case SC_SIZE:
      TrackMoveSize(hwnd, (command & 0xFFF0) == SC_SIZE);
      break;
    case SC_KEYMENU:
      // A space asks for the system menu. A minimized window has no menu bar to walk, so it gets
      // the system menu whatever the key.
      if (static_cast<char>(lParam) == ' ')
        TrackSystemMenu(hwnd);
      else if (w != nullptr && w->iconic)
        TrackSystemMenu(hwnd);
      else
        TrackMenuBarKeyboard(hwnd, static_cast<char>(lParam));
      break;
    case SC_MOUSEMENU:
      TrackMenuBarMouse(hwnd, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
      break;
    default:
      break;
  }
}

}  // namespace

LRESULT DefWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  WindowObject* w = WindowOf(hwnd);
  if (w == nullptr)
    return 0;
  switch (message) {
    case WM_NCCREATE:
      return TRUE;
    case WM_NCCALCSIZE: {
      auto* rect = reinterpret_cast<RECT*>(lParam);
      // A minimized window keeps the rectangle as it came, so its client area is its whole window.
      // Otherwise the width is passed on because the menu bar's line count depends on it.
      if (rect != nullptr && !w->iconic)
        *rect = ClientFromWindow(*rect, w->style, w->exStyle, w->menu != nullptr,
                                 MenuBarLinesAt(w, rect->right - rect->left));
      return 0;
    }
    case WM_NCHITTEST:
      return NonClientHitTest(hwnd, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
    case WM_NCPAINT:
      PaintNonClient(hwnd);
      return 0;
    case WM_NCACTIVATE:
      // Stored before the frame is painted, so that the painting can go by the new state.
      w->ncActive = wParam != 0;
      PaintNonClient(hwnd);
      return TRUE;
    case WM_ACTIVATE:
      // A nonzero high word means the window is minimized and takes no focus. Focus already on a
      // child stays there.
      if (LOWORD_P(wParam) != WA_INACTIVE && HIWORD_P(wParam) == 0) {
        HWND focus = GetFocus();
        if (focus != hwnd && !IsChild(hwnd, focus))
          SetFocus(hwnd);
      }
      return 0;
    case WM_SETTEXT: {
      const char* text = lParam != 0 ? reinterpret_cast<const char*>(lParam) : "";
      // Compared before the old text is overwritten, and only as far as the field can hold: a
      // difference beyond the cut is no change.
      const bool changed = std::strncmp(w->text, text, sizeof w->text - 1) != 0;
      std::snprintf(w->text, sizeof w->text, "%s", text);
      if (changed)
        TraceCaption(*w);
      PaintNonClient(hwnd);
      NotifyWindowChanged(hwnd);
      return TRUE;
    }
    case WM_GETTEXT: {
      if (wParam == 0 || lParam == 0)
        return 0;
      auto* buffer = reinterpret_cast<char*>(lParam);
      // The size in wParam includes the terminator: with 5, "Chart" is copied as "Char" and 4 is
      // returned.
      std::snprintf(buffer, wParam, "%s", w->text);
      return static_cast<LRESULT>(std::strlen(buffer));
    }
    case WM_GETTEXTLENGTH:
      return static_cast<LRESULT>(std::strlen(w->text));
    case WM_ERASEBKGND: {
      HBRUSH brush = ClassBackground(w);
      if (brush == nullptr)
        return 0;
      auto hdc = reinterpret_cast<HDC>(wParam);
      RECT box;
      // Only the clip box is filled, which spares the parts that are not being repainted.
      GetClipBox(hdc, &box);
      FillRect(hdc, &box, brush);
      return 1;
    }
    case WM_ICONERASEBKGND:
      return 1;
    case WM_PAINT: {
      // The empty pair marks the area as painted; without it WM_PAINT would keep coming back.
      PAINTSTRUCT ps;
      BeginPaint(hwnd, &ps);
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_CLOSE:
      DestroyWindow(hwnd);
      return 0;
    case WM_QUERYOPEN:
      return TRUE;
    case WM_MOUSEACTIVATE:
      return 1;
    case WM_CTLCOLOR: {
      auto hdc = reinterpret_cast<HDC>(wParam);
      SetTextColor(hdc, GetSysColor(COLOR_WINDOWTEXT));
      SetBkColor(hdc, GetSysColor(COLOR_WINDOW));
      return reinterpret_cast<LRESULT>(SysBrush(COLOR_WINDOW));
    }
    case WM_WINDOWPOSCHANGED: {
      const auto* pos = reinterpret_cast<const WINDOWPOS*>(lParam);
      if (pos == nullptr)
        return 0;
      if ((pos->flags & SWP_NOMOVE) == 0)
        SendMessage(
            hwnd, WM_MOVE, 0,
            MAKELPARAM(static_cast<WORD>(w->client.left), static_cast<WORD>(w->client.top)));
      // The WM_MOVE handler may have destroyed the window, so it is looked up again before w is
      // read.
      if ((pos->flags & SWP_NOSIZE) == 0 && WindowOf(hwnd) != nullptr) {
        const WPARAM type = w->iconic ? SIZE_MINIMIZED : w->zoomed ? SIZE_MAXIMIZED : SIZE_RESTORED;
        SendMessage(hwnd, WM_SIZE, type,
                    MAKELPARAM(static_cast<WORD>(w->client.right - w->client.left),
                               static_cast<WORD>(w->client.bottom - w->client.top)));
      }
      return 0;
    }
    case WM_SYSCOMMAND:
      SystemCommand(hwnd, wParam, lParam);
      return 0;
    case WM_SYSKEYDOWN:
      // A negative key state means the key is down. The close is posted, so this key message is
      // finished before the window goes.
      if (wParam == VK_F4 && GetKeyState(VK_MENU) < 0) {
        HWND top = TopLevelOf(hwnd);
        PostMessage(top, WM_SYSCOMMAND, SC_CLOSE, 0);
      }
      return 0;
    case WM_SYSKEYUP:
    case WM_KEYUP:
      // Alt counts only when released as a system key, F10 in either message. The 0 in lParam
      // opens the menu without choosing an entry.
      if ((message == WM_SYSKEYUP && wParam == VK_MENU) || wParam == VK_F10) {
        HWND top = TopLevelOf(hwnd);
        SendMessage(top, WM_SYSCOMMAND, SC_KEYMENU, 0);
      }
      return 0;
    case WM_SYSCHAR: {
      // Escape is no menu letter and stops here.
      if (wParam == 0x1B)
        return 0;
      HWND top = TopLevelOf(hwnd);
      SendMessage(top, WM_SYSCOMMAND, SC_KEYMENU, static_cast<LPARAM>(wParam));
      return 0;
    }
    case WM_NCLBUTTONDOWN: {
      HWND top = TopLevelOf(hwnd);
      switch (static_cast<LRESULT>(wParam)) {
        case HTMENU:
          SendMessage(top, WM_SYSCOMMAND, SC_MOUSEMENU, lParam);
          break;
        case HTSYSMENU:
          TrackSystemMenu(top);
          break;
        case HTMINBUTTON:
          SendMessage(top, WM_SYSCOMMAND, SC_MINIMIZE, lParam);
          break;
        case HTMAXBUTTON:
          // One button serves both ways: it restores a maximized window and maximizes any other.
          SendMessage(top, WM_SYSCOMMAND, IsZoomed(top) ? SC_RESTORE : SC_MAXIMIZE, lParam);
          break;
        case HTCAPTION:
          if (w->iconic)
            TrackSystemMenu(top);
          break;
        default:
          break;
      }
      return 0;
    }
    case WM_MOUSEWHEEL:
      ScrollByWheel(hwnd, wParam, lParam);
      return 0;
    case WM_NCLBUTTONDBLCLK:
      if (static_cast<LRESULT>(wParam) == HTCAPTION)
        SendMessage(hwnd, WM_SYSCOMMAND, w->iconic || w->zoomed ? SC_RESTORE : SC_MAXIMIZE, 0);
      else if (static_cast<LRESULT>(wParam) == HTSYSMENU)
        SendMessage(hwnd, WM_SYSCOMMAND, SC_CLOSE, 0);
      return 0;
    default:
      return 0;
  }
}
