// "Search": as the user types, the first keywords that begin with the word are listed as buttons,
// the first of them checked; Show Topics takes the checked keyword.
#include "platform/user/help/help_search.h"

#include "platform/kernel.h"
#include "platform/user.h"
#include "platform/user/dialogs/dialog_templates.h"

namespace platform::user::help {

namespace {

// Runs a modal dialog that narrows a document's keywords as a word is typed and returns the topics
// of the checked one. RunSearchDialog builds the state and points active at it; SearchProc and
// ShowMatches reach it only through that pointer. ShowMatches fills the radio buttons, and the OK
// branch turns the checked button back into a keyword entry by its position. The number of
// KEYWORD_BUTTON lines in the template has to equal kKeywordButtons.
#define KEYWORD_BUTTON(n)                                            \
  {                                                                  \
    "Button", kFirstKeywordId + (n), "", 12, 52 + 11 * (n), 170, 10, \
        BS_AUTORADIOBUTTON | ((n) == 0 ? WS_GROUP | WS_TABSTOP : 0)  \
  }

constexpr DialogItemTemplate kItems[] = {
    {"Static", -1, "Type a &word, or select one from the list. Then choose Show Topics.", 6, 6, 180,
     16, SS_LEFT},
    {"Edit", kSearchWordId, "", 6, 24, 180, 12,
     WS_BORDER | WS_TABSTOP | WS_GROUP | ES_LEFT | ES_AUTOHSCROLL},
    {"Static", -1, "Keywords:", 6, 41, 180, 8, SS_LEFT | WS_GROUP},
    KEYWORD_BUTTON(0),
    KEYWORD_BUTTON(1),
    KEYWORD_BUTTON(2),
    KEYWORD_BUTTON(3),
    KEYWORD_BUTTON(4),
    KEYWORD_BUTTON(5),
    {"Button", IDOK, "&Show Topics", 194, 6, 58, 14, BS_DEFPUSHBUTTON | WS_GROUP | WS_TABSTOP},
    {"Button", IDCANCEL, "Cancel", 194, 24, 58, 14, BS_PUSHBUTTON | WS_TABSTOP},
};

#undef KEYWORD_BUTTON

constexpr DialogTemplate kSearch = {
    WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE | DS_MODALFRAME | DS_SETFONT,
    0,
    0,
    258,
    122,
    "Search",
    8,
    "Helv",
    kItems,
    static_cast<int>(sizeof kItems / sizeof kItems[0])};

// The entries in shown and chosen are pointers, not copies, so index must not change while the
// dialog runs.
struct SearchState {
  std::vector<KeywordEntry> index;
  std::vector<const KeywordEntry*> shown;
  std::string typed;
  const KeywordEntry* chosen = nullptr;
};

SearchState* active = nullptr;

// Keeps shown[i] in step with button i, which the OK branch relies on. With two matches, buttons 0
// and 1 are labelled and visible, 2 to 5 are hidden, and the check goes back to button 0 after
// each edit.
void ShowMatches(HWND dialog) {
  char typed[128] = {};
  GetDlgItemText(dialog, kSearchWordId, typed, sizeof typed);
  const auto matches = MatchKeywords(active->index, typed);
  active->shown.clear();
  for (int i = 0; i < kKeywordButtons; ++i) {
    HWND button = GetDlgItem(dialog, kFirstKeywordId + i);
    const bool used = i < static_cast<int>(matches.size());
    if (used)
      active->shown.push_back(matches[i]);
    SetWindowText(button, used ? matches[i]->keyword.c_str() : "");
    ShowWindow(button, used ? SW_SHOWNORMAL : SW_HIDE);
    CheckDlgButton(dialog, kFirstKeywordId + i, used && i == 0 ? BST_CHECKED : BST_UNCHECKED);
  }
  // With no match there is nothing to choose, so Show Topics is greyed.
  EnableWindow(GetDlgItem(dialog, IDOK), matches.empty() ? FALSE : TRUE);
}

LRESULT SearchProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG:
      CenterOverOwner(dialog);
      // The word goes into the edit field first, because ShowMatches reads it back from there.
      SetDlgItemText(dialog, kSearchWordId, active->typed.c_str());
      ShowMatches(dialog);
      return TRUE;
    case WM_COMMAND:
      switch (GET_WM_COMMAND_ID(wParam, lParam)) {
        case kSearchWordId:
          if (GET_WM_COMMAND_CMD(wParam, lParam) == EN_CHANGE)
            ShowMatches(dialog);
          return TRUE;
        case IDOK:
          // Only the buttons in use are asked, so a hidden one can't index past the end of shown.
          for (size_t i = 0; i < active->shown.size(); ++i)
            if (IsDlgButtonChecked(dialog, kFirstKeywordId + static_cast<int>(i)) == BST_CHECKED)
              active->chosen = active->shown[i];
          // Nothing is checked: beep and keep the dialog open.
          if (active->chosen == nullptr) {
            MessageBeep(0);
            return TRUE;
          }
          EndDialog(dialog, IDOK);
          return TRUE;
        case IDCANCEL:
          EndDialog(dialog, IDCANCEL);
          return TRUE;
        default:
          return FALSE;
      }
    default:
      return FALSE;
  }
}

}  // namespace

std::vector<int> RunSearchDialog(HWND owner, const HelpDocument& document, const std::string& typed,
                                 std::string* chosen) {
  SearchState state;
  state.index = KeywordIndex(document);
  state.typed = typed;
  // The previous pointer is put back afterwards, so a search run inside another leaves the outer
  // one its state.
  SearchState* outer = active;
  active = &state;
  FARPROC proc = MakeProcInstance(reinterpret_cast<FARPROC>(SearchProc), nullptr);
  const int result = DialogBoxIndirectParam(nullptr, &kSearch, owner, proc, 0);
  FreeProcInstance(proc);
  active = outer;
  // Cancel and a dialog that could not run both give an empty list and leave *chosen untouched.
  if (result != IDOK || state.chosen == nullptr)
    return {};
  if (chosen != nullptr)
    *chosen = state.chosen->keyword;
  return state.chosen->topics;
}

}  // namespace platform::user::help
