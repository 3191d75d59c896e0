/*
 * Runs Xvfb as a child process, reads its screen through xwd, and sends keys to a display or
 * counts its bells through Xlib. VirtualX::Start must succeed first when its server is used,
 * because it learns the display name that ScreenshotX, PressKeys and BellCounter::Open take as an
 * argument. PressKeys opens and closes a connection on each call, while BellCounter holds one from
 * Open until it is destroyed. Both look their X functions up with dlopen and dlsym, so a missing
 * library becomes a reason in *why and does not keep the test program from starting.
 */
#include "tests/support/x_server.h"

#include <X11/XKBlib.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

namespace test_support {
namespace {

uint32_t BigEndian(const unsigned char* p) {
  // Each byte is widened before its shift, since a top byte of 0x80 or more shifted by 24 would
  // not fit a signed int. The bytes 00 00 01 02 give 258.
  return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
}

}  // namespace

std::string FindProgram(const char* name) {
  const char* path = std::getenv("PATH");
  std::string dirs = path != nullptr ? path : "/usr/bin:/bin";
  size_t start = 0;
  // The comparison includes the end of the string so that an empty last entry is visited too:
  // "/bin:" yields "/bin" and then "", which on PATH means the current folder.
  while (start <= dirs.size()) {
    const size_t end = dirs.find(':', start);
    const std::string dir = dirs.substr(start, end == std::string::npos ? end : end - start);
    const std::filesystem::path candidate = std::filesystem::path(dir.empty() ? "." : dir) / name;
    if (access(candidate.c_str(), X_OK) == 0)
      return candidate.string();
    if (end == std::string::npos)
      break;
    start = end + 1;
  }
  return "";
}

VirtualX::~VirtualX() {
  // -1 means that no server was started or that fork failed, and kill(-1) would signal every
  // process the user may reach.
  if (pid_ <= 0)
    return;
  kill(pid_, SIGTERM);
  // The server gets about 2 s, in 100 polls of 20 ms, to end by itself. waitpid also reaps it, so
  // no zombie stays behind, and after SIGKILL the wait may block because the end is certain.
  for (int waited = 0; waited < 2000; waited += 20) {
    if (waitpid(pid_, nullptr, WNOHANG) == pid_)
      return;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  kill(pid_, SIGKILL);
  waitpid(pid_, nullptr, 0);
}

bool VirtualX::Start(int width, int height, std::string* why) {
  const std::string xvfb = FindProgram("Xvfb");
  if (xvfb.empty()) {
    *why = "Xvfb is not installed (scripts/setup.sh installs it from scripts/packages/window.txt)";
    return false;
  }
  // The server picks a free display number and writes it to the pipe.
  int fds[2];
  if (pipe(fds) != 0) {
    *why = "no pipe";
    return false;
  }
  const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
  pid_ = fork();
  if (pid_ == 0) {
    close(fds[0]);
    const int null = open("/dev/null", O_WRONLY);
    dup2(null, 1);
    dup2(null, 2);
    const std::string fd = std::to_string(fds[1]);
    // The write end of the pipe stays open across exec under the same number, which is how
    // -displayfd can name it. -noreset keeps the server from resetting when its last client
    // leaves, as happens between two short-lived xwd or xdotool calls.
    execl(xvfb.c_str(), xvfb.c_str(), "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(),
          "-nolisten", "tcp", "-noreset", static_cast<char*>(nullptr));
    // _exit skips the exit handlers and the buffered output that the child copied from the test
    // process.
    _exit(127);
  }
  // The parent has to drop its own write end, or the read below would never see the end of the
  // pipe when the server dies without writing. A failed fork also ends here: with both copies
  // closed no digit arrives, and Start returns false.
  close(fds[1]);
  std::string number;
  char c;
  while (read(fds[0], &c, 1) == 1 && c != '\n') number.push_back(c);
  close(fds[0]);
  // pid_ keeps its value on this path, so the destructor still reaps a child that failed.
  if (number.empty()) {
    *why = "Xvfb did not start here";
    return false;
  }
  display_ = ":" + number;
  return true;
}

bool ReadXwd(const std::string& path, platform::gdi::Surface* surface) {
  std::ifstream in(path, std::ios::binary);
  const std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The fixed part of an XWD header is 25 fields of 4 bytes, so 100 bytes cover every field read
  // below, the last of which ends at byte 80.
  if (data.size() < 100)
    return false;
  const auto* p = reinterpret_cast<const unsigned char*>(data.data());
  const uint32_t headerSize = BigEndian(p), format = BigEndian(p + 8);
  const uint32_t width = BigEndian(p + 16), height = BigEndian(p + 20);
  const uint32_t byteOrder = BigEndian(p + 28), bitsPerPixel = BigEndian(p + 44);
  const uint32_t bytesPerLine = BigEndian(p + 48), colours = BigEndian(p + 76);
  // Format 2 is ZPixmap, where each pixel's bytes lie together. The other formats store bit
  // planes, which the loop below cannot read.
  if (format != 2 || (bitsPerPixel != 32 && bitsPerPixel != 24) || width == 0 || height == 0 ||
      width > 8192 || height > 8192)
    return false;
  // The pixels follow the header, whose stated size includes the window name, and a colour table
  // of 12 bytes an entry. A header of 107 bytes with 256 colours puts them at 107 + 3072 = 3179.
  const size_t offset = headerSize + size_t(colours) * 12;
  if (data.size() < offset + size_t(bytesPerLine) * height)
    return false;
  // The surface is left as it was until all the checks have passed.
  surface->Resize(int(width), int(height));
  const size_t step = bitsPerPixel / 8;
  for (uint32_t y = 0; y < height; ++y)
    for (uint32_t x = 0; x < width; ++x) {
      const unsigned char* q = p + offset + size_t(y) * bytesPerLine + x * step;
      // Byte order 0 puts the lowest byte first, so 33 22 11 00 reads as 0x112233. In the other
      // order a 4-byte pixel starts with its padding byte, hence q[1] to q[3], while a 3-byte
      // pixel has none.
      uint32_t v = byteOrder == 0
                       ? (uint32_t(q[0]) | (uint32_t(q[1]) << 8) | (uint32_t(q[2]) << 16))
                       : (step == 4 ? (uint32_t(q[1]) << 16) | (uint32_t(q[2]) << 8) | q[3]
                                    : (uint32_t(q[0]) << 16) | (uint32_t(q[1]) << 8) | q[2]);
      surface->At(int(x), int(y)) = v & 0xFFFFFF;
    }
  return true;
}

bool ScreenshotX(const std::string& display, const std::string& scratchFile,
                 platform::gdi::Surface* surface) {
  const std::string xwd = FindProgram("xwd");
  if (xwd.empty())
    return false;
  const std::string command =
      "'" + xwd + "' -root -silent -display " + display + " -out '" + scratchFile + "'";
  // The dump is read only if xwd succeeded, and the scratch file is removed in either case.
  const bool ok = std::system(command.c_str()) == 0 && ReadXwd(scratchFile, surface);
  std::remove(scratchFile.c_str());
  return ok;
}

bool PressKeys(const std::string& display, const std::vector<const char*>& keysyms,
               std::string* why) {
  // Loaded at run time, so that the tests need the libraries only where this is used.
  void* x11 = dlopen("libX11.so.6", RTLD_NOW | RTLD_LOCAL);
  void* xtst = dlopen("libXtst.so.6", RTLD_NOW | RTLD_LOCAL);
  if (x11 == nullptr || xtst == nullptr) {
    *why = "libX11 or libXtst is not installed (scripts/packages/chart.txt)";
    return false;
  }
  using OpenDisplay = void* (*)(const char*);
  using StringToKeysym = unsigned long (*)(const char*);
  using KeysymToKeycode = unsigned char (*)(void*, unsigned long);
  using FakeKeyEvent = int (*)(void*, unsigned int, int, unsigned long);
  using Flush = int (*)(void*);
  const auto open = reinterpret_cast<OpenDisplay>(dlsym(x11, "XOpenDisplay"));
  const auto keysymOf = reinterpret_cast<StringToKeysym>(dlsym(x11, "XStringToKeysym"));
  const auto keycodeOf = reinterpret_cast<KeysymToKeycode>(dlsym(x11, "XKeysymToKeycode"));
  const auto flush = reinterpret_cast<Flush>(dlsym(x11, "XFlush"));
  // Shares the Flush type because the signature is the same. Inside this function the name hides
  // the close of unistd.h.
  const auto close = reinterpret_cast<Flush>(dlsym(x11, "XCloseDisplay"));
  const auto fake = reinterpret_cast<FakeKeyEvent>(dlsym(xtst, "XTestFakeKeyEvent"));
  if (open == nullptr || keysymOf == nullptr || keycodeOf == nullptr || flush == nullptr ||
      close == nullptr || fake == nullptr) {
    *why = "libX11 or libXtst lacks a function";
    return false;
  }
  void* connection = open(display.c_str());
  if (connection == nullptr) {
    *why = "the X server " + display + " does not answer";
    return false;
  }
  // All keys are looked up before the first is pressed, so an unknown one ends the call with no
  // key held down. Keycode 0 means that the keyboard map has no key for the keysym.
  std::vector<unsigned int> codes;
  for (const char* keysym : keysyms) {
    codes.push_back(keycodeOf(connection, keysymOf(keysym)));
    if (codes.back() == 0) {
      *why = std::string("the X server has no key for ") + keysym;
      close(connection);
      return false;
    }
  }
  bool ok = true;
  // The call stands before "&& ok" so that it runs even after a failure; the other way round, one
  // refused event would leave the remaining keys unreleased. Control_L and c go down in that
  // order, then c comes up before Control_L.
  for (unsigned int code : codes) ok = fake(connection, code, 1, 0) != 0 && ok;
  for (auto code = codes.rbegin(); code != codes.rend(); ++code)
    ok = fake(connection, *code, 0, 0) != 0 && ok;
  flush(connection);
  close(connection);
  if (!ok)
    *why = "the X server refused a key";
  return ok;
}

namespace {
// The few Xlib entries the bell counter uses, found at run time as PressKeys finds its own.
struct XkbEntries {
  using OpenDisplay = void* (*)(const char*);
  using CloseDisplay = int (*)(void*);
  using QueryExtension = int (*)(void*, int*, int*, int*, int*, int*);
  using SelectEvents = int (*)(void*, unsigned int, unsigned int, unsigned int);
  using Pending = int (*)(void*);
  using NextEvent = int (*)(void*, XEvent*);
  OpenDisplay open = nullptr;
  CloseDisplay close = nullptr;
  QueryExtension query = nullptr;
  SelectEvents select = nullptr;
  Pending pending = nullptr;
  NextEvent next = nullptr;
};
// A function that the library lacks comes back as null, and Open checks for that before it
// connects.
XkbEntries EntriesOf(void* x11) {
  XkbEntries e;
  e.open = reinterpret_cast<XkbEntries::OpenDisplay>(dlsym(x11, "XOpenDisplay"));
  e.close = reinterpret_cast<XkbEntries::CloseDisplay>(dlsym(x11, "XCloseDisplay"));
  e.query = reinterpret_cast<XkbEntries::QueryExtension>(dlsym(x11, "XkbQueryExtension"));
  e.select = reinterpret_cast<XkbEntries::SelectEvents>(dlsym(x11, "XkbSelectEvents"));
  e.pending = reinterpret_cast<XkbEntries::Pending>(dlsym(x11, "XPending"));
  e.next = reinterpret_cast<XkbEntries::NextEvent>(dlsym(x11, "XNextEvent"));
  return e;
}
}  // namespace

BellCounter::~BellCounter() {
  // A connection exists only after Open has found all the entries, so close is not null here.
  if (connection_ != nullptr)
    EntriesOf(x11_).close(connection_);
}

bool BellCounter::Open(const std::string& display, std::string* why) {
  x11_ = dlopen("libX11.so.6", RTLD_NOW | RTLD_LOCAL);
  if (x11_ == nullptr) {
    *why = "libX11 is not installed";
    return false;
  }
  const XkbEntries e = EntriesOf(x11_);
  if (e.open == nullptr || e.close == nullptr || e.query == nullptr || e.select == nullptr ||
      e.pending == nullptr || e.next == nullptr) {
    *why = "libX11 lacks a function";
    return false;
  }
  connection_ = e.open(display.c_str());
  if (connection_ == nullptr) {
    *why = "the X server " + display + " does not answer";
    return false;
  }
  // XkbQueryExtension takes the version this code was built with in major and minor and overwrites
  // them with the server's. Of the numbers it returns, only the event base is kept, for Count to
  // recognise XKB events.
  int opcode = 0, errorBase = 0, major = XkbMajorVersion, minor = XkbMinorVersion;
  // The mask is given twice: first which event bits to change, then their new values.
  if (e.query(connection_, &opcode, &eventBase_, &errorBase, &major, &minor) == 0 ||
      e.select(connection_, XkbUseCoreKbd, XkbBellNotifyMask, XkbBellNotifyMask) == 0) {
    *why = "the X server has no XKB";
    return false;
  }
  return true;
}

int BellCounter::Count() {
  if (connection_ == nullptr)
    return count_;
  const XkbEntries e = EntriesOf(x11_);
  // XPending does not wait, and XNextEvent would block on an empty queue, so it is called only
  // while an event is there. A bell still on its way is left for a later call.
  while (e.pending(connection_) > 0) {
    XEvent event;
    e.next(connection_, &event);
    const auto* xkb = reinterpret_cast<const XkbAnyEvent*>(&event);
    // All XKB events arrive under the one type eventBase_, and xkb_type tells the bell from the
    // others.
    if (event.type == eventBase_ && xkb->xkb_type == XkbBellNotify)
      ++count_;
  }
  // The total keeps growing from call to call, so a test for one new bell compares it with an
  // earlier count.
  return count_;
}

}  // namespace test_support
