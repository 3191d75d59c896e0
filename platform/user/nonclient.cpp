// The non-client area of Windows 3.1 windows: thick and dialog frames, the caption with its
// system-menu box and minimize and maximize buttons, the menu bar; hit testing and painting.
#include <algorithm>
#include <cstring>

#include "platform/gdi/gdi.h"
#include "platform/user/internal/menu_layout.h"
#include "platform/user/internal/user_state.h"
#include "platform/user/windows.h"

namespace {

// Turns style bits into frame, caption and menu-bar thicknesses, and derives from them the client
// rectangle, the rectangles of the caption parts, the hit-test codes and the painted frame.
// MetricsFor is the common source, which keeps hit testing and painting in agreement about where
// the parts lie. UpdateClientRect stores the client rectangle in the window object;
// NonClientHitTest and PaintNonClient read the stored value, so it must be refreshed after the
// window rectangle, the styles or the menu change. A part that is absent is given as an empty
// rectangle, which no point hits and which is not painted.
constexpr int kBorder = 1;
constexpr int kThickFrame = 4;  // SM_CXFRAME
constexpr int kDialogFrame = 4;
constexpr int kCaption = 19;                // SM_CYCAPTION less the border it shares with the frame
constexpr int kMenuBar = kMenuBarLine + 1;  // SM_CYMENU and its dividing line
constexpr int kButton = 18;                 // SM_CXSIZE

// WS_CAPTION is WS_BORDER and WS_DLGFRAME together, so WS_DLGFRAME counts only without WS_BORDER;
// otherwise every captioned window would get a dialog frame. A captioned window gets one through
// WS_EX_DLGMODALFRAME.
bool HasDialogFrame(DWORD style, DWORD exStyle) {
  return (exStyle & WS_EX_DLGMODALFRAME) != 0 ||
         ((style & WS_DLGFRAME) != 0 && (style & WS_BORDER) == 0);
}

}  // namespace

// A dialog frame replaces the other borders, while a thick frame and a border add up:
// WS_THICKFRAME with WS_CAPTION gives a frame of 4 + 1 = 5 and a caption of 19.
NonClientMetrics MetricsFor(DWORD style, DWORD exStyle, bool hasMenu) {
  NonClientMetrics m = {0, 0, 0};
  if (HasDialogFrame(style, exStyle)) {
    m.frame = kDialogFrame;
  } else {
    if ((style & WS_THICKFRAME) != 0)
      m.frame += kThickFrame;
    if ((style & WS_BORDER) != 0)
      m.frame += kBorder;
  }
  // Both bits must be set; a test for nonzero would give a caption to a window that has just a
  // border.
  if ((style & WS_CAPTION) == WS_CAPTION)
    m.caption = kCaption;
  if (hasMenu && (style & WS_CHILD) == 0)
    m.menu = kMenuBar;
  return m;
}

RECT ClientFromWindow(const RECT& window, DWORD style, DWORD exStyle, bool hasMenu, int menuLines) {
  const NonClientMetrics m = MetricsFor(style, exStyle, hasMenu);
  // m.menu already holds one line and the divider, so only further lines are added: three lines
  // come to 3 * kMenuBarLine + 1. A count of 0 is taken as one line.
  const int menu = m.menu == 0 ? 0 : m.menu + (std::max(1, menuLines) - 1) * kMenuBarLine;
  RECT c = {window.left + m.frame, window.top + m.frame + m.caption + menu, window.right - m.frame,
            window.bottom - m.frame};
  // A window smaller than its frame gets an empty client area, not an inverted one: 6 pixels wide
  // with a frame of 5 gives left 5 and right 1, and right is raised to 5.
  if (c.right < c.left)
    c.right = c.left;
  if (c.bottom < c.top)
    c.bottom = c.top;
  return c;
}

