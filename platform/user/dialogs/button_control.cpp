// Buttons: push buttons (plain and default), auto radio buttons, check boxes and group boxes, in
// the look of Windows 3.1, pressed by the mouse or the space bar.
#include <algorithm>

#include "platform/user/dialogs/dialogs.h"
#include "platform/user/dialogs/internal/dialog_state.h"
#include "platform/user/messages.h"
#include "platform/user/painting.h"
#include "platform/user/windows.h"

namespace platform::user::dialogs {

namespace {

constexpr int kMarkSize = 12;  // the radio circle and the check box square
constexpr int kMarkGap = 4;    // between the mark and the text

// Read from the style at each use, because BM_SETSTYLE can change the kind during the button's
// life.
DWORD Kind(HWND hwnd) {
  return hwnd->style & BS_KINDMASK;
}

bool IsRadio(HWND hwnd) {
  return Kind(hwnd) == BS_RADIOBUTTON || Kind(hwnd) == BS_AUTORADIOBUTTON;
}

bool IsCheckBox(HWND hwnd) {
  return Kind(hwnd) == BS_CHECKBOX || Kind(hwnd) == BS_AUTOCHECKBOX;
}

struct TextPlace {
  int x, y, width, height;
};

// Measures with the font now selected in the device context, so Paint() must select it first. The
// text is centred vertically in both cases: a box from 0 to 80 with a centred text 30 wide gives x
// = 25.
TextPlace PlaceText(HDC hdc, HWND hwnd, const RECT& box, bool centred) {
  TEXTMETRIC tm = {};
  GetTextMetrics(hdc, &tm);
  const int width = TextWidthWithoutPrefix(hdc, hwnd->text);
  const int x = centred ? (box.left + box.right - width) / 2 : box.left;
  const int y = (box.top + box.bottom - tm.tmHeight) / 2;
  return {x, y, width, tm.tmHeight};
}

void DrawLabel(HDC hdc, HWND hwnd, const TextPlace& at) {
  // An enabled button uses the text colour already set in the device context, so that has to be
  // set before this call.
  const COLORREF color = IsWindowEnabled(hwnd) ? GetTextColor(hdc) : GetSysColor(COLOR_GRAYTEXT);
  SetBkMode(hdc, TRANSPARENT);
  DrawTextWithPrefix(hdc, at.x, at.y, hwnd->text, color);
}

void DrawPushButton(HDC hdc, HWND hwnd, const ControlData& c, const RECT& r) {
  const COLORREF black = GetSysColor(COLOR_WINDOWFRAME);
  // The black outline leaves its corner pixels out; the default button's is two pixels wide.
  HLine(hdc, r.left + 1, r.right - 1, r.top, black);
  HLine(hdc, r.left + 1, r.right - 1, r.bottom - 1, black);
  VLine(hdc, r.left, r.top + 1, r.bottom - 1, black);
  VLine(hdc, r.right - 1, r.top + 1, r.bottom - 1, black);
  RECT face = {r.left + 1, r.top + 1, r.right - 1, r.bottom - 1};
  // The second frame takes one more pixel on each side. In a button 60 wide the face runs from 1
  // to 59, or from 2 to 58 when it looks default.
  if (c.looksDefault) {
    FrameRect(hdc, &face, reinterpret_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    face = RECT{face.left + 1, face.top + 1, face.right - 1, face.bottom - 1};
  }
  Draw3dBox(hdc, face, c.pushed);
  SetTextColor(hdc, GetSysColor(COLOR_BTNTEXT));
  TextPlace at = PlaceText(hdc, hwnd, face, true);
  // The label moves one pixel right and down with the pressed face, and the focus frame follows
  // because it is computed from the same place.
  if (c.pushed) {
    ++at.x;
    ++at.y;
  }
  DrawLabel(hdc, hwnd, at);
  if (GetFocus() == hwnd)
    DrawFocusFrame(hdc, RECT{at.x - 2, at.y, at.x + at.width + 2, at.y + at.height});
}

void DrawRadioMark(HDC hdc, int left, int top, bool checked, bool pushed) {
  // A circle in a 12 x 12 box: black rim, window-coloured inside, a black dot when checked.
  const COLORREF inside = pushed ? GetSysColor(COLOR_BTNFACE) : GetSysColor(COLOR_WINDOW);
  for (int y = 0; y < kMarkSize; ++y)
    for (int x = 0; x < kMarkSize; ++x) {
      // Distances are doubled because the centre of an even box lies between two pixels: columns 5
      // and 6 give -1 and 1.
      const int dx = 2 * x - (kMarkSize - 1), dy = 2 * y - (kMarkSize - 1);
      const int d = dx * dx + dy * dy;
      // Pixels outside the circle stay untouched. The corner gives 121 + 121 = 242 and is skipped,
      // column 0 in row 5 gives 122 and is rim, and column 1 in that row gives 82 and is inside.
      if (d > 12 * 12)
        continue;
      COLORREF color = d > 10 * 10 ? RGB(0, 0, 0) : inside;
      if (checked && d <= 34)  // a dot six pixels across, its corners cut
        color = RGB(0, 0, 0);
      SetPixel(hdc, left + x, top + y, color);
    }
}

void DrawCheckMark(HDC hdc, int left, int top, bool checked, bool pushed) {
  const RECT box = {left, top, left + kMarkSize, top + kMarkSize};
  FillRect(hdc, &box, GetSysColorBrush(pushed ? COLOR_BTNFACE : COLOR_WINDOW));
  FrameRect(hdc, &box, reinterpret_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  if (!checked)
    return;
  // Two diagonals form a cross with two pixels free on each side: row 2 sets columns 2 and 9, and
  // row 9 sets columns 9 and 2.
  for (int i = 2; i < kMarkSize - 2; ++i) {
    SetPixel(hdc, left + i, top + i, RGB(0, 0, 0));
    SetPixel(hdc, left + kMarkSize - 1 - i, top + i, RGB(0, 0, 0));
  }
}

void DrawMarkButton(HDC hdc, HWND hwnd, const ControlData& c, const RECT& r, HBRUSH brush) {
  FillRect(hdc, &r, brush);
  const int markTop = (r.top + r.bottom - kMarkSize) / 2;
  if (IsRadio(hwnd))
    DrawRadioMark(hdc, r.left, markTop, c.check != 0, c.pushed);
  else
    DrawCheckMark(hdc, r.left, markTop, c.check != 0, c.pushed);
  // The label starts 16 pixels from the left edge, the mark's 12 plus a gap of 4.
  const RECT textBox = {r.left + kMarkSize + kMarkGap, r.top, r.right, r.bottom};
  const TextPlace at = PlaceText(hdc, hwnd, textBox, false);
  DrawLabel(hdc, hwnd, at);
  if (GetFocus() == hwnd)
    DrawFocusFrame(
        hdc, RECT{at.x - 1, at.y, std::min<int>(at.x + at.width + 1, r.right), at.y + at.height});
}

void DrawGroupBox(HDC hdc, HWND hwnd, const RECT& r, HBRUSH brush) {
  TEXTMETRIC tm = {};
  GetTextMetrics(hdc, &tm);
  // The frame's top runs through the middle of the caption. With a text height of 16 it lies 8
  // pixels below the top of the control.
  RECT frame = {r.left, r.top + tm.tmHeight / 2, r.right, r.bottom};
  FrameRect(hdc, &frame, GetSysColorBrush(COLOR_WINDOWFRAME));
  if (hwnd->text[0] == '\0')
    return;
  const int width = TextWidthWithoutPrefix(hdc, hwnd->text);
  const int x = r.left + tm.tmAveCharWidth;
  // The strip is filled after the frame to interrupt its top line behind the caption. It ends one
  // pixel early so that a long caption does not erase the right border.
  const RECT behind = {x, r.top, std::min<int>(x + width, r.right - 1), r.top + tm.tmHeight};
  FillRect(hdc, &behind, brush);
  DrawLabel(hdc, hwnd, TextPlace{x, r.top, width, tm.tmHeight});
}

void Paint(HWND hwnd, const ControlData& c) {
  PAINTSTRUCT ps;
  HDC hdc = BeginPaint(hwnd, &ps);
  if (hdc == nullptr)
    return;
  RECT r;
  GetClientRect(hwnd, &r);
  // The font is selected before anything is measured, since the drawing functions take their text
  // sizes from this device context.
  SelectObject(hdc, reinterpret_cast<HGDIOBJ>(FontOf(hwnd)));
  HBRUSH brush = ControlColors(hwnd, hdc, CTLCOLOR_BTN);
  if (Kind(hwnd) == BS_GROUPBOX)
    DrawGroupBox(hdc, hwnd, r, brush);
  else if (IsRadio(hwnd) || IsCheckBox(hwnd))
    DrawMarkButton(hdc, hwnd, c, r, brush);
  else
    DrawPushButton(hdc, hwnd, c, r);
  EndPaint(hwnd, &ps);
}

// Repaints at once, so a press is visible before a click handler starts its work. Doing nothing on
// an unchanged state keeps mouse moves from repainting the button over and over.
void SetPushed(HWND hwnd, ControlData& c, bool pushed) {
  if (c.pushed == pushed)
    return;
  c.pushed = pushed;
  InvalidateRect(hwnd, nullptr, FALSE);
  UpdateWindow(hwnd);
}

// The coordinates are relative to the button and can be negative while it holds the mouse capture.
// The client box is not based at 0, so only its width and height are used.
bool Inside(HWND hwnd, LPARAM lParam) {
  const int x = GET_X_LPARAM(lParam), y = GET_Y_LPARAM(lParam);
  return x >= 0 && y >= 0 && x < hwnd->client.right - hwnd->client.left &&
         y < hwnd->client.bottom - hwnd->client.top;
}

}  // namespace

// The common end of a mouse click and a press of the space bar. Automatic kinds change their check
// mark first, so the parent already finds the new state when BN_CLICKED arrives. The plain radio
// and check box kinds only notify and leave the mark to the parent. A disabled button, or a window
// with another procedure, is ignored.
void ClickButton(HWND button) {
  WindowObject* w = WindowOf(button);
  if (w == nullptr || w->proc != ButtonProc || !IsWindowEnabled(button))
    return;
  if (Kind(button) == BS_AUTORADIOBUTTON) {
    HWND dialog = GetParent(button);
    HWND c = button;
    // Every radio button of the group is cleared but this one.
    for (int guard = 0; guard < kMaxWindows; ++guard) {
      c = GetNextDlgGroupItem(dialog, c, FALSE);
      if (c == nullptr || c == button)
        break;
      if (c->proc == ButtonProc && IsRadio(c))
        SendMessage(c, BM_SETCHECK, BST_UNCHECKED, 0);
    }
    // Controls of the group that cannot take the focus are not reached above.
    HWND start = button;
    // Goes back to the sibling that starts the group, or to the first sibling if none does. With
    // WS_GROUP on the first and fourth of five siblings, a click on the third starts at the first
    // and the loop below stops at the fourth.
    while ((start->style & WS_GROUP) == 0 && GetWindow(start, GW_HWNDPREV) != nullptr)
      start = GetWindow(start, GW_HWNDPREV);
    for (HWND n = start; n != nullptr; n = GetWindow(n, GW_HWNDNEXT)) {
      if (n != start && (n->style & WS_GROUP) != 0)
        break;
      if (n != button && n->proc == ButtonProc && IsRadio(n) && ControlOf(n).check != 0)
        SendMessage(n, BM_SETCHECK, BST_UNCHECKED, 0);
    }
    SendMessage(button, BM_SETCHECK, BST_CHECKED, 0);
  } else if (Kind(button) == BS_AUTOCHECKBOX) {
    SendMessage(button, BM_SETCHECK, ControlOf(button).check != 0 ? BST_UNCHECKED : BST_CHECKED, 0);
  }
  NotifyParent(button, BN_CLICKED);
}

LRESULT ButtonProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  ControlData& c = ControlOf(hwnd);
  switch (message) {
    case WM_CREATE:
      // A button made as the default one starts with the heavy frame. Later the flag can change
      // apart from the style, as the dialog manager does after making the controls.
      c.looksDefault = Kind(hwnd) == BS_DEFPUSHBUTTON;
      return 0;
    case WM_SETFONT:
      c.font = reinterpret_cast<HFONT>(wParam);
      if (lParam != 0)
        InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case WM_GETFONT:
      return reinterpret_cast<LRESULT>(c.font);
    case WM_GETDLGCODE:
      if (Kind(hwnd) == BS_GROUPBOX)
        return DLGC_STATIC;
      if (IsRadio(hwnd))
        return DLGC_BUTTON | DLGC_RADIOBUTTON;
      if (IsCheckBox(hwnd))
        return DLGC_BUTTON;
      // Reports how the button looks now, which can differ from the kind in its style.
      return DLGC_BUTTON | (c.looksDefault ? DLGC_DEFPUSHBUTTON : DLGC_UNDEFPUSHBUTTON);
    case BM_GETCHECK:
      return c.check;
    case BM_SETCHECK:
      if (IsRadio(hwnd) || IsCheckBox(hwnd)) {
        // Values other than 0 count as checked. Push buttons and group boxes ignore the message,
        // so their check stays as it was.
        const int check = static_cast<int>(wParam) != 0 ? BST_CHECKED : BST_UNCHECKED;
        if (check != c.check) {
          c.check = check;
          InvalidateRect(hwnd, nullptr, FALSE);
        }
      }
      return 0;
    case BM_GETSTATE:
      // The check state is joined with 4 for pressed and 8 for focused, so a checked radio button
      // with the focus answers 9.
      return c.check | (c.pushed ? 4 : 0) | (GetFocus() == hwnd ? 8 : 0);
    case BM_SETSTATE:
      SetPushed(hwnd, c, wParam != 0);
      return 0;
    case BM_SETSTYLE:
      // Only the kind bits are replaced, while others such as WS_GROUP or WS_TABSTOP stay.
      hwnd->style = (hwnd->style & ~BS_KINDMASK) | (static_cast<DWORD>(wParam) & BS_KINDMASK);
      c.looksDefault = Kind(hwnd) == BS_DEFPUSHBUTTON;
      if (lParam != 0)
        InvalidateRect(hwnd, nullptr, FALSE);
      return 0;
    case WM_SETFOCUS:
      ControlTookFocus(hwnd);
      InvalidateRect(hwnd, nullptr, FALSE);
      return 0;
    case WM_KILLFOCUS:
      // Losing the focus abandons a press that is under way. With both flags cleared, a later
      // release of the mouse or the space bar no longer counts as a click.
      c.spaceDown = false;
      if (c.mouseDown && GetCapture() == hwnd)
        ReleaseCapture();
      c.mouseDown = false;
      c.pushed = false;
      InvalidateRect(hwnd, nullptr, FALSE);
      return 0;
    case WM_ENABLE:
      InvalidateRect(hwnd, nullptr, FALSE);
      return 0;
    case WM_SETTEXT:
      // The default procedure stores the text, and the button then needs a repaint of its own
      // because the label is part of its client area.
      DefWindowProc(hwnd, message, wParam, lParam);
      InvalidateRect(hwnd, nullptr, TRUE);
      return TRUE;
    case WM_LBUTTONDOWN:
    // The second press of a quick pair arrives as a double click. It is treated as a normal press,
    // otherwise fast clicking would lose it.
    case WM_LBUTTONDBLCLK:
      if (Kind(hwnd) == BS_GROUPBOX)
        return 0;
      if (GetFocus() != hwnd)
        SetFocus(hwnd);
      c.mouseDown = true;
      SetCapture(hwnd);
      SetPushed(hwnd, c, true);
      return 0;
    case WM_MOUSEMOVE:
      // While the mouse is held the button comes up when the pointer leaves it and goes down again
      // when it returns.
      if (c.mouseDown)
        SetPushed(hwnd, c, Inside(hwnd, lParam));
      return 0;
    case WM_LBUTTONUP:
      if (c.mouseDown) {
        // The press is fully undone before the click is reported. The parent may destroy the
        // button while handling it, so the control's data is not used after ClickButton().
        c.mouseDown = false;
        if (GetCapture() == hwnd)
          ReleaseCapture();
        const bool inside = Inside(hwnd, lParam);
        SetPushed(hwnd, c, false);
        if (inside)
          ClickButton(hwnd);
      }
      return 0;
    case WM_KEYDOWN:
      if (wParam == VK_SPACE && Kind(hwnd) != BS_GROUPBOX) {
        c.spaceDown = true;
        SetPushed(hwnd, c, true);
        return 0;
      }
      return DefWindowProc(hwnd, message, wParam, lParam);
    case WM_KEYUP:
      // The space bar must also have gone down here. A press that began in another control does
      // not click this one on release.
      if (wParam == VK_SPACE && c.spaceDown) {
        c.spaceDown = false;
        SetPushed(hwnd, c, false);
        ClickButton(hwnd);
        return 0;
      }
      return DefWindowProc(hwnd, message, wParam, lParam);
    case WM_PAINT:
      Paint(hwnd, c);
      return 0;
    case WM_ERASEBKGND:
      // Nothing is erased, so pixels that Paint() leaves out, such as a push button's corners or
      // the inside of a group box, keep what was there.
      return 1;
    default:
      return DefWindowProc(hwnd, message, wParam, lParam);
  }
}

}  // namespace platform::user::dialogs
