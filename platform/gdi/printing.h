// Printer contexts and the printer escapes: a page at the printer's resolution that the program
// draws on, handed to a sink page by page (a folder of PNG files, or whatever a test provides).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/gdi/gdi_types.h"
#include "platform/gdi/surface.h"

inline constexpr int NEWFRAME = 1;
inline constexpr int ABORTDOC = 2;
inline constexpr int QUERYESCSUPPORT = 8;
inline constexpr int SETABORTPROC = 9;
inline constexpr int STARTDOC = 10;
inline constexpr int ENDDOC = 11;
inline constexpr int GETPHYSPAGESIZE = 12;
inline constexpr int GETPRINTINGOFFSET = 13;

inline constexpr int SP_ERROR = -1;
inline constexpr int SP_APPABORT = -2;
inline constexpr int SP_USERABORT = -3;
inline constexpr int SP_OUTOFDISK = -4;

// The type of an abort procedure (named AbortProc: ABORTPROC is the program's own procedure):
// called while a page is produced; FALSE stops the job.
using AbortProc = BOOL (*)(HDC hdc, int error);

// Answers above 0 on success. SETABORTPROC takes the procedure (a FARPROC) as `inData`;
// STARTDOC the job name, `count` characters long; GETPHYSPAGESIZE and GETPRINTINGOFFSET fill a
// POINT at `outData`; NEWFRAME ends the page (SP_APPABORT when the abort procedure stopped the
// job, SP_ERROR when the page could not be delivered, the job then ended); ENDDOC ends the job;
// ABORTDOC drops it (SP_ERROR when ENDDOC could not deliver it). 0 for an escape the context does
// not know (any on a display).
int Escape(HDC hdc, int escape, int count, LPCSTR inData, void* outData);

namespace platform::gdi {

// Asked while a page is being delivered, as the spooler asks the abort procedure: false when
// the job is to stop.
class PageProgress {
 public:
  virtual bool KeepGoing() = 0;

 protected:
  ~PageProgress() = default;
};

// A text drawn on a printed page, kept beside its pixels so that a document made of the page can
// carry it as text too: where the drawn characters stand on the page (in dots of the printable
// area), their baseline, and the characters themselves in UTF-8.
struct PageText {
  RECT box = {0, 0, 0, 0};
  int baseline = 0;
  bool fixedPitch = false;  // drawn in a font whose characters are all of one width
  std::string text;
};

// Where printed pages go.
class PrinterSink {
 public:
  virtual ~PrinterSink() = default;
  virtual bool StartDocument(const std::string& name) = 0;
  // A finished page, numbered from 1, and the texts drawn on it in the order they were drawn;
  // false when it could not be kept or `progress` stopped it.
  virtual bool Page(const Surface& page, const std::vector<PageText>& texts, int number,
                    PageProgress& progress) = 0;
  // The job is complete: false when it could not be delivered (nothing of it is left then).
  virtual bool EndDocument() = 0;
  // The job stopped before ENDDOC: nothing of it is delivered.
  virtual void AbortDocument() = 0;
};

// Writes page N of document NAME as FOLDER/NAME-N.png (characters other than letters, digits,
// '-' and '_' in the name become '_'), the folder made when missing.
class PngFolderSink : public PrinterSink {
 public:
  explicit PngFolderSink(std::string folder) : folder_(std::move(folder)) {}
  bool StartDocument(const std::string& name) override;
  bool Page(const Surface& page, const std::vector<PageText>& texts, int number,
            PageProgress& progress) override;
  bool EndDocument() override { return true; }
  void AbortDocument() override {}

 private:
  std::string folder_;
  std::string name_;
};

struct PrinterSetup {
  int logPixels = 300;
  POINT paper = {2550, 3300};  // physical page in dots: US Letter at 300 dpi
  POINT offset = {75, 75};     // unprintable margin at the left and top (and right and bottom)
};

// A printer context on a white page of the printable area (the paper less the offset on every
// side); GetDeviceCaps answers that area for HORZRES and VERTRES. The sink (may be null: pages
// are dropped) must outlive the context. Deleting the context while a document is open aborts
// it.
HDC CreatePrinterJobDC(const PrinterSetup& setup, PrinterSink* sink);
// The same with a sink that the context owns and deletes with itself.
HDC CreatePrinterJobDC(const PrinterSetup& setup, std::unique_ptr<PrinterSink> sink);

}  // namespace platform::gdi
