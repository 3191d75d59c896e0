// Printer contexts, their jobs and the printer escapes.
#include "platform/gdi/printing.h"

#include <cstring>
#include <filesystem>

#include "platform/console/code_page_437.h"
#include "platform/gdi/device_context.h"
#include "platform/gdi/internal/gdi_state.h"
#include "platform/gdi/internal/trace_events.h"

// Runs print jobs behind a device context: the program draws on a page surface held by the job,
// and Escape steers the job and hands finished pages to a sink. STARTDOC opens a document,
// NEWFRAME delivers the page with its noted texts and whitens it for the next, and ENDDOC closes
// it; the last two fail while no document is open. Every way of giving up an open document goes
// through DropDocument, which tells the sink. EndPrinterJob frees the job together with its page.
struct PrinterJob {
  platform::gdi::PrinterSetup setup;
  platform::gdi::PrinterSink* sink = nullptr;
  std::unique_ptr<platform::gdi::PrinterSink> ownedSink;
  platform::gdi::Surface page;
  std::vector<platform::gdi::PageText> texts;  // drawn on `page` so far
  AbortProc abort = nullptr;
  bool open = false;
  int pages = 0;
};

namespace platform::gdi {

namespace {

constexpr Pixel kPaper = 0xFFFFFF;

// The characters of Windows code page 1252 at 80h to 9Fh; the bytes from A0h on are Latin-1's.
constexpr char16_t kAnsiHigh[32] = {0x20AC, 0x0020, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x0020, 0x017D, 0x0020,
                                    0x0020, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x0020, 0x017E, 0x0178};

// Encodes one to three bytes, so c must be below 10000h, as the table above is. The euro sign
// 20ACh becomes E2 82 AC.
void AppendUtf8(char32_t c, std::string* out) {
  if (c < 0x80) {
    out->push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    out->push_back(static_cast<char>(0xC0 | (c >> 6)));
    out->push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out->push_back(static_cast<char>(0xE0 | (c >> 12)));
    out->push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out->push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

// The characters that `bytes` stand for in the font's character set (code page 437 for the OEM
// fonts, else 1252); control bytes, which draw no character a reader could search, as blanks.
std::string TextAsUtf8(const unsigned char* bytes, int count, bool oem) {
  std::string text;
  for (int i = 0; i < count; ++i) {
    const unsigned char b = bytes[i];
    // Plain ASCII stays as it is. In a 1252 font, byte 93h takes entry 13h of kAnsiHigh, the
    // opening double quote 201Ch.
    char32_t c = b;
    if (b < 0x20 || b == 0x7F)
      c = ' ';
    else if (b >= 0x80)
      c = oem ? Cp437ToUnicode(b) : b < 0xA0 ? kAnsiHigh[b - 0x80] : b;
    AppendUtf8(c, &text);
  }
  return text;
}

// The sink hears of an abort only while a document is open, so a second call, or one after ENDDOC,
// does not reach it.
void DropDocument(PrinterJob* job) {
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
    // Path separators are replaced too, so the pages land directly in folder_: "Q1/a b" becomes
    // "Q1_a_b".
    name_ += plain ? c : '_';
  }
  if (name_.empty())
    name_ = "document";
  std::error_code error;
  std::filesystem::create_directories(folder_, error);
  // create_directories also answers false for a folder that already exists, so the outcome is
  // judged by whether the folder is there now.
  return std::filesystem::is_directory(folder_, error);
}

// The abort procedure, asked while the sink takes a page; remembers a refusal.
class AbortProgress : public PageProgress {
 public:
  AbortProgress(HDC hdc, AbortProc abort) : hdc_(hdc), abort_(abort) {}
  bool KeepGoing() override {
    // After one refusal the procedure is not called again, and the answer stays false. Without a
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

// A PNG holds just the pixels, so the texts go unused, and a page is written in one go without
// asking the progress.
bool PngFolderSink::Page(const Surface& page, const std::vector<PageText>&, int number,
                         PageProgress&) {
  return WritePng(page, folder_ + "/" + name_ + "-" + std::to_string(number) + ".png");
}

HDC CreatePrinterJobDC(const PrinterSetup& setup, PrinterSink* sink) {
  // The margin comes off both sides: 2550 - 2 * 75 = 2400 dots across with the default setup.
  const int width = static_cast<int>(setup.paper.x - 2 * setup.offset.x);
  const int height = static_cast<int>(setup.paper.y - 2 * setup.offset.y);
  if (width <= 0 || height <= 0 || setup.logPixels <= 0)
    return nullptr;
  auto job = std::make_unique<PrinterJob>();
  job->setup = setup;
  job->sink = sink;
  job->page.Resize(width, height, kPaper);
  // The context gets the address of the page inside the job, so the job lives on the heap and must
  // not move or go before the context is done with it.
  HDC hdc = CreateSurfaceDC(&job->page, RECT{0, 0, width, height}, nullptr, setup.logPixels,
                            DeviceKind::kPrinter);
  if (hdc == nullptr)
    return nullptr;
  // From here the context owns the job; until now the unique_ptr would have freed it on a failure.
  hdc->job = job.release();
  return hdc;
}

HDC CreatePrinterJobDC(const PrinterSetup& setup, std::unique_ptr<PrinterSink> sink) {
  HDC hdc = CreatePrinterJobDC(setup, sink.get());
  // Moving the pointer leaves the sink at the same address, so job->sink stays valid. When no
  // context was made, the sink is deleted on return.
  if (hdc != nullptr)
    hdc->job->ownedSink = std::move(sink);
  return hdc;
}

void NotePageText(HDC hdc, const RECT& box, int baseline, const unsigned char* bytes, int count,
                  bool oem, bool fixedPitch) {
  PrinterJob* job = hdc->job;
  // Text drawn outside a document is not noted; STARTDOC whitens its pixels away as well.
  if (job == nullptr || !job->open || count <= 0)
    return;
  PageText text;
  text.box = box;
  text.baseline = baseline;
  text.fixedPitch = fixedPitch;
  text.text = TextAsUtf8(bytes, count, oem);
  job->texts.push_back(std::move(text));
}

void EndPrinterJob(HDC hdc) {
  // The abort must come before the delete, which may destroy the sink along with the job. The
  // context must have a job here.
  DropDocument(hdc->job);
  delete hdc->job;
  hdc->job = nullptr;
  // The page went with the job, so the context must not keep pointing at it.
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
      // These cases mirror the escapes handled by the outer switch; a new one belongs in both.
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
      // The procedure is kept across documents, so it may be set before STARTDOC; null removes it.
      job->abort = reinterpret_cast<AbortProc>(const_cast<char*>(inData));
      return 1;
    case STARTDOC: {
      if (job->open)
        return SP_ERROR;
      const std::string name =
          inData != nullptr && count > 0 ? std::string(inData, static_cast<size_t>(count)) : "";
      // The sink is asked before anything changes, so a refusal leaves the job closed.
      if (job->sink != nullptr && !job->sink->StartDocument(name))
        return SP_ERROR;
      job->open = true;
      job->pages = 0;
      job->page.Fill(kPaper);
      job->texts.clear();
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
      // A refusal here means the sink never sees the page.
      if (!progress.KeepGoing()) {
        DropDocument(job);
        return SP_APPABORT;
      }
      ++job->pages;
      if (job->sink != nullptr && !job->sink->Page(job->page, job->texts, job->pages, progress)) {
        DropDocument(job);
        // The sink answers false both for a stop and for a failed delivery; the remembered refusal
        // tells them apart.
        return progress.Stopped() ? SP_APPABORT : SP_ERROR;
      }
      // The sink reads the page and texts by reference, so they are cleared only after it has
      // returned.
      job->page.Fill(kPaper);
      job->texts.clear();
      StartTracedPage(hdc);
      return 1;
    }
    case ENDDOC:
      if (!job->open)
        return SP_ERROR;
      // Closed before the sink is asked, so a failed delivery is not followed by AbortDocument
      // when the context is deleted.
      job->open = false;
      if (job->sink != nullptr && !job->sink->EndDocument())
        return SP_ERROR;
      return 1;
    case ABORTDOC:
      // Succeeds with no document open too.
      DropDocument(job);
      return 1;
    default:
      return 0;
  }
}
