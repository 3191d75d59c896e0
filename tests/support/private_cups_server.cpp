/*
 * Runs a scheduler private to one test. Start builds a folder with the configuration, links to the
 * installed CUPS programs and a backend of its own, forks cupsd, and points CUPS_SERVER at the
 * socket once it accepts connections. The printer and job methods run command-line tools that
 * inherit this variable, so they need a successful Start first. The variable belongs to the whole
 * process, so two such servers must not be in use at once.
 */
#include "tests/support/private_cups_server.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "tests/support/child_process.h"

namespace test_support {

namespace {

constexpr char kCupsd[] = "/usr/sbin/cupsd";
constexpr char kCupsLibFolder[] = "/usr/lib/cups";

// The device of the test's printers: copies the job to the file its URI names.
constexpr char kBackend[] = R"(#!/bin/sh
if [ $# -eq 0 ]; then echo 'file tofile "Unknown" "Writes each job to a file"'; exit 0; fi
out="${DEVICE_URI#tofile:}"
if [ -n "$6" ]; then cat "$6" > "$out"; else cat > "$out"; fi
)";

bool CanConnect(const std::string& path) {
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0)
    return false;
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // The address starts zeroed and the last byte is left alone, so the path stays terminated.
  std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
  const bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  ::close(fd);
  return ok;
}

// Sets the mode with chmod, so the result does not depend on the umask; the backend script needs
// its execute bits. The inner block closes the stream first.
bool WriteFile(const std::string& path, const std::string& text, mode_t mode) {
  {
    std::ofstream out(path);
    out << text;
    if (!out)
      return false;
  }
  return ::chmod(path.c_str(), mode) == 0;
}

}  // namespace

PrivateCupsServer::~PrivateCupsServer() {
  // Start leaves 0 here for a scheduler already reaped and -1 after a failed fork. Neither may
  // reach kill, where -1 would signal every process within reach. Waiting for the end comes before
  // the folder is removed, as cupsd still writes there.
  if (pid_ > 0) {
    ::kill(pid_, SIGTERM);
    int status = 0;
    ::waitpid(pid_, &status, 0);
  }
  if (hadServer_)
    ::setenv("CUPS_SERVER", savedServer_.c_str(), 1);
  else if (!socket_.empty())
    ::unsetenv("CUPS_SERVER");
  if (!folder_.empty()) {
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }
}

