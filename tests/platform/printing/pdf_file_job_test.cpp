// Printing into a PDF file: the page comes back dot for dot when the PDF is rendered at the
// printer's resolution, the file appears only when the job ends, and an aborted or failed job
// leaves nothing behind (an older file of the same name stays as it was).
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <memory>

#include "platform/gdi.h"
#include "platform/printing/job_sinks.h"
#include "tests/platform/scratch_folder.h"
#include "tests/support/pdf_pages.h"

namespace {

using platform::gdi::Surface;

// 3 x 6 inches at 100 dpi, a fifth and a sixth of an inch unprintable: the page goes out in three
// bands.
platform::gdi::PrinterSetup SmallPage() {
  platform::gdi::PrinterSetup setup;
  setup.logPixels = 100;
  setup.paper = {300, 600};
  setup.offset = {20, 15};
  return setup;
}

int abortCalls = 0;
int stopAtCall = 0;  // 0: never
BOOL CountingAbort(HDC, int) {
  ++abortCalls;
  return stopAtCall == 0 || abortCalls < stopAtCall ? TRUE : FALSE;
}

LPCSTR AsInData(AbortProc procedure) {
  return reinterpret_cast<LPCSTR>(reinterpret_cast<FARPROC>(procedure));
}

// Marks at both ends of every band, in colours the PDF must keep exactly.
void DrawMarks(HDC printer) {
  const struct {
    RECT box;
    COLORREF colour;
  } marks[] = {
      {{0, 0, 5, 5}, RGB(0, 0, 0)},            // the printable area's corner
      {{100, 250, 160, 262}, RGB(255, 0, 0)},  // across the first band edge (row 256)
      {{40, 500, 41, 501}, RGB(0, 191, 0)},    // one dot in the third band
      {{255, 565, 260, 570}, RGB(0, 0, 255)},  // the printable area's far corner
  };
  for (const auto& m : marks) {
    HBRUSH brush = CreateSolidBrush(m.colour);
    FillRect(printer, &m.box, brush);
    DeleteObject(brush);
  }
}

Surface ExpectedPaper(const platform::gdi::PrinterSetup& setup) {
  Surface paper(setup.paper.x, setup.paper.y, 0xFFFFFF);
  auto fill = [&](RECT r, platform::gdi::Pixel p) {
    for (LONG y = r.top; y < r.bottom; ++y)
      for (LONG x = r.left; x < r.right; ++x) paper.At(x + setup.offset.x, y + setup.offset.y) = p;
  };
  fill({0, 0, 5, 5}, 0x000000);
  fill({100, 250, 160, 262}, 0xFF0000);
  fill({40, 500, 41, 501}, 0x00BF00);
  fill({255, 565, 260, 570}, 0x0000FF);
  return paper;
}

HDC PdfPrinter(const std::string& path) {
  return platform::gdi::CreatePrinterJobDC(
      SmallPage(), std::make_unique<platform::printing::PdfFileSink>(path, SmallPage()));
}

class PdfFileJob : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!test_support::PopplerInstalled())
      GTEST_SKIP() << "pdfinfo and pdftoppm are not installed (scripts/setup.sh installs them)";
    abortCalls = 0;
    stopAtCall = 0;
  }
  size_t FilesInFolder() const {
    size_t count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder.Path()))
      ++count;
    return count;
  }
  ScratchFolder folder;
};

