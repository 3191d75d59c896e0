// WinHelp: opens the help window (a top-level window of its own, as the help engine was a program
// of its own), points it at a file's contents or a keyword search, or closes it.
#include "platform/base/trace.h"
#include "platform/user/dialogs/internal/dialog_state.h"
#include "platform/user/help/internal/help_window.h"
#include "platform/user/session.h"

namespace {

using namespace platform::user::help;

HMENU MakeMenu() {
  HMENU bar = CreateMenu();
  HMENU file = CreatePopupMenu();
  AppendMenu(file, MF_STRING, kExitCommand, "E&xit");
  HMENU helpMenu = CreatePopupMenu();
  AppendMenu(helpMenu, MF_STRING, kHowToUseCommand, "&How to Use Help");
  AppendMenu(bar, MF_POPUP, reinterpret_cast<uintptr_t>(file), "&File");
  AppendMenu(bar, MF_POPUP, reinterpret_cast<uintptr_t>(helpMenu), "&Help");
  return bar;
}

// Whether the help window exists; forgets a window that went without its WM_DESTROY (a test
// resetting the window layer).
bool WindowAlive() {
  if (engine.window == nullptr)
    return false;
  char name[32] = {};
  if (IsWindow(engine.window) && GetClassName(engine.window, name, sizeof name) > 0 &&
      std::string(name) == kHelpClass)
    return true;
  DeleteFonts();
  engine = HelpWindowState{};
  return false;
}

bool EnsureWindow() {
  if (WindowAlive())
    return true;
  if (platform::user::DisplayName()[0] == '\0' || !platform::user::dialogs::EnsureDialogClasses())
    return false;
  WNDCLASS wc = {};
  if (!GetClassInfo(nullptr, kHelpClass, &wc)) {
    wc.lpfnWndProc = HelpWindowProc;
    wc.lpszClassName = kHelpClass;
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    if (RegisterClass(&wc) == 0)
      return false;
  }
  // Beside the program's window, on the right of the screen, as the help engine placed itself.
  const int width = GetSystemMetrics(SM_CXSCREEN);
  const int height = GetSystemMetrics(SM_CYSCREEN);
  const int w = width * 5 / 8;
  const int x = width - w - 8 > 0 ? width - w - 8 : 0;
  CreateWindow(kHelpClass, "Help", WS_OVERLAPPEDWINDOW, x, 8, w, height * 7 / 8, nullptr,
               MakeMenu(), nullptr, nullptr);
  return engine.window != nullptr;
}

void Present() {
  ShowWindow(engine.window, SW_SHOWNORMAL);
  SetActiveWindow(engine.window);
  SetFocus(engine.window);
  UpdateWindow(engine.window);
}

}  // namespace

BOOL WinHelp(HWND owner, LPCSTR helpFile, UINT command, uintptr_t data) {
  platform::trace::Line(
      {"winhelp", helpFile != nullptr ? helpFile : "", platform::trace::Hex(command, 4)});
  if (command == HELP_QUIT) {
    if (WindowAlive())
      DestroyWindow(engine.window);
    return TRUE;
  }
  if (command != HELP_CONTENTS && command != HELP_HELPONHELP && command != HELP_PARTIALKEY)
    return FALSE;
  const HelpDocument* document = platform::user::help::FindHelpDocument(helpFile);
  if (document == nullptr && command == HELP_HELPONHELP)
    document = platform::user::help::FindHelpDocument(kHelpOnHelp);
  if (document == nullptr) {
    const std::string text =
        std::string("Cannot find the help file ") + (helpFile != nullptr ? helpFile : "") + ".";
    MessageBox(owner, text.c_str(), "Help", MB_OK | MB_ICONEXCLAMATION);
    return FALSE;
  }
  if (!EnsureWindow())
    return FALSE;
  if (command != HELP_PARTIALKEY || engine.place.document != document)
    Show({document, 0}, engine.place.document != nullptr);
  Present();
  if (command == HELP_PARTIALKEY) {
    const char* keyword = reinterpret_cast<const char*>(data);
    engine.searchWord = keyword != nullptr ? keyword : "";
    const auto index = platform::user::help::KeywordIndex(*document);
    const auto matches = platform::user::help::MatchKeywords(index, engine.searchWord);
    // A keyword that names one topic shows it; anything else asks, after this call returns, as
    // the engine's own program would.
    if (!engine.searchWord.empty() && matches.size() == 1 && matches[0]->topics.size() == 1)
      Show({document, matches[0]->topics[0]}, true);
    else
      PostMessage(engine.window, kOpenSearch, 0, 0);
  }
  return TRUE;
}

namespace platform::user {

HelpPlace ShownHelpTopic() {
  if (!WindowAlive() || engine.place.document == nullptr)
    return {"", ""};
  return {engine.place.document->name.c_str(), Shown().id.c_str()};
}

}  // namespace platform::user
