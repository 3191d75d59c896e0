// Printing through a real CUPS scheduler started for the test: the printers and their states as
// the server lists them, a page that reaches the queue as a one-page PDF job and comes out of the
// printer's device, and a stopped printer or an aborted page that submits nothing.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "platform/gdi/gdi.h"
#include "platform/printing/job_sinks.h"
#include "platform/printing/printers.h"
#include "tests/support/pdf_pages.h"
#include "tests/support/private_cups_server.h"

namespace {

using platform::printing::PrinterDestination;

// Prints through the real CUPS client path against a private server, and once against none and
// once against a silent one. The fixture starts a server with two queues whose devices are files,
// so a test can follow a page from the device context through the job sink and the queue to the
// PDF the device received. The tests change queue states with the server's own command-line tools
// and then ask the printing code what it sees. GoogleTest makes a new fixture for each test, so
// neither jobs nor stopped queues carry over. The last two tests need no fixture: they point
// CUPS_SERVER elsewhere and put it back.
class CupsJob : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string reason;
    // A skip or a failed ASSERT in SetUp keeps the test body from running, so the tests can rely
    // on both queues being there.
    if (!server.Start(&reason))
      GTEST_SKIP() << "no private CUPS server: " << reason;
    office = server.Folder() + "/out/office.pdf";
    ASSERT_TRUE(server.AddPrinter("Office", office, true));
    ASSERT_TRUE(server.AddPrinter("Basement", server.Folder() + "/out/basement.pdf", false));
  }
  std::string Read(const std::string& path) const {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }
  test_support::PrivateCupsServer server;
  std::string office;
};

// The result points into `list`, so it is good only as long as that vector lives and is unchanged;
// null when no printer has the name.
const PrinterDestination* Named(const std::vector<PrinterDestination>& list, const char* name) {
  for (const PrinterDestination& d : list)
    if (d.name == name)
      return &d;
  return nullptr;
}

// An abort procedure that answers FALSE the first time it is asked, which cancels the page.
BOOL StopAtOnce(HDC, int) {
  return FALSE;
}

TEST_F(CupsJob, ThePrintersAndTheirStatesComeFromTheServer) {
  ASSERT_TRUE(server.Tool("cupsdisable Basement"));
  const auto list = platform::printing::ListPrinterDestinations();
  ASSERT_EQ(list.size(), 2u);
  const PrinterDestination* officeQueue = Named(list, "Office");
  const PrinterDestination* basement = Named(list, "Basement");
  ASSERT_NE(officeQueue, nullptr);
  ASSERT_NE(basement, nullptr);
  EXPECT_TRUE(officeQueue->isDefault);
  EXPECT_FALSE(basement->isDefault);
  EXPECT_EQ(platform::printing::StateText(*officeQueue), "Idle");
  EXPECT_EQ(platform::printing::StateText(*basement), "Stopped");
  ASSERT_TRUE(server.Tool("cupsreject Office"));
  EXPECT_EQ(platform::printing::StateText(
                *Named(platform::printing::ListPrinterDestinations(), "Office")),
            "Not accepting jobs");
  // A queue without resolution or paper of its own prints at 300 dpi on the locale's paper.
  const platform::gdi::PrinterSetup setup = platform::printing::SetupForDestination("Office");
  EXPECT_EQ(setup.logPixels, 300);
  // Paper width in dots at 300 dpi: A4 is 210 mm, about 8.27 inches, so 2480; Letter is 8.5
  // inches, so 2550.
  EXPECT_TRUE(setup.paper.x == 2480 || setup.paper.x == 2550) << setup.paper.x;
}