// The menu wraps in the width between the frames, so a window 200 wide with a frame of 5 lays it
// out in 190. The 1 returned for a window without a menu bar has no effect, since ClientFromWindow
// ignores the count when m.menu is 0.
int MenuBarLinesAt(const WindowObject* w, int windowWidth) {
  if (w->menu == nullptr || (w->style & WS_CHILD) != 0)
    return 1;
  const NonClientMetrics m = MetricsFor(w->style, w->exStyle, true);
  return MenuBarLines(w->menu, windowWidth - 2 * m.frame);
}

void UpdateClientRect(WindowObject* w) {
  if (w->iconic) {
    // An icon has no frame or caption, so its client area is the whole window. NonClientHitTest
    // has to allow for this.
    w->client = w->window;
    return;
  }
  w->client = ClientFromWindow(w->window, w->style, w->exStyle, w->menu != nullptr,
                               MenuBarLinesAt(w, w->window.right - w->window.left));
}

// The reverse of ClientFromWindow for a menu of one line and no extended style. With
// WS_THICKFRAME, WS_CAPTION and no menu, a client area of (0, 0, 100, 100) becomes (-5, -24, 105,
// 105).
BOOL AdjustWindowRect(RECT* rect, DWORD style, BOOL hasMenu) {
  if (rect == nullptr)
    return FALSE;
  const NonClientMetrics m = MetricsFor(style, 0, hasMenu != FALSE);
  rect->left -= m.frame;
  rect->right += m.frame;
  rect->top -= m.frame + m.caption + m.menu;
  rect->bottom += m.frame;
  return TRUE;
}

// Rectangles in the window's own coordinates (0, 0 is the window's top-left corner).
RECT CaptionRect(const WindowObject* w) {
  const NonClientMetrics m = MetricsFor(w->style, w->exStyle, w->menu != nullptr);
  const int width = w->window.right - w->window.left;
  if (m.caption == 0)
    return RECT{0, 0, 0, 0};
  // The bottom stops one row short of the caption's height, leaving the row where PaintNonClient
  // draws the dividing line. With a frame of 5 the caption fills rows 5 to 22, the line is row 23
  // and the menu or client area starts at 24.
  return RECT{m.frame, m.frame, width - m.frame, m.frame + m.caption - 1};
}

RECT MenuBarRect(const WindowObject* w) {
  const NonClientMetrics m = MetricsFor(w->style, w->exStyle, w->menu != nullptr);
  const int width = w->window.right - w->window.left;
  if (m.menu == 0)
    return RECT{0, 0, 0, 0};
  const int top = m.frame + m.caption;
  // The divider below the last line is left out here too; PaintNonClient draws it at the bottom
  // coordinate.
  return RECT{m.frame, top, width - m.frame, top + MenuBarLinesAt(w, width) * kMenuBarLine};
}

RECT SysMenuBoxRect(const WindowObject* w) {
  RECT c = CaptionRect(w);
  // The width test covers both a window without a caption, whose rectangle is all zero, and one
  // too narrow to have room between its frames.
  if ((w->style & WS_SYSMENU) == 0 || c.right <= c.left)
    return RECT{0, 0, 0, 0};
  return RECT{c.left, c.top, c.left + kButton, c.bottom};
}

RECT MaxButtonRect(const WindowObject* w) {
  RECT c = CaptionRect(w);
  if ((w->style & WS_MAXIMIZEBOX) == 0 || (w->style & WS_CHILD) != 0 || c.right <= c.left)
    return RECT{0, 0, 0, 0};
  return RECT{c.right - kButton, c.top, c.right, c.bottom};
}

RECT MinButtonRect(const WindowObject* w) {
  RECT c = CaptionRect(w);
  if ((w->style & WS_MINIMIZEBOX) == 0 || (w->style & WS_CHILD) != 0 || c.right <= c.left)
    return RECT{0, 0, 0, 0};
  // The minimize button moves into the corner when there is no maximize button. With the caption
  // ending at 195 it spans 159 to 177 beside a maximize button, and 177 to 195 alone.
  const int right = (w->style & WS_MAXIMIZEBOX) != 0 ? c.right - kButton : c.right;
  return RECT{right - kButton, c.top, right, c.bottom};
}

namespace {

// Right and bottom are exclusive, so a pixel on the edge between two adjoining buttons belongs to
// just one of them.
bool Inside(const RECT& r, int x, int y) {
  return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
}

}  // namespace

