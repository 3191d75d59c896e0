/*
 * Drives a tmux server by running one tmux command per call through the shell. Command puts the
 * object's socket into each command line, which is what ties the calls to the same server, and
 * Start must have made the session named "shell" before the other methods can address it. The
 * destructor ends the server and with it the shell.
 */
#include "tests/support/tmux_shell.h"

#include <unistd.h>

#include <sstream>

#include "tests/support/child_process.h"

namespace test_support {

// Empty lines in the middle stay, so an index still equals the pane's row: "a\n\nb\n\n" gives "a",
// "" and "b".
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::stringstream split(text);
  std::string line;
  while (std::getline(split, line)) lines.push_back(line);
  while (!lines.empty() && lines.back().empty()) lines.pop_back();
  return lines;
}

TmuxShell::TmuxShell(const std::string& name)
    : socket_(std::filesystem::temp_directory_path() /
              ("ovametric-tmux-" + std::to_string(::getpid()) + "-" + name)) {}

TmuxShell::~TmuxShell() {
  Shell(Command("kill-server") + " 2>/dev/null");
}

bool TmuxShell::Installed() {
  return !Shell("command -v tmux").empty();
}

bool TmuxShell::Start(const std::string& programFolder, int columns, int rows) {
  // env -i drops the test's environment and the bash options skip the startup files, so the prompt
  // stays the "$ " that the wait below looks for.
  const std::string shell = "env -i PATH='" + programFolder +
                            ":/usr/bin:/bin' HOME=/tmp TERM=screen LANG=C.UTF-8 PS1='$ ' bash "
                            "--norc --noprofile";
  Shell(Command("new-session -d -s shell -x " + std::to_string(columns) + " -y " +
                std::to_string(rows) + " \"" + shell + "\""));
  return WaitFor([&] { return Pane().find('$') != std::string::npos; }, 10000);
}

std::string TmuxShell::Command(const std::string& arguments) const {
  // Reading /dev/null as the configuration keeps the user's own tmux settings out.
  return "tmux -S '" + socket_.string() + "' -f /dev/null " + arguments;
}

std::string TmuxShell::Pane() const {
  return Shell(Command("capture-pane -p -t shell"));
}

std::string TmuxShell::Format(const std::string& format) const {
  return Shell(Command("display-message -p -t shell '" + format + "'"));
}

void TmuxShell::Type(const std::string& keys) const {
  // The keys are not quoted here, so the caller quotes text for the shell and leaves key names
  // bare, as in "'ls -l' Enter".
  Shell(Command("send-keys -t shell " + keys));
}

void TmuxShell::Resize(int columns, int rows) const {
  Shell(Command("resize-window -t shell -x " + std::to_string(columns) + " -y " +
                std::to_string(rows)));
}

}  // namespace test_support
