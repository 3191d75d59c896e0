// Printer contexts, their jobs and the printer escapes.
#include "platform/gdi/printing.h"

#include <cstring>
#include <filesystem>

#include "platform/gdi/device_context.h"
#include "platform/gdi/internal/gdi_state.h"
#include "platform/gdi/internal/trace_events.h"

// Lets a program draw pages on a surface and passes each finished one to a sink.
// CreatePrinterJobDC attaches this job to a context that draws on `page`, and Escape then moves it
// along: STARTDOC opens the document, NEWFRAME delivers the page and whitens it, ENDDOC or
// ABORTDOC closes it. `open` enforces that order. `sink` is the pointer in use, while `ownedSink`
// is set only when the job must delete that same object.
struct PrinterJob {
  platform::gdi::PrinterSetup setup;
  platform::gdi::PrinterSink* sink = nullptr;
  std::unique_ptr<platform::gdi::PrinterSink> ownedSink;
  platform::gdi::Surface page;
  AbortProc abort = nullptr;
  bool open = false;
  int pages = 0;
};

namespace platform::gdi {

namespace {

constexpr Pixel kPaper = 0xFFFFFF;

void DropDocument(PrinterJob* job) {
  // The sink hears of an abort only while a document is open, so a repeated call does nothing.
  if (job->open && job->sink != nullptr)
    job->sink->AbortDocument();
  job->open = false;
}

}  // namespace

bool PngFolderSink::StartDocument(const std::string& name) {
  name_.clear();
  for (char c : name) {
    const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                       c == '-' || c == '_';
    // "Q1 report.v2" becomes "Q1_report_v2"; a character of several bytes gives one '_' for each
    // byte.
    name_ += plain ? c : '_';
  }
  if (name_.empty())
    name_ = "document";
  std::error_code error;
  std::filesystem::create_directories(folder_, error);
  // Decides the result alone, so a folder that already existed counts as success.
  return std::filesystem::is_directory(folder_, error);
}

// The abort procedure, asked while the sink takes a page; remembers a refusal.
class AbortProgress : public PageProgress {
 public:
  AbortProgress(HDC hdc, AbortProc abort) : hdc_(hdc), abort_(abort) {}
  bool KeepGoing() override {
    // After one refusal the procedure is not called again and the answer stays false. Without a
    // procedure the job goes on.
    if (!stopped_ && abort_ != nullptr && !abort_(hdc_, 0))
      stopped_ = true;
    return !stopped_;
  }
  bool Stopped() const { return stopped_; }

 private:
  HDC hdc_;
  AbortProc abort_;
  bool stopped_ = false;
};

bool PngFolderSink::Page(const Surface& page, int number, PageProgress&) {
  // Does not ask the progress object; NEWFRAME has already asked once before the page arrives
  // here.
  return WritePng(page, folder_ + "/" + name_ + "-" + std::to_string(number) + ".png");
}

HDC CreatePrinterJobDC(const PrinterSetup& setup, PrinterSink* sink) {
  // The offset is taken off both sides: the default 2550 x 3300 paper leaves 2400 x 3150.
  const int width = static_cast<int>(setup.paper.x - 2 * setup.offset.x);
  const int height = static_cast<int>(setup.paper.y - 2 * setup.offset.y);
  if (width <= 0 || height <= 0 || setup.logPixels <= 0)
    return nullptr;
  auto job = std::make_unique<PrinterJob>();
  job->setup = setup;
  job->sink = sink;
  job->page.Resize(width, height, kPaper);
  // The context keeps drawing on this page, so the job must stay at one address until
  // EndPrinterJob.
  HDC hdc = CreateSurfaceDC(&job->page, RECT{0, 0, width, height}, nullptr, setup.logPixels,
                            DeviceKind::kPrinter);
  if (hdc == nullptr)
    return nullptr;
  // The context holds the job from here on; on the failure path above, the unique_ptr still
  // deletes it.
  hdc->job = job.release();
  return hdc;
}

HDC CreatePrinterJobDC(const PrinterSetup& setup, std::unique_ptr<PrinterSink> sink) {
  HDC hdc = CreatePrinterJobDC(setup, sink.get());
  // Moving the pointer leaves the sink at the address the job already uses. If no context was
  // made, the sink is deleted on return.
  if (hdc != nullptr)
    hdc->job->ownedSink = std::move(sink);
  return hdc;
}

void EndPrinterJob(HDC hdc) {
  // Goes first, because deleting the job may delete the sink that has to be told. The surface is
  // cleared last, as the page went with the job.
  DropDocument(hdc->job);
  delete hdc->job;
  hdc->job = nullptr;
  hdc->surface = nullptr;
}

}  // namespace platform::gdi

