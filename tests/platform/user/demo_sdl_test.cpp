// The demonstration program started twice under the SDL2 display on a virtual X server: the
// second start is refused and brings the first window back from minimized to the front. A
// screenshot of the real X screen is saved for review in build/tests/screenshots/.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "platform/gdi/surface.h"
#include "tests/support/x_server.h"

namespace fs = std::filesystem;

namespace {

using test_support::FindProgram;
using test_support::ReadXwd;

// Starts an X server and two copies of the demonstration program as child processes and follows
// them through their log files. The first copy starts minimized and waits; the second must be
// turned away, and the first must then log that it was restored and got the focus. WaitFor polls
// those logs, and Child makes sure that no process outlives the test, even when a check returns
// early. The test is skipped where Xvfb is not installed or does not start.
const fs::path kDemo = fs::path(OVAMETRIC_BINARY_DIR) / "tests" / "kova_demo";

// A file that does not exist yet gives an empty string, so a log can be polled before its process
// has created it.
std::string ReadFile(const fs::path& path) {
  std::ifstream in(path);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Checks the condition every 50 ms and once more after the last sleep: a limit of 100 checks at
// about 0, 50 and 100 ms. The time that the condition itself takes is not counted.
bool WaitFor(const std::function<bool()>& condition, int ms) {
  for (int waited = 0; waited < ms; waited += 50) {
    if (condition())
      return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return condition();
}

// A child process with its output in a file; killed (by its own id) if still running at the end.
struct Child {
  // Above zero while there is a process to wait for, and -1 before the start and after it has been
  // reaped.
  pid_t pid = -1;
  // The raw status from waitpid, to be read with WIFEXITED and WEXITSTATUS once the process has
  // been reaped.
  int status = -1;
  // Asks politely first and allows two seconds, then kills. The last waitpid may block, as SIGKILL
  // cannot be ignored, and it keeps a zombie from being left behind.
  ~Child() {
    if (pid > 0 && !Exited(0)) {
      kill(pid, SIGTERM);
      Exited(2000);
      if (pid > 0) {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
      }
    }
  }
  // Waits up to the given time and reaps the process if it has ended; 0 looks once without
  // sleeping. It also answers true when there is no process to wait for.
  bool Exited(int ms) {
    for (int waited = 0;; waited += 20) {
      if (pid <= 0)
        return true;
      if (waitpid(pid, &status, WNOHANG) == pid) {
        // Once reaped, the id may be given to another process, so it is forgotten here and the
        // destructor cannot signal a stranger.
        pid = -1;
        return true;
      }
      if (waited >= ms)
        return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  }
};

// Forks, returns at once in the parent and replaces the child with the program. The program's path
// has to be complete, since execv does not search PATH.
void Spawn(Child* child, const std::vector<std::string>& argv,
           const std::vector<std::string>& environment, const fs::path& output, int keepFd = -1) {
  child->pid = fork();
  if (child->pid != 0)
    return;
  // putenv keeps the pointer instead of copying. That holds here because the strings stay alive in
  // the child until execv copies the environment.
  for (const std::string& e : environment) putenv(const_cast<char*>(e.c_str()));
  // Without the Wayland variable, the program cannot end up on the desktop's own display instead
  // of the virtual X server.
  unsetenv("WAYLAND_DISPLAY");
  const int fd = open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  // Both streams share one open file and so one write position, which keeps output and errors from
  // overwriting each other.
  dup2(fd, 1);
  dup2(fd, 2);
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  // execv finds the end of the arguments by this null pointer.
  args.push_back(nullptr);
  (void)keepFd;
  execv(args[0], args.data());
  // Reached only when execv fails. _exit leaves out the exit handlers and stream buffers copied
  // from the test process, which would otherwise run or be written twice.
  _exit(127);
}

TEST(DemoSdl, SecondStartIsRefusedAndBringsTheFirstWindowBack) {
  const std::string xvfb = FindProgram("Xvfb");
  if (xvfb.empty())
    GTEST_SKIP() << "Xvfb is not installed (scripts/setup.sh installs it from "
                    "scripts/packages/window.txt); the SDL2 display is not tested";
  ASSERT_TRUE(fs::exists(kDemo)) << kDemo;
  const fs::path folder = fs::temp_directory_path() / ("ovametric-sdl-" + std::to_string(getpid()));
  fs::remove_all(folder);
  fs::create_directories(folder / "runtime");
  // Only the owner may enter, as is required of the folder that XDG_RUNTIME_DIR names. Both copies
  // get the same one.
  fs::permissions(folder / "runtime", fs::perms::owner_all);

  // The X server picks a free display number and writes it to the pipe.
  int pipeFds[2];
  ASSERT_EQ(pipe(pipeFds), 0);
  // Declared before the two program copies and so destroyed after them: the X server stays up
  // until its clients are gone.
  Child server;
  server.pid = fork();
  if (server.pid == 0) {
    close(pipeFds[0]);
    const int null = open("/dev/null", O_WRONLY);
    dup2(null, 1);
    dup2(null, 2);
    // The write end stays open across fork and exec, so the server can be told its number and
    // write to it.
    const std::string fd = std::to_string(pipeFds[1]);
    execl(xvfb.c_str(), xvfb.c_str(), "-displayfd", fd.c_str(), "-screen", "0", "800x600x24",
          "-nolisten", "tcp", "-noreset", static_cast<char*>(nullptr));
    _exit(127);
  }
  // The parent has to give up its own write end. Otherwise the read below would never see the end
  // of the pipe if the server died without writing a number.
  close(pipeFds[1]);
  std::string number;
  char c;
  while (read(pipeFds[0], &c, 1) == 1 && c != '\n') number.push_back(c);
  close(pipeFds[0]);
  if (number.empty())
    GTEST_SKIP() << "Xvfb did not start here; the SDL2 display is not tested";
  const std::string display = ":" + number;
  // Under the sanitizers the leak check is left to the in-process tests: what the host's SDL2,
  // X and D-Bus libraries keep for the life of the process is not ours to free.
  const std::vector<std::string> environment = {"DISPLAY=" + display, "OVAMETRIC_DISPLAY=sdl",
                                                "XDG_RUNTIME_DIR=" + (folder / "runtime").string(),
                                                "SDL_AUDIODRIVER=dummy",
                                                "ASAN_OPTIONS=detect_leaks=0"};

  // The wait keeps the first copy running while the second starts and is refused. Its stop then
  // ends it, so the test can also check an orderly exit.
  std::ofstream(folder / "first.txt") << "wait 5000\nstop\n";
  std::ofstream(folder / "second.txt") << "wait 500\nkey Enter\n";
  Child first;
  std::vector<std::string> firstEnv = environment;
  firstEnv.push_back("OVAMETRIC_SCRIPT=" + (folder / "first.txt").string());
  Spawn(&first, {kDemo.string(), "--minimized", "--log"}, firstEnv, folder / "first.log");
  // The second copy must not start before the first is up, or there would be no earlier instance
  // to refuse it.
  ASSERT_TRUE(WaitFor(
      [&] { return ReadFile(folder / "first.log").find("ready") != std::string::npos; }, 10000))
      << ReadFile(folder / "first.log");
  ASSERT_NE(ReadFile(folder / "first.log").find("size 1\n"), std::string::npos)
      << "the first window starts minimized";

  Child second;
  std::vector<std::string> secondEnv = environment;
  secondEnv.push_back("OVAMETRIC_SCRIPT=" + (folder / "second.txt").string());
  Spawn(&second, {kDemo.string(), "--log"}, secondEnv, folder / "second.log");
  // The status is valid only after the process has been reaped, so this has to hold before it is
  // read.
  ASSERT_TRUE(second.Exited(20000)) << ReadFile(folder / "second.log");
  ASSERT_TRUE(WIFEXITED(second.status));
  const std::string secondLog = ReadFile(folder / "second.log");
  EXPECT_EQ(WEXITSTATUS(second.status), 0) << secondLog;
  EXPECT_NE(secondLog.find("refused: a previous instance is running"), std::string::npos)
      << secondLog;
  EXPECT_EQ(secondLog.find("ready"), std::string::npos) << "the second copy makes no window";

  // The first window was restored from minimized and given the focus.
  ASSERT_TRUE(WaitFor(
      [&] {
        const std::string log = ReadFile(folder / "first.log");
        // The search starts from the minimized entry, so a size or focus line logged earlier
        // cannot pass for the restore.
        const size_t minimized = log.find("size 1\n");
        return minimized != std::string::npos &&
               log.find("size 0\n", minimized) != std::string::npos &&
               log.find("focus 1\n", minimized) != std::string::npos;
      },
      5000))
      << ReadFile(folder / "first.log");

  // A picture of the real screen, for review.
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  const std::string xwd = FindProgram("xwd");
  if (!xwd.empty()) {
    const std::string command = "'" + xwd + "' -root -silent -display " + display + " -out '" +
                                (folder / "screen.xwd").string() + "'";
    ASSERT_EQ(std::system(command.c_str()), 0);
    platform::gdi::Surface screen;
    ASSERT_TRUE(ReadXwd((folder / "screen.xwd").string(), &screen));
    // The two counts are of exact colours, white and the grey C0C0C0. They are compared with lower
    // bounds out of 480000 pixels, so the test shows that the window was drawn without fixing its
    // place or each pixel.
    int menuWhite = 0, face = 0;
    for (uint32_t p : screen.pixels) {
      menuWhite += p == 0xFFFFFF ? 1 : 0;
      face += p == 0xC0C0C0 ? 1 : 0;
    }
    EXPECT_GT(menuWhite, 2000) << "the menu bar shows on the X screen";
    EXPECT_GT(face, 20000) << "the grey client area shows on the X screen";
    const fs::path shots = fs::path(OVAMETRIC_BINARY_DIR) / "tests" / "screenshots";
    fs::create_directories(shots);
    EXPECT_TRUE(platform::gdi::WritePng(screen, (shots / "kova_demo_sdl.png").string()));
  } else {
    std::printf("xwd is not installed: no screenshot saved\n");
  }
  // Allows more time than the script's own wait. If the copy is still running, its status is not
  // read and its destructor ends it.
  EXPECT_TRUE(first.Exited(15000)) << "the first copy ends with its script";
  if (first.pid < 0) {
    EXPECT_TRUE(WIFEXITED(first.status) && WEXITSTATUS(first.status) == 0)
        << ReadFile(folder / "first.log");
    EXPECT_NE(ReadFile(folder / "first.log").find("destroy 0\n"), std::string::npos);
  }
  fs::remove_all(folder);
}

}  // namespace
