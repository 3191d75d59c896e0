// PDF files and CUPS jobs made from printed pages.
#include "platform/printing/job_sinks.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/base/trace.h"
#include "platform/printing/printers.h"

namespace platform::printing {

namespace {

// How long a FIFO may go without a reader when the document starts, and how long a device or
// FIFO may take no bytes at all before the document fails instead of hanging the window.
constexpr int kReaderWaitMs = 1000;
constexpr int kReaderPollMs = 50;
constexpr int kStalledWriteMs = 10000;

// Makes an empty file from `pattern` (ending in XXXXXX and `suffixLength` more characters); the
// user's own file gets the permissions a new file of the user gets, a spool file (or one that
// takes an old file's permissions when it is finished) only the user's. Its path, or "" when it
// cannot be made.
enum class Readers { kAsNewFiles, kUserOnly };
std::string MakeTemporary(const std::string& pattern, int suffixLength, Readers readers) {
  // mkstemps writes the chosen letters over the X's, so it needs a writable, zero-terminated copy.
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  const int fd = ::mkstemps(name.data(), suffixLength);
  if (fd < 0)
    return {};
  if (readers == Readers::kAsNewFiles) {
    // mkstemps creates the file for its owner alone. The umask can be read only by setting it,
    // hence the pair of calls; a mask of 022 turns 0666 into 0644.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(fd, 0666 & ~mask);
  }
  ::close(fd);
  return name.data();
}

// Opens a device or FIFO target for writing, without creating anything and without blocking: a
// FIFO is given a moment to get its reader. -1 with the reason when it cannot be opened.
int OpenStream(const FileTarget& target, std::string* why) {
  for (int waited = 0;; waited += kReaderPollMs) {
    const int fd = ::open(target.path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC | O_NONBLOCK);
    if (fd >= 0) {
      struct stat now {};
      if (::fstat(fd, &now) == 0 && (S_ISCHR(now.st_mode) || S_ISFIFO(now.st_mode)))
        return fd;
      ::close(fd);
      *why = "it changed while it was opened";
      return -1;
    }
    if (errno == ENXIO && S_ISFIFO(target.info.st_mode) && waited < kReaderWaitMs) {
      ::usleep(kReaderPollMs * 1000);
      continue;
    }
    *why = errno == ENXIO ? "no program reads the FIFO" : std::strerror(errno);
    return -1;
  }
}

// Writes all of `text` into a non-blocking `fd`, waiting while it is full; false when a write
// fails or nothing is taken for kStalledWriteMs.
bool WriteInto(int fd, const char* text, size_t size) {
  while (size > 0) {
    const ssize_t wrote = ::write(fd, text, size);
    if (wrote > 0) {
      text += wrote;
      size -= static_cast<size_t>(wrote);
      continue;
    }
    if (wrote < 0 && errno == EINTR)
      continue;
    if (wrote < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      pollfd ready{fd, POLLOUT, 0};
      const int got = ::poll(&ready, 1, kStalledWriteMs);
      if (got > 0 && (ready.revents & POLLOUT) != 0)
        continue;
      if (got < 0 && errno == EINTR)
        continue;
    }
    return false;
  }
  return true;
}

// Copies the finished document at `path` into the device or FIFO `fd`.
bool CopyInto(const std::string& path, int fd) {
  const int in = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0)
    return false;
  char buffer[65536];
  bool ok = true;
  for (;;) {
    const ssize_t got = ::read(in, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR)
      continue;
    if (got <= 0) {
      ok = got == 0;
      break;
    }
    if (!WriteInto(fd, buffer, static_cast<size_t>(got))) {
      ok = false;
      break;
    }
  }
  ::close(in);
  return ok;
}

// Whether `target` still is what it was when the document started, so that the rename at the
// end never replaces a node that has taken the file's place meanwhile.
bool StillReplaceable(const FileTarget& target) {
  const FileTarget now = ExamineFileTarget(target.path);
  return now.kind == FileTarget::Kind::kAbsent || now.kind == FileTarget::Kind::kRegular;
}

// Flushes the finished file to the disk, giving it first the permissions (and, where allowed,
// the owner) of the file it replaces, `old`: only now, so that a read-only old file does not
// make the new one read-only while it is still being written.
bool FinishFile(const std::string& path, const struct stat* old) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0)
    return false;
  const bool ok = (old == nullptr || KeepModeAndOwner(fd, *old)) && ::fsync(fd) == 0;
  ::close(fd);
  return ok;
}

// An empty path means no file to remove. Clearing it makes a second call harmless and tells
// AbortDocument that no document is open.
void RemoveTemporary(std::string* path) {
  if (!path->empty())
    ::unlink(path->c_str());
  path->clear();
}

// Adapts the GDI's page progress to the writer's callback.
bool AskProgress(void* context) {
  return static_cast<gdi::PageProgress*>(context)->KeepGoing();
}

bool WritePage(PdfWriter& writer, const gdi::Surface& page, const std::vector<gdi::PageText>& texts,
               const gdi::PrinterSetup& setup, gdi::PageProgress& progress) {
  bool stopped = false;
  return writer.AddPage(page, texts, PdfPage{setup.paper, setup.offset, setup.logPixels},
                        AskProgress, &progress, &stopped);
}

std::string TemporaryFolder() {
  const char* folder = std::getenv("TMPDIR");
  // A relative TMPDIR, such as "tmp", is ignored in favour of /tmp.
  return folder != nullptr && folder[0] == '/' ? folder : "/tmp";
}

}  // namespace

