// CUPS destinations through libcups. The server is looked up afresh for every call (cupsSetServer
// with null reads CUPS_SERVER and client.conf again), so a server started or changed while the
// program runs is the one asked. Each call has its own connection with short time limits: a
// configured server that is down, unreachable or silent leaves the print dialog without printers
// (or the job refused) after a few seconds instead of hanging the window.
#include "platform/printing/printers.h"

#include <langinfo.h>
#include <sys/socket.h>

#include <clocale>
#include <cstdlib>
#include <cstring>

#include "platform/printing/internal/print_libraries.h"

namespace platform::printing {

namespace {

constexpr int kDefaultDpi = 300;
constexpr int kConnectMs = 3000;
constexpr double kAnswerSeconds = 2.0;
constexpr int kStateStopped = 5;

// A4 unless the locale names paper closer to Letter.
PaperSize Nearest(int widthMm, int heightMm) {
  if (widthMm >= 213 && widthMm <= 220 && heightMm >= 270 && heightMm <= 285)
    return {216, 279};
  return {210, 297};
}

int DotsOf(double millimetres, int dpi) {
  return static_cast<int>(millimetres * dpi / 25.4 + 0.5);
}

gdi::PrinterSetup SetupFor(PaperSize paper, int dpi) {
  gdi::PrinterSetup setup;
  setup.logPixels = dpi;
  // Letter is 8.5 x 11 inches exactly.
  if (paper.widthMm == 216 && paper.heightMm == 279)
    setup.paper = {dpi * 17 / 2, dpi * 11};
  else
    setup.paper = {DotsOf(paper.widthMm, dpi), DotsOf(paper.heightMm, dpi)};
  setup.offset = {dpi / 4, dpi / 4};
  return setup;
}

PrinterDestination FromDest(const CupsLibrary& cups, const cups_dest_t& dest) {
  PrinterDestination d;
  d.name = dest.name != nullptr ? dest.name : "";
  d.isDefault = dest.is_default != 0;
  const char* info = cups.getOption("printer-info", dest.num_options, dest.options);
  if (info != nullptr)
    d.info = info;
  const char* state = cups.getOption("printer-state", dest.num_options, dest.options);
  if (state != nullptr)
    d.state = std::atoi(state);
  const char* accepting =
      cups.getOption("printer-is-accepting-jobs", dest.num_options, dest.options);
  d.accepting = accepting == nullptr || std::strcmp(accepting, "false") != 0;
  return d;
}

// Asked by libcups when the server has not answered for kAnswerSeconds: give up (without it,
// libcups waits on).
int GiveUp(http_t*, void*) {
  return 0;
}

// A connection to the server libcups is configured for, closed with the object; null when none
// answers in time.
class Connection {
 public:
  explicit Connection(const CupsLibrary& cups) : cups_(cups) {
    cups.setServer(nullptr);
    http_ = cups.connect(cups.server(), cups.port(), nullptr, AF_UNSPEC, cups.encryption(), 1,
                         kConnectMs, nullptr);
    if (http_ != nullptr)
      cups.setTimeout(http_, kAnswerSeconds, GiveUp, nullptr);
  }
  ~Connection() {
    if (http_ != nullptr)
      cups_.close(http_);
  }
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;
  http_t* get() const { return http_; }

 private:
  const CupsLibrary& cups_;
  http_t* http_ = nullptr;
};

// The destinations the server lists, held while they are looked at. A queue is looked up among
// them rather than asked for by name, which libcups would follow with a search of the network.
class ServerDestinations {
 public:
  explicit ServerDestinations(const CupsLibrary& cups) : cups_(cups), server_(cups) {
    if (server_.get() != nullptr)
      count_ = cups.getDests2(server_.get(), &dests_);
  }
  ~ServerDestinations() { cups_.freeDests(count_, dests_); }
  ServerDestinations(const ServerDestinations&) = delete;
  ServerDestinations& operator=(const ServerDestinations&) = delete;
  bool Answered() const { return server_.get() != nullptr; }
  http_t* Server() const { return server_.get(); }
  int Count() const { return count_; }
  const cups_dest_t& At(int i) const { return dests_[i]; }
  cups_dest_t* Find(const std::string& name) const {
    return cups_.getDest(name.c_str(), nullptr, count_, dests_);
  }

