// Painting the help window: the button bar's face, the topic on white with its links in green
// and underlined (the one marked with Tab in reverse), and the list bullets.
#include "platform/user/help/internal/help_window.h"

namespace platform::user::help {

// Draws the whole client area in one pass: the bar, its dividing line, the white topic area, then
// the runs and bullets of engine.layout. WM_ERASEBKGND erases nothing, so the fills here have to
// cover all of the background. The layout must already match the shown topic and width, which Show
// and WM_SIZE see to through LayOut.
void PaintHelpWindow() {
  PAINTSTRUCT ps;
  HDC hdc = BeginPaint(engine.window, &ps);
  RECT client = {};
  GetClientRect(engine.window, &client);
  RECT bar = {0, 0, client.right, kBarHeight - 1};
  FillRect(hdc, &bar, GetSysColorBrush(COLOR_BTNFACE));
  // FillRect leaves out the right and bottom edges, so this is the single pixel row 27 of a bar 28
  // high.
  RECT line = {0, kBarHeight - 1, client.right, kBarHeight};
  FillRect(hdc, &line, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  RECT area = TopicArea();
  FillRect(hdc, &area, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  // Without the clip, runs scrolled partly above the area would be drawn over the button bar.
  IntersectClipRect(hdc, area.left, area.top, area.right, area.bottom);
  // Adding this turns a topic coordinate into a client one: with scroll 40, topic y 100 lands at
  // 28 - 40 + 100 = 88.
  const int top = area.top - engine.scroll;
  SetBkMode(hdc, TRANSPARENT);
  HPEN linkPen = CreatePen(PS_SOLID, 1, kLinkColour);
  HPEN whitePen = CreatePen(PS_SOLID, 1, RGB(255, 255, 255));
  HGDIOBJ oldFont = SelectObject(hdc, reinterpret_cast<HGDIOBJ>(engine.fonts.body));
  HGDIOBJ oldPen = SelectObject(hdc, reinterpret_cast<HGDIOBJ>(linkPen));
  for (const LaidRun& run : engine.layout.runs) {
    HFONT font = run.font == RunFont::kTitle     ? engine.fonts.title
                 : run.font == RunFont::kHeading ? engine.fonts.heading
                                                 : engine.fonts.body;
    SelectObject(hdc, reinterpret_cast<HGDIOBJ>(font));
    TEXTMETRIC tm = {};
    GetTextMetrics(hdc, &tm);
    const bool focused = run.link >= 0 && run.link == engine.focusLink;
    if (focused) {
      // The box goes behind the text, so it is filled before TextOut draws in transparent mode.
      RECT box = {run.x - 1, top + run.y, run.x + run.width + 1, top + run.y + tm.tmHeight};
      HBRUSH fill = CreateSolidBrush(kLinkColour);
      FillRect(hdc, &box, fill);
      DeleteObject(reinterpret_cast<HGDIOBJ>(fill));
    }
    SetTextColor(hdc, focused ? RGB(255, 255, 255) : run.link >= 0 ? kLinkColour : RGB(0, 0, 0));
    TextOut(hdc, run.x, top + run.y, run.text.c_str(), static_cast<int>(run.text.size()));
    if (run.link >= 0) {
      SelectObject(hdc, reinterpret_cast<HGDIOBJ>(focused ? whitePen : linkPen));
      const int underline = top + run.y + tm.tmAscent + 1;
      MoveTo(hdc, run.x, underline);
      LineTo(hdc, run.x + run.width, underline);
    }
  }
  for (const POINT& bullet : engine.layout.bullets) {
    RECT dot = {bullet.x - 2, top + bullet.y - 2, bullet.x + 2, top + bullet.y + 2};
    FillRect(hdc, &dot, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  }
  // The pens can only be deleted once they are no longer selected, so the old objects go back
  // first.
  SelectObject(hdc, oldFont);
  SelectObject(hdc, oldPen);
  DeleteObject(reinterpret_cast<HGDIOBJ>(linkPen));
  DeleteObject(reinterpret_cast<HGDIOBJ>(whitePen));
  EndPaint(engine.window, &ps);
}

}  // namespace platform::user::help
