// Printing into a PDF file: the page comes back dot for dot when the PDF is rendered at the
// printer's resolution, the file appears only when the job ends, and an aborted or failed job
// leaves nothing behind (an older file of the same name stays as it was). A name that stands for
// a device or a FIFO is written into and stays what it was; one that stands for something else
// is refused.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>

#include "platform/base/trace.h"
#include "platform/gdi/gdi.h"
#include "platform/printing/job_sinks.h"
#include "tests/platform/host/private_mounts.h"
#include "tests/platform/scratch_folder.h"
#include "tests/support/pdf_pages.h"
#include "tests/support/trace_file.h"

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

// What a name is, as `stat` of the entry itself tells: its type, device numbers or permission
// bits, and for a link what it names.
std::string NodeOf(const std::string& path) {
  struct stat node {};
  if (::lstat(path.c_str(), &node) != 0)
    return "none";
  std::ostringstream text;
  if (S_ISCHR(node.st_mode)) {
    text << "chr " << major(node.st_rdev) << "," << minor(node.st_rdev);
  } else if (S_ISFIFO(node.st_mode)) {
    text << "fifo";
  } else if (S_ISSOCK(node.st_mode)) {
    text << "socket";
  } else if (S_ISDIR(node.st_mode)) {
    text << "folder";
  } else if (S_ISLNK(node.st_mode)) {
    text << "link to " << std::filesystem::read_symlink(path).string();
  } else if (S_ISREG(node.st_mode)) {
    std::ifstream in(path, std::ios::binary);
    std::string head(5, '\0');
    in.read(head.data(), 5);
    text << "file " << std::oct << (node.st_mode & 0777) << (head == "%PDF-" ? " pdf" : " other");
  }
  return text.str();
}

bool IsWholePdf(const std::string& bytes) {
  return bytes.rfind("%PDF-", 0) == 0 && bytes.size() > 6 &&
         bytes.substr(bytes.size() - 6) == "%%EOF\n";
}

// A reader of the FIFO at `path` in a process of its own, there before the job starts (its end
// is opened here, before the fork), which keeps what it reads in `into` once a writer has come
// and gone.
pid_t StartFifoReader(const std::string& path, const std::string& into) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  const pid_t reader = ::fork();
  if (reader == 0) {
    std::string got;
    char buffer[8192];
    for (int idle = 0; idle < 3000;) {  // 30 s without a writer at most
      const ssize_t n = ::read(fd, buffer, sizeof buffer);
      if (n > 0) {
        got.append(buffer, static_cast<size_t>(n));
        continue;
      }
      if (n == 0 && !got.empty())
        break;  // the writer came and went
      pollfd ready{fd, POLLIN, 0};
      if (::poll(&ready, 1, 10) == 0 || n == 0)
        ++idle;
    }
    std::ofstream(into, std::ios::binary) << got;
    ::_exit(0);
  }
  ::close(fd);
  return reader;
}

// Prints one page to `path` and says how each step went and what the trace said of the job.
std::string PrintedTo(const std::string& path, const test_support::TraceFile& trace) {
  HDC printer = PdfPrinter(path);
  const bool started = Escape(printer, STARTDOC, 9, "Ovametric", nullptr) > 0;
  bool ended = false;
  if (started && Escape(printer, NEWFRAME, 0, nullptr, nullptr) > 0)
    ended = Escape(printer, ENDDOC, 0, nullptr, nullptr) > 0;
  DeleteDC(printer);
  std::string outcome =
      std::string(started ? "started" : "not started") + (ended ? ", ended" : ", not ended");
  const auto lines = trace.Lines("job");
  if (!lines.empty()) {
    for (size_t i = 3; i < lines.back().size(); ++i) outcome += ", " + lines.back()[i];
  }
  return outcome;
}

