// One running copy per user and display. The first copy holds a lock file and answers on a UNIX
// socket, both in the user's private runtime folder (XDG_RUNTIME_DIR, else /tmp/ovametric-UID
// made 0700 and checked to be ours, and removed again with the last copy's files); peers of
// another user are refused on both sides. A second copy asks the first one to find, restore and
// focus its window (instance_protocol.h). The first copy removes its files when it ends.
#include "platform/user/single_instance.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/kernel/kernel.h"
#include "platform/user/internal/instance_protocol.h"
#include "platform/user/internal/user_state.h"
#include "platform/user/session.h"
#include "platform/user/windows.h"

namespace {

// Decides which copy is first by a file lock and carries window requests between copies over a
// socket. PreviousInstanceExists comes first: it makes this process either the listener or a
// client, and the descriptors in InstanceState record which. A client's calls go through Ask, one
// line out and one line back; the listener answers them through Handle whenever
// ServiceInstanceRequests runs. Windows travel as indexes into the window table, with 0 for none,
// and a client stands a proxy window in for each one it finds.
constexpr int kMaxPeers = 4;
constexpr int kReplyTimeoutMs = 3000;

struct InstanceState {
  int lockFd = -1;
  int listenFd = -1;
  int clientFd = -1;  // connection to the previous instance
  int peers[kMaxPeers] = {-1, -1, -1, -1};
  std::string peerInput[kMaxPeers];
  std::string socketPath;
  std::string lockPath;
};

InstanceState& Instance() {
  static InstanceState state;
  return state;
}

// lstat does not follow links, so a symbolic link fails the folder test even when it points to a
// good folder. Any right for group or others is refused: mode 0700 passes, 0750 does not.
bool PrivateFolder(const std::string& path) {
  struct stat st = {};
  if (lstat(path.c_str(), &st) != 0)
    return false;
  return S_ISDIR(st.st_mode) && st.st_uid == getuid() && (st.st_mode & 077) == 0;
}

// XDG_RUNTIME_DIR when it names a folder of ours that only we can enter, else empty.
std::string RuntimeFolderFromEnvironment() {
  const char* xdg = std::getenv("XDG_RUNTIME_DIR");
  return xdg != nullptr && xdg[0] == '/' && PrivateFolder(xdg) ? xdg : "";
}

std::string RuntimeFolder() {
  if (std::string xdg = RuntimeFolderFromEnvironment(); !xdg.empty())
    return xdg;
  const std::string folder = "/tmp/ovametric-" + std::to_string(getuid());
  mkdir(folder.c_str(), 0700);
  return PrivateFolder(folder) ? folder : "";
}

// Makes the display part of the file names, so copies on different displays do not find each
// other. Characters unfit for a name become '_': ":0" gives "_0".
std::string DisplayKey() {
  const char* display = std::getenv("WAYLAND_DISPLAY");
  if (display == nullptr || display[0] == '\0')
    display = std::getenv("DISPLAY");
  std::string key = display != nullptr ? display : "";
  for (char& c : key)
    if (!std::isalnum(static_cast<unsigned char>(c)))
      c = '_';
  return key.empty() ? "default" : key;
}

constexpr int kHeldByAnother = -2;

// Opens and locks the lock file: its descriptor, kHeldByAnother, or -1 when it cannot be had. The
// copy that holds it removes it when it ends; a lock taken on a file already removed so is let go
// and taken again on the path's new file.
int LockFile(const std::string& path) {
  for (int attempt = 0; attempt < 8; ++attempt) {
    const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
      return -1;
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
      close(fd);
      return kHeldByAnother;
    }
    struct stat held = {}, named = {};
    if (fstat(fd, &held) == 0 && stat(path.c_str(), &named) == 0 && held.st_dev == named.st_dev &&
        held.st_ino == named.st_ino)
      return fd;
    close(fd);
  }
  return -1;
}

bool PeerIsUs(int fd) {
  struct ucred cred = {};
  socklen_t length = sizeof cred;
  if (getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &length) != 0)
    return false;
  return cred.uid == getuid();
}

// A peer may hang up at any moment (a later copy that gave up waiting): the send then fails with
// EPIPE instead of raising SIGPIPE, which would end this process, and only that peer is dropped.
ssize_t SendToPeer(int fd, const std::string& text) {
  return send(fd, text.data(), text.size(), MSG_NOSIGNAL);
}

bool FillAddress(const std::string& path, sockaddr_un* address) {
  std::memset(address, 0, sizeof *address);
  address->sun_family = AF_UNIX;
  // A path that fills sun_path would leave no room for its closing zero, which the cleared
  // structure otherwise supplies.
  if (path.size() >= sizeof address->sun_path)
    return false;
  std::memcpy(address->sun_path, path.c_str(), path.size());
  return true;
}

