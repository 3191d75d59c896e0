// Where a print job's pages go: a PDF file the user named, or a job on a CUPS printer. Both make
// the PDF in a temporary file, so a job that is aborted or fails leaves nothing behind: the file
// appears under its name, or the job is submitted, only when the document is complete.
#pragma once

#include <string>

#include "platform/gdi/printing.h"
#include "platform/printing/pdf_writer.h"

namespace platform::printing {

class PdfFileSink : public gdi::PrinterSink {
 public:
  PdfFileSink(std::string path, const gdi::PrinterSetup& setup);
  ~PdfFileSink() override;
  bool StartDocument(const std::string& name) override;
  bool Page(const gdi::Surface& page, int number, gdi::PageProgress& progress) override;
  bool EndDocument() override;
  void AbortDocument() override;

 private:
  std::string path_;
  std::string temporary_;
  gdi::PrinterSetup setup_;
  PdfWriter writer_;
  std::string name_;
};

class CupsJobSink : public gdi::PrinterSink {
 public:
  CupsJobSink(std::string destination, const gdi::PrinterSetup& setup);
  ~CupsJobSink() override;
  bool StartDocument(const std::string& name) override;
  bool Page(const gdi::Surface& page, int number, gdi::PageProgress& progress) override;
  bool EndDocument() override;
  void AbortDocument() override;

 private:
  std::string destination_;
  std::string temporary_;
  gdi::PrinterSetup setup_;
  PdfWriter writer_;
  std::string name_;
};

}  // namespace platform::printing
