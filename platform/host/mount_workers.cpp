#include "platform/host/mount_workers.h"

#include <fcntl.h>
#include <poll.h>
#include <sched.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <ctime>

#include "platform/dos/break_signal.h"
#include "platform/host/cd_audio.h"
#include "platform/host/volume_label.h"

namespace platform::host {
namespace {

bool SendAll(int socket, const MountRequest& request) {
  for (;;) {
    const ssize_t sent = ::send(socket, &request, sizeof request, MSG_NOSIGNAL);
    if (sent == static_cast<ssize_t>(sizeof request))
      return true;
    if (sent < 0 && errno == EINTR)
      continue;
    return false;
  }
}

bool ReceiveAll(int socket, MountRequest& request) {
  for (;;) {
    const ssize_t got = ::recv(socket, &request, sizeof request, 0);
    if (got == static_cast<ssize_t>(sizeof request))
      return true;
    if (got < 0 && errno == EINTR)
      continue;
    return false;
  }
}

// Waits up to `milliseconds` for a message (or the other end to close).
bool Readable(int socket, int milliseconds) {
  pollfd wanted{socket, POLLIN, 0};
  return ::poll(&wanted, 1, milliseconds) > 0 && (wanted.revents & (POLLIN | POLLHUP | POLLERR));
}

// Looks at once for a message for up to `microseconds`: a message that comes within them is
// taken without the sleep and wake-up that a blocking wait costs, which on a virtual machine
// take longer than most calls.
bool ReadableSoon(int socket, std::chrono::microseconds microseconds) {
  using Clock = std::chrono::steady_clock;
  const auto end = Clock::now() + microseconds;
  do {
    if (Readable(socket, 0))
      return true;
    ::sched_yield();
  } while (Clock::now() < end);
  return false;
}

// The worker's life: answer requests until the caller goes away. The calls of a survey follow
// each other closely, so after each answer the worker looks for the next call for a moment
// before it sleeps.
[[noreturn]] void Serve(int socket) {
  std::array<RootSearch, kSearchesPerWorker> searches{};
  static MountRequest request;
  while (ReceiveAll(socket, request)) {
    ExecuteMountRequest(request, searches);
    if (!SendAll(socket, request))
      break;
    ReadableSoon(socket, std::chrono::microseconds(100));
  }
  ::_exit(0);
}

}  // namespace

void ExecuteMountRequest(MountRequest& request,
                         std::array<RootSearch, kSearchesPerWorker>& searches) {
  request.error = 0;
  switch (request.op) {
    case MountRequest::kFreeSpace: {
      // O_PATH needs no permission to read the folder; O_DIRECTORY refuses a file mounted on a
      // file, which is no drive.
      const int fd = OpenMountPoint(request.path, O_PATH | O_DIRECTORY | O_CLOEXEC);
      if (fd < 0) {
        request.error = errno;
        break;
      }
      if (::fstatvfs(fd, &request.stats) != 0)
        request.error = errno;
      ::close(fd);
      break;
    }
    case MountRequest::kBeginSearch: {
      RootSearch& search = searches[request.search];
      request.error = BeginRootSearch(request.path, request.name, request.attributes, search);
      if (request.error == 0)
        request.error = NextRootMatch(search, request.record, request.modified);
      break;
    }
    case MountRequest::kNextMatch:
      request.error = NextRootMatch(searches[request.search], request.record, request.modified);
      break;
    case MountRequest::kProbeRoot:
      request.error = ProbeRoot(request.path);
      break;
    case MountRequest::kProbeRootAndDevice:
      request.error = ProbeRoot(request.path);
      if (request.error == 0) {
        const std::string label = LabelFromDevice(request.device);
        std::snprintf(request.label, sizeof request.label, "%s", label.c_str());
      }
      break;
    case MountRequest::kCdAudioLength:
      request.milliseconds = ReadCdAudioLengthMs(request.path);
      break;
  }
  // A search at its end (or failed) lets go of the mount's root: an open directory would keep
  // the mount busy, so that it could not be unmounted while the program runs.
  if ((request.op == MountRequest::kBeginSearch || request.op == MountRequest::kNextMatch) &&
      request.error != 0) {
    EndRootSearch(searches[request.search]);
  }
}

MountWorkers::MountWorkers(unsigned timeoutMs) : timeoutMs_(timeoutMs) {
  answered_.fill(kNoMount);
}

MountWorkers::~MountWorkers() {
  for (MountWorker& worker : workers_) Stop(worker);
}

bool MountWorkers::Start(MountWorker& worker) {
  int sockets[2];
  if (::socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, sockets) != 0)
    return false;
  const pid_t parent = ::getpid();
  const pid_t pid = ::fork();
  if (pid < 0) {
    ::close(sockets[0]);
    ::close(sockets[1]);
    return false;
  }
  if (pid == 0) {
    // The worker keeps nothing of the program's but its end of the socket, so that a worker
    // left waiting on a dead mount holds no pipe or terminal open.
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (::getppid() != parent)
      ::_exit(0);
    ::signal(SIGINT, SIG_IGN);
    ::signal(SIGPIPE, SIG_IGN);
    // The socket goes to its place first: in a program started without standard descriptors it
    // can be one of them, which /dev/null then replaces.
    if (::dup2(sockets[1], 3) != 3)
      ::_exit(1);
    const int devnull = ::open("/dev/null", O_RDWR | O_CLOEXEC);
    for (int fd = 0; fd <= 2; ++fd) ::dup2(devnull, fd);
    if (::syscall(SYS_close_range, 4u, ~0u, 0u) != 0) {
      for (int fd = 4; fd < 4096; ++fd) ::close(fd);
    }
    Serve(3);
  }
  ::close(sockets[1]);
  worker.pid = pid;
  worker.socket = sockets[0];
  worker.busy = false;
  worker.searchSerial.fill(0);
  return true;
}

