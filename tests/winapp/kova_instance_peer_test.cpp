// The running window's single-instance socket against peers that misbehave: a peer that sends a
// request and hangs up before the answer costs the first copy nothing but that peer.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/x_desktop.h"

namespace fs = std::filesystem;

namespace {

using test_support::Child;
using test_support::WaitFor;
using test_support::XDesktop;

// The socket the first copy listens on, "" until it is there.
std::string SocketIn(const fs::path& folder) {
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(folder, error))
    if (entry.path().extension() == ".sock")
      return entry.path().string();
  return "";
}

// Connects to `path`, sends `text` and closes at once; false when the connection fails.
bool SendAndHangUp(const std::string& path, const std::string& text) {
  sockaddr_un address = {};
  address.sun_family = AF_UNIX;
  std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
  const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
  if (fd < 0)
    return false;
  const bool ok =
      connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
      send(fd, text.data(), text.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(text.size());
  close(fd);
  return ok;
}

TEST(KovaInstancePeer, APeerThatHangsUpBeforeTheAnswerLeavesTheWindowRunning) {
  XDesktop desktop("instance-peer");
  std::string why;
  if (!desktop.Start(test_support::WindowManager::kNone, 800, 600, &why))
    GTEST_SKIP() << why << "; the SDL2 display is not tested";
  Child kova;
  desktop.StartKova(&kova, "first");
  std::string socket;
  ASSERT_TRUE(
      WaitFor([&] { return !(socket = SocketIn(desktop.Folder() / "runtime")).empty(); }, 20000))
      << desktop.Log("first");
  ASSERT_TRUE(WaitFor([&] { return !desktop.WindowsTitled("Ovametric").empty(); }, 20000))
      << desktop.Log("first");
  // Each peer is gone before the window reads its line, so every answer goes to a closed
  // connection; a few rounds, since a wake-up may now and then fall between send and close.
  // A refused connection means the window is gone, which the check below then says.
  for (int round = 0; round < 20 && SendAndHangUp(socket, "FIND =KOVA -\n"); ++round) usleep(20000);
  usleep(300000);
  ASSERT_FALSE(kova.Exited(0)) << "the first copy ended"
                               << (WIFSIGNALED(kova.status) ? " by signal " : " with status ")
                               << (WIFSIGNALED(kova.status) ? WTERMSIG(kova.status)
                                                            : WEXITSTATUS(kova.status))
                               << ": " << desktop.Log("first");
  // A well-behaved peer is still served afterwards: a second copy is told the first runs.
  const fs::path script = desktop.Folder() / "enter.txt";
  std::ofstream(script) << "wait 500\nkey Enter\n";
  Child second;
  desktop.StartKova(&second, "second", {"OVAMETRIC_SCRIPT=" + script.string()});
  ASSERT_TRUE(second.Exited(30000)) << desktop.Log("second");
  EXPECT_TRUE(WIFEXITED(second.status) && WEXITSTATUS(second.status) == 0) << desktop.Log("second");
  EXPECT_NE(test_support::ReadFile(desktop.TraceFile("second"))
                .find("messagebox\tApplication is Already Running"),
            std::string::npos);
  EXPECT_FALSE(kova.Exited(0)) << "status " << kova.status << ": " << desktop.Log("first");
}

}  // namespace