TEST_F(CupsJob, APageReachesTheQueueAndComesOutAsAOnePagePdf) {
  const platform::gdi::PrinterSetup setup = platform::printing::SetupForDestination("Office");
  HDC printer = platform::gdi::CreatePrinterJobDC(
      setup, std::make_unique<platform::printing::CupsJobSink>("Office", setup));
  ASSERT_NE(printer, nullptr);
  // 9 is the length of the title "Ovametric", which the finished PDF must carry.
  ASSERT_GT(Escape(printer, STARTDOC, 9, "Ovametric", nullptr), 0);
  // Right and bottom are exclusive: the mark covers columns 100 to 399 and rows 100 to 129. The
  // pixel checks at the end look at both of those corners and at the dots just outside them.
  const RECT mark = {100, 100, 400, 130};
  FillRect(printer, &mark, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  ASSERT_GT(Escape(printer, NEWFRAME, 0, nullptr, nullptr), 0);
  ASSERT_GT(Escape(printer, ENDDOC, 0, nullptr, nullptr), 0);
  DeleteDC(printer);
  // ENDDOC only hands the job over; the scheduler prints it in its own time, so the device's file
  // is not read before the job counts as completed.
  ASSERT_TRUE(server.WaitForCompletedJobs("Office", 1));
  // The server is new for this test, so its first job has number 1.
  EXPECT_NE(server.ToolOutput("lpstat -W completed -l -o Office").find("Office-1"),
            std::string::npos);
  ASSERT_EQ(Read(office).rfind("%PDF-", 0), 0u) << "the device got the PDF as it was made";
  const test_support::PdfFacts facts = test_support::ReadPdfFacts(office);
  EXPECT_EQ(facts.pages, 1);
  EXPECT_EQ(facts.title, "Ovametric");
  platform::gdi::Surface page;
  // Rendering at the printer's own resolution makes one pixel of one printer dot, so the page size
  // and the mark can be compared without scaling.
  ASSERT_TRUE(test_support::RenderPdfPage(office, 1, setup.logPixels, &page));
  EXPECT_EQ(page.width, setup.paper.x);
  EXPECT_EQ(page.height, setup.paper.y);
  // The mark, placed at the printing offset.
  EXPECT_EQ(page.At(setup.offset.x + 100, setup.offset.y + 100), 0x000000u);
  EXPECT_EQ(page.At(setup.offset.x + 399, setup.offset.y + 129), 0x000000u);
  EXPECT_EQ(page.At(setup.offset.x + 99, setup.offset.y + 100), 0xFFFFFFu);
  EXPECT_EQ(page.At(setup.offset.x + 400, setup.offset.y + 129), 0xFFFFFFu);
}

TEST_F(CupsJob, AStoppedPrinterOrAnAbortedPageSubmitsNothing) {
  const platform::gdi::PrinterSetup setup = platform::printing::SetupForDestination("Office");
  // Stopped: the document does not start.
  ASSERT_TRUE(server.Tool("cupsdisable Office"));
  HDC printer = platform::gdi::CreatePrinterJobDC(
      setup, std::make_unique<platform::printing::CupsJobSink>("Office", setup));
  EXPECT_LT(Escape(printer, STARTDOC, 9, "Ovametric", nullptr), 0);
  DeleteDC(printer);
  // Running again, but the abort procedure stops the page.
  ASSERT_TRUE(server.Tool("cupsenable Office"));
  printer = platform::gdi::CreatePrinterJobDC(
      setup, std::make_unique<platform::printing::CupsJobSink>("Office", setup));
  // Escape takes its input as an LPCSTR, so the procedure's address is cast by way of FARPROC.
  Escape(printer, SETABORTPROC, 0, reinterpret_cast<LPCSTR>(reinterpret_cast<FARPROC>(&StopAtOnce)),
         nullptr);
  ASSERT_GT(Escape(printer, STARTDOC, 9, "Ovametric", nullptr), 0);
  // The document has started by now; it is the page that is refused, once the abort procedure has
  // answered FALSE.
  EXPECT_EQ(Escape(printer, NEWFRAME, 0, nullptr, nullptr), SP_APPABORT);
  // The context goes away without ENDDOC or ABORTDOC, and that must not submit the unfinished
  // document either.
  DeleteDC(printer);
  EXPECT_EQ(server.JobCount("Office"), 0);
  // The device creates its file only when a job is printed, so a missing file shows that nothing
  // came through.
  EXPECT_FALSE(std::ifstream(office).good());
}

TEST(CupsPrinters, NoneWhenNoServerAnswers) {
  const char* saved = std::getenv("CUPS_SERVER");
  // Copied because setenv may invalidate the string getenv returned; `saved` itself is later used
  // only to tell a variable that was set from one that was not.
  const std::string keep = saved != nullptr ? saved : "";
  ::setenv("CUPS_SERVER", "/nonexistent/ovametric/cups.sock", 1);
  EXPECT_TRUE(platform::printing::ListPrinterDestinations().empty());
  std::string why;
  EXPECT_FALSE(platform::printing::DestinationReady("Office", &why));
  EXPECT_FALSE(why.empty());
  if (saved != nullptr)
    ::setenv("CUPS_SERVER", keep.c_str(), 1);
  else
    ::unsetenv("CUPS_SERVER");
}

// A server that takes the connection and never answers: the list comes back empty after the
// time limit instead of hanging the print dialog.
TEST(CupsPrinters, NoneWhenTheServerNeverAnswers) {
  // An array and not a pointer to a literal, as mkdtemp writes the folder's name over the six X's.
  char folder[] = "/tmp/ovametric-silent-XXXXXX";
  ASSERT_NE(::mkdtemp(folder), nullptr);
  const std::string socketPath = std::string(folder) + "/cups.sock";
  const int listener = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // The address starts zeroed and the copy stops one byte short of the field, so the path stays
  // terminated.
  std::strncpy(address.sun_path, socketPath.c_str(), sizeof address.sun_path - 1);
  ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  ASSERT_EQ(::listen(listener, 4), 0);  // connections wait in the backlog, unanswered
  const char* saved = std::getenv("CUPS_SERVER");
  const std::string keep = saved != nullptr ? saved : "";
  ::setenv("CUPS_SERVER", socketPath.c_str(), 1);
  EXPECT_TRUE(platform::printing::ListPrinterDestinations().empty());
  std::string why;
  EXPECT_FALSE(platform::printing::DestinationReady("Office", &why));
  if (saved != nullptr)
    ::setenv("CUPS_SERVER", keep.c_str(), 1);
  else
    ::unsetenv("CUPS_SERVER");
  ::close(listener);
  // Closing a Unix socket leaves its name in the file system, so the socket is removed together
  // with the folder.
  std::filesystem::remove_all(folder);
}

}  // namespace
