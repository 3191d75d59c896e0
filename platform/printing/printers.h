// The printers this computer knows, as its CUPS server lists them, and jobs sent to them.
#pragma once

#include <string>
#include <vector>

#include "platform/gdi/printing.h"

namespace platform::printing {

struct PrinterDestination {
  std::string name;  // the queue name ("Office_Laser")
  std::string info;  // the description the server keeps, may be empty
  bool isDefault = false;
  bool accepting = true;  // the queue takes jobs
  int state = 3;          // the IPP printer state: 3 idle, 4 printing, 5 stopped
};

// The destinations of the CUPS server that libcups finds (CUPS_SERVER, client.conf, the local
// scheduler); empty when libcups is missing or no server answers.
std::vector<PrinterDestination> ListPrinterDestinations();

// "Idle", "Printing", "Stopped", "Not accepting jobs".
std::string StateText(const PrinterDestination& destination);

// The page of a destination: its default resolution (300 dpi when it names none), its default
// paper (else the locale's: A4 or Letter) and its margins (else a quarter of an inch).
gdi::PrinterSetup SetupForDestination(const std::string& name);
// The page of a PDF file: the locale's paper at 300 dpi with a quarter-inch margin.
gdi::PrinterSetup SetupForFile();

// The paper of the locale (LC_PAPER), in millimetres: A4 or US Letter.
struct PaperSize {
  int widthMm;
  int heightMm;
};
PaperSize LocalePaper();

// Whether `name` takes a job now (present, not stopped, accepting); false with the reason.
bool DestinationReady(const std::string& name, std::string* why);
// Sends the PDF file at `path` to `name` as job `title`; the job's number, or 0 with the reason.
int SubmitPdf(const std::string& name, const std::string& title, const std::string& path,
              std::string* error);

}  // namespace platform::printing
