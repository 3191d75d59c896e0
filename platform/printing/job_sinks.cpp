// PDF files and CUPS jobs made from printed pages.
#include "platform/printing/job_sinks.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

#include "platform/printing/printers.h"
#include "platform/trace.h"

namespace platform::printing {

namespace {

// Makes an empty file from `pattern` (ending in XXXXXX and `suffixLength` more characters); the
// user's own file gets the permissions a new file of the user gets, a spool file only the
// user's. Its path, or "" when it cannot be made.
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

// Forces the file's data to disk ahead of the rename, so that a crash soon after does not leave
// the final name on an incomplete file.
bool SyncFile(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0)
    return false;
  const bool ok = ::fsync(fd) == 0;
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

bool WritePage(PdfWriter& writer, const gdi::Surface& page, const gdi::PrinterSetup& setup,
               gdi::PageProgress& progress) {
  // Not passed on: a stopped page and a failed one both come back as false.
  bool stopped = false;
  return writer.AddPage(page, PdfPage{setup.paper, setup.offset, setup.logPixels}, AskProgress,
                        &progress, &stopped);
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
}

bool PdfFileSink::StartDocument(const std::string& name) {
  AbortDocument();
  name_ = name;
  // Beside the file, so that the rename that puts it in place stays on one file system.
  const size_t slash = path_.rfind('/');
  // "out.pdf" gives the pattern "./.out.pdf.XXXXXX"; for "/out.pdf" the folder is empty and the
  // pattern is "/.out.pdf.XXXXXX".
  const std::string folder = slash == std::string::npos ? "." : path_.substr(0, slash);
  const std::string base = slash == std::string::npos ? path_ : path_.substr(slash + 1);
  temporary_ = MakeTemporary(folder + "/." + base + ".XXXXXX", 0, Readers::kAsNewFiles);
  std::string error;
  if (temporary_.empty() || !writer_.Open(temporary_, name, &error)) {
    RemoveTemporary(&temporary_);
    trace::Line({"job", "file", path_, "failed"});
    return false;
  }
  return true;
}

bool PdfFileSink::Page(const gdi::Surface& page, int, gdi::PageProgress& progress) {
  return WritePage(writer_, page, setup_, progress);
}

bool PdfFileSink::EndDocument() {
  // The order matters: Close finishes the PDF, the sync puts it on disk, and only then does rename
  // replace any file at path_. The first failure skips the rest.
  const bool ok =
      writer_.Close() && SyncFile(temporary_) && ::rename(temporary_.c_str(), path_.c_str()) == 0;
  // After the rename the temporary name is gone, so RemoveTemporary must find nothing to do.
  if (ok)
    temporary_.clear();
  RemoveTemporary(&temporary_);
  trace::Line({"job", "file", path_, ok ? "written" : "failed"});
  return ok;
}

void PdfFileSink::AbortDocument() {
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

bool CupsJobSink::Page(const gdi::Surface& page, int, gdi::PageProgress& progress) {
  return WritePage(writer_, page, setup_, progress);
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
