// The desktop as one picture: its colour, the windows bottom to top, the icons of minimized
// windows with their titles, and an open menu on top.
#include <algorithm>
#include <cstring>

#include "platform/display/display.h"
#include "platform/gdi/gdi.h"
#include "platform/user/internal/user_state.h"
#include "platform/user/session.h"
#include "platform/user/windows.h"

namespace {

using platform::gdi::Surface;

// Paints the desktop anew for each request, so nothing of an earlier picture can remain. Windows
// are copied from their own surfaces, minimized ones are drawn as icons, and Blit does the
// clipping at the screen's edges. The result is kept in the shared user state: the reference from
// ComposeDesktop points at that one surface, which the next composition overwrites.
void Blit(Surface* to, const Surface& from, int atX, int atY) {
  // The overlap of both pictures: one 100 wide placed at -30 fills columns 0 to 69 from its own
  // columns 30 to 99.
  const int x0 = std::max(0, atX), y0 = std::max(0, atY);
  const int x1 = std::min(to->width, atX + from.width);
  const int y1 = std::min(to->height, atY + from.height);
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) to->At(x, y) = from.At(x - atX, y - atY);
}

void DrawIconWithTitle(Surface* desktop, WindowObject* w, bool active) {
  const RECT icon = IconRect(w->iconSlot);
  HDC hdc = platform::gdi::CreateSurfaceDC(desktop, RECT{0, 0, desktop->width, desktop->height});
  if (hdc == nullptr)
    return;
  HICON picture = User().classes[w->classIndex].wc.hIcon;
  if (picture == nullptr || DrawIcon(hdc, icon.left, icon.top, picture) == FALSE) {
    // A class without an icon shows a blank window picture.
    FillSolid(hdc, icon, GetSysColor(COLOR_WINDOW));
    RECT frame = icon;
    FrameRect(hdc, &frame, reinterpret_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    FillSolid(hdc, RECT{icon.left + 1, icon.top + 1, icon.right - 1, icon.top + 6},
              GetSysColor(COLOR_ACTIVECAPTION));
  }
  SelectObject(hdc, reinterpret_cast<HGDIOBJ>(SmallFont()));
  const int length = static_cast<int>(std::strlen(w->text));
  SIZE size = {0, 0};
  GetTextExtentPoint(hdc, w->text, length, &size);
  const int centre = (icon.left + icon.right) / 2;
  // The halves are rounded apart so that odd widths fit: a text 11 wide reaches 5 left and 6 right
  // of the centre, plus a margin of 2 on each side.
  const RECT title = {centre - size.cx / 2 - 2, icon.bottom + 2, centre + (size.cx + 1) / 2 + 2,
                      icon.bottom + 2 + size.cy};
  if (active)
    FillSolid(hdc, title, GetSysColor(COLOR_ACTIVECAPTION));
  SetBkMode(hdc, TRANSPARENT);
  SetTextColor(hdc, GetSysColor(active ? COLOR_CAPTIONTEXT : COLOR_WINDOWTEXT));
  TextOut(hdc, title.left + 2, title.top, w->text, length);
  DeleteDC(hdc);
}

}  // namespace

void ComposeDesktopSurface() {
  UserState& u = User();
  // Without a display the picture still has a size, 640 by 480.
  const SIZE screen = u.display ? u.display->ScreenSize() : SIZE{640, 480};
  if (u.desktop.width != screen.cx || u.desktop.height != screen.cy)
    u.desktop.Resize(screen.cx, screen.cy);
  u.desktop.Fill(platform::gdi::PixelFromColor(GetSysColor(COLOR_BACKGROUND)));
  // Entry 0 is the topmost window, so it is drawn last.
  for (int i = u.zCount - 1; i >= 0; --i) {
    WindowObject* w = WindowOf(u.zOrder[i]);
    if (w == nullptr || !w->visible || w->remote != 0)
      continue;
    if (w->iconic) {
      DrawIconWithTitle(&u.desktop, w, u.active == w);
      continue;
    }
    if (w->surface)
      Blit(&u.desktop, *w->surface, w->window.left, w->window.top);
  }
  // Drawn after the windows, which would otherwise cover it.
  if (u.menuOverlayShown)
    Blit(&u.desktop, u.menuOverlay, u.menuOverlayAt.x, u.menuOverlayAt.y);
}

namespace platform::user {

const gdi::Surface& ComposeDesktop() {
  ComposeDesktopSurface();
  return User().desktop;
}

bool WriteDesktopPng(const std::string& path) {
  return gdi::WritePng(ComposeDesktop(), path);
}

}  // namespace platform::user