LRESULT NonClientHitTest(HWND hwnd, POINT screen) {
  WindowObject* w = WindowOf(hwnd);
  if (w == nullptr)
    return HTNOWHERE;
  POINT origin = {w->window.left, w->window.top};
  // A child's window rectangle is relative to its parent's client area, so the parent's client
  // origin is added to get screen coordinates.
  if (w->parent != nullptr) {
    POINT parentClient = ClientOriginOnScreen(w->parent);
    origin.x += parentClient.x;
    origin.y += parentClient.y;
  }
  const int x = screen.x - origin.x;
  const int y = screen.y - origin.y;
  const int width = w->window.right - w->window.left;
  const int height = w->window.bottom - w->window.top;
  if (x < 0 || y < 0 || x >= width || y >= height)
    return HTNOWHERE;
  // This must come before the client test: an icon's client rectangle equals its window rectangle,
  // and every point would answer HTCLIENT.
  if (w->iconic)
    return HTCAPTION;
  POINT client = ClientOriginOnScreen(hwnd);
  const RECT clientRect = {client.x, client.y, client.x + (w->client.right - w->client.left),
                           client.y + (w->client.bottom - w->client.top)};
  if (Inside(clientRect, screen.x, screen.y))
    return HTCLIENT;
  const NonClientMetrics m = MetricsFor(w->style, w->exStyle, w->menu != nullptr);
  if (x < m.frame || y < m.frame || x >= width - m.frame || y >= height - m.frame) {
    // A frame that cannot be sized, or that belongs to a maximized window, answers HTBORDER and no
    // sizing code.
    if ((w->style & WS_THICKFRAME) == 0 || w->zoomed)
      return HTBORDER;
    // Corners reach along the edges as far as the notches PaintNonClient draws. With SM_CYCAPTION
    // 20 and a frame of 5 a corner is 25 pixels long, and the notch is at pixel 24, its last one.
    const int corner = GetSystemMetrics(SM_CYCAPTION) + m.frame;
    const bool left = x < corner, right = x >= width - corner;
    const bool top = y < corner, bottom = y >= height - corner;
    // The top and bottom bands are tested first and the sides take what is left. Where a small
    // window's corners overlap, left wins over right and top over bottom.
    if (y < m.frame)
      return left ? HTTOPLEFT : right ? HTTOPRIGHT : HTTOP;
    if (y >= height - m.frame)
      return left ? HTBOTTOMLEFT : right ? HTBOTTOMRIGHT : HTBOTTOM;
    if (x < m.frame)
      return top ? HTTOPLEFT : bottom ? HTBOTTOMLEFT : HTLEFT;
    return top ? HTTOPRIGHT : bottom ? HTBOTTOMRIGHT : HTRIGHT;
  }
  // The boxes lie inside the caption rectangle, so they are tested before it; otherwise they would
  // answer HTCAPTION.
  if (Inside(SysMenuBoxRect(w), x, y))
    return HTSYSMENU;
  if (Inside(MinButtonRect(w), x, y))
    return HTMINBUTTON;
  if (Inside(MaxButtonRect(w), x, y))
    return HTMAXBUTTON;
  if (Inside(CaptionRect(w), x, y))
    return HTCAPTION;
  if (Inside(MenuBarRect(w), x, y))
    return HTMENU;
  // What remains is, for example, the dividing line under the caption or under the menu bar.
  return HTBORDER;
}

