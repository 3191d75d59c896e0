// PrintDlg: the printer chosen in "Print" (or the default one), described in the device-mode and
// device-names blocks and, with PD_RETURNDC, made into a printer context whose pages go to the
// CUPS queue or the PDF file.
#include <algorithm>
#include <cstring>
#include <memory>

#include "platform/base/trace.h"
#include "platform/commdlg/commdlg.h"
#include "platform/commdlg/print_dialog_boxes.h"
#include "platform/gdi/printing.h"
#include "platform/printing/job_sinks.h"
#include "platform/user/session.h"

namespace {

// Cleared at the start of each PrintDlg call, so a FALSE with 0 here means the user cancelled.
DWORD lastError = 0;

BOOL Fail(DWORD error) {
  lastError = error;
  return FALSE;
}

// The printers shown: every one, the default first, the rest in the server's order.
std::vector<platform::printing::PrinterDestination> PrintersToShow() {
  auto all = platform::printing::ListPrinterDestinations();
  std::stable_partition(all.begin(), all.end(), [](const auto& p) { return p.isDefault; });
  return all;
}

// The printer name in the caller's device-names block, used to preselect that printer in the
// dialog. Empty when the block cannot be locked, its driver is not "CUPS" or the device offset
// lies past its end; strnlen stops at the block's end if the name has no terminator.
std::string QueueNamedIn(HGLOBAL devNames) {
  const auto* names = static_cast<const DEVNAMES*>(GlobalLock(devNames));
  if (names == nullptr ||
      std::strcmp(reinterpret_cast<const char*>(names) + names->wDriverOffset, "CUPS") != 0)
    return {};
  const size_t size = GlobalSize(devNames);
  if (names->wDeviceOffset >= size)
    return {};
  const char* device = reinterpret_cast<const char*>(names) + names->wDeviceOffset;
  return std::string(device, strnlen(device, size - names->wDeviceOffset));
}

HGLOBAL MakeDevNames(const platform::commdlg::PrinterChoice& c) {
  const std::string driver = c.toFile ? "PDF" : "CUPS";
  const std::string device = c.toFile ? "Print to file (PDF)" : c.queue;
  const std::string output = c.toFile ? c.path : c.queue;
  const size_t header = sizeof(DEVNAMES);
  // The 3 counts the terminators. With the 8-byte header, a queue "Lab" puts the driver at 8, the
  // device at 13 and the output at 17, 21 bytes in all.
  const size_t size = header + driver.size() + device.size() + output.size() + 3;
  // The offsets are 16-bit WORDs, so a larger block could not be described.
  if (size > 0xFFFF)
    return nullptr;
  HGLOBAL block = GlobalAlloc(GHND, static_cast<DWORD>(size));
  auto* names = static_cast<DEVNAMES*>(GlobalLock(block));
  char* text = reinterpret_cast<char*>(names);
  names->wDriverOffset = static_cast<WORD>(header);
  names->wDeviceOffset = static_cast<WORD>(header + driver.size() + 1);
  names->wOutputOffset = static_cast<WORD>(names->wDeviceOffset + device.size() + 1);
  names->wDefault = c.isDefault ? DN_DEFAULTPRN : 0;
  std::memcpy(text + names->wDriverOffset, driver.c_str(), driver.size() + 1);
  std::memcpy(text + names->wDeviceOffset, device.c_str(), device.size() + 1);
  std::memcpy(text + names->wOutputOffset, output.c_str(), output.size() + 1);
  GlobalUnlock(block);
  return block;
}

HGLOBAL MakeDevMode(const platform::commdlg::PrinterChoice& c,
                    const platform::gdi::PrinterSetup& setup) {
  HGLOBAL block = GlobalAlloc(GHND, sizeof(DEVMODE));
  auto* mode = static_cast<DEVMODE*>(GlobalLock(block));
  const std::string device = c.toFile ? "Print to file (PDF)" : c.queue;
  // Copies at most 31 characters; GHND zeroed the block, so a longer name is cut but still
  // terminated.
  std::strncpy(mode->dmDeviceName, device.c_str(), sizeof mode->dmDeviceName - 1);
  mode->dmSpecVersion = 0x030A;
  mode->dmSize = sizeof(DEVMODE);
  mode->dmFields = DM_PAPERSIZE | DM_PRINTQUALITY;
  mode->dmOrientation = 1;
  // The paper width in hundredths of an inch: 2550 dots at 300 per inch give 850, which is Letter,
  // while 2480 give 826 and so A4.
  const bool letter = setup.paper.x * 100 / setup.logPixels == 850;
  mode->dmPaperSize = letter ? DMPAPER_LETTER : DMPAPER_A4;
  // 254 tenths of a millimetre make an inch: 2550 dots at 300 per inch become 2159.
  mode->dmPaperWidth = static_cast<short>(setup.paper.x * 254 / setup.logPixels);
  mode->dmPaperLength = static_cast<short>(setup.paper.y * 254 / setup.logPixels);
  mode->dmScale = 100;
  mode->dmCopies = 1;
  mode->dmPrintQuality = static_cast<short>(setup.logPixels);
  GlobalUnlock(block);
  return block;
}

// Frees the block the caller passed in, so an old copy of its handle must not be used afterwards.
void Replace(HGLOBAL* field, HGLOBAL block) {
  if (*field != nullptr)
    GlobalFree(*field);
  *field = block;
}

}  // namespace

