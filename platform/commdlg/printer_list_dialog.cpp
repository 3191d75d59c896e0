// "Print": a list of the CUPS server's printers, each with its state, and "Print to file (PDF)"
// at its end; the default printer (or the one chosen last) is selected. OK or a double click
// takes the selected one.
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/commdlg/print_dialog_boxes.h"
#include "platform/kernel/kernel.h"
#include "platform/user/dialogs/dialog_templates.h"
#include "platform/user/user.h"

namespace platform::commdlg {

namespace {

constexpr char kPrintToFile[] = "Print to file (PDF)";

struct PrintDialogState {
  const std::vector<printing::PrinterDestination>* printers = nullptr;
  int selected = 0;  // the item selected as the dialog opens
  PrinterChoice* choice = nullptr;
};

PrintDialogState* active = nullptr;

std::string LabelOf(const printing::PrinterDestination& p) {
  std::string label = p.name + "  (" + printing::StateText(p);
  if (p.isDefault)
    label += ", default";
  return label + ")";
}

std::string DefaultFilePath() {
  const char* home = std::getenv("HOME");
  return std::string(home != nullptr && home[0] == '/' ? home : ".") + "/Ovametric.pdf";
}

// The selected item made into the choice; false when the user cancelled "Print To File".
bool TakeSelection(HWND dialog, PrintDialogState& s) {
  const int count = static_cast<int>(s.printers->size());
  const LRESULT item = SendDlgItemMessage(dialog, kPrinterListId, LB_GETCURSEL, 0, 0);
  PrinterChoice& c = *s.choice;
  if (item >= 0 && item < count) {
    const printing::PrinterDestination& p = (*s.printers)[static_cast<size_t>(item)];
    c = PrinterChoice{false, p.name, "", p.isDefault};
    return true;
  }
  std::string path = c.path.empty() ? DefaultFilePath() : c.path;
  if (!RunPrintToFileDialog(dialog, &path))
    return false;
  c = PrinterChoice{true, "", path, false};
  return true;
}

LRESULT PrintDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  PrintDialogState& s = *active;
  switch (message) {
    case WM_INITDIALOG: {
      user::CenterOverOwner(dialog);
      HWND list = GetDlgItem(dialog, kPrinterListId);
      for (const printing::PrinterDestination& p : *s.printers)
        SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(LabelOf(p).c_str()));
      SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(kPrintToFile));
      SendMessage(list, LB_SETCURSEL, static_cast<WPARAM>(s.selected), 0);
      return TRUE;  // the focus to the list
    }
    case WM_COMMAND:
      switch (GET_WM_COMMAND_ID(wParam, lParam)) {
        case kPrinterListId:
          if (GET_WM_COMMAND_CMD(wParam, lParam) == LBN_DBLCLK)
            PostMessage(dialog, WM_COMMAND, IDOK, 0);
          return TRUE;
        case IDOK:
          if (TakeSelection(dialog, s))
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

bool RunPrintDialog(HWND owner, const std::vector<printing::PrinterDestination>& printers,
                    PrinterChoice* choice) {
  const int count = static_cast<int>(printers.size());
  using user::DialogItemTemplate;
  // Ten rows of the list show at once; the rest scroll.
  const DialogItemTemplate items[] = {
      {"Static", -1, count == 0 ? "&Printer (no printer server answers):" : "&Printer:", 6, 6, 156,
       8, SS_LEFT},
      {"ListBox", kPrinterListId, "", 6, 16, 156, 82,
       LBS_NOTIFY | WS_VSCROLL | WS_BORDER | WS_TABSTOP | WS_GROUP},
      {"Button", IDOK, "OK", 168, 6, 44, 14, BS_DEFPUSHBUTTON | WS_GROUP | WS_TABSTOP},
      {"Button", IDCANCEL, "Cancel", 168, 24, 44, 14, BS_PUSHBUTTON | WS_TABSTOP},
  };
  const user::DialogTemplate dialog = {
      WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE | DS_MODALFRAME | DS_SETFONT,
      0,
      0,
      218,
      104,
      "Print",
      8,
      "Helv",
      items,
      static_cast<int>(sizeof items / sizeof items[0])};

  PrintDialogState state;
  state.printers = &printers;
  state.choice = choice;
  // The printer chosen last, else the default one, else the first; "Print to file (PDF)" when
  // there is no printer.
  state.selected = count > 0 ? 0 : count;
  for (int i = 0; i < count; ++i)
    if (printers[static_cast<size_t>(i)].isDefault) {
      state.selected = i;
      break;
    }
  for (int i = 0; i < count; ++i)
    if (!choice->queue.empty() && printers[static_cast<size_t>(i)].name == choice->queue)
      state.selected = i;
  PrintDialogState* outer = active;
  active = &state;
  FARPROC proc = MakeProcInstance(reinterpret_cast<FARPROC>(PrintDialogProc), nullptr);
  const int result = DialogBoxIndirectParam(nullptr, &dialog, owner, proc, 0);
  FreeProcInstance(proc);
  active = outer;
  return result == IDOK;
}

}  // namespace platform::commdlg
