// Windows: creation and destruction, text, enabling, capture, relations and lookup (focus and
// activation are in focus.cpp).
#include "platform/user/windows.h"

#include <strings.h>

#include <cstdio>
#include <cstring>

#include "platform/user/internal/user_state.h"
#include "platform/user/menus.h"
#include "platform/user/messages.h"
#include "platform/user/painting.h"
#include "platform/user/timers.h"
#include "platform/user/user_trace.h"

// Creates, destroys, finds and describes windows held in a fixed array of slots in the shared
// UserState; a handle is the address of its slot. CreateWindowEx fills a free slot, stacks a
// top-level window and then sends the creation messages, whose handlers may refuse or destroy the
// window, so it looks the handle up again between steps. DestroyWindow hides the window and passes
// activation on before DestroyTree takes down children and owned windows and clears the slot.
// Slots are reused, so sibling order comes from a creation number and not from the position in the
// array.
int ClassIndexOf(LPCSTR name);

namespace {

// The search starts at 1, as the other scans of the array here do, so slot 0 is never handed out.
// Null means the array is full.
WindowObject* FreeSlot() {
  UserState& u = User();
  for (int i = 1; i < kMaxWindows; ++i)
    if (!u.windows[i].inUse)
      return &u.windows[i];
  return nullptr;
}

// Text that is too long is cut to fit and still terminated, and null becomes an empty string. The
// "%s" format keeps percent signs in the text literal.
void CopyText(char* to, size_t size, LPCSTR from) {
  std::snprintf(to, size, "%s", from != nullptr ? from : "");
}

// Frees the slot of a window whose creation failed or which is destroyed.
void ReleaseSlot(WindowObject* w) {
  if (w->menu != nullptr && w->parent == nullptr)
    DestroyMenu(w->menu);
  if (w->systemMenu != nullptr)
    DestroyMenu(w->systemMenu);
  // Everything that refers to the window goes before the slot is wiped. A later window can get the
  // same address, and a leftover timer or message would then reach it.
  RemoveFromZOrder(w);
  KillTimersOf(w);
  RemoveMessagesOf(w);
  if (w->iconSlot >= 0)
    w->iconSlot = -1;
  // Sent while the fields can still be read; the next statement resets them all.
  NotifyWindowDestroyed(w);
  *w = WindowObject{};
}

void DestroyTree(HWND hwnd);

void DestroyChildrenAndOwned(HWND hwnd) {
  UserState& u = User();
  for (int i = 1; i < kMaxWindows; ++i) {
    WindowObject& c = u.windows[i];
    // Windows already being destroyed are skipped, since an outer DestroyTree call is still at
    // work on them.
    if (c.inUse && !c.destroying && (c.parent == hwnd || c.owner == hwnd))
      DestroyTree(&c);
  }
}

void DestroyTree(HWND hwnd) {
  WindowObject* w = WindowOf(hwnd);
  if (w == nullptr || w->destroying)
    return;
  // Set before any message is sent, so a handler that calls DestroyWindow again gets TRUE and
  // starts no second teardown. FindWindow and GetWindow's sibling scans pass over the window from
  // now on.
  w->destroying = true;
  UserState& u = User();
  if (u.focus == hwnd || IsChild(hwnd, u.focus))
    u.focus = nullptr;
  if (u.capture == hwnd)
    u.capture = nullptr;
  // WM_DESTROY arrives while the children still exist, WM_NCDESTROY after they have gone. The slot
  // must stay valid until both have been handled.
  SendMessage(hwnd, WM_DESTROY, 0, 0);
  DestroyChildrenAndOwned(hwnd);
  SendMessage(hwnd, WM_NCDESTROY, 0, 0);
  ReleaseSlot(w);
}

}  // namespace

HWND CreateWindow(LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width,
                  int height, HWND parent, HMENU menu, HINSTANCE instance, void* param) {
  return CreateWindowEx(0, className, windowName, style, x, y, width, height, parent, menu,
                        instance, param);
}

