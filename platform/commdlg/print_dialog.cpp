// "Print": one radio button per printer of the CUPS server, with its state, and "Print to file
// (PDF)"; OK takes the checked one. The template is made for the printers shown.
#include "platform/commdlg/print_dialog.h"

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/kernel.h"
#include "platform/user.h"
#include "platform/user/dialogs/dialog_templates.h"

namespace platform::commdlg {

namespace {

constexpr int kRowHeight = 12;
constexpr int kFirstRow = 18;

struct PrintDialogState {
  const std::vector<printing::PrinterDestination>* printers = nullptr;
  int checked = kPrintToFileId;
  PrinterChoice* choice = nullptr;
};

// The state of the dialog now running. PrintDialogProc takes its state from here, so this must be
// set before the dialog is created and stay set until it ends.
PrintDialogState* active = nullptr;

std::string LabelOf(const printing::PrinterDestination& p) {
  std::string label = p.name + "  (" + printing::StateText(p);
  if (p.isDefault)
    label += ", default";
  return label + ")";
}

// HOME counts only when it is an absolute path; otherwise the file goes to the current folder.
std::string DefaultFilePath() {
  const char* home = std::getenv("HOME");
  return std::string(home != nullptr && home[0] == '/' ? home : ".") + "/Ovametric.pdf";
}

// The PDF button is never tested: it is the answer whenever no printer button is checked.
int CheckedId(HWND dialog, int count) {
  for (int i = 0; i < count; ++i)
    if (IsDlgButtonChecked(dialog, kFirstPrinterId + i) == BST_CHECKED)
      return kFirstPrinterId + i;
  return kPrintToFileId;
}

LRESULT PrintDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  PrintDialogState& s = *active;
  const int count = static_cast<int>(s.printers->size());
  switch (message) {
    case WM_INITDIALOG:
      user::CenterOverOwner(dialog);
      // This call needs consecutive ids. The PDF button's id comes just before the first
      // printer's, so three printers give the range 1101 to 1104 and none gives 1101 alone.
      CheckRadioButton(dialog, kPrintToFileId, kFirstPrinterId + count - 1, s.checked);
      SetFocus(GetDlgItem(dialog, s.checked));
      // FALSE keeps the focus set above; TRUE would let the dialog manager choose the control.
      return FALSE;
    case WM_COMMAND:
      switch (GET_WM_COMMAND_ID(wParam, lParam)) {
        case IDOK: {
          const int id = CheckedId(dialog, count);
          PrinterChoice& c = *s.choice;
          if (id == kPrintToFileId) {
            // A path already in the choice is offered again. The choice itself is written only
            // after the second dialog succeeds, so cancelling there leaves it as it was.
            std::string path = c.path.empty() ? DefaultFilePath() : c.path;
            if (!RunPrintToFileDialog(dialog, &path))
              return TRUE;  // back to the list
            c = PrinterChoice{true, "", path, false};
          } else {
            // Ids follow the order of the list, so id 1104 is printer 2, counted from 0.
            const printing::PrinterDestination& p = (*s.printers)[id - kFirstPrinterId];
            c = PrinterChoice{false, p.name, "", p.isDefault};
          }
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

// Builds the template in memory, picks the button to check first, and runs the dialog modally.
// PrintDialogProc writes the result to *choice before it ends the dialog with IDOK. `printers` and
// `choice` are held by pointer and must outlive the call.
bool RunPrintDialog(HWND owner, const std::vector<printing::PrinterDestination>& printers,
                    PrinterChoice* choice) {
  const int count = static_cast<int>(printers.size());
  // All labels are made before any item takes a c_str() from them. Adding a label later could move
  // the strings and leave the items with dangling pointers.
  std::vector<std::string> labels;
  for (const printing::PrinterDestination& p : printers) labels.push_back(LabelOf(p));
  using user::DialogItemTemplate;
  std::vector<DialogItemTemplate> items;
  items.push_back({"Static", -1, "&Printer:", 6, 6, 150, 8, SS_LEFT});
  const DWORD radio = BS_AUTORADIOBUTTON;
  int y = kFirstRow;
  // Only the first radio button carries WS_GROUP. The rest, with the PDF button, belong to its
  // group, so checking one clears the others; the OK button's WS_GROUP ends it.
  for (int i = 0; i < count; ++i, y += kRowHeight)
    items.push_back({"Button", kFirstPrinterId + i, labels[i].c_str(), 12, y, 148, 10,
                     radio | (i == 0 ? WS_GROUP | WS_TABSTOP : 0)});
  if (count == 0) {
    items.push_back({"Static", -1, "No printer server answers.", 12, y, 148, 8, SS_LEFT});
    y += kRowHeight;
  }
  // With no printers this is the only radio button, so it has to start the group itself.
  items.push_back({"Button", kPrintToFileId, "Print to &file (PDF)", 12, y, 148, 10,
                   radio | (count == 0 ? WS_GROUP | WS_TABSTOP : 0)});
  y += kRowHeight;
  items.push_back({"Button", IDOK, "OK", 168, 6, 44, 14, BS_DEFPUSHBUTTON | WS_GROUP | WS_TABSTOP});
  items.push_back({"Button", IDCANCEL, "Cancel", 168, 24, 44, 14, BS_PUSHBUTTON | WS_TABSTOP});
  // With three printers the rows end at 18 + 3 * 12 + 12 = 66, which makes the dialog 72 units
  // high.
  const int height = y + 6 > 46 ? y + 6 : 46;
  const user::DialogTemplate dialog = {
      WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE | DS_MODALFRAME | DS_SETFONT,
      0,
      0,
      218,
      height,
      "Print",
      8,
      "Helv",
      items.data(),
      static_cast<int>(items.size())};

  PrintDialogState state;
  state.printers = &printers;
  state.choice = choice;
  state.checked = kPrintToFileId;
  // The first printer is checked to begin with and gives way to the default one wherever that
  // stands in the list. The PDF button stays checked only when there are no printers.
  for (int i = 0; i < count; ++i)
    if (printers[i].isDefault || (i == 0 && state.checked == kPrintToFileId))
      state.checked = kFirstPrinterId + i;
  // A queue named by the caller overrides the default; a name not in the list changes nothing.
  if (!choice->queue.empty())
    for (int i = 0; i < count; ++i)
      if (printers[i].name == choice->queue)
        state.checked = kFirstPrinterId + i;
  // The previous pointer is put back afterwards, so a dialog run from inside another leaves the
  // outer one's state in place.
  PrintDialogState* outer = active;
  active = &state;
  FARPROC proc = MakeProcInstance(reinterpret_cast<FARPROC>(PrintDialogProc), nullptr);
  const int result = DialogBoxIndirectParam(nullptr, &dialog, owner, proc, 0);
  FreeProcInstance(proc);
  active = outer;
  return result == IDOK;
}

}  // namespace platform::commdlg