BOOL PrintDlg(PRINTDLG* record) {
  lastError = 0;
  if (record == nullptr || record->lStructSize != sizeof(PRINTDLG))
    return Fail(CDERR_STRUCTSIZE);
  namespace commdlg = platform::commdlg;
  const auto printers = PrintersToShow();
  commdlg::PrinterChoice choice;
  // Copied out now, because the block it comes from is freed once a printer is chosen.
  choice.queue = QueueNamedIn(record->hDevNames);
  if ((record->Flags & PD_RETURNDEFAULT) != 0) {
    auto it =
        std::find_if(printers.begin(), printers.end(), [](const auto& p) { return p.isDefault; });
    if (it == printers.end())
      return Fail(PDERR_NODEFAULTPRN);
    choice = commdlg::PrinterChoice{false, it->name, "", true};
  } else {
    // Only the dialog needs a display; the default printer is taken above without one.
    if (platform::user::DisplayName()[0] == '\0')
      return Fail(CDERR_DIALOGFAILURE);
    // A cancel returns before the record is touched, so the caller's own blocks survive.
    if (!commdlg::RunPrintDialog(record->hwndOwner, printers, &choice))
      return FALSE;
  }
  // One setup feeds the device-mode block, the sink and the printer context, so they agree on
  // paper and resolution.
  const platform::gdi::PrinterSetup setup =
      choice.toFile ? platform::printing::SetupForFile()
                    : platform::printing::SetupForDestination(choice.queue);
  Replace(&record->hDevNames, MakeDevNames(choice));
  Replace(&record->hDevMode, MakeDevMode(choice, setup));
  platform::trace::Line(
      {"printer", choice.toFile ? "file" : "cups", choice.toFile ? choice.path : choice.queue});
  if ((record->Flags & PD_RETURNDC) != 0) {
    std::unique_ptr<platform::gdi::PrinterSink> sink;
    if (choice.toFile)
      sink = std::make_unique<platform::printing::PdfFileSink>(choice.path, setup);
    else
      sink = std::make_unique<platform::printing::CupsJobSink>(choice.queue, setup);
    // The context is made last: if this fails, the record already holds the new blocks, which the
    // caller still has to free.
    record->hDC = platform::gdi::CreatePrinterJobDC(setup, std::move(sink));
    if (record->hDC == nullptr)
      return Fail(PDERR_CREATEICFAILURE);
  }
  return TRUE;
}

DWORD CommDlgExtendedError() {
  return lastError;
}
