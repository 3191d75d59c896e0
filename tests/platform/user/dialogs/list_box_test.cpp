// The list box in a dialog of its own, headless: its messages, its keys and its mouse as tables of
// cases walked by scripts, the parent's say over keys, what the trace shows of its drawing, and
// its look in a reviewed picture.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/kernel/kernel.h"
#include "platform/user/dialogs/dialog_templates.h"
#include "platform/user/session.h"
#include "platform/user/user.h"
#include "tests/platform/user/dialogs/dialog_picture.h"
#include "tests/support/golden_image.h"
#include "tests/support/trace_file.h"

namespace {

constexpr int kList = 10;

// Thirty fruits, given out of order: a sorted list puts them in order.
const std::vector<std::string> kFruits = {
    "Watermelon", "Apple",   "Cherry",    "Banana",    "Apricot",   "Blackberry",
    "Blueberry",  "Coconut", "Damson",    "Date",      "Fig",       "Elderberry",
    "Grape",      "Guava",   "Kiwi",      "Lemon",     "Lime",      "Mango",
    "Melon",      "Olive",   "Nectarine", "Orange",    "Papaya",    "Peach",
    "Pear",       "Plum",    "Quince",    "Raspberry", "Tangerine", "Strawberry"};

// The fruits in the order a sorted list shows them.
std::vector<std::string> Sorted() {
  std::vector<std::string> sorted = kFruits;
  std::sort(sorted.begin(), sorted.end());
  return sorted;
}

struct Note {
  int selected = 0;
  int top = 0;
  int selChanges = 0;
  int doubleClicks = 0;
  bool listFocused = false;
};

struct Walk {
  DWORD listStyle = LBS_NOTIFY | LBS_SORT | WS_VSCROLL | WS_BORDER | WS_TABSTOP;
  std::vector<std::string> items = kFruits;
  int initial = 0;  // LB_SETCURSEL at the start (-1: none)
  std::function<void(HWND dialog)> atInit;
  std::function<LRESULT(UINT message, WPARAM, LPARAM)> keysToItems;  // WM_VKEYTOITEM, WM_CHARTOITEM
  std::map<std::string, Note> notes;
  std::map<std::string, platform::gdi::Surface> pictures;
  int selChanges = 0;
  int doubleClicks = 0;
  POINT pointer = {0, 0};
};

Walk& TheWalk() {
  static Walk walk;
  return walk;
}

LRESULT WalkProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  Walk& w = TheWalk();
  switch (message) {
    case WM_INITDIALOG:
      for (const std::string& item : w.items)
        SendDlgItemMessage(dialog, kList, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item.c_str()));
      SendDlgItemMessage(dialog, kList, LB_SETCURSEL, static_cast<WPARAM>(w.initial), 0);
      if (w.atInit) {
        w.atInit(dialog);
        EndDialog(dialog, IDOK);
      }
      return TRUE;
    case WM_VKEYTOITEM:
    case WM_CHARTOITEM:
      return w.keysToItems ? w.keysToItems(message, wParam, lParam) : -1;
    case WM_COMMAND:
      switch (GET_WM_COMMAND_ID(wParam, lParam)) {
        case kList:
          if (GET_WM_COMMAND_CMD(wParam, lParam) == LBN_SELCHANGE)
            ++w.selChanges;
          if (GET_WM_COMMAND_CMD(wParam, lParam) == LBN_DBLCLK)
            ++w.doubleClicks;
          return TRUE;
        case IDOK:
        case IDCANCEL:
          EndDialog(dialog, GET_WM_COMMAND_ID(wParam, lParam));
          return TRUE;
        default:
          return TRUE;
      }
    default:
      return FALSE;
  }
}

HWND List() {
  return GetDlgItem(platform::user::ScriptDialog(), kList);
}

int Row(int row) {
  return row * static_cast<int>(SendMessage(List(), LB_GETITEMHEIGHT, 0, 0)) +
         static_cast<int>(SendMessage(List(), LB_GETITEMHEIGHT, 0, 0)) / 2;
}

// The screen point of visible row `row` of the list (a row past either end is outside it).
POINT RowPoint(int row) {
  POINT p = {20, Row(row)};
  if (row < 0)
    p.y = -8;
  ClientToScreen(List(), &p);
  return p;
}

bool RowArgument(const std::string& args, POINT* p, std::string* error) {
  if (List() == nullptr) {
    *error = "no list";
    return false;
  }
  *p = RowPoint(std::stoi(args));
  return true;
}

