// The dialog and control entries beside the window pool, handle words, and what every control
// shares: colour requests, notifications, fonts and the focus frame.
#include "platform/user/dialogs/internal/dialog_state.h"

#include "platform/user/dialogs/dialogs.h"
#include "platform/user/messages.h"
#include "platform/user/painting.h"
#include "platform/user/session.h"
#include "platform/user/windows.h"

namespace platform::user::dialogs {

namespace {

// Keeps the data of dialogs and controls in arrays that run parallel to the window pool, indexed
// by a window's place in it. Each entry carries the creationOrder of its window as a stamp, so
// data left in a slot by an earlier window is not taken for that of the present one. A dialog
// entry has to be attached before it can be found, while a control entry is made on first use. The
// remaining functions build on these entries to colour controls, report to the parent and move the
// focus and the default button's look.
struct Slots {
  bool isDialog[kMaxWindows] = {};
  DialogData dialogs[kMaxWindows];
  ControlData controls[kMaxWindows];
};

Slots& State() {
  static Slots slots;
  return slots;
}

// The handle is checked first because the subtraction means something only for a pointer into the
// pool; -1 tells callers there is no entry.
int SlotOf(HWND hwnd) {
  if (WindowOf(hwnd) == nullptr)
    return -1;
  return static_cast<int>(hwnd - &User().windows[0]);
}

}  // namespace

bool IsDialog(HWND hwnd) {
  return DialogOf(hwnd) != nullptr;
}

DialogData* DialogOf(HWND hwnd) {
  const int slot = SlotOf(hwnd);
  if (slot < 0)
    return nullptr;
  Slots& s = State();
  if (!s.isDialog[slot] || s.dialogs[slot].stamp != hwnd->creationOrder)
    return nullptr;
  return &s.dialogs[slot];
}

// Starts from blank data even when the slot held a dialog before, so anything to be kept in the
// entry must be set after this call.
DialogData* AttachDialog(HWND hwnd) {
  const int slot = SlotOf(hwnd);
  if (slot < 0)
    return nullptr;
  Slots& s = State();
  s.isDialog[slot] = true;
  s.dialogs[slot] = DialogData{};
  s.dialogs[slot].stamp = hwnd->creationOrder;
  return &s.dialogs[slot];
}

void DetachDialog(HWND hwnd) {
  const int slot = SlotOf(hwnd);
  if (slot >= 0) {
    State().isDialog[slot] = false;
    State().dialogs[slot] = DialogData{};
  }
}

// For a handle that is no window it answers one shared blank, cleared at each such call, so
// callers need no null check but whatever they write there is lost.
ControlData& ControlOf(HWND hwnd) {
  static ControlData none;
  const int slot = SlotOf(hwnd);
  if (slot < 0) {
    none = ControlData{};
    return none;
  }
  ControlData& c = State().controls[slot];
  // The slot has passed to another window since the entry was last used: drop the old font, text
  // and state.
  if (c.stamp != hwnd->creationOrder) {
    c = ControlData{};
    c.stamp = hwnd->creationOrder;
  }
  return c;
}

HBRUSH ControlColors(HWND control, HDC hdc, WORD type) {
  HWND parent = GetParent(control);
  LRESULT brush = 0;
  if (parent != nullptr)
    brush = SendMessage(parent, WM_CTLCOLOR, reinterpret_cast<WPARAM>(hdc),
                        MAKELPARAM(HandleWordOf(control), type));
  // A parent that answers 0 leaves the choice to the default handling.
  if (brush == 0)
    brush = DefWindowProc(control, WM_CTLCOLOR, reinterpret_cast<WPARAM>(hdc),
                          MAKELPARAM(HandleWordOf(control), type));
  return reinterpret_cast<HBRUSH>(brush);
}

// SendMessage returns only after the parent has handled the command, so the parent's code runs in
// the middle of the calling control's work.
void NotifyParent(HWND control, WORD code) {
  HWND parent = GetParent(control);
  if (parent == nullptr)
    return;
  SendMessage(parent, WM_COMMAND, static_cast<WPARAM>(static_cast<WORD>(GetDlgCtrlID(control))),
              MAKELPARAM(HandleWordOf(control), code));
}

HFONT FontOf(HWND control) {
  HFONT font = ControlOf(control).font;
  return font != nullptr ? font : reinterpret_cast<HFONT>(GetStockObject(SYSTEM_FONT));
}

// Sets every second pixel; right and bottom are exclusive, so a width of 5 from 0 gives pixels 0,
// 2 and 4.
void DrawFocusFrame(HDC hdc, const RECT& r) {
  const COLORREF black = RGB(0, 0, 0);
  for (int x = r.left; x < r.right; x += 2) {
    SetPixel(hdc, x, r.top, black);
    SetPixel(hdc, x, r.bottom - 1, black);
  }
  for (int y = r.top; y < r.bottom; y += 2) {
    SetPixel(hdc, r.left, y, black);
    SetPixel(hdc, r.right - 1, y, black);
  }
}

bool IsPushButton(HWND control) {
  WindowObject* w = WindowOf(control);
  if (w == nullptr || w->proc != ButtonProc)
    return false;
  const DWORD kind = w->style & BS_KINDMASK;
  return kind == BS_PUSHBUTTON || kind == BS_DEFPUSHBUTTON;
}

bool IsAutoRadio(HWND control) {
  WindowObject* w = WindowOf(control);
  return w != nullptr && w->proc == ButtonProc && (w->style & BS_KINDMASK) == BS_AUTORADIOBUTTON;
}

void ControlTookFocus(HWND control) {
  HWND dialog = GetParent(control);
  DialogData* data = DialogOf(dialog);
  if (data == nullptr)
    return;
  data->savedFocus = control;
  const bool onButton = IsPushButton(control);
  for (HWND c = GetWindow(dialog, GW_CHILD); c != nullptr; c = GetWindow(c, GW_HWNDNEXT)) {
    if (!IsPushButton(c))
      continue;
    // A focused push button takes the default look itself; with the focus elsewhere it goes back
    // to the button with defaultId, where 0 means none.
    const bool looks = onButton ? c == control : (data->defaultId != 0 && c->id == data->defaultId);
    ControlData& state = ControlOf(c);
    if (state.looksDefault != looks) {
      state.looksDefault = looks;
      InvalidateRect(c, nullptr, FALSE);
    }
  }
}

bool PointInClient(HWND control, LPARAM lParam) {
  const int x = GET_X_LPARAM(lParam), y = GET_Y_LPARAM(lParam);
  return x >= 0 && y >= 0 && x < control->client.right - control->client.left &&
         y < control->client.bottom - control->client.top;
}

void PassMouseOn(HWND control, UINT message, LPARAM lParam) {
  POINT p = {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
  ClientToScreen(control, &p);
  InjectMouse(p.x, p.y, message);
}

void FocusDialogControl(HWND dialog, HWND control) {
  if (control == nullptr || !IsChild(dialog, control))
    return;
  SetFocus(control);
  const LRESULT code = SendMessage(control, WM_GETDLGCODE, 0, 0);
  // Ask first: EM_SETSEL is WM_USER + 1, the same number as BM_SETCHECK and LB_ADDSTRING, so a
  // button or list box would act on it quite differently.
  if ((code & DLGC_HASSETSEL) != 0)
    SendMessage(control, EM_SETSEL, 0, MAKELPARAM(0, 0x7FFF));
}

}  // namespace platform::user::dialogs

WORD HandleWordOf(HWND hwnd) {
  if (WindowOf(hwnd) == nullptr)
    return 0;
  return static_cast<WORD>(hwnd - &User().windows[0]);
}

HWND WindowOfHandleWord(WORD word) {
  // Word 0 stands for no window, so slot 0 is never answered.
  if (word == 0 || word >= kMaxWindows)
    return nullptr;
  HWND hwnd = &User().windows[word];
  return WindowOf(hwnd);
}