namespace {

void DrawTriangle(HDC hdc, int cx, int tipY, bool down, int size) {
  // Rows of a solid triangle, `size` rows, widest row 2 * size - 1 pixels.
  for (int row = 0; row < size; ++row) {
    // For size 4 pointing down, half runs 3, 2, 1, 0 and the rows are 7, 5, 3 and 1 pixels wide.
    // tipY is the top row in both directions, so here the point is at tipY + 3.
    const int half = down ? size - 1 - row : row;
    HLine(hdc, cx - half, cx + half + 1, tipY + row, GetSysColor(COLOR_BTNTEXT));
  }
}

void DrawCaptionButton(HDC hdc, const RECT& r, int kind) {
  // kind 0: minimize (down), 1: maximize (up), 2: restore (up and down)
  VLine(hdc, r.left - 1, r.top, r.bottom, GetSysColor(COLOR_WINDOWFRAME));
  Draw3dBox(hdc, r, false);
  // A button from 177 to 195 gives cx 185, and the widest row covers 182 to 188.
  const int cx = (r.left + r.right - 2) / 2;
  if (kind == 0) {
    DrawTriangle(hdc, cx, r.top + 7, true, 4);
  } else if (kind == 1) {
    DrawTriangle(hdc, cx, r.top + 5, false, 4);
  } else {
    DrawTriangle(hdc, cx, r.top + 3, false, 4);
    DrawTriangle(hdc, cx, r.top + 9, true, 4);
  }
}

void DrawSysMenuBox(HDC hdc, const RECT& r) {
  FillSolid(hdc, r, GetSysColor(COLOR_BTNFACE));
  // The line is one column outside the box, which is why the title starts at box.right + 1.
  VLine(hdc, r.right, r.top, r.bottom, GetSysColor(COLOR_WINDOWFRAME));
  // The bar that stands for the space bar, with its shadow.
  const int left = r.left + 3, right = r.right - 3, top = r.top + 7;
  // The order matters, as each fill covers part of the one before: the bar leaves one column and
  // one row of shadow showing at its right and bottom, and the highlight leaves a one-pixel
  // outline of the bar.
  FillSolid(hdc, RECT{left + 1, top + 1, right + 1, top + 4}, GetSysColor(COLOR_BTNSHADOW));
  FillSolid(hdc, RECT{left, top, right, top + 3}, GetSysColor(COLOR_WINDOWFRAME));
  FillSolid(hdc, RECT{left + 1, top + 1, right - 1, top + 2}, GetSysColor(COLOR_BTNHIGHLIGHT));
}

}  // namespace