// "note NAME": the list's selection, first row and notifications so far.
bool NoteVerb(const std::string& name, std::string* error) {
  if (List() == nullptr) {
    *error = "no list";
    return false;
  }
  Walk& w = TheWalk();
  Note n;
  n.selected = static_cast<int>(SendMessage(List(), LB_GETCURSEL, 0, 0));
  n.top = static_cast<int>(SendMessage(List(), LB_GETTOPINDEX, 0, 0));
  n.selChanges = w.selChanges;
  n.doubleClicks = w.doubleClicks;
  n.listFocused = GetFocus() == List();
  w.notes[name] = n;
  return true;
}

bool PictureVerb(const std::string& name, std::string*) {
  TheWalk().pictures[name] = dialog_test::DialogPicture(platform::user::ScriptDialog());
  return true;
}

// "click-row N", "press-row N", "move-row N", "let-go": the mouse on visible row N of the list.
bool ClickRow(const std::string& args, std::string* error) {
  POINT p;
  if (!RowArgument(args, &p, error))
    return false;
  platform::user::InjectClick(p.x, p.y);
  return true;
}
bool PressRow(const std::string& args, std::string* error) {
  if (!RowArgument(args, &TheWalk().pointer, error))
    return false;
  platform::user::InjectMouse(TheWalk().pointer.x, TheWalk().pointer.y, WM_LBUTTONDOWN);
  return true;
}
bool MoveRow(const std::string& args, std::string* error) {
  if (!RowArgument(args, &TheWalk().pointer, error))
    return false;
  platform::user::InjectMouse(TheWalk().pointer.x, TheWalk().pointer.y, WM_MOUSEMOVE);
  return true;
}
bool LetGo(const std::string&, std::string*) {
  platform::user::InjectMouse(TheWalk().pointer.x, TheWalk().pointer.y, WM_LBUTTONUP);
  return true;
}
// "click-bar down" / "click-bar up": the arrow at that end of the list's scroll bar.
bool ClickBar(const std::string& args, std::string* error) {
  RECT r;
  GetWindowRect(List(), &r);
  const int x = r.right - 6;
  const int y = args == "down" ? r.bottom - 6 : r.top + 6;
  if (args != "down" && args != "up") {
    *error = "click-bar down or up";
    return false;
  }
  platform::user::InjectClick(x, y);
  return true;
}

class ListBox : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::user::ResetForTest(640, 480);
    TheWalk() = Walk{};
    platform::user::RegisterScriptCommand("note", NoteVerb);
    platform::user::RegisterScriptCommand("picture", PictureVerb);
    platform::user::RegisterScriptCommand("click-row", ClickRow);
    platform::user::RegisterScriptCommand("press-row", PressRow);
    platform::user::RegisterScriptCommand("move-row", MoveRow);
    platform::user::RegisterScriptCommand("let-go", LetGo);
    platform::user::RegisterScriptCommand("click-bar", ClickBar);
  }
  // Opens the dialog (the list, eight rows high, with the focus) and walks the script.
  int Open(const std::string& script) {
    items_ = {
        {"Static", -1, "&Fruit:", 6, 4, 100, 8, SS_LEFT},
        {"ListBox", kList, "", 6, 14, 100, 66, TheWalk().listStyle},
        {"Button", IDOK, "OK", 114, 14, 40, 14, BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP},
        {"Button", IDCANCEL, "Cancel", 114, 32, 40, 14, BS_PUSHBUTTON | WS_TABSTOP},
    };
    const platform::user::DialogTemplate dialog = {
        WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE | DS_MODALFRAME | DS_SETFONT,
        20,
        20,
        160,
        86,
        "Fruit",
        8,
        "Helv",
        items_.data(),
        static_cast<int>(items_.size())};
    platform::user::LoadScriptText(script + "key Escape\n", OVAMETRIC_BINARY_DIR);
    FARPROC proc = MakeProcInstance(reinterpret_cast<FARPROC>(WalkProc), nullptr);
    const int result = DialogBoxIndirectParam(nullptr, &dialog, nullptr, proc, 0);
    FreeProcInstance(proc);
    EXPECT_EQ(platform::user::ScriptErrors(), "");
    return result;
  }
  const Note& At(const std::string& name) {
    EXPECT_EQ(TheWalk().notes.count(name), 1u) << name;
    return TheWalk().notes[name];
  }
  std::vector<platform::user::DialogItemTemplate> items_;
};