// Every kind of thing a print-to-file name can stand for, made on a tmpfs of a private mount
// namespace, so that the device nodes are the test's own: after printing to each, the node is
// still what it was, and what could not be written to says why.
TEST(PrintToFileTargets, NodesStayWhatTheyAreAndRefusalsSayWhy) {
  const hosttest::IsolatedRun run = hosttest::RunWithPrivateMounts([](const std::string& scratch) {
    const std::string t = scratch + "/t";
    hosttest::MountOrSkip("tmpfs", t, "tmpfs", 0, "size=16m,mode=0755");
    if (::mknod((t + "/null").c_str(), S_IFCHR | 0666, makedev(1, 3)) != 0 ||
        ::mknod((t + "/full").c_str(), S_IFCHR | 0666, makedev(1, 7)) != 0)
      throw hosttest::Skip{std::string("cannot make device nodes: ") + std::strerror(errno)};
    ::mkfifo((t + "/fifo-read").c_str(), 0600);
    ::mkfifo((t + "/fifo-alone").c_str(), 0600);
    const int listener = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, (t + "/socket").c_str(), sizeof address.sun_path - 1);
    ::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address);
    std::filesystem::create_directory(t + "/folder");
    std::ofstream(t + "/kept.pdf") << "old";
    ::chmod((t + "/kept.pdf").c_str(), 0640);
    ::symlink("kept.pdf", (t + "/link").c_str());
    ::symlink("nothing.pdf", (t + "/dangling").c_str());
    std::ofstream(t + "/private.pdf") << "secret";
    ::chmod((t + "/private.pdf").c_str(), 0600);
    ::setenv("TMPDIR", scratch.c_str(), 1);

    test_support::TraceFile trace;
    std::ostringstream report;
    const pid_t reader = StartFifoReader(t + "/fifo-read", scratch + "/fifo-got");
    for (const char* name : {"null", "full", "fifo-read", "fifo-alone", "socket", "folder", "link",
                             "dangling", "private.pdf"}) {
      const std::string outcome = PrintedTo(t + "/" + name, trace);
      report << name << ": " << outcome << "; " << NodeOf(t + "/" + name) << "\n";
    }
    int status = 0;
    ::waitpid(reader, &status, 0);
    std::ifstream got(scratch + "/fifo-got", std::ios::binary);
    std::ostringstream bytes;
    bytes << got.rdbuf();
    report << "the FIFO's reader got " << (IsWholePdf(bytes.str()) ? "the PDF" : "no PDF") << "\n";
    report << "the link's file: " << NodeOf(t + "/kept.pdf") << "\n";
    // A read-only file of a user who is not root, replaced by that user: the new file is
    // read-only too, and only once it is complete.
    const unsigned user = 4242;
    std::ofstream(t + "/read-only.pdf") << "old";
    ::chmod((t + "/read-only.pdf").c_str(), 0444);
    ::chmod(scratch.c_str(), 0711);  // the way to the tmpfs, for that user
    if (::chown((t + "/read-only.pdf").c_str(), user, user) != 0 || ::chown(t.c_str(), user, user))
      throw hosttest::Skip{std::string("cannot give files away: ") + std::strerror(errno)};
    const pid_t owner = ::fork();
    if (owner == 0) {
      if (::setresgid(user, user, user) != 0 || ::setresuid(user, user, user) != 0)
        ::_exit(2);
      HDC printer = PdfPrinter(t + "/read-only.pdf");
      const bool printed = Escape(printer, STARTDOC, 9, "Ovametric", nullptr) > 0 &&
                           Escape(printer, NEWFRAME, 0, nullptr, nullptr) > 0 &&
                           Escape(printer, ENDDOC, 0, nullptr, nullptr) > 0;
      DeleteDC(printer);
      ::_exit(printed ? 0 : 1);
    }
    ::waitpid(owner, &status, 0);
    report << "read-only.pdf by its owner: exit " << WEXITSTATUS(status) << "; "
           << NodeOf(t + "/read-only.pdf") << "\n";
    size_t entries = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(t)) ++entries;
    report << entries << " entries\n";  // the eleven made above, no temporary left
    ::close(listener);
    return report.str();
  });
  if (run.skipped)
    GTEST_SKIP() << run.output;
  ASSERT_EQ(run.exitCode, 0) << run.output;
  EXPECT_EQ(run.output,
            "null: started, ended, written; chr 1,3\n"
            "full: started, not ended, failed; chr 1,7\n"
            "fifo-read: started, ended, written; fifo\n"
            "fifo-alone: not started, not ended, refused, no program reads the FIFO; fifo\n"
            "socket: not started, not ended, refused, it is a socket; socket\n"
            "folder: not started, not ended, refused, it is a folder; folder\n"
            "link: started, ended, written; link to kept.pdf\n"
            "dangling: not started, not ended, refused, it is a link to nothing; link to "
            "nothing.pdf\n"
            "private.pdf: started, ended, written; file 600 pdf\n"
            "the FIFO's reader got the PDF\n"
            "the link's file: file 640 pdf\n"
            "read-only.pdf by its owner: exit 0; file 444 pdf\n"
            "11 entries\n");
}

}  // namespace