void PaintNonClient(HWND hwnd) {
  WindowObject* w = WindowOf(hwnd);
  if (w == nullptr || !w->visible || w->iconic || w->remote != 0)
    return;
  WindowObject* top = WindowOf(TopLevelOf(hwnd));
  if (top == nullptr || !top->surface)
    return;
  const NonClientMetrics m = MetricsFor(w->style, w->exStyle, w->menu != nullptr);
  if (m.frame == 0 && m.caption == 0 && m.menu == 0)
    return;
  const POINT at = WindowOriginInTopSurface(hwnd);
  const int width = w->window.right - w->window.left;
  const int height = w->window.bottom - w->window.top;
  const RECT area = {at.x, at.y, at.x + width, at.y + height};
  // The region is in window coordinates, like the drawing below. Without the client area cut out,
  // the fill of the whole window would wipe the client's pixels.
  platform::gdi::Region clip(RECT{0, 0, width, height});
  clip.Subtract(RECT{w->client.left - w->window.left, w->client.top - w->window.top,
                     w->client.right - w->window.left, w->client.bottom - w->window.top});
  // A child's frame shows only inside its parents' client areas, as its client area does.
  for (WindowObject* p = WindowOf(w->parent); p != nullptr; p = WindowOf(p->parent)) {
    const POINT theirs = ClientOriginInTopSurface(p);
    const int left = theirs.x - at.x, upper = theirs.y - at.y;
    clip.Intersect(RECT{left, upper, left + (p->client.right - p->client.left),
                        upper + (p->client.bottom - p->client.top)});
  }
  HDC hdc = platform::gdi::CreateSurfaceDC(top->surface.get(), area, &clip);
  if (hdc == nullptr)
    return;
  const COLORREF frameColor = GetSysColor(COLOR_WINDOWFRAME);
  // A dialog frame takes precedence over WS_THICKFRAME, as in MetricsFor, so the colours match the
  // thickness.
  const bool thick = (w->style & WS_THICKFRAME) != 0 && !HasDialogFrame(w->style, w->exStyle);
  if (m.frame > 0) {
    const COLORREF ring =
        thick ? GetSysColor(w->ncActive ? COLOR_ACTIVEBORDER : COLOR_INACTIVEBORDER)
        : HasDialogFrame(w->style, w->exStyle)
            ? GetSysColor(w->ncActive ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION)
            : frameColor;
    FillSolid(hdc, RECT{0, 0, width, height}, ring);
    // The outer line, and for framed windows the inner line the border draws.
    HBRUSH black = reinterpret_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    RECT outer = {0, 0, width, height};
    FrameRect(hdc, &outer, black);
    // A frame one pixel wide has its inner line on top of the outer one, so nothing more is drawn.
    if (m.frame > 1) {
      RECT inner = {m.frame - 1, m.frame - 1, width - m.frame + 1, height - m.frame + 1};
      FrameRect(hdc, &inner, black);
    }
    if (thick && !w->zoomed) {
      // The notches that mark where sizing by a corner begins.
      const int d = GetSystemMetrics(SM_CYCAPTION) + m.frame - 1;
      VLine(hdc, d, 0, m.frame, frameColor);
      VLine(hdc, width - 1 - d, 0, m.frame, frameColor);
      VLine(hdc, d, height - m.frame, height, frameColor);
      VLine(hdc, width - 1 - d, height - m.frame, height, frameColor);
      HLine(hdc, 0, m.frame, d, frameColor);
      HLine(hdc, width - m.frame, width, d, frameColor);
      HLine(hdc, 0, m.frame, height - 1 - d, frameColor);
      HLine(hdc, width - m.frame, width, height - 1 - d, frameColor);
    }
  }
  if (m.caption > 0) {
    RECT c = CaptionRect(w);
    FillSolid(hdc, c, GetSysColor(w->ncActive ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION));
    HLine(hdc, c.left, c.right, c.bottom, frameColor);
    // The title loses room at each end for the boxes and their one-pixel dividing lines. The
    // minimize button comes last because it lies furthest left and so sets the final right edge.
    RECT title = c;
    RECT box = SysMenuBoxRect(w);
    if (box.right > box.left) {
      DrawSysMenuBox(hdc, box);
      title.left = box.right + 1;
    }
    RECT maxBox = MaxButtonRect(w);
    RECT minBox = MinButtonRect(w);
    if (maxBox.right > maxBox.left) {
      DrawCaptionButton(hdc, maxBox, w->zoomed ? 2 : 1);
      title.right = maxBox.left - 1;
    }
    if (minBox.right > minBox.left) {
      DrawCaptionButton(hdc, minBox, 0);
      title.right = minBox.left - 1;
    }
    HGDIOBJ oldFont = SelectObject(hdc, reinterpret_cast<HGDIOBJ>(SystemFont()));
    SetBkMode(hdc, TRANSPARENT);
    SetTextColor(hdc, GetSysColor(w->ncActive ? COLOR_CAPTIONTEXT : COLOR_INACTIVECAPTIONTEXT));
    const int length = static_cast<int>(std::strlen(w->text));
    SIZE size = {0, 0};
    GetTextExtentPoint(hdc, w->text, length, &size);
    int x = title.left + ((title.right - title.left) - size.cx) / 2;
    // A title wider than its space would get a negative offset; it starts at the left edge
    // instead, so its beginning stays visible and ETO_CLIPPED cuts its end.
    if (x < title.left)
      x = title.left;
    const int y = title.top + ((title.bottom - title.top) - size.cy) / 2;
    ExtTextOut(hdc, x, y, ETO_CLIPPED, &title, w->text, static_cast<UINT>(length), nullptr);
    SelectObject(hdc, oldFont);
  }
  if (m.menu > 0) {
    RECT bar = MenuBarRect(w);
    DrawMenuBarInto(hwnd, hdc, bar, SelectedBarItem(hwnd));
    HLine(hdc, bar.left, bar.right, bar.bottom, frameColor);
  }
  DeleteDC(hdc);
  NotifyPixelsChanged(TopLevelOf(hwnd));
}