using namespace platform::gdi;

int Escape(HDC hdc, int escape, int count, LPCSTR inData, void* outData) {
  if (CheckDC(hdc) == nullptr)
    return SP_ERROR;
  PrinterJob* job = hdc->job;
  if (job == nullptr)
    return 0;
  switch (escape) {
    case QUERYESCSUPPORT: {
      if (inData == nullptr)
        return 0;
      int asked = 0;
      std::memcpy(&asked, inData, sizeof asked);
      switch (asked) {
        case NEWFRAME:
        case ABORTDOC:
        case QUERYESCSUPPORT:
        case SETABORTPROC:
        case STARTDOC:
        case ENDDOC:
        case GETPHYSPAGESIZE:
        case GETPRINTINGOFFSET:
          return 1;
        default:
          return 0;
      }
    }
    case SETABORTPROC:
      // A null `inData` removes the procedure.
      job->abort = reinterpret_cast<AbortProc>(const_cast<char*>(inData));
      return 1;
    case STARTDOC: {
      if (job->open)
        return SP_ERROR;
      const std::string name =
          inData != nullptr && count > 0 ? std::string(inData, static_cast<size_t>(count)) : "";
      // The job opens only after the sink accepts, so STARTDOC can be tried again after a failure.
      if (job->sink != nullptr && !job->sink->StartDocument(name))
        return SP_ERROR;
      job->open = true;
      job->pages = 0;
      // Wipes whatever was drawn before the document began.
      job->page.Fill(kPaper);
      StartTracedPage(hdc);
      return 1;
    }
    case GETPHYSPAGESIZE:
      if (outData == nullptr)
        return SP_ERROR;
      *static_cast<POINT*>(outData) = job->setup.paper;
      return 1;
    case GETPRINTINGOFFSET:
      if (outData == nullptr)
        return SP_ERROR;
      *static_cast<POINT*>(outData) = job->setup.offset;
      return 1;
    case NEWFRAME: {
      if (!job->open)
        return SP_ERROR;
      // The spooler asks the abort procedure before and while it takes the page.
      AbortProgress progress(hdc, job->abort);
      if (!progress.KeepGoing()) {
        DropDocument(job);
        return SP_APPABORT;
      }
      ++job->pages;
      if (job->sink != nullptr && !job->sink->Page(job->page, job->pages, progress)) {
        DropDocument(job);
        // Tells a refusal by the abort procedure during delivery from a page the sink could not
        // keep.
        return progress.Stopped() ? SP_APPABORT : SP_ERROR;
      }
      job->page.Fill(kPaper);
      StartTracedPage(hdc);
      return 1;
    }
    case ENDDOC:
      if (!job->open)
        return SP_ERROR;
      // Closed before the sink is asked, so a failed ENDDOC is not followed by an AbortDocument
      // when the context goes.
      job->open = false;
      if (job->sink != nullptr && !job->sink->EndDocument())
        return SP_ERROR;
      return 1;
    case ABORTDOC:
      DropDocument(job);
      return 1;
    default:
      return 0;
  }
}