 private:
  const CupsLibrary& cups_;
  Connection server_;
  cups_dest_t* dests_ = nullptr;
  int count_ = 0;
};

}  // namespace

PaperSize LocalePaper() {
  // LC_PAPER as the user set it, without disturbing the program's own locale.
  const char* name = std::getenv("LC_ALL");
  if (name == nullptr || name[0] == '\0')
    name = std::getenv("LC_PAPER");
  if (name == nullptr || name[0] == '\0')
    name = std::getenv("LANG");
  if (name == nullptr || name[0] == '\0')
    return {210, 297};
  locale_t locale = ::newlocale(LC_PAPER_MASK, name, nullptr);
  if (locale == nullptr)
    return {210, 297};
  const int width =
      static_cast<int>(reinterpret_cast<intptr_t>(::nl_langinfo_l(_NL_PAPER_WIDTH, locale)));
  const int height =
      static_cast<int>(reinterpret_cast<intptr_t>(::nl_langinfo_l(_NL_PAPER_HEIGHT, locale)));
  ::freelocale(locale);
  return Nearest(width, height);
}

std::vector<PrinterDestination> ListPrinterDestinations() {
  std::vector<PrinterDestination> list;
  const CupsLibrary& cups = Cups();
  if (!cups.loaded)
    return list;
  const ServerDestinations dests(cups);
  for (int i = 0; i < dests.Count(); ++i)
    if (dests.At(i).instance == nullptr)
      list.push_back(FromDest(cups, dests.At(i)));
  return list;
}

std::string StateText(const PrinterDestination& destination) {
  if (!destination.accepting)
    return "Not accepting jobs";
  switch (destination.state) {
    case 4:
      return "Printing";
    case kStateStopped:
      return "Stopped";
    default:
      return "Idle";
  }
}

gdi::PrinterSetup SetupForFile() {
  return SetupFor(LocalePaper(), kDefaultDpi);
}

gdi::PrinterSetup SetupForDestination(const std::string& name) {
  const CupsLibrary& cups = Cups();
  if (!cups.loaded)
    return SetupForFile();
  const ServerDestinations dests(cups);
  cups_dest_t* dest = dests.Find(name);
  if (dest == nullptr)
    return SetupForFile();
  http_t* server = dests.Server();
  int dpi = kDefaultDpi;
  PaperSize paper = LocalePaper();
  cups_size_t size = {};
  bool haveMargins = false;
  cups_dinfo_t* info = cups.copyDestInfo(server, dest);
  if (info != nullptr) {
    ipp_attribute_t* resolution = cups.findDestDefault(server, dest, info, "printer-resolution");
    if (resolution != nullptr) {
      int y = 0;
      ipp_res_t units = IPP_RES_PER_INCH;
      const int x = cups.ippResolution(resolution, 0, &y, &units);
      const int perInch = units == IPP_RES_PER_CM ? static_cast<int>(x * 2.54 + 0.5) : x;
      if (perInch >= 72 && perInch <= 2400)
        dpi = perInch;
    }
    if (cups.getDestMediaDefault(server, dest, info, 0, &size) != 0 && size.width > 0 &&
        size.length > 0) {
      paper = Nearest(size.width / 100, size.length / 100);
      haveMargins = true;
    }
    cups.freeDestInfo(info);
  }
  gdi::PrinterSetup setup = SetupFor(paper, dpi);
  // Margins come in hundredths of a millimetre; the left and top ones place the printable area.
  if (haveMargins && (size.left > 0 || size.top > 0))
    setup.offset = {DotsOf(size.left / 100.0, dpi), DotsOf(size.top / 100.0, dpi)};
  return setup;
}

bool DestinationReady(const std::string& name, std::string* why) {
  const CupsLibrary& cups = Cups();
  if (!cups.loaded) {
    *why = "libcups (libcups.so.2) is not installed";
    return false;
  }
  const ServerDestinations dests(cups);
  if (!dests.Answered()) {
    *why = "no print server answers";
    return false;
  }
  const cups_dest_t* dest = dests.Find(name);
  if (dest == nullptr) {
    *why = "the printer " + name + " is not known to the print server";
    return false;
  }
  const PrinterDestination d = FromDest(cups, *dest);
  if (d.state == kStateStopped || !d.accepting) {
    *why = "the printer " + name + " is " + StateText(d);
    return false;
  }
  return true;
}

int SubmitPdf(const std::string& name, const std::string& title, const std::string& path,
              std::string* error) {
  const CupsLibrary& cups = Cups();
  if (!cups.loaded) {
    *error = "libcups (libcups.so.2) is not installed";
    return 0;
  }
  Connection server(cups);
  if (server.get() == nullptr) {
    *error = "no print server answers";
    return 0;
  }
  cups_option_t* options = nullptr;
  const int job =
      cups.printFile2(server.get(), name.c_str(), path.c_str(), title.c_str(), 0, options);
  if (job == 0)
    *error = cups.lastErrorString() != nullptr ? cups.lastErrorString() : "the job was refused";
  return job;
}

}  // namespace platform::printing