std::string ItemText(HWND list, int index) {
  std::string text(static_cast<size_t>(SendMessage(list, LB_GETTEXTLEN, index, 0)), '\0');
  SendMessage(list, LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text.data()));
  return text;
}

TEST_F(ListBox, MessagesKeepTheItemsTheSelectionAndTheFirstRow) {
  TheWalk().atInit = [](HWND dialog) {
    HWND list = GetDlgItem(dialog, kList);
    auto send = [&](UINT m, WPARAM w, const char* text = nullptr) {
      return SendMessage(list, m, w, reinterpret_cast<LPARAM>(text));
    };
    // Sorted, case ignored.
    EXPECT_EQ(send(LB_GETCOUNT, 0), 30);
    const std::vector<std::string> sorted = Sorted();
    for (int i = 0; i < 30; ++i) EXPECT_EQ(ItemText(list, i), sorted[static_cast<size_t>(i)]);
    EXPECT_EQ(send(LB_ADDSTRING, 0, "apple pie"), 1) << "after Apple, before Apricot";
    EXPECT_EQ(send(LB_GETCURSEL, 0), 0) << "the selection stays on Apple";
    // LB_INSERTSTRING puts an item where it is told, sorted or not; -1 at the end.
    EXPECT_EQ(send(LB_INSERTSTRING, 0, "Zucchini"), 0);
    EXPECT_EQ(send(LB_GETCURSEL, 0), 1) << "the selection moves with its item";
    EXPECT_EQ(send(LB_INSERTSTRING, static_cast<WPARAM>(-1), "Yam"), 32);
    EXPECT_EQ(send(LB_INSERTSTRING, 40, "Nowhere"), LB_ERR);
    EXPECT_EQ(send(LB_GETTEXTLEN, 32), 3);
    EXPECT_EQ(send(LB_GETTEXTLEN, 33), LB_ERR);
    // Searching: a prefix, case ignored, after the item given, round to the start.
    EXPECT_EQ(send(LB_FINDSTRING, static_cast<WPARAM>(-1), "ap"), 1);
    EXPECT_EQ(send(LB_FINDSTRING, 1, "ap"), 2);
    EXPECT_EQ(send(LB_FINDSTRING, 3, "ap"), 1) << "wraps";
    EXPECT_EQ(send(LB_FINDSTRING, static_cast<WPARAM>(-1), "kiwis"), LB_ERR);
    EXPECT_EQ(send(LB_SELECTSTRING, static_cast<WPARAM>(-1), "wat"), 31);
    EXPECT_EQ(send(LB_GETCURSEL, 0), 31);
    EXPECT_EQ(send(LB_GETTOPINDEX, 0), 24) << "scrolled so that the selection shows";
    // Deleting the selection leaves none; deleting before it moves it.
    EXPECT_EQ(send(LB_DELETESTRING, 31), 32);
    EXPECT_EQ(send(LB_GETCURSEL, 0), LB_ERR);
    EXPECT_EQ(send(LB_SETCURSEL, 5), 5);
    EXPECT_EQ(send(LB_DELETESTRING, 0), 31);
    EXPECT_EQ(send(LB_GETCURSEL, 0), 4);
    EXPECT_EQ(send(LB_DELETESTRING, 31), LB_ERR);
    EXPECT_EQ(send(LB_SETCURSEL, 99), LB_ERR);
    EXPECT_EQ(send(LB_GETCURSEL, 0), LB_ERR) << "a bad index takes the selection away";
    // The first row: within the list, never past the last full page.
    EXPECT_EQ(send(LB_SETTOPINDEX, 10), 0);
    EXPECT_EQ(send(LB_GETTOPINDEX, 0), 10);
    EXPECT_EQ(send(LB_SETTOPINDEX, 30), 0);
    EXPECT_EQ(send(LB_GETTOPINDEX, 0), 23) << "31 items, 8 rows";
    EXPECT_EQ(send(LB_SETTOPINDEX, 31), LB_ERR);
    EXPECT_EQ(send(LB_RESETCONTENT, 0), 0);
    EXPECT_EQ(send(LB_GETCOUNT, 0), 0);
    EXPECT_EQ(send(LB_GETTOPINDEX, 0), 0);
    EXPECT_EQ(send(LB_GETTEXT, 0), LB_ERR);
  };
  EXPECT_EQ(Open(""), IDOK);
}