void MountWorkers::Stop(MountWorker& worker) {
  if (worker.pid <= 0)
    return;
  // An idle worker ends by itself when its socket closes, and one left waiting on a dead mount
  // goes once the kernel lets go of its call; neither is waited for. What is left of them is
  // collected here later, or by the system when the program ends.
  ::close(worker.socket);
  if (worker.busy)
    ::kill(worker.pid, SIGKILL);
  for (pid_t& left : leftovers_) {
    if (left > 0 && ::waitpid(left, nullptr, WNOHANG) != 0)
      left = 0;
  }
  for (pid_t& left : leftovers_) {
    if (left == 0) {
      left = worker.pid;
      break;
    }
  }
  worker = MountWorker{};
}

void MountWorkers::Collect(MountWorker& worker) {
  if (!worker.busy || !Readable(worker.socket, 0))
    return;
  if (ReceiveAll(worker.socket, late_)) {
    worker.busy = false;
  } else {
    Stop(worker);  // the worker is gone
  }
}

MountWorker* MountWorkers::Claim(int key) {
  for (pid_t& left : leftovers_) {
    if (left > 0 && ::waitpid(left, nullptr, WNOHANG) != 0)
      left = 0;
  }
  if (!MayStart(key))
    return nullptr;
  MountWorker* free = nullptr;
  for (MountWorker& worker : workers_) {
    if (worker.pid > 0 && !worker.busy) {
      worker.key = key;
      worker.request = &request_;
      return &worker;
    }
    if (free == nullptr && worker.pid <= 0)
      free = &worker;
  }
  if (free == nullptr || !Start(*free))
    return nullptr;
  free->key = key;
  free->request = &request_;
  return free;
}

MountWorker* MountWorkers::ClaimWorker(int index, int key) {
  if (index < 0 || index >= static_cast<int>(kWorkers) || !MayStart(key))
    return nullptr;
  MountWorker& worker = workers_[index];
  if (worker.pid <= 0 || worker.busy)
    return nullptr;
  worker.key = key;
  worker.request = &request_;
  return &worker;
}

bool MountWorkers::Run(MountWorker& worker) {
  using Clock = std::chrono::steady_clock;
  const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs_);
  if (!SendAll(worker.socket, *worker.request)) {
    Stop(worker);
    return false;
  }
  worker.busy = true;
  // Most calls come back within microseconds; looking again at once for a short while saves the
  // sleep and wake-up that a waiting poll costs on each of them.
  bool answered = ReadableSoon(worker.socket, std::chrono::microseconds(200));
  while (!answered) {
    const auto now = Clock::now();
    if (now >= deadline || BreakRequested()) {
      NoteAnswered(worker.key, false);
      return false;  // stuck until the answer comes
    }
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - now).count();
    answered = Readable(worker.socket, static_cast<int>(std::min<long long>(left + 1, 20)));
  }
  if (!ReceiveAll(worker.socket, *worker.request)) {
    Stop(worker);
    return false;
  }
  worker.busy = false;
  NoteAnswered(worker.key, true);
  return true;
}

bool MountWorkers::MayStart(int key) {
  if (Stuck(key))
    return false;
  for (int answered : answered_) {
    if (answered == key)
      return true;
  }
  return StuckCount() < kStuckLimit;
}

void MountWorkers::NoteAnswered(int key, bool answered) {
  for (int& known : answered_) {
    if (known == key) {
      if (!answered)
        known = kNoMount;
      return;
    }
  }
  if (!answered)
    return;
  for (int& known : answered_) {
    if (known == kNoMount) {
      known = key;
      return;
    }
  }
  answered_[nextAnswered_] = key;
  nextAnswered_ = (nextAnswered_ + 1) % answered_.size();
}

// More than one worker can have last served the mount (a search goes on in the worker that
// began it), so every one of them is looked at.
bool MountWorkers::Stuck(int key) {
  bool stuck = false;
  for (MountWorker& worker : workers_) {
    Collect(worker);
    if (worker.pid > 0 && worker.key == key && worker.busy)
      stuck = true;
  }
  return stuck;
}

int MountWorkers::StuckCount() {
  int count = 0;
  for (MountWorker& worker : workers_) {
    Collect(worker);
    count += worker.pid > 0 && worker.busy ? 1 : 0;
  }
  return count;
}

void MountWorkers::StartAhead() {
  for (MountWorker& worker : workers_) {
    if (worker.pid > 0)
      return;
  }
  Start(workers_[0]);
}

int MountWorkers::WorkerCount() const {
  int count = 0;
  for (const MountWorker& worker : workers_) count += worker.pid > 0 ? 1 : 0;
  return count;
}

}  // namespace platform::host
