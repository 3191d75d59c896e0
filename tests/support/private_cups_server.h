// A CUPS scheduler of the test's own: cupsd started on a socket in a fresh folder, with printers
// whose device writes each job to a file, and CUPS_SERVER pointing the process (and the CUPS
// tools it runs) at it until the server is stopped. It runs only as root, as in CI.
#pragma once

#include <sys/types.h>

#include <string>

namespace test_support {

class PrivateCupsServer {
 public:
  PrivateCupsServer() = default;
  ~PrivateCupsServer();
  PrivateCupsServer(const PrivateCupsServer&) = delete;
  PrivateCupsServer& operator=(const PrivateCupsServer&) = delete;

  // False with the reason when the server cannot be had here.
  bool Start(std::string* reason);
  // A raw queue whose jobs land in `outputFile`; the default destination when asked.
  bool AddPrinter(const std::string& name, const std::string& outputFile, bool makeDefault);
  // Runs a CUPS tool's command line against this server; true when it exits with 0.
  bool Tool(const std::string& commandLine) const;
  // Its standard output.
  std::string ToolOutput(const std::string& commandLine) const;
  // Waits (up to 20 s) until `name` has no pending job and `completed` jobs finished.
  bool WaitForCompletedJobs(const std::string& name, int completed) const;
  // Jobs of `name` in any state.
  int JobCount(const std::string& name) const;
  const std::string& Folder() const { return folder_; }

 private:
  std::string folder_;
  std::string socket_;
  pid_t pid_ = 0;
  std::string savedServer_;
  bool hadServer_ = false;
};

}  // namespace test_support
