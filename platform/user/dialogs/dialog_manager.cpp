// The dialog manager: dialogs made from templates, the modal loop, EndDialog, and the default
// handling of a dialog window (background, focus across activation, Close as Cancel).
#include <cstdio>
#include <cstring>

#include "platform/kernel/kernel.h"
#include "platform/user/dialogs/dialog_templates.h"
#include "platform/user/dialogs/dialogs.h"
#include "platform/user/dialogs/internal/dialog_state.h"
#include "platform/user/menus.h"
#include "platform/user/message_box.h"
#include "platform/user/messages.h"
#include "platform/user/painting.h"
#include "platform/user/session.h"
#include "platform/user/windows.h"

using namespace platform::user::dialogs;

namespace {

// Builds dialogs from templates as windows of one class and runs them modal or modeless. Both ways
// lead through CreateFromTemplate, which makes the window hidden, adds its controls and sends
// WM_INITDIALOG. DialogWindowProc offers messages to the caller's procedure first and falls back
// on DefDlgProc. The state they share is the DialogData attached to the window: EndDialog only
// marks it, and RunModal sees the mark, reads the result and destroys the window. A procedure may
// destroy its dialog while handling a message, so the data is looked up again after such calls.
struct Creation {
  DLGPROC proc;
};

// Messages whose answer is the dialog procedure's own, not TRUE/FALSE.
bool AnswersWithValue(UINT message) {
  // WM_INITDIALOG belongs here because CreateFromTemplate acts on the answer: as an ordinary
  // message its TRUE would come back as 0, and the first control would not get the focus.
  return message == WM_CTLCOLOR || message == WM_INITDIALOG || message == WM_QUERYDRAGICON ||
         message == WM_VKEYTOITEM || message == WM_CHARTOITEM;
}

LRESULT DialogWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  // The data is attached on this early message so that the procedure is known for those that
  // follow. The Creation lives on the stack of CreateFromTemplate, so the procedure is copied out
  // of it here.
  if (message == WM_NCCREATE) {
    const auto* cs = reinterpret_cast<const CREATESTRUCT*>(lParam);
    DialogData* data = AttachDialog(hwnd);
    if (data != nullptr && cs != nullptr && cs->lpCreateParams != nullptr)
      data->proc = static_cast<const Creation*>(cs->lpCreateParams)->proc;
  }
  DialogData* data = DialogOf(hwnd);
  // The procedure hears of the end while its data still exists. The font goes after that, and only
  // if it was made for this dialog; a stock font is left alone.
  if (message == WM_NCDESTROY) {
    if (data != nullptr && data->proc != nullptr)
      data->proc(hwnd, message, wParam, lParam);
    data = DialogOf(hwnd);
    if (data != nullptr) {
      if (data->ownsFont && data->font != nullptr)
        DeleteObject(reinterpret_cast<HGDIOBJ>(data->font));
      DetachDialog(hwnd);
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
  }
  // Creation itself is the dialog manager's: a procedure's TRUE must not undo it.
  const bool creating = message == WM_NCCREATE || message == WM_NCCALCSIZE;
  if (data != nullptr && data->proc != nullptr && !creating) {
    const LRESULT answer = data->proc(hwnd, message, wParam, lParam);
    if (AnswersWithValue(message)) {
      // FALSE to a colour or list-key request: the dialog manager's own answer.
      const bool unanswered = answer == 0 && (message == WM_CTLCOLOR || message == WM_VKEYTOITEM ||
                                              message == WM_CHARTOITEM);
      // A zero for WM_INITDIALOG or WM_QUERYDRAGICON is a real answer and is returned; for the
      // other three it falls through to DefDlgProc.
      if (!unanswered)
        return answer;
    } else if (answer != 0) {
      // For ordinary messages a nonzero answer only means "handled"; the sender gets 0, and
      // DefDlgProc does not see the message.
      return 0;
    }
  }
  return DefDlgProc(hwnd, message, wParam, lParam);
}

// Sets owned when the font was created here and has to be deleted by whoever holds it. The stock
// font must not be deleted.
HFONT MakeDialogFont(const platform::user::DialogTemplate& t, bool* owned) {
  *owned = false;
  if ((t.style & DS_SETFONT) == 0 || t.faceName == nullptr)
    return reinterpret_cast<HFONT>(GetStockObject(SYSTEM_FONT));
  *owned = true;
  // The system font has one size only; other faces are made bold, as dialogs of this era were.
  if (std::strcmp(t.faceName, "System") == 0)
    return CreateFont(16, 0, 0, 0, FW_BOLD, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, VARIABLE_PITCH,
                      "System");
  // Points are turned into pixels at 96 to the inch, rounded: 8 points give 11. The minus sign
  // asks for that height of the characters themselves, without the internal leading.
  const int height = -MulDiv(t.pointSize, 96, 72);
  return CreateFont(height, 0, 0, 0, FW_BOLD, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, VARIABLE_PITCH,
                    t.faceName);
}

// Dialog base units as Windows computes them: the average width of the 52 letters and the
// character height of the font.
void BaseUnitsOf(HFONT font, int* cx, int* cy) {
  HDC dc = GetDC(nullptr);
  *cx = 8;
  *cy = 16;
  if (dc == nullptr)
    return;
  HGDIOBJ old = SelectObject(dc, reinterpret_cast<HGDIOBJ>(font));
  TEXTMETRIC tm = {};
  GetTextMetrics(dc, &tm);
  static const char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
  SIZE size = {};
  // The average is rounded to the nearest pixel: 390 pixels for the 52 letters are 7.5 each, and
  // (390 / 26 + 1) / 2 gives 8.
  GetTextExtentPoint(dc, letters, 52, &size);
  // The old font goes back before the DC is released, since the caller may delete this one later.
  SelectObject(dc, old);
  ReleaseDC(nullptr, dc);
  *cx = (size.cx / 26 + 1) / 2;
  *cy = tm.tmHeight;
  // A unit of 0 would give every control no size at all, so 1 is the least.
  if (*cx <= 0)
    *cx = 1;
  if (*cy <= 0)
    *cy = 1;
}

// A dialog's system menu offers Move and Close (and the task list), nothing that sizes it.
void TrimSystemMenu(HWND hwnd) {
  // FALSE fetches the window's own copy of the menu, so the deletions touch no other window.
  HMENU menu = GetSystemMenu(hwnd, FALSE);
  if (menu == nullptr)
    return;
  // Deleting by command is independent of position. The check after it is not: it expects these
  // four to be gone, which leaves Move at 0 and the separator at 1.
  for (WPARAM command : {SC_RESTORE, SC_SIZE, SC_MINIMIZE, SC_MAXIMIZE})
    DeleteMenu(menu, static_cast<UINT>(command), MF_BYCOMMAND);
  // The separator that stood before Close.
  if (GetMenuItemCount(menu) > 1 && (GetMenuState(menu, 1, MF_BYPOSITION) & MF_SEPARATOR) != 0)
    DeleteMenu(menu, 1, MF_BYPOSITION);
}

// A dialog's client area appears in the trace as "dialog-N", N its template's number (or name;
// a template made by the caller goes by its caption).
void NameTraceSurface(HWND hwnd, LPCSTR name) {
  char surface[sizeof hwnd->traceSurface];
  // The name may be a number in a pointer's place and must not be read as a string then: 101 gives
  // "dialog-101".
  if (IS_INTRESOURCE(name))
    std::snprintf(surface, sizeof surface, "dialog-%d",
                  static_cast<int>(reinterpret_cast<uintptr_t>(name)));
  else
    std::snprintf(surface, sizeof surface, "dialog-%s", name);
  std::memcpy(hwnd->traceSurface, surface, sizeof surface);
}

// Returns null if the template, the display or the classes are missing, if the window cannot be
// made, or if the procedure destroys it during setup. On success the window is still hidden, and
// showing it is left to the caller.
HWND CreateFromTemplate(HINSTANCE instance, const platform::user::DialogTemplate* t, LPCSTR name,
                        HWND owner, FARPROC procedure, LPARAM param, bool modal) {
  if (t == nullptr || platform::user::DisplayName()[0] == '\0' || !EnsureDialogClasses())
    return nullptr;
  bool ownsFont = false;
  HFONT font = MakeDialogFont(*t, &ownsFont);
  int cx = 8, cy = 16;
  BaseUnitsOf(font, &cx, &cy);
  const DWORD exStyle = (t->style & DS_MODALFRAME) != 0 ? WS_EX_DLGMODALFRAME : 0;
  // Kept hidden until the controls stand and WM_INITDIALOG has run, so the dialog is not seen half
  // built.
  const DWORD style = t->style & ~WS_VISIBLE;
  // Template units are quarters of the base width and eighths of the base height: with a base of 8
  // by 16, a template of 100 by 50 gives 200 by 100 pixels. This is the client area; the frame and
  // caption are added below because CreateWindowEx takes the outer size.
  RECT box = {0, 0, t->cx * cx / 4, t->cy * cy / 8};
  const NonClientMetrics m = MetricsFor(style, exStyle, false);
  box.right += 2 * m.frame;
  box.bottom += 2 * m.frame + m.caption;
  POINT at = {t->x * cx / 4, t->y * cy / 8};
  // The template's position counts from the owner's client area unless DS_ABSALIGN makes it a
  // screen position.
  if (owner != nullptr && (t->style & DS_ABSALIGN) == 0)
    ClientToScreen(owner, &at);
  Creation creation = {reinterpret_cast<DLGPROC>(procedure)};
  HWND hwnd = CreateWindowEx(exStyle, kDialogClass, t->caption, style, at.x, at.y, box.right,
                             box.bottom, owner, nullptr, instance, &creation);
  DialogData* data = DialogOf(hwnd);
  // No data means no window or no attached state. The font has not been handed over yet, so it is
  // deleted here.
  if (data == nullptr) {
    if (ownsFont)
      DeleteObject(reinterpret_cast<HGDIOBJ>(font));
    if (hwnd != nullptr)
      DestroyWindow(hwnd);
    return nullptr;
  }
  // From here on the font belongs to the dialog, and DialogWindowProc deletes it at WM_NCDESTROY
  // if it is owned.
  data->font = font;
  data->ownsFont = ownsFont;
  data->baseX = cx;
  data->baseY = cy;
  data->modal = modal;
  NameTraceSurface(hwnd, name != nullptr ? name : t->caption);
  TrimSystemMenu(hwnd);
  for (int i = 0; i < t->count; ++i) {
    const platform::user::DialogItemTemplate& item = t->items[i];
    const DWORD itemStyle = item.style | WS_CHILD | WS_VISIBLE;
    // For a child window the menu argument carries the control's number. A control that cannot be
    // made is left out and the rest still follow.
    HWND control =
        CreateWindowEx(0, item.className, item.text, itemStyle, item.x * cx / 4, item.y * cy / 8,
                       item.cx * cx / 4, item.cy * cy / 8, hwnd,
                       reinterpret_cast<HMENU>(static_cast<intptr_t>(item.id)), instance, nullptr);
    if (control == nullptr)
      continue;
    SendMessage(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    // The first default push button in the template wins; later ones do not replace it.
    if (std::strcmp(item.className, "Button") == 0 &&
        (item.style & BS_KINDMASK) == BS_DEFPUSHBUTTON && data->defaultId == 0)
      data->defaultId = item.id;
  }
  // The default push button shows its heavy frame until the focus says otherwise.
  for (HWND c = GetWindow(hwnd, GW_CHILD); c != nullptr; c = GetWindow(c, GW_HWNDNEXT))
    if (IsPushButton(c))
      ControlOf(c).looksDefault = data->defaultId != 0 && c->id == data->defaultId;
  // The procedure hears the font before WM_INITDIALOG, as its controls did.
  if ((t->style & DS_SETFONT) != 0)
    SendMessage(hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  // The procedure has just run for WM_SETFONT and may have destroyed the dialog; the same holds
  // after WM_INITDIALOG.
  if (!IsWindow(hwnd))
    return nullptr;
  HWND first = GetNextDlgTabItem(hwnd, nullptr, FALSE);
  const LRESULT answer = SendMessage(hwnd, WM_INITDIALOG, reinterpret_cast<WPARAM>(first), param);
  if (!IsWindow(hwnd))
    return nullptr;
  // TRUE leaves the focus to the dialog manager; FALSE means the procedure has placed it itself.
  if (answer != 0 && first != nullptr)
    FocusDialogControl(hwnd, first);
  return hwnd;
}

bool ModalFilter(MSG* message, void* context) {
  return IsDialogMessage(static_cast<HWND>(context), message) != FALSE;
}

// Returns the value given to EndDialog, -1 if the dialog could not be made, or 0 if the window was
// destroyed without being ended.
int RunModal(HINSTANCE instance, const platform::user::DialogTemplate* dialog, LPCSTR name,
             HWND owner, FARPROC dialogProc, LPARAM param) {
  // A control or other child given as owner stands for its top-level window.
  owner = owner != nullptr ? TopLevelOf(owner) : nullptr;
  HWND hwnd = CreateFromTemplate(instance, dialog, name, owner, dialogProc, param, true);
  if (hwnd == nullptr)
    return -1;
  ShowWindow(hwnd, SW_SHOWNORMAL);
  UpdateWindow(hwnd);
  DialogData* data = DialogOf(hwnd);
  // The procedure may already have called EndDialog in WM_INITDIALOG, and then there is nothing to
  // wait for. The loop watches the flag inside the dialog's own data.
  if (data != nullptr && !data->ended)
    platform::user::RunModalLoop(hwnd, owner, &data->ended, ModalFilter, hwnd);
  data = DialogOf(hwnd);
  int result = 0;
  if (data != nullptr && !data->ended) {
    // The session is closing: the dialog gets its Cancel, and cancels if it does not end itself.
    SendMessage(hwnd, WM_COMMAND, IDCANCEL, 0);
    data = DialogOf(hwnd);
    if (data != nullptr && !data->ended) {
      data->ended = true;
      data->result = IDCANCEL;
    }
  }
  // Read before DestroyWindow, whose WM_NCDESTROY detaches the data.
  if (data != nullptr)
    result = data->result;
  if (IsWindow(hwnd))
    DestroyWindow(hwnd);
  // Activated only once the dialog is gone. An owner that is still disabled is passed over.
  if (owner != nullptr && IsWindow(owner) && IsWindowEnabled(owner))
    SetActiveWindow(owner);
  return result;
}

}  // namespace

namespace platform::user {

const DialogTemplate* FindDialogTemplate(HINSTANCE instance, LPCSTR name) {
  return static_cast<const DialogTemplate*>(platform::FindResourceData(instance, name, RT_DIALOG));
}

// Counts modal and modeless dialogs alike, hidden ones included, by the data attached to them.
int LiveDialogs() {
  int count = 0;
  UserState& u = User();
  for (int i = 1; i < kMaxWindows; ++i)
    if (u.windows[i].inUse && DialogOf(&u.windows[i]) != nullptr)
      ++count;
  return count;
}

}  // namespace platform::user

int DialogBox(HINSTANCE instance, LPCSTR name, HWND owner, FARPROC dialogProc) {
  return DialogBoxParam(instance, name, owner, dialogProc, 0);
}

int DialogBoxParam(HINSTANCE instance, LPCSTR name, HWND owner, FARPROC dialogProc, LPARAM param) {
  return RunModal(instance, platform::user::FindDialogTemplate(instance, name), name, owner,
                  dialogProc, param);
}

int DialogBoxIndirectParam(HINSTANCE instance, const platform::user::DialogTemplate* dialog,
                           HWND owner, FARPROC dialogProc, LPARAM param) {
  return RunModal(instance, dialog, nullptr, owner, dialogProc, param);
}

HWND CreateDialog(HINSTANCE instance, LPCSTR name, HWND owner, FARPROC dialogProc) {
  return CreateDialogParam(instance, name, owner, dialogProc, 0);
}

// A modeless dialog: the call returns at once, and the caller's own message loop has to serve it.
HWND CreateDialogParam(HINSTANCE instance, LPCSTR name, HWND owner, FARPROC dialogProc,
                       LPARAM param) {
  owner = owner != nullptr ? TopLevelOf(owner) : nullptr;
  const platform::user::DialogTemplate* t = platform::user::FindDialogTemplate(instance, name);
  HWND hwnd = CreateFromTemplate(instance, t, name, owner, dialogProc, param, false);
  if (hwnd == nullptr)
    return nullptr;
  // CreateFromTemplate took WS_VISIBLE out of the style, so the template's wish is carried out
  // here. The template cannot be null at this point, as no window would have been made.
  if ((t->style & WS_VISIBLE) != 0) {
    ShowWindow(hwnd, SW_SHOWNORMAL);
    UpdateWindow(hwnd);
  }
  return hwnd;
}

// Destroys nothing, so a procedure can call it and go on using its controls until it returns. A
// modeless dialog is merely hidden; its owner still has to destroy it. A second call replaces the
// result.
BOOL EndDialog(HWND dialog, int result) {
  DialogData* data = DialogOf(dialog);
  if (data == nullptr)
    return FALSE;
  data->ended = true;
  data->result = result;
  if (!data->modal)
    ShowWindow(dialog, SW_HIDE);
  return TRUE;
}

LRESULT DefDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  DialogData* data = DialogOf(dialog);
  switch (message) {
    case WM_INITDIALOG:
      return 0;
    case WM_VKEYTOITEM:
    case WM_CHARTOITEM:
      return -1;  // the list box's own handling
    case WM_ERASEBKGND: {
      auto hdc = reinterpret_cast<HDC>(wParam);
      // The dialog asks itself for its colour, which gives the procedure the chance to choose the
      // background brush.
      auto brush = reinterpret_cast<HBRUSH>(
          SendMessage(dialog, WM_CTLCOLOR, wParam, MAKELPARAM(HandleWordOf(dialog), CTLCOLOR_DLG)));
      RECT box;
      GetClipBox(hdc, &box);
      FillRect(hdc, &box, brush != nullptr ? brush : GetSysColorBrush(COLOR_WINDOW));
      return 1;
    }
    case WM_CTLCOLOR: {
      auto hdc = reinterpret_cast<HDC>(wParam);
      // The kind of control is in the high word. Scroll bars get a brush of their own; the others
      // take the window colours from DefWindowProc.
      if (HIWORD_P(static_cast<uintptr_t>(lParam)) == CTLCOLOR_SCROLLBAR) {
        SetBkColor(hdc, GetSysColor(COLOR_WINDOW));
        SetTextColor(hdc, GetSysColor(COLOR_WINDOWTEXT));
        return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_SCROLLBAR));
      }
      return DefWindowProc(dialog, message, wParam, lParam);
    }
    case WM_CLOSE: {
      HWND cancel = GetDlgItem(dialog, IDCANCEL);
      // Closing counts as pressing Cancel, so a disabled Cancel button blocks it. A dialog without
      // that button still gets the command.
      if (cancel == nullptr || IsWindowEnabled(cancel))
        PostMessage(dialog, WM_COMMAND, IDCANCEL, MAKELPARAM(HandleWordOf(cancel), BN_CLICKED));
      return 0;
    }
    case WM_SYSCOMMAND:
      if ((wParam & 0xFFF0) == SC_CLOSE) {
        // A greyed Close means no closing, from the menu, Alt+F4 or the system-menu box alike.
        const UINT state = GetMenuState(GetSystemMenu(dialog, FALSE), SC_CLOSE, MF_BYCOMMAND);
        // All bits set means the menu has no Close entry, which does not block closing; without
        // this test it would pass for a greyed one.
        if (state != 0xFFFFFFFF && (state & (MF_GRAYED | MF_DISABLED)) != 0)
          return 0;
      }
      return DefWindowProc(dialog, message, wParam, lParam);
    case WM_ACTIVATE:
      if (LOWORD_P(wParam) == WA_INACTIVE) {
        HWND focus = GetFocus();
        // Remembered only if the focus is inside the dialog, so an earlier note is not lost to a
        // window elsewhere.
        if (data != nullptr && IsChild(dialog, focus))
          data->savedFocus = focus;
      } else if (HIWORD_P(wParam) == 0) {
        HWND focus = GetFocus();
        // Focus on the dialog itself brings WM_SETFOCUS, which passes it on to the remembered
        // control.
        if (focus != dialog && !IsChild(dialog, focus))
          SetFocus(dialog);
      }
      return 0;
    case WM_SETFOCUS: {
      // The remembered control may have been destroyed or disabled in the meantime; then the first
      // tab stop takes its place.
      HWND target =
          data != nullptr && IsChild(dialog, data->savedFocus) && IsWindowEnabled(data->savedFocus)
              ? data->savedFocus
              : GetNextDlgTabItem(dialog, nullptr, FALSE);
      if (target != nullptr)
        SetFocus(target);
      return 0;
    }
    case DM_GETDEFID:
      if (data != nullptr && data->defaultId != 0)
        return MAKELONG(static_cast<WORD>(data->defaultId), static_cast<WORD>(DC_HASDEFID));
      return 0;
    case DM_SETDEFID:
      if (data != nullptr) {
        data->defaultId = static_cast<int>(wParam);
        ControlTookFocus(GetFocus());
      }
      return TRUE;
    case WM_GETFONT:
      return data != nullptr ? reinterpret_cast<LRESULT>(data->font) : 0;
    case WM_NEXTDLGCTL: {
      // With lParam set, wParam is the control itself; otherwise it gives the direction from the
      // present focus, nonzero for backwards.
      HWND target = lParam != 0 ? reinterpret_cast<HWND>(wParam)
                                : GetNextDlgTabItem(dialog, GetFocus(), wParam != 0);
      FocusDialogControl(dialog, target);
      return 0;
    }
    default:
      return DefWindowProc(dialog, message, wParam, lParam);
  }
}

namespace platform::user::dialogs {

// Called for every dialog, so it has to bear repetition. If a class cannot be registered, those
// before it stay, and the next call goes on from there.
bool EnsureDialogClasses() {
  struct ClassSpec {
    const char* name;
    WindowProc proc;
    int background;
  };
  static const ClassSpec specs[] = {
      {kDialogClass, DialogWindowProc, 0}, {"Edit", EditProc, 0},
      {"Button", ButtonProc, 0},           {"Static", StaticProc, 0},
      {"ScrollBar", ScrollBarProc, 0},     {"ListBox", ListBoxProc, 0},
  };
  for (const ClassSpec& spec : specs) {
    WNDCLASS wc = {};
    // A class already known under this name is kept, whether it came from an earlier call or from
    // the program.
    if (GetClassInfo(nullptr, spec.name, &wc))
      continue;
    // Global, because controls are created with the caller's instance and must still find these
    // classes.
    wc.style = CS_GLOBALCLASS;
    wc.lpfnWndProc = spec.proc;
    wc.lpszClassName = spec.name;
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    if (RegisterClass(&wc) == 0)
      return false;
  }
  // Reached on each successful call, not just the first.
  RegisterDialogScriptCommands();
  return true;
}

}  // namespace platform::user::dialogs
