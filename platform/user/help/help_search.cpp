// "Search": an edit over the list of every keyword. As the user types, the list scrolls to the
// first keyword that begins with the word and selects it; picking a keyword in the list puts it
// in the edit. The Up and Down keys and the page keys typed in the edit move the list. Show
// Topics (or a double click on a keyword) lists the keyword's topics below and makes Go To the
// default; Go To (or a double click on a topic) shows the selected topic.
#include "platform/user/help/help_search.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "platform/kernel/kernel.h"
#include "platform/user/dialogs/dialog_templates.h"
#include "platform/user/user.h"

namespace platform::user::help {

namespace {

constexpr DialogItemTemplate kItems[] = {
    {"Static", -1, "Type a &word, or select one from the list. Then choose Show Topics.", 6, 6, 180,
     16, SS_LEFT},
    {"Edit", kSearchWordId, "", 6, 24, 180, 12,
     WS_BORDER | WS_TABSTOP | WS_GROUP | ES_LEFT | ES_AUTOHSCROLL},
    {"ListBox", kKeywordListId, "", 6, 38, 180, 74,
     LBS_NOTIFY | WS_VSCROLL | WS_BORDER | WS_TABSTOP | WS_GROUP},
    {"Button", IDOK, "&Show Topics", 194, 6, 58, 14, BS_DEFPUSHBUTTON | WS_GROUP | WS_TABSTOP},
    {"Button", IDCANCEL, "Cancel", 194, 24, 58, 14, BS_PUSHBUTTON | WS_TABSTOP},
    {"Static", -1, "Select a &topic, then choose Go To.", 6, 118, 180, 8, SS_LEFT | WS_GROUP},
    {"ListBox", kTopicListId, "", 6, 128, 180, 42,
     LBS_NOTIFY | WS_VSCROLL | WS_BORDER | WS_TABSTOP | WS_GROUP},
    {"Button", kGoToId, "&Go To", 194, 128, 58, 14, BS_PUSHBUTTON | WS_GROUP | WS_TABSTOP},
};

constexpr DialogTemplate kSearch = {
    WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE | DS_MODALFRAME | DS_SETFONT,
    0,
    0,
    258,
    174,
    "Search",
    8,
    "Helv",
    kItems,
    static_cast<int>(sizeof kItems / sizeof kItems[0])};

struct SearchState {
  const HelpDocument* document = nullptr;
  std::vector<KeywordEntry> index;  // in the order of the list
  std::string typed;
  const KeywordEntry* shown = nullptr;  // the keyword whose topics are listed
  int chosenTopic = -1;
  bool settingWord = false;  // the edit is being set from the list
  WindowProc editProc = nullptr;
};

SearchState* active = nullptr;

std::string Lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

std::string Trimmed(const std::string& text) {
  const size_t start = text.find_first_not_of(" \t");
  if (start == std::string::npos)
    return {};
  return text.substr(start, text.find_last_not_of(" \t") - start + 1);
}

// The topics listed belong to no keyword any more: Show Topics is the default again.
void ForgetTopics(HWND dialog) {
  if (active->shown == nullptr)
    return;
  active->shown = nullptr;
  SendDlgItemMessage(dialog, kTopicListId, LB_RESETCONTENT, 0, 0);
  EnableWindow(GetDlgItem(dialog, kGoToId), FALSE);
  SendMessage(dialog, DM_SETDEFID, IDOK, 0);
}

void EnableShowTopics(HWND dialog) {
  const LRESULT selected = SendDlgItemMessage(dialog, kKeywordListId, LB_GETCURSEL, 0, 0);
  EnableWindow(GetDlgItem(dialog, IDOK), selected >= 0 ? TRUE : FALSE);
}

// The list scrolled to the first keyword at or after the typed word in the list's order; it is
// selected when it begins with the word (the first keyword of all for an empty word).
void FollowTypedWord(HWND dialog) {
  char typed[256] = {};
  GetDlgItemText(dialog, kSearchWordId, typed, sizeof typed);
  const std::string wanted = Lower(Trimmed(typed));
  const auto& index = active->index;
  const auto at = std::lower_bound(index.begin(), index.end(), wanted,
                                   [](const KeywordEntry& entry, const std::string& word) {
                                     return Lower(entry.keyword) < word;
                                   });
  const int nearest = static_cast<int>(std::min<size_t>(at - index.begin(), index.size() - 1));
  const bool begins = at != index.end() && Lower(at->keyword).rfind(wanted, 0) == 0;
  HWND list = GetDlgItem(dialog, kKeywordListId);
  if (!index.empty())
    SendMessage(list, LB_SETTOPINDEX, static_cast<WPARAM>(nearest), 0);
  SendMessage(list, LB_SETCURSEL, begins ? static_cast<WPARAM>(nearest) : static_cast<WPARAM>(-1),
              0);
  ForgetTopics(dialog);
  EnableShowTopics(dialog);
}

void TakeKeywordFromList(HWND dialog) {
  const LRESULT selected = SendDlgItemMessage(dialog, kKeywordListId, LB_GETCURSEL, 0, 0);
  if (selected < 0)
    return;
  active->settingWord = true;
  SetDlgItemText(dialog, kSearchWordId,
                 active->index[static_cast<size_t>(selected)].keyword.c_str());
  active->settingWord = false;
  ForgetTopics(dialog);
  EnableShowTopics(dialog);
}

void ShowTopics(HWND dialog) {
  const LRESULT selected = SendDlgItemMessage(dialog, kKeywordListId, LB_GETCURSEL, 0, 0);
  if (selected < 0) {
    MessageBeep(0);
    return;
  }
  ForgetTopics(dialog);
  const KeywordEntry& entry = active->index[static_cast<size_t>(selected)];
  HWND topics = GetDlgItem(dialog, kTopicListId);
  for (int t : entry.topics)
    SendMessage(
        topics, LB_ADDSTRING, 0,
        reinterpret_cast<LPARAM>(active->document->topics[static_cast<size_t>(t)].title.c_str()));
  SendMessage(topics, LB_SETCURSEL, 0, 0);
  active->shown = &entry;
  EnableWindow(GetDlgItem(dialog, kGoToId), TRUE);
  SendMessage(dialog, DM_SETDEFID, kGoToId, 0);
  SetFocus(topics);
}

void GoTo(HWND dialog) {
  const LRESULT selected = SendDlgItemMessage(dialog, kTopicListId, LB_GETCURSEL, 0, 0);
  if (active->shown == nullptr || selected < 0 ||
      selected >= static_cast<LRESULT>(active->shown->topics.size())) {
    MessageBeep(0);
    return;
  }
  active->chosenTopic = active->shown->topics[static_cast<size_t>(selected)];
  EndDialog(dialog, IDOK);
}

// The edit passes the keys that move through a list to the keyword list.
LRESULT SearchEditProc(HWND edit, UINT message, WPARAM wParam, LPARAM lParam) {
  const WindowProc own = active->editProc;
  if (message == WM_KEYDOWN &&
      (wParam == VK_UP || wParam == VK_DOWN || wParam == VK_PRIOR || wParam == VK_NEXT)) {
    SendDlgItemMessage(GetParent(edit), kKeywordListId, message, wParam, lParam);
    return 0;
  }
  return CallWindowProc(own, edit, message, wParam, lParam);
}

LRESULT SearchProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG: {
      CenterOverOwner(dialog);
      HWND list = GetDlgItem(dialog, kKeywordListId);
      for (const KeywordEntry& entry : active->index)
        SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(entry.keyword.c_str()));
      EnableWindow(GetDlgItem(dialog, kGoToId), FALSE);
      active->editProc = SetWindowProc(GetDlgItem(dialog, kSearchWordId), SearchEditProc);
      SetDlgItemText(dialog, kSearchWordId, active->typed.c_str());
      FollowTypedWord(dialog);
      return TRUE;
    }
    case WM_COMMAND:
      switch (GET_WM_COMMAND_ID(wParam, lParam)) {
        case kSearchWordId:
          if (GET_WM_COMMAND_CMD(wParam, lParam) == EN_CHANGE && !active->settingWord)
            FollowTypedWord(dialog);
          return TRUE;
        case kKeywordListId:
          if (GET_WM_COMMAND_CMD(wParam, lParam) == LBN_SELCHANGE)
            TakeKeywordFromList(dialog);
          else if (GET_WM_COMMAND_CMD(wParam, lParam) == LBN_DBLCLK)
            ShowTopics(dialog);
          return TRUE;
        case kTopicListId:
          if (GET_WM_COMMAND_CMD(wParam, lParam) == LBN_DBLCLK)
            GoTo(dialog);
          return TRUE;
        case IDOK:
          ShowTopics(dialog);
          return TRUE;
        case kGoToId:
          GoTo(dialog);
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

int RunSearchDialog(HWND owner, const HelpDocument& document, const std::string& typed,
                    std::string* chosen) {
  SearchState state;
  state.document = &document;
  state.index = KeywordIndex(document);
  state.typed = typed;
  SearchState* outer = active;
  active = &state;
  FARPROC proc = MakeProcInstance(reinterpret_cast<FARPROC>(SearchProc), nullptr);
  const int result = DialogBoxIndirectParam(nullptr, &kSearch, owner, proc, 0);
  FreeProcInstance(proc);
  active = outer;
  if (result != IDOK || state.chosenTopic < 0)
    return -1;
  if (chosen != nullptr && state.shown != nullptr)
    *chosen = state.shown->keyword;
  return state.chosenTopic;
}

}  // namespace platform::user::help