TEST_F(ListBox, TheHeightIsWholeRowsAndTheBarShowsOnlyWhenTheItemsDoNotFit) {
  TheWalk().items = {"One", "Two", "Three"};
  TheWalk().atInit = [](HWND dialog) {
    HWND list = GetDlgItem(dialog, kList);
    RECT client;
    GetClientRect(list, &client);
    const int h = static_cast<int>(SendMessage(list, LB_GETITEMHEIGHT, 0, 0));
    EXPECT_EQ(client.bottom % h, 0) << client.bottom << " high, rows of " << h;
    EXPECT_EQ(client.bottom / h, 8);
    HWND bar = GetWindow(list, GW_CHILD);
    ASSERT_NE(bar, nullptr);
    auto shown = [&] { return (GetWindowLong(bar, GWL_STYLE) & WS_VISIBLE) != 0; };
    EXPECT_FALSE(shown()) << "three items fit";
    for (int i = 0; i < 6; ++i)
      SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("More"));
    EXPECT_TRUE(shown()) << "nine do not";
    SendMessage(list, LB_DELETESTRING, 0, 0);
    EXPECT_FALSE(shown());
  };
  EXPECT_EQ(Open(""), IDOK);
}

TEST_F(ListBox, KeysMoveTheSelectionAndScrollIt) {
  // The sorted fruits: Apple 0, Apricot 1, Banana 2, Blackberry 3, Blueberry 4, ...
  // Watermelon 29. Eight rows; a page is seven.
  struct Case {
    const char* keys;
    int initial;
    int selected, top, selChanges;
  } cases[] = {
      {"key Down\n", 0, 1, 0, 1},
      {"key Right\n", 0, 1, 0, 1},
      {"key Up\n", 0, 0, 0, 0},  // at the top already: nothing changes, nothing is told
      {"key Down\nkey Up\n", 0, 0, 0, 2},
      {"key End\n", 0, 29, 22, 1},
      {"key End\nkey Home\n", 0, 0, 0, 2},
      {"key PageDown\n", 0, 7, 0, 1},
      {"key PageDown\nkey PageDown\n", 0, 14, 7, 2},
      {"key PageDown\nkey PageDown\nkey PageUp\n", 0, 7, 7, 3},
      {"key PageUp\n", 3, 0, 0, 1},
      {"key End\nkey Down\n", 0, 29, 22, 1},
      {"key Down\n", -1, 0, 0, 1},  // nothing selected: the first key selects the focused item
      {"type b\n", 0, 2, 0, 1},
      {"type bbb\n", 0, 4, 0, 3},
      {"type bbbb\n", 0, 2, 0, 4},  // round to the first B again
      {"type B\n", 0, 2, 0, 1},     // case ignored
      {"type w\n", 0, 29, 22, 1},
      {"type x\n", 5, 5, 0, 0},  // no item starts with it
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    SetUp();
    TheWalk().initial = c.initial;
    Open(std::string(c.keys) + "note end\n");
    EXPECT_EQ(At("end").selected, c.selected);
    EXPECT_EQ(At("end").top, c.top);
    EXPECT_EQ(At("end").selChanges, c.selChanges);
    EXPECT_TRUE(At("end").listFocused);
  }
}

