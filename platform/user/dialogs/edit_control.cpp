// The single-line edit control: typing up to its limit, a caret, a selection made with Shift and
// the arrows or with the mouse, its text scrolled to keep the caret in view.
#include <algorithm>
#include <cctype>
#include <cstring>

#include "platform/user/dialogs/dialogs.h"
#include "platform/user/dialogs/internal/dialog_state.h"
#include "platform/user/key_state.h"
#include "platform/user/messages.h"
#include "platform/user/painting.h"
#include "platform/user/timers.h"
#include "platform/user/windows.h"

namespace platform::user::dialogs {

namespace {

// Runs a one-line text field whose text, caret and selection live in the window's ControlData. The
// selection lies between anchor and caret, in either order, and is empty when they are equal;
// scroll is the index of the first character drawn. EditProc turns messages into calls: typing and
// deleting go through ReplaceSelection, caret keys and the mouse through MoveCaret, and both then
// restart the blink, scroll the caret into view and ask for a repaint. Paint draws from that state
// alone, so a change must be followed by an invalidation to be seen.
constexpr int kMargin = 2;  // pixels between the border and the text
constexpr UINT kCaretTimer = 0xCA;
constexpr UINT kCaretBlinkMs = 530;

// The caret shows at once after anything that moves it, then blinks while the edit has the focus.
void RestartBlink(HWND hwnd, ControlData& c) {
  c.caretShown = true;
  // A caret moved by a message while the focus is elsewhere starts no timer.
  if (GetFocus() == hwnd)
    SetTimer(hwnd, kCaretTimer, kCaretBlinkMs, nullptr);
}

int Length(const ControlData& c) {
  return static_cast<int>(c.editText.size());
}

int SelectionStart(const ControlData& c) {
  return std::min(c.anchor, c.caret);
}
int SelectionEnd(const ControlData& c) {
  return std::max(c.anchor, c.caret);
}

int ClientWidth(HWND hwnd) {
  return hwnd->client.right - hwnd->client.left;
}

// Width in pixels of `count` characters from `from`.
int TextWidth(HDC hdc, const char* text, int from, int count) {
  if (count <= 0)
    return 0;
  SIZE size = {};
  GetTextExtentPoint(hdc, text + from, count, &size);
  return size.cx;
}

// Selects the font that Paint uses, so measured positions match the drawn ones. The caller
// releases the context unless it is null.
HDC MeasuringDC(HWND hwnd) {
  HDC hdc = GetDC(hwnd);
  if (hdc != nullptr)
    SelectObject(hdc, reinterpret_cast<HGDIOBJ>(FontOf(hwnd)));
  return hdc;
}

// Keeps the caret inside the visible part of the text.
void ScrollToCaret(HWND hwnd, ControlData& c) {
  if (c.caret < c.scroll)
    c.scroll = c.caret;
  HDC hdc = MeasuringDC(hwnd);
  if (hdc == nullptr)
    return;
  // A client 100 pixels wide leaves 96 for text; at least 1 is kept for a very narrow field.
  const int room = std::max(1, ClientWidth(hwnd) - 2 * kMargin);
  // Drops characters on the left one by one until the text up to the caret fits; it ends at the
  // latest when scroll reaches the caret, where the width is 0.
  while (c.scroll < c.caret &&
         TextWidth(hdc, c.editText.c_str(), c.scroll, c.caret - c.scroll) > room)
    ++c.scroll;
  ReleaseDC(hwnd, hdc);
}

// Finds the gap between characters nearest to x. With characters 8 pixels wide the gaps lie at 2,
// 10 and 18, so x = 13 gives the second one; on a tie, as at x = 14, the earlier gap stays. The
// answer is never before scroll, and it is the present caret when nothing can be measured.
int CharacterAt(HWND hwnd, const ControlData& c, int x) {
  HDC hdc = MeasuringDC(hwnd);
  if (hdc == nullptr)
    return c.caret;
  const int length = Length(c);
  int best = c.scroll;
  int bestDistance = 1 << 30;
  for (int i = c.scroll; i <= length; ++i) {
    const int at = kMargin + TextWidth(hdc, c.editText.c_str(), c.scroll, i - c.scroll);
    const int distance = std::abs(at - x);
    if (distance < bestDistance) {
      best = i;
      bestDistance = distance;
    }
  }
  ReleaseDC(hwnd, hdc);
  return best;
}

// The parent is told last, when text, caret and scroll already agree, because its handler runs at
// once and may read or set the text.
void Changed(HWND hwnd, ControlData& c) {
  c.modified = true;
  RestartBlink(hwnd, c);
  ScrollToCaret(hwnd, c);
  InvalidateRect(hwnd, nullptr, TRUE);
  NotifyParent(hwnd, EN_UPDATE);
  NotifyParent(hwnd, EN_CHANGE);
}

// Replaces the selection with `insert`; false (and EN_MAXTEXT) when the limit forbids it.
bool ReplaceSelection(HWND hwnd, ControlData& c, const char* insert, bool limited) {
  const int length = Length(c);
  const int start = SelectionStart(c), end = SelectionEnd(c);
  int count = static_cast<int>(std::strlen(insert));
  // The selected characters make room for the new ones: with a limit of 10, a full text of 10 and
  // 3 selected, room is 3. It is negative when the text is already longer than the limit.
  const int room = (limited ? c.limit : kMostEditText) - (length - (end - start));
  if (count > room) {
    // Typed input that does not fit is refused whole and the selection stays; text put in by the
    // program is cut to what fits.
    if (limited) {
      NotifyParent(hwnd, EN_MAXTEXT);
      return false;
    }
    count = std::max(0, room);
  }
  c.editText.replace(static_cast<size_t>(start), static_cast<size_t>(end - start), insert,
                     static_cast<size_t>(count));
  c.anchor = c.caret = start + count;
  Changed(hwnd, c);
  return true;
}

void MoveCaret(HWND hwnd, ControlData& c, int to, bool extend) {
  // Clamping lets the arrow keys pass caret - 1 or caret + 1 without checking for the ends of the
  // text.
  to = std::clamp(to, 0, Length(c));
  c.caret = to;
  if (!extend)
    c.anchor = to;
  RestartBlink(hwnd, c);
  ScrollToCaret(hwnd, c);
  InvalidateRect(hwnd, nullptr, TRUE);
}

void Paint(HWND hwnd, ControlData& c) {
  PAINTSTRUCT ps;
  HDC hdc = BeginPaint(hwnd, &ps);
  if (hdc == nullptr)
    return;
  RECT client;
  GetClientRect(hwnd, &client);
  HBRUSH brush = ControlColors(hwnd, hdc, CTLCOLOR_EDIT);
  FillRect(hdc, &client, brush);
  SelectObject(hdc, reinterpret_cast<HGDIOBJ>(FontOf(hwnd)));
  TEXTMETRIC tm = {};
  GetTextMetrics(hdc, &tm);
  const int top = std::max(0, (static_cast<int>(client.bottom) - tm.tmHeight) / 2);
  const bool focused = GetFocus() == hwnd;
  const bool enabled = IsWindowEnabled(hwnd) != FALSE;
  // Read after ControlColors, so a text colour the parent set on the context is used, and before
  // the runs below change it.
  const COLORREF text = enabled ? GetTextColor(hdc) : GetSysColor(COLOR_GRAYTEXT);
  const int length = Length(c);
  const bool showSelection =
      enabled && (focused || (hwnd->style & ES_NOHIDESEL) != 0) && c.anchor != c.caret;
  // Text left of scroll is not drawn: with scroll 3, a selection from 1 to 5 and length 8, the
  // runs are 3-3 (empty), 3-5 selected and 5-8 plain. Without a visible selection both bounds are
  // length, so the first run draws everything.
  const int selStart = showSelection ? std::max(SelectionStart(c), c.scroll) : length;
  const int selEnd = showSelection ? std::max(SelectionEnd(c), c.scroll) : length;
  SetBkMode(hdc, TRANSPARENT);
  int x = kMargin;
  // Each run starts at the x where the one before ended, so the calls must go from left to right.
  auto run = [&](int from, int to, bool selected) {
    if (to <= from)
      return;
    const int width = TextWidth(hdc, c.editText.c_str(), from, to - from);
    if (selected) {
      const RECT r = {x, top, x + width, top + tm.tmHeight};
      FillRect(hdc, &r, GetSysColorBrush(COLOR_HIGHLIGHT));
      SetTextColor(hdc, GetSysColor(COLOR_HIGHLIGHTTEXT));
    } else {
      SetTextColor(hdc, text);
    }
    TextOut(hdc, x, top, c.editText.c_str() + from, to - from);
    x += width;
  };
  run(c.scroll, selStart, false);
  run(selStart, selEnd, true);
  run(selEnd, length, false);
  if (focused && enabled && c.caretShown) {
    const int caretX = kMargin + TextWidth(hdc, c.editText.c_str(), c.scroll, c.caret - c.scroll);
    const RECT caret = {caretX, top, caretX + 1, top + tm.tmHeight};
    FillRect(hdc, &caret, reinterpret_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  }
  EndPaint(hwnd, &ps);
}

}  // namespace

LRESULT EditProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  ControlData& c = ControlOf(hwnd);
  switch (message) {
    case WM_SETFONT:
      c.font = reinterpret_cast<HFONT>(wParam);
      if (lParam != 0)
        InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case WM_GETFONT:
      return reinterpret_cast<LRESULT>(c.font);
    case WM_NCCREATE:
      // A window slot used again: nothing of the last edit in it stays.
      c = ControlData{};
      // Stamped again after the reset; otherwise the next ControlOf would take the entry for a
      // stale one and clear it.
      c.stamp = hwnd->creationOrder;
      return DefWindowProc(hwnd, message, wParam, lParam);
    case WM_CREATE:
      // From here on editText is the field's text, and WM_GETTEXT and WM_GETTEXTLENGTH answer from
      // it.
      c.editText.assign(hwnd->text);  // the creation's text
      return 0;
    case WM_GETTEXT: {
      auto* buffer = reinterpret_cast<char*>(lParam);
      if (buffer == nullptr || wParam == 0)
        return 0;
      // wParam counts the terminator too: a buffer of 5 takes at most 4 characters.
      const size_t count = std::min<size_t>(c.editText.size(), wParam - 1);
      std::memcpy(buffer, c.editText.data(), count);
      buffer[count] = '\0';
      return static_cast<LRESULT>(count);
    }
    case WM_GETTEXTLENGTH:
      return static_cast<LRESULT>(c.editText.size());
    case WM_SETTEXT: {
      const char* text = lParam != 0 ? reinterpret_cast<const char*>(lParam) : "";
      c.editText.assign(text, strnlen(text, kMostEditText));
      c.anchor = c.caret = c.scroll = 0;
      c.modified = false;
      InvalidateRect(hwnd, nullptr, TRUE);
      // Sent here rather than through Changed, which would mark the text as modified by the user.
      NotifyParent(hwnd, EN_UPDATE);
      NotifyParent(hwnd, EN_CHANGE);
      return TRUE;
    }
    case WM_GETDLGCODE:
      return DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
    case WM_SETFOCUS:
      ControlTookFocus(hwnd);
      RestartBlink(hwnd, c);
      InvalidateRect(hwnd, nullptr, TRUE);
      NotifyParent(hwnd, EN_SETFOCUS);
      return 0;
    case WM_TIMER:
      if (wParam == kCaretTimer) {
        c.caretShown = !c.caretShown;
        // A tick that arrives after the focus has gone stops the timer itself.
        if (GetFocus() != hwnd)
          KillTimer(hwnd, kCaretTimer);
        InvalidateRect(hwnd, nullptr, FALSE);
      }
      return 0;
    case WM_KILLFOCUS:
      KillTimer(hwnd, kCaretTimer);
      c.selecting = false;
      InvalidateRect(hwnd, nullptr, TRUE);
      NotifyParent(hwnd, EN_KILLFOCUS);
      return 0;
    case WM_ENABLE:
      InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case EM_SETSEL: {
      const int length = Length(c);
      const WORD start = LOWORD_P(static_cast<uintptr_t>(lParam));
      const WORD end = HIWORD_P(static_cast<uintptr_t>(lParam));
      // Removes the selection and leaves the caret where it is.
      if (start == 0xFFFF) {
        c.anchor = c.caret;
      } else {
        c.anchor = std::min<int>(start, length);
        // The ends are cut to the text: start 2 and end 100 in a text of 5 select from 2 to 5.
        c.caret = end >= 0x7FFF ? length : std::min<int>(end, length);
      }
      RestartBlink(hwnd, c);
      ScrollToCaret(hwnd, c);
      InvalidateRect(hwnd, nullptr, TRUE);
      return TRUE;
    }
    case EM_GETSEL:
      return static_cast<LRESULT>(
          MAKELONG(static_cast<WORD>(SelectionStart(c)), static_cast<WORD>(SelectionEnd(c))));
    case EM_LIMITTEXT:
      // The count as asked; 0 for as much as the field takes.
      c.limit =
          wParam == 0 ? kMostEditText : static_cast<int>(std::min<WPARAM>(wParam, kMostEditText));
      return 0;
    case EM_REPLACESEL:
      if (lParam != 0)
        ReplaceSelection(hwnd, c, reinterpret_cast<const char*>(lParam), false);
      return 0;
    case EM_GETMODIFY:
      return c.modified ? TRUE : FALSE;
    case EM_SETMODIFY:
      c.modified = wParam != 0;
      return 0;
    case WM_CHAR: {
      const unsigned char ch = static_cast<unsigned char>(wParam);
      if (ch == '\b') {
        // With nothing selected, the character before the caret is selected first and then removed
        // like any selection; at the start of the text nothing happens.
        if (c.anchor == c.caret && c.caret > 0)
          c.anchor = c.caret - 1;
        if (c.anchor != c.caret)
          ReplaceSelection(hwnd, c, "", false);
        return 0;
      }
      // Control characters such as Tab, Enter and Escape never enter the text.
      if (ch < ' ' || ch == 0x7F)
        return 0;
      char insert[2] = {static_cast<char>(ch), '\0'};
      if ((hwnd->style & ES_UPPERCASE) != 0)
        insert[0] = static_cast<char>(std::toupper(ch));
      else if ((hwnd->style & ES_LOWERCASE) != 0)
        insert[0] = static_cast<char>(std::tolower(ch));
      ReplaceSelection(hwnd, c, insert, true);
      return 0;
    }
    case WM_KEYDOWN: {
      const bool shift = GetKeyState(VK_SHIFT) < 0;
      switch (wParam) {
        case VK_LEFT:
          // Without Shift, an arrow first collapses the selection to its edge on that side instead
          // of moving one character.
          if (!shift && c.anchor != c.caret)
            MoveCaret(hwnd, c, SelectionStart(c), false);
          else
            MoveCaret(hwnd, c, c.caret - 1, shift);
          return 0;
        case VK_RIGHT:
          if (!shift && c.anchor != c.caret)
            MoveCaret(hwnd, c, SelectionEnd(c), false);
          else
            MoveCaret(hwnd, c, c.caret + 1, shift);
          return 0;
        case VK_HOME:
          MoveCaret(hwnd, c, 0, shift);
          return 0;
        case VK_END:
          MoveCaret(hwnd, c, Length(c), shift);
          return 0;
        case VK_DELETE:
          // The mirror of backspace: the anchor goes one character past the caret, and nothing
          // happens at the end of the text.
          if (c.anchor == c.caret && c.caret < Length(c))
            c.anchor = c.caret + 1;
          if (c.anchor != c.caret)
            ReplaceSelection(hwnd, c, "", false);
          return 0;
        default:
          return DefWindowProc(hwnd, message, wParam, lParam);
      }
    }
    case WM_LBUTTONDOWN: {
      if (GetFocus() != hwnd)
        SetFocus(hwnd);
      const int at = CharacterAt(hwnd, c, GET_X_LPARAM(lParam));
      // With Shift the old anchor stays, so the click extends the selection; otherwise it becomes
      // the start of a drag.
      MoveCaret(hwnd, c, at, GetKeyState(VK_SHIFT) < 0);
      c.selecting = true;
      // Capture keeps the moves and the release coming here when the pointer leaves the field.
      SetCapture(hwnd);
      return 0;
    }
    case WM_MOUSEMOVE:
      if (c.selecting)
        MoveCaret(hwnd, c, CharacterAt(hwnd, c, GET_X_LPARAM(lParam)), true);
      return 0;
    case WM_LBUTTONUP:
      if (c.selecting) {
        c.selecting = false;
        // Release the capture only while this window still holds it, not one taken by another
        // window since.
        if (GetCapture() == hwnd)
          ReleaseCapture();
      }
      return 0;
    case WM_LBUTTONDBLCLK:
      // Selects the whole text, with the caret at its end.
      c.anchor = 0;
      MoveCaret(hwnd, c, Length(c), true);
      return 0;
    case WM_PAINT:
      Paint(hwnd, c);
      return 0;
    case WM_ERASEBKGND:
      // Paint fills the whole client area, so erasing first would only add flicker.
      return 1;
    default:
      return DefWindowProc(hwnd, message, wParam, lParam);
  }
}

}  // namespace platform::user::dialogs