int ConnectTo(const std::string& path) {
  sockaddr_un address;
  if (!FillAddress(path, &address))
    return -1;
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0)
    return -1;
  if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || !PeerIsUs(fd)) {
    close(fd);
    return -1;
  }
  return fd;
}

// Call only while holding the lock: it removes whatever socket file is at the path, since bind
// fails on an existing one.
bool Listen(const std::string& path) {
  InstanceState& s = Instance();
  sockaddr_un address;
  if (!FillAddress(path, &address))
    return false;
  unlink(path.c_str());  // a socket left by a copy that died; we hold the lock
  // Non-blocking, so the accept loop in ServiceInstanceRequests ends when no connection waits
  // instead of stalling the program.
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (fd < 0)
    return false;
  if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || listen(fd, 4) != 0) {
    close(fd);
    return false;
  }
  chmod(path.c_str(), 0600);
  s.listenFd = fd;
  s.socketPath = path;
  return true;
}

// Sends one request line and reads the answer line; "" when the first copy does not answer.
std::string Ask(const std::string& request) {
  InstanceState& s = Instance();
  if (s.clientFd < 0)
    return "";
  const std::string line = request + "\n";
  if (SendToPeer(s.clientFd, line) != static_cast<ssize_t>(line.size()))
    return "";
  std::string answer;
  for (;;) {
    pollfd p = {s.clientFd, POLLIN, 0};
    if (poll(&p, 1, kReplyTimeoutMs) <= 0)
      return "";
    char c;
    const ssize_t n = read(s.clientFd, &c, 1);
    if (n <= 0)
      return "";
    if (c == '\n')
      return answer;
    if (answer.size() < 64)
      answer.push_back(c);
  }
}

// Checks a number that came from another process before it is used as an index. Only top-level
// windows of this process pass; proxies and child windows do not.
HWND LocalWindowOf(long id) {
  if (id <= 0 || id >= kMaxWindows)
    return nullptr;
  WindowObject* w = WindowOf(&User().windows[id]);
  return w != nullptr && w->remote == 0 && w->parent == nullptr ? w : nullptr;
}

// Answers one request line of a later copy.
std::string Handle(const std::string& line) {
  using platform::user::InstanceVerb;
  platform::user::InstanceRequest request;
  if (!platform::user::ParseInstanceRequest(line, &request))
    return "0";
  UserState& u = User();
  if (request.verb == InstanceVerb::kFind) {
    HWND w = FindWindow(request.noClassName ? nullptr : request.className.c_str(),
                        request.noWindowName ? nullptr : request.windowName.c_str());
    // A proxy is not offered, as its window lives in another process. The answer is the index in
    // the table, which LocalWindowOf turns back into a window on later requests.
    if (w != nullptr && w->remote == 0)
      return std::to_string(w - &u.windows[0]);
    return "0";
  }
  HWND hwnd = LocalWindowOf(request.window);
  if (hwnd == nullptr)
    return "0";
  switch (request.verb) {
    case InstanceVerb::kIconic:
      return IsIconic(hwnd) ? "1" : "0";
    case InstanceVerb::kShow: {
      const BOOL was = ShowWindow(hwnd, static_cast<int>(request.command));
      RaiseOnDisplay(hwnd);
      return was ? "1" : "0";
    }
    case InstanceVerb::kFocus:
      SetFocus(hwnd);
      RaiseOnDisplay(hwnd);
      return "1";
    case InstanceVerb::kFind:
      break;
  }
  return "0";
}

HWND Proxy(long id) {
  UserState& u = User();
  for (int i = 1; i < kMaxWindows; ++i)
    if (u.windows[i].inUse && u.windows[i].remote == static_cast<uint32_t>(id))
      return &u.windows[i];
  for (int i = 1; i < kMaxWindows; ++i) {
    WindowObject& w = u.windows[i];
    if (w.inUse)
      continue;
    w = WindowObject{};
    w.inUse = true;
    w.remote = static_cast<uint32_t>(id);
    w.visible = true;
    // A proxy has no window class here.
    w.classIndex = -1;
    return &w;
  }
  return nullptr;
}

}  // namespace