TEST_F(ListBox, TheMouseSelectsDragsScrollsAndDoubleClicks) {
  struct Case {
    const char* what;
    std::string script;
    int selected, top, selChanges, doubleClicks;
  } cases[] = {
      {"a click", "click-row 3\n", 3, 0, 1, 0},
      {"a click on the selected item", "click-row 0\n", 0, 0, 0, 0},
      {"two clicks at once", "click-row 3\nclick-row 3\n", 3, 0, 1, 1},
      {"two clicks apart", "click-row 3\nwait 600\nclick-row 3\n", 3, 0, 1, 0},
      {"two clicks on two items", "click-row 3\nclick-row 4\n", 4, 0, 2, 0},
      {"a drag down the list", "press-row 1\nmove-row 2\nmove-row 5\nlet-go\n", 5, 0, 3, 0},
      {"a drag back up", "press-row 5\nmove-row 2\nlet-go\n", 2, 0, 2, 0},
      // Past the bottom the list scrolls a row at once and a row every 100 ms while held.
      {"held below the list", "press-row 6\nmove-row 12\nwait 250\nlet-go\nwait 1000\n", 10, 3, 4,
       0},
      {"held above the list", "key End\npress-row 3\nmove-row -1\nwait 250\nlet-go\nwait 1000\n",
       19, 19, 5, 0},
      {"the bar's down arrow", "click-bar down\n", 0, 1, 0, 0},
      {"the bar's up arrow at the top", "click-bar up\n", 0, 0, 0, 0},
      {"the bar, then a row", "click-bar down\nclick-bar down\nclick-row 0\n", 2, 2, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    Open(c.script + "note end\n");
    EXPECT_EQ(At("end").selected, c.selected);
    EXPECT_EQ(At("end").top, c.top);
    EXPECT_EQ(At("end").selChanges, c.selChanges);
    EXPECT_EQ(At("end").doubleClicks, c.doubleClicks);
    EXPECT_EQ(GetCapture(), nullptr);
  }
}

TEST_F(ListBox, AClickElsewhereAfterALostReleaseGoesToTheWindowUnderIt) {
  // The button went down on the list and its release never came: OK's click is still OK's.
  EXPECT_EQ(Open("press-row 2\nmove-row 4\nnote held\nclick-item 1\n"), IDOK);
  EXPECT_EQ(At("held").selected, 4);
  EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(ListBox, WithoutNotifyTheParentHearsNothing) {
  TheWalk().listStyle = LBS_SORT | WS_VSCROLL | WS_BORDER | WS_TABSTOP;
  Open("key Down\nclick-row 4\nclick-row 4\nnote end\n");
  EXPECT_EQ(At("end").selected, 4);
  EXPECT_EQ(At("end").selChanges, 0);
  EXPECT_EQ(At("end").doubleClicks, 0);
}

TEST_F(ListBox, AParentThatWantsTheKeysAnswersForThem) {
  TheWalk().listStyle |= LBS_WANTKEYBOARDINPUT;
  std::vector<std::pair<UINT, int>> asked;  // message, the key, the focused item
  std::vector<int> focusedItems;
  TheWalk().keysToItems = [&](UINT message, WPARAM wParam, LPARAM lParam) -> LRESULT {
    asked.push_back({message, static_cast<int>(wParam)});
    focusedItems.push_back(GET_WM_VKEYTOITEM_ITEM(wParam, lParam));
    EXPECT_EQ(GET_WM_VKEYTOITEM_HWND(wParam, lParam), List());
    if (message == WM_VKEYTOITEM && wParam == VK_DOWN)
      return 10;  // Down goes to item 10
    if (message == WM_VKEYTOITEM && wParam == VK_END)
      return -2;   // End is the parent's own
    return FALSE;  // the rest as usual, as a procedure answers what it does not handle
  };
  Open("key Down\nnote down\nkey End\nnote end\nkey Home\nnote home\ntype c\nnote c\n");
  EXPECT_EQ(At("down").selected, 10);
  EXPECT_EQ(At("end").selected, 10);
  EXPECT_EQ(At("home").selected, 0);
  EXPECT_EQ(At("c").selected, 5) << "Cherry";
  ASSERT_GE(focusedItems.size(), 2u);
  EXPECT_EQ(focusedItems[0], 0);
  EXPECT_EQ(focusedItems[1], 10);
  bool charAsked = false;
  for (const auto& [message, key] : asked)
    if (message == WM_CHARTOITEM && key == 'c')
      charAsked = true;
  EXPECT_TRUE(charAsked);
}

TEST_F(ListBox, TheTraceShowsTheRowsShownAndTheSelectionInHighlightText) {
  test_support::TraceFile trace;
  Open("key End\n");
  // The last paint of the list: the last eight fruits, Watermelon in white on the highlight.
  std::map<std::string, std::string> colours;
  for (const auto& line : trace.Lines("text"))
    if (line.size() >= 7 && line[1] == "dialog-Fruit")
      colours[line[6]] = line[5];
  EXPECT_EQ(colours["Watermelon"], "FFFFFF");
  EXPECT_EQ(colours["Tangerine"], "000000");
  EXPECT_EQ(colours.count("Raspberry"), 1u);
}

TEST_F(ListBox, LooksAsWindowsListsLook) {
  // A white field in a black frame, the bar at the right, Banana selected in the highlight
  // colours inside the dotted focus frame.
  Open("type b\npicture b\n");
  ASSERT_EQ(TheWalk().pictures.count("b"), 1u);
  EXPECT_TRUE(test_support::MatchesGolden("list_box_focused", TheWalk().pictures["b"]));
}

}  // namespace
