// "Print To File": the name of the PDF file to write. "~/" stands for the home folder; a name
// whose folder does not exist or cannot be written, or that stands for something a PDF cannot
// be written to (a folder, a socket, a dangling link), is refused with a message, and the dialog
// stays open. So is a name that did not fit the field: the part that fitted names another file,
// which the PDF would replace.
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "platform/base/file_target.h"
#include "platform/commdlg/print_dialog_boxes.h"
#include "platform/kernel/kernel.h"
#include "platform/user/dialogs/dialog_templates.h"
#include "platform/user/user.h"

namespace platform::commdlg {

namespace {

// Counts the closing zero, so the edit control is limited to 1023 characters and the buffer in the
// IDOK case holds the whole text.
constexpr int kPathMax = 1024;

// The edit control starts empty here and gets its text in WM_INITDIALOG, since the template is
// constant.
constexpr user::DialogItemTemplate kItems[] = {
    {"Static", -1, "&Output File Name:", 6, 8, 160, 8, SS_LEFT},
    {"Edit", kFileNameId, "", 6, 19, 160, 12,
     WS_BORDER | WS_TABSTOP | WS_GROUP | ES_LEFT | ES_AUTOHSCROLL},
    {"Button", IDOK, "OK", 174, 6, 44, 14, BS_DEFPUSHBUTTON | WS_GROUP | WS_TABSTOP},
    {"Button", IDCANCEL, "Cancel", 174, 24, 44, 14, BS_PUSHBUTTON | WS_TABSTOP},
};

constexpr user::DialogTemplate kPrintToFile = {
    WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE | DS_MODALFRAME | DS_SETFONT,
    0,
    0,
    224,
    44,
    "Print To File",
    8,
    "Helv",
    kItems,
    static_cast<int>(sizeof kItems / sizeof kItems[0])};

std::string* editedPath = nullptr;
bool nameCut = false;  // typing went past the field's limit since the name last changed

// Trims spaces and tabs at both ends and then replaces a leading "~/". With HOME set to /home/u, "
// ~/a.pdf " becomes "/home/u/a.pdf". Without HOME, the "~" is kept as typed.
std::string Expanded(const std::string& typed) {
  std::string path = typed;
  while (!path.empty() && (path.back() == ' ' || path.back() == '\t')) path.pop_back();
  size_t start = path.find_first_not_of(" \t");
  // Text made only of blanks becomes empty, which Refusal then turns down.
  path = start == std::string::npos ? "" : path.substr(start);
  const char* home = std::getenv("HOME");
  if (path.rfind("~/", 0) == 0 && home != nullptr)
    path = home + path.substr(1);
  return path;
}

// Why `path` cannot be written, "" when it can.
std::string Refusal(const std::string& path) {
  if (path.empty() || path.back() == '/')
    return "Type the name of the file to write.";
  const size_t slash = path.rfind('/');
  const std::string folder = slash == std::string::npos ? "."
                             : slash == 0               ? "/"
                                                        : path.substr(0, slash);
  if (::access(folder.c_str(), W_OK | X_OK) != 0)
    return "The folder " + folder + " does not exist or cannot be written.";
  const FileTarget target = ExamineFileTarget(path);
  if (target.kind == FileTarget::Kind::kRefused)
    return "Cannot print to " + path + ": " + target.reason + ".";
  return {};
}

LRESULT PrintToFileProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG:
      user::CenterOverOwner(dialog);
      SendDlgItemMessage(dialog, kFileNameId, EM_LIMITTEXT, kPathMax - 1, 0);
      SetDlgItemText(dialog, kFileNameId,
                     editedPath->size() < static_cast<size_t>(kPathMax) ? editedPath->c_str() : "");
      nameCut = false;
      return TRUE;  // the focus to the name, its text selected
    case WM_COMMAND:
      switch (GET_WM_COMMAND_ID(wParam, lParam)) {
        case kFileNameId:
          if (GET_WM_COMMAND_CMD(wParam, lParam) == EN_MAXTEXT)
            nameCut = true;
          else if (GET_WM_COMMAND_CMD(wParam, lParam) == EN_CHANGE)
            nameCut = false;
          return TRUE;
        case IDOK: {
          char typed[kPathMax] = {};
          GetDlgItemText(dialog, kFileNameId, typed, kPathMax);
          const std::string path = Expanded(typed);
          const std::string refusal = nameCut ? "The name is longer than " +
                                                    std::to_string(kPathMax - 1) +
                                                    " characters; type a shorter one."
                                              : Refusal(path);
          if (!refusal.empty()) {
            MessageBox(dialog, refusal.c_str(), "Print To File", MB_OK | MB_ICONEXCLAMATION);
            SetFocus(GetDlgItem(dialog, kFileNameId));
            return TRUE;
          }
          *editedPath = path;
          EndDialog(dialog, IDOK);
          return TRUE;
        }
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

// The dialog works on a copy, so *path changes only after OK, and then holds the trimmed and
// expanded name. The previous editedPath is restored, as a nested call would need.
bool RunPrintToFileDialog(HWND owner, std::string* path) {
  std::string* outer = editedPath;
  std::string edited = *path;
  editedPath = &edited;
  FARPROC proc = MakeProcInstance(reinterpret_cast<FARPROC>(PrintToFileProc), nullptr);
  const int result = DialogBoxIndirectParam(nullptr, &kPrintToFile, owner, proc, 0);
  FreeProcInstance(proc);
  editedPath = outer;
  if (result != IDOK)
    return false;
  *path = edited;
  return true;
}

}  // namespace platform::commdlg
