// A shell in tmux for tests that type at a real terminal: a tmux server of the test's own, one
// window holding a shell as a new user has it (ova on its path, none of our settings), and what
// the test reads back (the pane's text, tmux's formats).
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace test_support {

// The lines of a text, without the empty ones at its end.
std::vector<std::string> Lines(const std::string& text);

class TmuxShell {
 public:
  // A server of its own on a socket of its own named after the test process and `name`, so that
  // one run never meets another's.
  explicit TmuxShell(const std::string& name);
  ~TmuxShell();
  TmuxShell(const TmuxShell&) = delete;
  TmuxShell& operator=(const TmuxShell&) = delete;

  static bool Installed();
  // Opens the shell in a window of `columns` x `rows` with `programFolder` first on its path;
  // false when no prompt came within 10 s.
  bool Start(const std::string& programFolder, int columns, int rows);

  // tmux with `arguments`, on this server.
  std::string Command(const std::string& arguments) const;
  std::string Pane() const;
  std::string Format(const std::string& format) const;
  void Type(const std::string& keys) const;
  void Resize(int columns, int rows) const;

 private:
  std::filesystem::path socket_;
};

}  // namespace test_support
