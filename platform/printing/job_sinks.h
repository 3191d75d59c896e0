// Where a print job's pages go: a PDF file the user named, or a job on a CUPS printer. Both make
// the PDF in a temporary file, so a job that is aborted or fails leaves nothing behind: the file
// appears under its name, or the job is submitted, only when the document is complete. A file
// name that stands for a character device or a FIFO gets the complete document written into it;
// the node itself is never replaced, and a name that is neither such a node nor a regular file
// is refused (platform/base/file_target.h).
#pragma once

#include <string>

#include "platform/base/file_target.h"
#include "platform/gdi/printing.h"
#include "platform/printing/pdf_writer.h"

namespace platform::printing {

class PdfFileSink : public gdi::PrinterSink {
 public:
  PdfFileSink(std::string path, const gdi::PrinterSetup& setup);
  ~PdfFileSink() override;
  bool StartDocument(const std::string& name) override;
  bool Page(const gdi::Surface& page, const std::vector<gdi::PageText>& texts, int number,
            gdi::PageProgress& progress) override;
  bool EndDocument() override;
  void AbortDocument() override;

 private:
  void CloseStream();

  std::string path_;
  FileTarget target_;  // what `path_` stood for when the document started
  int streamFd_ = -1;  // a device or FIFO target, open for writing from the start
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
  bool Page(const gdi::Surface& page, const std::vector<gdi::PageText>& texts, int number,
            gdi::PageProgress& progress) override;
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