TEST_F(PdfFileJob, ThePageComesBackDotForDotAtThePrintersResolution) {
  const std::string path = folder.File("table.pdf");
  HDC printer = PdfPrinter(path);
  ASSERT_NE(printer, nullptr);
  Escape(printer, SETABORTPROC, 0, AsInData(CountingAbort), nullptr);
  ASSERT_GT(Escape(printer, STARTDOC, 9, "Ovametric", nullptr), 0);
  DrawMarks(printer);
  ASSERT_GT(Escape(printer, NEWFRAME, 0, nullptr, nullptr), 0);
  EXPECT_GE(abortCalls, 3) << "the abort procedure is asked while the bands go out";
  EXPECT_FALSE(std::filesystem::exists(path)) << "the file appears only when the job ends";
  ASSERT_GT(Escape(printer, ENDDOC, 0, nullptr, nullptr), 0);
  DeleteDC(printer);
  EXPECT_EQ(FilesInFolder(), 1u) << "no temporary file is left beside it";
  struct stat file {};
  ASSERT_EQ(::stat(path.c_str(), &file), 0);
  const mode_t mask = ::umask(0);
  ::umask(mask);
  EXPECT_EQ(file.st_mode & 0777, 0666 & ~mask) << "a file as the user's new files are";

  const test_support::PdfFacts facts = test_support::ReadPdfFacts(path);
  ASSERT_TRUE(facts.valid);
  EXPECT_EQ(facts.pages, 1);
  EXPECT_NEAR(facts.widthPt, 216.0, 0.01);  // 3 inches
  EXPECT_NEAR(facts.heightPt, 432.0, 0.01);
  EXPECT_EQ(facts.title, "Ovametric");
  Surface rendered;
  ASSERT_TRUE(test_support::RenderPdfPage(path, 1, 100, &rendered));
  const Surface expected = ExpectedPaper(SmallPage());
  ASSERT_EQ(rendered.width, expected.width);
  ASSERT_EQ(rendered.height, expected.height);
  int wrong = 0;
  for (int y = 0; y < expected.height; ++y)
    for (int x = 0; x < expected.width; ++x) {
      if (rendered.At(x, y) != expected.At(x, y) && wrong++ < 12)
        ADD_FAILURE() << x << "," << y << " " << std::hex << rendered.At(x, y) << " expected "
                      << expected.At(x, y);
    }
  EXPECT_EQ(wrong, 0);
}

TEST_F(PdfFileJob, AJobStoppedOrFailedLeavesNothingAndKeepsTheOlderFile) {
  const std::string path = folder.Write("table.pdf", "an older file");
  struct Case {
    const char* what;
    int stopAt;    // the abort procedure's call that answers FALSE
    int expected;  // NEWFRAME's answer
  } cases[] = {
      {"stopped before the page", 1, SP_APPABORT},
      {"stopped after the first band", 2, SP_APPABORT},
      {"stopped before the page is closed", 4, SP_APPABORT},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    abortCalls = 0;
    stopAtCall = c.stopAt;
    HDC printer = PdfPrinter(path);
    Escape(printer, SETABORTPROC, 0, AsInData(CountingAbort), nullptr);
    ASSERT_GT(Escape(printer, STARTDOC, 9, "Ovametric", nullptr), 0);
    DrawMarks(printer);
    EXPECT_EQ(Escape(printer, NEWFRAME, 0, nullptr, nullptr), c.expected);
    EXPECT_EQ(abortCalls, c.stopAt);
    EXPECT_LT(Escape(printer, ENDDOC, 0, nullptr, nullptr), 0);
    DeleteDC(printer);
    EXPECT_EQ(FilesInFolder(), 1u);
    EXPECT_EQ(folder.Read("table.pdf"), "an older file");
  }
  // ABORTDOC after a page, and a context deleted with its document open.
  for (bool abortEscape : {true, false}) {
    HDC printer = PdfPrinter(path);
    Escape(printer, STARTDOC, 9, "Ovametric", nullptr);
    ASSERT_GT(Escape(printer, NEWFRAME, 0, nullptr, nullptr), 0);
    if (abortEscape) {
      EXPECT_GT(Escape(printer, ABORTDOC, 0, nullptr, nullptr), 0);
    }
    DeleteDC(printer);
    EXPECT_EQ(FilesInFolder(), 1u);
    EXPECT_EQ(folder.Read("table.pdf"), "an older file");
  }
}

TEST_F(PdfFileJob, AFileThatCannotBeMadeFailsTheStartOfTheDocument) {
  HDC printer = PdfPrinter(folder.File("missing-folder/table.pdf"));
  EXPECT_LT(Escape(printer, STARTDOC, 9, "Ovametric", nullptr), 0);
  DeleteDC(printer);
  EXPECT_EQ(FilesInFolder(), 0u);
}

}  // namespace
