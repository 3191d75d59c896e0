// The help window: a top-level window of its own, as the help engine was a program of its own. It
// shows one topic of one help file at a time: a button bar (Contents, Search, Back), the topic's
// title and text with its links in green, and a scroll bar when the topic is taller than the
// window; its input and navigation. WinHelp (win_help.cpp) opens it.
#include "platform/user/help/internal/help_window.h"

#include "platform/base/trace.h"
#include "platform/kernel/kernel.h"
#include "platform/user/help/help_search.h"

namespace platform::user::help {

// Keeps the state of the single help window in engine and turns window messages into changes of
// it. A change of topic goes through Show, which updates the history, lays the topic out and asks
// for a repaint; scrolling only moves engine.scroll and has UpdateScrollBar clamp it. WM_CREATE
// must set engine.window first, and a document must be in engine.place before Shown or LayOut is
// called. WM_DESTROY resets everything, so code that has run a dialog checks the window again
// before using it.
HelpWindowState engine;

const Topic& Shown() {
  return engine.place.document->topics[static_cast<size_t>(engine.place.topic)];
}

RECT TopicArea() {
  RECT client = {};
  GetClientRect(engine.window, &client);
  client.top = kBarHeight;
  return client;
}

void UpdateScrollBar() {
  HWND bar = GetDlgItem(engine.window, kScrollBar);
  const RECT area = TopicArea();
  const int view = area.bottom - area.top;
  // The largest offset: a topic 900 high in a view of 400 scrolls to 500 at most. Callers may
  // store a value out of range, as End does with the full height, because it is clamped here.
  const int most = engine.layout.height > view ? engine.layout.height - view : 0;
  if (engine.scroll > most)
    engine.scroll = most;
  if (engine.scroll < 0)
    engine.scroll = 0;
  MoveWindow(bar, area.right - kScrollWidth, area.top, kScrollWidth, view, FALSE);
  SetScrollRange(bar, SB_CTL, 0, most > 0 ? most : 1, FALSE);
  SetScrollPos(bar, SB_CTL, engine.scroll, TRUE);
  ShowWindow(bar, most > 0 ? SW_SHOWNORMAL : SW_HIDE);
}

// Lays the shown topic out for the window's width, leaving room for the scroll bar.
void LayOut() {
  const RECT area = TopicArea();
  HDC hdc = GetDC(engine.window);
  // The bar's width is taken off even while the bar is hidden, so its coming and going does not
  // change the wrapping.
  engine.layout = LayOutTopic(hdc, Shown(), area.right - area.left - kScrollWidth, engine.fonts);
  ReleaseDC(engine.window, hdc);
  UpdateScrollBar();
}

void Repaint() {
  InvalidateRect(engine.window, nullptr, TRUE);
}

// The old place enters the history before it is overwritten, and the Back button is set after
// that. The focused link is dropped because its index belongs to the old layout.
void Show(Place place, bool remember) {
  if (remember && engine.place.document != nullptr)
    engine.history.push_back(engine.place);
  engine.place = place;
  engine.scroll = 0;
  engine.focusLink = -1;
  SetWindowText(engine.window, place.document->title.c_str());
  EnableWindow(GetDlgItem(engine.window, kBackButton), engine.history.empty() ? FALSE : TRUE);
  LayOut();
  Repaint();
  platform::trace::Line({"help", place.document->name, Shown().id});
}

// Accepts -1, which LinkAt and engine.focusLink use for no link, and does nothing. Targets are
// looked up in the shown document only; an unknown one leaves the topic as it is.
void FollowLink(int link) {
  if (link < 0 || link >= static_cast<int>(engine.layout.links.size()))
    return;
  const HelpDocument* document = engine.place.document;
  const int topic = document->IndexOf(engine.layout.links[link].target);
  if (topic >= 0)
    Show({document, topic}, true);
}

void OpenSearch() {
  std::string keyword;
  const int topic =
      RunSearchDialog(engine.window, *engine.place.document, engine.searchWord, &keyword);
  // The window may be destroyed while the dialog runs; engine is then reset and its window is
  // null.
  if (IsWindow(engine.window) && topic >= 0)
    Show({engine.place.document, topic}, true);
}

void Back() {
  if (engine.history.empty())
    return;
  // Copied because the pop destroys the element. With A and B in the history and C shown, B
  // appears and A remains; C is not kept.
  const Place previous = engine.history.back();
  engine.history.pop_back();
  Show(previous, false);
}

void ScrollTo(int y) {
  engine.scroll = y;
  UpdateScrollBar();
  Repaint();
}

int LinkAt(int x, int y) {
  // From window to topic coordinates: a click at y = 128 with scroll 50 gives 128 - 28 + 50 = 150.
  const int topicY = y - kBarHeight + engine.scroll;
  for (size_t i = 0; i < engine.layout.links.size(); ++i)
    for (const RECT& box : engine.layout.links[i].boxes)
      if (x >= box.left && x < box.right && topicY >= box.top && topicY < box.bottom)
        return static_cast<int>(i);
  return -1;
}

// Scrolls so that the focused link is in view.
void RevealFocus() {
  if (engine.focusLink < 0 || engine.layout.links[engine.focusLink].boxes.empty())
    return;
  // Only the link's first line counts. In a view of 400 at scroll 0, a box from 450 to 466 moves
  // scroll to 66, just enough to show its bottom edge.
  const RECT box = engine.layout.links[engine.focusLink].boxes.front();
  const RECT area = TopicArea();
  const int view = area.bottom - area.top;
  if (box.top < engine.scroll)
    engine.scroll = box.top;
  else if (box.bottom > engine.scroll + view)
    engine.scroll = box.bottom - view;
  UpdateScrollBar();
}

void HelpOnHelp() {
  WinHelp(engine.window, kHelpOnHelp, HELP_HELPONHELP, 0);
}

void KeyDown(UINT key) {
  const RECT area = TopicArea();
  // Less than the view by one arrow key step, so a strip of the old page stays visible.
  const int page = area.bottom - area.top - 16;
  const int links = static_cast<int>(engine.layout.links.size());
  switch (key) {
    case VK_TAB:
      if (links > 0) {
        const bool back = GetKeyState(VK_SHIFT) < 0;
        // With no link focused, Tab goes to the first and Shift+Tab to the last. Both wrap: with
        // three links, 2 is followed by 0.
        engine.focusLink = back ? (engine.focusLink <= 0 ? links - 1 : engine.focusLink - 1)
                                : (engine.focusLink + 1) % links;
        RevealFocus();
        Repaint();
      }
      break;
    case VK_RETURN:
      FollowLink(engine.focusLink);
      break;
    case VK_UP:
      ScrollTo(engine.scroll - 16);
      break;
    case VK_DOWN:
      ScrollTo(engine.scroll + 16);
      break;
    case VK_PRIOR:
      ScrollTo(engine.scroll - page);
      break;
    case VK_NEXT:
      ScrollTo(engine.scroll + page);
      break;
    case VK_HOME:
      ScrollTo(0);
      break;
    case VK_END:
      ScrollTo(engine.layout.height);
      break;
    case VK_F1:
      HelpOnHelp();
      break;
    default:
      break;
  }
}

void VerticalScroll(WORD code, int position) {
  const RECT area = TopicArea();
  const int page = area.bottom - area.top - 16;
  // The horizontal code names share their values with SB_LINEUP, SB_LINEDOWN and the vertical page
  // codes.
  switch (code) {
    case SB_LINELEFT:  // up
      ScrollTo(engine.scroll - 16);
      break;
    case SB_LINERIGHT:  // down
      ScrollTo(engine.scroll + 16);
      break;
    case SB_PAGELEFT:
      ScrollTo(engine.scroll - page);
      break;
    case SB_PAGERIGHT:
      ScrollTo(engine.scroll + page);
      break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK:
      ScrollTo(position);
      break;
    case SB_TOP:
      ScrollTo(0);
      break;
    case SB_BOTTOM:
      ScrollTo(engine.layout.height);
      break;
    default:
      break;
  }
}

void Command(int id) {
  switch (id) {
    case kContentsButton:
      Show({engine.place.document, 0}, true);
      break;
    case kSearchButton:
      // A word left by WinHelp would otherwise seed the search the user starts here.
      engine.searchWord.clear();
      OpenSearch();
      break;
    case kBackButton:
      Back();
      break;
    case kExitCommand:
      DestroyWindow(engine.window);
      // WM_DESTROY has already reset engine, so there is no window left to take the focus.
      return;
    case kHowToUseCommand:
      HelpOnHelp();
      break;
    default:
      return;
  }
  // The keys stay with the topic, not with the button that was clicked.
  if (IsWindow(engine.window))
    SetFocus(engine.window);
}

void MakeFonts() {
  engine.fonts.title =
      CreateFont(-19, 0, 0, 0, FW_BOLD, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, VARIABLE_PITCH, "Helv");
  engine.fonts.heading =
      CreateFont(-14, 0, 0, 0, FW_BOLD, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, VARIABLE_PITCH, "Helv");
  engine.fonts.body =
      CreateFont(-14, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, VARIABLE_PITCH, "Helv");
  engine.buttonFont =
      CreateFont(-11, 0, 0, 0, FW_BOLD, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, VARIABLE_PITCH, "Helv");
}

void DeleteFonts() {
  for (HFONT* font :
       {&engine.fonts.title, &engine.fonts.heading, &engine.fonts.body, &engine.buttonFont}) {
    if (*font != nullptr)
      DeleteObject(reinterpret_cast<HGDIOBJ>(*font));
    *font = nullptr;
  }
}

void MakeChildren(HWND hwnd) {
  struct ButtonSpec {
    int id;
    const char* text;
  };
  const ButtonSpec buttons[] = {
      {kContentsButton, "&Contents"}, {kSearchButton, "&Search"}, {kBackButton, "&Back"}};
  int x = 4;
  for (const ButtonSpec& b : buttons) {
    HWND button = CreateWindow(
        "Button", b.text, WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, x, 3, 72, kBarHeight - 7, hwnd,
        reinterpret_cast<HMENU>(static_cast<intptr_t>(b.id)), nullptr, nullptr);
    SendMessage(button, WM_SETFONT, reinterpret_cast<WPARAM>(engine.buttonFont), FALSE);
    x += 76;
  }
  // Created hidden with a provisional size; UpdateScrollBar places and shows it.
  CreateWindow("ScrollBar", "", WS_CHILD | SBS_VERT, 0, 0, kScrollWidth, 10, hwnd,
               reinterpret_cast<HMENU>(static_cast<intptr_t>(kScrollBar)), nullptr, nullptr);
}

LRESULT HelpWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE:
      // Set during CreateWindow, because EnsureWindow tests engine.window and not the returned
      // handle. The fonts must exist before MakeChildren gives the buttons theirs.
      engine.window = hwnd;
      MakeFonts();
      MakeChildren(hwnd);
      return 0;
    case WM_SIZE:
      if (engine.place.document != nullptr && wParam != SIZE_MINIMIZED)
        LayOut();
      return 0;
    case WM_PAINT:
      PaintHelpWindow();
      return 0;
    case WM_ERASEBKGND:
      return 1;
    case WM_LBUTTONDOWN: {
      const int link = LinkAt(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
      SetFocus(hwnd);
      FollowLink(link);
      return 0;
    }
    case WM_KEYDOWN:
      KeyDown(static_cast<UINT>(wParam));
      return 0;
    case WM_SYSCHAR:
      // Setting bit 0x20 turns 'C' (0x43) into 'c' (0x63), so either case works. Other keys go on
      // with wParam unchanged, which leaves the menu's Alt keys to DefWindowProc.
      switch (wParam | 0x20) {
        case 'c':
          Command(kContentsButton);
          return 0;
        case 's':
          Command(kSearchButton);
          return 0;
        case 'b':
          Command(kBackButton);
          return 0;
        default:
          return DefWindowProc(hwnd, message, wParam, lParam);
      }
    case WM_VSCROLL:
      VerticalScroll(GET_WM_HSCROLL_CODE(wParam, lParam), GET_WM_HSCROLL_POS(wParam, lParam));
      return 0;
    case WM_COMMAND:
      Command(GET_WM_COMMAND_ID(wParam, lParam));
      return 0;
    case kOpenSearch:
      OpenSearch();
      if (IsWindow(hwnd))
        SetFocus(hwnd);
      return 0;
    case WM_DESTROY:
      // Fonts go first, since the reset loses their handles. The null window it leaves tells
      // WindowAlive that the window is gone.
      DeleteFonts();
      engine = HelpWindowState{};
      return 0;
    default:
      return DefWindowProc(hwnd, message, wParam, lParam);
  }
}

}  // namespace platform::user::help
