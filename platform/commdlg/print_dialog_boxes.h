// The boxes PrintDlg shows (printer_list_dialog.cpp, print_to_file_dialog.cpp) and the printers
// they offer.
#pragma once

#include <string>
#include <vector>

#include "platform/printing/printers.h"
#include "platform/user/user_types.h"

namespace platform::commdlg {

// The list of the "Print" dialog: the CUPS printers in their order, then "Print to file (PDF)".
inline constexpr int kPrinterListId = 1101;
// The file-name edit of "Print To File".
inline constexpr int kFileNameId = 1152;

// What the user picked: a CUPS queue, or a PDF file at `path`.
struct PrinterChoice {
  bool toFile = false;
  std::string queue;
  std::string path;
  bool isDefault = false;
};

// Shows "Print" with every one of `printers` (the default selected) and, for the PDF printer,
// "Print To File"; false when the user cancelled either.
bool RunPrintDialog(HWND owner, const std::vector<printing::PrinterDestination>& printers,
                    PrinterChoice* choice);
// Asks for the PDF file's name, starting from `path`; false when cancelled.
bool RunPrintToFileDialog(HWND owner, std::string* path);

}  // namespace platform::commdlg