PdfFileSink::PdfFileSink(std::string path, const gdi::PrinterSetup& setup)
    : path_(std::move(path)), setup_(setup) {}

PdfFileSink::~PdfFileSink() {
  writer_.Discard();
  RemoveTemporary(&temporary_);
  CloseStream();
}

void PdfFileSink::CloseStream() {
  if (streamFd_ >= 0)
    ::close(streamFd_);
  streamFd_ = -1;
}

bool PdfFileSink::StartDocument(const std::string& name) {
  AbortDocument();
  CloseStream();
  name_ = name;
  target_ = ExamineFileTarget(path_);
  std::string why;
  if (target_.kind == FileTarget::Kind::kStream)
    streamFd_ = OpenStream(target_, &why);
  else if (target_.kind == FileTarget::Kind::kRefused)
    why = target_.reason;
  if (!why.empty()) {
    trace::Line({"job", "file", path_, "refused", why});
    return false;
  }
  if (streamFd_ >= 0) {
    // The document is gathered in a spool file and goes into the device or FIFO whole.
    temporary_ =
        MakeTemporary(TemporaryFolder() + "/ovametric-job-XXXXXX.pdf", 4, Readers::kUserOnly);
  } else {
    // Beside the file (a link's target), so that the rename that puts it in place stays on one
    // file system.
    const std::string& path = target_.path;
    const size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash);
    const std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
    temporary_ = MakeTemporary(
        folder + "/." + base + ".XXXXXX", 0,
        target_.kind == FileTarget::Kind::kRegular ? Readers::kUserOnly : Readers::kAsNewFiles);
  }
  std::string error;
  if (temporary_.empty() || !writer_.Open(temporary_, name, &error)) {
    RemoveTemporary(&temporary_);
    CloseStream();
    trace::Line({"job", "file", path_, "failed"});
    return false;
  }
  return true;
}

bool PdfFileSink::Page(const gdi::Surface& page, const std::vector<gdi::PageText>& texts, int,
                       gdi::PageProgress& progress) {
  return WritePage(writer_, page, texts, setup_, progress);
}

bool PdfFileSink::EndDocument() {
  bool ok = writer_.Close();
  if (streamFd_ >= 0) {
    ok = ok && CopyInto(temporary_, streamFd_);
    CloseStream();
  } else {
    const bool replaces = target_.kind == FileTarget::Kind::kRegular;
    ok = ok && FinishFile(temporary_, replaces ? &target_.info : nullptr) &&
         StillReplaceable(target_) && ::rename(temporary_.c_str(), target_.path.c_str()) == 0;
    if (ok)
      temporary_.clear();
  }
  RemoveTemporary(&temporary_);
  trace::Line({"job", "file", path_, ok ? "written" : "failed"});
  return ok;
}

void PdfFileSink::AbortDocument() {
  CloseStream();
  if (temporary_.empty())
    return;
  writer_.Discard();
  RemoveTemporary(&temporary_);
  trace::Line({"job", "file", path_, "aborted"});
}

CupsJobSink::CupsJobSink(std::string destination, const gdi::PrinterSetup& setup)
    : destination_(std::move(destination)), setup_(setup) {}

CupsJobSink::~CupsJobSink() {
  writer_.Discard();
  RemoveTemporary(&temporary_);
}

bool CupsJobSink::StartDocument(const std::string& name) {
  AbortDocument();
  name_ = name;
  std::string why;
  // Asked before any page is drawn, so a refused printer costs no work and leaves no file.
  if (!DestinationReady(destination_, &why)) {
    trace::Line({"job", "printer", destination_, "refused", why});
    return false;
  }
  // The 4 is the length of ".pdf", which mkstemps leaves in place after the letters.
  temporary_ =
      MakeTemporary(TemporaryFolder() + "/ovametric-job-XXXXXX.pdf", 4, Readers::kUserOnly);
  if (temporary_.empty() || !writer_.Open(temporary_, name, &why)) {
    RemoveTemporary(&temporary_);
    trace::Line({"job", "printer", destination_, "failed", why});
    return false;
  }
  return true;
}

bool CupsJobSink::Page(const gdi::Surface& page, const std::vector<gdi::PageText>& texts, int,
                       gdi::PageProgress& progress) {
  return WritePage(writer_, page, texts, setup_, progress);
}

bool CupsJobSink::EndDocument() {
  // Close gives no reason for a failure, so this text is the one traced when SubmitPdf is not
  // reached.
  std::string error = "the PDF could not be written";
  int job = 0;
  if (writer_.Close())
    job = SubmitPdf(destination_, name_, temporary_, &error);
  // Removed whether or not the job was accepted, so SubmitPdf must be done with the file when it
  // returns.
  RemoveTemporary(&temporary_);
  if (job == 0) {
    trace::Line({"job", "printer", destination_, "failed", error});
    return false;
  }
  trace::Line({"job", "printer", destination_, "submitted", trace::Decimal(job)});
  return true;
}

void CupsJobSink::AbortDocument() {
  // Also the case after EndDocument, which empties temporary_, so a late abort writes no trace
  // line.
  if (temporary_.empty())
    return;
  writer_.Discard();
  RemoveTemporary(&temporary_);
  trace::Line({"job", "printer", destination_, "aborted"});
}

}  // namespace platform::printing