bool PrivateCupsServer::Start(std::string* reason) {
  if (::access(kCupsd, X_OK) != 0) {
    *reason = "cupsd is not installed (scripts/setup.sh installs the cups package)";
    return false;
  }
  if (::geteuid() != 0) {
    *reason = "a private cupsd runs its printer devices as the lp user, which only root can do";
    return false;
  }
  char pattern[] = "/tmp/ovametric-cups-XXXXXX";
  if (::mkdtemp(pattern) == nullptr) {
    *reason = "no folder for the server";
    return false;
  }
  // Stored at once, so that the destructor removes the folder when a later step fails. mkdtemp
  // makes it private to its owner; the wider mode lets the lp user pass through.
  folder_ = pattern;
  ::chmod(folder_.c_str(), 0755);
  for (const char* sub : {"spool", "cache", "state", "log", "bin", "bin/backend"})
    std::filesystem::create_directories(folder_ + "/" + sub);
  // The backend runs as lp, not as root, and creates the job files here, hence the open mode.
  std::filesystem::create_directories(folder_ + "/out");
  ::chmod((folder_ + "/out").c_str(), 0777);
  // The scheduler's helpers, filters and daemons from the installed CUPS, the backend our own.
  if (DIR* dir = ::opendir(kCupsLibFolder)) {
    while (dirent* entry = ::readdir(dir)) {
      const std::string name = entry->d_name;
      // "backend" already exists in bin as a real folder, which holds the test's own script.
      if (name == "." || name == ".." || name == "backend")
        continue;
      std::error_code ignored;
      std::filesystem::create_symlink(std::string(kCupsLibFolder) + "/" + name,
                                      folder_ + "/bin/" + name, ignored);
    }
    ::closedir(dir);
  }
  socket_ = folder_ + "/cups.sock";
  const bool written =
      WriteFile(folder_ + "/bin/backend/tofile", kBackend, 0755) &&
      WriteFile(folder_ + "/cupsd.conf",
                "Listen " + socket_ +
                    "\nLogLevel warn\nBrowsing No\nWebInterface No\n"
                    "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                    "<Policy default>\n  <Limit All>\n    Order deny,allow\n  </Limit>\n"
                    "</Policy>\n",
                0644) &&
      WriteFile(folder_ + "/cups-files.conf",
                "ServerRoot " + folder_ + "\nServerBin " + folder_ + "/bin\nRequestRoot " +
                    folder_ + "/spool\nTempDir " + folder_ + "/spool\nCacheDir " + folder_ +
                    "/cache\nStateDir " + folder_ + "/state\nErrorLog " + folder_ +
                    "/log/error_log\nAccessLog " + folder_ + "/log/access_log\nPageLog " + folder_ +
                    "/log/page_log\nUser lp\nGroup lp\n",
                0644);
  if (!written) {
    *reason = "cannot write the server's configuration";
    return false;
  }
  // Both paths are built before the fork, so the child has no memory to allocate between fork and
  // exec, which matters if the test has other threads.
  const std::string conf = folder_ + "/cupsd.conf";
  const std::string files = folder_ + "/cups-files.conf";
  pid_ = ::fork();
  // The child asks for SIGTERM when its parent dies, so a crashed test leaves no scheduler
  // running. The -f option keeps cupsd in the foreground, so pid_ remains the scheduler's own id;
  // 127 reports a failed exec.
  if (pid_ == 0) {
    ::prctl(PR_SET_PDEATHSIG, SIGTERM);
    const int null = ::open("/dev/null", O_RDWR);
    ::dup2(null, STDIN_FILENO);
    ::dup2(null, STDOUT_FILENO);
    ::dup2(null, STDERR_FILENO);
    ::execl(kCupsd, "cupsd", "-f", "-c", conf.c_str(), "-s", files.c_str(),
            static_cast<char*>(nullptr));
    ::_exit(127);
  }
  if (pid_ < 0) {
    *reason = "cannot start cupsd";
    return false;
  }
  // Up to 200 rounds with 50 ms of sleep, about 10 s. A child that has ended is noticed early and
  // reaped here, so pid_ goes back to 0 to keep the destructor from signalling an id that may be
  // reused.
  for (int i = 0; i < 200 && !CanConnect(socket_); ++i) {
    int status = 0;
    if (::waitpid(pid_, &status, WNOHANG) == pid_) {
      pid_ = 0;
      *reason = "cupsd ended at once (see its error_log)";
      return false;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  if (!CanConnect(socket_)) {
    *reason = "cupsd does not answer on its socket";
    return false;
  }
  // The old value is copied before setenv replaces it, because the pointer from getenv may not
  // outlive that call.
  if (const char* server = std::getenv("CUPS_SERVER")) {
    hadServer_ = true;
    savedServer_ = server;
  }
  ::setenv("CUPS_SERVER", socket_.c_str(), 1);
  return true;
}

bool PrivateCupsServer::AddPrinter(const std::string& name, const std::string& outputFile,
                                   bool makeDefault) {
  // CUPS picks the backend by the scheme of the URI, here the script named tofile, which strips
  // "tofile:" to get the file name. After -p, -E enables the queue and makes it accept jobs; in
  // front it would ask for encryption. Both strings enter the shell line unquoted, so they must
  // not hold spaces or shell characters.
  if (!Tool("lpadmin -p " + name + " -v tofile:" + outputFile + " -E"))
    return false;
  return !makeDefault || Tool("lpadmin -d " + name);
}

bool PrivateCupsServer::Tool(const std::string& commandLine) const {
  return std::system((commandLine + " >/dev/null 2>&1").c_str()) == 0;
}

std::string PrivateCupsServer::ToolOutput(const std::string& commandLine) const {
  return Shell(commandLine + " 2>/dev/null");
}

namespace {

int Lines(const std::string& text) {
  int count = 0;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) count += !line.empty();
  return count;
}

}  // namespace

bool PrivateCupsServer::WaitForCompletedJobs(const std::string& name, int completed) const {
  for (int i = 0; i < 400; ++i) {
    // The number is the queue's total, not the jobs since the last wait: after two finished jobs,
    // waiting for a third means passing 3. The match is exact, so a larger total does not count as
    // done.
    if (Lines(ToolOutput("lpstat -o " + name)) == 0 &&
        Lines(ToolOutput("lpstat -W completed -o " + name)) == completed)
      return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return false;
}

int PrivateCupsServer::JobCount(const std::string& name) const {
  return Lines(ToolOutput("lpstat -W all -o " + name));
}

}  // namespace test_support