void ServiceInstanceRequests() {
  InstanceState& s = Instance();
  if (s.listenFd < 0)
    return;
  for (;;) {
    const int fd = accept4(s.listenFd, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
    if (fd < 0)
      break;
    int slot = -1;
    for (int i = 0; i < kMaxPeers; ++i)
      if (s.peers[i] < 0)
        slot = i;
    if (slot < 0 || !PeerIsUs(fd)) {
      close(fd);
      continue;
    }
    s.peers[slot] = fd;
    s.peerInput[slot].clear();
  }
  for (int i = 0; i < kMaxPeers; ++i) {
    if (s.peers[i] < 0)
      continue;
    char buffer[512];
    const ssize_t n = read(s.peers[i], buffer, sizeof buffer);
    if (n == 0 || (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK)) {
      close(s.peers[i]);
      s.peers[i] = -1;
      continue;
    }
    if (n > 0)
      s.peerInput[i].append(buffer, static_cast<size_t>(n));
    if (s.peerInput[i].size() > 4096) {
      close(s.peers[i]);
      s.peers[i] = -1;
      continue;
    }
    size_t end;
    while (s.peers[i] >= 0 && (end = s.peerInput[i].find('\n')) != std::string::npos) {
      const std::string line = s.peerInput[i].substr(0, end);
      s.peerInput[i].erase(0, end + 1);
      const std::string answer = Handle(line) + "\n";
      if (SendToPeer(s.peers[i], answer) < 0) {
        close(s.peers[i]);
        s.peers[i] = -1;
      }
    }
  }
}

int InstanceRequestHandles(int* handles, int capacity) {
  InstanceState& s = Instance();
  int count = 0;
  if (s.listenFd >= 0 && count < capacity)
    handles[count++] = s.listenFd;
  for (int fd : s.peers)
    if (fd >= 0 && count < capacity)
      handles[count++] = fd;
  return count;
}

HWND FindRemoteWindow(LPCSTR className, LPCSTR windowName) {
  if (Instance().clientFd < 0)
    return nullptr;
  const std::string answer = Ask(platform::user::FindRequest(className, windowName));
  const long id = std::strtol(answer.c_str(), nullptr, 10);
  // An empty answer parses as 0, so no reply and no such window both give null.
  return id > 0 ? Proxy(id) : nullptr;
}

// The result tells whether the first copy answered at all; wasVisible holds its answer, and is
// FALSE when none came.
bool RemoteShowWindow(HWND hwnd, int command, BOOL* wasVisible) {
  const std::string answer = Ask(platform::user::ShowRequest(hwnd->remote, command));
  *wasVisible = answer == "1" ? TRUE : FALSE;
  return !answer.empty();
}

bool RemoteSetFocus(HWND hwnd) {
  return Ask(platform::user::FocusRequest(hwnd->remote)) == "1";
}

bool RemoteIsIconic(HWND hwnd, BOOL* iconic) {
  const std::string answer = Ask(platform::user::IconicRequest(hwnd->remote));
  *iconic = answer == "1" ? TRUE : FALSE;
  return !answer.empty();
}

namespace platform::user {

bool PreviousInstanceExists(const char* applicationName) {
  InstanceState& s = Instance();
  if (s.lockFd >= 0 || s.clientFd >= 0)
    return s.clientFd >= 0;
  if (std::strcmp(DisplayName(), "headless") == 0)
    return false;  // a headless desktop belongs to its process alone
  std::string app = applicationName != nullptr ? applicationName : "app";
  for (char& c : app)
    c = std::isalnum(static_cast<unsigned char>(c))
            ? static_cast<char>(std::tolower(static_cast<unsigned char>(c)))
            : '_';
  std::string base;
  int lock = -1;
  // Twice: the folder in /tmp may go with the last copy between its making and the lock's.
  for (int attempt = 0; attempt < 2 && lock == -1; ++attempt) {
    const std::string folder = RuntimeFolder();
    if (folder.empty())
      return false;
    base = folder + "/ovametric-" + app + "-" + DisplayKey();
    lock = LockFile(base + ".lock");
  }
  if (lock >= 0) {
    s.lockFd = lock;
    s.lockPath = base + ".lock";
    Listen(base + ".sock");
    return false;
  }
  if (lock != kHeldByAnother)
    return false;
  // The first copy holds the lock; it may still be setting up its socket.
  for (int attempt = 0; attempt < 50; ++attempt) {
    const int fd = ConnectTo(base + ".sock");
    if (fd >= 0) {
      s.clientFd = fd;
      return true;
    }
    usleep(20000);
  }
  return true;
}

void ReleaseInstance() {
  InstanceState& s = Instance();
  for (int& fd : s.peers)
    if (fd >= 0) {
      close(fd);
      fd = -1;
    }
  if (s.listenFd >= 0) {
    close(s.listenFd);
    unlink(s.socketPath.c_str());
    s.listenFd = -1;
  }
  if (s.clientFd >= 0) {
    close(s.clientFd);
    s.clientFd = -1;
  }
  if (s.lockFd >= 0) {
    // Removed while still held, so that a copy that opened it meanwhile sees it gone and retries.
    unlink(s.lockPath.c_str());
    close(s.lockFd);
    s.lockFd = -1;
    const std::string folder = s.lockPath.substr(0, s.lockPath.rfind('/'));
    if (folder != RuntimeFolderFromEnvironment())
      rmdir(folder.c_str());  // the folder in /tmp goes with its last file
  }
}

HINSTANCE PreviousInstanceHandle(const char* applicationName) {
  return PreviousInstanceExists(applicationName) ? platform::AnotherCopyInstance() : nullptr;
}

}  // namespace platform::user
