// Message boxes in the look of Windows 3.1 (white box, icon, System font text, grey push buttons),
// run modally; beeps.
#include "platform/user/message_box.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "platform/display/display.h"
#include "platform/gdi/gdi.h"
#include "platform/user/internal/user_state.h"
#include "platform/user/key_state.h"
#include "platform/user/messages.h"
#include "platform/user/painting.h"
#include "platform/user/session.h"
#include "platform/user/user_trace.h"
#include "platform/user/windows.h"

namespace {

// Shows a modal box. MessageBox picks the buttons, measures the text, lays everything out in
// client coordinates, creates the window and runs RunModalLoop until an answer is stored. One Box
// on MessageBox's stack holds all state; its address sits in the window's extra bytes, where the
// window procedure finds it for each message. Keys, clicks and WM_CLOSE all end in Finish, which
// sets the flag the loop watches, and only MessageBox itself destroys the window. Beeps are
// separate: they are counted in the user state and passed to the display.
constexpr char kBoxClass[] = "#MessageBox";
constexpr int kMaxButtons = 3;
constexpr int kButtonHeight = 26;
constexpr int kButtonGap = 16;
constexpr int kMargin = 16;

struct Box {
  const char* text = "";
  // The caller's whole flag word; Paint takes the icon bits from it again.
  UINT type = 0;
  int count = 0;
  int ids[kMaxButtons] = {};
  const char* labels[kMaxButtons] = {};
  RECT buttons[kMaxButtons] = {};
  // Index of the button that Enter and Space choose. It has to stay below count, since it indexes
  // ids directly.
  int focus = 0;
  // Index of the button held down by the mouse, or -1 for none.
  int pressed = -1;
  int result = 0;
  // RunModalLoop is given the address of this flag, so setting it is what ends the box.
  bool done = false;
  RECT textRect = {};
  POINT iconAt = {};
};

// The pointer is copied bytewise, as MessageBox stored it. The caller must have checked that hwnd
// still names a window, because the result of WindowOf is used unchecked.
Box* BoxOf(HWND hwnd) {
  Box* box = nullptr;
  std::memcpy(&box, WindowOf(hwnd)->extra, sizeof box);
  return box;
}

// The answer for Escape and for closing the box: Cancel if there is such a button, OK if that is
// the only button. 0 means the box cannot be dismissed this way, as with Yes/No or
// Abort/Retry/Ignore.
int CancelAnswer(const Box& box) {
  for (int i = 0; i < box.count; ++i)
    if (box.ids[i] == IDCANCEL)
      return IDCANCEL;
  if (box.count == 1 && box.ids[0] == IDOK)
    return IDOK;
  return 0;
}

// Records the first answer only; later ones are ignored until the loop has ended. An answer of 0
// leaves the box open, so Escape does nothing in a Yes/No box. The window is not destroyed here,
// since MessageBox does that after the loop.
void Finish(HWND hwnd, Box* box, int answer) {
  if (answer == 0 || box->done)
    return;
  box->result = answer;
  box->done = true;
  (void)hwnd;
}

void DrawButton(HDC hdc, const RECT& r, const char* label, bool isDefault, bool focused,
                bool pressed) {
  const COLORREF black = GetSysColor(COLOR_WINDOWFRAME);
  // A black outline without its corner pixels, doubled for the default button.
  HLine(hdc, r.left + 1, r.right - 1, r.top, black);
  HLine(hdc, r.left + 1, r.right - 1, r.bottom - 1, black);
  VLine(hdc, r.left, r.top + 1, r.bottom - 1, black);
  VLine(hdc, r.right - 1, r.top + 1, r.bottom - 1, black);
  // Right and bottom are exclusive, so a button of 64 by 26 at the origin has the face 1, 1, 63,
  // 25.
  RECT face = {r.left + 1, r.top + 1, r.right - 1, r.bottom - 1};
  // The second outline is taken from the face, not added outside: 1, 1, 63, 25 shrinks to 2, 2,
  // 62, 24. The button keeps its outer size when the default moves to another one.
  if (isDefault) {
    FrameRect(hdc, &face, reinterpret_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    face = RECT{face.left + 1, face.top + 1, face.right - 1, face.bottom - 1};
  }
  Draw3dBox(hdc, face, pressed);
  SelectObject(hdc, reinterpret_cast<HGDIOBJ>(SystemFont()));
  const int width = TextWidthWithoutPrefix(hdc, label);
  TEXTMETRIC tm = {};
  GetTextMetrics(hdc, &tm);
  // A pressed button moves its label one pixel right and down; the focus frame follows because it
  // is computed from the same x and y.
  const int shift = pressed ? 1 : 0;
  const int x = (face.left + face.right - width) / 2 + shift;
  const int y = (face.top + face.bottom - tm.tmHeight) / 2 + shift;
  DrawTextWithPrefix(hdc, x, y, label, GetSysColor(COLOR_BTNTEXT));
  if (focused) {
    // The dotted focus frame around the label.
    const RECT f = {x - 2, y, x + width + 2, y + tm.tmHeight};
    // Every second pixel is set, which gives the dots.
    for (int px = f.left; px < f.right; px += 2) {
      SetPixel(hdc, px, f.top, black);
      SetPixel(hdc, px, f.bottom - 1, black);
    }
    for (int py = f.top; py < f.bottom; py += 2) {
      SetPixel(hdc, f.left, py, black);
      SetPixel(hdc, f.right - 1, py, black);
    }
  }
}

void FillDisc(HDC hdc, int cx, int cy, int radius, COLORREF fill, COLORREF edge) {
  for (int y = -radius; y <= radius; ++y)
    for (int x = -radius; x <= radius; ++x) {
      // Limits between the squares of r and r + 1 keep the outline round, without lone pixels
      // at its four tips.
      const int d = x * x + y * y;
      // With radius 15 the disc takes points up to 240 and the edge colour starts above 210. On
      // the row through the centre, x = 15 gives 225 and is edge, while x = 14 gives 196 and is
      // fill. At x = 15 the outline reaches y = 3 (234) but not y = 4 (241), so each tip is seven
      // pixels long.
      if (d <= radius * (radius + 1))
        SetPixel(hdc, cx + x, cy + y, d > (radius - 1) * radius ? edge : fill);
    }
}

void DrawBoxIcon(HDC hdc, UINT icon, POINT at) {
  // The icon occupies 32 by 32 pixels from its top left corner; a radius of 15 around the middle
  // stays inside that.
  const int cx = at.x + 16, cy = at.y + 16;
  const COLORREF black = RGB(0, 0, 0);
  switch (icon) {
    case MB_ICONEXCLAMATION:
      FillDisc(hdc, cx, cy, 15, RGB(255, 255, 0), black);
      FillSolid(hdc, RECT{cx - 2, cy - 10, cx + 2, cy + 4}, black);
      FillSolid(hdc, RECT{cx - 2, cy + 6, cx + 2, cy + 10}, black);
      break;
    case MB_ICONHAND:
      FillDisc(hdc, cx, cy, 15, RGB(255, 0, 0), black);
      // Two diagonals cross at the centre, each three pixels wide on every row through t.
      for (int i = -7; i <= 7; ++i)
        for (int t = -1; t <= 1; ++t) {
          SetPixel(hdc, cx + i + t, cy + i, RGB(255, 255, 255));
          SetPixel(hdc, cx + i + t, cy - i, RGB(255, 255, 255));
        }
      break;
    case MB_ICONQUESTION:
    case MB_ICONASTERISK: {
      FillDisc(hdc, cx, cy, 15, RGB(255, 255, 255), black);
      SelectObject(hdc, reinterpret_cast<HGDIOBJ>(SystemFont()));
      SetBkMode(hdc, TRANSPARENT);
      SetTextColor(hdc, icon == MB_ICONQUESTION ? black : RGB(0, 0, 255));
      SetTextAlign(hdc, TA_CENTER | TA_TOP);
      TextOut(hdc, cx, cy - 8, icon == MB_ICONQUESTION ? "?" : "i", 1);
      // Paint draws the message text on the same device context next, so the centred alignment
      // must not stay set.
      SetTextAlign(hdc, TA_LEFT | TA_TOP);
      break;
    }
    default:
      break;
  }
}

void Paint(HWND hwnd, Box* box) {
  PAINTSTRUCT ps;
  HDC hdc = BeginPaint(hwnd, &ps);
  if (hdc == nullptr)
    return;
  if ((box->type & MB_ICONMASK) != 0)
    DrawBoxIcon(hdc, box->type & MB_ICONMASK, box->iconAt);
  // Font and text colour are set after the icon, because the question mark and the "i" change the
  // colour.
  SelectObject(hdc, reinterpret_cast<HGDIOBJ>(SystemFont()));
  SetBkMode(hdc, TRANSPARENT);
  SetTextColor(hdc, GetSysColor(COLOR_WINDOWTEXT));
  // DrawText gets a copy, so the stored layout stays the same from one paint to the next.
  RECT text = box->textRect;
  DrawText(hdc, box->text, -1, &text, DT_LEFT | DT_WORDBREAK | DT_NOPREFIX);
  // The heavy default outline follows the focus even in an inactive box, but the dotted frame
  // shows only while the box is active.
  const bool active = GetActiveWindow() == hwnd;
  for (int i = 0; i < box->count; ++i)
    DrawButton(hdc, box->buttons[i], box->labels[i], i == box->focus, active && i == box->focus,
               i == box->pressed);
  EndPaint(hwnd, &ps);
}

// Left and top edges belong to a button, right and bottom do not. Answers -1 for the gaps and the
// margins.
int ButtonAt(const Box* box, int x, int y) {
  for (int i = 0; i < box->count; ++i) {
    const RECT& r = box->buttons[i];
    if (x >= r.left && x < r.right && y >= r.top && y < r.bottom)
      return i;
  }
  return -1;
}

LRESULT CALLBACK_BoxProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  Box* box = WindowOf(hwnd) != nullptr ? BoxOf(hwnd) : nullptr;
  // MessageBox clears the pointer before it destroys the window, so the messages of the
  // destruction land here and get the default handling.
  if (box == nullptr)
    return DefWindowProc(hwnd, message, wParam, lParam);
  switch (message) {
    case WM_PAINT:
      Paint(hwnd, box);
      return 0;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN: {
      const UINT vk = static_cast<UINT>(wParam);
      if (vk == VK_RETURN) {
        Finish(hwnd, box, box->ids[box->focus]);
      } else if (vk == VK_SPACE && message == WM_KEYDOWN) {
        Finish(hwnd, box, box->ids[box->focus]);
      } else if (vk == VK_ESCAPE) {
        Finish(hwnd, box, CancelAnswer(*box));
      } else if (vk == VK_TAB || vk == VK_RIGHT || vk == VK_DOWN || vk == VK_LEFT || vk == VK_UP) {
        // Adding count - 1 steps back without a negative number: with three buttons, focus 0 goes
        // to (0 + 2) % 3 = 2, and focus 2 goes forward to 0.
        const bool back =
            vk == VK_LEFT || vk == VK_UP || (vk == VK_TAB && GetKeyState(VK_SHIFT) < 0);
        box->focus = (box->focus + (back ? box->count - 1 : 1)) % box->count;
        InvalidateRect(hwnd, nullptr, TRUE);
      } else {
        // Letter keys have the code of their capital, so the key compares directly with the
        // label's mnemonic. The letter works alone as well as with Alt.
        for (int i = 0; i < box->count; ++i)
          if (MnemonicOf(box->labels[i]) == static_cast<char>(vk) && vk != 0)
            Finish(hwnd, box, box->ids[i]);
        // Alt combinations also go on to the default handling, whether or not a mnemonic matched.
        // Alt+Space comes here too, since Space presses a button only as a plain key.
        if (message == WM_SYSKEYDOWN)
          return DefWindowProc(hwnd, message, wParam, lParam);
      }
      return 0;
    }
    case WM_LBUTTONDOWN: {
      const int i = ButtonAt(box, GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
      if (i >= 0) {
        box->pressed = i;
        box->focus = i;
        InvalidateRect(hwnd, nullptr, TRUE);
        // Paints at once; otherwise the pressed look would wait until the queue has no other
        // messages, as paints come after them.
        UpdateWindow(hwnd);
      }
      return 0;
    }
    case WM_LBUTTONUP: {
      const int i = ButtonAt(box, GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
      // Read before the reset below. A click counts only if the mouse goes up over the button it
      // went down on; sliding off before letting go calls it off.
      const int was = box->pressed;
      box->pressed = -1;
      InvalidateRect(hwnd, nullptr, TRUE);
      if (i >= 0 && i == was)
        Finish(hwnd, box, box->ids[i]);
      return 0;
    }
    case WM_CLOSE:
      Finish(hwnd, box, CancelAnswer(*box));
      return 0;
    // The focus frame depends on whether the box is active, so a change of activation needs a
    // repaint.
    case WM_NCACTIVATE:
      InvalidateRect(hwnd, nullptr, TRUE);
      return DefWindowProc(hwnd, message, wParam, lParam);
    default:
      return DefWindowProc(hwnd, message, wParam, lParam);
  }
}

bool EnsureClass() {
  WNDCLASS wc = {};
  // The class is registered on the first box and found again by later ones.
  if (GetClassInfo(nullptr, kBoxClass, &wc))
    return true;
  wc.lpfnWndProc = CALLBACK_BoxProc;
  wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<uintptr_t>(COLOR_WINDOW + 1));
  wc.lpszClassName = kBoxClass;
  // Room for the Box pointer that BoxOf reads.
  wc.cbWndExtra = sizeof(void*);
  return RegisterClass(&wc) != 0;
}

// Fills the buttons from left to right. Every case sets count to at least 1, which the focus
// arithmetic and the lookup in ids depend on; an unlisted type gets a single OK.
void ChooseButtons(UINT type, Box* box) {
  switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL:
      box->count = 2;
      box->ids[0] = IDOK, box->labels[0] = "OK";
      box->ids[1] = IDCANCEL, box->labels[1] = "Cancel";
      break;
    case MB_ABORTRETRYIGNORE:
      box->count = 3;
      box->ids[0] = IDABORT, box->labels[0] = "&Abort";
      box->ids[1] = IDRETRY, box->labels[1] = "&Retry";
      box->ids[2] = IDIGNORE, box->labels[2] = "&Ignore";
      break;
    case MB_YESNOCANCEL:
      box->count = 3;
      box->ids[0] = IDYES, box->labels[0] = "&Yes";
      box->ids[1] = IDNO, box->labels[1] = "&No";
      box->ids[2] = IDCANCEL, box->labels[2] = "Cancel";
      break;
    case MB_YESNO:
      box->count = 2;
      box->ids[0] = IDYES, box->labels[0] = "&Yes";
      box->ids[1] = IDNO, box->labels[1] = "&No";
      break;
    case MB_RETRYCANCEL:
      box->count = 2;
      box->ids[0] = IDRETRY, box->labels[0] = "&Retry";
      box->ids[1] = IDCANCEL, box->labels[1] = "Cancel";
      break;
    default:
      box->count = 1;
      box->ids[0] = IDOK, box->labels[0] = "OK";
      break;
  }
  // The default button is stored in the bits from 8 up: MB_DEFBUTTON2 is 0x100 and gives index 1.
  // A third button asked for in a box with two is held at index 1.
  const int defaultButton = static_cast<int>((type & MB_DEFMASK) >> 8);
  box->focus = std::min(defaultButton, box->count - 1);
}

}  // namespace

int MessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
  UserState& u = User();
  if (!u.display || !EnsureClass())
    return 0;
  Box box;
  box.text = text != nullptr ? text : "";
  box.type = type;
  ChooseButtons(type, &box);
  // Measure the text, at most two thirds of the screen wide.
  HDC measure = GetDC(nullptr);
  if (measure == nullptr)
    return 0;
  SelectObject(measure, reinterpret_cast<HGDIOBJ>(SystemFont()));
  const int screenWidth = GetSystemMetrics(SM_CXSCREEN);
  const int screenHeight = GetSystemMetrics(SM_CYSCREEN);
  // Sets the width at which lines wrap: a screen 640 wide gives 426. DT_CALCRECT draws nothing and
  // puts the needed size into the rectangle.
  RECT textRect = {0, 0, screenWidth * 2 / 3, 0};
  DrawText(measure, box.text, -1, &textRect, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
  // All buttons share one width, that of the widest label plus 24, but at least 64. A label of 45
  // pixels makes them 69 wide.
  int buttonWidth = 64;
  for (int i = 0; i < box.count; ++i)
    buttonWidth = std::max(buttonWidth, TextWidthWithoutPrefix(measure, box.labels[i]) + 24);
  ReleaseDC(nullptr, measure);
  const bool hasIcon = (type & MB_ICONMASK) != 0;
  const int iconWidth = hasIcon ? 32 + kMargin : 0;
  const int textHeight = std::max<int>(textRect.bottom, 16);
  const int topHeight = std::max(hasIcon ? 32 : 0, textHeight);
  const int buttonsWidth = box.count * buttonWidth + (box.count - 1) * kButtonGap;
  // The wider of the text row and the button row decides. Text 100 wide without an icon needs 16 +
  // 100 + 16 = 132; two buttons of 64 need 144 + 32 = 176, so that box is 176 wide.
  const int clientWidth = std::max(kMargin + iconWidth + static_cast<int>(textRect.right) + kMargin,
                                   buttonsWidth + 2 * kMargin);
  const int clientHeight = kMargin + topHeight + kMargin + kButtonHeight + kMargin;
  // Text and icon are each centred in the taller of the two. One line of 16 beside an icon starts
  // at 16 + (32 - 16) / 2 = 24, and the icon at 16.
  const int textTop = kMargin + (topHeight - textHeight) / 2;
  box.iconAt = {kMargin, kMargin + (topHeight - 32) / 2};
  box.textRect = {kMargin + iconWidth, textTop, kMargin + iconWidth + textRect.right,
                  textTop + textHeight};
  const int buttonsLeft = (clientWidth - buttonsWidth) / 2;
  const int buttonsTop = kMargin + topHeight + kMargin;
  for (int i = 0; i < box.count; ++i) {
    const int left = buttonsLeft + i * (buttonWidth + kButtonGap);
    box.buttons[i] = {left, buttonsTop, left + buttonWidth, buttonsTop + kButtonHeight};
  }
  const DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU;
  RECT window = {0, 0, clientWidth, clientHeight};
  // The layout so far is the client area; frame and caption are added so that the client area
  // comes out at that size.
  const NonClientMetrics m = MetricsFor(style, WS_EX_DLGMODALFRAME, false);
  window.right += 2 * m.frame;
  window.bottom += 2 * m.frame + m.caption;
  const int width = window.right, height = window.bottom;
  const int x = (screenWidth - width) / 2, y = (screenHeight - height) / 2;
  // Must be read before the new window is created and shown, as that can change the active window.
  HWND previousActive = GetActiveWindow();
  HWND hwnd = CreateWindowEx(WS_EX_DLGMODALFRAME | WS_EX_TOPMOST, kBoxClass,
                             caption != nullptr ? caption : "Error", style, x, y, width, height,
                             owner, nullptr, nullptr, nullptr);
  if (hwnd == nullptr)
    return 0;
  TraceMessageBox(box.text);
  WindowOf(hwnd)->traceSurface[0] = '\0';  // not one of the program's surfaces
  Box* pointer = &box;
  // From here on the window procedure works on this function's local Box, so the pointer has to be
  // in place before the window is shown and painted.
  std::memcpy(WindowOf(hwnd)->extra, &pointer, sizeof pointer);
  ShowWindow(hwnd, SW_SHOWNORMAL);
  UpdateWindow(hwnd);
  platform::user::RunModalLoop(hwnd, owner, &box.done, nullptr, nullptr);
  // The loop can end without an answer. The result is then the cancel answer, or the first button
  // where there is none: IDYES for Yes/No.
  if (!box.done)
    box.result = CancelAnswer(box) != 0 ? CancelAnswer(box) : box.ids[0];
  if (IsWindow(hwnd)) {
    // The Box is about to go out of scope, so the window must lose the pointer before
    // DestroyWindow sends its messages.
    Box* none = nullptr;
    std::memcpy(WindowOf(hwnd)->extra, &none, sizeof none);
    DestroyWindow(hwnd);
  }
  // The window may have been destroyed while the box was open, hence the second check.
  if (owner == nullptr && previousActive != nullptr && IsWindow(previousActive))
    SetActiveWindow(previousActive);
  return box.result;
}

void MessageBeep(UINT type) {
  UserState& u = User();
  // Counted before the display is looked at, so beeps without a display count too.
  ++u.beeps;
  TraceBeep(type);
  if (u.display)
    u.display->Beep(type);
}

namespace platform::user {

int BeepCount() {
  return User().beeps;
}

}  // namespace platform::user
