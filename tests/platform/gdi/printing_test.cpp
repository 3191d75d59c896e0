// Printer contexts: the escapes of a one-page job in the order the Print command sends them, the
// abort procedure stopping a job, misuse answered with errors, and pages written as PNG files.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/gdi/gdi.h"

namespace {

using platform::gdi::Surface;

// Each callback adds one string to events, so a test can check a whole job, order included, with
// one comparison. The page and its texts are copied, which lets a test examine them after the
// Escape call has returned.
struct RecordingSink : platform::gdi::PrinterSink {
  std::vector<std::string> events;
  Surface lastPage;
  std::vector<platform::gdi::PageText> lastTexts;
  // Page looks at this only after recording the event and keeping the copies, so a refused page
  // still appears in events.
  bool refusePages = false;
  bool StartDocument(const std::string& name) override {
    events.push_back("start " + name);
    return true;
  }
  bool Page(const Surface& page, const std::vector<platform::gdi::PageText>& texts, int number,
            platform::gdi::PageProgress&) override {
    events.push_back("page " + std::to_string(number));
    lastPage = page;
    lastTexts = texts;
    return !refusePages;
  }
  bool EndDocument() override {
    events.push_back("end");
    return true;
  }
  void AbortDocument() override { events.push_back("abort"); }
};

// An abort procedure is a plain function with no argument for a test's own data, so the count
// lives here. It outlasts a test, and those that check it set it to 0 first.
int abortCalls = 0;
BOOL KeepPrinting(HDC, int) {
  ++abortCalls;
  return TRUE;
}
BOOL StopPrinting(HDC, int) {
  ++abortCalls;
  return FALSE;
}

// Escape takes its input as a character pointer, and for SETABORTPROC that pointer is the
// procedure's own address, not the address of a variable holding it.
LPCSTR AsInData(AbortProc procedure) {
  return reinterpret_cast<LPCSTR>(reinterpret_cast<FARPROC>(procedure));
}

TEST(Escape, RunsAOnePageJobInTheOrderOfThePrintCommand) {
  RecordingSink sink;
  HDC printer = platform::gdi::CreatePrinterJobDC({}, &sink);
  ASSERT_NE(printer, nullptr);
  abortCalls = 0;
  EXPECT_GT(Escape(printer, SETABORTPROC, 0, AsInData(KeepPrinting), nullptr), 0);
  // The count is the length of the document name: "Ovametric" has 9 characters.
  EXPECT_GT(Escape(printer, STARTDOC, 9, "Ovametric", nullptr), 0);
  POINT paper = {};
  POINT offset = {};
  EXPECT_GT(Escape(printer, GETPHYSPAGESIZE, 0, nullptr, &paper), 0);
  EXPECT_GT(Escape(printer, GETPRINTINGOFFSET, 0, nullptr, &offset), 0);
  // At 300 dots per inch, 2550 x 3300 is a sheet of 8.5 x 11 inches.
  EXPECT_EQ(paper.x, 2550);
  EXPECT_EQ(paper.y, 3300);
  EXPECT_EQ(offset.x, 75);
  // The printable width leaves out the offset on both sides: 2550 - 2 * 75 = 2400, which is also
  // the width of the page the sink receives.
  EXPECT_EQ(GetDeviceCaps(printer, HORZRES), paper.x - 2 * offset.x);
  EXPECT_EQ(GetDeviceCaps(printer, LOGPIXELSY), 300);
  // Drawing coordinates start at the printable area, not at the paper's edge, so the mark's first
  // black pixel is found at (100, 200) of the page without adding the offset.
  const RECT mark = {100, 200, 110, 210};
  FillRect(printer, &mark, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  EXPECT_GT(Escape(printer, NEWFRAME, 0, nullptr, nullptr), 0);
  // Only a call by the time the page is ejected is required; how often the procedure is asked is
  // left open.
  EXPECT_GT(abortCalls, 0);
  EXPECT_GT(Escape(printer, ENDDOC, 0, nullptr, nullptr), 0);
  EXPECT_EQ(sink.events, (std::vector<std::string>{"start Ovametric", "page 1", "end"}));
  EXPECT_EQ(sink.lastPage.width, 2400);
  EXPECT_EQ(sink.lastPage.At(100, 200), 0x000000u);
  EXPECT_EQ(sink.lastPage.At(99, 200), 0xFFFFFFu);  // the paper is white
  EXPECT_TRUE(DeleteDC(printer));
  EXPECT_EQ(sink.events.size(), 3u) << "a finished job is not aborted by deleting its context";
}

// The events hold no "page 1": the procedure is asked before the page goes to the sink, and its
// FALSE turns the eject into an abort. The later ENDDOC fails and adds no "end".
TEST(Escape, AnAbortProcedureAnsweringFalseStopsTheJobAtThePageEject) {
  RecordingSink sink;
  HDC printer = platform::gdi::CreatePrinterJobDC({}, &sink);
  abortCalls = 0;
  Escape(printer, SETABORTPROC, 0, AsInData(StopPrinting), nullptr);
  Escape(printer, STARTDOC, 9, "Ovametric", nullptr);
  EXPECT_EQ(Escape(printer, NEWFRAME, 0, nullptr, nullptr), SP_APPABORT);
  EXPECT_EQ(abortCalls, 1);
  EXPECT_EQ(Escape(printer, ENDDOC, 0, nullptr, nullptr), SP_ERROR) << "the job is already over";
  EXPECT_EQ(sink.events, (std::vector<std::string>{"start Ovametric", "abort"}));
  DeleteDC(printer);
}

// The sink is offered the page, refuses it, and is then told to abort within the same NEWFRAME,
// since the events are compared before the context is deleted. No abort procedure is set, so a job
// runs without one.
TEST(Escape, APageTheSinkCannotKeepFailsTheEject) {
  RecordingSink sink;
  sink.refusePages = true;
  HDC printer = platform::gdi::CreatePrinterJobDC({}, &sink);
  Escape(printer, STARTDOC, 3, "Job", nullptr);
  EXPECT_EQ(Escape(printer, NEWFRAME, 0, nullptr, nullptr), SP_ERROR);
  EXPECT_EQ(sink.events, (std::vector<std::string>{"start Job", "page 1", "abort"}));
  DeleteDC(printer);
}

TEST(Escape, MisuseIsAnsweredWithoutAJob) {
  RecordingSink sink;
  HDC printer = platform::gdi::CreatePrinterJobDC({}, &sink);
  EXPECT_EQ(Escape(printer, NEWFRAME, 0, nullptr, nullptr), SP_ERROR);  // no document
  EXPECT_EQ(Escape(printer, 4242, 0, nullptr, nullptr), 0);             // unknown escape
  // QUERYESCSUPPORT reads the number of the escape in question through the input pointer, so it
  // needs a variable to point at.
  const int asked = GETPHYSPAGESIZE;
  EXPECT_EQ(
      Escape(printer, QUERYESCSUPPORT, sizeof asked, reinterpret_cast<LPCSTR>(&asked), nullptr), 1);
  Escape(printer, STARTDOC, 9, "Ovametric", nullptr);
  // The refused second STARTDOC adds no event and leaves the first document open, which is why
  // deleting the context still reports one "abort".
  EXPECT_EQ(Escape(printer, STARTDOC, 9, "Ovametric", nullptr), SP_ERROR);  // one at a time
  DeleteDC(printer);  // with the document open: the job is dropped
  EXPECT_EQ(sink.events, (std::vector<std::string>{"start Ovametric", "abort"}));
  // A context on a surface is no printer: STARTDOC gets 0 there, the same answer as an unknown
  // escape, and not SP_ERROR.
  Surface screen(4, 4);
  HDC display = platform::gdi::CreateSurfaceDC(&screen, RECT{0, 0, 4, 4});
  EXPECT_EQ(Escape(display, STARTDOC, 9, "Ovametric", nullptr), 0);
  DeleteDC(display);
}

// Each text drawn on a page goes to the sink with the page: where its characters stand, and the
// characters in UTF-8 read in the font's character set; the next page starts with none.
TEST(Escape, APageCarriesTheTextsDrawnOnIt) {
  RecordingSink sink;
  HDC printer = platform::gdi::CreatePrinterJobDC({}, &sink);
  TextOut(printer, 10, 10, "before", 6);  // no document yet: nothing is kept
  Escape(printer, STARTDOC, 9, "Ovametric", nullptr);
  // Measured while the default font is selected, the one "Free" is drawn with, so the box expected
  // below can be worked out from the extent and the metrics.
  SIZE free = {};
  ASSERT_TRUE(GetTextExtentPoint(printer, "Free", 4, &free));
  TEXTMETRIC metrics = {};
  GetTextMetrics(printer, &metrics);
  TextOut(printer, 100, 200, "Free", 4);
  SetTextAlign(printer, TA_RIGHT | TA_TOP);
  // The nine bytes are c, a, f, 0xE9, a space, 0x93, x, 0x94 and 0x01. 0x93 and 0x94 are the curly
  // quotes of the Windows Latin code page, and the control byte is expected back as a space.
  TextOut(printer, 900, 300, "caf\xE9 \x93x\x94\x01", 9);  // Latin bytes, a control byte
  SetTextAlign(printer, TA_LEFT | TA_TOP);
  HFONT terminal = CreateFont(0, 0, 0, 0, 0, 0, 0, 0, OEM_CHARSET, 0, 0, 0, 0, "Terminal");
  HGDIOBJ old = SelectObject(printer, terminal);
  TextOut(printer, 50, 400, "\xC4\xB3 \x9C", 4);  // code page 437: box lines, a pound sign
  SelectObject(printer, old);
  DeleteObject(terminal);
  ASSERT_GT(Escape(printer, NEWFRAME, 0, nullptr, nullptr), 0);
  // A copy, because the next page overwrites lastTexts.
  const std::vector<platform::gdi::PageText> texts = sink.lastTexts;
  ASSERT_EQ(texts.size(), 3u);
  EXPECT_EQ(texts[0].text, "Free");
  EXPECT_EQ(texts[0].box.left, 100);
  EXPECT_EQ(texts[0].box.top, 200);
  EXPECT_EQ(texts[0].box.right, 100 + free.cx);
  EXPECT_EQ(texts[0].box.bottom, 200 + metrics.tmHeight);
  EXPECT_EQ(texts[0].baseline, 200 + metrics.tmAscent);
  EXPECT_EQ(texts[1].text, "caf\u00E9 \u201Cx\u201D ");
  EXPECT_EQ(texts[1].box.right, 900) << "right-aligned at its reference point";
  EXPECT_EQ(texts[2].text, "\u2500\u2502 \u00A3");
  EXPECT_TRUE(texts[2].fixedPitch);
  EXPECT_EQ(texts[2].box.left, 50);

  // Nothing is drawn between the two ejects, so a text found here would have been carried over
  // from the first page.
  ASSERT_GT(Escape(printer, NEWFRAME, 0, nullptr, nullptr), 0);
  EXPECT_TRUE(sink.lastTexts.empty()) << "the second page has texts of its own, none";
  Escape(printer, ENDDOC, 0, nullptr, nullptr);
  DeleteDC(printer);
}

TEST(PngFolderSink, WritesEachPageAsAPngFile) {
  // The folder is named after the running test and emptied first, so files from an earlier run
  // cannot satisfy the check.
  const std::string folder = std::string(OVAMETRIC_BINARY_DIR) + "/printed-" +
                             ::testing::UnitTest::GetInstance()->current_test_info()->name();
  std::filesystem::remove_all(folder);
  platform::gdi::PngFolderSink sink(folder);
  platform::gdi::PrinterSetup small;
  // Paper of 40 x 30 less an offset of 5 on every side leaves a page of 30 x 20, the size the file
  // must have.
  small.paper = {40, 30};
  small.offset = {5, 5};
  HDC printer = platform::gdi::CreatePrinterJobDC(small, &sink);
  // The slash and the space both become underscores in the file name, so the slash cannot name a
  // subfolder. The "-1" at the end is the page number.
  Escape(printer, STARTDOC, 13, "Ova/metric v1", nullptr);
  Escape(printer, NEWFRAME, 0, nullptr, nullptr);
  Escape(printer, ENDDOC, 0, nullptr, nullptr);
  DeleteDC(printer);
  Surface page;
  ASSERT_TRUE(platform::gdi::ReadPng(folder + "/Ova_metric_v1-1.png", &page));
  EXPECT_EQ(page.width, 30);
  EXPECT_EQ(page.height, 20);
  std::filesystem::remove_all(folder);
}

}  // namespace