HWND CreateWindowEx(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y,
                    int width, int height, HWND parent, HMENU menu, HINSTANCE instance,
                    void* param) {
  UserState& u = User();
  const int classIndex = ClassIndexOf(className);
  if (classIndex < 0)
    return nullptr;
  const bool child = (style & WS_CHILD) != 0;
  if (child && WindowOf(parent) == nullptr)
    return nullptr;
  WindowObject* w = FreeSlot();
  if (w == nullptr)
    return nullptr;
  DesktopHandle();
  const ClassEntry& cls = u.classes[classIndex];
  *w = WindowObject{};
  w->inUse = true;
  w->classIndex = classIndex;
  w->proc = cls.wc.lpfnWndProc;
  // These three bits are live state, not stored style. ShowWindow applies them at the end, and
  // WindowLongAt adds them back when the style is read.
  w->style = style & ~(WS_VISIBLE | WS_MINIMIZE | WS_MAXIMIZE);
  w->exStyle = exStyle;
  w->instance = instance;
  w->enabled = (style & WS_DISABLED) == 0;
  // The number only grows, so siblings keep their order even when a newer window takes an earlier
  // slot.
  w->creationOrder = ++u.creations;
  CopyText(w->text, sizeof w->text, windowName);
  if (child) {
    w->parent = parent;
    // For a child the menu parameter carries the control's id, not a menu.
    w->id = static_cast<int>(reinterpret_cast<uintptr_t>(menu));
  } else {
    w->owner = TopLevelOf(parent);
    // A dialog or a message box names itself after creation.
    std::memcpy(w->traceSurface, "window", sizeof "window");
    // A menu passed by the caller wins over the class's menu number, which wins over the class's
    // menu name.
    if (menu != nullptr) {
      w->menu = menu;
    } else if (cls.menuNumber != 0) {
      w->menu = LoadMenu(instance, reinterpret_cast<LPCSTR>(cls.menuNumber));
    } else if (cls.menuName[0] != '\0') {
      w->menu = LoadMenu(instance, cls.menuName);
    }
  }
  // Default placement of overlapped windows: cascaded from the top left, 3/4 of the screen.
  const SIZE screen = {GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  if (!child && (style & WS_POPUP) == 0) {
    if (x == CW_USEDEFAULT) {
      // Each new window moves the cascade by 22 pixels and every eighth starts over: creation 3
      // gives 44, creation 9 gives 0 again. Children count too, as they raise the same counter.
      // The y argument is ignored here.
      const int step = static_cast<int>((u.creations - 1) % 8) * 22;
      x = step;
      y = step;
    }
    // A default width also replaces the height: on a 640 by 480 screen the window becomes 480 by
    // 360.
    if (width == CW_USEDEFAULT) {
      width = screen.cx * 3 / 4;
      height = screen.cy * 3 / 4;
    }
  } else {
    if (x == CW_USEDEFAULT)
      x = y = 0;
    if (width == CW_USEDEFAULT)
      width = height = 0;
  }
  // For a child these are coordinates in the parent's client area; GetWindowRect converts them to
  // the screen.
  w->window = RECT{x, y, x + width, y + height};
  UpdateClientRect(w);
  w->normal = w->window;
  TraceCaption(*w);
  TraceWindowPlace(*w);
  if (!child)
    InsertInZOrder(w, (exStyle & WS_EX_TOPMOST) != 0 ? HWND_TOPMOST : HWND_TOP);

  CREATESTRUCT cs = {
      param,      instance,  w->menu, parent, height, width, y, x, static_cast<LONG>(style),
      windowName, className, exStyle};
  if ((style & WS_THICKFRAME) != 0 || (style & (WS_POPUP | WS_CHILD)) == 0) {
    MINMAXINFO info = {};
    const NonClientMetrics m = MetricsFor(w->style, w->exStyle, w->menu != nullptr);
    info.ptMaxSize = {screen.cx + 2 * m.frame, screen.cy + 2 * m.frame};
    info.ptMaxPosition = {-m.frame, -m.frame};
    info.ptMinTrackSize = {GetSystemMetrics(SM_CXMIN), GetSystemMetrics(SM_CYMIN)};
    info.ptMaxTrackSize = info.ptMaxSize;
    SendMessage(w, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
  }
  HWND hwnd = w;
  // Zero refuses the creation. The handler may already have destroyed the window itself, so it is
  // looked up before DestroyTree runs.
  if (SendMessage(hwnd, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&cs)) == 0) {
    if (WindowOf(hwnd) != nullptr)
      DestroyTree(hwnd);
    return nullptr;
  }
  RECT calc = w->window;
  SendMessage(hwnd, WM_NCCALCSIZE, FALSE, reinterpret_cast<LPARAM>(&calc));
  if (WindowOf(hwnd) == nullptr)
    return nullptr;
  // Comes before WM_CREATE so that a handler which draws already has a surface.
  EnsureSurface(w);
  // The answer -1 cancels the creation. DestroyWindow is used here because the handler may have
  // shown or activated the window, and both must be undone.
  if (SendMessage(hwnd, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
    DestroyWindow(hwnd);
    return nullptr;
  }
  if (WindowOf(hwnd) == nullptr)
    return nullptr;
  // Width and height of the client area travel in one value: 300 by 200 puts 300 in the low word
  // and 200 in the high word.
  SendMessage(hwnd, WM_SIZE, SIZE_RESTORED,
              MAKELPARAM(static_cast<WORD>(w->client.right - w->client.left),
                         static_cast<WORD>(w->client.bottom - w->client.top)));
  SendMessage(hwnd, WM_MOVE, 0,
              MAKELPARAM(static_cast<WORD>(w->client.left), static_cast<WORD>(w->client.top)));
  if (WindowOf(hwnd) == nullptr)
    return nullptr;
  // The style parameter is tested because the stored style has lost these bits. Minimizing wins if
  // both are asked for.
  if ((style & WS_MINIMIZE) != 0)
    ShowWindow(hwnd, SW_SHOWMINNOACTIVE);
  else if ((style & WS_MAXIMIZE) != 0)
    ShowWindow(hwnd, SW_SHOWMAXIMIZED);
  if ((style & WS_VISIBLE) != 0)
    ShowWindow(hwnd, SW_SHOW);
  return hwnd;
}

BOOL IsWindow(HWND hwnd) {
  WindowObject* w = WindowOf(hwnd);
  return w != nullptr && w != DesktopHandle() ? TRUE : FALSE;
}

BOOL DestroyWindow(HWND hwnd) {
  WindowObject* w = WindowOf(hwnd);
  if (w == nullptr || w == DesktopHandle() || w->remote != 0)
    return FALSE;
  if (w->destroying)
    return TRUE;
  UserState& u = User();
  // Hiding first lets PlaceWindow invalidate the area in the parent where a child was.
  if (w->visible)
    SetWindowPos(hwnd, nullptr, 0, 0, 0, 0,
                 SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  // Must come before DestroyTree, while the handle still names a window.
  if (u.active == hwnd)
    PassActivationOn(hwnd);
  DestroyTree(hwnd);
  return TRUE;
}

// The text goes through WM_SETTEXT, so the window procedure decides how it is kept. Null is sent
// as an empty string.
BOOL SetWindowText(HWND hwnd, LPCSTR text) {
  WindowObject* w = WindowOf(hwnd);
  if (w == nullptr)
    return FALSE;
  return SendMessage(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text != nullptr ? text : ""))
             ? TRUE
             : FALSE;
}

int GetWindowText(HWND hwnd, LPSTR buffer, int size) {
  if (buffer == nullptr || size <= 0 || WindowOf(hwnd) == nullptr)
    return 0;
  // A procedure that ignores WM_GETTEXT then leaves an empty string in the buffer instead of its
  // old content.
  buffer[0] = '\0';
  return static_cast<int>(
      SendMessage(hwnd, WM_GETTEXT, static_cast<WPARAM>(size), reinterpret_cast<LPARAM>(buffer)));
}

int GetWindowTextLength(HWND hwnd) {
  if (WindowOf(hwnd) == nullptr)
    return 0;
  return static_cast<int>(SendMessage(hwnd, WM_GETTEXTLENGTH, 0, 0));
}

// Answers whether the window was disabled before: enabling a disabled window gives TRUE. If
// nothing changes, no message is sent.
BOOL EnableWindow(HWND hwnd, BOOL enable) {
  WindowObject* w = WindowOf(hwnd);
  if (w == nullptr)
    return FALSE;
  const BOOL wasDisabled = w->enabled ? FALSE : TRUE;
  const bool want = enable != FALSE;
  if (w->enabled == want)
    return wasDisabled;
  w->enabled = want;
  // A disabled window must not go on receiving keys or captured mouse input, so both are taken
  // away before WM_ENABLE is sent.
  if (!want) {
    UserState& u = User();
    if (u.focus == hwnd || IsChild(hwnd, u.focus))
      SetFocus(nullptr);
    if (u.capture == hwnd)
      u.capture = nullptr;
  }
  SendMessage(hwnd, WM_ENABLE, want ? TRUE : FALSE, 0);
  NotifyWindowChanged(hwnd);
  return wasDisabled;
}

BOOL IsWindowEnabled(HWND hwnd) {
  WindowObject* w = WindowOf(hwnd);
  return w != nullptr && w->enabled ? TRUE : FALSE;
}

// Searches from front to back, so the frontmost of several matches is returned. The class name
// ignores case while the title must match exactly, and null accepts any value. Remote windows are
// asked only when no local one fits.
HWND FindWindow(LPCSTR className, LPCSTR windowName) {
  UserState& u = User();
  for (int i = 0; i < u.zCount; ++i) {
    WindowObject* w = WindowOf(u.zOrder[i]);
    if (w == nullptr || w->destroying || w->remote != 0)
      continue;
    if (className != nullptr && strcasecmp(u.classes[w->classIndex].name, className) != 0)
      continue;
    if (windowName != nullptr && std::strcmp(w->text, windowName) != 0)
      continue;
    return w;
  }
  return FindRemoteWindow(className, windowName);
}

HWND SetCapture(HWND hwnd) {
  UserState& u = User();
  HWND old = u.capture;
  // The lookup stores null when there is no such window, which amounts to releasing the capture.
  u.capture = WindowOf(hwnd);
  return old;
}

void ReleaseCapture() {
  User().capture = nullptr;
}

HWND GetCapture() {
  return User().capture;
}

HWND GetParent(HWND hwnd) {
  WindowObject* w = WindowOf(hwnd);
  if (w == nullptr)
    return nullptr;
  // A top-level window has no parent and answers with its owner, which may be null.
  return w->parent != nullptr ? w->parent : w->owner;
}

// Follows parent links only, so owned windows are not children and a window is not its own child.
// Grandchildren count at any depth.
BOOL IsChild(HWND parent, HWND hwnd) {
  WindowObject* w = WindowOf(hwnd);
  if (WindowOf(parent) == nullptr)
    return FALSE;
  while (w != nullptr && w->parent != nullptr) {
    if (w->parent == parent)
      return TRUE;
    w = WindowOf(w->parent);
  }
  return FALSE;
}

namespace {

// Children of a parent (null: top-level windows) in creation order.
HWND ChildAfter(HWND parent, long long after, bool last) {
  UserState& u = User();
  WindowObject* best = nullptr;
  // With siblings numbered 4, 7 and 9, asking after 4 gives 7, after 9 gives null, and the last is
  // 9. The whole array is scanned since slots are not in creation order.
  for (int i = 1; i < kMaxWindows; ++i) {
    WindowObject& c = u.windows[i];
    if (!c.inUse || c.destroying || c.parent != parent || c.remote != 0)
      continue;
    if (last) {
      if (best == nullptr || c.creationOrder > best->creationOrder)
        best = &c;
    } else if (c.creationOrder > after &&
               (best == nullptr || c.creationOrder < best->creationOrder)) {
      best = &c;
    }
  }
  return best;
}

// The mirror of ChildAfter: with siblings 4, 7 and 9, before 9 gives 7 and before 4 gives null.
HWND ChildBefore(HWND parent, long long before) {
  UserState& u = User();
  WindowObject* best = nullptr;
  for (int i = 1; i < kMaxWindows; ++i) {
    WindowObject& c = u.windows[i];
    if (!c.inUse || c.destroying || c.parent != parent || c.remote != 0)
      continue;
    if (c.creationOrder < before && (best == nullptr || c.creationOrder > best->creationOrder))
      best = &c;
  }
  return best;
}

}  // namespace

// Siblings are ordered by creation, which is the tab order of a dialog's controls.
HWND GetWindow(HWND hwnd, UINT relation) {
  WindowObject* w = WindowOf(hwnd);
  if (w == nullptr)
    return nullptr;
  switch (relation) {
    case GW_CHILD:
      return ChildAfter(hwnd, 0, false);
    case GW_HWNDFIRST:
      return ChildAfter(w->parent, 0, false);
    case GW_HWNDLAST:
      return ChildAfter(w->parent, 0, true);
    // For a top-level window the parent is null, so this steps through the other top-level windows
    // by creation, not by z-order.
    case GW_HWNDNEXT:
      return ChildAfter(w->parent, w->creationOrder, false);
    case GW_HWNDPREV:
      return ChildBefore(w->parent, w->creationOrder);
    case GW_OWNER:
      return w->owner;
    default:
      return nullptr;
  }
}

int GetDlgCtrlID(HWND hwnd) {
  WindowObject* w = WindowOf(hwnd);
  return w != nullptr ? w->id : 0;
}

// Looks at direct children only. If several share the id, the one created first is returned.
HWND GetDlgItem(HWND parent, int id) {
  for (HWND c = GetWindow(parent, GW_CHILD); c != nullptr; c = GetWindow(c, GW_HWNDNEXT))
    if (c->id == id)
      return c;
  return nullptr;
}

namespace {

// The value of `size` bytes (4: a long, 2: a word) at `offset` of the window, and with `store`
// replaced by *store: GWW_ID is the id and, for longs, GWL_STYLE and GWL_EXSTYLE the styles;
// offsets from 0 are the window's extra bytes. Answers the value before; 0 when there is no
// window or no such value.
LONG WindowLongAt(HWND hwnd, int offset, int size, const LONG* store) {
  WindowObject* w = WindowOf(hwnd);
  if (w == nullptr)
    return 0;
  const bool isLong = size == 4;
  if (offset == GWW_ID) {
    // A word access sees only the low half: id 0x12345 reads as 0x2345. Storing a word replaces
    // the whole id and clears the upper half.
    const LONG old = isLong ? w->id : static_cast<WORD>(w->id);
    if (store != nullptr)
      w->id = isLong ? *store : static_cast<WORD>(*store);
    return old;
  }
  if (isLong && offset == GWL_STYLE) {
    // Built from the live flags, so the answer follows ShowWindow and EnableWindow although
    // neither of them writes the stored style.
    const DWORD style = w->style | (w->visible ? WS_VISIBLE : 0) | (w->enabled ? 0 : WS_DISABLED) |
                        (w->iconic ? WS_MINIMIZE : 0) | (w->zoomed ? WS_MAXIMIZE : 0);
    if (store != nullptr) {
      // Visibility, minimizing and maximizing are the window's state, not stored bits.
      w->style = static_cast<DWORD>(*store) & ~(WS_VISIBLE | WS_MINIMIZE | WS_MAXIMIZE);
      // Takes effect without WM_ENABLE and without touching focus or capture, unlike EnableWindow.
      w->enabled = (static_cast<DWORD>(*store) & WS_DISABLED) == 0;
    }
    return static_cast<LONG>(style);
  }
  if (isLong && offset == GWL_EXSTYLE) {
    const LONG old = static_cast<LONG>(w->exStyle);
    if (store != nullptr)
      w->exStyle = static_cast<DWORD>(*store);
    return old;
  }
  // The whole value must fit: a long may start no later than kWindowExtraBytes - 4 and a word no
  // later than kWindowExtraBytes - 2. Other negative offsets also end here with 0.
  if (offset < 0 || offset + size > kWindowExtraBytes)
    return 0;
  BYTE* at = w->extra + offset;
  LONG old = 0;
  if (isLong) {
    // Copied bytewise because the offset need not be aligned for a long.
    std::memcpy(&old, at, sizeof old);
  } else {
    WORD word = 0;
    std::memcpy(&word, at, sizeof word);
    old = word;
  }
  if (store != nullptr) {
    if (isLong) {
      std::memcpy(at, store, sizeof *store);
    } else {
      const WORD word = static_cast<WORD>(*store);
      std::memcpy(at, &word, sizeof word);
    }
  }
  return old;
}

}  // namespace

LONG GetWindowLong(HWND hwnd, int index) {
  return WindowLongAt(hwnd, index, 4, nullptr);
}

LONG SetWindowLong(HWND hwnd, int index, LONG value) {
  return WindowLongAt(hwnd, index, 4, &value);
}

WORD GetWindowWord(HWND hwnd, int index) {
  return static_cast<WORD>(WindowLongAt(hwnd, index, 2, nullptr));
}

WORD SetWindowWord(HWND hwnd, int index, WORD value) {
  // WORD is unsigned, so 0xFFFF widens to 65535 and the cast back to a word loses nothing.
  const LONG stored = value;
  return static_cast<WORD>(WindowLongAt(hwnd, index, 2, &stored));
}

WindowProc GetWindowProc(HWND hwnd) {
  WindowObject* w = WindowOf(hwnd);
  return w != nullptr ? w->proc : nullptr;
}

// Returns the former procedure so that the new one can hand messages on through CallWindowProc.
// Null is refused, so the window keeps the procedure it has.
WindowProc SetWindowProc(HWND hwnd, WindowProc procedure) {
  WindowObject* w = WindowOf(hwnd);
  if (w == nullptr || procedure == nullptr)
    return nullptr;
  WindowProc old = w->proc;
  w->proc = procedure;
  return old;
}

// Calls the given procedure directly instead of the window's current one; otherwise a replacement
// procedure that passes messages on would end up calling itself.
LRESULT CallWindowProc(WindowProc procedure, HWND hwnd, UINT message, WPARAM wParam,
                       LPARAM lParam) {
  return procedure != nullptr ? procedure(hwnd, message, wParam, lParam) : 0;
}

HINSTANCE GetWindowInstance(HWND hwnd) {
  WindowObject* w = WindowOf(hwnd);
  return w != nullptr ? w->instance : nullptr;
}

BOOL GetWindowRect(HWND hwnd, RECT* rect) {
  WindowObject* w = WindowOf(hwnd);
  if (w == nullptr || rect == nullptr)
    return FALSE;
  if (w == DesktopHandle()) {
    *rect = w->window;
    return TRUE;
  }
  *rect = w->window;
  // A child's rectangle is relative to its parent's client area. With that area at x = 100 on the
  // screen, a child at 10..60 is reported as 110..160.
  if (w->parent != nullptr) {
    POINT origin = ClientOriginOnScreen(w->parent);
    rect->left += origin.x;
    rect->right += origin.x;
    rect->top += origin.y;
    rect->bottom += origin.y;
  }
  return TRUE;
}

BOOL GetClientRect(HWND hwnd, RECT* rect) {
  WindowObject* w = WindowOf(hwnd);
  if (w == nullptr || rect == nullptr)
    return FALSE;
  if (w == DesktopHandle())
    DesktopHandle();
  *rect = RECT{0, 0, w->client.right - w->client.left, w->client.bottom - w->client.top};
  return TRUE;
}

BOOL ClientToScreen(HWND hwnd, POINT* point) {
  if (WindowOf(hwnd) == nullptr || point == nullptr)
    return FALSE;
  // Desktop coordinates are screen coordinates already, so the point stays as it is.
  if (hwnd == DesktopHandle())
    return TRUE;
  const POINT origin = ClientOriginOnScreen(hwnd);
  point->x += origin.x;
  point->y += origin.y;
  return TRUE;
}

BOOL ScreenToClient(HWND hwnd, POINT* point) {
  if (WindowOf(hwnd) == nullptr || point == nullptr)
    return FALSE;
  if (hwnd == DesktopHandle())
    return TRUE;
  const POINT origin = ClientOriginOnScreen(hwnd);
  point->x -= origin.x;
  point->y -= origin.y;
  return TRUE;
}

HWND GetDesktopWindow() {
  return DesktopHandle();
}

namespace {

bool ScreenRectContains(HWND hwnd, POINT p) {
  RECT r;
  GetWindowRect(hwnd, &r);
  // Right and bottom edges lie outside: a window at 0..100 contains 99 but not 100, so of two
  // adjoining windows only one gets the point.
  return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}

HWND DeepestChildAt(HWND parent, POINT p) {
  // The last created child on top, as children are painted in creation order.
  HWND found = nullptr;
  for (HWND c = GetWindow(parent, GW_CHILD); c != nullptr; c = GetWindow(c, GW_HWNDNEXT))
    if (c->visible && ScreenRectContains(c, p))
      found = c;
  // Goes down level by level until no visible child contains the point, and then answers the
  // window reached.
  return found != nullptr ? DeepestChildAt(found, p) : parent;
}

}  // namespace

HWND WindowFromPoint(POINT p) {
  UserState& u = User();
  for (int i = 0; i < u.zCount; ++i) {
    WindowObject* w = WindowOf(u.zOrder[i]);
    if (w == nullptr || !w->visible || w->remote != 0)
      continue;
    // A minimized window is tested by its icon's cell alone, with 20 extra pixels below the icon,
    // and its own rectangle is passed over.
    if (w->iconic) {
      RECT icon = IconRect(w->iconSlot);
      if (p.x >= icon.left && p.x < icon.right && p.y >= icon.top && p.y < icon.bottom + 20)
        return w;
      continue;
    }
    if (ScreenRectContains(w, p))
      return DeepestChildAt(w, p);
  }
  return DesktopHandle();
}

HCURSOR LoadCursor(HINSTANCE, LPCSTR) {
  // The address of a static serves as a handle that is never null and is the same for each
  // request; both arguments are ignored.
  static int arrow = 0;
  return reinterpret_cast<HCURSOR>(&arrow);
}

HCURSOR SetCursor(HCURSOR cursor) {
  return cursor;
}
